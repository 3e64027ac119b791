#ifndef FUZZCHECK_H
#define FUZZCHECK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A broken promise of a reader ends the run like a crash, so that both
// libFuzzer and the test driver keep the input.
#define FUZZ_CHECK(cond)                                                                \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// The input as the program gets a recorder text: a C string, which ends at
// the first zero byte.
inline std::string fuzzText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

#endif // FUZZCHECK_H
