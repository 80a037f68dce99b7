#pragma once

namespace Engine {

class TypeRegistry;

// Makes this folder's components known to content by name.
void RegisterSpriteTypes(TypeRegistry& types);

}  // namespace Engine
