#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentFetcher.h"

namespace Engine {

class Logger;

// The content files served beside the page rather than packaged with it (sounds and pictures:
// most of the content's bytes), fetched into the page's file system the first time they are
// read. The frame that reads one waits for it without blocking the page. What was fetched is
// kept up to a budget, the oldest let go first (the browser's cache has it for next time).
class WebContentFetcher final : public ContentFetcher {
public:
    static constexpr size_t DefaultBudgetBytes = 32u << 20;

    // From the list the page's build wrote, one path per line in the page's file system
    // ("/generated/audio/Theme.wav"); an unreadable list is logged and serves nothing.
    static std::shared_ptr<WebContentFetcher> FromList(const std::filesystem::path& list,
                                                       Logger& log);

    explicit WebContentFetcher(std::unordered_set<std::string> served,
                               size_t budgetBytes = DefaultBudgetBytes)
        : _served(std::move(served)), _budget(budgetBytes) {}

    bool Has(const std::filesystem::path& file) const override;
    bool Fetch(const std::filesystem::path& file, std::string& error) override;
    // Starts fetching them side by side; a read of one still on its way waits for it.
    void Expect(const std::vector<std::filesystem::path>& files) override;

    // The address, relative to the page, a served file is read from.
    static std::string UrlOf(const std::filesystem::path& file);
    size_t Served() const { return _served.size(); }

private:
    struct Kept {
        std::string File;
        size_t Bytes = 0;
    };
    void LetGoOverBudget(const std::string& keep);
    // Files fetched ahead that have arrived join those kept, and count against the budget.
    void KeepArrived();
    void Keep(const std::string& file, size_t bytes);

    std::unordered_set<std::string> _served;
    size_t _budget;
    std::deque<Kept> _kept;
    size_t _keptBytes = 0;
    // Fetched ahead, not yet seen to arrive.
    std::vector<std::string> _ahead;
};

}  // namespace Engine
