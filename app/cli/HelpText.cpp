/*
 * Returns one fixed raw string literal, the same on each call. Nothing is looked up or filled in,
 * so $XDG_DATA_HOME and the defaults are printed as typed here, whatever the machine's real values
 * are. The option parser does not read this text either: it keeps its own names, ranges and
 * defaults, and nothing in the code ties the two together. A change to an option therefore has to
 * be made in both places.
 */
#include "app/cli/HelpText.h"

namespace GlimmoApp {

// The option list mirrors the table that Rules builds in OptionParser.cpp, plus -h and --help,
// which Parse handles itself. The range of --fps repeats MaxFps and the message in TakeFps, its
// default of 60 repeats Options::Fps, the default of --speed follows the last step of Parse, and
// the data folder follows Environment::DefaultDataDir. Raising MaxFps to 2000, for instance, would
// leave this text naming a smaller limit than the parser's.
std::string HelpText() {
    // The literal opens right before "Usage", so the output has no blank first line, and closes on
    // a line of its own, so the last line ends with a newline. All between is printed as it
    // stands, indentation included. Option descriptions start after 24 columns; "--screenshot
    // T:FILE.png" with its indent fills 25, so its description moves to the next line. A closing
    // parenthesis directly followed by a double quote would end the literal early; after
    // Canvas/PlayButton the quote comes first, which is fine.
    return R"(Usage: glimmo [OPTIONS]

Plays Glimmo Encore. With a display ($DISPLAY or $WAYLAND_DISPLAY) it opens a window with
sound, played with the mouse or a touch screen, in real time; without one (or with
--headless) it runs headless: no window, no sound device, time simulated frame by frame.

Keys in the window: Escape (or Back) closes the ads test panel, else the open dialog, else
quits; F11 or Alt+Enter toggles fullscreen; F2 opens or closes the ads test panel.

Options:
  --headless            Run without a window and sound device (the default when there is no
                        display, or when no window can be opened).
  --device NAME|FILE    The device profile: a name from the content's devices/ folder (phone,
                        low-memory-phone, phone-20x9, tablet-10, iphone, ipad) or a JSON file.
                        Default: phone.
  --data-dir DIR        Where the game keeps its prefs, analytics log, consent choice and
                        notifications. Default: $XDG_DATA_HOME/glimmo-encore, else
                        ~/.local/share/glimmo-encore.
  --content DIR         The committed content folder (scenes, templates, ids files, ...).
                        Default: the source tree's content/.
  --generated DIR       The generated content (sprites, loops, animations, stage scenes),
                        searched after --content. Default: the build's content/.
  --sandbox FILE        The sandbox profile: how the ad networks, consent, analytics and the
                        other SDK stand-ins behave. Default: the content's sandbox/default.json.
  --seed N              Seeds the game's random numbers and, when given, replaces the sandbox
                        profile's "seed".
  --fps N               Frames per second of a headless run (1 to 1000). Default: 60. A
                        window draws a frame per refresh of the display (vsync).
  --speed max|realtime  How fast a headless run goes: max as fast as it can, realtime in
                        pace with the clock. Default: max with --script or --seconds,
                        realtime otherwise. A window always runs in real time.
  --seconds N           Stops after N seconds of unscaled (real, or simulated) time.
  --script FILE         Timed input, one command a line (see below).
  --trace FILE          Writes what happens as JSON Lines: analytics events, log lines, scene
                        loads, ad calls and events, opened addresses, dialogs, notifications,
                        prefs writes, time-scale and focus changes, script commands.
  --record-mix FILE     Writes everything the mixer played to a 48 kHz stereo WAV file.
  --screenshot T:FILE.png
                        Saves the frame at T seconds of real (or simulated) time, with what
                        is shown over the game, at the device's screen size; repeatable. The
                        run goes on at least until the last one is taken.
  --frame-stats FILE    A window run writes how its frames went to FILE as one JSON object at
                        its end: the wall-clock time of the first frame shown (ns), frames,
                        seconds, mean fps, the process's CPU seconds, the longest frame and
                        every frame over 33 ms. A headless run ignores it.
  --quiet               No summary at the end of the run.
  --verbose             Shows every log line on standard error, not only warnings and errors.
  -h, --help            Shows this text.

Script: one command a line, '#' starts a comment. Each line is "at SECONDS COMMAND", the
seconds counted from the start (simulated in headless runs) and never going back. A command
runs at the first frame whose time has reached it.
  tap X Y | tap PATH              a tap at screen pixels of the device profile, or on an object
  drag A to B over SECONDS        a drag from A to B, each "X Y" or PATH
  click PATH                      presses the button on that object
  focus lost | focus gained       the app loses or regains the focus
  pause | resume                  the app goes to the background and comes back
  offline | online                the device loses or regains its internet connection
  ad close | ad reward            closes the full-screen ad on screen, or has it grant its reward
  dialog N                        presses button N (0 first) of the open dialog or consent form
  sandbox NETWORK KIND KEY VALUE  changes one ad policy value, as in
                                  "sandbox admob interstitial fill 0"
  testpanel                       opens or closes the ads test panel
  quit                            ends the run
PATH is an object's path in the loaded scenes ("Canvas/PlayButton"): a UI object is touched at
the centre of its rectangle, a world object at its position (or its box collider's centre)
through the main camera. A command that cannot act is noted in the trace and the run goes on.
A script without "quit" and without --seconds runs on; headless at --speed max (the default
with a script) it ends 5 s after its last command, and a window stays open until closed.

Exit codes: 0 the run ended normally; 2 bad arguments, or a script line that does not parse
(named as FILE:LINE); 1 anything else that stopped the run.
)";
}

}  // namespace GlimmoApp
