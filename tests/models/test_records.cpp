/*
 * Checks the values that fresh records start with, how they compare and copy, and that a whole
 * package survives a signal sent from another thread. Two small helpers fill records by setting a
 * few fields and leave the rest at their defaults, which the default tests then read. The record
 * types are registered once before the first test, because the last test sends a package through a
 * queued connection, which has to copy its argument between threads.
 */
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "models/records.h"

using namespace qirvano;

namespace {

// Emits a package from another thread, as the solve worker does.
class Emitter : public QObject {
    Q_OBJECT
signals:
    // moc keeps the parameter type as it is spelled here, so the namespace is written out in spite
    // of the using directive above.
    void package(const qirvano::SolvePackage& p);
};

// Records filled field by field, the way the program's own code fills them.
Problem problem(const QString& raw_text) {
    Problem p;
    p.raw_text = raw_text;
    return p;
}

// Leaves color, duration and wait untouched, and other_defaults relies on that to see their
// starting values.
AnimationCommand command(const QString& word, const QString& target = {},
                         const QString& value = {}) {
    AnimationCommand c;
    c.command = word;
    c.target = target;
    c.value = value;
    return c;
}

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, ahead of the tests.
    void initTestCase() { register_record_metatypes(); }

    void new_problem_defaults() {
        const Problem p = problem(QStringLiteral("٢س = ٤"));
        QCOMPARE(p.raw_text, QStringLiteral("٢س = ٤"));
        QCOMPARE(p.problem_type, QStringLiteral("algebra"));
        // QString() compares equal to any empty string, so this does not tell a null string from
        // an empty one.
        QCOMPARE(p.sub_type, QString());
        QCOMPARE(p.language, QStringLiteral("ar"));
        QVERIFY(!p.parsed_successfully);
        QVERIFY(!p.limits.has_value());
        QVERIFY(p.variables.isEmpty() && p.operations.isEmpty());
    }

    void step_by_position_fills_six_fields_in_order() {
        // The six values all differ, so two constructor arguments swapped by mistake would fail a
        // comparison.
        const SolutionStep s(3, "2*x + 1 = 5", "subtract", "1", "2*x + 1 - 1 = 5 - 1", "2*x = 4");
        QCOMPARE(s.step, 3);
        QCOMPARE(s.equation_before, QStringLiteral("2*x + 1 = 5"));
        QCOMPARE(s.operation, QStringLiteral("subtract"));
        QCOMPARE(s.value, QStringLiteral("1"));
        QCOMPARE(s.equation_intermediate, QStringLiteral("2*x + 1 - 1 = 5 - 1"));
        QCOMPARE(s.equation_after, QStringLiteral("2*x = 4"));
        QCOMPARE(s.animation, QStringLiteral("generic"));
        QVERIFY(s.highlight.isEmpty());
        QCOMPARE(s.note, QString());
    }

    void other_defaults() {
        const Solution sol("x+1", "algebra");
        QCOMPARE(sol.language, QStringLiteral("ar"));
        QVERIFY(!sol.solved && !sol.verification_ok);
        const AnimationCommand c = command(QStringLiteral("write"));
        QCOMPARE(c.color, QStringLiteral("#FFFF00"));
        QCOMPARE(c.duration, 1.0);
        QCOMPARE(c.wait, 0.0);
        QCOMPARE(AnimationPlan{}.total_duration, 0.0);
        const VoiceSegment v{QStringLiteral("جملة")};
        QCOMPARE(v.start_time, 0.0);
        QCOMPARE(v.duration, 0.0);
        const SolvePackage pkg;
        QCOMPARE(pkg.status, QStringLiteral("idle"));
        // These four members are tested for absence, which is not the same as holding an empty
        // record or path.
        QVERIFY(!pkg.problem && !pkg.solution && !pkg.animation_plan && !pkg.video_path);
    }

    void records_never_share_lists() {
        Solution a("a", "algebra"), b("b", "algebra");
        a.steps.append(SolutionStep(1, "x", "start"));
        QCOMPARE(a.steps.size(), 1);
        QVERIFY(b.steps.isEmpty());
        // Qt containers share their data until one side writes. The non-const access to
        // copy.steps[0] makes the copy detach first, so the appended highlight must not show up in
        // a.
        Solution copy = a;
        copy.steps[0].highlight.append("x@1");
        QVERIFY(a.steps[0].highlight.isEmpty());
    }

    void equal_when_all_fields_are_equal() {
        SolutionStep s1(1, "x", "start"), s2(1, "x", "start");
        QCOMPARE(s1, s2);
        // One differing field is enough to make two steps unequal.
        s2.note = "self_contained";
        QVERIFY(!(s1 == s2));
        Problem p1 = problem("t"), p2 = problem("t");
        // Here p1 has no limits and p2 has some, so a comparison that skipped the optional would
        // wrongly find them equal.
        p2.limits = std::pair{0.0, 1.0};
        QVERIFY(!(p1 == p2));
    }

    void package_crosses_a_queued_signal_whole() {
        SolvePackage pkg;
        pkg.status = "ready";
        pkg.message = "تم الحل بنجاح";
        pkg.problem = problem("x+1=2");
        Solution sol("x+1=2", "algebra", "basic_equations");
        sol.steps.append(SolutionStep(1, "x+1=2", "subtract", "1"));
        pkg.solution = sol;
        pkg.animation_plan = AnimationPlan{{command("write", "eq", "x=1")}, 1.0};

        Emitter emitter;
        QThread thread;
        SolvePackage received;
        // With this as the context object and a queued connection, the lambda runs on the test's
        // own thread. received is therefore written and read by one thread and needs no lock.
        connect(
            &emitter, &Emitter::package, this, [&](const SolvePackage& p) { received = p; },
            Qt::QueuedConnection);
        // Moving the emitter first is what makes the invokeMethod call below post its lambda to
        // the other thread instead of running it here.
        emitter.moveToThread(&thread);
        thread.start();
        // The lambda holds pkg by reference from another thread, so pkg must stay unchanged and
        // alive until that thread has ended.
        QMetaObject::invokeMethod(&emitter, [&] { emit emitter.package(pkg); });
        // Keeps the event loop turning while it waits, without which the queued package would not
        // be delivered.
        QTRY_COMPARE(received, pkg);
        // A QThread must not be destroyed while it runs, so its loop is told to stop and waited
        // for before the locals go.
        thread.quit();
        thread.wait();
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
