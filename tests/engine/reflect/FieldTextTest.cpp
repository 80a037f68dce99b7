/*
 * Checks that one field of a reflected object can be set by name from plain text. Only text and
 * whole-number fields accept it; the other kinds, unknown names and bad numbers each give their
 * own status. Each case compares the object's complete written form before and after, so a refused
 * call that still changed something would be caught.
 */
#include "engine/reflect/FieldText.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Engine::SetFieldStatus;
using Json = nlohmann::ordered_json;

struct Settings {
    std::string Name = "start";
    std::optional<std::string> Note;
    int32_t Count = 5;
    bool On = false;
    float Level = 1;
    Feel Mood = Feel::Calm;
    std::vector<int32_t> Steps{1};
    Mix Inner;
    Engine::Ref<Engine::GameObject> Target;
    std::shared_ptr<Tune> Song;

    // The names given here are the ones a lookup matches, with case: "name" is found while the
    // member's own spelling "Name" is not.
    void Reflect(Engine::Reflector& r) {
        r.Field("name", Name);
        r.Field("note", Note);
        r.Field("count", Count);
        r.Field("on", On);
        r.Field("level", Level);
        r.Field("feel", Mood);
        r.Field("steps", Steps);
        r.Field("inner", Inner);
        r.Field("target", Target);
        r.Field("song", Song);
    }
};

struct TextCase {
    const char* Field;
    std::string Text;
    SetFieldStatus Status;
    Json Stored;  // the field's value afterwards when set; every other field stays as it was
};

TEST(FieldTextTest, SetsTextAndIntegerFieldsAndRefusesTheRest) {
    // Spaces around a whole number are ignored, so " -12 " stores -12, but text keeps its spaces.
    // For the unsupported kinds the text would often fit, as "2" does for a float, which shows
    // that the field's kind decides and not the content.
    const std::vector<TextCase> cases = {
        {"name", "  two words ", SetFieldStatus::Set, "  two words "},
        {"name", "", SetFieldStatus::Set, ""},
        {"note", " kept ", SetFieldStatus::Set, " kept "},
        {"note", "", SetFieldStatus::Set, ""},  // empty text, not absent
        {"count", " -12 ", SetFieldStatus::Set, -12},
        {"count", "+7", SetFieldStatus::Set, 7},
        {"count", "-2147483648", SetFieldStatus::Set, -2147483648LL},
        {"count", "twelve", SetFieldStatus::NotAnInteger, {}},
        {"count", "1.5", SetFieldStatus::NotAnInteger, {}},
        {"count", "", SetFieldStatus::NotAnInteger, {}},
        {"count", "2147483648", SetFieldStatus::NotAnInteger, {}},
        {"count", "99999999999", SetFieldStatus::NotAnInteger, {}},
        {"count", "0x10", SetFieldStatus::NotAnInteger, {}},
        {"on", "true", SetFieldStatus::UnsupportedKind, {}},
        {"level", "2", SetFieldStatus::UnsupportedKind, {}},
        {"feel", "Wild", SetFieldStatus::UnsupportedKind, {}},
        {"steps", "3", SetFieldStatus::UnsupportedKind, {}},
        {"inner", "x", SetFieldStatus::UnsupportedKind, {}},
        {"target", "Stage", SetFieldStatus::UnsupportedKind, {}},
        {"song", "Groove", SetFieldStatus::UnsupportedKind, {}},
        {"gain", "1", SetFieldStatus::NotFound, {}},  // only inside the nested record
        {"Name", "x", SetFieldStatus::NotFound, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " <- \"" + c.Text + "\"");
        // A new object per case keeps one case's change from leaking into the next.
        Settings settings;
        // Taken before the call and patched only when success is expected. For "+7" just count
        // goes from 5 to 7; for "twelve" the whole object must come out unchanged.
        Json expected = Engine::WriteFields(settings);
        if (c.Status == SetFieldStatus::Set) {
            expected[c.Field] = c.Stored;
        }
        EXPECT_EQ(Engine::SetFieldFromText(settings, c.Field, c.Text), c.Status);
        EXPECT_EQ(Engine::WriteFields(settings), expected);
    }
}

}  // namespace
}  // namespace ContentTests
