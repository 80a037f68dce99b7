#pragma once

#include <string>

namespace OrbAds {

// A two-button system dialog. Its address is kept but never handed on, so the positive button
// opens nothing.
class NativeDialog {
public:
    NativeDialog(std::string title, std::string message);
    NativeDialog(std::string title, std::string message, std::string yesButtonText,
                 std::string noButtonText);

    void SetUrlString(std::string urlString);
    // Shows the dialog.
    void init();

    std::string urlString;

private:
    std::string _title;
    std::string _message;
    std::string _yesButton;
    std::string _noButton;
};

// A two-button system dialog whose positive button opens the app's store page.
class NativeRateUS {
public:
    NativeRateUS(std::string title, std::string message);
    NativeRateUS(std::string title, std::string message, std::string yesButtonText,
                 std::string noButtonText);

    void SetUrlString(std::string urlString);
    // Shows the dialog with the link attached.
    void init();

    std::string appLink;

private:
    std::string _title;
    std::string _message;
    std::string _yesButton;
    std::string _noButton;
};

// A one-button system message, shown as soon as it is made.
class NativeMessage {
public:
    NativeMessage(const std::string& title, const std::string& message);
    NativeMessage(const std::string& title, const std::string& message, const std::string& ok);
};

}  // namespace OrbAds
