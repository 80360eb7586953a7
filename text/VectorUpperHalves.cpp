#include "VectorUpperHalves.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>

namespace skrivia::text {
namespace {

// The instruction exists only where the processor and the system have AVX.
__attribute__((target("avx"))) void zeroUpper() noexcept
{
    _mm256_zeroupper();
}

} // namespace

void clearVectorUpperHalves() noexcept
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpper();
}

} // namespace skrivia::text

#else

namespace skrivia::text {

void clearVectorUpperHalves() noexcept {}

} // namespace skrivia::text

#endif
