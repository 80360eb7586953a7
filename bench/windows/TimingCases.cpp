#include "TimingCases.h"

#include "ShownMainWindow.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t noLimit = std::size_t(1) << 40;

double megabytes(const fs::path& file)
{
    return double(fs::file_size(file)) / 1e6;
}

// A window with the file loaded and its first view painted.
std::unique_ptr<ShownMainWindow> loaded(const fs::path& file)
{
    auto shown = std::make_unique<ShownMainWindow>();
    shown->memo().LoadFromFile(file);
    paintPending(shown->edit());
    return shown;
}

// The file read into fresh memory, with nothing in front and nothing done after: the least any
// reader does to have the bytes.
Floor floorRead(const Budget& budget, const fs::path& file)
{
    const auto noRoom = [](std::size_t) { return std::size_t(0); };
    return {"FloorRead", measure(budget, [&] {
                auto bytes = skrivia::text::loadTextFile(file, noLimit, noRoom);
                if (bytes.size == 0)
                    throw std::runtime_error("the floor read nothing");
            })};
}

std::size_t lineBreaks(std::string_view bytes)
{
    std::size_t lines = 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at))))) {
        ++lines;
        ++at;
    }
    return lines;
}

// Every line break found with memchr: a pass over the bytes that no search can do without.
Floor floorMemchr(const Budget& budget, const fs::path& file)
{
    const std::string bytes = skrivia::text::readTextFile(file, noLimit).bytes;
    volatile std::size_t counted = 0; // kept, so that the scan cannot be left out
    return {"FloorMemchr", measure(budget, [&] { counted = lineBreaks(bytes); })};
}

// Open: the file read, taken into the edit area of a window just shown, and its first view
// painted. Each load has a window of its own, made and closed off the clock.
CaseResult open(const Budget& budget, const fs::path& file)
{
    CaseResult result{megabytes(file), {}, {}, floorRead(budget, file)};
    std::unique_ptr<ShownMainWindow> shown;
    result.operation = measure(
        budget,
        [&] {
            shown.reset();
            shown = std::make_unique<ShownMainWindow>();
        },
        [&] {
            shown->memo().LoadFromFile(file);
            paintPending(shown->edit());
        });
    if (shown->memo().byteLength() == 0)
        throw std::runtime_error("the load left the edit area empty");
    return result;
}

// One character typed and its repaint; the first one after the load apart, as the first edit
// of the loaded text.
CaseResult keystroke(const Budget& budget, const fs::path& file, bool atEnd)
{
    const auto shown = loaded(file);
    const std::int64_t before = shown->memo().byteLength();
    shown->caretTo(atEnd ? before : 0);
    CaseResult result{megabytes(file), {}, millisecondsOf([&] { shown->type(L'x'); }), {}};
    result.operation = measure(budget, [&] { shown->type(L'x'); });
    if (shown->memo().byteLength() != before + 1 + result.operation.iterations)
        throw std::runtime_error("the keys typed did not all reach the text");
    return result;
}

// Ctrl+End from the start, with the rows to be laid out anew as after a load; and the first
// Ctrl+End after a fresh load where the user pauses before pressing it.
CaseResult ctrlEnd(const Budget& budget, const fs::path& file)
{
    CaseResult result{megabytes(file), {}, {}, {}};
    {
        const auto paused = loaded(file);
        paused->pauseAsAUser();
        result.pausedFirstMs = millisecondsOf([&] { paused->pressCtrlEnd(); });
        if (paused->memo().SelStart() != paused->memo().byteLength())
            throw std::runtime_error("Ctrl+End did not reach the end of the text");
    }
    const auto shown = loaded(file);
    result.operation = measure(
        budget,
        [&] {
            shown->caretTo(0);
            shown->forgetLayout();
        },
        [&] { shown->pressCtrlEnd(); });
    if (shown->memo().SelStart() != shown->memo().byteLength())
        throw std::runtime_error("Ctrl+End did not reach the end of the text");
    return result;
}

