// The trigonometric equation core: reading, solution angles, the conditional solver and the
// diacritised number readings.
#include <QTest>

#include "core/errors.h"
#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/conditional_angle.h"
#include "lessons/trigonometry/trig_equation.h"
#include "lessons/trigonometry/trig_number_words.h"

using namespace qirvano;
using namespace qirvano::trig;

namespace {

// "30.00@1 150.00@2": each solution's angle in two decimals and its rule.
QString describe(const QList<TrigSolution>& sols) {
    // The solutions keep the order the solver gave them, so the expected strings test the order
    // too. Two decimals hide rounding noise in the angles.
    QStringList parts;
    for (const TrigSolution& s : sols)
        parts << two_decimals(s.angle) + QStringLiteral("@") + QString::number(s.formula_q);
    return parts.join(QLatin1Char(' '));
}

// Writes the values in reading order, so ±1.546 comes out as "1.546 -1.546", positive first.
QString describe_values(const QList<double>& values) {
    QStringList parts;
    for (double v : values) parts << short_form(v);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

class TestTrigEquation : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text and the fields expected from it. The reference angle belongs to the
    // whole argument as written: it is not divided by the scale.
    void reads_equations_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("func");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("ref");
        QTest::newRow("sine") << "جا س = 0.8934"
                              << "sin"
                              << "س" << 1.0 << "0.8934"
                              << "63.30";
        // arccos 0.3239 = 71.10°. The minus sign stays in the values and leaves the reference
        // alone, and 71.10° is the angle for 2س, not for س.
        QTest::newRow("doubled cosine") << "جتا 2س = -0.3239"
                                        << "cos"
                                        << "2س" << 2.0 << "-0.3239"
                                        << "71.10";
        // The argument keeps its brackets as typed because it is stored as text; the scale 0.5
        // carries its meaning for the calculation.
        QTest::newRow("halved tangent") << "ظا (س÷2) = 0.4348"
                                        << "tan"
                                        << "(س÷2)" << 0.5 << "0.4348"
                                        << "23.50";
        // One sign pair makes two values but a single reference angle, since both have the same
        // magnitude.
        QTest::newRow("plus or minus") << "ظا س = ±1.546"
                                       << "tan"
                                       << "س" << 1.0 << "1.546 -1.546"
                                       << "57.10";
        // The long cosine word begins with the sine word of the next row. The longer one must be
        // tried first, or this would be read as a sine with the rest of the word left in its
        // argument.
        QTest::newRow("long cosine word") << "جيب تمام س = 0.5"
                                          << "cos"
                                          << "س" << 1.0 << "0.5"
                                          << "60.00";
        QTest::newRow("sine word") << "جيب س = 0.5"
                                   << "sin"
                                   << "س" << 1.0 << "0.5"
                                   << "30.00";
        QTest::newRow("tangent word") << "ظل س = 1"
                                      << "tan"
                                      << "س" << 1.0 << "1"
                                      << "45.00";
        QTest::newRow("no spaces") << "جاس=0.5"
                                   << "sin"
                                   << "س" << 1.0 << "0.5"
                                   << "30.00";
        QTest::newRow("bracketed double") << "جا (2س) = 0.5"
                                          << "sin"
                                          << "(2س)" << 2.0 << "0.5"
                                          << "30.00";
        QTest::newRow("halved with slash") << "جا س/2 = 0.5"
                                           << "sin"
                                           << "س/2" << 0.5 << "0.5"
                                           << "30.00";
        // A missing argument is accepted and counts as scale 1, while a missing value is refused
        // in the rows further down.
        QTest::newRow("empty argument") << "جا = 0.5"
                                        << "sin"
                                        << "" << 1.0 << "0.5"
                                        << "30.00";
        // Digits of either Arabic set are read when the decimal point is the plain one. The Arabic
        // decimal separator is refused below.
        QTest::newRow("arabic-indic digits") << "جا س = ٠.٥"
                                             << "sin"
                                             << "س" << 1.0 << "0.5"
                                             << "30.00";
        QTest::newRow("extended arabic-indic digits") << "جا س = ۰.۵"
                                                      << "sin"
                                                      << "س" << 1.0 << "0.5"
                                                      << "30.00";
        QTest::newRow("exponent") << "ظا س = 1e0"
                                  << "tan"
                                  << "س" << 1.0 << "1"
                                  << "45.00";
        QTest::newRow("point first") << "جا س = .5"
                                     << "sin"
                                     << "س" << 1.0 << "0.5"
                                     << "30.00";
        QTest::newRow("plus sign") << "جا س = +0.5"
                                   << "sin"
                                   << "س" << 1.0 << "0.5"
                                   << "30.00";
        QTest::newRow("negative value keeps a positive reference") << "جا س = -0.5"
                                                                   << "sin"
                                                                   << "س" << 1.0 << "-0.5"
                                                                   << "30.00";
        // Reading does not judge the range: the magnitude is clamped to 1, so the reference is 90°
        // and not NaN. Callers must ask value_out_of_range() before they solve.
        QTest::newRow("beyond one the reference is clamped") << "جا س = 2"
                                                             << "sin"
                                                             << "س" << 1.0 << "2"
                                                             << "90.00";
        // Blanks and tabs at the ends are dropped for the reading. A tab inside the equation is
        // refused, as the last row of refuses_data() shows.
        QTest::newRow("surrounding blanks") << "  جا س = 0.5 \t"
                                            << "sin"
                                            << "س" << 1.0 << "0.5"
                                            << "30.00";
    }
    void reads_equations() {
        QFETCH(QString, text);
        const auto eq = parse_trig_equation(text);
        QVERIFY(eq.has_value());
        // The input is kept exactly as given, outer blanks included, even though the reading
        // ignores them.
        QCOMPARE(eq->input, text);
        QTEST(func_key(eq->func), "func");
        QTEST(eq->arg, "arg");
        QTEST(eq->scale, "scale");
        QTEST(describe_values(eq->values), "values");
        QTEST(two_decimals(eq->ref), "ref");
        // A plain equation never comes out of the reader marked as conditional.
        QVERIFY(!eq->conditional);
    }

