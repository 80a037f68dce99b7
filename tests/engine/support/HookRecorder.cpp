/*
 * Lets content set the label that starts a recorder's journal entries.
 */
#include "engine/reflect/Reflector.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {

void HookRecorder::Reflect(Engine::Reflector& reflector) {
    reflector.Field("label", Label);
}

}  // namespace EngineTests
