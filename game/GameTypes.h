#pragma once

namespace Engine {
class TypeRegistry;
}

namespace GlimmoEncore {

// Makes the game's components and data assets known to scenes, templates and asset files.
void RegisterGameTypes(Engine::TypeRegistry& types);

}  // namespace GlimmoEncore
