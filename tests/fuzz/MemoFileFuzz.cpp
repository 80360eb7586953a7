// A load and a save through the edit area on real files: the file saved holds the bytes
// loaded with their line breaks made CR LF, and nothing else; a text beyond the capacity is
// refused and leaves the edit area as it was.
#include "FuzzCheck.h"
#include "TForm.h"
#include "TMemo.h"
#include "qt/NativePath.h"
#include "text/Error.h"
#include "text/LineBreaks.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Small enough that both sides of it are reached by inputs of libFuzzer's usual lengths: a
// text of lone line breaks doubles when it is made CR LF.
constexpr std::size_t capacity = 2000;
constexpr std::string_view earlierText = "earlier\r\ntext";

struct Files {
    std::string folder;
    QString in;
    QString out;
};

Files files;

bool writeFile(const QString& path, std::string_view bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    while (written && !bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        written = put > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return ::close(fd) == 0 && written;
}

std::string readFile(const QString& path)
{
    std::string bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    require(fd >= 0, "the saved file can be read");
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    require(got == 0, "the saved file reads to its end");
    return bytes;
}

// The message of the error the load raised, or nothing.
std::string loadError(TMemo& memo, const QString& path)
{
    try {
        memo.LoadFromFile(nativePath(path));
    } catch (const skrivia::text::Error& error) {
        return error.what();
    }
    return {};
}

void removeFolder()
{
    ::unlink(QFile::encodeName(files.in).constData());
    ::unlink(QFile::encodeName(files.out).constData());
    ::rmdir(files.folder.c_str());
}

// A save syncs its file to the disk. In memory that costs nothing, and the fuzzer runs many
// times as often.
std::filesystem::path filesFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the program's name: Qt takes the options it knows out of the list it is given, and
    // libFuzzer's own options are not for it.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication application(qtArgc, qtArgv);

    std::string folder = (filesFolder() / "skrivia-fuzz-XXXXXX").native();
    require(::mkdtemp(folder.data()) != nullptr, "a folder for the files can be made");
    const QString base = QFile::decodeName(QByteArray::fromStdString(folder));
    files = {folder, base + QStringLiteral("/in.txt"), base + QStringLiteral("/out.txt")};
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    require(writeFile(files.in, bytes), "the input can be written to a file");

    // A fresh edit area each time: one kept would pile up every load in its undo history.
    TForm host("TForm", EmbeddedForm{}); // never built: a window with a bare client area
    TMemo memo(host);
    memo.setCapacity(capacity);
    memo.setText(earlierText);

    const std::string expected = skrivia::text::convertLineBreaks(bytes);
    const std::string error = loadError(memo, files.in);
    if (expected.size() > capacity) {
        require(error == "Text exceeds memo capacity", "a text beyond the capacity is refused");
        require(memo.Text() == earlierText, "a refused load leaves the text as it was");
        return 0;
    }
    require(error.empty(), "a text within the capacity loads");
    require(memo.Text() == expected, "the loaded text is the file with CR LF breaks");
    require(memo.byteLength() == static_cast<qint64>(expected.size()),
            "the byte length is that of the text");
    require(memo.SelStart() == 0 && memo.SelLength() == 0, "the caret is at the start");

    memo.SaveToFile(nativePath(files.out));
    require(readFile(files.out) == expected, "the file saved holds exactly the text loaded");
    return 0;
}
