/*
 * Checks how assets are found by name, shared, refused, unloaded and recorded. Tests write files
 * into a temporary content folder, load them through Engine::Resources and look at both the
 * returned pointer and the captured log. Loads of one name through the same Resources share one
 * object, which the unloading and recording tests build on. Where a test reuses a file name with
 * new content, it makes a new Resources for each round.
 */
#include "engine/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/content/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Engine::LogLevel;
using Engine::TextAsset;
using Json = nlohmann::ordered_json;

class ResourcesTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so _resources already exists when Tune is registered;
    // the tests rely on it knowing types that are added later.
    ResourcesTest() {
        _types.AddDataAsset<Tune>();
        _log.AddSink(_capture);
    }

    // Takes the fields by value because it adds the type to them. An ordered_json keeps insertion
    // order, so "type" ends up last in the file and must be found there.
    void WriteTune(const std::string& path, Json fields) {
        fields["type"] = "Tests.Tune";
        _folder.WriteJson("assets/" + path + ".asset.json", fields);
    }
    std::string Errors() const {
        std::string text;
        for (const auto& line : _capture->Lines()) {
            text += line.Text + "\n";
        }
        return text;
    }

    ContentFolder _folder;
    Engine::TypeRegistry _types;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _capture = std::make_shared<Engine::CaptureLogSink>();
    // Declared last because it is built from the folder, the registry and the logger; members are
    // constructed in order of declaration and destroyed in reverse.
    Engine::Resources _resources{_folder.Content(), _types, _log};
};

TEST_F(ResourcesTest, LoadsOnceAndShares) {
    WriteTune("deep/er/Lead", {{"tempo", 90}, {"next", "Bass"}});
    WriteTune("Bass", {{"tempo", 60}});
    _folder.Write("text/Words.txt", "héllo\n");

    // The file lies in deep/er, but the name is only "Lead": subfolders are no part of it.
    auto lead = _resources.Load<Tune>("Lead");
    ASSERT_NE(lead, nullptr) << Errors();
    EXPECT_EQ(lead->Tempo, 90);
    EXPECT_EQ(lead->Name(), "Lead");
    EXPECT_EQ(lead->SourceFile(), _folder.Content() / "assets/deep/er/Lead.asset.json");
    // Comparing shared pointers compares addresses, so this asks for the same object, not for an
    // equal one.
    EXPECT_EQ(_resources.Load<Tune>("Lead"), lead);
    EXPECT_EQ(_resources.Load<Tune>("Bass"), lead->Next) << "what an asset refers to is shared";

    auto words = _resources.Load<TextAsset>("Words");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->Text(), "héllo\n");
    EXPECT_EQ(_resources.Load<TextAsset>("Words"), words);
    EXPECT_EQ(_capture->Count(LogLevel::Error), 0u) << Errors();
}

TEST_F(ResourcesTest, MissingAssetsAreNoneWithoutErrors) {
    EXPECT_EQ(_resources.Load<Tune>("Nothing"), nullptr);
    EXPECT_EQ(_resources.Load<TextAsset>("Nothing"), nullptr);
    EXPECT_EQ(_resources.Load<Engine::Template>("Nothing"), nullptr);
    EXPECT_EQ(_capture->Count(LogLevel::Error), 0u) << Errors();
}

TEST_F(ResourcesTest, CyclesAreReportedNotFollowed) {
    // Loop is a cycle of one; Ping and Pong form a cycle of two, so the check has to cover the
    // whole chain of loads and not just the direct parent.
    WriteTune("Loop", {{"next", "Loop"}});
    WriteTune("Ping", {{"next", "Pong"}});
    WriteTune("Pong", {{"next", "Ping"}});
    for (const char* name : {"Loop", "Ping"}) {
        SCOPED_TRACE(name);
        _capture->Clear();
        EXPECT_EQ(_resources.Load<Tune>(name), nullptr);
        EXPECT_TRUE(_capture->Contains(LogLevel::Error, "refers back to itself")) << Errors();
    }
    // The capture was cleared at the start of each round, so it holds only what loading Ping
    // logged.
    EXPECT_TRUE(_capture->Contains(LogLevel::Error,
                                   (_folder.Content() / "assets/Ping.asset.json").string()))
        << Errors();
}

