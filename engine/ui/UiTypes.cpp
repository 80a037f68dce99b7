/*
 * Makes the UI components known to the type registry it is handed, one AddComponent call for each
 * type.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"

namespace Engine {

// A new UI component needs its own call here and its header above, because AddComponent takes the
// type as a template argument.
void RegisterUiTypes(TypeRegistry& types) {
    types.AddComponent<RectTransform>();
    types.AddComponent<Canvas>();
    types.AddComponent<CanvasScaler>();
    types.AddComponent<CanvasGroup>();
    types.AddComponent<Image>();
    types.AddComponent<Text>();
    types.AddComponent<Button>();
    types.AddComponent<GridLayoutGroup>();
    types.AddComponent<WorldAnchor>();
}

}  // namespace Engine
