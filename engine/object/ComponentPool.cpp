#include "engine/object/ComponentPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace Engine::ComponentPool {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* Next;
};

struct SizeClass {
    FreeBlock* FreeList = nullptr;
    char* Cursor = nullptr;
    char* End = nullptr;
};

struct Pool {
    std::mutex Mutex;
    std::array<SizeClass, kLargest / kGranule + 1> Classes;
    std::vector<void*> Slabs;  // kept for the life of the process; blocks are recycled within them
};

Pool& ThePool() {
    // Never destroyed: components of static objects may be freed during shutdown.
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    Pool& pool = ThePool();
    std::size_t index = ClassOf(size);
    std::size_t blockBytes = index * kGranule;
    std::lock_guard lock(pool.Mutex);
    SizeClass& sizeClass = pool.Classes[index];
    if (FreeBlock* block = sizeClass.FreeList) {
        sizeClass.FreeList = block->Next;
        return block;
    }
    // The room left is measured, never a pointer past the slab (or past none) formed.
    if (!sizeClass.Cursor ||
        static_cast<std::size_t>(sizeClass.End - sizeClass.Cursor) < blockBytes) {
        auto* slab = static_cast<char*>(::operator new(kSlabBytes));
        pool.Slabs.push_back(slab);
        sizeClass.Cursor = slab;
        sizeClass.End = slab + kSlabBytes;
    }
    void* block = sizeClass.Cursor;
    sizeClass.Cursor += blockBytes;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.Mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    SizeClass& sizeClass = pool.Classes[ClassOf(size)];
    freed->Next = sizeClass.FreeList;
    sizeClass.FreeList = freed;
}

}  // namespace Engine::ComponentPool
