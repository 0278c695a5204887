// The far and near heaps of a DOS program. Each block carries a small header
// with its size, so that freeing it gives the bytes back to the budget a test
// may have set, and the blocks are chained so that the memory a program still
// holds when it ends can be released, as DOS does.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dos.h"
#include "machine.h"

namespace {

// Near pointers are 16-bit: a near block is at most 65,535 bytes.
constexpr uint64_t nearBlockLimit = 0xFFFF;

enum class HeapKind : uint32_t { farHeap = 0xFA4, nearHeap = 0x4EA };

struct alignas(16) BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    uint64_t bytes;
    HeapKind kind;
};

BlockHeader* newestBlock = nullptr;

uint64_t& budgetOf(HeapKind kind) {
    pc::Heap& h = pc::machine().heap;
    return kind == HeapKind::farHeap ? h.farBudget : h.nearBudget;
}

uint64_t& inUseOf(HeapKind kind) {
    pc::Heap& h = pc::machine().heap;
    return kind == HeapKind::farHeap ? h.farInUse : h.nearInUse;
}

void* allocate(HeapKind kind, uint64_t bytes) {
    uint64_t& budget = budgetOf(kind);
    if (bytes > budget) return nullptr;
    void* raw = std::malloc(sizeof(BlockHeader) + bytes);
    if (!raw) return nullptr;
    auto* header = new (raw) BlockHeader{nullptr, newestBlock, bytes, kind};
    if (newestBlock) newestBlock->previous = header;
    newestBlock = header;
    if (budget != pc::Heap::unlimited) budget -= bytes;
    inUseOf(kind) += bytes;
    return header + 1;
}

void release(void* block) {
    if (!block) return;
    auto* header = static_cast<BlockHeader*>(block) - 1;
    uint64_t& budget = budgetOf(header->kind);
    if (budget != pc::Heap::unlimited) budget += header->bytes;
    inUseOf(header->kind) -= header->bytes;
    if (header->previous) header->previous->next = header->next;
    else newestBlock = header->next;
    if (header->next) header->next->previous = header->previous;
    std::free(header);
}

}  // namespace

namespace pc {

void releaseProgramMemory() {
    while (newestBlock) release(newestBlock + 1);
}

}  // namespace pc

namespace dos {

void* farmalloc(uint32_t bytes) { return allocate(HeapKind::farHeap, bytes); }

void farfree(void* block) { release(block); }

void* malloc(size_t bytes) {
    if (bytes > nearBlockLimit) return nullptr;
    return allocate(HeapKind::nearHeap, bytes);
}

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > nearBlockLimit / size) return nullptr;
    void* block = malloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void free(void* block) { release(block); }

}  // namespace dos
