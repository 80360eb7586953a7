// The line scan that follows a file's read on a thread of its own: whatever pieces the bytes
// come in, it finds what one scan of the whole text finds, and it lets go of the bytes when told.
#include "edit/LineScanFollower.h"
#include "edit/TextLoad.h"

#include "text/LoadedBytes.h"

#include "PositionPrinters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace skrivia::edit {
namespace {

void expectSameStarts(const LineStarts& got, const std::string& text)
{
    const LineStarts want = scanLineStarts(text);
    const TextView view(text, {});
    ASSERT_NO_THROW(got.index.check(view));
    EXPECT_EQ(got.loneBreaks, want.loneBreaks);
    ASSERT_EQ(got.index.lineCount(), want.index.lineCount());
    for (std::size_t line = 0; line < want.index.lineCount(); ++line)
        ASSERT_EQ(got.index.lineStart(view, LineNumber(line)), want.index.lineStart(view, LineNumber(line)))
            << line;
}

// Feeds the text to a follower in pieces ending at the cuts, then ends the read.
std::optional<text::TextShape> follow(LineScanFollower& follower, const std::string& text,
                                      const std::vector<std::size_t>& cuts)
{
    for (const std::size_t cut : cuts)
        follower.arrived(text.data(), cut, text.size());
    follower.arrived(text.data(), text.size(), text.size());
    return follower.ended(text.size(), {});
}

std::string randomBreaks(std::mt19937& random, std::size_t size)
{
    static constexpr char alphabet[] = {'\r', '\n', '\r', '\n', 'a', 'b'};
    std::string text(size, ' ');
    for (char& c : text)
        c = alphabet[random() % 6];
    return text;
}

TEST(LineScanFollower, FindsWhatOneScanFindsWhereverThePiecesEnd)
{
    const std::string block(64, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> cuts;
    } cases[] = {
        {"a CR LF cut between its CR and LF", "ab\r\ncd\r\nef", {3}},
        {"a piece ending in a lone CR", "ab\rcd", {3}},
        {"a lone CR at the very end", "ab\r\ncd\r", {2, 4}},
        {"a piece of one byte at a time", "\r\n\n\r\r\n", {1, 2, 3, 4, 5}},
        {"a CR LF across 64 bytes and a cut there", block.substr(1) + "\r\n" + block, {64}},
        {"no breaks at all", block + block, {10, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineScanFollower follower(1);
        const std::optional<text::TextShape> shape = follow(follower, c.text, c.cuts);
        ASSERT_TRUE(shape);
        const LineStarts whole = scanLineStarts(c.text);
        EXPECT_EQ(shape->bytes, c.text.size());
        EXPECT_EQ(shape->crLfBreaks, whole.index.lineCount() - 1);
        EXPECT_EQ(shape->loneBreaks, whole.loneBreaks);
        const std::optional<LineStarts> starts = follower.take();
        ASSERT_TRUE(starts);
        expectSameStarts(*starts, c.text);
    }
    // Every other round, what is left once the read is over is split with the caller's thread.
    std::mt19937 random(20261218);
    for (int round = 0; round < 300; ++round) {
        const std::string text = randomBreaks(random, 1 + random() % 5000);
        std::vector<std::size_t> cuts;
        for (std::size_t at = random() % text.size(); at < text.size(); at += 1 + random() % 700)
            cuts.push_back(at);
        SCOPED_TRACE(round);
        LineScanFollower follower(1, round % 2 == 0 ? 1 : LineScanFollower::smallestSplit);
        ASSERT_TRUE(follow(follower, text, cuts));
        const std::optional<LineStarts> starts = follower.take();
        ASSERT_TRUE(starts);
        expectSameStarts(*starts, text);
    }
}

// A read that ends far ahead of the scan leaves half of the rest to the caller's thread, which
// hears of the wait as it scans and may end it.
TEST(LineScanFollower, ACallerThatWaitsForTheRestHearsOfItAndMayEndIt)
{
    std::string text;
    while (text.size() < 40 * 1024 * 1024)
        text += "ab\r\n";
    LineScanFollower follower(1, 1);
    follower.arrived(text.data(), 1000, text.size());
    int calls = 0;
    ASSERT_TRUE(follower.ended(text.size(), [&] { ++calls; }));
    EXPECT_GE(calls, 1);
    const std::optional<LineStarts> starts = follower.take();
    ASSERT_TRUE(starts);
    expectSameStarts(*starts, text);

    struct Ended {};
    LineScanFollower ended(1, 1);
    ended.arrived(text.data(), 1000, text.size());
    EXPECT_THROW(ended.ended(text.size(), [] { throw Ended(); }), Ended);
    ended.letGo();
    EXPECT_FALSE(ended.take());
}

// A follower told to let go gives nothing, and one whose text is too small to follow gives
// nothing either: the load scans the text itself then.
TEST(LineScanFollower, GivesNothingWhereItDidNotFollowTheTextToItsEnd)
{
    const std::string text(4096, '\n');
    LineScanFollower letGo(1);
    letGo.arrived(text.data(), 2000, text.size());
    letGo.letGo();
    letGo.arrived(text.data(), text.size(), text.size());
    EXPECT_FALSE(letGo.ended(text.size(), {}));
    EXPECT_FALSE(letGo.take());

    LineScanFollower small(text.size() + 1);
    EXPECT_FALSE(follow(small, text, {1000}));
    EXPECT_FALSE(small.take());

    LineScanFollower inOnePiece(1);
    EXPECT_FALSE(follow(inOnePiece, text, {}));
    EXPECT_FALSE(inOnePiece.take());
}

// A read with a follower puts the follower's count to the limit. Where the bytes must move,
// because the file grew past the size it said, the follower lets go first and the count is
// taken again by the reader.
TEST(LineScanFollower, AReadThatOutgrowsItsSizeIsCountedWithoutTheFollower)
{
    std::mt19937 random(7);
    const std::string text = randomBreaks(random, 300'000);
    const std::size_t lone = scanLineStarts(text).loneBreaks;
    const auto readWith = [&](std::size_t said, std::size_t mostLone) {
        const text::LoadLimit limit(
            text.size() * 2, [mostLone](const text::TextShape& shape) { return shape.loneBreaks <= mostLone; });
        LineScanFollower follower(1);
        text::ReadTarget target(limit, 0, said + 1, true, &follower);
        std::size_t at = 0;
        while (const std::size_t wanted = target.nextRead(7000)) {
            const std::size_t got = std::min(wanted, text.size() - at);
            if (got == 0)
                break;
            std::copy_n(text.data() + at, got, target.end());
            at += got;
            if (!target.filled(got))
                break;
        }
        text::LoadedBytes read = target.take();
        return std::pair(std::move(read), follower.take());
    };
    // The size said is more than the lone breaks allowed, so every read is counted.
    for (const std::size_t said : {text.size(), text.size() * 2 / 3}) {
        SCOPED_TRACE(said);
        auto [read, starts] = readWith(said, lone);
        EXPECT_FALSE(read.exceedsLimit);
        EXPECT_TRUE(read.text() == text);
        EXPECT_EQ(read.shape.loneBreaks, lone);
        EXPECT_EQ(bool(starts), said == text.size());
        auto [refused, none] = readWith(said, lone - 1);
        EXPECT_TRUE(refused.exceedsLimit);
        EXPECT_EQ(refused.size, 0u);
        EXPECT_FALSE(none);
    }
}

// The load of a file large enough to be followed: CR LFs across every place its reads meet, and
// a lone LF at the end that makes the load convert it after all.
TEST(LineScanFollower, ALargeFileLoadsWithTheStartsOfOneScan)
{
    const std::size_t piece = 4 * 1024 * 1024;
    std::string text;
    while (text.size() < 3 * piece + 100)
        text += "<p>en rad</p>\r\n";
    for (const std::size_t seam : {piece, 2 * piece, 3 * piece}) {
        text[seam - 1] = '\r';
        text[seam] = '\n';
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("skrivia-follow-" + std::to_string(std::random_device{}()));
    for (const bool loneAtEnd : {false, true}) {
        SCOPED_TRACE(loneAtEnd);
        const std::string file = loneAtEnd ? text + "\n" : text;
        std::ofstream(path, std::ios::binary) << file;
        const LoadedText loaded = loadText(path, file.size() * 2);
        const std::string expected = loneAtEnd ? text + "\r\n" : text;
        ASSERT_TRUE(loaded.bytes.text() == expected);
        expectSameStarts(loaded.lines, expected);
    }
    std::filesystem::remove(path);
}

} // namespace
} // namespace skrivia::edit
