// XXH3 built for AVX2, which hashes a cached bundle about a tenth faster than the SSE2 build the compiler
// targets by default. hash128.cpp calls it only on a processor that has AVX2; the hash values are the same.
#include <cstddef>

#if defined(__x86_64__) && defined(__AVX2__)
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

namespace engine::bundle::detail {

void xxh3UpdateAvx2(void* state, const void* data, std::size_t size) {
    XXH3_128bits_update(static_cast<XXH3_state_t*>(state), data, size);
}

}  // namespace engine::bundle::detail
#endif
