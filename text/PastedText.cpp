#include "PastedText.h"

#include "InputText.h"
#include "MemoryRoom.h"
#include "Utf16.h"

#include <algorithm>
#include <utility>

namespace skrivia::text {
namespace {

// Converted a slice at a time, so that the UTF-16 and the bytes made of a piece stay small
// beside the text.
constexpr std::size_t sliceLength = 64 * 1024;

// How many bytes at the end of the text start a UTF-8 sequence that they do not finish.
std::size_t unfinishedTail(std::string_view text)
{
    const std::size_t from = text.size() > 3 ? text.size() - 3 : 0;
    for (std::size_t at = text.size(); at > from; --at) {
        const auto byte = static_cast<unsigned char>(text[at - 1]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation: its lead is further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        const std::size_t present = text.size() - (at - 1);
        return present < length ? present : 0;
    }
    return 0;
}

} // namespace

PastedText::PastedText(PastedEncoding encoding, std::size_t documentLength)
    : encoding_(encoding), documentLength_(documentLength)
{
}

void PastedText::promise(std::size_t bytes)
{
    promised_ = std::max(promised_, bytes);
    weigh(bytes_.size());
}

void PastedText::add(std::string_view piece)
{
    received_ += piece.size();
    // A CR LF for every byte at the most, and the carried CR and unfinished sequence.
    weigh(bytes_.size() + 2 * piece.size() + 8);
    for (std::size_t at = 0; at < piece.size(); at += sliceLength)
        bytes_ += bytesFromInput(unitsOf(piece.substr(at, sliceLength)));
}

// What the paste still takes at its peak, once the rest that was promised has come: the
// bytes' own block, grown where it must be, and their insert.
void PastedText::weigh(std::size_t convertedBytes)
{
    const std::size_t promisedRest = promised_ > received_ ? promised_ - received_ : 0;
    const std::size_t projected = std::max(convertedBytes, bytes_.size() + promisedRest);
    const std::size_t capacity = bytes_.capacity();
    // Room for the breaks that become CR LF beyond what was promised, and growth by half,
    // so that a text that keeps coming is copied a few times only.
    const std::size_t grown =
        projected > capacity ? std::max(projected + projected / 16, capacity + capacity / 2) : 0;
    checkRoomFor(grown + insertRoom(projected, documentLength_));
    if (convertedBytes > capacity)
        bytes_.reserve(grown);
}

// The piece's characters, with the unfinished sequence of the piece before in front of them;
// a CR at their end waits for the next piece, whose LF would make it one break.
std::u16string PastedText::unitsOf(std::string_view piece)
{
    std::u16string units;
    if (std::exchange(carriedCr_, false))
        units += u'\r';
    if (encoding_ == PastedEncoding::Latin1) {
        for (const char byte : piece)
            units += char16_t(static_cast<unsigned char>(byte));
    } else {
        std::string text = std::exchange(carried_, {});
        text += piece;
        const std::size_t tail = unfinishedTail(text);
        carried_ = text.substr(text.size() - tail);
        text.resize(text.size() - tail);
        units += utf16FromUtf8(text);
    }
    if (!units.empty() && units.back() == u'\r') {
        units.pop_back();
        carriedCr_ = true;
    }
    return units;
}

std::string PastedText::finish()
{
    std::u16string rest = utf16FromUtf8(std::exchange(carried_, {}));
    if (std::exchange(carriedCr_, false))
        rest.insert(rest.begin(), u'\r');
    bytes_ += bytesFromInput(rest);
    return std::move(bytes_);
}

} // namespace skrivia::text
