#pragma once
// How a case times its operation: wall-clock milliseconds, repeated until the operation has
// taken the case's minimum time in all, or until the case's own deadline, whichever comes first.
#include <chrono>

struct Measured {
    double meanMs = 0;
    int iterations = 0;
};

struct Budget {
    double minMs;                                   // the operation's time to gather, at least
    std::chrono::steady_clock::time_point deadline; // no new iteration after this
};

template <typename Operation> double millisecondsOf(Operation&& operation)
{
    const auto before = std::chrono::steady_clock::now();
    operation();
    const auto elapsed = std::chrono::steady_clock::now() - before;
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// prepare runs before each iteration, off the clock; at least one iteration runs.
template <typename Prepare, typename Operation>
Measured measure(const Budget& budget, Prepare&& prepare, Operation&& operation)
{
    constexpr int mostIterations = 1000;
    double totalMs = 0;
    int iterations = 0;
    do {
        prepare();
        totalMs += millisecondsOf(operation);
        ++iterations;
    } while (totalMs < budget.minMs && iterations < mostIterations &&
             std::chrono::steady_clock::now() < budget.deadline);
    return {totalMs / iterations, iterations};
}

template <typename Operation> Measured measure(const Budget& budget, Operation&& operation)
{
    const auto nothing = [] {};
    return measure(budget, nothing, operation);
}
