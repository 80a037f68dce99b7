/*
 * Reads the stage's layout file into a StageLayout and checks the values as it goes. A failed
 * check ends the reading through Fail, which does not return, so a layout that comes back has
 * passed them. Some checks compare against values read earlier, so the order of the reads matters.
 */
#include "tools/glimmo-stage/StageLayout.h"

#include "tools/glimmo-stage/RecipeReader.h"

namespace GlimmoStage {

namespace {

double Positive(const RecipeReader& value) {
    double number = value.Number();
    if (number <= 0) {
        value.Fail("must be greater than 0");
    }
    return number;
}

}  // namespace

StageLayout ReadStageLayout(const std::filesystem::path& file) {
    // The reader keeps references to `file` and `document`, so both must outlive it.
    const RecipeReader::Json document = RecipeReader::Load(file);
    RecipeReader recipe(file, document);
    StageLayout layout;

    RecipeReader slots = recipe.Member("slots");
    RecipeReader x = slots.Member("x");
    if (x.Size() == 0) {
        x.Fail("needs at least one slot");
    }
    for (size_t i = 0; i < x.Size(); ++i) {
        layout.SlotX.push_back(x.Element(i).Number());
    }
    layout.FeetY = slots.Member("feetY").Number();
    RecipeReader body = slots.Member("bodySize");
    if (body.Size() != 2) {
        body.Fail("expected [width, height]");
    }
    layout.BodyWidth = Positive(body.Element(0));
    layout.BodyHeight = Positive(body.Element(1));
    // Two bodies that overlap would share drops and taps.
    for (size_t i = 1; i < layout.SlotX.size(); ++i) {
        // The positions must also ascend: with a body width of 2, slots at 0 and 2 pass, while 0
        // and 1.5, or 2 and 0, fail.
        if (layout.SlotX[i] - layout.SlotX[i - 1] < layout.BodyWidth) {
            x.Element(i).Fail("lies less than a body's width right of the slot before it");
        }
    }
    layout.SlotVolume = Positive(slots.Member("volume"));
    // Positive has already refused 0 and below; 1 itself passes.
    if (layout.SlotVolume > 1) {
        slots.Member("volume").Fail("must lie in (0, 1]");
    }
    layout.JoinInPhase = slots.Member("joinInPhase").Bool();

    RecipeReader tray = recipe.Member("tray");
    layout.TrayHeight = Positive(tray.Member("height"));
    layout.IconSize = Positive(tray.Member("iconSize"));
    layout.IconSpacing = tray.Member("spacing").Number();
    if (layout.IconSize > layout.TrayHeight) {
        tray.Member("iconSize").Fail("is taller than the tray");
    }

    layout.PanelAboveFeet = Positive(recipe.Member("panels").Member("aboveFeet"));
    layout.ForceAdTime = Positive(recipe.Member("countdown").Member("forceAdTime"));
    return layout;
}

}  // namespace GlimmoStage
