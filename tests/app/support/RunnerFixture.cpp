/*
 * Sets up a headless runner at maximum speed over temporary content and data folders, with the
 * game's types, the probe and a memory trace sink in place before the scene loads. Play has to
 * come before Script() is used, and RunUntil steps the frames.
 */
#include "tests/app/support/RunnerFixture.h"

#include "ads/AdsTypes.h"
#include "app/script/ScriptParser.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "tests/app/support/Probe.h"

namespace AppTests {

RunnerFixture::RunnerFixture() {
    Probe::Notes().clear();
    Engine::HeadlessOptions options;
    options.ContentDir = Content.Path();
    options.DataDir = Data.Path;
    _runner = std::make_unique<GlimmoApp::HeadlessRunner>(options, GlimmoApp::Speed::Max);
    // The scene's objects carry components such as AppTests.Probe, so the types are registered
    // before LoadScene.
    OrbAds::RegisterAdsTypes(Runtime().Types());
    GlimmoEncore::RegisterGameTypes(Runtime().Types());
    Runtime().Types().AddComponent<Probe>();
    Runtime().GetTrace().AddSink(_records);
    EXPECT_TRUE(Runtime().Scenes().LoadScene("Init"));
}

RunnerFixture::~RunnerFixture() {
    // The script runner was built on the runner's runtime and dialogs, so it goes first.
    _script.reset();
    _runner.reset();
}

void RunnerFixture::Play(const std::string& script) {
    GlimmoApp::ParsedScript parsed = GlimmoApp::ScriptParser::Parse(script);
    // A failed assertion returns from Play only; the test goes on with the earlier script, or
    // none.
    ASSERT_FALSE(parsed.Error) << parsed.Error->Line << ": " << parsed.Error->Message;
    _script = std::make_unique<GlimmoApp::ScriptRunner>(Runtime(), std::move(parsed.Parsed),
                                                        _runner->Dialogs());
}

void RunnerFixture::RunUntil(double seconds) {
    // The margin keeps rounding in the summed frame times from costing an extra frame.
    while (Runtime().GetTime().UnscaledTimeSinceStart() < seconds - 1e-9) {
        _runner->Driver().Step();
    }
}

Engine::TraceRecord RunnerFixture::ScriptRecord(int line) const {
    for (const Engine::TraceRecord& record : _records->OfKind("script")) {
        if (record.Fields.value("number", 0) == line) {
            return record;
        }
    }
    ADD_FAILURE() << "no script record of line " << line;
    return {};
}

}  // namespace AppTests
