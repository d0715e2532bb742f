// Run numbers of one lesson window and its closed latch: whatever belongs to an older run, or
// arrives after the window has closed, is recognised here and dropped.
#pragma once

#include <memory>

namespace qirvano::kit {

class RunGuard {
public:
    // A new run; every earlier run stops being live.
    int begin() { return ++_current; }
    // No run is live any more (a pause, a stop).
    void end() { ++_current; }
    // The window has closed: nothing is live from here on, whatever the run.
    void close() {
        _closed = true;
        ++_current;
    }

    bool live(int run) const { return !_closed && run == _current; }
    bool closed() const { return _closed; }
    int current() const { return _current; }

private:
    int _current = 0;
    bool _closed = false;
};

// Shared by the window and the kit parts it owns, so that none of them outlives the guard it
// asks.
using RunGuardPtr = std::shared_ptr<RunGuard>;

}  // namespace qirvano::kit
