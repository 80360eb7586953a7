#pragma once
// What the editor benchmarks share: the corpus they read, the memory they report, and a way
// to let Qt finish everything an operation queued (layout, paint) before the clock stops.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct CorpusFile {
    std::string name;
    std::filesystem::path path;
    std::size_t size;
    bool large; // one of those that only make-corpus --big (or --huge) writes
};

inline std::filesystem::path corpusFolder()
{
    const char* folder = std::getenv("SKRIVIA_CORPUS");
    return folder ? folder : "build/corpus";
}

inline std::vector<CorpusFile> corpus()
{
    std::vector<CorpusFile> files;
    const auto add = [&files](const char* name, bool large) {
        const auto path = corpusFolder() / name;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (!error)
            files.push_back({name, path, size, large});
    };
    for (const char* name : {"html-1mb.html", "html-20mb.html", "html-100mb.html",
                             "minified-1mb.html", "minified-5mb.html", "minified-10mb.html",
                             "lf-20mb.html"})
        add(name, false);
    for (const char* name : {"html-10gb.html", "html-1gb.html", "minified-100mb.html", "crlf-only-100mb.txt",
                             "ab-lines-100mb.txt", "lf-only-100mb.txt", "tabs-100mb.txt",
                             "a-lines-100mb.txt"})
        add(name, true);
    return files;
}

// The process's peak resident memory so far, in megabytes. The report runs every benchmark
// in a process of its own, so this is the peak of that one operation plus the baseline.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

inline void drainEvents(QWidget* shown)
{
    QCoreApplication::processEvents();
    if (shown)
        shown->repaint();
    QCoreApplication::processEvents();
}

inline void reportSize(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace bench
