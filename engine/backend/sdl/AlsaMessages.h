#pragma once

namespace Engine {

class Logger;

// ALSA, which SDL loads to open the sound device, writes its errors straight to the terminal
// ("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default") before SDL reports the
// same failure, which the game then explains in one warning of its own. While a scope lives,
// ALSA's first line goes to the log at info level instead (seen with --verbose and in the
// trace), and how many more there were when the scope ends.
// Without ALSA on the system it does nothing. One scope at a time; main thread.
class AlsaMessagesToLog {
public:
    explicit AlsaMessagesToLog(Logger& log);
    ~AlsaMessagesToLog();
    AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
    AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;

private:
    // libasound, when the system has it.
    void* _library = nullptr;
};

}  // namespace Engine
