/*
 * Runs short sequences of mute and solo presses on a stage of three costumed slots and checks the
 * outcome of each. SetUp dresses the slots in Mode2, Run turns one Press into a button press on an
 * open panel, and the test body compares events, interstitial requests and the final look of the
 * slots with the MutingCase. The cases at the end are the table of expected behaviour, so a change
 * to the muting rules shows up there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/stage/StageSlotFixture.h"

namespace GameTests {
namespace {

// A press of one of a slot's two state buttons, whatever its current action is.
struct Press {
    enum Which { Mute, Solo } Button;
    int Slot;
};

// What each of the three costumed slots looks like afterwards.
struct SlotLook {
    // Also decides the expected animation and sprite colour: a muted slot is in "Idle" and grey,
    // an unmuted one in "Loop1" and white.
    bool Muted;
    Engine::Color MuteIcon;
    // Kept apart from Muted because a slot can be silenced while its solo icon is still yellow.
    Engine::Color SoloIcon;
};

struct MutingCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::vector<Press> Presses;
    // Event prefixes, each followed by the mode's name.
    std::vector<const char*> Events;
    // One entry for each slot, in slot order. The test reads indices 0 to 2 without checking the
    // size, so three are required.
    std::vector<SlotLook> Looks;
    size_t Interstitials;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const MutingCase& c, std::ostream* out) {
    *out << c.Name;
}

constexpr const char* Muted = "CurrentSoundMuted_";
constexpr const char* UnMuted = "CurrentSoundUnMuted_";
constexpr const char* MutedOthers = "MutedOthers_";
constexpr const char* UnmutedOthers = "UnmutedOthers_";

class SlotMutingTest : public StageSlotFixture, public ::testing::WithParamInterface<MutingCase> {
protected:
    void SetUp() override {
        StageSlotFixture::SetUp();
        // The mode must be chosen before the stage starts. It also ends up in the event names, as
        // in "CurrentSoundMuted_Mode2".
        Options.Mode = GlimmoEncore::Modes::Mode2;
        StartStage();
        for (int k = 0; k < 3; ++k) {
            Wear(k, k);
        }
        Driver().Advance(0.5);
    }

    // The panel opens by a tap on the slot, as in play; the buttons work only while it shows.
    void Run(const Press& press) {
        // The check matters: a tap on a slot whose panel is already open takes the costume off,
        // which would spoil cases that press the same slot twice.
        if (!PanelOpen(press.Slot)) {
            TapSlot(press.Slot);
        }
        StageSlot& slot = Slots[press.Slot];
        (press.Button == Press::Mute ? slot.MuteCurrent : slot.MuteOthers)->Press();
        Driver().Step();
    }
};

TEST_P(SlotMutingTest, EventsAndButtonStatesFollowEachPress) {
    const MutingCase& c = GetParam();
    // Taken after SetUp, so the events of starting the stage are not compared.
    const size_t mark = EventMark();
    for (const Press& press : c.Presses) {
        Run(press);
    }

    std::vector<std::string> expected;
    const std::string mode = GlimmoEncore::ModeName(Options.Mode);
    for (const char* prefix : c.Events) {
        expected.push_back(prefix + mode);
    }
    EXPECT_EQ(Events(mark), expected);
    EXPECT_EQ(InterstitialRequests(), c.Interstitials);
    for (int k = 0; k < 3; ++k) {
        const SlotLook& look = c.Looks[k];
        const StageSlot& slot = Slots[k];
        EXPECT_EQ(slot.Dabu->isMuted, look.Muted) << "slot " << k;
        EXPECT_EQ(slot.Animator->CurrentStateName(), look.Muted ? "Idle" : "Loop1") << "slot " << k;
        EXPECT_EQ(slot.Renderer->GetColor(), look.Muted ? Grey : White) << "slot " << k;
        EXPECT_EQ(IconColor(slot.MuteCurrent), look.MuteIcon) << "slot " << k;
        EXPECT_EQ(IconColor(slot.MuteOthers), look.SoloIcon) << "slot " << k;
        // One listener must remain however many presses there were; with two, a single press would
        // run two actions.
        EXPECT_EQ(slot.MuteCurrent->OnClick().ListenerCount(), 1u) << "slot " << k;
        EXPECT_EQ(slot.MuteOthers->OnClick().ListenerCount(), 1u) << "slot " << k;
    }
    EXPECT_EQ(Complaints(), "");
}

// A red mute icon marks a muted slot. A yellow solo icon marks a slot whose next solo press
// unmutes everyone, even if another slot has been soloed since.
const SlotLook Playing = {false, White, White};
const SlotLook Silenced = {true, Red, White};
const SlotLook Soloed = {false, White, Yellow};
const SlotLook SoloedThenSilenced = {true, Red, Yellow};

// A solo reports a mute for all three slots, its own included, and then MutedOthers. That holds
// for a slot muted beforehand too, so Mute 1 then Solo 1 gives four mutes. Unmuting everyone
// reports one event, not three. Interstitials count mutes made by the mute button: pressing slot 2
// twice and slot 0 once mutes, unmutes and mutes, which makes 2. After Solo 0, Solo 1, Solo 0,
// slot 1 keeps its yellow icon because solo state belongs to each slot's own button.
INSTANTIATE_TEST_SUITE_P(
    Presses, SlotMutingTest,
    ::testing::Values(MutingCase{"SoloMutesEverySlotThenPlaysItsOwnAlone",
                                 {{Press::Solo, 1}},
                                 {Muted, Muted, Muted, MutedOthers},
                                 {Silenced, Soloed, Silenced},
                                 0},
                      MutingCase{"SoloOnAMutedSlotLeavesItPlayingWithWhiteIcons",
                                 {{Press::Mute, 1}, {Press::Solo, 1}},
                                 {Muted, Muted, Muted, Muted, MutedOthers},
                                 {Silenced, Soloed, Silenced},
                                 1},
                      MutingCase{"ASecondSoloPressUnmutesAllAndTurnsItsIconWhite",
                                 {{Press::Solo, 0}, {Press::Solo, 0}},
                                 {Muted, Muted, Muted, MutedOthers, UnmutedOthers},
                                 {Playing, Playing, Playing},
                                 0},
                      MutingCase{
                          "EachSlotKeepsItsOwnSoloButton",
                          {{Press::Solo, 0}, {Press::Solo, 1}},
                          {Muted, Muted, Muted, MutedOthers, Muted, Muted, Muted, MutedOthers},
                          {{true, Red, Yellow}, Soloed, Silenced},
                          0},
                      MutingCase{"AnEarlierSoloButtonStillUnmutesAll",
                                 {{Press::Solo, 0}, {Press::Solo, 1}, {Press::Solo, 0}},
                                 {Muted, Muted, Muted, MutedOthers, Muted, Muted, Muted,
                                  MutedOthers, UnmutedOthers},
                                 {Playing, Soloed, Playing},
                                 0},
                      MutingCase{"ASlotMutedBySoloUnmutesAloneByItsButton",
                                 {{Press::Solo, 0}, {Press::Mute, 1}},
                                 {Muted, Muted, Muted, MutedOthers, UnMuted},
                                 {Soloed, Playing, Silenced},
                                 0},
                      MutingCase{"MutingByTheButtonRequestsAnInterstitialUnmutingDoesNot",
                                 {{Press::Mute, 2}, {Press::Mute, 2}, {Press::Mute, 0}},
                                 {Muted, UnMuted, Muted},
                                 {Silenced, Playing, Playing},
                                 2},
                      MutingCase{"AMutedSoloedSlotShowsBothIcons",
                                 {{Press::Solo, 2}, {Press::Mute, 2}},
                                 {Muted, Muted, Muted, MutedOthers, Muted},
                                 {Silenced, Silenced, SoloedThenSilenced},
                                 1}),
    [](const ::testing::TestParamInfo<MutingCase>& param) { return param.param.Name; });

}  // namespace
}  // namespace GameTests
