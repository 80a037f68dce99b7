#pragma once

#include <string>

namespace Engine {

// Work that completes over several frames (a scene load, a download). Main thread only:
// whatever finishes it off another thread hands the completion to the main thread first.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return _done; }
    // 0 to 1; reaches 1 when done.
    float Progress() const { return _progress; }
    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }

protected:
    void SetProgress(float progress) { _progress = progress; }
    void Complete() {
        _progress = 1;
        _done = true;
    }
    void Fail(std::string error) {
        _failed = true;
        _error = std::move(error);
        _done = true;
    }

private:
    bool _done = false;
    bool _failed = false;
    float _progress = 0;
    std::string _error;
};

}  // namespace Engine
