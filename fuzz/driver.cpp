// Stand-in for libFuzzer when the compiler has none: feeds the target its seed inputs, then
// random and mutated byte strings until the time budget runs out.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef __unix__
#include <fcntl.h>
#include <unistd.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input under test, kept for the crash handler.
const char* current_data = nullptr;
// Changes together with current_data in run_one, so the handler writes exactly the bytes of the
// input being run.
size_t current_size = 0;

#ifdef __unix__
// A crash leaves its input in ./crash-input (as libFuzzer leaves crash-<hash>), to be fed
// back by hand or added to the seeds once mended.
extern "C" void keep_crash_input(int sig) {
    // Truncating drops what an earlier crash left, so the file holds one input only.
    const int fd = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        // Plain write is used because a signal handler may not rely on buffered stdio, whose state
        // the crash may have interrupted.
        if (current_data) (void)!::write(fd, current_data, current_size);
        ::close(fd);
    }
    static const char note[] = "fuzz driver: crashing input written to ./crash-input\n";
    (void)!::write(2, note, sizeof note - 1);
    // With the default action restored, raising the signal again ends the process with the
    // original signal, so the caller still sees a crash and not a normal exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

void run_one(const std::string& input) {
    // The pointer is borrowed from the caller's string, which must stay unchanged until the target
    // returns.
    current_data = input.data();
    current_size = input.size();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Each line of a seed file becomes one input, without its newline. The built-in fragments are
// added even when no file is given, so the list is never empty and main can take a remainder by
// its size.
std::vector<std::string> read_seeds(int argc, char** argv) {
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        // Options such as --seconds=60 are read by main and must not be opened as files.
        if (std::strncmp(argv[i], "--", 2) == 0) continue;
        std::ifstream in(argv[i], std::ios::binary);
        std::string line;
        while (std::getline(in, line)) seeds.push_back(line);
    }
    // Fragments that tend to reach deep paths of text readers.
    for (const char* s : {"",
                          "(",
                          ")",
                          "((((((",
                          "x^",
                          "**",
                          "٣س + ٢ = ١١",
                          "س²",
                          "√",
                          "sin x",
                          "lim 1/x x->oo",
                          "∫ x dx من 0 إلى 1",
                          "\xd8",
                          "\xf0\x9f\x98",
                          "1e999",
                          "0.000000001",
                          "×÷−",
                          "ـــ",
                          "\u200f\u202a",
                          "[",
                          "{",
                          "=",
                          "==",
                          "->"})
        seeds.emplace_back(s);
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    // Stands unless --seconds= is given; the text after those ten characters is the number, and
    // the last such option wins.
    double seconds = 20;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::atof(argv[i] + 10);
    const auto seeds = read_seeds(argc, argv);
#ifdef __unix__
    // SIGABRT is among them because a target reports a broken rule with abort, and an uncaught
    // exception ends there too.
    for (int sig : {SIGABRT, SIGSEGV, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, keep_crash_input);
#endif
    // A fixed seed makes the sequence of mutations repeat between runs with the same seed inputs;
    // only how far it gets depends on the machine's speed.
    std::mt19937_64 rng(12345);
    long runs = 0;
    for (const auto& s : seeds) {
        run_one(s);
        ++runs;
    }
    // The clock starts after the seeds, so they all run even with a budget of 0. It is read
    // between inputs and does not interrupt a running one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string buf;
    while (std::chrono::steady_clock::now() < deadline) {
        buf = seeds[rng() % seeds.size()];
        // Between one and eight edits are stacked on a copy of a seed, so the seeds themselves
        // stay intact.
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const auto op = rng() % 5;
            // The position may equal the size, which lets an insert append. Erasing and flipping
            // clamp it: in a five-byte text, 5 becomes 4.
            const size_t pos = buf.empty() ? 0 : rng() % (buf.size() + 1);
            if (op == 0) {
                buf.insert(pos, 1, static_cast<char>(rng() & 0xFF));
            } else if (op == 1 && !buf.empty()) {
                buf.erase(std::min(pos, buf.size() - 1), 1);
            } else if (op == 2) {
                const auto& other = seeds[rng() % seeds.size()];
                buf.insert(pos, other);
            } else if (op == 3 && buf.size() < 2000) {
                // Doubling stops at 2000 bytes, so 1999 can still become 3998; from 2000 on this
                // draw flips a bit instead.
                buf += buf;  // repetition finds super-linear behaviour
            } else if (!buf.empty()) {
                // Flipping a single bit can break a UTF-8 sequence in the middle, which tests the
                // decoding as well.
                buf[std::min(pos, buf.size() - 1)] ^= static_cast<char>(1u << (rng() % 8));
            }
        }
        // Caps the cost of one run; the cut is by bytes and may split a character.
        if (buf.size() > 8192) buf.resize(8192);
        run_one(buf);
        ++runs;
    }
    std::fprintf(stderr, "fuzz driver: %ld inputs, no crash\n", runs);
    return 0;
}
