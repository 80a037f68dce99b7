// The generated art as the engine sees it: every sprite and controller the game's content names
// loads from the generated folder, the dances keep time with the loops, every sprite's
// rectangle lies inside its image, no character's picture is cut by its cell, and the sheets
// are packed tightly and drawn no denser than the largest screen shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sprite/Sprite.h"
#include "tests/tools/art/SheetPixels.h"

namespace ArtTests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The most pixels any device profile gives a tray icon: the stage layout's icon size on the
// canvas scaled from its 1920 x 1080 reference (width and height matched half each); the game
// shrinks the iPad's tray to 76%.
float LargestTrayIcon() {
    const Json layout =
        Json::parse(std::ifstream(GLIMMO_SOURCE_CONTENT_DIR "/recipes/stage/layout.json"));
    double largest = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(GLIMMO_SOURCE_CONTENT_DIR "/devices")) {
        const Json device = Json::parse(std::ifstream(entry.path()));
        // The square root of the two ratios' product weighs width and height alike: a 2400 x 1080
        // screen gives sqrt(1.25 x 1), about 1.118.
        double scale = std::sqrt(device["screenWidth"].get<double>() / 1920 *
                                 device["screenHeight"].get<double>() / 1080);
        if (device["model"].get<std::string>().find("iPad") != std::string::npos) {
            scale *= 0.76;
        }
        largest = std::max(largest, scale);
    }
    // Rounded up, so that a fraction of a pixel never counts against an icon: a size of 100 at a
    // scale of 1.118 allows 112.
    return static_cast<float>(std::ceil(layout["tray"]["iconSize"].get<double>() * largest));
}

// Recipes are read from the first folder and sprite files from the second. The first macro must
// expand to a string literal, because LargestTrayIcon joins it to the literals beside it.
const fs::path SourceContent = GLIMMO_SOURCE_CONTENT_DIR;
const fs::path GeneratedContent = GLIMMO_GENERATED_CONTENT_DIR;

// The stage's density on the iPad (1640 pixels over 13 units), the most any device shows.
constexpr float LargestStageDensity = 126;
constexpr uint32_t MaxSheetSide = 4096;

// What the tests need of a chapter's recipe. Mode completes the names of the chapter's pictures,
// as in "Floor_" + Mode, and each character's id is itself the name of a sprite and of a
// controller.
struct Chapter {
    std::string Mode;
    double LoopSeconds = 0;
    std::vector<std::string> Characters;
};

