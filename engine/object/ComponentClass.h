#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine {

// What the engine knows of one concrete C++ class of component: for each type a query has
// asked for (a component class, an abstract base such as Graphic, an interface such as a
// pointer handler), whether this class is one and where that part sits inside it. Each answer
// is worked out once, by the first query that needs it; later queries read it back, which keeps
// the type tests of GetComponent and its kin free of dynamic_cast and of the type-name
// comparisons it makes across shared libraries.
class ComponentClass {
public:
    // The one record of a class, made on first use. Keyed by the C++ class itself, not by its
    // ENGINE_TYPE: a subclass that declares none shares its parent's name but not its layout.
    static const ComponentClass& Of(const std::type_info& type);

    // A dense number for each queried type, handed out on first use.
    template <class T>
    static uint32_t QueryId() {
        static const uint32_t id = NextQueryId();
        return id;
    }

    // The T part of an object of this class, or none. Cast is how to find it the first time.
    template <class T, class From>
    T* As(From* object) const {
        uint32_t query = QueryId<T>();
        int64_t answer = Answer(query);
        if (answer == kUnknown) {
            T* cast = dynamic_cast<T*>(object);
            answer = cast ? (reinterpret_cast<const char*>(cast) -
                             reinterpret_cast<const char*>(object)) *
                                    2 +
                                1
                          : kNotOne;
            Learn(query, answer);
        }
        if (answer == kNotOne) {
            return nullptr;
        }
        return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + (answer - 1) / 2);
    }

private:
    // Answers: unknown, not one, or (offset of the part) * 2 + 1.
    static constexpr int64_t kUnknown = 0;
    static constexpr int64_t kNotOne = 2;
    // Answers are kept in blocks made as queries need them, so a read is two loads and never
    // races with a block being added; queries past the last block are answered by a cast.
    static constexpr size_t kBlockSize = 64;
    static constexpr size_t kBlocks = 32;
    struct Block {
        std::array<std::atomic<int64_t>, kBlockSize> Answers{};
    };

    ComponentClass() = default;
    static uint32_t NextQueryId();
    int64_t Answer(uint32_t query) const {
        size_t block = query / kBlockSize;
        if (block >= kBlocks) {
            return kUnknown;
        }
        const Block* answers = _blocks[block].load(std::memory_order_acquire);
        return answers ? answers->Answers[query % kBlockSize].load(std::memory_order_relaxed)
                       : kUnknown;
    }
    void Learn(uint32_t query, int64_t answer) const;

    mutable std::array<std::atomic<Block*>, kBlocks> _blocks{};

    friend class ComponentClassRegistry;
};

}  // namespace Engine
