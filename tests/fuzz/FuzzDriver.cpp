// Runs a fuzz target without libFuzzer, for the test suite: every file of
// the seed corpus, then a fixed number of mutated inputs from a fixed seed,
// so that a run is the same each time and a finding can be replayed.
//
//   fuzz_x [-runs=N] [-seed=S] [-max_len=L] CORPUS_DIR_OR_FILE...
//
// An input that brings the process down is written to fuzz-crash-input in
// the working folder first (libFuzzer takes such a file as an argument).
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present when the build links a sanitizer runtime: its reports end the
// process without a signal.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

using Input = std::vector<uint8_t>;

// The input being run, for the crash handler.
const Input* g_current = nullptr;

void writeCurrentInput()
{
    if (!g_current)
        return;
    const int fd = ::open("fuzz-crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (!g_current->empty() && ::write(fd, g_current->data(), g_current->size()) < 0) {
        // Nothing more can be done inside a dying process.
    }
    ::close(fd);
    static const char note[] = "fuzz driver: the failing input is in fuzz-crash-input\n";
    if (::write(2, note, sizeof(note) - 1) < 0) {
    }
}

void onFatalSignal(int sig)
{
    writeCurrentInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool readFile(const std::string& path, Input* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void collect(const std::string& path, std::vector<Input>* corpus)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "fuzz driver: %s not found\n", path.c_str());
        std::exit(2);
    }
    if (!S_ISDIR(st.st_mode)) {
        Input in;
        if (readFile(path, &in))
            corpus->push_back(in);
        return;
    }
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        }
        ::closedir(dir);
    }
    // Sorted, so that the mutations start from the same inputs everywhere.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        collect(path + "/" + name, corpus);
}

// Bytes the readers give meaning to: markup, separators, digits, the
// character ranges of GBK and UTF-8.
const uint8_t kSpecial[] = {'<', '>', '/', '"', '=', '&', ';', '^', '[', ']', ':', ',', '\n',
                            '\r', ' ', '-', '0', '1', '9', 'a', 'f', 'A', 'F', 'g', 0x00,
                            0x7F, 0x80, 0x81, 0xA1, 0xC0, 0xE4, 0xFE, 0xFF};
const char* const kNumbers[] = {"-1", "0", "1", "65", "128", "2147483647", "-2147483648",
                                "4294967295", "99999999999999999999", " 16 ", "0x10"};

class Mutator {
public:
    Mutator(uint32_t seed, size_t maxLen) : m_rng(seed), m_maxLen(maxLen) {}

    Input mutate(const std::vector<Input>& corpus)
    {
        Input in = corpus.empty() ? Input() : corpus[pick(corpus.size())];
        const int steps = 1 + int(pick(4));
        for (int i = 0; i < steps; ++i)
            step(&in, corpus);
        if (in.size() > m_maxLen)
            in.resize(m_maxLen);
        return in;
    }

private:
    size_t pick(size_t n) { return n ? size_t(m_rng() % n) : 0; }

    void step(Input* in, const std::vector<Input>& corpus)
    {
        const size_t at = pick(in->size() + 1);
        switch (pick(in->empty() ? 3 : 9)) {
        case 0: // insert a special byte
            in->insert(in->begin() + long(at), kSpecial[pick(sizeof(kSpecial))]);
            break;
        case 1: { // insert a number
            const char* n = kNumbers[pick(sizeof(kNumbers) / sizeof(kNumbers[0]))];
            in->insert(in->begin() + long(at), n, n + std::strlen(n));
            break;
        }
        case 2: { // insert random bytes
            const size_t n = 1 + pick(8);
            for (size_t k = 0; k < n; ++k)
                in->insert(in->begin() + long(at), uint8_t(m_rng()));
            break;
        }
        case 3: // flip a bit
            (*in)[pick(in->size())] ^= uint8_t(1u << pick(8));
            break;
        case 4: // set a byte
            (*in)[pick(in->size())] = pick(2) ? kSpecial[pick(sizeof(kSpecial))] : uint8_t(m_rng());
            break;
        case 5: { // erase a range
            const size_t from = pick(in->size());
            const size_t n = 1 + pick(std::min<size_t>(in->size() - from, 64));
            in->erase(in->begin() + long(from), in->begin() + long(from + n));
            break;
        }
        case 6: { // copy a range elsewhere
            const size_t from = pick(in->size());
            const size_t n = 1 + pick(std::min<size_t>(in->size() - from, 256));
            const Input chunk(in->begin() + long(from), in->begin() + long(from + n));
            in->insert(in->begin() + long(pick(in->size() + 1)), chunk.begin(), chunk.end());
            break;
        }
        case 7: // cut the end
            in->resize(pick(in->size()));
            break;
        default: { // splice with another input
            if (corpus.empty())
                break;
            const Input& other = corpus[pick(corpus.size())];
            const size_t from = pick(other.size() + 1);
            Input out(in->begin(), in->begin() + long(pick(in->size() + 1)));
            out.insert(out.end(), other.begin() + long(from), other.end());
            *in = out;
            break;
        }
        }
    }

    std::mt19937 m_rng;
    size_t m_maxLen;
};

void runOne(const Input& in)
{
    g_current = &in;
    // A copy of exactly the input's size, so that a read past its end is
    // caught by the address checker.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[in.size() ? in.size() : 1]);
    if (!in.empty())
        std::memcpy(copy.get(), in.data(), in.size());
    LLVMFuzzerTestOneInput(copy.get(), in.size());
    g_current = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 20000;
    uint32_t seed = 1;
    size_t maxLen = 0;
    std::vector<Input> corpus;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0)
            runs = std::atol(arg.c_str() + 6);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = uint32_t(std::strtoul(arg.c_str() + 6, nullptr, 10));
        else if (arg.rfind("-max_len=", 0) == 0)
            maxLen = size_t(std::atol(arg.c_str() + 9));
        else
            collect(arg, &corpus);
    }
    if (maxLen == 0) {
        maxLen = 4096;
        for (const Input& in : corpus)
            maxLen = std::max(maxLen, 2 * in.size());
    }
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onFatalSignal);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(&writeCurrentInput);

    for (const Input& in : corpus)
        runOne(in);
    Mutator mutator(seed, maxLen);
    for (long i = 0; i < runs; ++i)
        runOne(mutator.mutate(corpus));
    std::printf("fuzz driver: %zu seed inputs and %ld mutated inputs (seed %u) ran clean\n",
                corpus.size(), runs, seed);
    return 0;
}
