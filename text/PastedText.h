#pragma once
// Text another program gives for a paste, in pieces as it arrives (the X11 selection's INCR
// transfer, or in one piece): converted to the document's bytes by the input rule
// (InputText.h) piece by piece, so the whole of it is never held twice, and weighed as it
// grows. Before a piece is kept, what the whole paste will take is weighed against the memory
// available: the bytes converted so far and those still promised, and what their insert takes
// (its undo record, a larger buffer beside the old). Where it would not fit, it raises "Text
// exceeds memo capacity", so that the transfer stops there rather than the system ending the
// program.
#include <cstddef>
#include <string>
#include <string_view>

namespace skrivia::text {

enum class PastedEncoding {
    Utf8,
    Latin1, // ISO 8859-1, the X11 STRING type
};

class PastedText {
public:
    // documentLength: the length of the document the text goes into.
    PastedText(PastedEncoding encoding, std::size_t documentLength);

    // The sender says at least this many bytes will come in all.
    void promise(std::size_t bytes);
    // The next piece, in the sender's encoding; a character may be split between two pieces.
    void add(std::string_view piece);
    // The document's bytes for the whole text.
    std::string finish();

private:
    void weigh(std::size_t convertedBytes);
    std::u16string unitsOf(std::string_view piece);

    PastedEncoding encoding_;
    std::size_t documentLength_;
    std::size_t promised_ = 0; // sender's bytes
    std::size_t received_ = 0; // sender's bytes
    std::string carried_;      // the start of a UTF-8 sequence that the next piece ends
    bool carriedCr_ = false;   // a CR at a piece's end, which the next piece's LF joins
    std::string bytes_;        // the document's bytes so far
};

} // namespace skrivia::text