TEST_F(ResourcesTest, UnsafeNamesAreRefused) {
    // Each would reach content/Secret.* if the name were used as a path.
    _folder.Write("Secret.txt", "no");
    _folder.Write("Secret.template.json", "{}");
    for (const char* name : {"../Secret", "..", ".", "", "a/b", "a\\b", "/etc/passwd", "x\ny"}) {
        SCOPED_TRACE(name);
        _capture->Clear();
        EXPECT_EQ(_resources.Load<TextAsset>(name), nullptr);
        EXPECT_EQ(_resources.Load<Engine::Template>(name), nullptr);
        EXPECT_EQ(_resources.Load<Tune>(name), nullptr);
        // One error for each of the three loads above. A refused name is thus told apart from a
        // missing asset, which gives null without an error.
        EXPECT_EQ(_capture->Count(LogLevel::Error), 3u) << Errors();
        EXPECT_TRUE(_capture->Contains(LogLevel::Error, "is not a valid text asset name"));
    }
}

TEST_F(ResourcesTest, TextThatIsNotUtf8IsRefused) {
    // The first string ends in a lead byte with nothing after it, and the last is a three-byte
    // sequence cut short. The middle one holds a zero byte, so its length is passed; otherwise the
    // string would end after "a".
    const std::vector<std::string> contents = {"caf\xe9", std::string("a\0b", 3), "\xef\xbb"};
    for (const std::string& bytes : contents) {
        _capture->Clear();
        auto file = _folder.Write("text/Bad.txt", bytes);
        // A new instance each round, so that nothing remembered under the name "Bad" can answer
        // for the new bytes.
        Engine::Resources resources(_folder.Content(), _types, _log);
        EXPECT_EQ(resources.Load<TextAsset>("Bad"), nullptr);
        EXPECT_TRUE(_capture->Contains(LogLevel::Error, file.string())) << Errors();
    }
}

