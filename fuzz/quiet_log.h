// Keeps the logger's console lines out of a fuzz run, whose output is the fuzzer's own report.
#pragma once

#include <QByteArray>

#include "core/logging_config.h"

namespace qirvano::fuzz {

inline void quiet_log() {
    static const bool quiet = [] {
        LOGGER.set_console_sink([](const QByteArray&) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace qirvano::fuzz
