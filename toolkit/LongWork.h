#pragma once
// Work of the edit area that may take long (a load, a save, a search), shown once it does.
// Past about half a second, a load or a save brings up a small modal window of the program
// over its window: what is done to which file, a bar of the bytes done (moving without a
// value where the total is not known, as for a FIFO) and a button "Avbryt"; the pointer shows
// work, and the windows are painted meanwhile. Esc or the button stops the work by raising
// WorkStopped from moved(), which leaves everything as it was and which the dispatch guard
// lets pass without a box: the user asked for it. Past stopping, the button is disabled and
// the window says that nothing is lost by waiting. A search shows only the pointer, and the
// windows are painted, with the user's input kept for after it.
//
// While any long work runs, the edit area holds still: it takes no input from anyone (a
// screen reader included) and does no work ahead that would move its bytes, for the work
// reads them where they lie.
#include "text/Progress.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class TMemo;

// Long work that the user stopped: no error, and nothing to show.
class WorkStopped : public std::exception {
public:
    const char* what() const noexcept override;
};

class LongWork final : public skrivia::text::Progress {
public:
    enum class Kind { load, save, search };
    // The texts of its window, UTF-8.
    struct Texts {
        std::string caption;
        std::string action; // what is done to which file
        std::string pastStopping;
    };

    LongWork(const TMemo& memo, Kind kind, const std::filesystem::path& file = {});
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    void moved(std::uint64_t done, std::optional<std::uint64_t> total) override;
    void pastStopping() override;

    // Some long work is running: the edit area holds still.
    static bool running();

    static Texts textsFor(Kind kind, const std::filesystem::path& file);
    // How far the work has come, as the window shows it: a percentage, or below 0 where the
    // total is not known, and the amount done in words (UTF-8), as "12 MB av 1 000 MB".
    struct Shown {
        int percent = -1;
        std::string amount;
    };
    static Shown shownFor(std::uint64_t done, std::optional<std::uint64_t> total);

    // For tests: while it lives, work shows itself after this wait rather than half a second,
    // so that work which cannot be slowed (a save to a fast disk) can be seen and stopped.
    class ShowAfter {
    public:
        explicit ShowAfter(std::chrono::milliseconds wait);
        ~ShowAfter();
        ShowAfter(const ShowAfter&) = delete;
        ShowAfter& operator=(const ShowAfter&) = delete;
    };

    // Each platform's window (its LongWorkPlatform.h): shown with the texts, told the bytes,
    // answers the windows' events, and says whether the user asked to stop.
    class Platform;

private:
    using Clock = std::chrono::steady_clock;

    const TMemo& memo_;
    Kind kind_;
    std::filesystem::path file_;
    Clock::time_point begun_ = Clock::now();
    Clock::time_point answered_ = begun_;
    bool stoppable_ = true;
    std::unique_ptr<Platform> platform_; // once the work has lasted long enough to show
};
