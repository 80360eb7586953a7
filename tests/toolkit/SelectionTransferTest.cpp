// The X11 selection read by our own transfer, against owners that a script plays: the text in
// one property or in INCR pieces gives exactly its bytes; the best text target is asked for;
// an owner that stops answering gives "Cannot open clipboard", and a text the memory cannot
// take stops the transfer with "Text exceeds memo capacity" once that is clear, before the rest
// is fetched. Either way the transfer is given up.
#include "qt/SelectionTransfer.h"
#include "PositionPrinters.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// One mebibyte, 2^20 bytes.
constexpr std::size_t MB = std::size_t(1) << 20;

// An owner as a test describes it, and what the reader did with it.
struct ScriptedOwner final : SelectionSource {
    // When set, the listed names are what atomNames returns.
    std::optional<std::vector<std::string>> targets; // none: TARGETS refused
    std::map<std::string, std::string> texts;        // what each target converts to
    std::size_t incrPiece = 0; // 0: the text in one property; else INCR, pieces this long
    std::optional<std::uint32_t> lowerBound; // INCR's; none: the text's length
    // awaitAnswer spends one answer per call and times out once they are used up.
    int answers = 1000;                      // conversions answered before it falls silent
    int piecesBeforeSilence = 1000;          // INCR pieces sent before it falls silent

    // awaitAnswer always answers the last entry.
    std::vector<std::string> asked; // the targets converted to
    // Counts only bytes of the text read by the reader, so the checks on memory limits can bound
    // them.
    std::size_t bytesRead = 0;
    int piecesSent = 0;
    // Set by abandon. convert and read expect it unset, so nothing is asked or read after a
    // transfer is given up.
    bool abandoned = false;

    void convert(const std::string& target) override
    {
        EXPECT_FALSE(abandoned);
        asked.push_back(target);
    }

    // TARGETS is answered with an empty ATOM property, and the names come from atomNames. A target
    // with no text is refused. Otherwise the text goes whole into one property, or an INCR
    // property carries a 4-byte bound in native byte order.
    Answer awaitAnswer(std::chrono::milliseconds) override
    {
        if (answers-- <= 0)
            return Answer::TimedOut;
        const std::string& target = asked.back();
        if (target == "TARGETS") {
            if (!targets)
                return Answer::Refused;
            property_ = {"ATOM", {}};
            return Answer::Written;
        }
        const auto text = texts.find(target);
        if (text == texts.end())
            return Answer::Refused;
        text_ = text->second;
        sent_ = 0;
        if (incrPiece == 0) {
            property_ = {target, text_};
        } else {
            std::string bound(4, '\0');
            const std::uint32_t value = lowerBound.value_or(std::uint32_t(text_.size()));
            std::memcpy(bound.data(), &value, sizeof value);
            property_ = {"INCR", bound};
            incremental_ = true;
        }
        return Answer::Written;
    }

    // This expects the previous piece to have been deleted. It sends min(incrPiece, rest). For
    // example, 10 bytes in pieces of 3 go as 3, 3, 3, 1 and then an empty piece, which ends the
    // transfer.
    Answer awaitNewValue(std::chrono::milliseconds) override
    {
        EXPECT_TRUE(incremental_);
        EXPECT_TRUE(property_.value.empty()) << "the piece before was not deleted";
        if (piecesSent >= piecesBeforeSilence)
            return Answer::TimedOut;
        const std::size_t length = std::min(incrPiece, text_.size() - sent_);
        property_ = {asked.back(), text_.substr(sent_, length)};
        sent_ += length;
        ++piecesSent;
        return Answer::Written;
    }

    // Only the type and size are given, so a reader can judge the size before fetching any bytes
    // with read.
    Property property() override { return {property_.type, property_.value.size()}; }

    std::string read(std::size_t offset, std::size_t length) override
    {
        EXPECT_FALSE(abandoned);
        const std::string piece = property_.value.substr(offset, length);
        if (property_.type != "INCR")
            bytesRead += piece.size(); // the text's, not the bound's
        return piece;
    }

    std::vector<std::string> atomNames() override
    {
        return targets.value_or(std::vector<std::string>{});
    }
    void deleteProperty() override { property_ = {}; }
    void abandon() override { abandoned = true; }

private:
    struct Value {
        std::string type;
        std::string value;
    };
    Value property_;
    std::string text_;
    std::size_t sent_ = 0;
    bool incremental_ = false;
};

struct Outcome {
    std::string bytes;
    std::string error; // empty: none
};

// Turns a thrown text Error into its message, so the cases can compare outcomes. documentLength is
// the length of the text the bytes would join.
Outcome read(ScriptedOwner& owner, std::size_t documentLength = 0)
{
    try {
        return {readSelectionText(owner, documentLength), {}};
    } catch (const skrivia::text::Error& error) {
        return {{}, error.what()};
    }
}

