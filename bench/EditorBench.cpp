// How the editor copes with large files and long lines, beside the floor of the machine: the
// same bytes read into memory, scanned with memchr, converted, and handed to a bare
// QPlainTextEdit.
#include "BenchSupport.h"

#include "TApplication.h"
#include "TFindDialog.h"
#include "TMemo.h"
#include "Unit1.h"
#include "text/LineBreaks.h"
#include "text/TextFile.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

using bench::CorpusFile;

constexpr std::size_t noLimit = std::size_t(1) << 40;

// An edit area shown on its own, the size it has in the main window.
struct ShownMemo {
    QWidget host;
    TMemo memo{&host};

    ShownMemo()
    {
        host.resize(529, 313);
        memo.widget()->setGeometry(0, 0, 529, 313);
        host.show();
        bench::drainEvents(&host);
    }
};

void load(benchmark::State& state, const CorpusFile& file)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownMemo>();
        state.ResumeTiming();
        shown->memo.LoadFromFile(QString::fromStdString(file.path.string()));
        bench::drainEvents(shown->memo.widget());
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
    bench::reportSize(state, file.size);
}

void save(benchmark::State& state, const CorpusFile& file)
{
    ShownMemo shown;
    shown.memo.LoadFromFile(QString::fromStdString(file.path.string()));
    const auto target = std::filesystem::temp_directory_path() / ("skrivia-bench-" + file.name);
    for (auto _ : state)
        shown.memo.SaveToFile(QString::fromStdString(target.string()));
    std::filesystem::remove(target);
    bench::reportSize(state, file.size);
}

void floorRead(benchmark::State& state, const CorpusFile& file)
{
    for (auto _ : state) {
        auto bytes = skrivia::text::readTextFile(file.path, noLimit);
        benchmark::DoNotOptimize(bytes.bytes.data());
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

void floorSetPlainText(benchmark::State& state, const CorpusFile& file)
{
    const std::string bytes = skrivia::text::readTextFile(file.path, noLimit).bytes;
    const QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QPlainTextEdit>();
        edit->resize(529, 313);
        edit->show();
        bench::drainEvents(edit.get());
        state.ResumeTiming();
        edit->setPlainText(text);
        bench::drainEvents(edit.get());
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
    bench::reportSize(state, file.size);
}

// One character typed through a real key event, and the repaint after it.
void keystroke(benchmark::State& state, const CorpusFile& file, bool atEnd)
{
    ShownMemo shown;
    shown.memo.LoadFromFile(QString::fromStdString(file.path.string()));
    shown.memo.setSelStart(atEnd ? shown.memo.byteLength() : 0);
    shown.memo.widget()->setFocus();
    bench::drainEvents(shown.memo.widget());
    for (auto _ : state) {
        QTest::keyClick(shown.memo.widget(), Qt::Key_X);
        bench::drainEvents(shown.memo.widget());
    }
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

// Find Next through the main window's own handler: the whole text read from the edit area,
// the search, and the selection of the match (or the not-found box).
void findNext(benchmark::State& state, const CorpusFile& file, bool match, bool matchCase)
{
    auto form = createForm<TForm1>();
    form->show();
    form->Memo1->LoadFromFile(QString::fromStdString(file.path.string()));
    form->Memo1->setSelStart(form->Memo1->byteLength() - 100);
    form->Memo1->setSelText(" Slutmark\xF6ren "); // document bytes: Windows-1252
    form->FindDialog1->setFindText(match ? QStringLiteral("slutmarkören") : QStringLiteral("finns inte här"));
    form->FindDialog1->setOptions(matchCase ? TFindOptions(frDown | frMatchCase) : TFindOptions(frDown));
    BoxCloser closer;
    qApp->installEventFilter(&closer);
    bench::drainEvents(form.get());
    for (auto _ : state) {
        QMetaObject::invokeMethod(form.get(), "FindDialog1Find");
        bench::drainEvents(form->Memo1->widget());
    }
    qApp->removeEventFilter(&closer);
    if (match && !matchCase && form->Memo1->SelLength() == 0)
        state.SkipWithError("the match near the end was not selected");
    bench::reportSize(state, file.size);
}

void registerAll()
{
    for (const CorpusFile& file : bench::corpus()) {
        const auto unit = benchmark::kMillisecond;
        benchmark::RegisterBenchmark(("Load/" + file.name).c_str(), load, file)->Unit(unit);
        benchmark::RegisterBenchmark(("Save/" + file.name).c_str(), save, file)->Unit(unit);
        benchmark::RegisterBenchmark(("FloorRead/" + file.name).c_str(), floorRead, file)->Unit(unit);
        benchmark::RegisterBenchmark(("FloorMemchr/" + file.name).c_str(), floorMemchr, file)->Unit(unit);
        benchmark::RegisterBenchmark(("FloorConvert/" + file.name).c_str(), floorConvert, file)->Unit(unit);
        benchmark::RegisterBenchmark(("FloorSetPlainText/" + file.name).c_str(), floorSetPlainText, file)
            ->Unit(unit);
    }
    for (const CorpusFile& file : bench::corpus()) {
        if (file.name == "minified-5mb.html")
            benchmark::RegisterBenchmark("KeystrokeAtEnd/minified-5mb.html", keystroke, file, true)
                ->Unit(benchmark::kMillisecond);
        if (file.name != "html-100mb.html")
            continue;
        benchmark::RegisterBenchmark("KeystrokeAtStart/html-100mb.html", keystroke, file, false)
            ->Unit(benchmark::kMillisecond);
        struct Search {
            const char* name;
            bool match;
            bool matchCase;
        };
        for (const Search s : {Search{"FindNextMatchNearEnd", true, false},
                               Search{"FindNextMatchNearEndMatchCase", true, true},
                               Search{"FindNextNoMatch", false, false},
                               Search{"FindNextNoMatchMatchCase", false, true}})
            benchmark::RegisterBenchmark((std::string(s.name) + "/" + file.name).c_str(), findNext,
                                         file, s.match, s.matchCase)
                ->Unit(benchmark::kMillisecond);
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
