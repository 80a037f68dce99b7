// The settings panel of every chapter as the player sees it on each of its accents: an opaque
// card, every label and icon legible on the face under it, and a swatch that stands out from
// the card and shows the accent it leads to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ColorContrast.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/appearance/Settings.h"
#include "tests/tools/stage/StageContentFixture.h"

namespace StageTests {
namespace {

// `top` drawn over an opaque `bottom`.
Engine::Color Over(Engine::Color top, Engine::Color bottom) {
    const float a = std::clamp(top.A, 0.0f, 1.0f);
    return {top.R * a + bottom.R * (1 - a), top.G * a + bottom.G * (1 - a),
            top.B * a + bottom.B * (1 - a), 1};
}

std::string Describe(Engine::Color c) {
    auto byte = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
    return "(" + byte(c.R) + ", " + byte(c.G) + ", " + byte(c.B) + ", " + byte(c.A) + ")";
}

class SettingsPanelTest : public StageContentFixture {
protected:
    // The chapter's scene with its settings panel open.
    GlimmJam::Settings* OpenPanel(const std::string& scene) {
        Restart();
        StartAt(scene);
        Play(1);
        Engine::GameObject* canvas = Object("Canvas");
        auto* settings = canvas ? canvas->GetComponent<GlimmJam::Settings>() : nullptr;
        if (settings) {
            settings->OpenSettings();
        }
        return settings;
    }

    Engine::Color CardColour() {
        Engine::GameObject* card = Object("Canvas/SettingsPanel/Card");
        return card ? card->GetComponent<Engine::Image>()->GetColor() : Engine::Color{};
    }

    // What a graphic on `object` is drawn over: the images of the objects above it, from the
    // nearest opaque one down, or, when none up to the panel is opaque, over the card, which
    // lies behind everything the panel holds.
    Engine::Color FaceUnder(Engine::GameObject& object) {
        std::vector<Engine::Color> layers;
        Engine::Color base = CardColour();
        for (Engine::GameObject* above = object.Parent(); above && above->Name() != "SettingsPanel";
             above = above->Parent()) {
            auto* image = above->GetComponent<Engine::Image>();
            if (!image) {
                continue;
            }
            if (image->GetColor().A >= 0.999f) {
                base = image->GetColor();
                break;
            }
            layers.push_back(image->GetColor());
        }
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            base = Over(*layer, base);
        }
        return base;
    }

    // Every label and icon the open panel shows: its path, its ink and the face under it.
    struct Ink {
        std::string Path;
        Engine::Color Colour;
        Engine::Color Face;
    };
    void CollectInks(Engine::GameObject& object, std::vector<Ink>& inks) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        if (auto* text = object.GetComponent<Engine::Text>(); text && !text->GetText().empty()) {
            inks.push_back({object.Path(), text->GetColor(), FaceUnder(object)});
        } else if (auto* image = object.GetComponent<Engine::Image>();
                   image && object.Name() == "Icon") {
            inks.push_back({object.Path(), image->GetColor(), FaceUnder(object)});
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            CollectInks(*object.GetChild(i), inks);
        }
    }
};

TEST_F(SettingsPanelTest, OnEveryAccentTheCardIsOpaqueItsTextReadsAndTheSwatchShowsTheNextAccent) {
    for (const auto& recipe : ChapterRecipes()) {
        const std::string scene = recipe["scene"].get<std::string>();
        SCOPED_TRACE(scene);
        GlimmJam::Settings* settings = OpenPanel(scene);
        ASSERT_NE(settings, nullptr);
        const int count = static_cast<int>(settings->accents.size());
        ASSERT_GE(count, 2);
        for (int accent = 0; accent < count; ++accent) {
            SCOPED_TRACE("accent " + std::to_string(accent));
            settings->SetAccent(accent, false);
            Driver().StepFrames(1);

            const Engine::Color card = CardColour();
            EXPECT_GE(card.A, 0.999f) << "the stage shows through the card " << Describe(card);

            std::vector<Ink> inks;
            CollectInks(*Object("Canvas/SettingsPanel"), inks);
            EXPECT_GE(inks.size(), 8u) << "titles, labels and icons of the tiles";
            for (const Ink& ink : inks) {
                EXPECT_GE(Engine::ContrastRatio(Over(ink.Colour, ink.Face), ink.Face), 4.5)
                    << ink.Path << ": " << Describe(ink.Colour) << " on " << Describe(ink.Face);
            }

            Engine::Button* swatch = settings->accents[static_cast<size_t>(accent)].button.Get();
            ASSERT_NE(swatch, nullptr);
            Engine::GameObject& shown = swatch->GetGameObject();
            ASSERT_TRUE(shown.ActiveInHierarchy());
            Engine::GameObject* ring = World().FindObject(shown.Path() + "/Ring");
            Engine::GameObject* next = World().FindObject(shown.Path() + "/Ring/Next");
            if (!ring || !next) {
                ADD_FAILURE() << shown.Path() << " shows no ring with the next accent in it";
                continue;
            }
            // Non-text parts need 3:1 to be told apart from what surrounds them.
            const Engine::Color ringColour = ring->GetComponent<Engine::Image>()->GetColor();
            EXPECT_GE(Engine::ContrastRatio(ringColour, card), 3.0)
                << "the swatch's ring " << Describe(ringColour) << " on the card "
                << Describe(card);
            const size_t following = static_cast<size_t>((accent + 1) % count);
            EXPECT_EQ(next->GetComponent<Engine::Image>()->GetColor(),
                      settings->accents[following].color);
        }
    }
}

// The slots' panels take the accent too; their buttons' icons turn red and yellow to show the
// slot's state, so each icon colour must read on its button whatever the accent.
TEST_F(SettingsPanelTest, OnEveryAccentTheSlotPanelsIconsReadOnTheirButtons) {
    struct IconInk {
        const char* Name;
        Engine::Color Colour;
        double Needed;
    };
    // White as drawn; red and yellow as the slot sets them, non-text marks at 3:1.
    const IconInk inks[] = {{"white", Engine::Color::White(), 4.5},
                            {"red", {1, 0, 0, 1}, 3.0},
                            {"yellow", {1, 0.92156863f, 0.015686275f, 1}, 3.0}};
    for (const auto& recipe : ChapterRecipes()) {
        const std::string scene = recipe["scene"].get<std::string>();
        SCOPED_TRACE(scene);
        GlimmJam::Settings* settings = OpenPanel(scene);
        ASSERT_NE(settings, nullptr);
        for (int accent = 0; accent < static_cast<int>(settings->accents.size()); ++accent) {
            SCOPED_TRACE("accent " + std::to_string(accent));
            settings->SetAccent(accent, false);
            Driver().StepFrames(1);
            for (const char* button : {"MuteCurrent", "MuteOthers", "Cancel"}) {
                const std::string path = std::string("Canvas/Panels/Panel0/") + button;
                Engine::GameObject* object = Object(path);
                ASSERT_NE(object, nullptr) << path;
                const Engine::Color face = object->GetComponent<Engine::Image>()->GetColor();
                const Engine::Color panel =
                    Object("Canvas/Panels/Panel0")->GetComponent<Engine::Image>()->GetColor();
                const Engine::Color under = Over(face, panel);
                for (const IconInk& ink : inks) {
                    EXPECT_GE(Engine::ContrastRatio(ink.Colour, under), ink.Needed)
                        << path << ": " << ink.Name << " on " << Describe(under);
                }
            }
        }
    }
}

}  // namespace
}  // namespace StageTests
