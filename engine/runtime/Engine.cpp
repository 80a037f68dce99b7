/*
 * Turns a template into a live object in two stages: a copy is built and its references are wired
 * while it is still detached, and then the current runtime's world takes it over. Both overloads
 * share the build step and return null when it fails.
 */
#include "engine/runtime/Engine.h"

#include "engine/content/ObjectBuilder.h"

namespace Engine {

namespace {
// A detached, wired copy of the template; none (each problem logged) when its content is bad.
std::unique_ptr<GameObject> BuildCopy(Runtime& runtime, const Template& original) {
    ObjectBuilder builder(runtime.GetWorld(), runtime.GetResources(),
                          original.SourceFile().string());
    std::unique_ptr<GameObject> root = builder.Build(original.Description());
    if (root) {
        GameObject* roots[] = {root.get()};
        builder.ResolveReferences(roots);
    }
    // Wiring can fail after the build gave a root, so Failed() is asked as well; returning null
    // then destroys the half-wired copy.
    if (!root || builder.Failed()) {
        builder.LogErrors(runtime.GetLog());
        runtime.GetLog().Error("The template '" + original.Name() + "' could not be instantiated");
        return nullptr;
    }
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& original, GameObject* parent) {
    Runtime& runtime = Runtime::Current();
    std::unique_ptr<GameObject> root = BuildCopy(runtime, original);
    return root ? &runtime.GetWorld().Attach(std::move(root), parent) : nullptr;
}

GameObject* Instantiate(const Template& original, Vector3 position, GameObject* parent) {
    Runtime& runtime = Runtime::Current();
    std::unique_ptr<GameObject> root = BuildCopy(runtime, original);
    if (!root) {
        return nullptr;
    }
    // Set while the copy is detached, so the position is already in place when the world receives
    // the object.
    root->GetTransform().LocalPosition = position;
    return &runtime.GetWorld().Attach(std::move(root), parent);
}

}  // namespace Engine
