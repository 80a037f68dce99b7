#include "game/data/GlimmoData.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FloatText.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/JsonFieldWriter.h"
#include "engine/reflect/Reflector.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/data/AuthoringError.h"

namespace GlimmoEncore {

namespace {

using Json = nlohmann::ordered_json;

std::string EntryName(size_t index) {
    return "character " + std::to_string(index);
}

// The fields are 32-bit floats; written as doubles they would read 0.10000000149011612. The
// shortest text that gives the same float back keeps authored files readable.
void TidyFloats(Json& node) {
    if (node.is_number_float()) {
        node = std::stod(Engine::ShortestText(static_cast<float>(node.get<double>())));
    } else if (node.is_structured()) {
        for (Json& child : node) {
            TidyFloats(child);
        }
    }
}

// The file is replaced only once the new text is whole on disk, so a failed write leaves it
// as it was.
void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".saving";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw AuthoringError("cannot write " + file.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw AuthoringError("cannot write " + file.string() + ": " + error.message());
    }
}

}  // namespace

std::string ModeName(Modes mode) {
    std::string_view name = Engine::EnumName(mode);
    // A value outside the five reads as its number, as an enumeration's text form does.
    return name.empty() ? std::to_string(static_cast<int32_t>(mode)) : std::string(name);
}

void GlimmoDataContainer::Reflect(Engine::Reflector& reflector) {
    reflector.Field("character_Sprite", character_Sprite);
    reflector.Field("alignTransform", alignTransform);
    reflector.Field("alignScale", alignScale);
    reflector.Field("_runtTimeAnimator", _runtTimeAnimator);
    reflector.Field("scaleFactor", scaleFactor);
    reflector.Field("offset", offset);
    reflector.Field("sound", sound);
    reflector.Field("sound2", sound2);
}

void GlimmoData::Reflect(Engine::Reflector& reflector) {
    reflector.Field("mode", mode);
    reflector.Field("_charactersDataMode1", _charactersDataMode1);
    reflector.Field("objects", objects);
    reflector.Field("defaultScale", defaultScale);
    reflector.Field("defaultPos", defaultPos);
}

void GlimmoData::AssignData() {
    // Every entry is checked before any is written, so a refused command changes nothing.
    std::vector<std::pair<Engine::SpriteRenderer*, Engine::Animator*>> sources;
    for (size_t i = 0; i < _charactersDataMode1.size(); ++i) {
        if (i >= objects.size()) {
            throw AuthoringError("AssignData: " + EntryName(i) + " has no source object (" +
                                 std::to_string(objects.size()) + " objects for " +
                                 std::to_string(_charactersDataMode1.size()) + " characters)");
        }
        Engine::GameObject* object = objects[i].Get();
        if (!object) {
            throw AuthoringError("AssignData: the source object of " + EntryName(i) +
                                 " is missing");
        }
        auto* renderer = object->GetComponent<Engine::SpriteRenderer>();
        auto* animator = object->GetComponent<Engine::Animator>();
        if (!renderer || !animator) {
            throw AuthoringError("AssignData: the source object of " + EntryName(i) + " (" +
                                 object->Path() + ") has no " +
                                 (renderer ? "animator" : "sprite renderer"));
        }
        sources.emplace_back(renderer, animator);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        _charactersDataMode1[i].character_Sprite = sources[i].first->GetSprite();
        _charactersDataMode1[i]._runtTimeAnimator = sources[i].second->Controller();
    }
}

void GlimmoData::AssignDefaultScale() {
    for (GlimmoDataContainer& character : _charactersDataMode1) {
        character.scaleFactor = defaultScale;
    }
}

void GlimmoData::AssignDefaultPos() {
    for (GlimmoDataContainer& character : _charactersDataMode1) {
        character.offset = defaultPos;
    }
}

void GlimmoData::AssignTruetoScaleandTransform() {
    for (GlimmoDataContainer& character : _charactersDataMode1) {
        character.alignTransform = true;
        character.alignScale = true;
    }
}

// In the editor this was a no-op (the editor stores the asset anyway); here it is how the
// authoring tool stores its work: the declared fields, in the form the asset loader reads,
// back into the file the asset came from.
void GlimmoData::Save() {
    if (SourceFile().empty()) {
        throw AuthoringError("Save: the asset '" + Name() + "' was not loaded from a file");
    }
    Json file = Json::object();
    file["type"] = std::string(Type().FullName);
    Json fields = Engine::WriteFields(*this);
    for (auto& [key, value] : fields.items()) {
        file[key] = std::move(value);
    }
    // Scene objects cannot be named from an asset file (its loader refuses them); the list is
    // only the source of one AssignData, so it is stored empty.
    file["objects"] = Json::array();
    TidyFloats(file);
    WriteAtomically(SourceFile(), file.dump(2) + "\n");
}

}  // namespace GlimmoEncore

std::span<const Engine::EnumEntry> Engine::EnumInfo<GlimmoEncore::Modes>::Entries() {
    static constexpr EnumEntry entries[] = {
        {"Mode1", 0}, {"Mode2", 1}, {"Mode3", 2}, {"Mode4", 3}, {"Mode5", 4}};
    return entries;
}
