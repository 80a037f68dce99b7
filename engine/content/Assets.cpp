// The loaders of the engine's own asset kinds.
#include "engine/content/AssetFile.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Text.h"
#include "engine/reflect/JsonFieldReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

// Gives null in two ways: quietly when the file can't be read, with a logged error when it reads
// but isn't text.
std::shared_ptr<Asset> TextAsset::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.Locate(std::filesystem::path("text") / (std::string(name) + ".txt"));
    std::string error;
    auto text = ReadFile(file, error);
    if (!text) {
        return nullptr;  // a missing text asset is the caller's to report
    }
    // A zero byte is valid UTF-8, so it takes a check of its own.
    if (!IsValidUtf8(*text) || text->find('\0') != std::string::npos) {
        resources.Log().Error("The text asset " + file.string() + " is not a text file");
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>(std::move(*text));
    Resources::Identify(*asset, name, file);
    return asset;
}

std::shared_ptr<Asset> Template::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file = resources.Locate(std::filesystem::path("templates") /
                                                  (std::string(name) + ".template.json"));
    auto description = ReadAssetJson(resources, "template", name, file);
    if (!description) {
        return nullptr;
    }
    // The parsed JSON is kept as it is; its components and fields aren't checked against any type
    // here.
    auto asset = std::make_shared<Template>(std::move(*description));
    Resources::Identify(*asset, name, file);
    return asset;
}

// The file chooses its own class: its "type" string is looked up in the registry, that type
// creates an empty asset, and the asset's Reflect then fills it from the same JSON.
std::shared_ptr<Asset> DataAsset::LoadAsset(Resources& resources, std::string_view name) {
    auto file = resources.FindDataAssetFile(name);
    if (!file) {
        return nullptr;
    }
    std::string error;
    auto description = ReadJsonFile(*file, error);
    if (!description) {
        resources.Log().Error("The data asset '" + std::string(name) +
                              "' failed to load: " + error);
        return nullptr;
    }
    auto type = description->find("type");
    // find gives end() for JSON that isn't an object, so calling it before the is_object test does
    // no harm. The test against end() has to come before is_string, which dereferences the
    // iterator.
    if (!description->is_object() || type == description->end() || !type->is_string()) {
        resources.Log().Error(file->string() + ": a data asset needs a \"type\" string");
        return nullptr;
    }
    const DataAssetType* assetType = resources.Types().FindDataAsset(type->get<std::string>());
    if (!assetType) {
        resources.Log().Error(file->string() + ": unknown data asset type '" +
                              type->get<std::string>() + "'");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = assetType->Create();
    ContentErrors errors;
    // "type" has already been used to pick the class, so it's named apart from the asset's own
    // fields. The null stands where ObjectBuilder passes its list of pending references: there is
    // no object tree here to resolve them in.
    JsonFieldReader(*description, file->string() + ": " + std::string(assetType->Info->FullName),
                    errors, resources, nullptr)
        .Read([&](Reflector& reflector) { asset->Reflect(reflector); }, {"type"});
    // Field problems are gathered in errors and judged together, so an asset with a bad field is
    // dropped whole and never returned half filled.
    if (!ReportAssetErrors(resources, Category, name, errors)) {
        return nullptr;
    }
    Resources::Identify(*asset, name, *file);
    return asset;
}

}  // namespace Engine
