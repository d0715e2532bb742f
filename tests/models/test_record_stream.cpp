// A problem and a solution written to bytes and read back are the same records, every field
// of them; bytes cut short are not read as a record.
#include <QTest>

#include "models/record_stream.h"

using namespace qirvano;

namespace {

// Picks values that a lossy encoding would change: a leading right-to-left mark, Arabic-Indic
// digits, and an empty string as the second list entry, which must not be dropped.
Problem typed_problem(bool with_limits) {
    Problem p;
    p.raw_text = QStringLiteral("\u200fتكامل ٢س من ٠ إلى ٣");
    p.normalized = QStringLiteral("تكامل 2x من 0 إلى 3");
    p.problem_type = QStringLiteral("calculus");
    p.sub_type = QStringLiteral("integral");
    p.variables = {QStringLiteral("x")};
    p.operations = {QStringLiteral("integrate"), QString()};
    p.expression = QStringLiteral("2*x");
    // 0.1 has no exact binary form and -1e300 lies far outside the range of a float, so limits
    // written with less than double precision would come back different. Without limits the
    // optional stays empty, and that absence has to survive too.
    if (with_limits) p.limits = std::pair{0.1, -1e300};
    p.parsed_successfully = true;
    p.error = QString();
    p.lesson_hint = QStringLiteral("gcf");
    return p;
}

// Builds a solution with the given number of steps, numbered from 1. With 0 the loop adds nothing,
// solved is false and error is set, while the answer and the check stay filled, so the stream has
// to carry a mixed record as it is.
Solution solved(int steps) {
    Solution s(QStringLiteral("س^2 - 5س + 6 = 0"), QStringLiteral("algebra"),
               QStringLiteral("quadratic"));
    for (int i = 1; i <= steps; ++i) {
        SolutionStep step(i, QStringLiteral("x**2 - 5*x + 6 = 0"), QStringLiteral("حلل"),
                          QStringLiteral("−٥"), QString(), QStringLiteral("(x - 2)(x - 3) = 0"));
        step.explanation = QStringLiteral("نبحث عن عددين حاصل ضربهما 6");
        step.highlight = {QStringLiteral("x - 2"), QStringLiteral("x - 3")};
        step.note = QStringLiteral("ملاحظة");
        step.warning = QStringLiteral("انتبه");
        step.formula = QStringLiteral("x = (-b ± √(b² - 4ac)) / 2a");
        step.animation = QStringLiteral("factor");
        s.steps.append(step);
    }
    s.final_answer = QStringLiteral("x = 2, 3");
    s.verification = QStringLiteral("✓");
    s.verification_ok = true;
    s.method = QStringLiteral("التحليل");
    s.alternative_methods = {QStringLiteral("القانون العام")};
    s.solved = steps > 0;
    if (steps == 0) s.error = QStringLiteral("تعذر حل المسألة");
    return s;
}

// Writes the record, reads it into a default one and returns that. It does not look at the stream
// status, so a failed read shows up as a record that differs from the original.
template <typename Record>
Record round_trip(const Record& record, QByteArray* bytes_out = nullptr) {
    QByteArray bytes;
    {
        // The inner block ends the writer before the bytes are copied out or read. Reader and
        // writer both keep QDataStream's default version, so they agree on the format.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << record;
    }
    if (bytes_out) *bytes_out = bytes;
    Record back;
    QDataStream in(bytes);
    in >> back;
    return back;
}

}  // namespace

class TestRecordStream : public QObject {
    Q_OBJECT

private slots:
    void problems_come_back_whole_data() {
        QTest::addColumn<Problem>("problem");
        QTest::newRow("typed, with limits") << typed_problem(true);
        QTest::newRow("typed, no limits") << typed_problem(false);
        // A record nobody filled must come back with its defaults.
        QTest::newRow("fresh") << Problem();
    }
    void problems_come_back_whole() {
        QFETCH(Problem, problem);
        QCOMPARE(round_trip(problem), problem);
    }

    void solutions_come_back_whole_data() {
        QTest::addColumn<Solution>("solution");
        QTest::newRow("three steps") << solved(3);
        QTest::newRow("an error, no steps") << solved(0);
        QTest::newRow("fresh") << Solution();
    }
    void solutions_come_back_whole() {
        QFETCH(Solution, solution);
        QCOMPARE(round_trip(solution), solution);
    }

    void bytes_cut_short_are_not_a_solution() {
        QByteArray bytes;
        round_trip(solved(2), &bytes);
        // bytes.size() / 2 drops the second half, so the reader runs out of data before the record
        // is complete.
        QDataStream in(bytes.left(bytes.size() / 2));
        Solution back;
        in >> back;
        // The status is the sign of failure here; what back holds after a short read is not
        // checked.
        QVERIFY(in.status() != QDataStream::Ok);
    }
};

QTEST_GUILESS_MAIN(TestRecordStream)
#include "test_record_stream.moc"
