#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/present/OverlayPictures.h"
#include "engine/backend/headless/HeadlessDriver.h"

namespace Engine {
class SdlOffscreen;
}

namespace GlimmoApp {

// Draws the frames a headless session saves, as the desktop would show them: the scene's draw
// list with what the headless presenter holds open painted over it (banners under the rest,
// notifications over all), in software, with no display at all.
class HeadlessScreenshots {
public:
    explicit HeadlessScreenshots(Engine::HeadlessDriver& driver);
    ~HeadlessScreenshots();
    HeadlessScreenshots(const HeadlessScreenshots&) = delete;
    HeadlessScreenshots& operator=(const HeadlessScreenshots&) = delete;

    // After each frame: notes when each overlay was first seen open, for its countdown.
    void NoteOverlays();
    // Draws the frame as it is now into a PNG file at the device's size; false (logged) when
    // it cannot be drawn or written.
    bool Save(const std::filesystem::path& file);

private:
    std::vector<const Engine::HeadlessPresenter::Shown*> InPaintOrder() const;

    Engine::HeadlessDriver& _driver;
    // Made on the first screenshot, kept for the rest.
    std::unique_ptr<Engine::SdlOffscreen> _offscreen;
    std::optional<OverlayPictures> _pictures;
    std::map<Engine::OverlayId, double> _firstSeen;
};

}  // namespace GlimmoApp
