// Child processes over pipes: posix_spawn with a socket pair for the requests and answers
// (written with MSG_NOSIGNAL, so a child that died never kills this process through SIGPIPE)
// and a pipe for its errors; on Windows, CreateProcess with anonymous pipes inside a job
// that ends the children with this process.
#include "platform/child_process.h"

#include <chrono>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; start() passes it on so that the child gets this
// process's environment.
extern char** environ;
#endif

namespace qirvano::platform {

#ifndef _WIN32

// Owns the descriptors but does not end the child: ~ChildProcess calls kill() first, and only then
// does this destructor close them.
struct ChildProcess::Handles {
    pid_t pid = -1;
    int io = -1;     // our end of the child's standard input and output
    int errors = -1;  // read end of the child's standard error
    // Set once waitpid has collected the child. From then on the system may give pid to another
    // process, so no signal or affinity call may use it.
    bool reaped = false;
    cpu_set_t started_on;  // the processors it may run on as started
    bool started_on_known = false;

    ~Handles() {
        if (io >= 0) ::close(io);
        if (errors >= 0) ::close(errors);
    }
};

namespace {

std::string system_error(const char* what, int code) {
    return std::string(what) + ": " + std::strerror(code);
}

// Lets read_available empty a descriptor until EAGAIN, and lets write() wait in poll rather than
// in send. Only our ends are set; the child's ends keep blocking.
void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what fd holds now into out; false once it reached its end.
bool read_available(int fd, std::string& out, bool socket) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = socket ? ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)
                                 : ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            out.append(chunk, static_cast<size_t>(n));
            // A short read is taken as the end of what is there: with 70000 bytes waiting, a read
            // of 65536 goes round again and one of 4464 returns. Later bytes are left for the next
            // poll.
            if (static_cast<size_t>(n) < sizeof chunk) return true;
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        return false;
    }
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program, std::string* error) {
    int io[2];
    // One socket serves as both standard input and output of the child. Close-on-exec keeps these
    // descriptors out of other children, where a stray copy would hold the connection open and
    // hide its end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, io) != 0) {
        if (error) *error = system_error("socketpair", errno);
        return nullptr;
    }
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) {
        if (error) *error = system_error("pipe", errno);
        ::close(io[0]);
        ::close(io[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 stay open in the new
    // program while the originals close.
    posix_spawn_file_actions_adddup2(&actions, io[1], 0);
    posix_spawn_file_actions_adddup2(&actions, io[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling and nothing blocked, whatever this
    // program (or a library in it) has set for itself.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(io[1]);
    ::close(err[1]);
    // The child's ends are closed here by now, whether it started or not: a copy kept in this
    // process would stop read() from ever seeing the end. posix_spawn returns its error code, so
    // rc is reported and not errno.
    if (rc != 0) {
        if (error) *error = system_error(program.c_str(), rc);
        ::close(io[0]);
        ::close(err[0]);
        return nullptr;
    }
    auto h = std::make_unique<Handles>();
    h->pid = pid;
    // Taken before any run_on call can narrow it, as this is the mask that run_on with a negative
    // cpu restores.
    h->started_on_known = sched_getaffinity(pid, sizeof h->started_on, &h->started_on) == 0;
    h->io = io[0];
    h->errors = err[0];
    set_nonblocking(h->io);
    set_nonblocking(h->errors);
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(h)));
}

ChildProcess::ChildProcess(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {}

ChildProcess::~ChildProcess() { kill(); }

long long ChildProcess::id() const { return h_->pid; }

// Sends in as many parts as the socket takes. When it returns false, part of data may already have
// been sent, so the same data cannot simply be sent again.
bool ChildProcess::write(std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(h_->io, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The child reads its requests as they come; a full buffer only waits for it.
            pollfd p{h_->io, POLLOUT, 0};
            // The second is a limit on each wait for room, not on the whole write; any progress
            // starts a new one.
            if (::poll(&p, 1, 1000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
            continue;
        }
        return false;
    }
    return true;
}

// Data can mean error text alone, so out may be unchanged. A negative timeout counts as 0, a look
// without waiting.
ChildProcess::Read ChildProcess::read(std::string& out, std::string& err, int timeout_ms) {
    pollfd fds[2] = {{h_->io, POLLIN, 0}, {h_->errors, POLLIN, 0}};
    // Once standard error has ended it is left out: a pipe without a writer stays ready for poll,
    // which would then return at once every time.
    const nfds_t count = h_->errors >= 0 ? 2 : 1;
    int rc;
    do {
        rc = ::poll(fds, count, timeout_ms < 0 ? 0 : timeout_ms);
    } while (rc < 0 && errno == EINTR);
    if (rc <= 0) return Read::Timeout;
    // A hangup sets revents too, so the last error text is read before the pipe is closed. Its end
    // alone does not make the result Closed.
    if (count == 2 && fds[1].revents) {
        if (!read_available(h_->errors, err, false)) {
            ::close(h_->errors);
            h_->errors = -1;
        }
    }
    if (fds[0].revents) {
        const size_t before = out.size();
        if (!read_available(h_->io, out, true)) return Read::Closed;
        // A hangup that came with new bytes is still Data, so the caller handles them first; the
        // next call finds the end.
        if (out.size() == before && (fds[0].revents & (POLLHUP | POLLERR))) return Read::Closed;
    }
    return Read::Data;
}

void ChildProcess::drain_errors(std::string& err) {
    // Needs no poll: the pipe is non-blocking, so an empty one gives EAGAIN and leaves err as it
    // was.
    if (h_->errors < 0) return;
    if (!read_available(h_->errors, err, false)) {
        ::close(h_->errors);
        h_->errors = -1;
    }
}

bool ChildProcess::run_on(int cpu) {
    // Once reaped its id may name another process.
    if (h_->reaped || cpu >= CPU_SETSIZE) return false;
    cpu_set_t one;
    const cpu_set_t* mask = &h_->started_on;
    // For cpu 3 the mask holds processor 3 alone. Linux applies it to the thread whose id is pid,
    // the main one; threads it starts later inherit it, those already running keep theirs.
    if (cpu >= 0) {
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        mask = &one;
    } else if (!h_->started_on_known) {
        return false;
    }
    return sched_setaffinity(h_->pid, sizeof(cpu_set_t), mask) == 0;
}

void ChildProcess::kill() {
    // An already collected child gets no signal, since its id could by now belong to an unrelated
    // process.
    if (h_->reaped || h_->pid <= 0) return;
    ::kill(h_->pid, SIGKILL);
    int status = 0;
    // Waiting collects the exit status, without which the child would stay as a zombie. An
    // interrupted wait is repeated; any other failure ends the loop.
    while (::waitpid(h_->pid, &status, 0) < 0 && errno == EINTR) {
    }
    h_->reaped = true;
}

// Not a mere query: finding the child ended also collects it and sets reaped, after which kill()
// and run_on() leave its id alone.
bool ChildProcess::running() {
    if (h_->reaped) return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(h_->pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    // Reaped now, or already reaped by someone else (ECHILD): either way it has ended.
    h_->reaped = true;
    return false;
}

#else  // _WIN32

// Owns the pipe ends and the process handle. That handle keeps naming this child even after it
// ended, so unlike a bare process id it cannot come to mean another process.
struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr;   // write end of the child's standard input
    HANDLE output = nullptr;  // read end of its standard output
    HANDLE errors = nullptr;  // read end of its standard error
    // 0 when the system did not tell; run_on with a negative cpu then returns false.
    DWORD_PTR started_on = 0;  // the processors it may run on as started
    DWORD pid = 0;
    bool ended = false;

    ~Handles() {
        for (HANDLE h : {input, output, errors, process})
            if (h) CloseHandle(h);
    }
};

namespace {

// Must be called before any clean-up such as close_all, whose own system calls may replace the
// last error.
std::string windows_error(const char* what) {
    return std::string(what) + ": error " + std::to_string(GetLastError());
}

// Children are put in one job that ends them when this process ends, however it ends.
HANDLE children_job() {
    // Made once and kept open on purpose: the system closes the handle when this process ends, and
    // that closing ends the children. If creation fails, null is kept and children run outside a
    // job.
    static HANDLE job = [] {
        HANDLE j = CreateJobObjectW(nullptr, nullptr);
        if (j) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
            info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(j, JobObjectExtendedLimitInformation, &info, sizeof info);
        }
        return j;
    }();
    return job;
}

std::wstring widen(const std::string& s) {
    if (s.empty()) return std::wstring();
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted; a zero length is an error for this call, hence the early return
    // above.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Reads what the pipe holds now; false once it is broken (the writer ended).
bool read_available(HANDLE pipe, std::string& out) {
    for (;;) {
        DWORD available = 0;
        // ReadFile would block on an empty pipe, so the waiting count is asked for first and just
        // that much is read.
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) return true;
        std::string chunk(available, '\0');
        DWORD got = 0;
        if (!ReadFile(pipe, chunk.data(), available, &got, nullptr)) return false;
        out.append(chunk.data(), got);
    }
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program, std::string* error) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_r = nullptr, in_w = nullptr, out_r = nullptr, out_w = nullptr, err_r = nullptr,
           err_w = nullptr;
    // Skips null handles, so it serves every failure from a half-finished CreatePipe chain
    // onwards.
    auto close_all = [&] {
        for (HANDLE h : {in_r, in_w, out_r, out_w, err_r, err_w})
            if (h) CloseHandle(h);
    };
    if (!CreatePipe(&in_r, &in_w, &inherit, 0) || !CreatePipe(&out_r, &out_w, &inherit, 0) ||
        !CreatePipe(&err_r, &err_w, &inherit, 0)) {
        if (error) *error = windows_error("CreatePipe");
        close_all();
        return nullptr;
    }
    // Our ends must not reach a child: one holding a copy of in_w would keep that standard input
    // from ever ending.
    for (HANDLE ours : {in_w, out_r, err_r}) SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);

    // Only the three pipe ends are inherited, not every inheritable handle of this process.
    SIZE_T size = 0;
    // This call is expected to fail; it only reports the size needed. The storage, and the
    // inherited array the list points to, must last until CreateProcessW returns.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string storage(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    HANDLE inherited[3] = {in_r, out_w, err_w};
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                   sizeof inherited, nullptr, nullptr)) {
        if (error) *error = windows_error("process attributes");
        close_all();
        return nullptr;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = in_r;
    startup.StartupInfo.hStdOutput = out_w;
    startup.StartupInfo.hStdError = err_w;
    startup.lpAttributeList = attributes;
    std::wstring path = widen(program);
    // The quotes keep a path with spaces together as the program's first argument. CreateProcessW
    // may write into this buffer, so it has to be a modifiable string.
    std::wstring command = L"\"" + path + L"\"";
    PROCESS_INFORMATION info{};
    const BOOL ok = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE,
                                   CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT |
                                       CREATE_SUSPENDED,
                                   nullptr, nullptr, &startup.StartupInfo, &info);
    DeleteProcThreadAttributeList(attributes);
    CloseHandle(in_r);
    CloseHandle(out_w);
    CloseHandle(err_w);
    // Marks the child's ends as closed, so that close_all after a failed start closes only ours
    // and none twice.
    in_r = out_w = err_w = nullptr;
    if (!ok) {
        if (error) *error = windows_error("CreateProcess");
        close_all();
        return nullptr;
    }
    // The child was created suspended so that it joins the job before running any code; processes
    // it starts itself then fall under the job as well.
    if (HANDLE job = children_job()) AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    auto h = std::make_unique<Handles>();
    h->process = info.hProcess;
    DWORD_PTR system_mask = 0;
    if (!GetProcessAffinityMask(info.hProcess, &h->started_on, &system_mask)) h->started_on = 0;
    h->pid = info.dwProcessId;
    h->input = in_w;
    h->output = out_r;
    h->errors = err_r;
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(h)));
}

