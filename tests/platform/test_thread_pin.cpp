// A thread held on a processor runs there alone until it is let go, and then may run where it
// could before; a helper process is held beside it and let go the same way.
#include <QTest>
#include <set>

#include "platform/child_process.h"
#include "platform/thread_pin.h"
#include "../support/processors.h"

#ifdef __linux__
#include <sched.h>
#endif
using namespace qirvano::platform;

namespace {

#ifdef __linux__
using qirvano::test::allowed_processors;

void allow(const std::set<int>& cpus) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (int c : cpus) CPU_SET(c, &mask);
    sched_setaffinity(0, sizeof mask, &mask);
}
#endif

}  // namespace

class TestThreadPin : public QObject {
    Q_OBJECT

private slots:
    void a_held_thread_runs_on_one_processor_until_let_go() {
#ifndef __linux__
        QSKIP("reads the processors through Linux");
#else
        {
            const std::set<int> before = allowed_processors();
            {
                ThreadPin pin;
                const int cpu = pin.hold();
                QVERIFY(before.count(cpu) == 1);
                QCOMPARE(allowed_processors(), std::set<int>{cpu});
                QCOMPARE(pin.hold(), cpu);
                QCOMPARE(pin.cpu(), cpu);
                pin.release();
                QCOMPARE(allowed_processors(), before);
                QCOMPARE(pin.cpu(), -1);
                pin.release();
                QCOMPARE(allowed_processors(), before);
                pin.hold();
            }
            // Destroyed while held: let go all the same.
            QCOMPARE(allowed_processors(), before);
        }
#endif
    }

    // A thread the program keeps to some processors gets those back, not every processor.
    void a_thread_kept_to_some_processors_gets_them_back() {
#ifndef __linux__
        QSKIP("reads the processors through Linux");
#else
        const std::set<int> all = allowed_processors();
        if (all.size() < 3) QSKIP("needs three processors");
        const std::set<int> some{*all.begin(), *std::next(all.begin())};
        allow(some);
        ThreadPin pin;
        const int cpu = pin.hold();
        pin.release();
        const std::set<int> after = allowed_processors();
        allow(all);
        QVERIFY(some.count(cpu) == 1);
        QCOMPARE(after, some);
#endif
    }

    void a_child_is_held_beside_and_let_go() {
#ifndef __linux__
        QSKIP("reads the processors through Linux");
#else
        std::string error;
        // cat waits for its input to end.
        auto child = ChildProcess::start("/bin/cat", &error);
        QVERIFY2(child, error.c_str());
        const pid_t pid = static_cast<pid_t>(child->id());
        const std::set<int> started = allowed_processors(pid);
        QVERIFY(!started.empty());
        const int cpu = *started.rbegin();
        QVERIFY(child->run_on(cpu));
        QCOMPARE(allowed_processors(pid), std::set<int>{cpu});
        QVERIFY(child->run_on(-1));
        QCOMPARE(allowed_processors(pid), started);
        child->kill();
        // Its id may name another process by now.
        QVERIFY(!child->run_on(cpu));
#endif
    }
};

QTEST_GUILESS_MAIN(TestThreadPin)
#include "test_thread_pin.moc"
