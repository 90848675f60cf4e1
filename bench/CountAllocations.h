#pragma once
// Counts every allocation of a benchmark program, to show what a piece of
// work allocates. Include it in one source file of the program only.
#include <cstdlib>
#include <new>

inline long gAllocations = 0;

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
