#pragma once
// While one of these lives, every allocation of the program's own C++ code fails with
// std::bad_alloc, as on a machine without memory; the system's own code, which allocates
// without operator new, goes on. The test program replaces the global operator new for it.
class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