ChildProcess::ChildProcess(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {}

ChildProcess::~ChildProcess() { kill(); }

long long ChildProcess::id() const { return static_cast<long long>(h_->pid); }

// WriteFile blocks while the pipe is full, so this waits until the child reads or its end of the
// pipe closes.
bool ChildProcess::write(std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        DWORD wrote = 0;
        if (!WriteFile(h_->input, data.data() + done, static_cast<DWORD>(data.size() - done),
                       &wrote, nullptr))
            return false;
        done += wrote;
    }
    return true;
}

ChildProcess::Read ChildProcess::read(std::string& out, std::string& err, int timeout_ms) {
    // Anonymous pipes cannot be waited on with a time bound; they are looked at every
    // millisecond or so instead.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The pipes are looked at before the clock, so a timeout of 0 still collects what is there.
    // New bytes win over a closed pipe: the last output comes back as Data and the next call gives
    // Closed.
    for (;;) {
        const size_t out_before = out.size(), err_before = err.size();
        if (h_->errors && !read_available(h_->errors, err)) {
            CloseHandle(h_->errors);
            h_->errors = nullptr;
        }
        const bool open = read_available(h_->output, out);
        if (out.size() != out_before || err.size() != err_before) return Read::Data;
        if (!open) return Read::Closed;
        if (std::chrono::steady_clock::now() >= end) return Read::Timeout;
        Sleep(1);
    }
}

