#pragma once

#include <cstddef>

namespace Engine {

// Where components live: size classes carved out of large slabs, so components made one after
// another sit next to each other in memory and the per-frame walk over them stays in cache.
// Thread-safe. Freed blocks are reused by later components of the same size class.
namespace ComponentPool {
void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
}  // namespace ComponentPool

}  // namespace Engine
