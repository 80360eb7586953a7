#pragma once
// The steps of reading another program's clipboard or selection as text on X11, as the ICCCM
// lays them down, apart from the X server: ask which targets the owner offers, ask for the
// text in the best of them, and read the property it writes, in one piece or, for a large
// text, piece by piece (INCR). Each piece is converted and weighed as it comes
// (text/PastedText.h), so a text the memory cannot take stops the transfer once that is clear,
// before the rest is fetched; every wait has a time-out, for an owner that never answers.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The X server as the reader of one selection sees it, through a window and a property of its
// own; an X11 one talks to the server, a test's follows a script.
class SelectionSource {
public:
    enum class Answer {
        Written,  // the owner wrote the property
        Refused,  // the owner cannot convert to the target, or the selection has no owner
        TimedOut, // nothing came within the time
    };
    struct Property {
        std::string type;     // its type's name: "INCR", "UTF8_STRING", ...
        std::size_t size = 0; // bytes
    };

    // Asks the selection's owner to convert it to target into the property.
    virtual void convert(const std::string& target) = 0;
    // The owner's answer to the conversion.
    virtual Answer awaitAnswer(std::chrono::milliseconds timeout) = 0;
    // In an INCR transfer: the owner wrote the property's next value (Written) or not in time.
    virtual Answer awaitNewValue(std::chrono::milliseconds timeout) = 0;
    virtual Property property() = 0;
    virtual std::string read(std::size_t offset, std::size_t length) = 0;
    virtual std::vector<std::string> atomNames() = 0; // the property as a list of atoms
    // Deleting the property is also what asks the owner of an INCR transfer for the next piece.
    virtual void deleteProperty() = 0;
    // The transfer is given up: the property deleted and nothing more listened to.
    virtual void abandon() = 0;

protected:
    ~SelectionSource() = default;
};

// How long an owner may take to answer a step, as Qt waits for it.
inline constexpr std::chrono::milliseconds selectionTimeout{5000};

// The targets for text among those offered, the best first, as Qt's clipboard picks them.
std::vector<std::string> textTargets(const std::vector<std::string>& offered);

// The selection's text as the document's bytes (the input rule), for a paste into a document
// of documentLength bytes; empty when the owner offers no text. Raises "Text exceeds memo
// capacity" as soon as the text would not fit the memory, and "Cannot open clipboard" when the
// owner does not answer a step in time; either way the transfer is abandoned.
std::string readSelectionText(SelectionSource& source, std::size_t documentLength);
