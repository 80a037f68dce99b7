/*
 * Lets one templated Field call describe a member of any supported type to whichever visitor is at
 * work. Field picks a branch from the member's static type at compile time: plain values go to
 * their callback by reference, while the other kinds are wrapped in small structs of functions, so
 * the virtual callbacks need no templates. Lists and records lead back into Field through
 * VisitElement and Visit, which is how nesting works. The wrapped functions capture the field by
 * reference, so they may be called only while it exists at the same address.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Resources.h"
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EnumInfo.h"

namespace Engine {

// Declared ahead because ListField and RecordField name it in their signatures.
class Reflector;

// Type-erased access to a field whose kind needs more than a plain value.
struct EnumField {
    // A view, not a copy: the entries must outlive this description.
    std::span<const EnumEntry> Entries;
    std::function<int64_t()> Get;
    // Casts straight back to the enumeration without checking that the number is one of Entries,
    // so the caller has to check.
    std::function<void(int64_t)> Set;
};

// Covers references to a game object and to a component alike. Visitors deal in GameObject
// pointers in both cases, and the functions convert to and from the component.
struct ObjectRefField {
    std::string_view TargetType;
    std::function<GameObject*()> Get;
    // False when the object lacks a component of the target type.
    std::function<bool(GameObject*)> Set;
};

struct AssetRefField {
    std::string_view AssetType;
    std::function<const Asset*()> Get;
    // False when no such asset exists (or it is of another type).
    std::function<bool(Resources&, std::string_view)> Load;
    // Makes the field null, which Load has no way to ask for.
    std::function<void()> Clear;
};

// VisitElement indexes without a bounds check, so a visitor that fills the list must call Resize
// before visiting, and the index must stay below Size().
struct ListField {
    std::function<size_t()> Size;
    std::function<void(size_t)> Resize;
    std::function<void(size_t, Reflector&)> VisitElement;
};

struct RecordField {
    // Takes the visitor as an argument, so the record can be visited by another one than the
    // visitor that received the field; JsonFieldWriter passes a nested writer.
    std::function<void(Reflector&)> Visit;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsAssetPtr : std::false_type {};
// The constraint leaves a shared_ptr to anything but an Asset in the false case, so Field refuses
// it at compile time.
template <class T>
requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
// Matches vectors with the default allocator only.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

// A plain record: any class with a non-virtual Reflect(Reflector&) member.
template <class T>
concept ReflectedRecord = std::is_class_v<T> && requires(T& value, Reflector& reflector) {
    value.Reflect(reflector);
};

// Visits the fields a type declares in its Reflect function. One declaration serves every
// visitor: loading from content, writing back, resolving references, setting a field by name.
class Reflector {
public:
    virtual ~Reflector() = default;

    template <class T>
    void Field(std::string_view name, T& value);

protected:
    // Values arrive by non-const reference so that a loading visitor can fill them through the
    // same call a writing visitor reads them with.
    virtual void OnBool(std::string_view name, bool& value) = 0;
    virtual void OnInt(std::string_view name, int32_t& value) = 0;
    virtual void OnFloat(std::string_view name, float& value) = 0;
    virtual void OnString(std::string_view name, std::string& value) = 0;
    // Text that may be absent, which is not the same as empty.
    virtual void OnOptionalString(std::string_view name, std::optional<std::string>& value) = 0;
    virtual void OnVector2(std::string_view name, Vector2& value) = 0;
    virtual void OnVector3(std::string_view name, Vector3& value) = 0;
    virtual void OnColor(std::string_view name, Color& value) = 0;
    virtual void OnEnum(std::string_view name, const EnumField& field) = 0;
    virtual void OnObjectRef(std::string_view name, const ObjectRefField& field) = 0;
    virtual void OnAssetRef(std::string_view name, const AssetRefField& field) = 0;
    virtual void OnList(std::string_view name, const ListField& field) = 0;
    virtual void OnRecord(std::string_view name, const RecordField& field) = 0;
};

template <class T>
void Reflector::Field(std::string_view name, T& value) {
    // Types must match exactly: an int64_t or double member fits no plain branch and ends at the
    // static_assert. The exact tests come before the general ReflectedRecord one, so a type with
    // its own callback keeps it even if it also has a Reflect member.
    if constexpr (std::is_same_v<T, bool>) {
        OnBool(name, value);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        OnInt(name, value);
    } else if constexpr (std::is_same_v<T, float>) {
        OnFloat(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        OnString(name, value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        OnOptionalString(name, value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        OnVector2(name, value);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        OnVector3(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        OnColor(name, value);
    } else if constexpr (ReflectedEnum<T>) {
        OnEnum(name,
               EnumField{EnumInfo<T>::Entries(), [&value] { return static_cast<int64_t>(value); },
                         [&value](int64_t v) { value = static_cast<T>(v); }});
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        OnObjectRef(name,
                    ObjectRefField{TypeNameOf<Target>(),
                                   [&value]() -> GameObject* {
                                       if constexpr (std::is_same_v<Target, GameObject>) {
                                           return value.Get();
                                       } else {
                                           // An empty reference is tested first, as there is no
                                           // component to ask for its object.
                                           return value ? &value.Get()->GetGameObject() : nullptr;
                                       }
                                   },
                                   [&value](GameObject* object) {
                                       // Null clears the reference and counts as success, so false
                                       // is left to mean that the target was not found.
                                       if (!object) {
                                           value.Reset();
                                           return true;
                                       }
                                       if constexpr (std::is_same_v<Target, GameObject>) {
                                           value = Ref<GameObject>(object);
                                       } else {
                                           // The old target is overwritten before the outcome is
                                           // known; a Set that returns false does not bring it
                                           // back.
                                           value = Ref<Target>(object->GetComponent<Target>());
                                       }
                                       return static_cast<bool>(value);
                                   }});
    } else if constexpr (IsAssetPtr<T>::value) {
        using Target = typename IsAssetPtr<T>::Target;
        OnAssetRef(name, AssetRefField{TypeNameOf<Target>(),
                                       [&value]() -> const Asset* { return value.get(); },
                                       [&value](Resources& resources, std::string_view assetName) {
                                           // Likewise replaces the old asset even on failure:
                                           // after false the field is null.
                                           value = resources.Load<Target>(assetName);
                                           return value != nullptr;
                                       },
                                       [&value] { value.reset(); }});
    } else if constexpr (IsVector<T>::value) {
        OnList(name,
               ListField{[&value] { return value.size(); }, [&value](size_t n) { value.resize(n); },
                         [&value](size_t i, Reflector& reflector) {
                             // The empty name marks a list element, which JsonFieldWriter relies
                             // on to write it in place. Going through Field again lets elements be
                             // of any supported kind, lists and records included.
                             reflector.Field(std::string_view{}, value[i]);
                         }});
    } else if constexpr (ReflectedRecord<T>) {
        OnRecord(name, RecordField{[&value](Reflector& reflector) { value.Reflect(reflector); }});
    } else {
        // The condition depends on T, so it fails only when Field is instantiated for an
        // unsupported type, not when the header is parsed.
        static_assert(sizeof(T) == 0, "this field kind cannot be reflected");
    }
}

}  // namespace Engine
