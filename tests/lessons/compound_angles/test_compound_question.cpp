// The compound angles question: its reader, the exact values of every sum and difference of
// the special angles, the linear and inline-fraction forms, and the explanation texts.
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <numbers>

#include "lessons/compound_angles/compound_question.h"
#include "lessons/compound_angles/exact_values.h"
#include "lessons/trig_common/painted_text.h"
#include "math_engine/expr.h"
#include "math_engine/printer.h"

using namespace qirvano;
using namespace qirvano::compound_angles;

namespace {

// Checks the compound angles question from typed text to spoken narration. A text is parsed and
// solved, and the record that comes out is compared with hand-written rows for its rule,
// substitution, result, board title and voice lines. The smaller writers, which turn a value into
// plain text and plain text into inline fractions, are also tested alone. A sweep over the special
// angles checks the exact results against the standard library's sine, cosine and tangent. The
// helpers below build the parsed questions, expected fractions and sample values that the tests
// share.
SolvedQuestion solve(const QString& text) {
    const auto q = _parse_question(text);
    if (!q) qFatal("unread test question");
    return _solve(*q);
}

// "[n/d]" in an expected text stands for the inline fraction of n over d (nested too).
QString with_fractions(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'[') {
            out += text[i];
            continue;
        }
        // Depth lets a fraction hold others: the slash that splits it is the first one met at
        // depth 1. In "[(1 − [√(3)/3])/1 + (1)×([√(3)/3])]" the inner slashes stand at depth 2, so
        // the split falls after "(1 − [√(3)/3])". Brackets must balance and each pair needs its
        // own slash, as nothing here checks for a missing one.
        int depth = 0;
        qsizetype slash = -1;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            if (text[j] == u'[') ++depth;
            if (text[j] == u']' && --depth == 0) break;
            if (text[j] == u'/' && depth == 1 && slash < 0) slash = j;
        }
        // Both sides go through the function again, so inner brackets become fractions first. For
        // "[1/2]" at i = 0, slash is 2 and j is 4, giving mid(1, 1) = "1" and mid(3, 1) = "2".
        out += _fraction_html(with_fractions(text.mid(i + 1, slash - i - 1)),
                              with_fractions(text.mid(slash + 1, j - slash - 1)));
        // j is on the closing bracket, and the loop's own ++i then steps past it.
        i = j;
    }
    return out;
}