std::vector<Chapter> Chapters() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(SourceContent / "recipes" / "chapters")) {
        files.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting keeps failures in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    std::vector<Chapter> chapters;
    for (const fs::path& file : files) {
        Json recipe = Json::parse(std::ifstream(file));
        Chapter chapter;
        chapter.Mode = recipe["mode"];
        // The tempo counts beats a minute, so 16 beats at 120 last 16 * 60 / 120 = 8 seconds.
        chapter.LoopSeconds = recipe["beats"].get<double>() * 60 / recipe["tempo"].get<double>();
        for (const Json& character : recipe["characters"]) {
            chapter.Characters.push_back(character["id"]);
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// Width and height from a PNG's header; none when the file is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // The 24 bytes are the signature (8), the first chunk's length (4), its type (4), then the
    // width and the height (4 each).
    unsigned char header[24] = {};
    stream.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A missing file, or one shorter than 24 bytes, leaves the stream failed, so it gives none
    // just as a wrong signature does.
    if (!stream || !std::equal(signature, signature + 8, header) ||
        std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    // PNG stores its numbers with the highest byte first: 00 00 0A 00 is 10 << 8 = 2560. Each byte
    // is widened before the shift, as a high byte of 128 or more would overflow a signed int.
    auto word = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    return std::pair{word(16), word(20)};
}

// Loads assets through the engine's own Resources, with the log captured from the start so that a
// failed load can print the reason. GoogleTest builds a new fixture for each test, so no log lines
// carry over between tests.
class ArtContentTest : public ::testing::Test {
protected:
    ArtContentTest() { _log.AddSink(_capture); }

    // A missing sprite is recorded as a failure but still returned as null, because GoogleTest's
    // ASSERT macros cannot be used in a function that returns a value. Callers that go on to read
    // the sprite must check it first.
    std::shared_ptr<Engine::Sprite> Sprite(const std::string& name) {
        auto sprite = _resources.Load<Engine::Sprite>(name);
        EXPECT_NE(sprite, nullptr) << "sprite " << name << Problems();
        return sprite;
    }
    std::shared_ptr<Engine::AnimatorController> Controller(const std::string& name) {
        auto controller = _resources.Load<Engine::AnimatorController>(name);
        EXPECT_NE(controller, nullptr) << "controller " << name << Problems();
        return controller;
    }
    // Gives every line captured in the test so far, whatever its level, so lines from earlier
    // loads can appear beside the failure at hand.
    std::string Problems() const {
        std::string text;
        for (const auto& line : _capture->Lines()) {
            text += "\n" + line.Text;
        }
        return text;
    }
    // For states that must never show an empty frame. The slot's entrances end on one on purpose,
    // so their test checks the frames itself.
    static void ExpectSpriteOnEveryFrame(const Engine::AnimatorState& state) {
        for (size_t i = 0; i < state.Frames.size(); ++i) {
            EXPECT_NE(state.Frames[i].Sprite, nullptr) << state.Name << " frame " << i;
        }
    }

    // The order of these members matters: they are built from top to bottom, and the resources
    // take the types and the log in their constructor. The capture sink must exist before the
    // fixture's constructor body adds it.
    Engine::TypeRegistry _types;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _capture = std::make_shared<Engine::CaptureLogSink>();
    Engine::Resources _resources{SourceContent, _types, _log, {GeneratedContent}};
};

TEST_F(ArtContentTest, EveryCharacterHasItsPicturesAndADanceInStepWithItsLoop) {
    for (const Chapter& chapter : Chapters()) {
        for (const std::string& id : chapter.Characters) {
            SCOPED_TRACE(id);
            // A missing picture skips only its own checks, and the character's icon and controller
            // are still examined.
            if (auto still = Sprite(id)) {
                EXPECT_EQ(still->PixelsPerUnit(), LargestStageDensity);
                // The feet: under the body, a little above the cell's bottom for the shadow.
                EXPECT_GT(still->Pivot().X, 0.2f);
                EXPECT_LT(still->Pivot().X, 0.8f);
                EXPECT_GT(still->Pivot().Y, 0.0f);
                EXPECT_LT(still->Pivot().Y, 0.15f);
            }
            if (auto icon = Sprite(id + "_Icon")) {
                EXPECT_EQ(icon->Rect().Width, icon->Rect().Height);
                // The tray draws from the chapter's icons alone, never a character's sheet.
                EXPECT_EQ(icon->Image(), "Icons_" + chapter.Mode + ".png");
            }
            auto controller = Controller(id);
            // Going on to the next character lets one run report every missing controller. The
            // assertions further down are stricter and end the whole test at the first failure.
            if (!controller) {
                continue;
            }
            EXPECT_EQ(controller->DefaultState().Name, "Loop1");
            const Engine::AnimatorState* loop = controller->FindState("Loop1");
            ASSERT_NE(loop, nullptr);
            EXPECT_TRUE(loop->Loop);
            EXPECT_TRUE(loop->FollowsClock) << "every character dances to the stage's clock";
            // The state covers two passes of the chapter's loop, one for each sound. With a loop
            // of 8 seconds it lasts 16, with PlaySound_1 at 0 and PlaySound_2 at 8.
            EXPECT_NEAR(loop->Length, 2 * chapter.LoopSeconds, 1e-9);
            ExpectSpriteOnEveryFrame(*loop);
            // Asserted, not expected, because the lines below index both events.
            ASSERT_EQ(loop->Events.size(), 2u);
            EXPECT_EQ(loop->Events[0].Time, 0);
            EXPECT_EQ(loop->Events[0].Function, "PlaySound_1");
            EXPECT_NEAR(loop->Events[1].Time, chapter.LoopSeconds, 1e-9);
            EXPECT_EQ(loop->Events[1].Function, "PlaySound_2");
            // The dance's steps are spread evenly over the loop.
            double step = loop->Length / static_cast<double>(loop->Frames.size());
            // Eight frames over 16 seconds give a step of 2, so they must start at 0, 2, 4 and so
            // on up to 14.
            for (size_t i = 0; i < loop->Frames.size(); ++i) {
                EXPECT_NEAR(loop->Frames[i].Start, i * step, 1e-6) << "frame " << i;
            }
            // The calm state has one or two poses and no events, so it calls no sound function.
            const Engine::AnimatorState* idle = controller->FindState("Idle");
            ASSERT_NE(idle, nullptr);
            EXPECT_TRUE(idle->Loop);
            EXPECT_LE(idle->Frames.size(), 2u);
            ExpectSpriteOnEveryFrame(*idle);
            EXPECT_TRUE(idle->Events.empty());
        }
    }
    // Catches errors logged by loads that still returned an object, which the null checks above
    // would let through.
    EXPECT_EQ(_capture->Count(Engine::LogLevel::Error), 0u) << Problems();
}

TEST_F(ArtContentTest, EveryChapterHasItsBackdropFloorAndCard) {
    // The prefix and the chapter's mode together name the sprite. The pivot is measured from the
    // picture's bottom, so the floor's 1.0 is its top edge and 0.5 is the middle.
    struct Expected {
        std::string Prefix;
        float Width, Height, PixelsPerUnit, PivotY;
    };
    // Wide and tall enough for every screen shape's view (21:9 and the iPad's 13 units).
    const Expected pictures[] = {{"Background_", 2560, 1040, 108, 0.5f},
                                 {"Floor_", 2560, 456, 108, 1.0f},
                                 {"Card_", 320, 440, 100, 0.5f}};
    for (const Chapter& chapter : Chapters()) {
        for (const Expected& picture : pictures) {
            SCOPED_TRACE(picture.Prefix + chapter.Mode);
            auto sprite = Sprite(picture.Prefix + chapter.Mode);
            if (!sprite) {
                continue;
            }
            // Whole numbers, 0.5 and 1.0 are all exact as floats, so plain equality needs no
            // tolerance here.
            EXPECT_EQ(sprite->Rect().Width, picture.Width);
            EXPECT_EQ(sprite->Rect().Height, picture.Height);
            EXPECT_EQ(sprite->PixelsPerUnit(), picture.PixelsPerUnit);
            EXPECT_EQ(sprite->Pivot().Y, picture.PivotY);
        }
    }
}

TEST_F(ArtContentTest, TheSharedSpritesAllLoad) {
    std::vector<std::string> names = {"Silhouette",
                                      "Selected",
                                      "Panel",
                                      "Button",
                                      "Circle",
                                      "Tile",
                                      "Bar",
                                      "Shade",
                                      "Title",
                                      "Splash",
                                      "MenuBackground",
                                      "video-icon",
                                      "icon-play",
                                      "icon-settings",
                                      "icon-close",
                                      "icon-home",
                                      "icon-chapters",
                                      "icon-reset",
                                      "icon-mute",
                                      "icon-speaker",
                                      "icon-solo",
                                      "icon-unmute-all",
                                      "icon-star",
                                      "icon-shield",
                                      "icon-moon",
                                      "icon-sun",
                                      "icon-palette",
                                      "icon-check",
                                      "icon-timer",
                                      "icon-ad"};
    // The returned sprite is not needed: the helper itself records a failure with the name, and
    // the loop goes on to the next one.
    for (const std::string& name : names) {
        Sprite(name);
    }
    auto silhouette = Sprite("Silhouette");
    auto selected = Sprite("Selected");
    // Either may be null after a failed load, which has been recorded by now, so the comparison is
    // left out.
    if (silhouette && selected) {
        // The previewed slot swaps in for the empty one, so they must line up.
        EXPECT_EQ(silhouette->Rect().Width, selected->Rect().Width);
        EXPECT_EQ(silhouette->Rect().Height, selected->Rect().Height);
        // Feet on the pivot, as a character's.
        EXPECT_GT(silhouette->Pivot().Y, 0.0f);
        EXPECT_EQ(silhouette->Pivot().Y, selected->Pivot().Y);
    }
}

TEST_F(ArtContentTest, TheSlotsEntrancesEndOnTheSilhouetteAndThenLetTheSlotsSpriteShow) {
    auto controller = Controller("Slot");
    auto silhouette = Sprite("Silhouette");
    // Both are needed by every check below; a null silhouette would also compare equal to an empty
    // frame.
    ASSERT_TRUE(controller && silhouette);
    EXPECT_EQ(controller->DefaultState().Name, "Appear");
    for (const char* name : {"Appear", "Appear2"}) {
        SCOPED_TRACE(name);
        const Engine::AnimatorState* state = controller->FindState(name);
        ASSERT_NE(state, nullptr);
        EXPECT_FALSE(state->Loop);
        // Allows an entrance of 0.35 to 0.65 seconds.
        EXPECT_NEAR(state->Length, 0.5, 0.15);
        // Three frames are the least that hold an entrance picture, the silhouette and the empty
        // last frame. The assertion also keeps the index size() - 2 below in range.
        ASSERT_GE(state->Frames.size(), 3u);
        EXPECT_EQ(state->Frames.back().Sprite, nullptr);
        // This compares pointers, not pictures: the controller's frame must refer to the very
        // object that loading the silhouette by name returned.
        EXPECT_EQ(state->Frames[state->Frames.size() - 2].Sprite, silhouette);
        // Stops before the last frame, the one that has to be empty.
        for (size_t i = 0; i + 1 < state->Frames.size(); ++i) {
            EXPECT_NE(state->Frames[i].Sprite, nullptr) << "frame " << i;
        }
    }
}

TEST_F(ArtContentTest, TheSpinnerTurnsOnceASecondOverEightFrames) {
    auto controller = Controller("Spinner");
    ASSERT_NE(controller, nullptr);
    const Engine::AnimatorState* spin = controller->FindState("Spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->Loop);
    EXPECT_EQ(spin->Frames.size(), 8u);
    EXPECT_NEAR(spin->Length, 1, 1e-9);
    // Frame i must show Spinner_i, so the order of the pictures is fixed as well as their number.
    // A shuffled set would fail even with the right length.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(spin->Frames[static_cast<size_t>(i)].Sprite,
                  Sprite("Spinner_" + std::to_string(i)));
    }
}

TEST(ArtSheetsTest, EverySpritesRectangleLiesInsideItsImage) {
    size_t sprites = 0;
    for (const auto& entry : fs::directory_iterator(GeneratedContent / "sprites")) {
        const std::string name = entry.path().filename().string();
        // The images lie in the same folder as their descriptions, so other files are passed over.
        if (!name.ends_with(".sprite.json")) {
            continue;
        }
        ++sprites;
        SCOPED_TRACE(name);
        Json description = Json::parse(std::ifstream(entry.path()));
        // The image's name is relative to the folder of the description that names it.
        auto size = PngSize(entry.path().parent_path() / description["image"].get<std::string>());
        ASSERT_TRUE(size) << "no PNG image " << description["image"];
        const Json& rect = description["rect"];
        double x = rect["x"], y = rect["y"], width = rect["width"], height = rect["height"];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        // A rectangle may end exactly on the image's edge: x 3840 with a width of 256 reaches 4096
        // on a sheet 4096 wide and passes.
        EXPECT_LE(x + width, size->first);
        EXPECT_LE(y + height, size->second);
    }
    // With no descriptions in the folder the loop would check nothing and the test would pass, so
    // at least one is required.
    EXPECT_GT(sprites, 0u);
}

// A sprite's description as written on disk, read without the engine, under its file name less the
// suffix.
struct SpriteFile {
    std::string Name;
    Json Description;
};

std::vector<SpriteFile> GeneratedSprites() {
    std::vector<SpriteFile> sprites;
    for (const auto& entry : fs::directory_iterator(GeneratedContent / "sprites")) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(".sprite.json")) {
            // Cuts the 12 characters of the suffix: "Circle.sprite.json" has 18, and the first 6,
            // "Circle", remain.
            name.resize(name.size() - std::string_view(".sprite.json").size());
            sprites.push_back({name, Json::parse(std::ifstream(entry.path()))});
        }
    }
    std::sort(sprites.begin(), sprites.end(),
              [](const SpriteFile& a, const SpriteFile& b) { return a.Name < b.Name; });
    return sprites;
}

