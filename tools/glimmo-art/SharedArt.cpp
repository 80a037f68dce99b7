/*
 * Runs the writers of the shared art in turn; only the screens' art needs the looks.
 */
#include "SharedArt.h"

#include "IconArt.h"
#include "ScreenArt.h"
#include "SlotArt.h"
#include "UiArt.h"

namespace GlimmoArt {

void WriteSharedArt(const LookRecipe& looks, const std::filesystem::path& outDir) {
    WriteSlotArt(outDir);
    WriteUiShapes(outDir);
    WriteIconArt(outDir);
    WriteScreenArt(looks, outDir);
}

}  // namespace GlimmoArt
