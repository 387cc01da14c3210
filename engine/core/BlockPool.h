#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// Fixed-size blocks carved from large chunks, reused through a free list. Components of one
// type then sit next to each other in memory, so walking them every frame stays cache friendly.
// Main thread only, like everything that creates objects.
template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    static void* allocate() {
        Pool& p = pool();
        if (!p.free) grow(p);
        Node* n = p.free;
        p.free = n->next;
        return n;
    }
    static void deallocate(void* block) {
        Pool& p = pool();
        Node* n = static_cast<Node*>(block);
        n->next = p.free;
        p.free = n;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kAlign = Align > alignof(Node) ? Align : alignof(Node);
    static constexpr std::size_t kBlock = ((Size > sizeof(Node) ? Size : sizeof(Node)) + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kPerChunk = 64;
    struct Pool {
        Node* free = nullptr;
        std::vector<std::unique_ptr<std::byte[]>> chunks;  // kept for the whole process
    };
    static Pool& pool() {
        static Pool* p = new Pool();  // never destroyed: blocks may be released during exit
        return *p;
    }
    static void grow(Pool& p) {
        auto chunk = std::unique_ptr<std::byte[]>(new (std::align_val_t(kAlign)) std::byte[kBlock * kPerChunk + kAlign]);
        std::byte* base = chunk.get();
        std::size_t offset = reinterpret_cast<std::uintptr_t>(base) % kAlign;
        if (offset) base += kAlign - offset;
        for (std::size_t i = kPerChunk; i-- > 0;) {
            Node* n = reinterpret_cast<Node*>(base + i * kBlock);
            n->next = p.free;
            p.free = n;
        }
        p.chunks.push_back(std::move(chunk));
    }
};

// Allocator for std::allocate_shared that takes single objects from a BlockPool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::allocate());
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        BlockPool<sizeof(T), alignof(T)>::deallocate(p);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
