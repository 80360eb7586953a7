// The Find dialog's search on a large page: findFirst in both case modes, with its match near
// the end and with none, beside a plain memchr scan of the same bytes (the speed of memory)
// and std::search of the same needle. And its worst needle: a run of "a" with a "b" in its
// middle, over lines of nothing but "a", beside memchr over those.
#include "text/Search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

using skrivia::text::CaseMode;
using skrivia::text::findFirst;

constexpr std::size_t textSize = 100'000'000;
constexpr std::string_view nearEndNeedle = "fladdermus";       // once, near the end
constexpr std::string_view absentNeedle = "flodh\xE4star";     // nowhere
constexpr std::string_view foldedNearEndNeedle = "FLADDERMUS"; // the same, to be folded
constexpr std::size_t placedAt = textSize / 100 * 99;
constexpr std::size_t adversarialRun = 127; // "a"s on each side of the needle's "b"

// A hand-written page in Windows-1252: tags and Swedish words in lines of about 70 bytes,
// CR LF between them, and the near-end needle once at 99 %. "fladder", "mus" and
// "Fladdermöss" come close to it without being it.
std::string makePage()
{
    // clang-format off
    static constexpr std::array<std::string_view, 32> words = {
        "<p>", "</p>", "<br>", "<a href=\"index.html\">", "</a>", "<b>", "</b>", "och", "att",
        "det", "som", "en", "p\xE5", "\xE4r", "f\xF6r", "med", "till", "Skrivia", "sidan", "webb",
        "text", "fil", "filen", "html", "\xD6ppna", "Stockholm", "f\xE5r", "kan", "fladder",
        "mus", "Fladderm\xF6ss", "<h1>Rubrik</h1>"};
    // clang-format on
    std::mt19937 random(1);
    std::string page;
    page.reserve(textSize + 128);
    std::size_t lineStart = 0;
    while (page.size() < textSize) {
        page += words[random() % words.size()];
        if (page.size() - lineStart > 70) {
            page += "\r\n";
            lineStart = page.size();
        } else {
            page += ' ';
        }
    }
    page.resize(textSize);
    page.replace(placedAt, nearEndNeedle.size(), nearEndNeedle);
    return page;
}

const std::string& page()
{
    static const std::string text = makePage();
    return text;
}

// 80-byte lines of "a", as make-corpus writes them: every position but a line's end begins a
// partial match of the adversarial needle.
const std::string& aLines()
{
    static const std::string text = [] {
        const std::string line = std::string(78, 'a') + "\r\n";
        std::string lines;
        lines.reserve(textSize);
        while (lines.size() < textSize)
            lines += line;
        lines.resize(textSize);
        return lines;
    }();
    return text;
}

const std::string& adversarialNeedle()
{
    static const std::string needle =
        std::string(adversarialRun, 'a') + 'b' + std::string(adversarialRun, 'a');
    return needle;
}

// Bytes scanned per iteration: up to the match, or all of them.
void reportScanned(benchmark::State& state, std::size_t position, std::size_t needleSize)
{
    const std::size_t scanned = position ? position - 1 + needleSize : page().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(scanned));
}

void findFirstOnPage(benchmark::State& state, std::string_view needle, CaseMode mode)
{
    const std::string& text = page();
    std::size_t position = 0;
    for (auto _ : state) {
        position = findFirst(text, needle, mode);
        benchmark::DoNotOptimize(position);
    }
    // The placed needle must be found where it was placed and nowhere before, the other never.
    const std::size_t expected = needle == absentNeedle ? 0 : placedAt + 1;
    if (position != expected)
        state.SkipWithError("the search did not find what the page holds");
    reportScanned(state, position, needle.size());
}

void memchrOn(benchmark::State& state, const std::string& (*text)())
{
    const std::string& bytes = text();
    for (auto _ : state) {
        const void* hit = std::memchr(bytes.data(), '\x01', bytes.size()); // a byte not in it
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void memchrOnPage(benchmark::State& state)
{
    memchrOn(state, page);
}

void memchrOnALines(benchmark::State& state)
{
    memchrOn(state, aLines);
}

void findAdversarialOnALines(benchmark::State& state, CaseMode mode)
{
    const std::string& text = aLines();
    std::size_t position = 1;
    for (auto _ : state) {
        position = findFirst(text, adversarialNeedle(), mode);
        benchmark::DoNotOptimize(position);
    }
    if (position != 0)
        state.SkipWithError("the search found a needle that the lines lack");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void stdSearchOnPage(benchmark::State& state, std::string_view needle)
{
    const std::string& text = page();
    std::size_t position = 0;
    for (auto _ : state) {
        const auto hit = std::search(text.begin(), text.end(), needle.begin(), needle.end());
        position = hit == text.end() ? 0 : std::size_t(hit - text.begin()) + 1;
        benchmark::DoNotOptimize(position);
    }
    reportScanned(state, position, needle.size());
}

// std::search with the ASCII fold written as its comparison, as a plain loop would do it.
void stdSearchFoldedOnPage(benchmark::State& state, std::string_view needle)
{
    const auto fold = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
    };
    const auto equal = [fold](char a, char b) { return fold(a) == fold(b); };
    const std::string& text = page();
    std::size_t position = 0;
    for (auto _ : state) {
        const auto hit = std::search(text.begin(), text.end(), needle.begin(), needle.end(), equal);
        position = hit == text.end() ? 0 : std::size_t(hit - text.begin()) + 1;
        benchmark::DoNotOptimize(position);
    }
    reportScanned(state, position, needle.size());
}

} // namespace

BENCHMARK_CAPTURE(findFirstOnPage, match_near_end, nearEndNeedle, CaseMode::Match)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFirstOnPage, fold_near_end, foldedNearEndNeedle, CaseMode::Fold)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFirstOnPage, match_none, absentNeedle, CaseMode::Match)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFirstOnPage, fold_none, absentNeedle, CaseMode::Fold)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(memchrOnPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findAdversarialOnALines, fold, CaseMode::Fold)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findAdversarialOnALines, match, CaseMode::Match)->Unit(benchmark::kMillisecond);
BENCHMARK(memchrOnALines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stdSearchOnPage, near_end, nearEndNeedle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stdSearchOnPage, none, absentNeedle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stdSearchFoldedOnPage, near_end, foldedNearEndNeedle)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stdSearchFoldedOnPage, none, absentNeedle)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
