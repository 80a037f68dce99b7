#include "engine/input/Input.h"

namespace Engine {

Input::Input(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
