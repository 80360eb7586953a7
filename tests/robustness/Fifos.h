#pragma once
// FIFOs as a test needs them: one that holds some bytes and no writer (it reads as those bytes
// and then the end), one whose writer never stops, and one that someone reads. Where no thread
// reads, only small texts: a pipe holds 64 KiB.
#include "NativeName.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void close()
    {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(nativeOf(path).c_str(), 0600) == 0;
}

// Opens the FIFO's reading end without waiting for a writer, so that a writer's open succeeds
// and what it writes stays in the pipe until someone reads it.
inline Fd holdReadEnd(const QString& fifo)
{
    return Fd(::open(nativeOf(fifo).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

// Puts the bytes in the FIFO and closes the writing end: a reader then gets those bytes and
// the end. They must fit in the pipe's buffer, and someone must hold the reading end.
inline bool fillAndClose(const QString& fifo, std::string_view bytes)
{
    Fd writer(::open(nativeOf(fifo).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    return writer.valid() &&
           ::write(writer.get(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

// A source that sends a piece every interval, count pieces (or without end), then the end.
// It holds the reading end until stop() or letGoOfReadEnd(), and stops once no one reads.
class PacedWriter {
public:
    static constexpr std::size_t endless = std::size_t(-1);

    PacedWriter(const QString& fifo, std::string piece, std::chrono::milliseconds every,
                std::size_t count = endless)
        : keeper_(holdReadEnd(fifo)),
          writer_(::open(nativeOf(fifo).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)),
          piece_(std::move(piece)), every_(every), count_(count)
    {
        if (!keeper_.valid() || !writer_.valid() || ::fcntl(writer_.get(), F_SETFL, 0) != 0)
            return;
        thread_ = std::thread([this] { feed(); });
    }
    PacedWriter(const PacedWriter&) = delete;
    PacedWriter& operator=(const PacedWriter&) = delete;
    ~PacedWriter() { stop(); }

    bool running() const { return thread_.joinable(); }
    std::size_t written() const { return written_; }
    // Once the reader has opened the FIFO, the keeper's end is no longer needed for the
    // writer's sake; closed, the writer ends when the reader goes.
    void letGoOfReadEnd() { keeper_.close(); }

    void stop()
    {
        stopping_ = true;
        keeper_.close();
        if (thread_.joinable())
            thread_.join();
    }

private:
    // SIGPIPE goes to the thread that wrote; blocked here, the write fails with EPIPE instead,
    // and the signal left pending goes with the thread.
    void feed()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (std::size_t sent = 0; sent < count_ && !stopping_; ++sent) {
            std::string_view rest = piece_;
            while (!rest.empty()) {
                const ssize_t put = ::write(writer_.get(), rest.data(), rest.size());
                if (put <= 0)
                    return;
                rest.remove_prefix(std::size_t(put));
                written_ += std::size_t(put);
            }
            std::this_thread::sleep_for(every_);
        }
        writer_.close(); // the reader sees the end
    }

    Fd keeper_;
    Fd writer_;
    std::string piece_;
    std::chrono::milliseconds every_;
    std::size_t count_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> written_{0};
    std::thread thread_;
};

// A writer that keeps the FIFO full for as long as anyone reads it: the endless source. Ends
// when the last reader has gone, which is when stop() lets go of the reading end it holds.
class EndlessWriter : public PacedWriter {
public:
    EndlessWriter(const QString& fifo, std::string pattern)
        : PacedWriter(fifo, std::move(pattern), std::chrono::milliseconds(0))
    {
    }
};

// What the FIFO holds now, without waiting for more: after a save has written it and closed
// its end, that is all it wrote.
inline std::string readWhatIsThere(const Fd& readEnd)
{
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(readEnd.get(), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(got));
    return bytes;
}