// The picks follow a preference order, not the owner's order. TEXT, COMPOUND_TEXT and non-text
// targets are never picked.
TEST(SelectionTransfer, PicksTheBestTextTargetAsQtDoes)
{
    const struct {
        std::vector<std::string> offered;
        std::vector<std::string> picked;
    } cases[] = {
        {{"TARGETS", "STRING", "UTF8_STRING", "TEXT"}, {"UTF8_STRING", "STRING"}},
        {{"text/plain", "text/plain;charset=utf-8"}, {"text/plain;charset=utf-8", "text/plain"}},
        {{"TIMESTAMP", "image/png", "COMPOUND_TEXT"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textTargets(c.offered), c.picked);
}

TEST(SelectionTransfer, GivesExactlyTheOwnersText)
{
    const std::string text = "r\xC3\xA4k\nsm\xC3\xB6rg\xC3\xA5s \xE2\x82\xAC\r\n";
    // This is the same text as single bytes, with the lone LF made CR LF and the existing CR LF
    // kept.
    const std::string bytes = "r\xE4k\r\nsm\xF6rg\xE5s \x80\r\n";
    const struct {
        const char* name;
        std::vector<std::string> targets;
        std::size_t incrPiece;
        const char* refusedTarget;
    } cases[] = {
        {"in one property", {"UTF8_STRING"}, 0, nullptr},
        {"in INCR pieces that cut characters and breaks", {"UTF8_STRING"}, 3, nullptr},
        {"in INCR pieces of one byte", {"UTF8_STRING"}, 1, nullptr},
        {"the first target refused: the next",
         {"UTF8_STRING", "text/plain;charset=utf-8"},
         0,
         "UTF8_STRING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOwner owner;
        owner.targets = c.targets;
        // The refused target gets no text, so awaitAnswer refuses it and the reader must go on to
        // the next one.
        for (const std::string& target : c.targets)
            if (!c.refusedTarget || target != c.refusedTarget)
                owner.texts[target] = text;
        owner.incrPiece = c.incrPiece;
        const Outcome outcome = read(owner);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.bytes, bytes);
        EXPECT_FALSE(owner.abandoned);
    }
}

TEST(SelectionTransfer, ReadsStringAsLatin1AndAsksWhereTargetsAreNotListed)
{
    ScriptedOwner latin1;
    latin1.targets = std::vector<std::string>{"STRING"};
    latin1.texts["STRING"] = "\xE5\n";
    EXPECT_EQ(read(latin1).bytes, "\xE5\r\n");

    // With TARGETS refused, UTF8_STRING is tried and refused, because it has no text, before
    // STRING is asked.
    ScriptedOwner unlisted; // refuses TARGETS
    unlisted.texts["STRING"] = "ok";
    EXPECT_EQ(read(unlisted).bytes, "ok");
    EXPECT_EQ(unlisted.asked, (std::vector<std::string>{"TARGETS", "UTF8_STRING", "STRING"}));

    ScriptedOwner image;
    image.targets = std::vector<std::string>{"image/png"};
    // Only a non-text target is listed, so nothing past TARGETS is converted, and the result is
    // empty with no error.
    EXPECT_EQ(read(image).bytes, "");
    EXPECT_EQ(image.asked, std::vector<std::string>{"TARGETS"});
}

TEST(SelectionTransfer, AnOwnerThatStopsAnsweringTimesOut)
{
    const struct {
        const char* name;
        int answers;
        int piecesBeforeSilence;
    } cases[] = {
        {"no answer to TARGETS", 0, 1000},
        {"no answer to the text's conversion", 1, 1000},
        {"an INCR transfer that stalls half way", 1000, 2},
    };
    // With 0 answers, TARGETS times out. With 1, the text's conversion times out. With 2 pieces,
    // the transfer stops after 6 of the 10 bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOwner owner;
        owner.targets = std::vector<std::string>{"UTF8_STRING"};
        owner.texts["UTF8_STRING"] = "0123456789";
        owner.incrPiece = 3;
        owner.answers = c.answers;
        owner.piecesBeforeSilence = c.piecesBeforeSilence;
        const Outcome outcome = read(owner);
        EXPECT_EQ(outcome.error, "Cannot open clipboard");
        EXPECT_TRUE(owner.abandoned);
    }
}

TEST(SelectionTransfer, ATextTheMemoryCannotTakeStopsTheTransfer)
{
    const skrivia::text::MemoryFigure figure(64 * MB + 16 * MB); // 16 MB of room
    const std::string large(48 * MB, 'a');
    const struct {
        const char* name;
        std::size_t incrPiece;
        std::optional<std::uint32_t> lowerBound;
        std::size_t documentLength;
        std::size_t mostRead; // bytes
    } cases[] = {
        {"one property, its size known: nothing read", 0, std::nullopt, 0, 0},
        {"INCR, its lower bound too large: no piece read", 256 * 1024, std::nullopt, 0, 0},
        {"INCR that promises little: stopped as the pieces come", 256 * 1024, 0, 0, 8 * MB},
        {"a small text into a document whose buffer cannot grow", 0, std::nullopt, 40 * MB, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOwner owner;
        owner.targets = std::vector<std::string>{"UTF8_STRING"};
        // When a document length is given, the text is only 2 MB, so the failure comes from the
        // document's size and not the text's.
        owner.texts["UTF8_STRING"] = c.documentLength > 0 ? std::string(2 * MB, 'b') : large;
        owner.incrPiece = c.incrPiece;
        owner.lowerBound = c.lowerBound;
        const Outcome outcome = read(owner, c.documentLength);
        EXPECT_EQ(outcome.error, "Text exceeds memo capacity");
        EXPECT_TRUE(owner.abandoned);
        // With pieces of 256 KB and no useful bound, the reader may fetch up to 8 MB before it
        // finds the text too large.
        EXPECT_LE(owner.bytesRead, c.mostRead);
    }
}

} // namespace
