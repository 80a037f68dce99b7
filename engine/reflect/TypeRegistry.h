/*
 * Keeps two lists that pair a type's info with a function making a default-constructed instance,
 * and looks names up in them by linear search. The pointers the lookups return point into the
 * vectors, so a later Add to the same list can leave them dangling: register the types before
 * holding on to one.
 */
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/object/Component.h"

namespace Engine {

struct ComponentType {
    const TypeInfo* Info;
    std::function<std::unique_ptr<Component>()> Create;
};

struct DataAssetType {
    const TypeInfo* Info;
    std::function<std::shared_ptr<DataAsset>()> Create;
};

// The component and data-asset types content may name, by full name ("OrbAds.AdsManager") or,
// when only one type has it, by short name ("AdsManager").
class TypeRegistry {
public:
    template <class T>
    void AddComponent() {
        _components.push_back({&T::StaticType(), [] { return std::make_unique<T>(); }});
    }
    template <class T>
    void AddDataAsset() {
        _dataAssets.push_back({&T::StaticType(), [] { return std::make_shared<T>(); }});
    }

    const ComponentType* FindComponent(std::string_view name) const {
        return Find(_components, name);
    }
    const DataAssetType* FindDataAsset(std::string_view name) const {
        return Find(_dataAssets, name);
    }

private:
    template <class Entry>
    static const Entry* Find(const std::vector<Entry>& entries, std::string_view name) {
        const Entry* byShortName = nullptr;
        int shortMatches = 0;
        for (const Entry& entry : entries) {
            // A full name wins at once, even if short names matched earlier entries.
            if (entry.Info->FullName == name) {
                return &entry;
            }
            if (entry.Info->Name() == name) {
                byShortName = &entry;
                ++shortMatches;
            }
        }
        // With A.Banner and B.Banner registered, "Banner" matches twice and gives null. A type
        // added twice likewise loses its short name but is still found by its full one.
        return shortMatches == 1 ? byShortName : nullptr;
    }

    std::vector<ComponentType> _components;
    std::vector<DataAssetType> _dataAssets;
};

}  // namespace Engine
