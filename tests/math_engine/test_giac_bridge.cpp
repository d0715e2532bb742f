// The Giac door on its own: conversion both ways, the lock's time bound, the captured log
// and the forms the layer refuses.
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

#include "core/errors.h"
#include "math_engine/giac/bridge.h"

using namespace qirvano::giac_bridge;
using K = Node::Kind;

namespace {

Node sym(const char* n) { return Node::symbol(n); }
Node num(long long v) { return Node::integer(v); }
Node add(std::vector<Node> a) { return Node::op(K::Add, std::move(a)); }
Node mul(std::vector<Node> a) { return Node::op(K::Mul, std::move(a)); }
Node pw(Node b, Node e) { return Node::op(K::Pow, {std::move(b), std::move(e)}); }
Node eq(Node l, Node r) { return Node::op(K::Equal, {std::move(l), std::move(r)}); }

// Results are compared as the text of their tree, such as Pow(Symbol(x), 2), so a symbol and a
// constant with the same letter stay distinguishable.
QString text(const Node& n) { return QString::fromStdString(debug_string(n)); }
// Roots are joined in the order returned, so the comparison also checks their order. An empty list
// becomes an empty text, which is how a row states that there are no roots.
QString texts(const std::vector<Node>& v) {
    QStringList out;
    for (const Node& n : v) out << text(n);
    return out.join(QStringLiteral("; "));
}

}  // namespace

class TestGiacBridge : public QObject {
    Q_OBJECT

private slots:
    void round_trip_keeps_names_and_numbers_data() {
        QTest::addColumn<QString>("name");
        // These names already mean something to Giac. Passed over as plain text, i would turn into
        // the imaginary unit and the symbol would be lost on the way back.
        QTest::newRow("giac's imaginary unit name") << "i";
        QTest::newRow("giac's e") << "e";
        QTest::newRow("giac's pi") << "pi";
        QTest::newRow("an Arabic letter") << QString::fromUtf8("س");
        QTest::newRow("a command name") << "read";
    }
    void round_trip_keeps_names_and_numbers() {
        QFETCH(QString, name);
        const Node s = Node::symbol(name.toStdString());
        // s + 1 expands to itself: the name comes back unchanged, never as a constant.
        const Node r = expand(add({s, num(1)}));
        QCOMPARE(r.kind, K::Add);
        bool found = false;
        // The order of the terms in the returned sum is not assumed, so the symbol is looked for
        // among the arguments.
        for (const Node& a : r.args)
            found = found || (a.kind == K::Symbol && a.name == name.toStdString());
        QVERIFY2(found, qPrintable(text(r)));
    }

    void big_numbers_cross_exactly() {
        // Thirty digits exceed a 64-bit integer, so the value travels as text. The product with
        // 1/3 divides without remainder, and a detour through floating point would show up in the
        // last digits.
        const Node big = Node::integer(std::string("123456789012345678901234567890"));
        const Node r = expand(mul({big, Node::rational("1", "3")}));
        QCOMPARE(text(r), QStringLiteral("41152263004115226300411522630"));
        // Ten digits that still fit a machine integer.
        QCOMPARE(text(expand(mul({Node::integer(std::string("1234567890")), num(1)}))),
                 QStringLiteral("1234567890"));
        // The fraction is reduced and the sign ends up on the numerator: -6/4 becomes -3/2.
        const Node q = expand(Node::rational("-6", "4"));
        QCOMPARE(text(q), QStringLiteral("-3/2"));
    }

