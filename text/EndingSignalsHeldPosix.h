#pragma once
// Holds back the signals by which the system or the user ends the program (a logout or a
// shutdown's SIGTERM, a closed terminal's SIGHUP, Ctrl+C's SIGINT) while a save writes, so that
// no file is left half old and half new and no temporary file is left beside it.
#include <array>
#include <csignal>

#include <signal.h>

namespace skrivia::text::platform {

// While the object lives, each of these signals that would have ended the program or run a
// handler of someone else's is only noted; when it goes, every action is as it was, and each
// signal noted meanwhile is raised again and acted on as it would have been. One that was
// ignored stays ignored and is never touched. Blocking the signals would not do: they are sent
// to the process, and the kernel gives them to any thread that does not block them (the
// toolkit has threads of its own). What cannot be held (SIGKILL, a power cut) is not.
class EndingSignalsHeld {
public:
    EndingSignalsHeld()
    {
        for (std::size_t i = 0; i < held.size(); ++i) {
            noted_[i] = 0;
            struct sigaction noting {};
            noting.sa_handler = &note;
            noting.sa_flags = SA_RESTART;
            sigemptyset(&noting.sa_mask);
            for (const int other : held)
                sigaddset(&noting.sa_mask, other);
            taken_[i] = ::sigaction(held[i], nullptr, &previous_[i]) == 0 &&
                        previous_[i].sa_handler != SIG_IGN &&
                        ::sigaction(held[i], &noting, nullptr) == 0;
        }
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld()
    {
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (!taken_[i])
                continue;
            ::sigaction(held[i], &previous_[i], nullptr);
            if (noted_[i] != 0)
                ::raise(held[i]);
        }
    }

    static constexpr std::array<int, 3> held{SIGTERM, SIGHUP, SIGINT};

private:
    static void note(int signal)
    {
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (held[i] == signal)
                noted_[i] = 1;
        }
    }

    static inline volatile std::sig_atomic_t noted_[held.size()] = {};

    struct sigaction previous_[held.size()] = {};
    bool taken_[held.size()] = {};
};

} // namespace skrivia::text::platform
