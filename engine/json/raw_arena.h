#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

// The memory of one parsed document: the reader carves every node, list and their entry arrays
// out of a few large chunks instead of asking the heap for each, and frees them all at once when
// the last node of the document goes. Once the reader has finished, the arena hands out nothing
// more: a node that grows later (the save storage writes into parsed nodes) takes heap memory,
// so the arena is never touched by two threads.
class RawArena {
public:
    explicit RawArena(std::size_t firstChunk) { AddChunk(firstChunk); }
    RawArena(const RawArena&) = delete;
    RawArena& operator=(const RawArena&) = delete;

    void* Allocate(std::size_t bytes) {
        if (_closed) return ::operator new(bytes);
        const auto start = (_next + (Alignment - 1)) & ~(Alignment - 1);
        if (start + bytes > _end) return Overflow(bytes);
        _next = start + bytes;
        return reinterpret_cast<void*>(start);
    }
    // Unaligned bytes for the reader's texts, which the values never free one by one.
    char* AllocateText(std::size_t bytes) {
        if (_next + bytes > _end) AddChunk(std::max(bytes, 2 * (_chunks.back().end - _chunks.back().begin)));
        auto* text = reinterpret_cast<char*>(_next);
        _next += bytes;
        return text;
    }
    void Free(void* pointer) noexcept {
        if (!Owns(pointer)) ::operator delete(pointer);
    }
    // The reader is done with the document.
    void Close() { _closed = true; }

private:
    static constexpr std::uintptr_t Alignment = alignof(std::max_align_t);

    struct Chunk {
        std::unique_ptr<std::byte[]> memory;
        std::uintptr_t begin;
        std::uintptr_t end;
    };

    bool Owns(const void* pointer) const noexcept {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        for (const auto& chunk : _chunks)
            if (address >= chunk.begin && address < chunk.end) return true;
        return false;
    }
    void* Overflow(std::size_t bytes) {
        AddChunk(std::max(bytes + Alignment, 2 * (_chunks.back().end - _chunks.back().begin)));
        return Allocate(bytes);
    }
    void AddChunk(std::size_t bytes) {
        auto memory = std::make_unique_for_overwrite<std::byte[]>(bytes);
        const auto begin = reinterpret_cast<std::uintptr_t>(memory.get());
        _chunks.push_back({std::move(memory), begin, begin + bytes});
        _next = begin;
        _end = begin + bytes;
    }

    std::vector<Chunk> _chunks;
    std::uintptr_t _next = 0;
    std::uintptr_t _end = 0;
    bool _closed = false;
};

// Allocates from a document's arena, or from the heap when it has none. It only names the arena:
// the node it serves keeps the arena alive. A copy of a container takes the heap again, and
// containers never trade arenas on assignment, so arena memory stays inside its own node.
template <class T>
class RawAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    RawAllocator() noexcept = default;
    explicit RawAllocator(RawArena* arena) noexcept : _arena(arena) {}
    template <class U>
    RawAllocator(const RawAllocator<U>& other) noexcept : _arena(other.Arena()) {}

    T* allocate(std::size_t count) {
        const auto bytes = count * sizeof(T);
        return static_cast<T*>(_arena ? _arena->Allocate(bytes) : ::operator new(bytes));
    }
    void deallocate(T* pointer, std::size_t) noexcept {
        if (_arena)
            _arena->Free(pointer);
        else
            ::operator delete(pointer);
    }
    RawAllocator select_on_container_copy_construction() const noexcept { return {}; }

    RawArena* Arena() const noexcept { return _arena; }
    template <class U>
    bool operator==(const RawAllocator<U>& other) const noexcept {
        return _arena == other.Arena();
    }

private:
    RawArena* _arena = nullptr;
};

// The allocator of a parsed node's own block (its counts and the node): it holds the arena, so
// that the arena lives as long as any node carved from it.
template <class T>
class RawOwningAllocator {
public:
    using value_type = T;

    explicit RawOwningAllocator(std::shared_ptr<RawArena> arena) noexcept : _arena(std::move(arena)) {}
    template <class U>
    RawOwningAllocator(const RawOwningAllocator<U>& other) noexcept : _arena(other.Arena()) {}

    T* allocate(std::size_t count) { return static_cast<T*>(_arena->Allocate(count * sizeof(T))); }
    void deallocate(T* pointer, std::size_t) noexcept { _arena->Free(pointer); }

    const std::shared_ptr<RawArena>& Arena() const noexcept { return _arena; }
    template <class U>
    bool operator==(const RawOwningAllocator<U>& other) const noexcept {
        return _arena == other.Arena();
    }

private:
    std::shared_ptr<RawArena> _arena;
};

}  // namespace engine