    // The op column is a label that operations() compares with its branches, not text that gets
    // parsed. A new row therefore needs a branch with the same label.
    void operations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("expected");
        // The roots are plus and minus sqrt(2), which are irrational, so the polynomial must come
        // back whole.
        QTest::newRow("factor over the rationals only") << "factor x^2-2"
                                                        << "Add(Pow(Symbol(x), 2), -2)";
        QTest::newRow("real solve has no roots for x^2+1") << "solve x^2+1"
                                                           << "";
        QTest::newRow("complex solve orders -I before I") << "csolve x^2+1"
                                                          << "Mul(-1, I); I";
        QTest::newRow("real roots ascending") << "solve x^2-5x+6"
                                              << "2; 3";
        // The last argument of limit gives the side: 1 approaches from above, where 1/x grows
        // without bound, and 0 asks for the two-sided limit.
        QTest::newRow("limit from above") << "limit 1/x at 0+"
                                          << "oo";
        // The antiderivative is x^2, so the bounds give 9 - 0 = 9.
        QTest::newRow("definite integral") << "integrate 2x 0..3"
                                           << "9";
    }
    void operations() {
        QFETCH(QString, op);
        QFETCH(QString, expected);
        const Node x = sym("x");
        QString got;
        // The last argument of solve switches complex roots on, which is why x^2+1 has no roots in
        // one branch and two in another. The quadratic with roots 2 and 3 is passed without an
        // equation and is taken as equal to zero.
        if (op == "factor x^2-2")
            got = text(factor(add({pw(x, num(2)), num(-2)})));
        else if (op == "solve x^2+1")
            got = texts(solve(eq(add({pw(x, num(2)), num(1)}), num(0)), x, false));
        else if (op == "csolve x^2+1")
            got = texts(solve(eq(add({pw(x, num(2)), num(1)}), num(0)), x, true));
        else if (op == "solve x^2-5x+6")
            got = texts(solve(add({pw(x, num(2)), mul({num(-5), x}), num(6)}), x, true));
        else if (op == "limit 1/x at 0+")
            got = text(limit(pw(x, num(-1)), x, num(0), 1));
        else if (op == "integrate 2x 0..3")
            got = text(integrate(mul({num(2), x}), x, num(0), num(3)));
        QCOMPARE(got, expected);
    }

    void refused_forms_throw_data() {
        QTest::addColumn<QString>("op");
        // The expression is 1 to the right of zero and -1 to the left, so the two sides disagree
        // and no single limit exists.
        QTest::newRow("two-sided limit of |x|/x") << "abs";
        QTest::newRow("bounded limit of sin at infinity") << "sin";
        // sin(sin(x)) has no elementary antiderivative, so the layer has to report an error
        // instead of handing back an unevaluated integral.
        QTest::newRow("integral without closed form") << "int";
    }
    void refused_forms_throw() {
        QFETCH(QString, op);
        const Node x = sym("x");
        try {
            if (op == "abs")
                limit(mul({Node::func("Abs", x), pw(x, num(-1))}), x, num(0), 0);
            else if (op == "sin")
                limit(Node::func("sin", x), x, Node::constant(K::PlusInf), 0);
            else
                integrate(Node::func("sin", Node::func("sin", x)), x);
            QFAIL("no error");
        } catch (const qirvano::ValueError& e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // Giac's warnings and errors are captured for the log, never written to the console.
    void nothing_reaches_stdout_or_stderr() {
        QTemporaryFile sink;
        QVERIFY(sink.open());
        // Text still buffered from earlier output must go out before the switch, or it would land
        // in the file and be taken for Giac's.
        std::fflush(stdout);
        std::fflush(stderr);
        // The redirection works on the descriptors themselves, so it catches C and C++ streams
        // alike. No check stands between here and the restore: a failing one would return at once
        // with the console still pointing at the file.
        const int saved_out = dup(1), saved_err = dup(2);
        dup2(sink.handle(), 1);
        dup2(sink.handle(), 2);
        const Node x = sym("x");
        // Whether a call succeeds is irrelevant here; swallowing the ValueError lets the remaining
        // calls run and the descriptors be restored.
        auto attempt = [](auto&& f) {
            try {
                f();
            } catch (const qirvano::ValueError&) {
            }
        };
        attempt([&] { limit(mul({Node::func("Abs", x), pw(x, num(-1))}), x, num(0), 0); });
        attempt([&] { solve(eq(Node::func("sin", x), Node::rational("1", "2")), x, false); });
        attempt([&] { solve(eq(Node::func("sin", x), x), x, true); });
        attempt([&] { integrate(Node::func("sin", Node::func("sin", x)), x); });
        attempt([&] { quorem(Node::func("sin", x), x, x); });
        attempt([&] { expand(pw(num(0), num(-1))); });
        // Anything the calls left in the buffers has to reach the file now. Flushed after the
        // restore, it would go to the console and escape the check.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved_out, 1);
        dup2(saved_err, 2);
        close(saved_out);
        close(saved_err);
        // A second handle opened by name reads from the start, independent of the write position
        // that the redirected descriptors share with the sink.
        QFile written(sink.fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), QString());
        // The attempts must have left something in the log. Taking it also empties it, so the
        // second call finds nothing.
        QVERIFY(!take_log().empty());
        QVERIFY(take_log().empty());
    }

    // A complex solve that throws leaves Giac in complex mode; the next real solve must
    // still be real.
    void settings_survive_a_failed_call() {
        const Node x = sym("x");
        QVERIFY_THROWS_EXCEPTION(qirvano::ValueError,
                                 solve(eq(Node::func("Abs", x), num(1)), x, true));
        QCOMPARE(texts(solve(eq(add({pw(x, num(2)), num(1)}), num(0)), x, false)), QString());
        QCOMPARE(text(factor(add({pw(x, num(2)), num(-2)}))),
                 QStringLiteral("Add(Pow(Symbol(x), 2), -2)"));
    }

    // The watchdog rests after a while without calls; the first call after that must still
    // be stopped at its bound.
    void runaway_work_is_interrupted_data() {
        QTest::addColumn<int>("rest_ms");
        QTest::newRow("while calls come") << 0;
        // 1500 ms without calls gives the watchdog time to rest, so this row tests that it wakes
        // up again, while the first row tests it without a pause.
        QTest::newRow("after the watchdog rested") << 1500;
    }
    void runaway_work_is_interrupted() {
        QFETCH(int, rest_ms);
        if (rest_ms > 0) QTest::qWait(rest_ms);
        const int before = time_limit_ms();
        set_time_limit_ms(50);
        // Expanding and refactoring (x+y+z+w+1)^30 takes seconds.
        const Node x = sym("x");
        // Five terms to the power 30 expand to 46376 monomials, far more work than 50 ms allow.
        const Node p = pw(add({x, sym("y"), sym("z"), sym("w"), num(1)}), num(30));
        bool interrupted = false;
        try {
            factor(expand(p));
        } catch (const qirvano::ValueError& e) {
            // The message is examined because a ValueError can also mean a refused form; that
            // alone would not prove that the time bound acted.
            interrupted = e.message().contains(QStringLiteral("interrupted"));
        }
        // The old limit comes back before the check, since a failing QVERIFY returns at once and
        // would leave 50 ms in force for later calls.
        set_time_limit_ms(before);
        QVERIFY(interrupted);
        // The flag was reset: the next call works.
        QCOMPARE(text(expand(mul({x, x}))), QStringLiteral("Pow(Symbol(x), 2)"));
    }
};

QTEST_GUILESS_MAIN(TestGiacBridge)
#include "test_giac_bridge.moc"
