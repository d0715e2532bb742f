// Lets a test throw through Qt's event delivery in a sanitizer build: Qt's frames between the
// handler and the application's notify() are not exception-safe, so what they hold when an
// exception unwinds them (the event's points, an accessibility entry) is lost. Those losses
// are Qt's, not this program's; the leak checker ignores what is allocated in the scope.
#pragma once

#ifndef __has_feature
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QIRVANO_TEST_LEAK_CHECKER 1
#endif

namespace test_support {

class LeaksIgnoredInScope {
public:
#ifdef QIRVANO_TEST_LEAK_CHECKER
    LeaksIgnoredInScope() { __lsan_disable(); }
    ~LeaksIgnoredInScope() { __lsan_enable(); }
#else
    // User-provided, so a scope object is never an "unused variable".
    LeaksIgnoredInScope() {}
    ~LeaksIgnoredInScope() {}
#endif
    LeaksIgnoredInScope(const LeaksIgnoredInScope&) = delete;
    LeaksIgnoredInScope& operator=(const LeaksIgnoredInScope&) = delete;
};

}  // namespace test_support
