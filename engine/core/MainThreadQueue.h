#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace Engine {

// Any thread posts; the main thread drains at the start of each frame.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);

    // Runs every item posted before this call began, in posting order; items posted while
    // draining (also by the items themselves) wait for the next Drain. Returns how many ran. An
    // item that throws is reported through onError (the exception's what()) and the rest still
    // run.
    size_t Drain(const std::function<void(std::string_view)>& onError = {});

    size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _items;
    // Kept between drains so a steady stream of posts does not allocate every frame.
    std::vector<std::function<void()>> _draining;
};

}  // namespace Engine
