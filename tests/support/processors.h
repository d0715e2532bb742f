// The processors a thread or process may run on, read through Linux.
#pragma once

#ifdef __linux__
#include <sched.h>

#include <set>

namespace qirvano::test {

// id 0: the calling thread. Empty when the system does not say.
inline std::set<int> allowed_processors(pid_t id = 0) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(id, sizeof mask, &mask) != 0) return {};
    std::set<int> out;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &mask)) out.insert(c);
    return out;
}

}  // namespace qirvano::test
#endif
