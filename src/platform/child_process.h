// A helper program started by this one, talked to over its standard streams: started without
// a shell, waited on with a time bound, ended at once when asked. Usable from any thread (one
// thread at a time per child).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace qirvano::platform {

class ChildProcess {
public:
    // Starts the program (a path, no arguments) with its standard input, output and error
    // connected to this process. Null, with the reason in error, when it cannot start.
    static std::unique_ptr<ChildProcess> start(const std::string& program, std::string* error);

    // Ends the child at once when it still runs, and waits until it is gone.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The operating system's process id.
    long long id() const;

    // Writes all of data to the child's standard input; false when the child has gone.
    bool write(std::string_view data);

    enum class Read {
        Data,     // something arrived on standard output or error
        Timeout,  // nothing within the time
        Closed,   // standard output ended (the child ended or closed it)
    };
    // Waits at most timeout_ms for output and appends what came on standard output to out
    // and on standard error to err.
    Read read(std::string& out, std::string& err, int timeout_ms);
    // Appends to err what standard error holds now, without waiting.
    void drain_errors(std::string& err);

    // Holds the child's main thread on one processor: the one a thread that hands it work and
    // waits for the answer is held on (see ThreadPin). With cpu < 0 the child may run on the
    // processors it started with again. False when the system refuses or the child has ended.
    bool run_on(int cpu);

    // Ends the child at once and waits until it is gone.
    void kill();
    // True while the child has not ended.
    bool running();

    struct Handles;

private:
    explicit ChildProcess(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> h_;
};

}  // namespace qirvano::platform
