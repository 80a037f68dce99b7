#pragma once

// The stage fixture, started, with the few moves the slot and manager tests repeat: putting a
// costume on a slot at an exact moment, tapping a slot, and reading a panel button's icon.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "tests/game/support/StageFixture.h"

namespace GameTests {

inline constexpr Engine::Color White = {1, 1, 1, 1};
inline constexpr Engine::Color Red = {1, 0, 0, 1};
inline constexpr Engine::Color Yellow = {1, 0.92156863f, 0.015686275f, 1};
inline constexpr Engine::Color Grey = {0.5f, 0.5f, 0.5f, 1};

class StageSlotFixture : public StageFixture {
protected:
    // Builds the stage and runs its first frames: the manager has shown the slots and they
    // have wired their buttons.
    void StartStage() {
        BuildStage();
        Driver().StepFrames(2);
    }

    // Puts icon's costume on the slot in the middle of no frame, as a drop does: the drag's
    // preview set the index, the drop clears the preview, names the icon and equips.
    void Wear(int slot, int icon) {
        GlimmoEncore::GlimmoDabu& dabu = *Slots.at(slot).Dabu;
        GlimmoEncore::Glimmo& glimmo = *Icons.at(icon).Glimmo;
        dabu._assignedIndex = glimmo.index;
        dabu.isExposed = false;
        dabu.assignedGlimm = glimmo;
        glimmo.AssignCostume(dabu);
        ASSERT_TRUE(dabu.isEquipped) << "slot " << slot << " did not take icon " << icon;
    }

    // A press and a release on the slot's screen point, two frames.
    void TapSlot(int slot) {
        Engine::Vector2 point = SlotPoint(slot);
        Driver().Tap(point.X, point.Y);
    }

    static Engine::Color IconColor(const Engine::Ref<Engine::Button>& button) {
        return button->GetGameObject().GetChild(0)->GetComponent<Engine::Image>()->GetColor();
    }

    bool PanelOpen(int slot) { return Slots.at(slot).Panel->ActiveInHierarchy(); }

    std::vector<std::string> Named(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> names;
        const std::string mode = GlimmoEncore::ModeName(Options.Mode);
        for (const char* prefix : prefixes) {
            names.push_back(prefix + mode);
        }
        return names;
    }

    // Warnings and errors, for tests that expect none.
    std::string Complaints() {
        std::string text;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level != Engine::LogLevel::Info &&
                line.Text.find("AdsManager.") == std::string::npos) {
                text += line.Text + "\n";
            }
        }
        return text;
    }
};

}  // namespace GameTests

namespace Engine {
// So that a failed colour comparison prints the colours.
inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "(" << c.R << ", " << c.G << ", " << c.B << ", " << c.A << ")";
}
}  // namespace Engine
