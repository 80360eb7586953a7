// The first-occurrence search against the obvious one, in both case modes. The first byte of
// the input gives the needle's length; the needle follows, and the rest is the haystack. Each
// is copied into an allocation of exactly its size, so that a read past either end is caught.
#include "FuzzCheck.h"
#include "text/Search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using skrivia::text::CaseMode;
using skrivia::text::findFirst;

unsigned char referenceFold(unsigned char b)
{
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

std::size_t referenceFind(std::string_view haystack, std::string_view needle, CaseMode mode)
{
    if (needle.empty())
        return 0;
    for (std::size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
        bool equal = true;
        for (std::size_t i = 0; equal && i < needle.size(); ++i) {
            auto a = static_cast<unsigned char>(haystack[start + i]);
            auto b = static_cast<unsigned char>(needle[i]);
            if (mode == CaseMode::Fold) {
                a = referenceFold(a);
                b = referenceFold(b);
            }
            equal = a == b;
        }
        if (equal)
            return start + 1;
    }
    return 0;
}

// A heap copy of exactly these bytes; an empty one still owns an allocation to point into.
class ExactCopy {
public:
    explicit ExactCopy(const std::uint8_t* data, std::size_t size)
        : bytes_(std::make_unique<char[]>(std::max<std::size_t>(size, 1))), size_(size)
    {
        std::copy(data, data + size, bytes_.get());
    }
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t needleSize = std::min<std::size_t>(data[0], size - 1);
    const ExactCopy needle(data + 1, needleSize);
    const ExactCopy haystack(data + 1 + needleSize, size - 1 - needleSize);
    for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
        require(findFirst(haystack.view(), needle.view(), mode) ==
                    referenceFind(haystack.view(), needle.view(), mode),
                mode == CaseMode::Fold ? "the folding search agrees with the reference"
                                       : "the exact search agrees with the reference");
    }
    return 0;
}
