/*
 * Sets one field of a reflected object from text by walking the object with a Reflector that
 * passes over the fields it is not looking for. The caller's reflect function announces the fields
 * one by one. The first whose name matches either takes the text or records why it cannot, and the
 * status is read once the walk is over.
 */
#include "engine/reflect/FieldText.h"

#include "engine/core/Text.h"

namespace Engine {

namespace {

// Keeps views of the field name and the text, not copies, so both must outlive the setter;
// SetFieldFromText uses it within a single call.
class TextFieldSetter final : public Reflector {
public:
    TextFieldSetter(std::string_view field, std::string_view text) : _field(field), _text(text) {}
    SetFieldStatus Status() const { return _status; }

protected:
    void OnString(std::string_view name, std::string& value) override {
        if (Matches(name)) {
            value = std::string(_text);
            _status = SetFieldStatus::Set;
        }
    }
    void OnOptionalString(std::string_view name, std::optional<std::string>& value) override {
        if (Matches(name)) {
            value = std::string(_text);
            _status = SetFieldStatus::Set;
        }
    }
    void OnInt(std::string_view name, int32_t& value) override {
        if (Matches(name)) {
            if (auto number = ParseInt32(_text)) {
                value = *number;
                _status = SetFieldStatus::Set;
            } else {
                // The field keeps its old value when the text does not parse.
                _status = SetFieldStatus::NotAnInteger;
            }
        }
    }
    void OnBool(std::string_view name, bool&) override { Refuse(name); }
    void OnFloat(std::string_view name, float&) override { Refuse(name); }
    void OnVector2(std::string_view name, Vector2&) override { Refuse(name); }
    void OnVector3(std::string_view name, Vector3&) override { Refuse(name); }
    void OnColor(std::string_view name, Color&) override { Refuse(name); }
    void OnEnum(std::string_view name, const EnumField&) override { Refuse(name); }
    void OnObjectRef(std::string_view name, const ObjectRefField&) override { Refuse(name); }
    void OnAssetRef(std::string_view name, const AssetRefField&) override { Refuse(name); }
    // Lists and records are refused whole, without visiting what they hold, so a name that exists
    // only inside one ends as NotFound.
    void OnList(std::string_view name, const ListField&) override { Refuse(name); }
    void OnRecord(std::string_view name, const RecordField&) override { Refuse(name); }

private:
    // Only the first field of a name counts, as a lookup by name would find it.
    bool Matches(std::string_view name) {
        if (_found || name != _field) {
            return false;
        }
        // Set even when the field is then refused or fails to parse, so a later field of the same
        // name cannot replace the first one's status.
        _found = true;
        return true;
    }
    void Refuse(std::string_view name) {
        if (Matches(name)) {
            _status = SetFieldStatus::UnsupportedKind;
        }
    }

    std::string_view _field;
    std::string_view _text;
    bool _found = false;
    // Stays NotFound unless some handler matches the name.
    SetFieldStatus _status = SetFieldStatus::NotFound;
};

}  // namespace

SetFieldStatus SetFieldFromText(const std::function<void(Reflector&)>& reflect,
                                std::string_view field, std::string_view text) {
    TextFieldSetter setter(field, text);
    reflect(setter);
    return setter.Status();
}

}  // namespace Engine
