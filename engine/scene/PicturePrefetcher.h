#pragma once

#include <filesystem>
#include <vector>

namespace Engine {

// Where the scene manager sends the picture files of a scene about to open, so that what draws
// can read them ahead, while the game still shows the scene before it. Headless runs draw
// nothing and have none.
class PicturePrefetcher {
public:
    virtual ~PicturePrefetcher() = default;
    virtual void Prefetch(const std::vector<std::filesystem::path>& pictures) = 0;
};

}  // namespace Engine
