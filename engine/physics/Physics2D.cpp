#include "engine/physics/Physics2D.h"

namespace Engine {

Physics2D::Physics2D(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
