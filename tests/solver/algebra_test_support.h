// Test helpers of the algebra lessons' solvers: a reader of highlight marks that finds what
// the board would colour in a step's displayed note, written from the highlight grammar alone.
#pragma once

#include <QStringList>
#include <QTest>

#include "core/text_helpers.h"
#include "models/records.h"
#include "solver_test_support.h"
#include "utils/arabic_display.h"

namespace qirvano::testing {

// "start:text" of what one mark selects in the displayed note, or "-" when it selects nothing.
inline QString select(const QString& mark, const QString& note) {
    const QString shown = arabic_display::to_arabic_math(note);
    const qsizetype length = text::cp_length(shown);
    if (mark.startsWith(QStringLiteral("#span@"))) {
        const QStringList f = mark.split(u'@');
        bool ok1 = false, ok2 = false;
        const qsizetype start = f.value(1).toLongLong(&ok1);
        const qsizetype size = f.value(2).toLongLong(&ok2);
        if (f.size() != 4 || !ok1 || !ok2 || start < 0 || start >= length || size <= 0) return "-";
        return QString::number(start) + u':' + text::cp_mid(shown, start, size);
    }
    const QStringList f = mark.split(u'@');
    if (f.size() < 2) return "-";
    const bool grouped = f.size() >= 3;
    const QString term = f.mid(0, f.size() - (grouped ? 2 : 1)).join(u'@');
    bool ok = false;
    const int occurrence = f[f.size() - (grouped ? 2 : 1)].toInt(&ok);
    if (!ok) return "-";
    auto nth = [&](const QString& wanted) -> qsizetype {
        qsizetype at = shown.indexOf(wanted);
        for (int k = 0; k < occurrence && at >= 0; ++k) at = shown.indexOf(wanted, at + 1);
        return at;
    };
    QString wanted = arabic_display::to_arabic_math(term);
    qsizetype at = nth(wanted);
    if (at < 0 && wanted.size() > 1 && (wanted[0] == u'-' || wanted[0] == u'+') &&
        wanted[1] != u' ') {
        wanted.insert(1, u' ');
        at = nth(wanted);
    }
    if (at < 0) return "-";
    return QString::number(text::utf16_to_cp_index(shown, at)) + u':' + wanted;
}

// What every mark of a step selects, in mark order.
inline QStringList selections(const SolutionStep& step) {
    QStringList out;
    for (const QString& mark : step.highlight) out << select(mark, step.note);
    return out;
}

// The columns of a worked-example table: what was typed, the language, one line per step (as
// describe() writes it) and the final answer.
inline void add_worked_example_columns() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("final_answer");
}

// The columns of a highlight table: what was typed, the step (counted from one) and what each
// of its marks selects.
inline void add_highlight_columns() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("selected");
}

// The columns of a refusal table: what was typed and the message the pupil is shown.
inline void add_refusal_columns() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
}

// The verification line of a factorisation: what was checked of the answer, not the answer
// again, in the pupil's language.
inline QString factors_multiplied_out(const QString& /*final_answer*/, const QString& language) {
    return language == u"ar" ? QStringLiteral("✓ بضرب العوامل نحصل على المقدار الأصلي")
                             : QStringLiteral("✓ The factors multiply out to the expression");
}

}  // namespace qirvano::testing

// The checks below are macros, so that a failure points at the test's own line and ends the
// test function there. SOLVE is called as SOLVE(input, language) or SOLVE(input).

// The current worked-example row, solved by the lesson SUB_TYPE (a string literal);
// VERIFICATION(final_answer, language) is the verification line that lesson writes.
#define QIRVANO_CHECK_WORKED_EXAMPLE(SOLVE, SUB_TYPE, VERIFICATION)     \
    do {                                                                \
        QFETCH(QString, input);                                         \
        QFETCH(QString, language);                                      \
        QFETCH(QStringList, steps);                                     \
        QFETCH(QString, final_answer);                                  \
        const qirvano::Solution s = SOLVE(input, language);             \
        QVERIFY2(s.solved, qPrintable(s.error));                        \
        QCOMPARE(qirvano::testing::describe(s), steps);                 \
        QCOMPARE(s.final_answer, final_answer);                         \
        QCOMPARE(s.problem_type, QStringLiteral("algebra"));            \
        QCOMPARE(s.sub_type, QStringLiteral(SUB_TYPE));                 \
        QCOMPARE(s.language, language);                                 \
        QCOMPARE(s.verification, VERIFICATION(final_answer, language)); \
        QVERIFY(s.verification_ok);                                     \
        QVERIFY(qirvano::testing::numbered_from_one(s));                \
    } while (false)

// The current highlight row: what the marks of its step select in the displayed note.
#define QIRVANO_CHECK_HIGHLIGHT_ROW(SOLVE)                                   \
    do {                                                                     \
        QFETCH(QString, input);                                              \
        QFETCH(int, step);                                                   \
        QFETCH(QStringList, selected);                                       \
        const qirvano::Solution s = SOLVE(input);                            \
        QVERIFY(step <= s.steps.size());                                     \
        QCOMPARE(qirvano::testing::selections(s.steps[step - 1]), selected); \
    } while (false)

// The current refusal row of the lesson SUB_TYPE: unsolved, the message, nothing shown.
#define QIRVANO_CHECK_REFUSAL(SOLVE, SUB_TYPE)               \
    do {                                                     \
        QFETCH(QString, input);                              \
        QFETCH(QString, error);                              \
        const qirvano::Solution s = SOLVE(input);            \
        QVERIFY(!s.solved);                                  \
        QCOMPARE(s.error, error);                            \
        QCOMPARE(s.problem_type, QStringLiteral("algebra")); \
        QCOMPARE(s.sub_type, QStringLiteral(SUB_TYPE));      \
        QVERIFY(s.steps.isEmpty());                          \
        QVERIFY(s.final_answer.isEmpty());                   \
    } while (false)