// A character's pictures: its dance frames and calm poses (the still is one of them).
bool IsCharacterFrame(const std::string& name) {
    // The still goes by the bare id and the icon ends in "_Icon", so neither matches and a
    // character's still is not counted a second time.
    return name.find("_Loop_") != std::string::npos || name.find("_Idle_") != std::string::npos;
}

// The cell's edges that hold a pixel that is not fully transparent.
std::string PaintedEdges(const SheetPixels& sheet, const Json& rect) {
    int x0 = rect["x"], width = rect["width"], height = rect["height"];
    // The rectangle is measured from the image's bottom; the pixels run from its top.
    int top = sheet.Height() - rect["y"].get<int>() - height;
    // Walks count pixels from a starting point, along a row with the step (1, 0) or down a column
    // with (0, 1), and stops at the first pixel with any alpha, however faint.
    auto painted = [&](int fromX, int fromY, int stepX, int stepY, int count) {
        for (int i = 0; i < count; ++i) {
            if (sheet.Alpha(fromX + i * stepX, fromY + i * stepY) != 0) {
                return true;
            }
        }
        return false;
    };
    std::string edges;
    edges += painted(x0, top, 1, 0, width) ? " top" : "";
    // The last row lies at top + height - 1. On a sheet 1000 high, a cell with y 100 and height
    // 200 has its top row at 700 and its bottom row at 899.
    edges += painted(x0, top + height - 1, 1, 0, width) ? " bottom" : "";
    edges += painted(x0, top, 0, 1, height) ? " left" : "";
    edges += painted(x0 + width - 1, top, 0, 1, height) ? " right" : "";
    return edges;
}

