#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Environment.h"
#include "app/cli/Options.h"
#include "app/script/ScriptCommand.h"
#include "app/session/ScreenshotPlan.h"
#include "engine/core/Log.h"

namespace GlimmoApp {

class ConsoleLogSink;
class Runner;
class ScriptRunner;
class SessionSummary;
class TraceFile;

// One run of glimmo: the command line read, the engine started in a window (with a display)
// or headless, the ads bootstrap before the first scene, the script played, the frames run
// until the session ends, then the summary.
class Session {
public:
    static constexpr const char* FirstScene = "Init";

    // glimmo's whole life, from its arguments (without the program's name) to its exit code:
    // 0 normal, 2 bad arguments or a script line that does not parse, 1 anything else fatal.
    static int Main(const std::vector<std::string>& arguments, const Environment& environment,
                    std::ostream& out, std::ostream& err);

    Session(Options options, Environment environment, std::ostream& out, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Run();

private:
    // Each step gives the exit code that ends the run, or none to go on.
    std::optional<int> ReadScript();
    std::optional<int> CheckFolders();
    void StartRunner();
    // The desktop runner, or none with the reason there is no window.
    std::unique_ptr<Runner> OpenWindow(std::string& whyNot);
    // The desktop's window runner, or the page's in a browser.
    std::unique_ptr<Runner> MakeWindowRunner(std::string& whyNot);
    std::unique_ptr<Runner> StartHeadless();
    // To the console and the lines the trace file gets.
    void PassOn(const std::vector<Engine::CaptureLogSink::Line>& lines);
    void PassOnWhatOnlyTheWindowSaid();
    void AttachSandbox();
    std::optional<int> OpenTrace();
    std::optional<int> StartMix();
    std::optional<int> StartGame();
    void Play();
    void Finish();

    int Fatal(const std::string& line);

    Options _options;
    Environment _environment;
    std::ostream& _out;
    std::ostream& _err;
    std::optional<Script> _script;
    std::shared_ptr<ConsoleLogSink> _console;
    // Lines logged before the trace file was open, so the file has them too.
    std::shared_ptr<Engine::CaptureLogSink> _early;
    // What a window's runtime says until its window is open.
    std::shared_ptr<Engine::CaptureLogSink> _opening;
    std::shared_ptr<TraceFile> _trace;
    std::shared_ptr<SessionSummary> _summary;
    ScreenshotPlan _screenshots;
    std::unique_ptr<Runner> _runner;
    std::unique_ptr<ScriptRunner> _scriptRunner;
};

}  // namespace GlimmoApp