// Find Next through the main window's own handler, which searches with the toolkit's
// findInMemo: the search over the whole text where it lies, the selection of the match near
// the end and the repaint. A first press finds the rows as a load leaves them; a repeated one
// finds the match's rows laid out.
CaseResult findNext(const Budget& budget, const fs::path& file, bool firstPress)
{
    const auto shown = loaded(file);
    TMemo& memo = shown->memo();
    memo.setSelStart(std::max<std::int64_t>(0, memo.byteLength() - 100));
    memo.setSelText(" Slutmark\xF6ren ");                          // document bytes: Windows-1252
    shown->form().FindDialog1->setFindText(Utf8Text("slutmark\xC3\xB6ren")); // as typed
    shown->form().FindDialog1->setOptions(frDown);
    CaseResult result{megabytes(file), {}, {}, floorMemchr(budget, file)};
    result.operation = measure(
        budget,
        [&] {
            if (firstPress) {
                shown->caretTo(0);
                shown->forgetLayout();
            }
        },
        [&] {
            shown->form().FindDialog1Find();
            paintPending(shown->edit());
        });
    if (memo.SelLength() == 0)
        throw std::runtime_error("the match near the end was not selected");
    return result;
}

// A full repaint of the view, with the caret in the middle of the text.
CaseResult repaint(const Budget& budget, const fs::path& file)
{
    const auto shown = loaded(file);
    shown->caretTo(shown->memo().byteLength() / 2);
    return {megabytes(file), measure(budget, [&] { shown->repaint(); }), {}, {}};
}

// A case is asked for by its whole name, or by its operation for every file it runs on.
bool asksFor(const std::string& asked, const TimingCase& timingCase)
{
    const std::string& name = timingCase.name;
    return name == asked || name.substr(0, name.find('/')) == asked;
}

} // namespace

std::vector<TimingCase> timingCases(const TimingOptions& options)
{
    const fs::path page = options.corpus / options.page;
    const fs::path line = options.corpus / options.line;
    const auto on = [](const std::string& operation, const std::string& file) {
        return operation + "/" + file;
    };
    return {
        {on("Load", options.page), [=](const Budget& b) { return open(b, page); }},
        {on("Load", options.line), [=](const Budget& b) { return open(b, line); }},
        {on("KeystrokeAtEnd", options.line),
         [=](const Budget& b) { return keystroke(b, line, true); }},
        {on("KeystrokeAtStart", options.page),
         [=](const Budget& b) { return keystroke(b, page, false); }},
        {on("CtrlEnd", options.page), [=](const Budget& b) { return ctrlEnd(b, page); }},
        {on("CtrlEnd", options.line), [=](const Budget& b) { return ctrlEnd(b, line); }},
        {on("FindNextFirstPress", options.page),
         [=](const Budget& b) { return findNext(b, page, true); }},
        {on("FindNextMatchNearEnd", options.page),
         [=](const Budget& b) { return findNext(b, page, false); }},
        {on("Repaint", options.page), [=](const Budget& b) { return repaint(b, page); }},
        {on("Repaint", options.line), [=](const Budget& b) { return repaint(b, line); }},
    };
}

std::vector<TimingCase> selectedCases(const TimingOptions& options)
{
    std::vector<TimingCase> all = timingCases(options);
    for (const std::string& asked : options.cases) {
        if (std::none_of(all.begin(), all.end(),
                         [&](const TimingCase& c) { return asksFor(asked, c); }))
            throw std::invalid_argument("no case is named " + asked + " (--list names them)");
    }
    if (!options.cases.empty()) {
        std::erase_if(all, [&](const TimingCase& c) {
            return std::none_of(options.cases.begin(), options.cases.end(),
                                [&](const std::string& asked) { return asksFor(asked, c); });
        });
    }
    return all;
}