TEST_F(ResourcesTest, BadDataAssetsNameTheirFile) {
    struct Case {
        std::string Content;
        std::string Message;
    };
    // Each message follows directly on the file's path, hence the leading colon or space. In the
    // last case 1e400 is too large for a double, so the parser itself rejects the text before any
    // field is looked at.
    const std::vector<Case> cases = {
        {R"({"type": "Tests.Tune", "tempo": "fast"})",
         ": Tests.Tune.tempo: expected an integer, got string"},
        {R"({"type": "Tests.Tune", "temp": 1})", ": Tests.Tune.temp: unknown field"},
        {R"({"type": "Tests.Tune", "next": "Absent"})", ": Tests.Tune.next: no Tests.Tune named"},
        {R"({"type": "Tests.Nope"})", ": unknown data asset type 'Tests.Nope'"},
        {R"({"tempo": 1})", ": a data asset needs a \"type\" string"},
        {R"(["Tests.Tune"])", ": a data asset needs a \"type\" string"},
        {R"({"type": "Tests.Tune",)", " is not valid JSON"},
        {R"({"type": "Tests.Tune", "tempo": 1e400})", " is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content);
        _capture->Clear();
        auto file = _folder.Write("assets/Broken.asset.json", c.Content);
        Engine::Resources resources(_folder.Content(), _types, _log);
        EXPECT_EQ(resources.Load<Tune>("Broken"), nullptr);
        EXPECT_TRUE(_capture->Contains(LogLevel::Error, file.string() + c.Message)) << Errors();
    }
}

TEST_F(ResourcesTest, UnloadUnusedDropsWhatNobodyHolds) {
    // Zed refers to Alpha: once Zed goes, nothing holds Alpha either.
    WriteTune("Alpha", {{"tempo", 1}});
    WriteTune("Zed", {{"next", "Alpha"}});
    _folder.Write("text/Kept.txt", "kept");
    // Weak pointers watch the assets without keeping them alive.
    std::weak_ptr<Tune> alpha;
    std::weak_ptr<Tune> zed;
    {
        // This strong pointer must go out of scope before UnloadUnused, or Zed would still be held
        // and keep Alpha with it.
        auto loaded = _resources.Load<Tune>("Zed");
        ASSERT_NE(loaded, nullptr) << Errors();
        zed = loaded;
        alpha = loaded->Next;
    }
    auto kept = _resources.Load<TextAsset>("Kept");

    // Counts Zed and Alpha. Alpha becomes free only after Zed is dropped, so looking at Alpha
    // first and only once would give 1.
    EXPECT_EQ(_resources.UnloadUnused(), 2u);
    EXPECT_TRUE(zed.expired());
    EXPECT_TRUE(alpha.expired());
    // The local pointer held this one, so the same object comes back instead of a second copy.
    EXPECT_EQ(_resources.Load<TextAsset>("Kept"), kept);
    EXPECT_EQ(_resources.UnloadUnused(), 0u);
}

// Generated content lies in a folder of its own, searched after the content folder.
TEST_F(ResourcesTest, SearchesTheFurtherFoldersAfterTheContentFolder) {
    // A sibling of the content folder: a search of that folder cannot reach it, yet it is removed
    // with the rest of the temporary root.
    const std::filesystem::path generated = _folder.Content().parent_path() / "generated";
    Engine::Resources resources{_folder.Content(), _types, _log, {generated}};
    // ContentFolder::Write only writes under content/, so the generated files need a writer of
    // their own.
    auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    _folder.Write("text/Words.txt", "own");
    write(generated / "text/Words.txt", "generated");
    write(generated / "text/Only.txt", "only generated");
    WriteTune("Lead", {{"tempo", 90}});
    write(generated / "assets/chapters/Bass.asset.json", R"({"type": "Tests.Tune", "tempo": 60})");

    EXPECT_EQ(resources.Load<TextAsset>("Words")->Text(), "own")
        << "the content folder comes first";
    EXPECT_EQ(resources.Load<TextAsset>("Only")->Text(), "only generated");
    ASSERT_NE(resources.Load<Tune>("Lead"), nullptr) << Errors();
    ASSERT_NE(resources.Load<Tune>("Bass"), nullptr) << Errors();
    EXPECT_EQ(resources.Load<Tune>("Bass")->Tempo, 60);
    // With the file in neither folder, the path returned is the one in the content folder.
    EXPECT_EQ(resources.Locate("text/Missing.txt"), _folder.Content() / "text/Missing.txt")
        << "a missing file is looked for where it belongs";
    EXPECT_EQ(resources.Load<TextAsset>("Missing"), nullptr);
}

TEST_F(ResourcesTest, ARecordNamesWhatWasLoadedAndWhatThatLoadedEvenFromTheCache) {
    WriteTune("Lead", {{"tempo", 90}, {"next", "Bass"}});
    WriteTune("Bass", {{"tempo", 60}, {"next", "Drum"}});
    WriteTune("Drum", {{"tempo", 30}});
    WriteTune("Solo", {{"tempo", 120}, {"next", "Drum"}});
    // A set drops repeated names, which is why the number of recorded assets is checked separately
    // below.
    auto names = [](const std::vector<std::shared_ptr<Engine::Asset>>& assets) {
        std::set<std::string> found;
        for (const auto& asset : assets) {
            found.insert(asset->Name());
        }
        return found;
    };

    const auto first = _resources.Record([&] { _resources.Load<Tune>("Lead"); });
    // Only Lead is asked for by name; Bass comes in through Lead, and Drum through Bass.
    EXPECT_EQ(names(first), (std::set<std::string>{"Lead", "Bass", "Drum"}));
    // Now from the cache, whose loads of Bass and Drum do not run again; Solo shares Drum.
    const auto again = _resources.Record([&] {
        _resources.Load<Tune>("Lead");
        _resources.Load<Tune>("Solo");
    });
    EXPECT_EQ(names(again), (std::set<std::string>{"Lead", "Bass", "Drum", "Solo"}));
    // Drum is reached twice, through Bass and through Solo, but counts once: Lead, Bass, Drum and
    // Solo make 4.
    EXPECT_EQ(again.size(), 4u) << "each asset once";
    // A load that finds nothing leaves no entry, not even a null one.
    EXPECT_TRUE(_resources.Record([&] { _resources.Load<Tune>("Absent"); }).empty());
}

}  // namespace
}  // namespace ContentTests
