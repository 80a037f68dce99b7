#include "engine/backend/web/WebContentFetcher.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Fetches `url` into the file at `path`, making its folders; the file's size, or -1 with the
// reason in `error`. The frame waits here while the page goes on.
EM_ASYNC_JS(int, glimmo_web_fetch_into,
            (const char* url, const char* path, char* error, int errorSize), {
                var address = UTF8ToString(url);
                var target = UTF8ToString(path);
                try {
                    var response = await fetch(address);
                    if (!response.ok) {
                        throw new Error('the server answered ' + response.status + ' for ' +
                                        address);
                    }
                    var bytes = new Uint8Array(await response.arrayBuffer());
                    var folder = target.substring(0, target.lastIndexOf('/'));
                    if (folder)
                        FS.mkdirTree(folder);
                    FS.writeFile(target, bytes);
                    return bytes.length;
                } catch (failure) {
                    stringToUTF8(String(failure && failure.message ? failure.message : failure),
                                 error, errorSize);
                    return -1;
                }
            });

}  // namespace

std::shared_ptr<WebContentFetcher> WebContentFetcher::FromList(const std::filesystem::path& list,
                                                               Logger& log) {
    std::unordered_set<std::string> served;
    std::ifstream stream(list);
    if (!stream) {
        log.Error("The list of content served beside the page (" + list.string() +
                  ") cannot be read: only the packaged content is found");
    }
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.front() == '/') {
            served.insert(line);
        }
    }
    return std::make_shared<WebContentFetcher>(std::move(served));
}

bool WebContentFetcher::Has(const std::filesystem::path& file) const {
    return _served.contains(file.lexically_normal().string());
}

std::string WebContentFetcher::UrlOf(const std::filesystem::path& file) {
    std::string path = file.lexically_normal().string();
    return path.substr(path.find_first_not_of('/'));
}

bool WebContentFetcher::Fetch(const std::filesystem::path& file, std::string& error) {
    const std::string path = file.lexically_normal().string();
    if (!_served.contains(path)) {
        error = "it is not served beside the page";
        return false;
    }
    std::error_code missing;
    if (std::filesystem::exists(path, missing)) {
        return true;
    }
    char reason[256] = {};
    const int bytes =
        glimmo_web_fetch_into(UrlOf(path).c_str(), path.c_str(), reason, sizeof reason);
    if (bytes < 0) {
        error = reason;
        return false;
    }
    _kept.push_back({path, static_cast<size_t>(bytes)});
    _keptBytes += static_cast<size_t>(bytes);
    LetGoOverBudget(path);
    return true;
}

void WebContentFetcher::LetGoOverBudget(const std::string& keep) {
    while (_keptBytes > _budget && _kept.size() > 1 && _kept.front().File != keep) {
        std::error_code ignored;
        std::filesystem::remove(_kept.front().File, ignored);
        _keptBytes -= _kept.front().Bytes;
        _kept.pop_front();
    }
}

}  // namespace Engine
