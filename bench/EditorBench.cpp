// How the editor copes with large files and long lines, beside the floor of the machine: the
// same bytes read into memory, scanned with memchr, converted, and written with an fsync. All
// but the floors go through the real edit area, TMemo's MemoWidget in a shown window: keys are
// real key events sent to the widget, and every timed operation ends with its repaint.
#include "BenchSupport.h"

#include "TApplication.h"
#include "TFindDialog.h"
#include "TMemo.h"
#include "Unit1.h"
#include "qt/FormPlatform.h"
#include "qt/MemoPlatform.h"
#include "text/LineBreaks.h"
#include "text/TextFile.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::CorpusFile;

constexpr std::size_t noLimit = std::size_t(1) << 40;
constexpr int memoWidth = 529;
constexpr int memoHeight = 313;

// An edit area shown on its own, the size it has in the main window, in an active window so
// that it has the focus and its caret blinks as it does for the user.
struct ShownMemo {
    TForm form{"TForm", EmbeddedForm{}}; // never built: a window with a bare client area
    QMainWindow& host = form.platform().window();
    TMemo memo{form};

    ShownMemo()
    {
        host.resize(memoWidth, memoHeight);
        widget()->setGeometry(0, 0, memoWidth, memoHeight);
        host.show();
        host.activateWindow();
        if (!QTest::qWaitForWindowActive(&host))
            qWarning("the benchmark's window did not become active");
        widget()->setFocus();
        bench::drainEvents(&host);
    }

    explicit ShownMemo(const CorpusFile& file) : ShownMemo()
    {
        memo.LoadFromFile(file.path);
        bench::drainEvents(widget());
    }

    QWidget* widget() const { return &memo.platform().edit(); }

    // The caret at offset, scrolled into view and drawn, before the clock starts.
    void caretTo(qint64 offset)
    {
        memo.setSelStart(offset);
        memo.setSelLength(0);
        bench::drainEvents(widget());
    }

    // The layout of every line forgotten, as after a load: a resize by one pixel changes the
    // wrap width, and the rows are laid out anew when next needed.
    void forgetLayout()
    {
        narrow_ = !narrow_;
        widget()->resize(memoWidth - (narrow_ ? 1 : 0), memoHeight);
        bench::drainEvents(widget());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget(), key, modifiers);
        bench::drainEvents(widget());
    }

private:
    bool narrow_ = false;
};

// Wall-clock milliseconds of one call, for the first of a kind, which the loop's mean hides.
template <typename Operation>
double millisecondsOf(Operation operation)
{
    const auto before = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// A person's pause between one action and the next (opening a file and pressing a key, a jump
// and the first character typed there): a quarter of a second, with the event loop running
// as it does for the user, so that the work left for a pause has its chance.
constexpr int userPauseMilliseconds = 250;

// The first of an operation after a fresh load of file and a user's pause, in milliseconds:
// prepare puts the caret where the user would, then the pause, then the timed operation.
template <typename Prepare, typename Operation>
double firstAfterPause(const CorpusFile& file, Prepare prepare, Operation operation)
{
    ShownMemo shown(file); // gone before the caller loads its own, so the peak is one text's
    prepare(shown);
    QTest::qWait(userPauseMilliseconds);
    return millisecondsOf([&] { operation(shown); });
}

// The empty program: the baseline of the peak memory column.
void emptyMemo(benchmark::State& state)
{
    ShownMemo shown;
    for (auto _ : state)
        shown.widget()->repaint();
    state.counters["peak_MB"] = bench::peakMegabytes();
}

// The first time a process takes this much memory, the machine may pay for pages it has never
// given out before (a virtual machine's host backs them on first touch: seconds for 1 GB, in
// one run and not the next). The load and its floor each pay that once, off the clock.
void firstTouch(const CorpusFile& file)
{
    const auto noRoom = [](std::size_t) { return std::size_t(0); };
    auto bytes = skrivia::text::loadTextFile(file.path, noLimit, noRoom);
    benchmark::DoNotOptimize(bytes.block.data());
}

// Open: the file read, taken into the edit area, and its first view painted. A load that the
// edit area refuses (too little memory for its shape) is this row's error.
void load(benchmark::State& state, const CorpusFile& file)
{
    firstTouch(file);
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownMemo>();
        state.ResumeTiming();
        try {
            shown->memo.LoadFromFile(file.path);
        } catch (const std::exception& refused) {
            state.SkipWithError(refused.what());
            break;
        }
        bench::drainEvents(shown->widget());
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
    bench::reportSize(state, file.size);
}

void save(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown(file);
    const auto target = std::filesystem::temp_directory_path() / ("skrivia-bench-" + file.name);
    for (auto _ : state)
        shown.memo.SaveToFile(target);
    std::filesystem::remove(target);
    bench::reportSize(state, file.size);
}

void floorRead(benchmark::State& state, const CorpusFile& file)
{
    // Into fresh memory with nothing in front: the least any reader does to have the bytes.
    const auto noRoom = [](std::size_t) { return std::size_t(0); };
    firstTouch(file);
    for (auto _ : state) {
        auto bytes = skrivia::text::loadTextFile(file.path, noLimit, noRoom);
        benchmark::DoNotOptimize(bytes.block.data());
    }
    bench::reportSize(state, file.size);
}

void floorMemchr(benchmark::State& state, const CorpusFile& file)
{
    const std::string bytes = skrivia::text::readTextFile(file.path, noLimit).bytes;
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* at = bytes.data();
        const char* end = at + bytes.size();
        while ((at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at))))) {
            ++lines;
            ++at;
        }
        benchmark::DoNotOptimize(lines);
    }
    bench::reportSize(state, file.size);
}

