// Loading and saving through the edit area on real files: line breaks made CR LF on the way
// in, bytes written exactly as held on the way out, and a load that fails changes nothing.
#include "MemoFixture.h"

#include "FileBytes.h"
#include "text/Error.h"

#include <QTemporaryDir>

#include <string>

namespace {

using namespace std::string_literals;

class MemoFileTest : public MemoTest {
protected:
    // dir is a member, so each test gets its own temporary directory, removed with the fixture.
    QString pathOf(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The message of the error the call raises, or "(no error)".
    template <typename Call> static std::string errorOf(Call&& call)
    {
        // Only skrivia::text::Error is caught; any other exception escapes and fails the test.
        try {
            call();
        } catch (const skrivia::text::Error& error) {
            return error.what();
        }
        // Returning a string instead of failing here makes EXPECT_EQ show "(no error)" against the
        // message that was expected.
        return "(no error)";
    }

    QTemporaryDir dir;
};

TEST_F(MemoFileTest, LoadMakesEveryLineBreakCrLfAndSaveWritesWhatIsHeld)
{
    const struct {
        const char* name;
        std::string file;
        std::string text;
    } cases[] = {
        {"empty file", "", ""},
        {"LF only", "one\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n"},
        {"two lone CRs", "a\r\rb", "a\r\n\r\nb"},
        {"CR LF kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"no final break", "a\r\nb", "a\r\nb"},
        {"mixed", "1\n2\r3\r\n4\n\r5", "1\r\n2\r\n3\r\n4\r\n\r\n5"},
        {"BOM as characters", "\xEF\xBB\xBFtext", "\xEF\xBB\xBFtext"},
        {"UTF-16 BOM as characters", "\xFF\xFEt\0"s, "\xFF\xFEt\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(pathOf("in.txt"), c.file);
        memo.LoadFromFile(nativePath(pathOf("in.txt")));
        EXPECT_EQ(memo.Text(), c.text);

        // The save is compared with the held text, not with the file, so it proves the save writes
        // the CR LF form it holds.
        memo.SaveToFile(nativePath(pathOf("out.txt")));
        EXPECT_EQ(readBytes(pathOf("out.txt")), c.text);
    }
}

TEST_F(MemoFileTest, BomBytesShowAsTheirCharacters)
{
    writeBytes(pathOf("bom.txt"), "\xEF\xBB\xBFx");
    memo.LoadFromFile(nativePath(pathOf("bom.txt")));
    EXPECT_EQ(shown(), QString::fromUtf16(u"\u00EF\u00BB\u00BFx"));
}

TEST_F(MemoFileTest, LoadPutsTheCaretAtTheStart)
{
    memo.setText("before");
    memo.setSelStart(3);
    memo.setSelLength(2);
    writeBytes(pathOf("in.txt"), "loaded\r\ntext");
    memo.LoadFromFile(nativePath(pathOf("in.txt")));
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelLength(), 0);
}

TEST_F(MemoFileTest, MissingFileGivesCannotOpenAndKeepsTheText)
{
    memo.setText("kept");
    const QString missing = pathOf("no such file.txt");
    EXPECT_EQ(errorOf([&] { memo.LoadFromFile(nativePath(missing)); }),
              "Cannot open file " + missing.toStdString());
    EXPECT_EQ(memo.Text(), "kept");
}

TEST_F(MemoFileTest, LoadBeyondCapacityRaisesAndLeavesTheTextAsItWas)
{
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"one byte too many", "0123456789A"},
        {"far too many", std::string(100'000, 'x')},
        {"LF only, grows past it when made CR LF", "a\nb\nc\nd\ne"},
        {"lone CRs grow past it too", "\r\r\r\r\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "as\r\nit was" is exactly 10 bytes, so the text that must survive fills the capacity.
        memo.setCapacity(10);
        memo.setText("as\r\nit was");
        // Taken together with the text, the selection checks that a failed load also leaves the
        // caret and selection unchanged.
        memo.setSelStart(4);
        memo.setSelLength(2);
        writeBytes(pathOf("big.txt"), c.file);

        EXPECT_EQ(errorOf([&] { memo.LoadFromFile(nativePath(pathOf("big.txt"))); }),
                  "Text exceeds memo capacity");
        EXPECT_EQ(memo.Text(), "as\r\nit was");
        EXPECT_EQ(memo.SelStart(), 4);
        EXPECT_EQ(memo.SelLength(), 2);
    }
}

TEST_F(MemoFileTest, LoadOfExactlyTheCapacityFits)
{
    const struct {
        const char* name;
        std::string file;
        std::string text;
    } cases[] = {
        {"plain", "0123456789", "0123456789"},
        {"LF made CR LF", "a\nb\nc\nd", "a\r\nb\r\nc\r\nd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capacity is set in each case before the load, so each load meets a limit of 10.
        memo.setCapacity(10);
        writeBytes(pathOf("fits.txt"), c.file);
        memo.LoadFromFile(nativePath(pathOf("fits.txt")));
        EXPECT_EQ(memo.Text(), c.text);
    }
}

TEST_F(MemoFileTest, SaveWritesTypedTextWithCrLf)
{
    memo.setText("x");
    memo.setSelStart(1);
    // Return at the end of "x" adds a CR LF pair, as the saved bytes show.
    press(Qt::Key_Return);
    // The typed å is held and saved as the single byte E5.
    typeCharacter(QStringLiteral("\u00E5"), Qt::Key_Aring);
    memo.SaveToFile(nativePath(pathOf("typed.txt")));
    EXPECT_EQ(readBytes(pathOf("typed.txt")), "x\r\n\xE5");
}

} // namespace
