/*
 * Enters the game's data asset and component types into a registry that the caller owns, through
 * one function that keeps no state. Including each type's header here gives the templates the
 * complete types they are instantiated with.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/appearance/Settings.h"
#include "game/core/LoadProgress.h"
#include "game/core/SceneLoadingManager.h"
#include "game/data/GlimmoData.h"
#include "game/hooks/WatchAdController.h"
#include "game/icons/DragAndDropButton2D.h"
#include "game/icons/Glimmo.h"
#include "game/layout/AdjustRectTransformForiOS.h"
#include "game/screens/ChapterSelection.h"
#include "game/screens/InitScreen.h"
#include "game/screens/MainStartScreen.h"
#include "game/stage/GlimmoAnimationEvents.h"
#include "game/stage/GlimmoDabu.h"
#include "game/stage/GlimmoDabuManager.h"
#include "game/stage/GlimmoLoopClock.h"

namespace GlimmoEncore {

// A new component needs both its include above and a line here.
void RegisterGameTypes(Engine::TypeRegistry& types) {
    // Data assets are registered through a call of their own, apart from the components below.
    types.AddDataAsset<GlimmoData>();
    types.AddComponent<GlimmoDabu>();
    types.AddComponent<GlimmoAnimationEvents>();
    types.AddComponent<GlimmoDabuManager>();
    types.AddComponent<GlimmoLoopClock>();
    types.AddComponent<Glimmo>();
    types.AddComponent<DragAndDropButton2D>();
    types.AddComponent<SceneLoadingManager>();
    types.AddComponent<LoadProgress>();
    types.AddComponent<WatchAdController>();
    types.AddComponent<InitScreen>();
    types.AddComponent<MainStartScreen>();
    types.AddComponent<ChapterSelection>();
    types.AddComponent<AdjustRectTransformForiOS>();
    // Qualified because this type lives in the GlimmJam namespace, unlike the others here.
    types.AddComponent<GlimmJam::Settings>();
}

}  // namespace GlimmoEncore
