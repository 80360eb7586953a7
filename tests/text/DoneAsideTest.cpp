// Work run aside while the window's thread answers: what it gives comes back, the caller hears
// between waits, and a stop raised there waits for the work before it goes on, since the work
// may use what the caller holds.
#include "text/DoneAside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using skrivia::text::doneAside;

TEST(DoneAside, GivesWhatTheWorkGaveAndAnswersMeanwhile)
{
    int answered = 0;
    const bool synced = doneAside(
        [] {
            std::this_thread::sleep_for(150ms);
            return true;
        },
        [&] { ++answered; }, 5ms);
    EXPECT_TRUE(synced);
    EXPECT_GE(answered, 1);
}

TEST(DoneAside, AStopRaisedBetweenComesOnceTheWorkIsDone)
{
    struct Stopped {};
    std::atomic<bool> workDone = false;
    bool doneWhenStopped = false;
    try {
        doneAside(
            [&] {
                std::this_thread::sleep_for(100ms);
                workDone = true;
                return true;
            },
            [] { throw Stopped(); }, 5ms);
    } catch (const Stopped&) {
        doneWhenStopped = workDone;
    }
    EXPECT_TRUE(doneWhenStopped);
}

} // namespace
