// Algebra that the library works on for a long time without ever looking at its interrupt
// flag (a large multivariate factorisation, about 45 s here), and the helpers the tests of
// bounded and cancelled calls share.
#pragma once

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>
#include <cerrno>

#include "math_engine/cas.h"
#include "math_engine/engine_pool.h"
#include "math_engine/solver.h"

namespace qirvano::test {

// Two irreducible factors of degree 5 in six letters; multiplied out first, the library's
// factoring of the product runs inside code that never stops for the flag.
inline QString stuck_factor_expression() {
    return QStringLiteral("((a+b+c+d+e+f+1)^5+a*b)*((a-2*b+3*c-4*d+5*e-6*f+3)^5+c*b)");
}

// The product multiplied out (about 8,000 terms).
inline math::Expr stuck_polynomial() {
    return math::cas::expand(math::parse_expr_robust(stuck_factor_expression()));
}

// The bound of one algebra call for the life of a test, then the one before.
class CallLimit {
public:
    explicit CallLimit(int ms) : before_(math::cas::time_limit_ms()) {
        math::cas::set_time_limit_ms(ms);
    }
    ~CallLimit() { math::cas::set_time_limit_ms(before_); }

private:
    int before_;
};

inline bool process_exists(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// True once the process has ended, whether or not its parent has collected it yet: its main
// thread is a zombie and no other thread of it is still on its way out.
inline bool process_ended(long long pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QByteArray state = close < 0 ? QByteArray() : text.mid(close + 2, 1);
    if (state != "Z" && state != "X") return false;
    return QDir(QStringLiteral("/proc/%1/task").arg(pid))
               .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
               .size() <= 1;
}

// The worker of a call that has been running for a second at least: a long call, not one of
// the quick ones before it. 0 when none shows up within the time.
inline long long wait_for_long_call(int timeout_ms = 60000) {
    QElapsedTimer total;
    total.start();
    long long candidate = 0;
    QElapsedTimer busy_for;
    while (total.elapsed() < timeout_ms) {
        const std::vector<long long> busy = math::EnginePool::instance().busy_worker_ids();
        if (busy.size() == 1 && busy.front() == candidate) {
            if (busy_for.elapsed() >= 1000) return candidate;
        } else {
            candidate = busy.size() == 1 ? busy.front() : 0;
            busy_for.start();
        }
        QTest::qWait(20);
    }
    return 0;
}

}  // namespace qirvano::test
