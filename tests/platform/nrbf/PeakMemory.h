#pragma once
#include <cstddef>

// Heap use of this test binary, counted by its own operator new and delete (PeakMemory.cpp), so a
// test can hold a reader to a memory bound.
namespace nrbftest {

class PeakMemory {
public:
    // Starts measuring from the bytes live now.
    PeakMemory();
    // The most bytes live at once since the start, above what was live at the start.
    size_t peakAbove() const;
    // Allocations beyond this many live bytes fail with std::bad_alloc, so a runaway reader
    // fails the test instead of the machine.
    static constexpr size_t kCap = size_t(3) << 30;

private:
    size_t start_;
};

} // namespace nrbftest
