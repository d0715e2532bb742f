// What the sanitizers of a sanitizer build are told before main: the leak checker's
// suppressions (sanitizers/suppressions.supp, built in at configure time) and that an
// undefined-behaviour report ends the program, so no test or fuzz run passes over one.
// Linked as an object into every executable of such a build, since the runtime asks for
// these functions by name and an archive member that nothing references is never linked.
#include "sanitizer_suppressions.h"

#ifndef __has_feature
#define __has_feature(x) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() { return QIRVANO_LEAK_SUPPRESSIONS; }
#endif

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
