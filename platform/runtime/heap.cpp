// The far and near heaps of a DOS program. Each block carries a small header
// with its size, so that freeing it gives the bytes back to the budget a test
// may have set, and the blocks are chained, so that a power-on releases what
// a program still holds, as DOS does when it ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dos.h"
#include "machine/machine.h"
#include "runtime/heap.h"

namespace {

// Whatever the program still held goes before a power-on makes the record anew.
void releaseBlocks(pc::Heap& h) {
    while (h.newest) {
        pc::HeapBlock* next = h.newest->next;
        std::free(h.newest);
        h.newest = next;
    }
}

// Near pointers are 16-bit: a near block is at most 65,535 bytes.
constexpr uint64_t nearBlockLimit = 0xFFFF;

uint64_t& budgetOf(pc::Heap& h, bool far) { return far ? h.farBudget : h.nearBudget; }
uint64_t& inUseOf(pc::Heap& h, bool far) { return far ? h.farInUse : h.nearInUse; }

void* allocate(bool far, uint64_t bytes) {
    pc::Heap& h = pc::heap();
    uint64_t& budget = budgetOf(h, far);
    // The host's size_t may be 32 bits (WebAssembly): a block it cannot count is refused.
    if (bytes > budget || bytes > SIZE_MAX - sizeof(pc::HeapBlock)) return nullptr;
    void* raw = std::malloc(static_cast<size_t>(sizeof(pc::HeapBlock) + bytes));
    if (!raw) return nullptr;
    auto* block = new (raw) pc::HeapBlock{nullptr, h.newest, bytes, far};
    if (h.newest) h.newest->previous = block;
    h.newest = block;
    if (budget != pc::Heap::unlimited) budget -= bytes;
    inUseOf(h, far) += bytes;
    return block + 1;
}

void release(void* memory) {
    if (!memory) return;
    pc::Heap& h = pc::heap();
    auto* block = static_cast<pc::HeapBlock*>(memory) - 1;
    uint64_t& budget = budgetOf(h, block->far);
    if (budget != pc::Heap::unlimited) budget += block->bytes;
    inUseOf(h, block->far) -= block->bytes;
    if (block->previous) block->previous->next = block->next;
    else h.newest = block->next;
    if (block->next) block->next->previous = block->previous;
    std::free(block);
}

}  // namespace

namespace pc {

Heap& heap() { return powerOnState<Heap, releaseBlocks>(); }

}  // namespace pc

namespace dos {

void* farmalloc(uint32_t bytes) { return allocate(true, bytes); }

void farfree(void* block) { release(block); }

void* malloc(size_t bytes) {
    if (bytes > nearBlockLimit) return nullptr;
    return allocate(false, bytes);
}

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > nearBlockLimit / size) return nullptr;
    void* block = malloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void free(void* block) { release(block); }

}  // namespace dos
