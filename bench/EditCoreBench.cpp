// The edit control's core alone, without a widget: the memory a 100 MB line of TABs holds once
// the work ahead has laid it out; a keystroke and the re-layout of the shown rows at the end of
// a 10 MB line and at the start of 100 MB; the jumps to the end and back;
// a 1 MB paste without spaces, its undo, and typing inside a 300 KB run; the search over
// 100 MB in place beside a memchr scan of the same bytes.
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "edit/ViewSearch.h"

#include "edit/LineStarts.h"
#include "text/LoadedBytes.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

using skrivia::edit::ByteOffset;
using skrivia::edit::CaretMove;
using skrivia::edit::Editor;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;
using skrivia::edit::Subpixels;

constexpr std::size_t shownRows = 40;
constexpr std::size_t megabyte = 1'000'000;

// An average font: 7 pixels a byte, narrow and wide letters around it, rows of 900 pixels.
LayoutMetrics metrics()
{
    LayoutMetrics metrics;
    metrics.advance.fill(Subpixels(7));
    for (const unsigned char narrow : {'i', 'l', 'j', '.', ',', ' '})
        metrics.advance[narrow] = Subpixels(3);
    for (const unsigned char wide : {'m', 'w', 'M', 'W'})
        metrics.advance[wide] = Subpixels(11);
    metrics.tabWidth = Subpixels(8 * 7);
    metrics.wrapWidth = Subpixels(900);
    return metrics;
}

// Words of a page with tags, joined by spaces; lineLength 0 makes it one line.
std::string makePage(std::size_t size, std::size_t lineLength)
{
    static constexpr std::string_view words[] = {"<p>",   "</p>",   "<a href=\"index.html\">",
                                                 "</a>",  "och",    "att",
                                                 "det",   "som",    "p\xE5",
                                                 "\xE4r", "f\xF6r", "Skrivia",
                                                 "sidan", "webb",   "text",
                                                 "<b>",   "</b>",   "Stockholm"};
    std::mt19937 random(1);
    std::string page;
    page.reserve(size + 64);
    std::size_t lineStart = 0;
    while (page.size() < size) {
        page += words[random() % std::size(words)];
        if (lineLength != 0 && page.size() - lineStart > lineLength) {
            page += "\r\n";
            lineStart = page.size();
        } else {
            page += ' ';
        }
    }
    page.resize(size);
    return page;
}

// One view over an editor, as the widget will hold them.
struct View {
    explicit View(const std::string& text) : layout(editor.document(), metrics())
    {
        editor.setText(text);
    }

    void show()
    {
        layout.followCaret(editor.selection().caret, shownRows);
        benchmark::DoNotOptimize(layout.shownRows(shownRows));
    }

    void move(CaretMove how)
    {
        editor.move(how, false, layout, shownRows);
        show();
    }

    Editor editor;
    Layout layout;
};

const std::string& longLine()
{
    static const std::string text = makePage(10 * megabyte, 0);
    return text;
}

const std::string& largePage()
{
    static const std::string text = makePage(100 * megabyte, 70);
    return text;
}

void keystrokeAtEndOfLongLine(benchmark::State& state)
{
    View view(longLine());
    view.move(CaretMove::DocumentEnd);
    for (auto _ : state) {
        view.editor.type("x");
        view.show();
    }
}

void keystrokeAtStartOfLargePage(benchmark::State& state)
{
    View view(largePage());
    view.show();
    for (auto _ : state) {
        view.editor.type("x");
        view.show();
    }
}

// The first keystroke after a jump across the whole text: an insert there splits a piece,
// however far it lies from the last.
void keystrokeAfterJumpAcrossLargePage(benchmark::State& state)
{
    View view(largePage());
    bool atEnd = false;
    for (auto _ : state) {
        view.move(atEnd ? CaretMove::DocumentStart : CaretMove::DocumentEnd);
        atEnd = !atEnd;
        view.editor.type("x");
        view.show();
    }
}

