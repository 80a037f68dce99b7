/*
 * Passes a component's calls on to its game object's world and scheduler. GetTransform and the
 * routine calls need an attached object; SetEnabled and ToString also work without one.
 */
#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/routine/Scheduler.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the world is told, so the world can already read the new state; setting the
    // same value again tells it nothing.
    _enabled = enabled;
    if (_gameObject) {
        _gameObject->GetWorld().OnComponentEnabledChanged(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return _gameObject->GetWorld().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    _gameObject->GetWorld().GetScheduler().Stop(routine.Id());
}

void Component::StopAllRoutines() {
    _gameObject->GetWorld().GetScheduler().StopAllOf(*this);
}

std::string Component::ToString() const {
    return (_gameObject ? _gameObject->Name() : std::string("(no object)")) + " (" +
           std::string(Type().FullName) + ")";
}

}  // namespace Engine
