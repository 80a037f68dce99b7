/*
 * Turns the fields a reflect function declares into one JSON object. Each callback converts its
 * field to a JSON value and hands it to Put, which stores it in the target the writer points at. A
 * list element or nested record gets a fresh local value and a writer of its own, and the finished
 * value then moves into the parent, so the recursion follows the shape of the data. The fields
 * themselves are only read.
 */
#include "engine/reflect/JsonFieldWriter.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

class JsonFieldWriter final : public Reflector {
public:
    explicit JsonFieldWriter(Json& target) : _target(&target) {}

protected:
    void OnBool(std::string_view name, bool& value) override { Put(name, value); }
    void OnInt(std::string_view name, int32_t& value) override { Put(name, value); }
    void OnFloat(std::string_view name, float& value) override { Put(name, value); }
    void OnString(std::string_view name, std::string& value) override { Put(name, value); }
    void OnOptionalString(std::string_view name, std::optional<std::string>& value) override {
        Put(name, value ? Json(*value) : Json(nullptr));
    }
    void OnVector2(std::string_view name, Vector2& value) override {
        Put(name, Json::array({value.X, value.Y}));
    }
    void OnVector3(std::string_view name, Vector3& value) override {
        Put(name, Json::array({value.X, value.Y, value.Z}));
    }
    void OnColor(std::string_view name, Color& value) override {
        Put(name, Json::array({value.R, value.G, value.B, value.A}));
    }
    void OnEnum(std::string_view name, const EnumField& field) override {
        int64_t value = field.Get();
        // The first entry with the value wins, so of two names for one value the earlier is
        // written.
        for (const EnumEntry& entry : field.Entries) {
            if (entry.Value == value) {
                Put(name, std::string(entry.Name));
                return;
            }
        }
        // A value that no entry names is written as its number rather than dropped.
        Put(name, value);
    }
    void OnObjectRef(std::string_view name, const ObjectRefField& field) override {
        GameObject* object = field.Get();
        Put(name, object ? Json(object->Path()) : Json(nullptr));
    }
    void OnAssetRef(std::string_view name, const AssetRefField& field) override {
        const Asset* asset = field.Get();
        Put(name, asset ? Json(asset->Name()) : Json(nullptr));
    }
    void OnList(std::string_view name, const ListField& field) override {
        Json array = Json::array();
        for (size_t i = 0; i < field.Size(); ++i) {
            // Starts as null. VisitElement passes an empty name, so Put replaces this whole value
            // instead of adding a member to it.
            Json element;
            JsonFieldWriter elementWriter(element);
            field.VisitElement(i, elementWriter);
            array.push_back(std::move(element));
        }
        Put(name, std::move(array));
    }
    void OnRecord(std::string_view name, const RecordField& field) override {
        // Made an object up front, so a record that declares no fields comes out as {} and not
        // null.
        Json record = Json::object();
        JsonFieldWriter recordWriter(record);
        field.Visit(recordWriter);
        Put(name, std::move(record));
    }

private:
    // A list element is written in place; a named field becomes a member.
    void Put(std::string_view name, Json value) {
        if (name.empty()) {
            *_target = std::move(value);
        } else {
            (*_target)[std::string(name)] = std::move(value);
        }
    }

    // Not owned: the value must outlive the writer. Declaring one name twice overwrites the
    // earlier member.
    Json* _target;
};

}  // namespace

Json WriteFields(const std::function<void(Reflector&)>& reflect) {
    Json object = Json::object();
    JsonFieldWriter writer(object);
    reflect(writer);
    return object;
}

}  // namespace Engine