TEST(ArtSheetsTest, NoCharacterFrameTouchesTheEdgeOfItsCell) {
    // Keeps each sheet once loaded, since many frames can share one image.
    std::map<std::string, std::unique_ptr<SheetPixels>> sheets;
    size_t frames = 0;
    for (const SpriteFile& sprite : GeneratedSprites()) {
        if (!IsCharacterFrame(sprite.Name)) {
            continue;
        }
        const std::string image = sprite.Description["image"];
        // The lookup adds an empty entry for a new image, and the reference lets the line below
        // fill it in place.
        auto& sheet = sheets[image];
        if (!sheet) {
            sheet = std::make_unique<SheetPixels>(GeneratedContent / "sprites" / image);
        }
        ASSERT_TRUE(sheet->Loaded()) << image;
        ++frames;
        // The edges are compared as text so that a failure names them, for example " top left".
        EXPECT_EQ(PaintedEdges(*sheet, sprite.Description["rect"]), "")
            << sprite.Name << " is cut by its cell's edges";
    }
    // The expected count comes from the recipes, so a missing frame fails and so does one left
    // over from a character no recipe names: 3 characters need exactly 30.
    size_t characters = 0;
    for (const Chapter& chapter : Chapters()) {
        characters += chapter.Characters.size();
    }
    // Eight dance frames and two calm ones each.
    EXPECT_EQ(frames, characters * 10);
}

