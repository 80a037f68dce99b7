#pragma once

namespace Engine {

class TypeRegistry;

// Every component type the engine itself provides, so scenes can name them.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace Engine
