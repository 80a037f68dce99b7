// Placeholder until the popups are built.
#include "ads/links/NativeDialog.h"

namespace OrbAds {

NativeDialog::NativeDialog(std::string, std::string) {}
NativeDialog::NativeDialog(std::string, std::string, std::string, std::string) {}
void NativeDialog::SetUrlString(std::string) {}
void NativeDialog::init() {}
NativeRateUS::NativeRateUS(std::string, std::string) {}
NativeRateUS::NativeRateUS(std::string, std::string, std::string, std::string) {}
void NativeRateUS::SetUrlString(std::string) {}
void NativeRateUS::init() {}
NativeMessage::NativeMessage(const std::string&, const std::string&) {}
NativeMessage::NativeMessage(const std::string&, const std::string&, const std::string&) {}

}  // namespace OrbAds