void ChildProcess::drain_errors(std::string& err) {
    if (h_->errors && !read_available(h_->errors, err)) {
        CloseHandle(h_->errors);
        h_->errors = nullptr;
    }
}

bool ChildProcess::run_on(int cpu) {
    // Shifting by the mask's width or more is undefined, so with a 64-bit mask 63 is the highest
    // cpu taken. cpu 3 gives 1 << 3 = 8, which here binds the whole process.
    if (cpu >= static_cast<int>(8 * sizeof(DWORD_PTR))) return false;
    const DWORD_PTR mask = cpu >= 0 ? DWORD_PTR{1} << cpu : h_->started_on;
    return mask != 0 && SetProcessAffinityMask(h_->process, mask);
}

void ChildProcess::kill() {
    if (h_->ended || !h_->process) return;
    TerminateProcess(h_->process, 1);
    // TerminateProcess only starts the ending; the wait makes sure the child is gone on return.
    WaitForSingleObject(h_->process, INFINITE);
    h_->ended = true;
}

bool ChildProcess::running() {
    if (h_->ended) return false;
    // A wait of 0 only tests the handle: it times out while the child runs and is signalled once
    // it has ended.
    if (WaitForSingleObject(h_->process, 0) == WAIT_TIMEOUT) return true;
    h_->ended = true;
    return false;
}

#endif

}  // namespace qirvano::platform
