#include "engine/net/HttpClient.h"

namespace Engine {

HttpClient::HttpClient(Runtime& runtime) : _runtime(runtime) {}

}  // namespace Engine
