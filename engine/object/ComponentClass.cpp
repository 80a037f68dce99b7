/*
 * Keeps one record per component class and fills in the answers its queries learn. Making a record
 * or a block and storing an answer take the registry's lock, while ComponentClass::Answer reads
 * without it.
 */
#include "engine/object/ComponentClass.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

// The records of every class seen, and the lock that guards making records and answer blocks.
// Records live as long as the process: components of a class come and go with scenes.
class ComponentClassRegistry {
public:
    static ComponentClassRegistry& Instance() {
        // Never deleted, so records stay valid while other statics are destroyed at exit.
        static ComponentClassRegistry* registry = new ComponentClassRegistry();
        return *registry;
    }

    const ComponentClass& Of(const std::type_info& type) {
        std::lock_guard lock(_mutex);
        auto& record = _classes[std::type_index(type)];
        if (!record) {
            record.reset(new ComponentClass());
        }
        return *record;
    }

    void Learn(const ComponentClass& record, uint32_t query, int64_t answer) {
        size_t block = query / ComponentClass::kBlockSize;
        // 32 blocks of 64 hold queries 0 to 2047: query 130 lands in block 2, slot 2. From 2048 on
        // nothing is kept and As casts each time.
        if (block >= ComponentClass::kBlocks) {
            return;
        }
        std::lock_guard lock(_mutex);
        ComponentClass::Block* answers = record._blocks[block].load(std::memory_order_relaxed);
        if (!answers) {
            answers = new ComponentClass::Block();
            // Release pairs with the acquire in Answer: a reader that sees the block also sees its
            // slots set to kUnknown.
            record._blocks[block].store(answers, std::memory_order_release);
        }
        // Relaxed is enough: a reader that misses the answer casts again and gets the same one.
        answers->Answers[query % ComponentClass::kBlockSize].store(answer,
                                                                   std::memory_order_relaxed);
    }

    uint32_t NextQueryId() { return _nextQuery.fetch_add(1, std::memory_order_relaxed); }

private:
    std::mutex _mutex;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> _classes;
    std::atomic<uint32_t> _nextQuery{0};
};

const ComponentClass& ComponentClass::Of(const std::type_info& type) {
    return ComponentClassRegistry::Instance().Of(type);
}

uint32_t ComponentClass::NextQueryId() {
    return ComponentClassRegistry::Instance().NextQueryId();
}

void ComponentClass::Learn(uint32_t query, int64_t answer) const {
    ComponentClassRegistry::Instance().Learn(*this, query, answer);
}

}  // namespace Engine
