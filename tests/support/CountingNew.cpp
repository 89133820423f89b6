// CountingNew.cpp -- the global operator new and delete of programs that count allocations:
// malloc and free underneath, with a per-thread count while counting is on.
#include "tests/support/CountingNew.h"

#include "tests/support/StackTrace.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool Counting = false;
thread_local TNewCount Count;

// The stacks of the first counted calls, as return addresses.
constexpr int KeptStacks = 8;
constexpr int StackDepth = 24;
struct TStack {
    void* Frames[StackDepth];
    int Depth;
};
thread_local TStack Stacks[KeptStacks];
thread_local int StackCount = 0;
thread_local bool InBacktrace = false;

void KeepStack() {
    if (StackCount >= KeptStacks || InBacktrace) return;
    InBacktrace = true;
    TStack& s = Stacks[StackCount++];
    s.Depth = CaptureStack(s.Frames, StackDepth);
    InBacktrace = false;
}

} // namespace

void CountNew(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: do it before counting.
        void* frame[1];
        CaptureStack(frame, 1);
        StackCount = 0;
    }
    Counting = on;
}

TNewCount NewCount() {
    return Count;
}

std::string CountedStacks() {
    const bool was = Counting;
    Counting = false;
    std::string out;
    for (int i = 0; i < StackCount; ++i) {
        out += "allocation " + std::to_string(i + 1) + ":\n";
        out += DescribeStack(Stacks[i].Frames, Stacks[i].Depth);
    }
    Counting = was;
    return out;
}

// Not inlined, like the deletes below: the compiler would otherwise see malloc's memory given
// to free through new and delete and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (Counting) {
        ++Count.Calls;
        Count.Bytes += static_cast<long>(size);
        KeepStack();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The no-throw forms too: every new and delete of the program must meet in malloc and free (a
// library's no-throw new left to the sanitizer's allocator would be freed here by free).
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