TEST(ArtSheetsTest, SheetsArePackedTightlyApartWithinTheirCapAndNoDenserThanShown) {
    struct Sheet {
        // The set keeps one copy of each rectangle. Counted twice, a still and the pose it repeats
        // would inflate the used area and be reported as overlapping each other.
        std::set<std::tuple<int, int, int, int>> Cells;  // aliases share a rectangle
    };
    std::map<std::string, Sheet> sheets;
    for (const SpriteFile& sprite : GeneratedSprites()) {
        SCOPED_TRACE(sprite.Name);
        const Json& rect = sprite.Description["rect"];
        sheets[sprite.Description["image"]].Cells.insert(
            {rect["x"].get<int>(), rect["y"].get<int>(), rect["width"].get<int>(),
             rect["height"].get<int>()});
        if (IsCharacterFrame(sprite.Name)) {
            EXPECT_LE(sprite.Description["pixelsPerUnit"].get<float>(), LargestStageDensity);
        }
        if (sprite.Name.ends_with("_Icon")) {
            // An icon may exceed the largest size shown by up to 2 pixels a side: with a limit of
            // 112, a width of 114 passes and 115 fails.
            EXPECT_LE(rect["width"].get<float>(), LargestTrayIcon() + 2);
            EXPECT_LE(rect["height"].get<float>(), LargestTrayIcon() + 2);
        }
    }
    for (const auto& [image, sheet] : sheets) {
        SCOPED_TRACE(image);
        auto size = PngSize(GeneratedContent / "sprites" / image);
        ASSERT_TRUE(size);
        EXPECT_LE(size->first, MaxSheetSide);
        EXPECT_LE(size->second, MaxSheetSide);
        double used = 0;
        for (const auto& [x, y, width, height] : sheet.Cells) {
            // Widened before multiplying, so the area is never computed as an int.
            used += static_cast<double>(width) * height;
        }
        // At least three quarters of the sheet must be covered: one of 2048 x 2048 needs cells of
        // 3145728 pixels or more in total.
        EXPECT_GE(used / (static_cast<double>(size->first) * size->second), 0.75)
            << "a sheet no larger than its pictures need";
        // Tight, yet no picture painted over another's cell.
        for (auto a = sheet.Cells.begin(); a != sheet.Cells.end(); ++a) {
            // Starting after a compares each pair once and never a cell with itself.
            for (auto b = std::next(a); b != sheet.Cells.end(); ++b) {
                const auto& [ax, ay, aw, ah] = *a;
                const auto& [bx, by, bw, bh] = *b;
                // Two cells are apart when one ends before the other begins on either axis.
                // Touching is allowed: a cell at x 0 with a width of 100 and another at x 100
                // pass.
                EXPECT_TRUE(ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay)
                    << "cells at (" << ax << ", " << ay << ") and (" << bx << ", " << by
                    << ") overlap";
            }
        }
    }
}