void floorConvert(benchmark::State& state, const CorpusFile& file)
{
    const std::string bytes = skrivia::text::readTextFile(file.path, noLimit).bytes;
    for (auto _ : state) {
        auto converted = skrivia::text::convertLineBreaks(bytes);
        benchmark::DoNotOptimize(converted.data());
    }
    bench::reportSize(state, file.size);
}

// The least a durable save does: the same bytes written to a new file beside the save's
// target, and flushed to the disk.
void floorWrite(benchmark::State& state, const CorpusFile& file)
{
    const std::string bytes = skrivia::text::readTextFile(file.path, noLimit).bytes;
    const auto target = std::filesystem::temp_directory_path() / ("skrivia-bench-floor-" + file.name);
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            state.SkipWithError("cannot create the floor's file");
            break;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (put <= 0)
                break;
            done += std::size_t(put);
        }
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (done != bytes.size() || !synced) {
            state.SkipWithError("the floor's write failed");
            break;
        }
    }
    std::filesystem::remove(target);
    bench::reportSize(state, file.size);
}

// One character typed through a real key event, and the repaint after it. The first one after
// the load is reported apart (first_ms): it is the first edit of the loaded text; and the first
// after a fresh load where the user pauses before typing (paused_first_ms).
void keystroke(benchmark::State& state, const CorpusFile& file, bool atEnd)
{
    state.counters["paused_first_ms"] = firstAfterPause(
        file, [atEnd](ShownMemo& shown) { shown.caretTo(atEnd ? shown.memo.byteLength() : 0); },
        [](ShownMemo& shown) { shown.press(Qt::Key_X); });
    ShownMemo shown(file);
    shown.caretTo(atEnd ? shown.memo.byteLength() : 0);
    state.counters["first_ms"] = millisecondsOf([&] { shown.press(Qt::Key_X); });
    for (auto _ : state)
        shown.press(Qt::Key_X);
    bench::reportSize(state, file.size);
}

// Ctrl+End from the start, with the layout as a fresh load leaves it, and Ctrl+Home back from
// the end: each timed on its own, with its repaint. The first press after the load is reported
// apart (first_ms), and the first after a fresh load and a user's pause (paused_first_ms).
void jump(benchmark::State& state, const CorpusFile& file, bool toEnd)
{
    const Qt::Key key = toEnd ? Qt::Key_End : Qt::Key_Home;
    state.counters["paused_first_ms"] = firstAfterPause(
        file, [toEnd](ShownMemo& shown) { shown.caretTo(toEnd ? 0 : shown.memo.byteLength()); },
        [key](ShownMemo& shown) { shown.press(key, Qt::ControlModifier); });
    ShownMemo shown(file);
    if (!toEnd)
        shown.caretTo(shown.memo.byteLength());
    state.counters["first_ms"] = millisecondsOf([&] { shown.press(key, Qt::ControlModifier); });
    for (auto _ : state) {
        state.PauseTiming();
        shown.caretTo(toEnd ? 0 : shown.memo.byteLength());
        if (toEnd)
            shown.forgetLayout();
        state.ResumeTiming();
        shown.press(key, Qt::ControlModifier);
    }
    const qint64 expected = toEnd ? shown.memo.byteLength() : 0;
    if (shown.memo.SelStart() != expected)
        state.SkipWithError("the jump did not reach its end of the text");
    bench::reportSize(state, file.size);
}