// Converts to radians inside the expression as π × degrees ÷ 180, so π stays symbolic and "30" can
// give an exact value such as 1/2. Degrees come as text, so "-0.001" does not pass through a
// double on its way to from_decimal.
math::Expr degrees_value(const char* func, const QString& degrees) {
    return math::Expr::function(QString::fromLatin1(func),
                                {math::Expr::pi() * math::Expr::from_decimal(degrees) / math::Expr(180)});
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it runs first and fills the table, and its partner is then called once for each row. The two
// names must therefore change together.
class TestCompoundQuestion : public QObject {
    Q_OBJECT
private slots:
    void reader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");  // func a sign b, or empty when refused
        QTest::newRow("example 1") << "جا(30+45)" << "sin 30 + 45";
        QTest::newRow("degrees words and blanks") << "جا 30 درجة + 45 درجة" << "sin 30 + 45";
        QTest::newRow("Latin name") << "sin(30+45)" << "sin 30 + 45";
        QTest::newRow("capitals") << "SIN(30+45)" << "sin 30 + 45";
        QTest::newRow("Arabic-Indic digits") << "جا(٣٠+٤٥)" << "sin 30 + 45";
        // The long cosine name begins with the word that alone means sine two rows below, so the
        // reader has to prefer the longer name, with or without the blank.
        QTest::newRow("long cosine name") << "جيب تمام(60-30)" << "cos 60 - 30";
        QTest::newRow("long cosine name glued") << "جيبتمام(60-30)" << "cos 60 - 30";
        QTest::newRow("sine word") << "جيب(30+60)" << "sin 30 + 60";
        QTest::newRow("tangent word") << "ظل(45-30)" << "tan 45 - 30";
        // The typed minus here is the typographic one, and it must be read as the plain "-" that
        // the solver compares with.
        QTest::newRow("degree signs and minus sign") << "جتا(45° − 30°)" << "cos 45 - 30";
        QTest::newRow("no brackets") << "جا30+45" << "sin 30 + 45";
        // The first sign after an angle is the operation and a second one belongs to the next
        // angle: "30+-45" is a sum whose b is -45, not a difference with b = 45. In the row below,
        // a minus before any angle belongs to a.
        QTest::newRow("negative second angle") << "جا(30+-45)" << "sin 30 + -45";
        QTest::newRow("negative first angle") << "ظا(-30-45)" << "tan -30 - 45";
        QTest::newRow("decimals with the Arabic separator") << "جا(١٢٫٥+٥)" << "sin 12.5 + 5";
        QTest::newRow("text before the ratio") << "احسب جتا(45+30)=" << "cos 45 + 30";
        QTest::newRow("other brackets") << "جا[30+45]" << "sin 30 + 45";
        QTest::newRow("no ratio") << "30+45" << "";
        // The refusals start from forms close to valid ones: a ratio needs exactly two angles
        // joined by plus or minus, so one angle, three angles or a product gives no question at
        // all.
        QTest::newRow("three angles") << "جا(30+45+15)" << "";
        QTest::newRow("one angle") << "جا(30)" << "";
        QTest::newRow("times") << "جا(30×45)" << "";
        QTest::newRow("empty") << "" << "";
    }
    void reader() {
        QFETCH(QString, text);
        const auto q = _parse_question(text);
        // A refused text becomes a null QString, which compares equal to the empty text in the
        // table, so one comparison serves both outcomes.
        QTEST(q ? QStringLiteral("%1 %2 %3 %4").arg(q->func, q->a_text, q->sign, q->b_text)
                : QString(),
              "read");
    }

    void explanation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formula");
        // Tangent rows leave this empty, and the test then skips the plain substitution and the
        // check that both forms of the rule are equal.
        QTest::addColumn<QString>("substitution");  // sine and cosine: the plain text
        QTest::addColumn<QString>("substitution_html");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("result_html");
        QTest::addColumn<bool>("decimal");
        QTest::newRow("جا(30+45)")
            << "جا(30+45)" << "جا(أ + ب) = جا أ × جتا ب + جتا أ × جا ب"
            << "جا(30+45) = (1 ÷ 2)×(√(2) ÷ 2) + (√(3) ÷ 2)×(√(2) ÷ 2)"
            << "جا(30+45) = ([1/2])×([√(2)/2]) + ([√(3)/2])×([√(2)/2])"
            << "√(2) ÷ 4 + √(6) ÷ 4" << "[√(2)/4] + [√(6)/4]" << false;
        QTest::newRow("جتا(45+30)")
            << "جتا(45+30)" << "جتا(أ + ب) = جتا أ × جتا ب − جا أ × جا ب"
            << "جتا(45+30) = (√(2) ÷ 2)×(√(3) ÷ 2) − (√(2) ÷ 2)×(1 ÷ 2)"
            << "جتا(45+30) = ([√(2)/2])×([√(3)/2]) − ([√(2)/2])×([1/2])"
            << "-√(2) ÷ 4 + √(6) ÷ 4" << "-[√(2)/4] + [√(6)/4]" << false;
        QTest::newRow("جتا(45-30)")
            << "جتا(45-30)" << "جتا(أ − ب) = جتا أ × جتا ب + جا أ × جا ب"
            << "جتا(45−30) = (√(2) ÷ 2)×(√(3) ÷ 2) + (√(2) ÷ 2)×(1 ÷ 2)"
            << "جتا(45−30) = ([√(2)/2])×([√(3)/2]) + ([√(2)/2])×([1/2])"
            << "√(2) ÷ 4 + √(6) ÷ 4" << "[√(2)/4] + [√(6)/4]" << false;
        // The minus between the angles is written as "−", while a minus inside a value keeps the
        // printer's "-", as in "2 - √(3)". The two are different characters, so an expected text
        // has to use the right one in each place.
        QTest::newRow("ظا(45-30)")
            << "ظا(45-30)" << "ظا(أ − ب) = (ظا أ − ظا ب) ÷ (1 + ظا أ × ظا ب)" << ""
            << "ظا(45−30) = [(1 − [√(3)/3])/1 + (1)×([√(3)/3])]" << "2 - √(3)" << "2 - √(3)"
            << false;
        // 75 is not one of the basic angles, yet its sine and cosine are still substituted
        // exactly, as sums of two roots. Each value is bracketed, which keeps the products right
        // when a value has more than one term.
        QTest::newRow("جا(75-45)")
            << "جا(75-45)" << "جا(أ − ب) = جا أ × جتا ب − جتا أ × جا ب"
            << "جا(75−45) = (√(2) ÷ 4 + √(6) ÷ 4)×(√(2) ÷ 2) − (-√(2) ÷ 4 + √(6) ÷ 4)×(√(2) ÷ 2)"
            << "جا(75−45) = ([√(2)/4] + [√(6)/4])×([√(2)/2]) − (-[√(2)/4] + [√(6)/4])×([√(2)/2])"
            << "1 ÷ 2" << "[1/2]" << false;
        // The decimal flag speaks of the result, not of the substitution. 10 and 5 have no short
        // exact values and go in as four-place decimals, but their sum is 15, whose sine is exact.
        QTest::newRow("جا(10+5) substitutes decimals")
            << "جا(10+5)" << "جا(أ + ب) = جا أ × جتا ب + جتا أ × جا ب"
            << "جا(10+5) = (0.1736)×(0.9962) + (0.9848)×(0.0872)"
            << "جا(10+5) = (0.1736)×(0.9962) + (0.9848)×(0.0872)" << "-√(2) ÷ 4 + √(6) ÷ 4"
            << "-[√(2)/4] + [√(6)/4]" << false;
        // The same holds here: the sum is 30, so the result is 1/2 with the flag false. The cosine
        // and sine values also show that trailing zeros are dropped: sin 20 is written 0.342, not
        // 0.3420.
        QTest::newRow("جا(10+20) is a decimal")
            << "جا(10+20)" << "جا(أ + ب) = جا أ × جتا ب + جتا أ × جا ب"
            << "جا(10+20) = (0.1736)×(0.9397) + (0.9848)×(0.342)"
            << "جا(10+20) = (0.1736)×(0.9397) + (0.9848)×(0.342)" << "1 ÷ 2" << "[1/2]" << false;
        // Neither the angles nor their sum, 17, has a short exact value, so this row does set the
        // flag, and the result is rounded to 0.2924.
        QTest::newRow("جا(10+7) is a decimal")
            << "جا(10+7)" << "جا(أ + ب) = جا أ × جتا ب + جتا أ × جا ب"
            << "جا(10+7) = (0.1736)×(0.9925) + (0.9848)×(0.1219)"
            << "جا(10+7) = (0.1736)×(0.9925) + (0.9848)×(0.1219)" << "0.2924" << "0.2924" << true;
        // A tangent without a value reads as undefined, never as the layer's infinity.
        QTest::newRow("ظا(45+45) has no value")
            << "ظا(45+45)" << "ظا(أ + ب) = (ظا أ + ظا ب) ÷ (1 − ظا أ × ظا ب)" << ""
            << "ظا(45+45) = [(1 + 1)/1 − (1)×(1)]" << "غير معرّفة" << "غير معرّفة" << false;
        // tan 90 has no value, so the substituted rule cannot be worked out, yet tan 60 = √(3) is
        // still expected. The answer must come from the combined angle, not from the substituted
        // numbers.
        QTest::newRow("ظا(90-30) keeps its answer")
            << "ظا(90-30)" << "ظا(أ − ب) = (ظا أ − ظا ب) ÷ (1 + ظا أ × ظا ب)" << ""
            << "ظا(90−30) = [(غير معرّفة − [√(3)/3])/1 + (غير معرّفة)×([√(3)/3])]" << "√(3)"
            << "√(3)" << false;
    }
    void explanation() {
        QFETCH(QString, text);
        QFETCH(QString, substitution);
        QFETCH(QString, substitution_html);
        QFETCH(QString, result_html);
        const SolvedQuestion s = solve(text);
        QTEST(s.formula, "formula");
        if (!substitution.isEmpty()) {
            QCOMPARE(s.substitution, substitution);
            QCOMPARE(s.formula_html, s.formula);
        }
        // Direction isolates are stripped before comparing, so the rows can be written without
        // invisible characters. fraction_unit checks where those isolates go.
        QCOMPARE(trig::without_isolates(s.substitution_html), with_fractions(substitution_html));
        QTEST(s.result_text, "result");
        QCOMPARE(trig::without_isolates(s.result_html), with_fractions(result_html));
        QTEST(s.uses_decimal, "decimal");
    }

    // The tangent rule is the one whose HTML form differs from its plain form: the quotient
    // written with ÷ becomes an inline fraction, so explanation() does not compare the two.
    void tangent_rule_as_a_fraction() {
        const SolvedQuestion s = solve(QStringLiteral("ظا(45-30)"));
        QCOMPARE(s.formula_html, QStringLiteral("ظا(أ − ب) = ") +
                                     _fraction_html(QStringLiteral("ظا أ − ظا ب"),
                                                    QStringLiteral("1 + ظا أ × ظا ب")));
    }

    // The sign and the second angle are kept apart: for 30 + -45 the record holds "+" and b = -45,
    // while the angle is already worked out as -15. Folding the sign into b would change the
    // board's title. The record also keeps the plain "-" for a difference.
    void board_record() {
        const SolvedQuestion s = solve(QStringLiteral("جا(30+-45)"));
        QCOMPARE(s.question.b, -45.0);
        QCOMPARE(s.angle, -15.0);
        const trig::CompoundBoardRecord r = s.board_record();
        QCOMPARE(r.sign, QStringLiteral("+"));
        QCOMPARE(r.name, QStringLiteral("جا"));
        QCOMPARE(trig::compound_board_title(r), QStringLiteral("جا(30 + -45)"));
        QCOMPARE(angle_text(s.question), QStringLiteral("30 + -45"));
        QCOMPARE(solve(QStringLiteral("جتا(45-30)")).board_record().sign, QStringLiteral("-"));
    }

    // For the voice, the angle letters أ and ب are spelled out as the words ألف and باء, and the
    // tangent rule uses its ÷ form, since a fraction's markup cannot be read aloud.
    void narration() {
        QCOMPARE(voice_lines(solve(QStringLiteral("جا(30+45)"))),
                 (QStringList{"نحل الآن جا للقوس 30 + 45 درجة.",
                              "نستخدم القاعدة: جا(ألف + باء) = جا ألف × جتا باء + جتا ألف × جا باء.",
                              "نعوض قيم النسب المثلثية للزوايا الخاصة، ثم نبسط الناتج بعناية.",
                              "النتيجة الدقيقة هي √(2) ÷ 4 + √(6) ÷ 4."}));
        QCOMPARE(voice_lines(solve(QStringLiteral("ظا(45-30)")))[1],
                 QStringLiteral("نستخدم القاعدة: ظا(ألف − باء) = (ظا ألف − ظا باء) ÷ (1 + ظا ألف × ظا "
                                "باء)."));
        QCOMPARE(voice_lines(solve(QStringLiteral("ظا(45+45)"))).last(),
                 QStringLiteral("النتيجة الدقيقة هي غير معرّفة."));
    }

    // Every value a sum or difference of two special angles takes, written both ways.
    void written_values_data() {
        QTest::addColumn<QString>("printed");  // as the maths layer prints it
        QTest::addColumn<QString>("pretty");
        QTest::addColumn<QString>("html");
        QTest::newRow("0") << "0" << "0" << "0";
        QTest::newRow("1") << "1" << "1" << "1";
        QTest::newRow("-1") << "-1" << "-1" << "-1";
        QTest::newRow("1/2") << "1/2" << "1 ÷ 2" << "[1/2]";
        QTest::newRow("-1/2") << "-1/2" << "-1 ÷ 2" << "-[1/2]";
        QTest::newRow("sqrt(2)/2") << "sqrt(2)/2" << "√(2) ÷ 2" << "[√(2)/2]";
        QTest::newRow("-sqrt(2)/2") << "-sqrt(2)/2" << "-√(2) ÷ 2" << "-[√(2)/2]";
        QTest::newRow("sqrt(3)/2") << "sqrt(3)/2" << "√(3) ÷ 2" << "[√(3)/2]";
        QTest::newRow("-sqrt(3)/2") << "-sqrt(3)/2" << "-√(3) ÷ 2" << "-[√(3)/2]";
        QTest::newRow("sqrt(3)/3") << "sqrt(3)/3" << "√(3) ÷ 3" << "[√(3)/3]";
        QTest::newRow("-sqrt(3)/3") << "-sqrt(3)/3" << "-√(3) ÷ 3" << "-[√(3)/3]";
        QTest::newRow("sqrt(3)") << "sqrt(3)" << "√(3)" << "√(3)";
        QTest::newRow("-sqrt(3)") << "-sqrt(3)" << "-√(3)" << "-√(3)";
        // The order of the terms is the printer's own and varies: cos 75 starts with the root of
        // 2, sin -15 with the root of 6. Both written forms must keep it, so a change in the
        // printer's ordering shows up in these rows.
        QTest::newRow("sin 75") << "sqrt(2)/4 + sqrt(6)/4" << "√(2) ÷ 4 + √(6) ÷ 4"
                                << "[√(2)/4] + [√(6)/4]";
        QTest::newRow("cos 75") << "-sqrt(2)/4 + sqrt(6)/4" << "-√(2) ÷ 4 + √(6) ÷ 4"
                                << "-[√(2)/4] + [√(6)/4]";
        QTest::newRow("sin -15") << "-sqrt(6)/4 + sqrt(2)/4" << "-√(6) ÷ 4 + √(2) ÷ 4"
                                 << "-[√(6)/4] + [√(2)/4]";
        QTest::newRow("tan 15") << "2 - sqrt(3)" << "2 - √(3)" << "2 - √(3)";
        QTest::newRow("tan -15") << "-2 + sqrt(3)" << "-2 + √(3)" << "-2 + √(3)";
        QTest::newRow("tan 75") << "sqrt(3) + 2" << "√(3) + 2" << "√(3) + 2";
        QTest::newRow("tan 105") << "-2 - sqrt(3)" << "-2 - √(3)" << "-2 - √(3)";
        // "zoo" is how the maths layer prints an infinite value; the pupil must read the word for
        // undefined instead.
        QTest::newRow("tan 90") << "zoo" << "غير معرّفة" << "غير معرّفة";
    }
    void written_values() {
        QFETCH(QString, printed);
        QFETCH(QString, pretty);
        QFETCH(QString, html);
        // The row's value, found among the 150.
        std::optional<math::Expr> value;
        // Tries the three functions at each listed angle and keeps the first value that prints as
        // the row asks: "-1/2" is met at sin -30. The row's name plays no part in the search.
        for (const char* f : {"sin", "cos", "tan"})
            for (int a : {-180, -90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90, 105})
                if (!value) {
                    const math::Expr v = degrees_value(f, QString::number(a));
                    if (math::to_str(v) == printed) value = v;
                }
        // A printed form that no listed angle gives fails here, before the empty optional is read.
        QVERIFY(value);
        QCOMPARE(_pretty(*value), pretty);
        QCOMPARE(trig::without_isolates(_fractionise_html(pretty)), with_fractions(html));
        QVERIFY(!_needs_decimal(*value));
    }

    // The 150 questions of two special angles: every value exact and numerically right.
    void all_special_angles() {
        // Counts the questions that reach a verdict: 3 functions × 5 × 5 angles × 2 signs = 150.
        // Both ways through the loop body add to it, so shortening a list or skipping a case
        // breaks the final comparison.
        int checked = 0;
        for (const QString& f : {QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan")})
            for (int a : {0, 30, 45, 60, 90})
                for (int b : {0, 30, 45, 60, 90})
                    for (const QString& sign : {QStringLiteral("+"), QStringLiteral("-")}) {
                        const QString text = ar_name(f) + QStringLiteral("(%1%2%3)").arg(a).arg(sign).arg(b);
                        const SolvedQuestion s = solve(text);
                        const double t = (sign == QLatin1String("+") ? a + b : a - b) *
                                         std::numbers::pi / 180;
                        QVERIFY2(!s.uses_decimal, qPrintable(text));
                        QVERIFY2(!s.result_text.contains(QStringLiteral("zoo")), qPrintable(text));
                        // In doubles the cosine of 90° comes out near 6e-17 rather than zero, so a
                        // small threshold finds the tangents without a value. They are checked by
                        // their text and leave the loop before the numeric comparison.
                        if (f == QLatin1String("tan") && std::fabs(std::cos(t)) < 1e-12) {
                            QCOMPARE(s.result_text, QStringLiteral("غير معرّفة"));
                            ++checked;
                            continue;
                        }
                        const double want = f == QLatin1String("sin")   ? std::sin(t)
                                            : f == QLatin1String("cos") ? std::cos(t)
                                                                        : std::tan(t);
                        // The exact result is evaluated only now, so this compares the solver's
                        // symbolic answer with an independent floating-point one. The tolerance
                        // covers rounding alone.
                        const auto got = math::eval_complex(s.result);
                        QVERIFY2(got && std::fabs(got->real() - want) < 1e-12, qPrintable(text));
                        ++checked;
                    }
        QCOMPARE(checked, 150);
    }

    void decimals_data() {
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<QString>("sine");
        QTest::newRow("10") << "10" << "0.1736";
        QTest::newRow("5") << "5" << "0.0872";
        QTest::newRow("-10") << "-10" << "−0.1736";
        // 1000000 = 2777 × 360 + 280, and sin 280° = −sin 80° ≈ −0.9848, so whole turns must not
        // cost accuracy.
        QTest::newRow("a million degrees") << "1000000" << "−0.9848";
        // The sine is about -0.0000175, which rounds to zero at four places; the sign has to go
        // with it, or the pupil would read "−0".
        QTest::newRow("a hair below zero has no sign") << "-0.001" << "0";
    }
    void decimals() {
        QFETCH(QString, degrees);
        QTEST(_pretty(degrees_value("sin", degrees)), "sine");
    }

    void fraction_unit() {
        // A side that is a single root or number gets no brackets. The nowrap style keeps a line
        // break from splitting the fraction.
        QCOMPARE(_fraction_html(QStringLiteral("√(2)"), QStringLiteral("2")),
                 QStringLiteral("<span style=\"white-space:nowrap;\">√(2)"
                                "<span style=\"color:#DCE7F7;\"> ⁄ </span>2</span>"));
        // Both sides at the text's size, also a fraction inside another: nothing is raised or
        // lowered (a nested one fell to 7 px); a side of several terms is bracketed.
        const QString nested = _fraction_html(
            _fraction_html(QStringLiteral("√(3)"), QStringLiteral("3")) + QStringLiteral(" + 1"),
            QStringLiteral("1 − ظا أ ظا ب"));
        QVERIFY(!nested.contains(QStringLiteral("<sup")) &&
                !nested.contains(QStringLiteral("<sub")));
        // Loading the markup into a document tests what Qt makes of it: the loop below walks every
        // text fragment, so raised text would be caught even if it came from a style and not from
        // a tag.
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p style=\"font-size:15px;\">") + nested +
                    QStringLiteral("</p>"));
        QCOMPARE(doc.toPlainText(), QStringLiteral("(√(3) ⁄ 3 + 1) ⁄ (1 − ظا أ ظا ب)"));
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QVERIFY(it.fragment().charFormat().verticalAlignment() ==
                        QTextCharFormat::AlignNormal);
        // Only roots of digits and whole numbers over whole numbers become fractions.
        auto plain = [](const QString& t) { return trig::without_isolates(_fractionise_html(t)); };
        // The first text has a bracketed sum before the ÷, not a lone root, so it stays as it is.
        // In the second, matching only the digits next to the ÷ would wrongly turn the 5 of 0.5
        // into a numerator.
        QCOMPARE(plain(QStringLiteral("(√(2) + 1) ÷ 2")), QStringLiteral("(√(2) + 1) ÷ 2"));
        QCOMPARE(plain(QStringLiteral("0.5 ÷ 2")), QStringLiteral("0.5 ÷ 2"));
        QCOMPARE(plain(QStringLiteral("س ÷ 2")), QStringLiteral("س ÷ 2"));
        QCOMPARE(plain(QStringLiteral("3÷4")), _fraction_html(QStringLiteral("3"), QStringLiteral("4")));
        // Each fraction with its sign, and each other number, is held whole; the minus of a
        // subtraction between two numbers stays outside.
        const QString F = _fraction_html(QStringLiteral("√(2)"), QStringLiteral("4"));
        QCOMPARE(_fractionise_html(QStringLiteral("-√(2) ÷ 4 + 2 - √(3)")),
                 trig::isolated(u'-' + F) + QStringLiteral(" + ") + trig::isolated(QStringLiteral("2")) +
                     QStringLiteral(" - ") + trig::isolated(QStringLiteral("√(3)")));
        QCOMPARE(_fractionise_html(QStringLiteral("جا(30−45) = (0.5)")),
                 QStringLiteral("جا(") + trig::isolated(QStringLiteral("30")) + QStringLiteral("−") +
                     trig::isolated(QStringLiteral("45")) + QStringLiteral(") = (") +
                     trig::isolated(QStringLiteral("0.5")) + QStringLiteral(")"));
        // A minus right after another operator is the number's sign and goes inside its isolate,
        // unlike the one in 30−45 above, which joins two numbers.
        QCOMPARE(_fractionise_html(QStringLiteral("30+-45")),
                 trig::isolated(QStringLiteral("30")) + QStringLiteral("+") +
                     trig::isolated(QStringLiteral("-45")));
    }
};

// Runs under QCoreApplication, without a window system, so tests added here cannot create widgets.
QTEST_GUILESS_MAIN(TestCompoundQuestion)
#include "test_compound_question.moc"
