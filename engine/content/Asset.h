#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/TypeName.h"

namespace Engine {

class Reflector;
class Resources;

// Something loaded by name from the content folder and shared by everyone who holds it.
class Asset {
public:
    virtual ~Asset() = default;

    const std::string& Name() const { return _name; }
    const std::filesystem::path& SourceFile() const { return _sourceFile; }

private:
    friend class Resources;
    std::string _name;
    std::filesystem::path _sourceFile;
};

// An asset whose fields are declared with Reflect and loaded from
// content/assets/**/NAME.asset.json: {"type": "Namespace.Type", "field": value, ...}.
class DataAsset : public Asset {
public:
    static constexpr std::string_view Category = "data asset";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    virtual const TypeInfo& Type() const = 0;
    virtual void Reflect(Reflector&) {}
};

}  // namespace Engine