// Ctrl+End from the start of a fresh load, and a key 100 ms later, the event loop running
// between as it does while a user moves a hand: the time is the Ctrl+End's with its repaint,
// and the key's with its repaint is first_ms. Nothing is done ahead for the document: the key
// splits a piece, however far the end lies from the start.
void ctrlEndThenKey(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown(file);
    shown.caretTo(0);
    for (auto _ : state) {
        const double ctrlEnd =
            millisecondsOf([&] { shown.press(Qt::Key_End, Qt::ControlModifier); });
        state.SetIterationTime(ctrlEnd / 1000.0);
        QTest::qWait(100);
        state.counters["first_ms"] = millisecondsOf([&] { shown.press(Qt::Key_X); });
    }
    if (shown.memo.SelStart() != shown.memo.byteLength())
        state.SkipWithError("the key did not land at the end of the text");
    bench::reportSize(state, file.size);
}

// Page Down from the start, press after press further down, each with its repaint; the first
// press after the load is reported apart (first_ms).
void pageDown(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown(file);
    shown.caretTo(0);
    state.counters["first_ms"] = millisecondsOf([&] { shown.press(Qt::Key_PageDown); });
    const qint64 afterFirst = shown.memo.SelStart();
    for (auto _ : state)
        shown.press(Qt::Key_PageDown);
    if (afterFirst == 0 || shown.memo.SelStart() <= afterFirst)
        state.SkipWithError("Page Down did not move the caret down");
    else if (shown.memo.SelStart() == shown.memo.byteLength())
        state.SkipWithError("Page Down reached the end of the text: the last presses moved nothing");
    bench::reportSize(state, file.size);
}

// A full repaint of the view, without any change before it.
void repaint(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown(file);
    shown.caretTo(shown.memo.byteLength() / 2);
    for (auto _ : state)
        shown.widget()->repaint();
    bench::reportSize(state, file.size);
}

QString runWithoutSpaces(qsizetype length)
{
    return QString(length, QLatin1Char('x'));
}

