#include "LongWork.h"

#include "LongWorkPlatform.h"
#include "text/TextFile.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// Shorter work is not shown at all: it behaves as if nothing were there.
constexpr std::chrono::milliseconds showAfter = 500ms;
std::chrono::milliseconds shownAfter = showAfter;
// How often the windows are answered once the work shows: often enough for a bar that moves
// smoothly and a button that answers at once, seldom enough to cost the work nothing.
constexpr auto answerEvery = 30ms;

int runningWork = 0;

// Whole megabytes, with a space between thousands as Swedish writes them (no break inside).
std::string megabytes(std::uint64_t bytes)
{
    std::string digits = std::to_string(bytes / (1024 * 1024));
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), "\u00A0");
    return digits + " MB";
}

} // namespace

const char* WorkStopped::what() const noexcept
{
    return "Avbrutet";
}

LongWork::LongWork(const TMemo& memo, Kind kind, const std::filesystem::path& file)
    : memo_(memo), kind_(kind), file_(file)
{
    ++runningWork;
}

LongWork::~LongWork()
{
    platform_.reset();
    --runningWork;
}

LongWork::ShowAfter::ShowAfter(std::chrono::milliseconds wait)
{
    shownAfter = wait;
}

LongWork::ShowAfter::~ShowAfter()
{
    shownAfter = showAfter;
}

bool LongWork::running()
{
    return runningWork > 0;
}

LongWork::Texts LongWork::textsFor(Kind kind, const std::filesystem::path& file)
{
    const std::string name = skrivia::text::displayPath(file.filename());
    switch (kind) {
    case Kind::load:
        return {"Öppna", "Öppnar " + name, {}};
    case Kind::save:
        return {"Spara", "Sparar " + name,
                "Filen skrivs nu på sin plats och kan inte avbrytas utan att skadas. Inget går "
                "förlorat om du väntar."};
    case Kind::search:
        break;
    }
    return {};
}

LongWork::Shown LongWork::shownFor(std::uint64_t done, std::optional<std::uint64_t> total)
{
    if (!total)
        return {-1, megabytes(done)};
    const int percent = *total == 0 ? 100 : int(std::min(done, *total) * 100 / *total);
    return {percent, megabytes(done) + " av " + megabytes(*total)};
}

void LongWork::moved(std::uint64_t done, std::optional<std::uint64_t> total)
{
    const Clock::time_point now = Clock::now();
    if (!platform_) {
        if (now - begun_ < shownAfter)
            return;
        platform_ = std::make_unique<Platform>(memo_, kind_, textsFor(kind_, file_), stoppable_);
    } else if (now - answered_ < answerEvery) {
        return;
    }
    answered_ = now;
    platform_->show(shownFor(done, total));
    platform_->answer();
    if (stoppable_ && platform_->stopAsked())
        throw WorkStopped();
}

void LongWork::pastStopping()
{
    stoppable_ = false;
    if (platform_)
        platform_->pastStopping();
}