TEST(ArtSheetsTest, AChaptersCharactersStandAThirdOfTheViewTall) {
    std::map<std::string, Json> sprites;
    for (const SpriteFile& sprite : GeneratedSprites()) {
        sprites[sprite.Name] = sprite.Description;
    }
    for (const Chapter& chapter : Chapters()) {
        SCOPED_TRACE(chapter.Mode);
        double total = 0;
        for (const std::string& id : chapter.Characters) {
            // Asserted before the lookup, because operator[] would add an empty description for a
            // missing name and the reads below would then fail without naming the character.
            ASSERT_TRUE(sprites.count(id + "_Idle_0")) << id;
            const Json& idle = sprites[id + "_Idle_0"];
            double height = idle["rect"]["height"];
            // From the feet (the pivot) up to the cell's top, less its clear margin.
            double above = height * (1 - idle["pivot"][1].get<double>()) - 2;
            // Dividing by the density turns pixels into units: a cell 454 high with its pivot at
            // 0.08 has 454 * 0.92 - 2 = 415.68 pixels above the feet, which at 126 a unit is about
            // 3.3.
            total += above / idle["pixelsPerUnit"].get<double>();
        }
        // Only the chapter's average is held to between 3.25 and 3.35 units, so a short character
        // may stand beside a tall one. A chapter without characters divides zero by zero and
        // fails.
        EXPECT_NEAR(total / static_cast<double>(chapter.Characters.size()), 3.3, 0.05);
    }
}

}  // namespace
}  // namespace ArtTests
