#pragma once

namespace Engine {

class Runtime;

// Asynchronous HTTP requests.
class HttpClient {
public:
    explicit HttpClient(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
