/*
 * Runs one session from command line to exit code. The script and folders are checked first, then
 * a runner is started, windowed if it can be and headless otherwise, and the sandbox, trace, mix
 * and first scene are set up on its runtime. Play then runs frames until the stop rule ends them,
 * and Finish completes the mix, trace and summary. A step that fails returns an exit code, which
 * ends the session there. Log lines from before the trace opens are kept in a capture sink and
 * copied into it later.
 */
#include "app/session/Session.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "ads/AdsTypes.h"
#include "ads/bootstrap/AdsLoader.h"
#include "app/cli/HelpText.h"
#include "app/cli/OptionParser.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebRunner.h"
#else
#include "app/desktop/DesktopRunner.h"
#endif
#include "app/headless/HeadlessRunner.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "app/session/ConsoleLogSink.h"
#include "app/session/Interrupt.h"
#include "app/session/MixFile.h"
#include "app/session/ProcessStats.h"
#include "app/session/SandboxSetup.h"
#include "app/session/SessionSummary.h"
#include "app/session/StopRule.h"
#include "app/trace/TraceFile.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"

namespace GlimmoApp {

namespace {

// 1 is for a session that could not start or threw, 2 for a command line or script that does not
// parse.
constexpr int ExitFatal = 1;
constexpr int ExitUsage = 2;

// None means the file could not be opened; an empty file gives an empty text.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

int Session::Main(const std::vector<std::string>& arguments, const Environment& environment,
                  std::ostream& out, std::ostream& err) {
    CommandLine line = OptionParser::Parse(arguments, environment);
    if (line.What == CommandLine::Action::Help) {
        out << HelpText();
        return 0;
    }
    if (line.What == CommandLine::Action::Fail) {
        err << "glimmo: " << line.Error << " (glimmo --help lists the options)\n";
        return ExitUsage;
    }
    // The session is made inside the try, so what its constructor, start-up or frames throw
    // becomes one error line and exit code 1. It is destroyed before that line is written.
    try {
        Session session(std::move(line.Values), environment, out, err);
        return session.Run();
    } catch (const std::exception& error) {
        err << "glimmo: error: " << error.what() << "\n";
        return ExitFatal;
    }
}

// Two sinks hold lines back: _opening those of a window's runtime until it is known whether the
// window opens, _early those that the trace must get once it is open.
Session::Session(Options options, Environment environment, std::ostream& out, std::ostream& err)
    : _options(std::move(options)),
      _environment(std::move(environment)),
      _out(out),
      _err(err),
      _console(std::make_shared<ConsoleLogSink>(err, _options.Verbose)),
      _early(std::make_shared<Engine::CaptureLogSink>()),
      _opening(std::make_shared<Engine::CaptureLogSink>()),
      _summary(std::make_shared<SessionSummary>()),
      _screenshots(_options.Screenshots) {}

// The script runner goes before the runner whose runtime it plays into.
Session::~Session() {
    _scriptRunner.reset();
    _runner.reset();
}

int Session::Fatal(const std::string& line) {
    _err << "glimmo: error: " << line << "\n";
    return ExitFatal;
}

int Session::Run() {
    // These steps need no runner, so a bad script or a missing folder ends the session before a
    // window opens.
    for (auto step : {&Session::ReadScript, &Session::CheckFolders}) {
        if (std::optional<int> exit = (this->*step)()) {
            return *exit;
        }
    }
    StartRunner();
    AttachSandbox();
    // The order matters: the trace and the mix are in place before the first scene loads, so
    // neither misses its beginning.
    for (auto step : {&Session::OpenTrace, &Session::StartMix, &Session::StartGame}) {
        if (std::optional<int> exit = (this->*step)()) {
            return *exit;
        }
    }
    Play();
    Finish();
    return 0;
}

std::optional<int> Session::ReadScript() {
    if (!_options.Script) {
        return std::nullopt;
    }
    const std::filesystem::path& file = *_options.Script;
    std::optional<std::string> text = ReadText(file);
    if (!text) {
        return Fatal("cannot read the script " + file.string());
    }
    ParsedScript parsed = ScriptParser::Parse(*text);
    if (parsed.Error) {
        // Written as file:line: message, the form compilers use, so editors can jump to the line.
        _err << file.string() << ":" << parsed.Error->Line << ": " << parsed.Error->Message << "\n";
        return ExitUsage;
    }
    _script = std::move(parsed.Parsed);
    return std::nullopt;
}

std::optional<int> Session::CheckFolders() {
    std::error_code error;
    // Given an error code, the check does not throw: a folder that cannot be looked at counts as
    // missing.
    if (!std::filesystem::is_directory(_options.ContentDir, error)) {
        return Fatal("the content folder " + _options.ContentDir.string() + " does not exist");
    }
    if (_options.DataDir.empty()) {
        return Fatal("no data folder: neither XDG_DATA_HOME nor HOME is set; give --data-dir");
    }
    // Makes missing parents as well, and a folder that already exists is no error.
    std::filesystem::create_directories(_options.DataDir, error);
    if (error) {
        return Fatal("the data folder " + _options.DataDir.string() +
                     " cannot be made: " + error.message());
    }
    return std::nullopt;
}

// What the window's runtime says as it starts is held back until the window is open: without a
// window the session says why in one line and starts again headless.
std::unique_ptr<Runner> Session::OpenWindow(std::string& whyNot) {
    std::unique_ptr<Runner> runner = MakeWindowRunner(whyNot);
    if (!runner) {
        return nullptr;
    }
    Engine::Logger& log = runner->GetRuntime().GetLog();
    // PassOn writes straight to the two sinks, not through the log. Adding them only afterwards
    // keeps the held lines ahead of new ones, and taking _opening off first stops it collecting
    // what they now receive.
    log.RemoveSink(_opening);
    PassOn(_opening->Lines());
    log.AddSink(_console);
    log.AddSink(_early);
    return runner;
}

#ifdef __EMSCRIPTEN__
// The page is the window: its canvas, its audio, its storage.
std::unique_ptr<Runner> Session::MakeWindowRunner(std::string& whyNot) {
    Engine::WebOptions page;
    page.ContentDir = _options.ContentDir;
    page.DataDir = _options.DataDir;
    page.Seed = _options.Seed.value_or(0);
    page.Device = _options.Device;
    if (!_options.GeneratedDir.empty()) {
        page.MoreContentDirs = {_options.GeneratedDir};
    }
    page.LogSinks.push_back(_opening);
    page.FirstScene = FirstScene;
    try {
        return std::make_unique<WebRunner>(std::move(page));
    } catch (const Engine::PageUnavailable& error) {
        whyNot = error.what();
        return nullptr;
    }
}
#else
std::unique_ptr<Runner> Session::MakeWindowRunner(std::string& whyNot) {
    Engine::SdlOptions desktop;
    desktop.ContentDir = _options.ContentDir;
    desktop.DataDir = _options.DataDir;
    desktop.Seed = _options.Seed.value_or(0);
    desktop.Device = _options.Device;
    if (!_options.GeneratedDir.empty()) {
        desktop.MoreContentDirs.push_back(_options.GeneratedDir);
    }
    desktop.LogSinks.push_back(_opening);
    desktop.FirstScene = FirstScene;
    std::unique_ptr<DesktopRunner> runner;
    try {
        // Only this exception leads to a headless start. Any other passes through to Main and ends
        // the session.
        runner = std::make_unique<DesktopRunner>(std::move(desktop));
    } catch (const Engine::WindowUnavailable& error) {
        whyNot = error.what();
        return nullptr;
    }
    // Set on the desktop runner itself, since the Runner interface has no call for it.
    if (_options.FrameStats) {
        runner->WriteFrameStatsTo(*_options.FrameStats);
    }
    return runner;
}
#endif

// The session's sinks listen from the runtime's first line: it reads the data folder as it is
// made.
std::unique_ptr<Runner> Session::StartHeadless() {
    Engine::HeadlessOptions headless;
    headless.ContentDir = _options.ContentDir;
    headless.DataDir = _options.DataDir;
    headless.Seed = _options.Seed.value_or(0);
    // Each headless frame lasts the same time: 60 frames a second make steps of 1/60 s.
    headless.FrameDelta = 1.0 / _options.Fps;
    headless.Device = _options.Device;
    if (!_options.GeneratedDir.empty()) {
        headless.MoreContentDirs.push_back(_options.GeneratedDir);
    }
    headless.LogSinks = {_console, _early};
    return std::make_unique<HeadlessRunner>(headless, _options.Pace);
}

void Session::PassOn(const std::vector<Engine::CaptureLogSink::Line>& lines) {
    for (const Engine::CaptureLogSink::Line& line : lines) {
        _console->Write(line.Level, line.Text);
        _early->Write(line.Level, line.Text);
    }
}

// What the window's runtime found before the window failed and the headless one did not find
// again (a data file it moved aside is no longer there to find) is still news.
void Session::PassOnWhatOnlyTheWindowSaid() {
    // Lines are matched by level and text together, so the same text as a warning and as an error
    // counts as two. If the window's runtime logged A and B and the headless one only A, just B is
    // passed on, to the console and to the early lines.
    const std::vector<Engine::CaptureLogSink::Line> said = _early->Lines();
    std::vector<Engine::CaptureLogSink::Line> news;
    for (const Engine::CaptureLogSink::Line& line : _opening->Lines()) {
        const bool repeated =
            std::any_of(said.begin(), said.end(), [&](const Engine::CaptureLogSink::Line& again) {
                return again.Level == line.Level && again.Text == line.Text;
            });
        if (!repeated) {
            news.push_back(line);
        }
    }
    PassOn(news);
}

void Session::StartRunner() {
    std::string whyNoWindow;
    // The reason stays empty when no window was tried, which later tells a failed window from a
    // headless run that was asked for.
    if (_environment.HasDisplay && !_options.Headless) {
        _runner = OpenWindow(whyNoWindow);
        // A window always keeps pace with the clock, scripted or not: its trace is written as
        // it grows, and it stays open after the script until it is closed or told to quit.
        if (_runner) {
            _options.Pace = Speed::Realtime;
        }
    }
#ifdef __EMSCRIPTEN__
    // A page has nowhere else to run: headless frames would never give the page back its turn.
    if (!_runner) {
        throw std::runtime_error("the page cannot show the game: " + whyNoWindow);
    }
#endif
    if (!_runner) {
        _runner = StartHeadless();
        // Does nothing when no window was tried, as _opening is then empty.
        PassOnWhatOnlyTheWindowSaid();
        if (_options.FrameStats) {
            _runner->GetRuntime().GetLog().Info(
                "--frame-stats is for window runs; a headless run writes none");
        }
    }

    Engine::Runtime& runtime = _runner->GetRuntime();
    if (!whyNoWindow.empty()) {
        const std::string note =
            "no window could be opened (" + whyNoWindow + "): running headless";
        runtime.GetLog().Info(note);
        // The console drops info lines unless verbose, so the note is written directly here; when
        // verbose, the log has already shown it.
        if (!_options.Verbose) {
            _err << "glimmo: info: " << note << "\n";
        }
    }
    std::error_code error;
    // Unlike the content folder, a missing generated one is only noted and the session goes on.
    if (!_options.GeneratedDir.empty() &&
        !std::filesystem::is_directory(_options.GeneratedDir, error)) {
        runtime.GetLog().Info("No generated content at " + _options.GeneratedDir.string() +
                              "; only " + _options.ContentDir.string() + " is searched");
    }
    // Both sets of types are registered before StartGame loads the first scene.
    OrbAds::RegisterAdsTypes(runtime.Types());
    GlimmoEncore::RegisterGameTypes(runtime.Types());
}

void Session::AttachSandbox() {
    AttachSandboxProfile(_runner->GetRuntime(), _options.Sandbox, _options.Seed);
}

std::optional<int> Session::OpenTrace() {
    Engine::Runtime& runtime = _runner->GetRuntime();
    if (_options.Trace) {
        _trace = std::make_shared<TraceFile>(*_options.Trace);
        if (!_trace->IsOpen()) {
            return Fatal(_trace->Error());
        }
        // The file must be listening before the early lines are recorded, or they would not reach
        // it.
        runtime.GetTrace().AddSink(_trace);
        for (const Engine::CaptureLogSink::Line& line : _early->Lines()) {
            runtime.GetTrace().Record(
                "log", {{"level", Engine::LogLevelName(line.Level)}, {"text", line.Text}});
        }
        _summary->SetTraceFile(*_options.Trace);
    }
    // Taken off with or without a trace, since nothing reads the early lines after this.
    runtime.GetLog().RemoveSink(_early);
    // Joins after the early lines were recorded, and also when no trace file was asked for.
    runtime.GetTrace().AddSink(_summary);
    return std::nullopt;
}

std::optional<int> Session::StartMix() {
    if (_options.RecordMix && !_runner->StartMixRecording(*_options.RecordMix)) {
        return Fatal("cannot record the mix to " + _options.RecordMix->string());
    }
    return std::nullopt;
}

std::optional<int> Session::StartGame() {
    Engine::Runtime& runtime = _runner->GetRuntime();
    // The script runner gets a copy, so _script still tells Play that there is a script. Made
    // before the scene loads, its frame hook is in place for the first frame.
    if (_script) {
        _scriptRunner = std::make_unique<ScriptRunner>(runtime, *_script, _runner->Dialogs());
    }
    runtime.MakeCurrent();
    OrbAds::AdsLoader::OnRuntimeInitialized();
    if (!runtime.Scenes().LoadScene(FirstScene)) {
        return Fatal(std::string("the first scene \"") + FirstScene + "\" cannot be loaded from " +
                     _options.ContentDir.string());
    }
    return std::nullopt;
}

void Session::Play() {
    Engine::Runtime& runtime = _runner->GetRuntime();
    // StartGame made a script runner if there is a script, so the call is valid. An empty script
    // gives 0, which is not the same as none.
    const StopRule rule(_options,
                        _script ? std::optional(_scriptRunner->LastCommandTime()) : std::nullopt);
    // Someone may be reading the trace as it grows when the run keeps pace with the clock.
    const bool flushEachFrame = _options.Pace == Speed::Realtime;
    if (_screenshots.HasPending()) {
        _runner->TakeScreenshots(_screenshots);
    }
    // Covers the frame loop only: making it clears an earlier request, and when Play returns both
    // signals act as usual again.
    InterruptGuard interrupt;
    // Asked after each frame, so at least one frame runs, and the flush includes the records of
    // the frame just played.
    _runner->Run([&] {
        if (flushEachFrame) {
            runtime.GetTrace().Flush();
        }
        const bool quit = _scriptRunner && _scriptRunner->QuitRequested();
        return !rule.ShouldStop(runtime.GetTime().UnscaledTimeSinceStart(), quit,
                                InterruptGuard::Requested());
    });
}

void Session::Finish() {
    Engine::Runtime& runtime = _runner->GetRuntime();
    // The end time is set, and the last warnings and the memory line are logged, before the trace
    // is flushed.
    _summary->SetEnd(runtime.GetTime().Stamp());
    _screenshots.WarnNotTaken(runtime.GetTime().UnscaledTimeSinceStart(), runtime.GetLog());
    if (std::optional<double> peak = PeakMemoryMB()) {
        runtime.GetLog().Info("Peak memory " + std::to_string(std::lround(*peak)) + " MB");
    }
    if (_options.RecordMix) {
        // The recording must be stopped first, because the length is read from the finished file's
        // header. A file that gives no length is summed up as 0 seconds.
        _runner->StopMixRecording();
        _summary->SetMix(*_options.RecordMix, WavSeconds(*_options.RecordMix).value_or(0));
    }
    runtime.GetTrace().Flush();
    // Quiet leaves out only the summary; warnings and errors still go to the error stream.
    if (!_options.Quiet) {
        _out << _summary->Text() << std::flush;
    }
}

}  // namespace GlimmoApp