    void refuses_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("arabic decimal separator") << "جا س = ٠٫٥";
        // This is the typographic minus U+2212, not the keyboard hyphen. The lesson's own messages
        // print it, but the reader takes the hyphen alone.
        QTest::newRow("minus sign") << "جا س = −0.5";
        QTest::newRow("bare equals") << "=";
        QTest::newRow("no function word") << "س = 0.5";
        QTest::newRow("nothing after equals") << "جا س =";
        QTest::newRow("no equals") << "جا س 0.5";
        QTest::newRow("root") << "ظا س = √3";
        QTest::newRow("degree sign") << "جا س = 30°";
        QTest::newRow("a word") << "جا س = نصف";
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("point alone") << "جا س = .";
        // The cotangent begins with the tangent word. Unless the rest is checked, it would pass as
        // a tangent with a strange argument.
        QTest::newRow("cotangent") << "ظل تمام س = 1";
        QTest::newRow("triple multiplier") << "جا 3س = 0.5";
        QTest::newRow("zero multiplier") << "جا 0س = 0.5";
        // The multiplier sets how many turns the solver has to list, so a huge one must be stopped
        // here, before any list is built.
        QTest::newRow("huge multiplier") << "جا 1000000000س = 0.5";
        // This run of digits does not fit a 64-bit integer; it must be refused, not wrapped round
        // to some smaller multiplier.
        QTest::newRow("overlong digit run") << "جا 99999999999999999999999س = 0.5";
        QTest::newRow("third of the argument") << "جا س÷3 = 0.5";
        // Arabic-Indic digits are accepted in the value but not in front of the variable.
        QTest::newRow("arabic-indic multiplier") << "جا ٢س = 0.5";
        QTest::newRow("something after the variable") << "جا (س+30) = 0.5";
        QTest::newRow("another letter") << "جا ص = 0.5";
        // 1e999 is well formed but overflows a double to infinity, so the syntax alone is not
        // enough: the value must be finite too.
        QTest::newRow("infinite value") << "ظا س = 1e999";
        // Common number parsers accept the words nan and inf, so these two rows guard against
        // handing the text to one unchecked.
        QTest::newRow("nan word") << "ظا س = nan";
        QTest::newRow("inf word") << "ظا س = inf";
        QTest::newRow("inner tab") << "جا س =\t0.5";
    }
    void refuses() {
        QFETCH(QString, text);
        QVERIFY(!parse_trig_equation(text).has_value());
    }

    // Every prefix and suffix of the worked inputs is read without failing.
    void survives_cut_inputs() {
        const QStringList inputs{"جا س = 0.8934", "جتا 2س = -0.3239", "ظا (س÷2) = 0.4348",
                                 "ظا س = ±1.546", "جيب تمام س = 1e-3"};
        for (const QString& s : inputs) {
            // The bound is inclusive so that the empty text and the whole text are both covered,
            // from the left and from the right.
            for (qsizetype i = 0; i <= s.size(); ++i) {
                // A cut may still be an equation: the first input cut after its 8 reads as sine
                // 0.8. Whatever is read is solved as well and the result dropped, since the test
                // asks just that neither step fails.
                if (const auto eq = parse_trig_equation(s.left(i))) solutions_for(*eq);
                if (const auto eq = parse_trig_equation(s.mid(i))) solutions_for(*eq);
            }
        }
    }

    // The expected angles are those of the argument, not divided by the scale. The number after @
    // is the rule: 1 is θ, 2 is 180° − θ, 3 is 180° + θ and 4 is 360° − θ. The base is the count
    // before further turns are added.
    void solutions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("base");
        QTest::newRow("sine half") << "جا س = 0.5"
                                   << "30.00@1 150.00@2" << 2;
        QTest::newRow("negative sine") << "جا س = -0.5"
                                       << "210.00@3 330.00@4" << 2;
        QTest::newRow("negative cosine") << "جتا س = -0.5"
                                         << "120.00@2 240.00@3" << 2;
        // With the reference 71.10°, the negative cosine gives 180 − 71.10 = 108.90 and 180 +
        // 71.10 = 251.10. Since 2س runs up to 720°, both come again 360° later as 468.90 and
        // 611.10 under the same rules. Four solutions, base 2.
        QTest::newRow("doubled cosine") << "جتا 2س = -0.3239"
                                        << "108.90@2 251.10@3 468.90@2 611.10@3" << 2;
        // A halved argument adds no turn: the two angles of س÷2 are listed as they are, so the
        // base equals the length of the list.
        QTest::newRow("halved tangent") << "ظا (س÷2) = 0.4348"
                                        << "23.50@1 203.50@3" << 2;
        // The two angles of +1.546 come first, then those of −1.546: 180 − 57.10 = 122.90 and 360
        // − 57.10 = 302.90. Sorting would mix the pairs, and solution_records() relies on these
        // positions.
        QTest::newRow("plus or minus, not sorted") << "ظا س = ±1.546"
                                                   << "57.10@1 237.10@3 122.90@2 302.90@4" << 4;
        // Rules 1 and 2 meet here, as 180 − 90 is 90 again, and the repeated angle is listed once
        // under rule 1.
        QTest::newRow("sine one has one solution") << "جا س = 1"
                                                   << "90.00@1" << 1;
        // 0° and 360° share a ray but are different answers in the closed interval, so they are
        // not merged as duplicates.
        QTest::newRow("cosine one keeps both ends") << "جتا س = 1"
                                                    << "0.00@1 360.00@4" << 2;
        QTest::newRow("negative tangent") << "ظا س = -1"
                                          << "135.00@2 315.00@4" << 2;
        // 0° ≤ س ≤ 360° is closed: 360° is a solution wherever 0° is.
        QTest::newRow("sine zero keeps both ends") << "جا س = ٠"
                                                   << "0.00@1 180.00@2 360.00@4" << 3;
        // The angles equal those of sine zero, but 180° comes from 180° + θ for the tangent and
        // from 180° − θ for the sine, so the rule differs.
        QTest::newRow("tangent zero keeps both ends") << "ظا س = 0"
                                                      << "0.00@1 180.00@3 360.00@4" << 3;
        // The far copies of 0° keep rule 1, as they are 0 + 360 and 0 + 720. With the closing 720°
        // there are five solutions, and the base is still 2.
        QTest::newRow("doubled sine zero keeps the far end")
            << "جا 2س = 0"
            << "0.00@1 180.00@2 360.00@1 540.00@2 720.00@1" << 2;
        // Marks are dropped inside the text too: the one between the equals sign and the minus
        // would otherwise spoil the number.
        QTest::newRow("pasted with direction marks") << "\u200Fجا س = \u200E-0.5\u200E\u200F"
                                                     << "210.00@3 330.00@4" << 2;
    }
    void solutions() {
        QFETCH(QString, text);
        const auto eq = parse_trig_equation(text);
        QVERIFY(eq.has_value());
        const QList<TrigSolution> sols = solutions_for(*eq);
        QTEST(describe(sols), "expected");
        // base_count() sees just the length and the scale, so it must cope with the extra closing
        // angle: 5 at scale 2 gives 2, and 3 at scale 1 gives 3.
        QTEST(base_count(static_cast<int>(sols.size()), eq->scale), "base");
    }

    void solution_records() {
        const auto eq = parse_trig_equation(QStringLiteral("ظا س = ±1.546"));
        const QList<TrigSolution> sols = solutions_for(*eq);
        // The quadrants are those of the value's sign, not of this one angle: 57.10° lies in the
        // first, yet both quadrants of a positive tangent are listed.
        QCOMPARE(sols[0].quadrants, (QList<int>{1, 3}));
        QVERIFY(sols[0].positive);
        QCOMPARE(sols[0].formula_text, QStringLiteral("س = θ"));
        // Index 2 is the first solution of the negative value, 122.90°, because the solver lists
        // the positive pair first.
        QCOMPARE(sols[2].quadrants, (QList<int>{2, 4}));
        QVERIFY(!sols[2].positive);
        QCOMPARE(sols[2].formula_text, QStringLiteral("س = 180° − θ"));
        QCOMPARE(sols[3].formula_text, QStringLiteral("س = 360° − θ"));
        QCOMPARE(sols[1].formula_text, QStringLiteral("س = 180° + θ"));
        // An extended copy keeps every key but its angle.
        const auto doubled = parse_trig_equation(QStringLiteral("جتا 2س = -0.3239"));
        // With two base angles the list is base, base, copy, copy, so index 2 is index 0 one turn
        // later.
        const QList<TrigSolution> d = solutions_for(*doubled);
        QCOMPARE(d[2].formula_q, d[0].formula_q);
        QCOMPARE(d[2].quadrants, d[0].quadrants);
        QCOMPARE(d[2].angle, d[0].angle + 360.0);
    }

    // A sine or cosine beyond ±1 has no solution: the lessons refuse it with this message
    // instead of solving it as ±1.
    void out_of_range_values_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("sine two") << "جا س = 2" << true;
        // A small excess is refused as well; there is no rounding to −1 at this size.
        QTest::newRow("cosine below minus one") << "جتا س = -1.0001" << true;
        QTest::newRow("plus or minus beyond one") << "جا س = ±1.2" << true;
        QTest::newRow("sine one") << "جا س = 1" << false;
        QTest::newRow("cosine minus one") << "جتا س = -1" << false;
        // A tangent has no upper bound here, so a large one passes.
        QTest::newRow("tangent may be large") << "ظا س = 1500" << false;
    }
    // Such texts must still be read successfully. The range is a separate question, which lets a
    // lesson give the range message in place of the one for unreadable text.
    void out_of_range_values() {
        QFETCH(QString, text);
        const auto eq = parse_trig_equation(text);
        QVERIFY(eq.has_value());
        QTEST(value_out_of_range(*eq), "refused");
        QCOMPARE(range_message(),
                 QStringLiteral("قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1."));
    }

    // An empty second function means that there is no further condition. Theta is the reference
    // angle of the value's magnitude, and the answers are expected in rising order.
    void conditional_data() {
        QTest::addColumn<QString>("func");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("theta");
        QTest::addColumn<QList<double>>("answers");
        QTest::newRow("sine half, one turn") << "sin" << 0.5 << 0.0 << 360.0 << ""
                                             << ""
                                             << "30.00" << QList<double>{30, 150};
        // Cosine 0.5 has −300, −60, 60 and 300 between the bounds. Sine is positive in the first
        // quadrant, where −300° and 60° lie, so the other two drop out.
        QTest::newRow("cosine half, two turns, sine positive")
            << "cos" << 0.5 << -360.0 << 360.0 << "sin"
            << "موجب"
            << "60.00" << QList<double>{-300, 60};
        // Theta comes from the magnitude, hence 45. The tangent gives 135 and 315, and the
        // negative sine keeps 315.
        QTest::newRow("tangent minus one, sine negative") << "tan" << -1.0 << 0.0 << 360.0 << "sin"
                                                          << "سالب"
                                                          << "45.00" << QList<double>{315};
        // sin 0° = 0 is neither positive nor negative.
        QTest::newRow("zero has no sign")
            << "cos" << 1.0 << -10.0 << 10.0 << "sin"
            << "موجب"
            << "0.00" << QList<double>{};
        // The angle is about 0.0256°, which two decimals show as 0.03. A sign test with too wide a
        // tolerance would take its sine for zero and lose it. The mirror angle −0.0256° is inside
        // the bounds too, but its sine is negative.
        QTest::newRow("a hair from the axis keeps its quadrant")
            << "cos" << 0.9999999 << -10.0 << 10.0 << "sin"
            << "موجب"
            << "0.03" << QList<double>{std::acos(0.9999999) * 180 / 3.141592653589793};
        // Both bounds are excluded, so 0 and 360 fall away and 180 remains. This differs from
        // solutions_for(), whose interval is closed.
        QTest::newRow("strict bounds") << "sin" << 0.0 << 0.0 << 360.0 << ""
                                       << ""
                                       << "0.00" << QList<double>{180};
        QTest::newRow("bounds just outside") << "sin" << 0.0 << -1.0 << 361.0 << ""
                                             << ""
                                             << "0.00" << QList<double>{0, 180, 360};
        QTest::newRow("any other sign word asks for negative")
            << "tan" << -1.0 << 0.0 << 360.0 << "sin"
            << "سالبة"
            << "45.00" << QList<double>{315};
        // The first angle, 30, already lies past the upper bound 20. The result is an empty list
        // and not an error, so callers must handle it.
        QTest::newRow("empty list is an answer") << "sin" << 0.5 << 0.0 << 20.0 << ""
                                                 << ""
                                                 << "30.00" << QList<double>{};
        // Turns are taken from the bounds: the fifth turn holds 1470 and 1590.
        QTest::newRow("four turns starting at one turn")
            << "sin" << 0.5 << 360.0 << 1800.0 << ""
            << ""
            << "30.00" << QList<double>{390, 510, 750, 870, 1110, 1230, 1470, 1590};
        // The width is exactly 1440, the longest allowed. The first answer is −1800 + 30 = −1770
        // and the last is −720 + 150 = −570.
        QTest::newRow("four turns below zero")
            << "sin" << 0.5 << -1800.0 << -360.0 << ""
            << ""
            << "30.00" << QList<double>{-1770, -1650, -1410, -1290, -1050, -930, -690, -570};
        // What counts is the width, not the distance from zero: these bounds are 2° apart and hold
        // 3600, ten full turns out.
        QTest::newRow("far from zero") << "cos" << 1.0 << 3599.0 << 3601.0 << ""
                                       << ""
                                       << "0.00" << QList<double>{3600};
    }
    void conditional() {
        QFETCH(QString, func);
        QFETCH(double, value);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QString, other);
        QFETCH(QString, sign);
        // Text other than sin or cos becomes the tangent, so a misspelt key in a row would be
        // tested as a tangent without notice.
        auto key = [](const QString& k) {
            return k == "sin" ? TrigFunc::sin : k == "cos" ? TrigFunc::cos : TrigFunc::tan;
        };
        std::optional<TrigFunc> other_func;
        if (!other.isEmpty()) other_func = key(other);
        const ConditionalAnswer r =
            solve_conditional_angle(key(func), value, lower, upper, other_func, sign);
        QTEST(two_decimals(r.theta), "theta");
        QFETCH(QList<double>, answers);
        // A failed comparison leaves the test here, which keeps the indexing below inside both
        // lists.
        QCOMPARE(r.answers.size(), answers.size());
        for (qsizetype i = 0; i < answers.size(); ++i)
            QVERIFY2(std::fabs(r.answers[i] - answers[i]) < 1e-9,
                     qPrintable(QString::number(r.answers[i])));
    }

    // Several rows break two rules at once to fix the order of the checks: bounds first, then
    // width, then the value's range.
    void conditional_refusals_data() {
        QTest::addColumn<QString>("func");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QString>("message");
        const QString order = "يجب أن يكون الحد الأدنى للفترة أصغر من الحد الأعلى.";
        const QString range = "قيمة الجيب أو جيب التمام يجب أن تكون بين −1 و 1.";
        const QString width = interval_width_message();
        QTest::newRow("reversed bounds") << "sin" << 0.5 << 360.0 << 0.0 << order;
        QTest::newRow("equal bounds") << "sin" << 0.5 << 10.0 << 10.0 << order;
        QTest::newRow("interval test comes first") << "cos" << 1.2 << 360.0 << 0.0 << order;
        QTest::newRow("cosine above one") << "cos" << 1.2 << 0.0 << 360.0 << range;
        QTest::newRow("sine below minus one") << "sin" << -1.5 << 0.0 << 360.0 << range;
        QTest::newRow("longer than four turns") << "sin" << 0.5 << 0.0 << 2000.0 << width;
        // An infinite bound passes the order check, since −∞ is less than 360, and has to be
        // stopped by the width. Otherwise the count of turns would have no end.
        QTest::newRow("infinite bound") << "sin" << 0.5 << -qInf() << 360.0 << width;
        // The sine 3 is out of range as well, but the width is reported because it is tested
        // first.
        QTest::newRow("width before range") << "sin" << 3.0 << 0.0 << 5000.0 << width;
    }
    void conditional_refusals() {
        QFETCH(QString, func);
        QFETCH(double, value);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QString, message);
        // The rows use just these two functions, so there is no branch for the tangent.
        const TrigFunc f = func == "sin" ? TrigFunc::sin : TrigFunc::cos;
        try {
            // Returning normally is the failure here: the refusal must come as an exception whose
            // message can be shown as it is.
            solve_conditional_angle(f, value, lower, upper, std::nullopt, QString());
            QFAIL("no error");
        } catch (const ValueError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The rows on the axes fix which side each one falls to: 0° and 90° both count as 2, 180° as 3
    // and 270° as 4. Other angles are first brought into one turn: 429.1 − 360 = 69.1 is in 1, and
    // −30 + 360 = 330 is in 4.
    void conditional_quadrants_data() {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("quadrant");
        QTest::newRow("zero") << 0.0 << 2;
        QTest::newRow("ninety") << 90.0 << 2;
        QTest::newRow("first") << 45.0 << 1;
        QTest::newRow("one eighty") << 180.0 << 3;
        QTest::newRow("two seventy") << 270.0 << 4;
        QTest::newRow("beyond a turn") << 429.1 << 1;
        QTest::newRow("negative") << -300.0 << 1;
        QTest::newRow("minus thirty") << -30.0 << 4;
    }
    void conditional_quadrants() {
        QFETCH(double, angle);
        QTEST(conditional_quadrant(angle), "quadrant");
    }

    // The accusative column is the form used after a verb. The two columns agree where the words
    // do not change with the case.
    void readings_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("nominative");
        QTest::addColumn<QString>("accusative");
        QTest::newRow("five hundredths") << 0.05 << "صِفْر فَاصِلَة خَمْسَة"
                                         << "صِفْر فَاصِلَة خَمْسَةً";
        // 0.5 and 0.05 differ in the ending of the last word alone, so these two rows must be kept
        // apart.
        QTest::newRow("a half reads the tenths word") << 0.5 << "صِفْر فَاصِلَة خَمْسَ"
                                                      << "صِفْر فَاصِلَة خَمْسَ";
        // Cutting the decimals would turn this into 0.99. A value this close to a whole number is
        // carried up to it first, so rounding noise in an angle is not read aloud.
        QTest::newRow("hair below one carries") << 1 - 1e-12 << "وَاحِد"
                                                << "وَاحِدًا";
        // In the accusative the whole part changes but the single tenths digit does not. Two-digit
        // decimals do change, as the row for 2.999 shows.
        QTest::newRow("one hundred ninety-four point nine")
            << 194.9 << "مِائَةٌ وَأَرْبَعَة وَتِسْعُونَ فَاصِلَة تِسْعَة"
            << "مِائَةً وَأَرْبَعَةً وَتِسْعِينَ فَاصِلَة تِسْعَة";
        QTest::newRow("zero") << 0.0 << "صِفْر"
                              << "صِفْر";
        QTest::newRow("negative") << -0.5 << "سَالِبٌ صِفْر فَاصِلَة خَمْسَ"
                                  << "سَالِبٌ صِفْر فَاصِلَة خَمْسَ";
        // 2.999 is read as 2.99. It is too far from 3 for the carry that applies to a hair below a
        // whole number.
        QTest::newRow("decimals are cut, not rounded") << 2.999 << "اثْنَانِ فَاصِلَة تِسْعَة وَتِسْعُونَ"
                                                       << "اثْنَيْنِ فَاصِلَة تِسْعَةً وَتِسْعِينَ";
        QTest::newRow("teen hundredths") << 30.12 << "ثَلَاثُونَ فَاصِلَة اثْنَتَا عَشْرَةَ"
                                         << "ثَلَاثِينَ فَاصِلَة اثْنَتَا عَشْرَةَ";
        QTest::newRow("two tenths") << 60.2 << "سِتُّونَ فَاصِلَة اثْنَيْنِ"
                                    << "سِتِّينَ فَاصِلَة اثْنَيْنِ";
        QTest::newRow("eight hundred") << 800.0 << "ثَمَانِيُمِائَةٍ"
                                       << "ثَمَانِيُمِائَةٍ";
        // From 1000 on, the whole part is written in digits, which have no case, while decimals
        // after it are still put into words.
        QTest::newRow("thousands are digits") << 1470.0 << "1470"
                                              << "1470";
        QTest::newRow("thousands keep their decimals") << 1500.25 << "1500 فَاصِلَة خَمْسَة وَعِشْرُونَ"
                                                       << "1500 فَاصِلَة خَمْسَةً وَعِشْرِينَ";
        // 1e20 is beyond a 64-bit integer, so the digits cannot be made by converting the value to
        // one.
        QTest::newRow("huge") << 1e20 << "100000000000000000000"
                              << "100000000000000000000";
        QTest::newRow("infinite does not fail") << qInf() << "inf"
                                                << "inf";
    }
    void readings() {
        QFETCH(double, value);
        QFETCH(QString, nominative);
        QFETCH(QString, accusative);
        // The plain number and the degree reading must agree word for word; the object form is the
        // one that may differ.
        QCOMPARE(number_to_arabic(value), nominative);
        QCOMPARE(degree_to_arabic(value), nominative);
        QCOMPARE(degree_to_arabic_obj(value), accusative);
    }

    // These rows test the whole-number part by itself; obj chooses the accusative.
    void compounds_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("obj");
        QTest::addColumn<QString>("expected");
        QTest::newRow("25 accusative") << 25 << true << "خَمْسَةً وَعِشْرِينَ";
        // The hundreds take the accusative while the twelve after them stays unchanged, so the
        // case is applied to each part separately.
        QTest::newRow("212 accusative") << 212 << true << "مِائَتَيْنِ وَاثْنَتَا عَشْرَةَ";
        QTest::newRow("720 accusative") << 720 << true << "سَبْعُمِائَةٍ وَعِشْرِينَ";
        QTest::newRow("100 nominative") << 100 << false << "مِائَةٌ";
        QTest::newRow("101 nominative") << 101 << false << "مِائَةٌ وَوَاحِد";
        // The largest number put into words: 1000, in the last row, is already given as digits.
        QTest::newRow("999 nominative") << 999 << false << "تِسْعُمِائَةٍ وَتِسْعَة وَتِسْعُونَ";
        QTest::newRow("10") << 10 << false << "عَشْرَةَ";
        QTest::newRow("11") << 11 << true << "إِحْدَى عَشْرَةَ";
        QTest::newRow("1000 as digits") << 1000 << false << "1000";
    }
    void compounds() {
        QFETCH(int, n);
        QFETCH(bool, obj);
        QTEST(_ar_compound(n, obj), "expected");
    }
};

// Nothing here draws, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestTrigEquation)
#include "test_trig_equation.moc"
