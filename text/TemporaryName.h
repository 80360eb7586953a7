#pragma once
// The random part of a temporary file's name, for the POSIX and Windows forms of the safe save.
// Creating the file exclusively keeps a guessed name harmless; randomness only spares retries,
// so a missing source of entropy is no reason to refuse a save.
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

} // namespace skrivia::text::temporary_name
