#pragma once
// The one kind of error the program raises: a message for the user, carried to the error box.
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skrivia::text {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the first "%s" of a message with an argument taken literally, so that a path or a
// search text holding "%s", "%n" or markup is shown exactly as the user gave it.
inline std::string fillMessage(std::string_view pattern, std::string_view argument)
{
    std::string message(pattern);
    if (const auto at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, argument);
    return message;
}

// The edit area cannot take the text: it is beyond the capacity, or beyond what the memory
// holds now.
[[noreturn]] inline void exceedsCapacity()
{
    throw Error("Text exceeds memo capacity");
}

// Runs a command of the edit area. Memory that cannot be had for it means the text cannot take
// it; the edit core has changed nothing by then.
template <typename Command> void refusingWhatMemoryCannotHold(Command&& command)
{
    try {
        command();
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
}

} // namespace skrivia::text
