#include "engine/backend/web/WebContentFetcher.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The page's fetches of content files, by path: each writes its file when it arrives and ends
// with its size, or fails with the reason.
EM_JS(void, glimmo_web_fetch_ahead, (const char* url, const char* path), {
    var target = UTF8ToString(path);
    if (!Module.glimmoFetches)
        Module.glimmoFetches = {};
    if (Module.glimmoFetches[target])
        return;
    var address = UTF8ToString(url);
    Module.glimmoFetches[target] =
        fetch(address)
            .then(function(response) {
                if (!response.ok) {
                    throw new Error('the server answered ' + response.status + ' for ' + address);
                }
                return response.arrayBuffer();
            })
            .then(function(buffer) {
                var bytes = new Uint8Array(buffer);
                var folder = target.substring(0, target.lastIndexOf('/'));
                if (folder)
                    FS.mkdirTree(folder);
                FS.writeFile(target, bytes);
                return bytes.length;
            })
            .finally(function() { delete Module.glimmoFetches[target]; });
    // A failure is told to whoever reads the file; one fetched ahead and never read is no news.
    Module.glimmoFetches[target].catch(function(){});
});

// Waits for the fetch of the file at `path` on its way; its size, or -1 with the reason in
// `error`. The frame waits here while the page goes on.
EM_ASYNC_JS(int, glimmo_web_fetch_into, (const char* path, char* error, int errorSize), {
    var pending = Module.glimmoFetches && Module.glimmoFetches[UTF8ToString(path)];
    try {
        if (!pending)
            throw new Error('no fetch of it is on its way');
        return await pending;
    } catch (failure) {
        stringToUTF8(String(failure && failure.message ? failure.message : failure), error,
                     errorSize);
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
    KeepArrived();
    if (std::filesystem::exists(path, missing)) {
        return true;  // fetched ahead
    }
    char reason[256] = {};
    // Started unless it is on its way already (fetched ahead), then waited for.
    glimmo_web_fetch_ahead(UrlOf(path).c_str(), path.c_str());
    const int bytes = glimmo_web_fetch_into(path.c_str(), reason, sizeof reason);
    if (bytes < 0) {
        error = reason;
        return false;
    }
    std::erase(_ahead, path);
    Keep(path, static_cast<size_t>(bytes));
    LetGoOverBudget(path);
    return true;
}

void WebContentFetcher::Expect(const std::vector<std::filesystem::path>& files) {
    KeepArrived();
    for (const std::filesystem::path& file : files) {
        const std::string path = file.lexically_normal().string();
        std::error_code missing;
        if (!_served.contains(path) || std::filesystem::exists(path, missing) ||
            std::find(_ahead.begin(), _ahead.end(), path) != _ahead.end()) {
            continue;
        }
        _ahead.push_back(path);
        glimmo_web_fetch_ahead(UrlOf(path).c_str(), path.c_str());
    }
}

void WebContentFetcher::KeepArrived() {
    std::erase_if(_ahead, [&](const std::string& path) {
        std::error_code missing;
        const uintmax_t bytes = std::filesystem::file_size(path, missing);
        if (missing) {
            return false;  // still on its way (or failed: its read says why)
        }
        Keep(path, static_cast<size_t>(bytes));
        return true;
    });
    if (!_kept.empty()) {
        LetGoOverBudget(_kept.back().File);
    }
}

void WebContentFetcher::Keep(const std::string& file, size_t bytes) {
    _kept.push_back({file, bytes});
    _keptBytes += bytes;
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
