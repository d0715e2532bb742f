// The text requests and answers travel in between the program and its algebra workers: every
// tree crosses unchanged (exact numbers, every double, any name), frames split a byte stream
// wherever it was cut, and broken text is refused instead of misread.
#include <QTest>
#include <cmath>
#include <limits>

#include "math_engine/protocol/messages.h"

using namespace qirvano::math_protocol;
using K = Node::Kind;

namespace {

// Builds trees, requests and answers, sends them through encoding and decoding and compares what
// comes back with what went in. One tree holding every kind of node serves both the request and
// the answer test. The framing test feeds one stream in pieces of several sizes, and the last
// tests hand over damaged requests and frames, which must end in std::invalid_argument.
Node sym(const char* n) { return Node::symbol(n); }
Node add(std::vector<Node> a) { return Node::op(K::Add, std::move(a)); }

// Every kind once, with the awkward values of each.
Node every_kind() {
    // requests_cross_unchanged picks -0.0 and 5e-324 out by their positions, 3 and 5, so new
    // values belong after them. The name "a) (b:1" holds the brackets, space and colon the text
    // format itself uses, which works only if a name is read by its length.
    return Node::op(
        K::List,
        {Node::integer("-123456789012345678901234567890"), Node::rational("-7", "3"),
         Node::real(0.1), Node::real(-0.0), Node::real(std::numeric_limits<double>::infinity()),
         Node::real(5e-324), sym("x"), Node::symbol("س ص"), Node::symbol("a) (b:1"),
         Node::symbol(""), Node::constant(K::Pi), Node::constant(K::E), Node::constant(K::I),
         Node::constant(K::PlusInf), Node::constant(K::MinusInf), Node::constant(K::ComplexInf),
         Node::constant(K::NaN), Node::constant(K::True), Node::constant(K::False),
         add({sym("x"), Node::integer(1)}),
         Node::op(K::Mul, {Node::integer(-1), Node::op(K::Pow, {sym("x"), Node::integer(2)})}),
         Node::func("sin", Node::func("Abs", sym("x"))),
         Node::op(K::Equal, {sym("y"), Node::integer(0)}), Node::op(K::List, {})});
}

}  // namespace

class TestEngineProtocol : public QObject {
    Q_OBJECT

private slots:
    void requests_cross_unchanged() {
        Request r;
        r.op = Operation::Limit;
        // Negative on purpose: this field may be below zero, while a negative linger is refused.
        // The four numbers differ from each other, so two swapped fields would show.
        r.number = -1;
        r.time_limit_ms = 4321;
        r.linger_us = 250;
        r.args = {every_kind(), sym("x"), Node::integer(0)};
        const Request back = decode_request(encode(r));
        QCOMPARE(back.op, r.op);
        QCOMPARE(back.number, -1);
        QCOMPARE(back.time_limit_ms, 4321);
        QCOMPARE(back.linger_us, 250);
        QVERIFY(back.args == r.args);
        // Float values by their bits: -0.0 stays negative, the smallest subnormal stays.
        QVERIFY(std::signbit(back.args[0].args[3].value));
        QCOMPARE(back.args[0].args[5].value, 5e-324);
    }

    void answers_cross_unchanged() {
        // ok is not set here, so the check below also relies on a new Answer starting out as a
        // good one.
        Answer ok;
        ok.values = {every_kind(), Node::integer(2)};
        ok.log = "line one\nline two";
        const Answer back = decode_answer(encode(ok));
        QVERIFY(back.ok);
        QVERIFY(back.values == ok.values);
        QCOMPARE(back.log, ok.log);

        Answer failed;
        failed.ok = false;
        failed.error = "factor: computation interrupted after 5000 ms";
        const Answer back2 = decode_answer(encode(failed));
        QVERIFY(!back2.ok);
        QCOMPARE(back2.error, failed.error);
        QVERIFY(back2.values.empty());
    }

    // A stream read in pieces of any size yields the same messages in order.
    void frames_survive_any_cut() {
        // The empty message must still count as a message, so the result of take_frame, not the
        // text, tells whether one was there. The third is longer than the 4096 piece and has to be
        // gathered over several reads.
        const std::string stream = frame("first") + frame("") + frame(std::string(70000, 'x'));
        // Pieces of 1 cut inside the length itself; the whole stream at once puts three messages
        // in the buffer, which is why the loop below takes frames until none is left.
        for (size_t piece : {size_t(1), size_t(7), size_t(4096), stream.size()}) {
            std::string buffer, message;
            std::vector<std::string> got;
            for (size_t i = 0; i < stream.size(); i += piece) {
                buffer += stream.substr(i, piece);
                while (take_frame(buffer, message)) got.push_back(message);
            }
            QCOMPARE(got.size(), size_t(3));
            QCOMPARE(got[0], std::string("first"));
            QCOMPARE(got[1], std::string());
            QCOMPARE(got[2].size(), size_t(70000));
            QVERIFY(buffer.empty());
        }
    }

    void broken_text_is_refused_data() {
        // The rows share one shape: operation first, linger fourth, the count of values fifth,
        // then the values.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("unknown operation") << QByteArray("99 0 5000 0 0");
        QTest::newRow("fewer values than counted") << QByteArray("1 0 5000 0 2 i1");
        QTest::newRow("unclosed sum") << QByteArray("1 0 5000 0 1 (+ i1 i2");
        // Nine characters are announced and one follows, so the length has to be checked against
        // what is left.
        QTest::newRow("name longer than the text") << QByteArray("1 0 5000 0 1 s9:x");
        QTest::newRow("bad digits") << QByteArray("1 0 5000 0 1 i12a");
        QTest::newRow("bad float") << QByteArray("1 0 5000 0 1 f3ff");
        QTest::newRow("text after the end") << QByteArray("1 0 5000 0 1 i1 i2");
        QTest::newRow("unknown compound") << QByteArray("1 0 5000 0 1 (? i1)");
        QTest::newRow("negative linger") << QByteArray("1 0 5000 -1 1 i1");
        // Without linger the later fields move up: 1 is read as the linger and i1 stands where the
        // count belongs.
        QTest::newRow("no linger") << QByteArray("1 0 5000 1 i1");
    }
    void broken_text_is_refused() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, decode_request(text.toStdString()));
    }

    void broken_frames_are_refused() {
        std::string buffer = "12x\nabc", message;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, take_frame(buffer, message));
        // A length that never reaches its line break is refused; treated as incomplete, it would
        // keep the reader waiting while the buffer grows.
        std::string endless(40, '7');
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, take_frame(endless, message));
    }
};

QTEST_GUILESS_MAIN(TestEngineProtocol)
#include "test_engine_protocol.moc"
