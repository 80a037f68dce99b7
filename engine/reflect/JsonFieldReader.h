#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentErrors.h"
#include "engine/reflect/Reflector.h"

namespace Engine {

// An object reference met while reading, set once every object of the file exists.
struct PendingReference {
    std::string Where;  // for messages: "file: object path: Type.field"
    std::string Path;
    ObjectRefField Field;
};

// Reads declared fields from a JSON object. Missing members keep their defaults; members that
// no field declares, and values of the wrong JSON type, are errors. Asset references load at
// once; object references are queued in references (or refused where there is none).
class JsonFieldReader final : public Reflector {
public:
    JsonFieldReader(const nlohmann::ordered_json& object, std::string where, ContentErrors& errors,
                    Resources& resources, std::vector<PendingReference>* references);

    // Runs reflect over the object, then reports every member it did not declare.
    void Read(const std::function<void(Reflector&)>& reflect,
              const std::set<std::string>& ignored = {});

protected:
    void OnBool(std::string_view name, bool& value) override;
    void OnInt(std::string_view name, int32_t& value) override;
    void OnFloat(std::string_view name, float& value) override;
    void OnString(std::string_view name, std::string& value) override;
    void OnOptionalString(std::string_view name, std::optional<std::string>& value) override;
    void OnVector2(std::string_view name, Vector2& value) override;
    void OnVector3(std::string_view name, Vector3& value) override;
    void OnColor(std::string_view name, Color& value) override;
    void OnEnum(std::string_view name, const EnumField& field) override;
    void OnObjectRef(std::string_view name, const ObjectRefField& field) override;
    void OnAssetRef(std::string_view name, const AssetRefField& field) override;
    void OnList(std::string_view name, const ListField& field) override;
    void OnRecord(std::string_view name, const RecordField& field) override;

private:
    // The member for this field (or the list element being visited) and its path; none if absent.
    const nlohmann::ordered_json* Member(std::string_view name, std::string& path);
    void ReportUnknownMembers();
    void Fail(const std::string& path, const std::string& problem);
    bool ReadFloats(const nlohmann::ordered_json& node, const std::string& path, size_t minCount,
                    size_t maxCount, float* out);

    const nlohmann::ordered_json* _object;
    std::set<std::string> _declared;
    std::set<std::string> _ignored;
    std::string _path;  // of the record being read, "" at the top
    const nlohmann::ordered_json* _element = nullptr;
    std::string _where;
    ContentErrors& _errors;
    Resources& _resources;
    std::vector<PendingReference>* _references;
};

// Reads the declared fields of a record that refers to no assets or objects (a settings file:
// app facts, a device profile) from its parsed file; each problem goes into errors, naming it.
void ReadPlainRecord(const nlohmann::ordered_json& description, const std::filesystem::path& file,
                     Logger& log, const std::function<void(Reflector&)>& reflect,
                     ContentErrors& errors);

// "string", "number", ... for messages.
std::string JsonTypeName(const nlohmann::ordered_json& value);

}  // namespace Engine
