// Every byte of the code page survives the edit area: what goes in through setText or a load
// comes out of Text() and a save unchanged, NUL included.
#include "CrLfModel.h"
#include "MemoFixture.h"

#include "FileBytes.h"

#include <QTemporaryDir>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// All 256 values; CR and LF only as one CR LF pair, since the edit area holds line breaks so.
std::string everyByteValue()
{
    // The loop skips CR and LF, so it collects 254 bytes; the CR LF pair inserted below brings the
    // string to all 256 values.
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.push_back(char(b));
    }
    // The pair goes in after the first 100 bytes, so the line break sits between ordinary bytes
    // rather than at either end; insert returns the string itself, which is then returned.
    return bytes.insert(100, "\r\n");
}

std::string randomBytes(std::size_t size, unsigned run)
{
    // Seeding with the run number makes each run's bytes the same on every test run, so a failure
    // under SCOPED_TRACE can be reproduced.
    std::mt19937 engine(run);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(byte(engine));
    return bytes;
}

TEST_F(MemoTest, EveryByteValueRoundTripsThroughSetText)
{
    const std::string bytes = everyByteValue();
    memo.setText(bytes);
    EXPECT_EQ(memo.Text(), bytes);
    // byteLength counts the CR LF pair as two bytes, so it is 256 here, one more than the
    // characters shown.
    EXPECT_EQ(memo.byteLength(), qint64(bytes.size()));
    // One character per byte, the line break one as well.
    EXPECT_EQ(shown().size(), qsizetype(bytes.size()) - 1);
}

TEST_F(MemoTest, RandomBytesRoundTripWithTheirLineBreaksAsCrLf)
{
    for (const unsigned run : {1u, 2u, 3u}) {
        SCOPED_TRACE(run);
        const std::string bytes = randomBytes(5000, run);
        memo.setText(bytes);
        // Random bytes include lone CRs and LFs, which setText turns into CR LF, so the expected
        // text is withCrLf of the input rather than the input itself.
        EXPECT_EQ(memo.Text(), withCrLf(bytes));
    }
}

TEST_F(MemoTest, BytesTheCodePageLeavesUndefinedSurvive)
{
    const std::string bytes = "\x81\x8D\x8F\x90\x9D"s;
    memo.setText(bytes);
    EXPECT_EQ(memo.Text(), bytes);
    EXPECT_EQ(shown(), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
}

TEST_F(MemoTest, CodePageCharactersShowAsThemselves)
{
    memo.setText("\x80 \xE5\xE4\xF6 \xA0 \x9F"s);
    EXPECT_EQ(shown(), QString::fromUtf16(u"\u20AC \u00E5\u00E4\u00F6 \u00A0 \u0178"));
}

TEST_F(MemoTest, NulShowsAsAVisibleMarkAndStaysANul)
{
    const std::string bytes = "\0a\0\r\nb\0\0"s;
    memo.setText(bytes);
    EXPECT_EQ(shown(), QString::fromUtf16(u"\u2400a\u2400\nb\u2400\u2400"));
    EXPECT_EQ(memo.Text(), bytes);
    // Offset 4 falls between the CR and the LF of the pair; SelStart reports 3, the start of the
    // pair, after the bytes NUL, a and NUL.
    memo.setSelStart(4);
    EXPECT_EQ(memo.SelStart(), 3) << "the NUL before the line break counts one byte";
}

TEST_F(MemoTest, FileWithNulLoadsFullyAndSavesBackByteForByte)
{
    QTemporaryDir dir;
    const QString loaded = dir.filePath(QStringLiteral("nul.txt"));
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    const std::string bytes = "head\0middle\r\n\0\0tail\0"s;
    writeBytes(loaded, bytes);

    memo.LoadFromFile(nativePath(loaded));
    EXPECT_EQ(memo.Text(), bytes);
    // The file holds four NULs: one after head, two before tail and one at the very end.
    EXPECT_EQ(shown().count(QChar(0x2400)), 4);
    EXPECT_TRUE(shown().endsWith(QStringLiteral("tail") + QChar(0x2400)));

    memo.SaveToFile(nativePath(saved));
    EXPECT_EQ(readBytes(saved), bytes);
}

TEST_F(MemoTest, EveryByteValueRoundTripsThroughAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.bin"));
    // Seed 7 keeps this random part apart from runs 1 to 3 above; its lone CRs and LFs are why the
    // saved file is compared with withCrLf.
    const std::string bytes = everyByteValue() + randomBytes(3000, 7);
    writeBytes(path, bytes);

    memo.LoadFromFile(nativePath(path));
    // The save overwrites the file just loaded, so the file read back can only hold what the edit
    // area wrote.
    memo.SaveToFile(nativePath(path));

    EXPECT_EQ(readBytes(path), withCrLf(bytes));
}

} // namespace