// Ctrl+End then Ctrl+Home, each with the shown rows laid out; a fresh view each time, so the
// long line is laid out whole once per iteration.
void endThenHome(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>(text);
        view->show();
        state.ResumeTiming();
        view->move(CaretMove::DocumentEnd);
        view->move(CaretMove::DocumentStart);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void pasteRunThenUndo(benchmark::State& state)
{
    const std::string run(megabyte, 'x');
    View view(longLine());
    view.editor.select(ByteOffset(longLine().size() / 2), ByteOffset(longLine().size() / 2));
    view.show();
    for (auto _ : state) {
        view.editor.replaceSelection(run);
        view.show();
        view.editor.undo();
        view.show();
    }
}

void keystrokeInsideLongRun(benchmark::State& state)
{
    const std::string text = "<p>" + std::string(300'000, 'x') + "</p> och att det";
    View view(text);
    view.editor.select(ByteOffset(150'000), ByteOffset(150'000));
    view.show();
    for (auto _ : state) {
        view.editor.type("y");
        view.show();
    }
}

// The search for a needle that is nowhere, with the text in three pieces, one typed in the
// middle.
void findAbsentOnLargePage(benchmark::State& state)
{
    View view(largePage());
    view.editor.select(ByteOffset(largePage().size() / 2), ByteOffset(largePage().size() / 2));
    view.editor.type("x");
    for (auto _ : state) {
        const auto found =
            findFirst(view.editor.text(), "flodh\xE4star", skrivia::text::CaseMode::Fold);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(largePage().size()));
}

// The same search on the same bytes in one piece, as text::findFirst runs it.
void findAbsentInOnePiece(benchmark::State& state)
{
    const std::string& text = largePage();
    for (auto _ : state) {
        const auto found =
            skrivia::text::findFirst(text, "flodh\xE4star", skrivia::text::CaseMode::Fold);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void memchrOnLargePage(benchmark::State& state)
{
    const std::string& text = largePage();
    for (auto _ : state) {
        const void* hit = std::memchr(text.data(), '\x01', text.size());
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The process's peak resident memory so far, in megabytes.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A 100 MB line of TABs, seven to a row as in the program's window, loaded as a file is (its
// bytes read into the block that becomes the document's) and laid out ahead, as in a user's pause,
// until nothing is left: peak_MB beside text_MB is what its row starts cost.
void layOutAheadOfTabLine(benchmark::State& state)
{
    LayoutMetrics narrow = metrics();
    narrow.wrapWidth = Subpixels(7 * 56 + 20);
    const std::size_t size = 100 * megabyte;
    for (auto _ : state) {
        Editor editor;
        Layout layout(editor.document(), narrow);
        const std::size_t front = skrivia::edit::Document::spareFor(size);
        skrivia::text::LoadedBytes loaded{skrivia::text::MemoryBlock(front + size), front, size};
        std::memset(loaded.block.data() + front, '\t', size);
        skrivia::edit::LineStarts lines = skrivia::edit::scanLineStarts(loaded.text());
        editor.setText(std::move(loaded), std::move(lines));
        layout.shownRows(shownRows);
        std::size_t slices = 0;
        while (editor.workAhead(layout, std::size_t(2) << 20))
            ++slices;
        state.counters["rows"] = double(layout.rowCount());
        state.counters["slices"] = double(slices);
    }
    state.counters["text_MB"] = double(size) / double(1 << 20);
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(layOutAheadOfTabLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(keystrokeAtEndOfLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeAtStartOfLargePage)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeAfterJumpAcrossLargePage)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(endThenHome, long_line, longLine())->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(endThenHome, large_page, largePage())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(pasteRunThenUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeInsideLongRun)->Unit(benchmark::kMillisecond);
BENCHMARK(findAbsentOnLargePage)->Unit(benchmark::kMillisecond);
BENCHMARK(findAbsentInOnePiece)->Unit(benchmark::kMillisecond);
BENCHMARK(memchrOnLargePage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
