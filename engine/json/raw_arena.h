#pragma once

#include <algorithm>
#include <atomic>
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
// so the arena is never touched by two threads. It takes whole cache lines: a document read on
// several threads has an arena per thread, each written at every allocation.
//
// It counts its users itself (RawArenaHold, and each node's and list's block), so that handing
// the arena to a block costs one count and not a shared pointer's copies.
class alignas(64) RawArena {
public:
    RawArena(const RawArena&) = delete;
    RawArena& operator=(const RawArena&) = delete;

    void AddUser() noexcept { _users.fetch_add(1, std::memory_order_relaxed); }
    // The last user frees the arena.
    void Release() noexcept {
        if (_users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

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
    // Another arena lives at least as long as this one: a document read in pieces keeps each
    // piece's arena, whose texts its own nodes may hold.
    void Keep(RawArena& other) {
        _kept.reserve(_kept.size() + 1);
        other.AddUser();
        _kept.push_back(&other);
    }

private:
    friend class RawArenaHold;

    explicit RawArena(std::size_t firstChunk) { AddChunk(firstChunk); }
    ~RawArena() {
        for (auto* other : _kept) other->Release();
    }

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
    std::vector<RawArena*> _kept;
    std::uintptr_t _next = 0;
    std::uintptr_t _end = 0;
    std::atomic<std::size_t> _users{0};
    bool _closed = false;
};

// A reader's hold on an arena it makes.
class RawArenaHold {
public:
    explicit RawArenaHold(std::size_t firstChunk) : _arena(new RawArena(firstChunk)) { _arena->AddUser(); }
    RawArenaHold(RawArenaHold&& other) noexcept : _arena(other._arena) { other._arena = nullptr; }
    RawArenaHold& operator=(RawArenaHold&&) = delete;
    ~RawArenaHold() {
        if (_arena) _arena->Release();
    }

    RawArena& operator*() const noexcept { return *_arena; }
    RawArena* operator->() const noexcept { return _arena; }

private:
    RawArena* _arena;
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

// The allocator of a parsed node's own block (its counts and the node): the block is one of the
// arena's users, so that the arena lives as long as any node carved from it.
template <class T>
class RawOwningAllocator {
public:
    using value_type = T;

    explicit RawOwningAllocator(RawArena& arena) noexcept : _arena(&arena) {}
    template <class U>
    RawOwningAllocator(const RawOwningAllocator<U>& other) noexcept : _arena(other.Arena()) {}

    T* allocate(std::size_t count) {
        auto* block = static_cast<T*>(_arena->Allocate(count * sizeof(T)));
        _arena->AddUser();
        return block;
    }
    void deallocate(T* pointer, std::size_t) noexcept {
        _arena->Free(pointer);
        _arena->Release();
    }

    RawArena* Arena() const noexcept { return _arena; }
    template <class U>
    bool operator==(const RawOwningAllocator<U>& other) const noexcept {
        return _arena == other.Arena();
    }

private:
    RawArena* _arena;
};

}  // namespace engine