// Ctrl+V of a 1 MB run without spaces into the middle of the line, and Ctrl+Z of it, each
// timed on its own with its repaint; the undo brings back the loaded text. The first paste
// and its undo after the load are reported apart (first_ms).
void pasteRun(benchmark::State& state, const CorpusFile& file, bool timeUndo)
{
    ShownMemo shown(file);
    const qint64 loaded = shown.memo.byteLength();
    QGuiApplication::clipboard()->setText(runWithoutSpaces(1'000'000));
    shown.caretTo(loaded / 2);
    const double firstPaste = millisecondsOf([&] { shown.press(Qt::Key_V, Qt::ControlModifier); });
    const double firstUndo = millisecondsOf([&] { shown.press(Qt::Key_Z, Qt::ControlModifier); });
    state.counters["first_ms"] = timeUndo ? firstUndo : firstPaste;
    for (auto _ : state) {
        if (timeUndo)
            state.PauseTiming();
        shown.press(Qt::Key_V, Qt::ControlModifier);
        if (timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        if (shown.memo.byteLength() != loaded + 1'000'000) {
            state.SkipWithError("Ctrl+V did not paste the run");
            break;
        }
        shown.press(Qt::Key_Z, Qt::ControlModifier);
        if (!timeUndo)
            state.ResumeTiming();
    }
    if (shown.memo.byteLength() != loaded)
        state.SkipWithError("Ctrl+Z did not bring back the loaded text");
    bench::reportSize(state, file.size);
}

// A keystroke in the middle of a 300 KB run without spaces that Ctrl+V put into the text.
void keystrokeInPastedRun(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown(file);
    const qint64 at = shown.memo.byteLength() / 2;
    QGuiApplication::clipboard()->setText(runWithoutSpaces(300'000));
    shown.caretTo(at);
    shown.press(Qt::Key_V, Qt::ControlModifier);
    shown.caretTo(at + 150'000);
    for (auto _ : state)
        shown.press(Qt::Key_Y);
    bench::reportSize(state, file.size);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the paints of the edit area, to show that its caret blinked while it idled.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The file shown and focused, nothing typed: the processor time the process takes meanwhile,
// as a share of one core. The wait is an event loop that sleeps until its timer, as the
// program's own does; QTest::qWait would wake every 10 ms and add its own polling.
void idle(benchmark::State& state, const CorpusFile& file)
{
    constexpr int idleMilliseconds = 3000;
    ShownMemo shown(file);
    shown.caretTo(0);
    PaintCounter counter;
    shown.widget()->installEventFilter(&counter);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(idleMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += cpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    }
    shown.widget()->removeEventFilter(&counter);
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    state.counters["paints"] = counter.paints;
    state.counters["focused"] = shown.widget()->hasFocus() ? 1 : 0;
    state.counters["blink_ms"] = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    bench::reportSize(state, file.size);
}

// Presses OK on every "not found" box as soon as it shows, so that a search without a match
// can be timed through the real handler.
class BoxCloser : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

struct Search {
    const char* name;
    std::string needle; // as typed: UTF-8
    bool match;         // whether the needle is the mark placed near the end
    bool matchCase;
    bool firstPress;
};

// Find Next through the main window's own handler: the search over the whole text where it
// lies, the selection of the match (or the not-found box) and the repaint. A first press finds
// the view's layout as a load leaves it; a repeated one finds the match's rows laid out.
void findNext(benchmark::State& state, const CorpusFile& file, const Search& search)
{
    auto form = createForm<TForm1>();
    QMainWindow& window = form->platform().window();
    window.show();
    form->Memo1->LoadFromFile(file.path);
    form->Memo1->setSelStart(form->Memo1->byteLength() - 100);
    form->Memo1->setSelText(" Slutmark\xF6ren "); // document bytes: Windows-1252
    form->FindDialog1->setFindText(Utf8Text(search.needle));
    form->FindDialog1->setOptions(search.matchCase ? TFindOptions(frDown | frMatchCase)
                                                   : TFindOptions(frDown));
    BoxCloser closer;
    qApp->installEventFilter(&closer);
    QWidget* memo = &form->Memo1->platform().edit();
    const QSize size = memo->size();
    bool narrow = false;
    bench::drainEvents(&window);
    for (auto _ : state) {
        if (search.firstPress) {
            state.PauseTiming();
            form->Memo1->setSelStart(0);
            form->Memo1->setSelLength(0);
            narrow = !narrow;
            memo->resize(size.width() - (narrow ? 1 : 0), size.height());
            bench::drainEvents(memo);
            state.ResumeTiming();
        }
        form->FindDialog1Find();
        bench::drainEvents(memo);
    }
    qApp->removeEventFilter(&closer);
    if (search.match && !search.matchCase && form->Memo1->SelLength() == 0)
        state.SkipWithError("the match near the end was not selected");
    bench::reportSize(state, file.size);
}

// The searches over the 100 MB page, for the mark placed near its end or for words it lacks.
std::vector<Search> pageSearches()
{
    const std::string mark = "slutmark\xC3\xB6ren";
    const std::string absent = "finns inte h\xC3\xA4r";
    return {{"FindNextFirstPress", mark, true, false, true},
            {"FindNextMatchNearEnd", mark, true, false, false},
            {"FindNextMatchNearEndMatchCase", mark, true, true, false},
            {"FindNextNoMatch", absent, false, false, false},
            {"FindNextNoMatchMatchCase", absent, false, true, false}};
}

// Over lines of nothing but "a", a needle of a run of "a" with one "b" in its middle: every
// position begins a partial match, which fails only at the line's end or at the "b".
std::vector<Search> adversarialSearches()
{
    const std::string needle = std::string(127, 'a') + 'b' + std::string(127, 'a');
    return {{"FindNextAdversarial", needle, false, false, false},
            {"FindNextAdversarialMatchCase", needle, false, true, false}};
}

void registerSearches(const CorpusFile& file, const std::vector<Search>& searches)
{
    for (const Search& search : searches) {
        auto* registered = benchmark::RegisterBenchmark((std::string(search.name) + "/" + file.name).c_str(),
                                                        findNext, file, search);
        registered->Unit(benchmark::kMillisecond);
        if (search.firstPress)
            registered->Iterations(20);
    }
}

// Open with its floors, the read and the memchr scan, on every file; save, conversion and write
// on all but the large ones, which are there for their load (and a search's floor) alone.
void registerFileOperations(const CorpusFile& file)
{
    const auto unit = benchmark::kMillisecond;
    // A large file's load takes a good part of a second: a few of them, so that one slow
    // moment of the machine is not the whole row. A load of many gigabytes costs what the
    // system's fresh memory costs at that moment, which varies by half or more from one
    // load to the next on a virtual machine: at least three of those.
    const bool huge = file.size >= (std::size_t(4) << 30);
    const double seconds = huge ? 12.0 : file.large ? 3.0 : 0.5;
    benchmark::RegisterBenchmark(("Load/" + file.name).c_str(), load, file)->Unit(unit)->MinTime(seconds);
    benchmark::RegisterBenchmark(("FloorRead/" + file.name).c_str(), floorRead, file)
        ->Unit(unit)
        ->MinTime(seconds);
    benchmark::RegisterBenchmark(("FloorMemchr/" + file.name).c_str(), floorMemchr, file)->Unit(unit);
    if (file.large)
        return;
    benchmark::RegisterBenchmark(("Save/" + file.name).c_str(), save, file)->Unit(unit);
    benchmark::RegisterBenchmark(("FloorConvert/" + file.name).c_str(), floorConvert, file)->Unit(unit);
    benchmark::RegisterBenchmark(("FloorWrite/" + file.name).c_str(), floorWrite, file)->Unit(unit);
}

void registerAll()
{
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("EmptyMemo", emptyMemo)->Unit(unit);
    const auto named = [](const std::string& name, std::initializer_list<const char*> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const CorpusFile& file : bench::corpus())
        registerFileOperations(file);
    for (const CorpusFile& file : bench::corpus()) {
        const std::string& name = file.name;
        const bool longLine = named(name, {"minified-5mb.html", "minified-10mb.html", "minified-100mb.html"});
        // The last line of the 1 GB and 10 GB pages is a short one, with the whole page before
        // it.
        const bool largePage = named(name, {"html-1gb.html", "html-10gb.html"});
        if (longLine || largePage)
            benchmark::RegisterBenchmark(("KeystrokeAtEnd/" + name).c_str(), keystroke, file, true)
                ->Unit(unit);
        if (largePage)
            benchmark::RegisterBenchmark(("CtrlEndThenKey/" + name).c_str(), ctrlEndThenKey, file)
                ->Unit(unit)
                ->UseManualTime()
                ->Iterations(1);
        if (name == "html-100mb.html")
            benchmark::RegisterBenchmark(("KeystrokeAtStart/" + name).c_str(), keystroke, file, false)
                ->Unit(unit);
        if (named(name, {"html-100mb.html", "minified-10mb.html", "minified-100mb.html"})) {
            // A fixed count: each press has a relayout or a scroll before it, off the clock.
            benchmark::RegisterBenchmark(("CtrlEnd/" + name).c_str(), jump, file, true)
                ->Unit(unit)
                ->Iterations(20);
            benchmark::RegisterBenchmark(("CtrlHome/" + name).c_str(), jump, file, false)
                ->Unit(unit)
                ->Iterations(20);
            benchmark::RegisterBenchmark(("Repaint/" + name).c_str(), repaint, file)->Unit(unit);
        }
        if (name == "minified-100mb.html")
            benchmark::RegisterBenchmark(("PageDown/" + name).c_str(), pageDown, file)->Unit(unit);
        if (name == "minified-10mb.html") {
            benchmark::RegisterBenchmark(("PasteRun1MB/" + name).c_str(), pasteRun, file, false)
                ->Unit(unit);
            benchmark::RegisterBenchmark(("UndoPasteRun1MB/" + name).c_str(), pasteRun, file, true)
                ->Unit(unit);
            benchmark::RegisterBenchmark(("KeystrokeInPastedRun300KB/" + name).c_str(),
                                         keystrokeInPastedRun, file)
                ->Unit(unit);
            benchmark::RegisterBenchmark(("Idle/" + name).c_str(), idle, file)->Unit(unit)->Iterations(1);
        }
        if (name == "html-100mb.html")
            registerSearches(file, pageSearches());
        if (name == "a-lines-100mb.txt")
            registerSearches(file, adversarialSearches());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
