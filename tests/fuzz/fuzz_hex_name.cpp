// The hexadecimal name decoder hexToBytes with every capacity from 0 to
// 256, into a buffer of exactly that size. The first byte picks the
// capacity, the rest is the text.
#include "FuzzCheck.h"

#include "common/TextHelpers.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t capacity = data[0] == 0xFF ? 256 : data[0];
    const std::string hex = fuzzText(data + 1, size - 1);
    char* out = static_cast<char*>(std::malloc(capacity ? capacity : 1));
    const int rc = hexToBytes(hex.c_str(), out, capacity);
    if (rc == 0) {
        const size_t n = strnlen(out, capacity);
        FUZZ_CHECK(n < capacity);
        FUZZ_CHECK(n <= std::strlen(hex.c_str()) / 2);
        fromGbk(out);
    } else {
        FUZZ_CHECK(rc == -1);
        FUZZ_CHECK(capacity == 0 || hex.c_str()[0] == 0);
    }
    std::free(out);
    return 0;
}
