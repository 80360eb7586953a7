#pragma once
// Text in UTF-8, as a user types it into a dialog and reads it in a message, kept apart by type
// from the code page's bytes. In the toolkit's interface a plain string of text is in the code
// page (the edit area's bytes, the date, the captions); UTF-8 is this. Neither passes for the
// other: CodePageText.h's conversions are the one way across.
#include <cstddef>
#include <string>
#include <utility>

class Utf8Text {
public:
    Utf8Text() = default;
    explicit Utf8Text(std::string utf8) : utf8_(std::move(utf8)) {}

    // Its bytes, for the platform's own conversion of UTF-8.
    const std::string& utf8() const { return utf8_; }
    bool empty() const { return utf8_.empty(); }

    bool operator==(const Utf8Text&) const = default;

    // The text with a literal of the program's source after it, UTF-8 as the source is; a
    // string of bytes from elsewhere does not join it unconverted.
    template <std::size_t N> friend Utf8Text operator+(Utf8Text text, const char (&literal)[N])
    {
        text.utf8_.append(literal, N - 1);
        return text;
    }

private:
    std::string utf8_;
};
