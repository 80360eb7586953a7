#pragma once
// Holds one signal back from this thread for a while, so that the call it would have ended the
// program for fails instead.
#include <cerrno>

#include <pthread.h>
#include <signal.h>

namespace skrivia::text::platform {

// A signal that the kernel sends to the thread whose call it refuses ends the program by
// default, with the document unsaved. Blocked in this thread while the object lives, it lets
// the call fail with an error instead (EPIPE, EFBIG); the one the calls left pending is taken
// before the old mask returns, which keeps it from anyone, and the signal's action is never
// changed. One that was pending before is someone else's and stays.
class SignalHeld {
public:
    explicit SignalHeld(int signal) : number_(signal)
    {
        sigemptyset(&signal_);
        sigaddset(&signal_, signal);
        sigset_t pending;
        wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, signal) == 1;
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_) == 0;
    }
    SignalHeld(const SignalHeld&) = delete;
    SignalHeld& operator=(const SignalHeld&) = delete;
    ~SignalHeld()
    {
        if (!blocked_)
            return;
        const int savedErrno = errno;
        sigset_t pending;
        if (!wasPending_ && ::sigpending(&pending) == 0 && sigismember(&pending, number_) == 1) {
            int taken = 0;
            ::sigwait(&signal_, &taken); // pending, so it returns at once
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = savedErrno;
    }

private:
    int number_;
    sigset_t signal_;
    sigset_t previous_;
    bool wasPending_ = false;
    bool blocked_ = false;
};

} // namespace skrivia::text::platform
