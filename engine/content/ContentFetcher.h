#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// Content that does not lie on a local disk (a page's content, served beside it): the backend's
// fetcher knows which files the content holds and makes each one readable at its path before it
// is read. Pictures are not fetched through it: what draws them reads them its own way.
class ContentFetcher {
public:
    virtual ~ContentFetcher() = default;

    // Whether the content holds this file, fetched yet or not.
    virtual bool Has(const std::filesystem::path& file) const = 0;
    // Makes the file readable at its path, waiting for it if it must; false, with the reason,
    // when it cannot be had.
    virtual bool Fetch(const std::filesystem::path& file, std::string& error) = 0;
    // These files will be read soon (a scene about to open names them): a fetcher may start on
    // them now, side by side, so their reads wait less or not at all.
    virtual void Expect(const std::vector<std::filesystem::path>& files) { (void)files; }
};

}  // namespace Engine
