/*
 * Each type's Reflect ties JSON field names to members, and the same method serves both loading
 * and Engine::WriteFields. Holder brings the others together: it nests Entry and Mix, points at
 * game objects and Markers, and shares Tune assets. When it wakes it stores a copy of its own
 * fields as JSON, which tests can compare with its later state.
 */
#pragma once

// Reflected types that between them use every field kind content can set: for the content
// tests and the content fuzz target.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"
#include "engine/content/TextAsset.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/reflect/JsonFieldWriter.h"
#include "engine/reflect/Reflector.h"

namespace ContentTests {

// The gap before 5 makes a value differ from its position in the list, so mixing up the two shows.
enum class Feel { Calm, Wild = 5 };

}  // namespace ContentTests

template <>
struct Engine::EnumInfo<ContentTests::Feel> {
    // The array is static because the span only points at it and must stay valid after the return.
    // Its names and numbers have to be kept in step with Feel.
    static std::span<const EnumEntry> Entries() {
        static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Wild", 5}};
        return entries;
    }
};

namespace ContentTests {

class Tune final : public Engine::DataAsset {
    ENGINE_TYPE("Tests.Tune")
public:
    int32_t Tempo = 0;
    // Lets one asset name another of the same type, which makes chains and cycles possible in
    // content.
    std::shared_ptr<Tune> Next;

    void Reflect(Engine::Reflector& r) override {
        r.Field("tempo", Tempo);
        r.Field("next", Next);
    }
};

class Marker final : public Engine::Component {
    ENGINE_TYPE("Tests.Marker")
};

struct Entry {
    std::string Label;
    int32_t Weight = 0;
    Engine::Ref<Engine::GameObject> Target;

    void Reflect(Engine::Reflector& r) {
        r.Field("label", Label);
        r.Field("weight", Weight);
        r.Field("target", Target);
    }
};

struct Mix {
    float Gain = 0;
    Feel Mood = Feel::Calm;
    std::vector<int32_t> Steps;

    void Reflect(Engine::Reflector& r) {
        r.Field("gain", Gain);
        r.Field("feel", Mood);
        r.Field("steps", Steps);
    }
};

// One field of every kind content can set.
class Holder final : public Engine::Component {
    ENGINE_TYPE("Tests.Holder")
public:
    bool Flag = false;
    int32_t Count = 0;
    float Gain = 0;
    std::string Label;
    // Starts with a value so that a JSON null, which clears it, can be told from a field that was
    // never set.
    std::optional<std::string> Maybe = "preset";
    // Starts without a value so that an empty string in the content can be told from no string at
    // all.
    std::optional<std::string> Blank;
    Engine::Vector2 Offset;
    Engine::Vector3 Spot;
    Engine::Color Tint;
    Engine::Color Hex;
    Feel ByName = Feel::Calm;
    Feel ByNumber = Feel::Calm;
    Engine::Ref<Engine::GameObject> Target;
    Engine::Ref<Marker> Marked;
    Engine::Ref<Marker> Across;
    std::shared_ptr<Tune> Song;
    std::shared_ptr<Engine::TextAsset> Lyrics;
    std::vector<Entry> Entries;
    Mix Settings;
    std::vector<Engine::Ref<Engine::GameObject>> Targets;

    // Every field as Awake saw it.
    nlohmann::ordered_json SeenInAwake;

    void Reflect(Engine::Reflector& r) override {
        r.Field("flag", Flag);
        r.Field("count", Count);
        r.Field("gain", Gain);
        r.Field("label", Label);
        r.Field("maybe", Maybe);
        r.Field("blank", Blank);
        r.Field("offset", Offset);
        r.Field("spot", Spot);
        r.Field("tint", Tint);
        r.Field("hex", Hex);
        r.Field("byName", ByName);
        r.Field("byNumber", ByNumber);
        r.Field("target", Target);
        r.Field("marked", Marked);
        r.Field("across", Across);
        r.Field("song", Song);
        r.Field("lyrics", Lyrics);
        r.Field("entries", Entries);
        // The JSON name differs from the member's, and error paths use the JSON name, as in
        // "Tests.Holder.mix.gian".
        r.Field("mix", Settings);
        r.Field("targets", Targets);
    }

protected:
    void Awake() override { SeenInAwake = Engine::WriteFields(*this); }
};

}  // namespace ContentTests
