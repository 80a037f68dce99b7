/*
 * Checks how the application's name, version, identifier and platform are read from app.json, and
 * what comes back when that file is missing or faulty. The fixture gives each test its own content
 * folder and a logger whose lines are captured, so a test can compare both the returned values and
 * the messages.
 */
#include "engine/content/ApplicationInfo.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Engine::ApplicationInfo;
using Engine::LogLevel;
using Engine::Platform;

class ApplicationInfoTest : public ::testing::Test {
protected:
    // The default member initialisers have run before this body, so the sink already exists when
    // it is attached.
    ApplicationInfoTest() { _log.AddSink(_capture); }

    ContentFolder _folder;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _capture = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(ApplicationInfoTest, ReadsTheAppFile) {
    _folder.Write("app.json", R"({"productName": "Glimmo Encore", "version": "1.2.3",
                                 "identifier": "com.example.glimmo", "platform": "iOS"})");
    ApplicationInfo info = ApplicationInfo::Load(_folder.Content(), _log);
    EXPECT_EQ(info.ProductName, "Glimmo Encore");
    EXPECT_EQ(info.Version, "1.2.3");
    EXPECT_EQ(info.Identifier, "com.example.glimmo");
    EXPECT_EQ(info.Platform, Platform::IOS);
    // A good file logs nothing at any level, not even a warning.
    EXPECT_EQ(_capture->Lines().size(), 0u);
}

TEST_F(ApplicationInfoTest, MissingOrBadFileGivesTheDefaults) {
    struct Case {
        const char* Content;  // none: no file
        LogLevel Level;
        std::string Message;
    };
    const std::string file = (_folder.Content() / "app.json").string();
    const std::vector<Case> cases = {
        {nullptr, LogLevel::Warning, file + " does not exist"},
        {"{\"productName\": ", LogLevel::Error, file + " is not valid JSON"},
        {R"({"productName": 7, "version": "2.0.0"})", LogLevel::Error,
         file + ".productName: expected a string, got number"},
        {R"({"platform": "Windows"})", LogLevel::Error, file + ".platform: \"Windows\" is not one"},
        {R"({"name": "x"})", LogLevel::Error, file + ".name: unknown field"},
        {R"(["x"])", LogLevel::Error, file + ": expected an object, got array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content ? c.Content : "(no file)");
        _capture->Clear();
        // Without this, a case that has no file would find the one left by the case before it.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        if (c.Content) {
            _folder.Write("app.json", c.Content);
        }
        ApplicationInfo info = ApplicationInfo::Load(_folder.Content(), _log);
        EXPECT_EQ(info.ProductName, "Unnamed");
        // The third case holds a well-formed version, "2.0.0", beside a bad productName, and still
        // has to give "0.0.0".
        EXPECT_EQ(info.Version, "0.0.0") << "a bad file is not used in part";
        EXPECT_EQ(info.Identifier, "");
        EXPECT_EQ(info.Platform, Platform::Android);
        EXPECT_TRUE(_capture->Contains(c.Level, c.Message)) << _capture->Lines().size();
    }
}

}  // namespace
}  // namespace ContentTests
