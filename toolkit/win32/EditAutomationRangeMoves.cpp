// A text range's moves by unit and to another range's endpoint, as UI Automation's text ranges
// move: an endpoint goes from boundary to boundary, a range that is not empty moves as one unit.
#include "EditAutomationRange.h"

#include "EditAutomationElement.h"
#include "EditWindow.h"
#include "edit/Editor.h"
#include "edit/ReaderCharacters.h"

#include <algorithm>
#include <cstdlib>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

struct Walk {
    ByteOffset offset;
    int steps; // how many boundaries were passed, negative backwards
};

// count boundaries on from offset, or as many as there are before the text ends.
Walk walk(const TextUnits& units, ByteOffset offset, int count, ByteOffset last)
{
    Walk done{offset, 0};
    while (done.steps != count) {
        const bool forward = count > 0;
        const ByteOffset next = forward ? units.next(done.offset) : units.previous(done.offset);
        if (next == done.offset || (forward && next > last))
            break;
        done = {next, done.steps + (forward ? 1 : -1)};
    }
    return done;
}

// Characters are counted rather than walked, as a reader counts them (a CR LF is one): a tool
// that moves an endpoint a million characters costs two lookups, not a million steps. offset is
// at a character's start, as a fitted range's endpoints are.
Walk walkCharacters(const Document& document, ByteOffset offset, int count, ByteOffset last)
{
    const ReaderCharacter from = characterOf(document, offset);
    const std::size_t asked = std::size_t(std::abs(static_cast<long long>(count)));
    ReaderCharacter to = from;
    if (count > 0)
        to = std::max(from, std::min(from + asked, characterOf(document, last)));
    else
        to = from - std::min(asked, from.index());
    const auto passed = static_cast<long long>(count > 0 ? to - from : from - to);
    return {byteOf(document, to), int(count > 0 ? passed : -passed)};
}

Walk walkBy(const TextUnits& units, TextUnit unit, const Document& document, ByteOffset offset,
            int count, ByteOffset last)
{
    if (unit == TextUnit_Character)
        return walkCharacters(document, offset, count, last);
    return walk(units, offset, count, last);
}

} // namespace

HRESULT EditTextRange::ExpandToEnclosingUnit(enum TextUnit unit)
{
    return element_->ask([&](EditWindow& window) {
        span_ = unitsOf(window, unit).around(fitted(window.editor().document()).start);
        return S_OK;
    });
}

// An empty range moves as the caret does, count boundaries. Any other goes to the start of its
// first unit, moves count units from there, and becomes the unit it reaches: never the empty end
// of the text, where no unit begins.
HRESULT EditTextRange::Move(enum TextUnit unit, int count, int* moved)
{
    if (!moved)
        return E_POINTER;
    *moved = 0;
    return element_->ask([&](EditWindow& window) {
        const TextSpan span = fitted(window.editor().document());
        if (count == 0)
            return S_OK;
        const TextUnits units = unitsOf(window, unit);
        const Document& document = window.editor().document();
        const ByteOffset length = document.length();
        if (span.start == span.end) {
            const Walk done = walkBy(units, unit, document, span.start, count, length);
            span_ = {done.offset, done.offset};
            *moved = done.steps;
            return S_OK;
        }
        const ByteOffset lastStart =
            length > ByteOffset() ? units.startAt(length - 1) : ByteOffset();
        const Walk done =
            walkBy(units, unit, document, units.startAt(span.start), count, lastStart);
        span_ = {done.offset, units.next(done.offset)};
        *moved = done.steps;
        return S_OK;
    });
}

HRESULT EditTextRange::MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint,
                                          enum TextUnit unit, int count, int* moved)
{
    if (!moved)
        return E_POINTER;
    *moved = 0;
    return element_->ask([&](EditWindow& window) {
        const Document& document = window.editor().document();
        const TextSpan span = fitted(document);
        const Walk done = walkBy(unitsOf(window, unit), unit, document, endpointOf(span, endpoint),
                                 count, document.length());
        setEndpoint(endpoint, done.offset);
        *moved = done.steps;
        return S_OK;
    });
}

HRESULT EditTextRange::MoveEndpointByRange(enum TextPatternRangeEndpoint endpoint,
                                           ITextRangeProvider* target,
                                           enum TextPatternRangeEndpoint targetEndpoint)
{
    EditTextRange* other = ours(target);
    if (!other)
        return E_INVALIDARG;
    return element_->ask([&](EditWindow& window) {
        fitted(window.editor().document());
        const TextSpan theirs = other->fitted(window.editor().document());
        setEndpoint(endpoint, endpointOf(theirs, targetEndpoint));
        return S_OK;
    });
}

} // namespace skrivia::win32
