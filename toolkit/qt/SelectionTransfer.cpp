#include "SelectionTransfer.h"

#include "text/Error.h"
#include "text/PastedText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {

using skrivia::text::PastedEncoding;
using skrivia::text::PastedText;

// Read a megabyte at a time, so that no reply of the server is larger.
constexpr std::size_t readLength = std::size_t(1) << 20;

struct TextTarget {
    const char* name;
    PastedEncoding encoding;
};
constexpr TextTarget knownTargets[] = {
    {"UTF8_STRING", PastedEncoding::Utf8},
    {"text/plain;charset=utf-8", PastedEncoding::Utf8},
    {"STRING", PastedEncoding::Latin1},
    {"text/plain", PastedEncoding::Utf8},
};

PastedEncoding encodingOf(const std::string& target)
{
    for (const TextTarget& known : knownTargets)
        if (target == known.name)
            return known.encoding;
    return PastedEncoding::Utf8;
}

[[noreturn]] void notAnswered()
{
    throw skrivia::text::Error("Cannot open clipboard");
}

void await(SelectionSource::Answer answer)
{
    if (answer == SelectionSource::Answer::TimedOut)
        notAnswered();
}

// The property's bytes as they lie, a megabyte at a time, each weighed before the next is read.
void readProperty(SelectionSource& source, std::size_t size, PastedText& text)
{
    for (std::size_t offset = 0; offset < size; offset += readLength) {
        const std::string piece = source.read(offset, std::min(readLength, size - offset));
        if (piece.empty())
            break; // the owner changed it meanwhile: what it holds now is all there is
        text.add(piece);
    }
    source.deleteProperty();
}

// INCR: the property holds a lower bound of the size; each time the property is deleted, the
// owner writes the next piece, and a piece of no bytes ends the text.
void readIncrementally(SelectionSource& source, PastedText& text)
{
    const std::string bound = source.read(0, sizeof(std::uint32_t));
    std::uint32_t lowerBound = 0;
    if (bound.size() == sizeof lowerBound)
        std::memcpy(&lowerBound, bound.data(), sizeof lowerBound);
    text.promise(lowerBound);
    source.deleteProperty();
    for (;;) {
        await(source.awaitNewValue(selectionTimeout));
        const std::size_t size = source.property().size;
        if (size == 0) {
            source.deleteProperty();
            return;
        }
        readProperty(source, size, text);
    }
}

std::vector<std::string> offeredTargets(SelectionSource& source)
{
    source.convert("TARGETS");
    const SelectionSource::Answer answer = source.awaitAnswer(selectionTimeout);
    await(answer);
    std::vector<std::string> names;
    if (answer == SelectionSource::Answer::Written) {
        names = source.atomNames();
        source.deleteProperty();
    }
    if (names.empty())
        return {"UTF8_STRING", "STRING"}; // an owner that lists nothing may still have text
    return names;
}

// Gives the transfer up when it ends by an error, so that the owner writes nothing more to us.
class AbandonOnError {
public:
    explicit AbandonOnError(SelectionSource& source) : source_(source) {}
    ~AbandonOnError()
    {
        if (std::uncaught_exceptions() > errors_)
            source_.abandon();
    }
    AbandonOnError(const AbandonOnError&) = delete;
    AbandonOnError& operator=(const AbandonOnError&) = delete;

private:
    SelectionSource& source_;
    int errors_ = std::uncaught_exceptions();
};

} // namespace

std::vector<std::string> textTargets(const std::vector<std::string>& offered)
{
    std::vector<std::string> targets;
    for (const TextTarget& known : knownTargets)
        if (std::find(offered.begin(), offered.end(), known.name) != offered.end())
            targets.emplace_back(known.name);
    return targets;
}

std::string readSelectionText(SelectionSource& source, std::size_t documentLength)
{
    const AbandonOnError abandonOnError(source);
    for (const std::string& target : textTargets(offeredTargets(source))) {
        source.convert(target);
        const SelectionSource::Answer answer = source.awaitAnswer(selectionTimeout);
        await(answer);
        if (answer == SelectionSource::Answer::Refused)
            continue;
        PastedText text(encodingOf(target), documentLength);
        const SelectionSource::Property property = source.property();
        if (property.type == "INCR") {
            readIncrementally(source, text);
        } else {
            text.promise(property.size);
            readProperty(source, property.size, text);
        }
        return text.finish();
    }
    return {};
}
