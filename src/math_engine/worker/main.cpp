// The algebra worker program: reads the maths layer's requests on standard input, runs each
// on the algebra library and writes its answer on standard output, one at a time, until its
// input ends. The program's pool starts it, bounds each call and ends it when a call runs
// too long; nothing it does can stall or crash the program itself.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "math_engine/giac/execute.h"
#include "math_engine/protocol/messages.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <errno.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace mp = qirvano::math_protocol;

namespace {

#ifdef _WIN32
using Fd = int;
int read_some(Fd fd, char* buf, unsigned size) { return _read(fd, buf, size); }
bool write_all(Fd fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const int n = _write(fd, data.data() + done, static_cast<unsigned>(data.size() - done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
#else
using Fd = int;
int read_some(Fd fd, char* buf, unsigned size) {
    for (;;) {
        const ssize_t n = ::read(fd, buf, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<int>(n);
    }
}
bool write_all(Fd fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A computation the library never interrupts keeps this process from reading its input; when
// the program that started it is gone, it ends on its own.
void end_with_parent() {
    const pid_t parent = ::getppid();
    std::thread([parent] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (::getppid() != parent) ::_exit(0);
        }
    }).detach();
}
#endif

// Watches standard input for up to linger_us without sleeping: the next request of a solve
// usually follows within that, and waking a sleeping process costs more than the wait.
void linger(int linger_us) {
#ifndef _WIN32
    if (linger_us <= 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(linger_us);
    pollfd p{0, POLLIN, 0};
    do {
        if (::poll(&p, 1, 0) != 0) return;
        // A loaded machine gets this core back at once.
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < end);
#else
    (void)linger_us;
#endif
}

// Giac's first call sets up its tables; done before the first request, not during it.
void warm_up() {
    mp::Request r;
    r.op = mp::Operation::Expand;
    r.args = {mp::Node::op(mp::Node::Kind::Add, {mp::Node::symbol("x"), mp::Node::integer(1)})};
    qirvano::giac_bridge::execute(r);
}

}  // namespace

int main() {
    // Answers keep standard output to themselves: anything else written there (the library
    // prints now and then) goes to standard error, which the program logs.
    std::fflush(stdout);
#ifdef _WIN32
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    const Fd answers = _dup(1);
    _dup2(2, 1);
#else
    const Fd answers = ::dup(1);
    ::dup2(2, 1);
    end_with_parent();
#endif
    warm_up();

    std::string buffer;
    std::string message;
    char chunk[65536];
    for (;;) {
        try {
            while (!mp::take_frame(buffer, message)) {
                const int n = read_some(0, chunk, sizeof chunk);
                if (n <= 0) return 0;
                buffer.append(chunk, static_cast<size_t>(n));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        mp::Answer answer;
        int linger_us = 0;
        try {
            const mp::Request request = mp::decode_request(message);
            linger_us = request.linger_us;
            answer = qirvano::giac_bridge::execute(request);
        } catch (const std::exception& e) {
            answer = mp::Answer{};
            answer.ok = false;
            answer.error = e.what();
        }
        if (!write_all(answers, mp::frame(mp::encode(answer)))) return 0;
        linger(linger_us);
    }
}
