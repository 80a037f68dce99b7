#pragma once

#include <memory>
#include <type_traits>

#include "engine/object/MissingObjectError.h"
#include "engine/object/Object.h"
#include "engine/object/TypeName.h"

namespace Engine {

// A non-owning reference to a game object or component that reads as none once its
// object has been destroyed. Every cross-object pointer outside the engine is one of these.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object) {
        if (object) {
            _life = static_cast<const Object*>(object)->Life();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (_life && _life->Alive) ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // The object, or MissingObjectError when it is none.
    T& Checked() const {
        T* object = Get();
        if (!object) {
            throw MissingObjectError(std::string(TypeNameOf<T>()));
        }
        return *object;
    }

    void Reset() {
        _object = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _object = nullptr;
    std::shared_ptr<const LifeToken> _life;
};

}  // namespace Engine
