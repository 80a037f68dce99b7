#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterUiTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace Engine
