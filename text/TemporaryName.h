#pragma once
// The name of the temporary file that a safe save writes beside its target: hidden, after the
// target's own, and with a random part. Creating the file exclusively keeps a guessed name
// harmless; randomness only spares retries, so a missing source of entropy is no reason to
// refuse a save.
#include <chrono>
#include <exception>
#include <random>
#include <string>
#include <string_view>

namespace skrivia::text::temporary_name {

inline unsigned long long entropy()
{
    try {
        return std::random_device{}();
    } catch (const std::exception&) {
        return 0;
    }
}

// Six letters or digits; processId tells two programs that start at the same moment apart.
template <typename Char> std::basic_string<Char> randomSuffix(unsigned long long processId)
{
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine(
        entropy() ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (processId << 32));
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::basic_string<Char> suffix(6, Char{});
    for (Char& c : suffix)
        c = static_cast<Char>(alphabet[pick(engine)]);
    return suffix;
}

// Whether a unit only continues a character begun before it: a UTF-8 continuation byte, or the
// second half of a UTF-16 surrogate pair.
template <typename Char> bool continuesCharacter(Char unit)
{
    if constexpr (sizeof(Char) == 1)
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    else
        return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The target's name, short enough that the rest still fits in a name's 255 units, and cut
// where no character is split, so that the name stays valid wherever names must be UTF-8 or
// UTF-16.
template <typename Char> std::basic_string<Char> temporaryStem(const std::basic_string<Char>& name)
{
    constexpr std::size_t maxStem = 200;
    if (name.size() <= maxStem)
        return name;
    std::size_t cut = maxStem;
    while (cut > 0 && continuesCharacter(name[cut]))
        --cut;
    return name.substr(0, cut);
}

// ".<target>.skrivia-<six random letters>". Appended piece by piece: GCC 12 at -O3 takes a
// chain of + here for overlapping copies.
template <typename Char>
std::basic_string<Char> temporaryName(const std::basic_string<Char>& target,
                                      unsigned long long processId)
{
    static constexpr std::string_view middle = ".skrivia-";
    std::basic_string<Char> name(1, Char('.'));
    name += temporaryStem(target);
    name.append(middle.begin(), middle.end());
    name += randomSuffix<Char>(processId);
    return name;
}

} // namespace skrivia::text::temporary_name
