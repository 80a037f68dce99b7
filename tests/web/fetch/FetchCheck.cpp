// A page that runs the web's HTTP transport against addresses the browser test serves, and
// tells each result on the console as one line: "fetch-check {json}". The addresses come in the
// page's query: ?ok=URL&missing=URL&large=URL&redirect=URL&stall=URL&refused=URL.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/backend/web/FetchTransport.h"

namespace {

EM_JS(char*, glimmo_check_address, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
    return allocateUTF8(value);
});

std::string Address(const char* name) {
    char* value = glimmo_check_address(name);
    std::string address(value);
    free(value);
    return address;
}

}  // namespace

int main() {
    static const char* const Names[] = {"ok",    "missing", "large", "redirect",
                                        "stall", "refused", "scheme"};
    static auto transport =
        std::make_unique<Engine::FetchTransport>([](uint64_t id, Engine::HttpResult result) {
            const nlohmann::json line = {
                {"name", Names[id]},
                {"outcome", std::string(Engine::HttpOutcomeName(result.Outcome))},
                {"status", result.ResponseCode},
                {"bytes", result.Body.size()},
                {"error", result.Error},
            };
            std::printf("fetch-check %s\n", line.dump().c_str());
        });
    for (uint64_t id = 0; id < std::size(Names); ++id) {
        Engine::HttpRequestOptions options;
        options.MaxBodyBytes = 1000;
        options.StallLimit = std::chrono::seconds(1);
        transport->Start(id, Address(Names[id]), options);
    }
    return 0;
}
