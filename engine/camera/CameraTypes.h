#pragma once

namespace Engine {

class TypeRegistry;

// Makes this folder's components known to content by name.
void RegisterCameraTypes(TypeRegistry& types);

}  // namespace Engine
