// Factorising four terms by grouping: the pairing tried in order, the opposite-bracket flip,
// the marks of the two pair factors and the common bracket, and the refusals.
#include <QtTest>

#include "algebra_test_support.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::testing;

// Drives the solving engine with four-term expressions and pins what grouping returns, from single
// step fields to the refusal messages. Qt Test runs each private slot once per row added by the
// slot of the same name ending in _data, so rows and the checking macro meet only through the
// column order. Successful rows fix the whole step list in order, highlight rows look at one step
// of the same solutions, and refusal rows fix the message. Nothing is kept between rows, because
// solve builds a new engine for each call.
class TestGrouping : public QObject {
    Q_OBJECT

private:
    // The expression travels as the problem's first argument and the fourth stays empty, the
    // reverse of the common-factor test. Arabic is the default, so a call that names no language
    // expects Arabic wording.
    static Solution solve(const QString& input, const QString& language = "ar") {
        return solver::SolutionEngine().solve(
            make_problem(input, "algebra", "grouping", {}, language));
    }

private slots:
    // op | before | between | after | value | explanation | highlights | note | formula |
    // animation, one line per step.
    void worked_examples_data() {
        // Values follow the columns: input, language, step lines, final answer. In the highlights
        // field a mark reads text@occurrence@colour, with occurrences counted from 0 for each text
        // separately, so a@1@0 is the second a in colour 0. The two pair factors take colours 0
        // and 1, and brackets take 2.
        add_worked_example_columns();
        // clang-format off
        QTest::newRow("first pairing") << "a*j + a*d + 2*j + 2*d" << "ar"
            << QStringList{
                   "start | a*j + a*d + 2*j + 2*d |  |  |  | المثال: أ ج + أ د + 2ج + 2د |  | a*j + a*d + 2*j + 2*d |  | write_equation",
                   "identify | a*j + a*d + 2*j + 2*d |  | (a*j + a*d) + (2*j + 2*d) |  | نرتّب الحدود في مجموعتين: = (أ ج + أ د) + (2ج + 2د)؛ في الأولى العامل المشترك أ، وفي الثانية العامل المشترك 2. | a@0@0;a@1@0;2@0@1;2@1@1 | (a*j + a*d) + (2*j + 2*d) |  | highlight",
                   "result |  |  | a(j + d) + 2(j + d) |  | نحلّل كل مجموعة على حدة: نُخرج أ من المجموعة الأولى و2 من المجموعة الثانية، فنحصل على: = أ(ج + د) + 2(ج + د) | a@0@0;2@0@1;(j + d)@0@2;(j + d)@1@2 | a(j + d) + 2(j + d) |  | final_answer",
                   "result |  |  | (j + d)(a + 2) |  | نلاحظ أن القوس (ج + د) تكرّر في الحدّين، فهو العامل المشترك. نُخرجه خارج القوس: = (ج + د)(أ + 2) | (j + d)@0@2;(j + d)@1@2;(j + d)@2@2 | a(j + d) + 2(j + d) = (j + d)(a + 2) |  | final_answer",
               }
            << "(j + d)(a + 2)";
        // The second pair has mixed signs, so b comes out rather than -b and leaves (-x + y), the
        // opposite of (x - y). Two extra steps turn b(-x + y) into -b(x - y) before the bracket
        // can be shared, which gives (x - y)(a - b).
        QTest::newRow("opposite brackets") << "a*x - a*y - b*x + b*y" << "ar"
            << QStringList{
                   "start | a*x - a*y - b*x + b*y |  |  |  | المثال: أ س - أ ص - ب س + ب ص |  | a*x - a*y - b*x + b*y |  | write_equation",
                   "identify | a*x - a*y - b*x + b*y |  | (a*x - a*y) + (-b*x + b*y) |  | نرتّب الحدود في مجموعتين: = (أ س - أ ص) + (-ب س + ب ص)؛ في الأولى العامل المشترك أ، وفي الثانية العامل المشترك ب. | a@0@0;a@1@0;b@0@1;b@1@1 | (a*x - a*y) + (-b*x + b*y) |  | highlight",
                   "result |  |  | a(x - y) + b(-x + y) |  | نحلّل كل مجموعة على حدة: نُخرج أ من المجموعة الأولى وب من المجموعة الثانية، فنحصل على: = أ(س - ص) + ب(-س + ص) | a@0@0;b@0@1;(x - y)@0@2;(-x + y)@0@2 | a(x - y) + b(-x + y) |  | final_answer",
                   "identify |  |  |  |  | ولأن: (-س + ص) = -(س - ص) |  |  |  | highlight",
                   "simplify |  |  | a(x - y) - b(x - y) |  | إذن: = أ(س - ص) - ب(س - ص) |  |  |  | simplify",
                   "result |  |  | (x - y)(a - b) |  | نلاحظ أن القوس (س - ص) تكرّر في الحدّين، فهو العامل المشترك. نُخرجه خارج القوس: = (س - ص)(أ - ب) | (x - y)@0@2;(x - y)@1@2;(x - y)@2@2 | a(x - y) - b(x - y) = (x - y)(a - b) |  | final_answer",
               }
            << "(x - y)(a - b)";
        // Both terms of the first pair are negative, so the minus leaves with the factor: -a(x +
        // y). The brackets then match without a flip, and the last factor is written 2 - a,
        // positive term first.
        QTest::newRow("a negative first pair") << "-a*x - a*y + 2*x + 2*y" << "ar"
            << QStringList{
                   "start | -a*x - a*y + 2*x + 2*y |  |  |  | المثال: -أ س - أ ص + 2س + 2ص |  | -a*x - a*y + 2*x + 2*y |  | write_equation",
                   "identify | -a*x - a*y + 2*x + 2*y |  | (-a*x - a*y) + (2*x + 2*y) |  | نرتّب الحدود في مجموعتين: = (-أ س - أ ص) + (2س + 2ص)؛ في الأولى العامل المشترك -أ، وفي الثانية العامل المشترك 2. | -a@0@0;-a@1@0;2@0@1;2@1@1 | (-a*x - a*y) + (2*x + 2*y) |  | highlight",
                   "result |  |  | -a(x + y) + 2(x + y) |  | نحلّل كل مجموعة على حدة: نُخرج -أ من المجموعة الأولى و2 من المجموعة الثانية، فنحصل على: = -أ(س + ص) + 2(س + ص) | -a@0@0;2@0@1;(x + y)@0@2;(x + y)@1@2 | -a(x + y) + 2(x + y) |  | final_answer",
                   "result |  |  | (x + y)(2 - a) |  | نلاحظ أن القوس (س + ص) تكرّر في الحدّين، فهو العامل المشترك. نُخرجه خارج القوس: = (س + ص)(2 - أ) | (x + y)@0@2;(x + y)@1@2;(x + y)@2@2 | -a(x + y) + 2(x + y) = (x + y)(2 - a) |  | final_answer",
               }
            << "(x + y)(2 - a)";
        // a*x and b*y share nothing, so neighbours cannot be paired; the first term goes with the
        // third and the second with the fourth. Pairing first with fourth would work too, as x(a +
        // b) + y(b + a), so this row also fixes which pairing wins. (y + x) equals (x + y), so no
        // flip step appears.
        QTest::newRow("third pairing") << "a*x + b*y + a*y + b*x" << "ar"
            << QStringList{
                   "start | a*x + b*y + a*y + b*x |  |  |  | المثال: أ س + ب ص + أ ص + ب س |  | a*x + b*y + a*y + b*x |  | write_equation",
                   "identify | a*x + b*y + a*y + b*x |  | (a*x + a*y) + (b*y + b*x) |  | نرتّب الحدود في مجموعتين: = (أ س + أ ص) + (ب ص + ب س)؛ في الأولى العامل المشترك أ، وفي الثانية العامل المشترك ب. | a@0@0;a@1@0;b@0@1;b@1@1 | (a*x + a*y) + (b*y + b*x) |  | highlight",
                   "result |  |  | a(x + y) + b(y + x) |  | نحلّل كل مجموعة على حدة: نُخرج أ من المجموعة الأولى وب من المجموعة الثانية، فنحصل على: = أ(س + ص) + ب(ص + س) | a@0@0;b@0@1;(x + y)@0@2;(y + x)@0@2 | a(x + y) + b(y + x) |  | final_answer",
                   "result |  |  | (x + y)(a + b) |  | نلاحظ أن القوس (س + ص) تكرّر في الحدّين، فهو العامل المشترك. نُخرجه خارج القوس: = (س + ص)(أ + ب) | (x + y)@0@2;(x + y)@1@2;(x + y)@2@2 | a(x + y) + b(y + x) = (x + y)(a + b) |  | final_answer",
               }
            << "(x + y)(a + b)";
        // Same expression as the first row: the language changes only the explanations, while
        // marks, notes, formulas and the answer stay identical.
        QTest::newRow("in English") << "a*j + a*d + 2*j + 2*d" << "en"
            << QStringList{
                   "start | a*j + a*d + 2*j + 2*d |  |  |  | Example: أ ج + أ د + 2ج + 2د |  | a*j + a*d + 2*j + 2*d |  | write_equation",
                   "identify | a*j + a*d + 2*j + 2*d |  | (a*j + a*d) + (2*j + 2*d) |  | Arrange the terms into two groups: = (a*j + a*d) + (2*j + 2*d); the common factors are أ and 2. | a@0@0;a@1@0;2@0@1;2@1@1 | (a*j + a*d) + (2*j + 2*d) |  | highlight",
                   "result |  |  | a(j + d) + 2(j + d) |  | Factor each group: take out أ from the first and 2 from the second: = a(j + d) + 2(j + d) | a@0@0;2@0@1;(j + d)@0@2;(j + d)@1@2 | a(j + d) + 2(j + d) |  | final_answer",
                   "result |  |  | (j + d)(a + 2) |  | The bracket (ج + د) is repeated in both terms, so factor it out: = (ج + د)(أ + 2) | (j + d)@0@2;(j + d)@1@2;(j + d)@2@2 | a(j + d) + 2(j + d) = (j + d)(a + 2) |  | final_answer",
               }
            << "(j + d)(a + 2)";
        // clang-format on
    }
    // The last argument is a function that supplies the expected verification text for this kind
    // of problem.
    void worked_examples() { QIRVANO_CHECK_WORKED_EXAMPLE(solve, "grouping", factors_multiplied_out); }

    // What the board colours, read in the step's displayed note ("start:text" per mark).
    void highlights_select_data() {
        // Each row gives the input, a step number counted from 1, and the expected marks.
        add_highlight_columns();
        // Step 2 displays (أ ج + أ د) + (2ج + 2د), where the opening bracket is character 0, so
        // the first factor starts at 1 and the 2 of the second group at 15.
        QTest::newRow("the pair factors in the groups")
            << "a*j + a*d + 2*j + 2*d" << 2 << QStringList{"1:أ", "7:أ", "15:2", "20:2"};
        QTest::newRow("pair factors and both brackets")
            << "a*j + a*d + 2*j + 2*d" << 3
            << QStringList{"0:أ", "11:2", "1:(ج + د)", "12:(ج + د)"};
        // The note holds the line before and after factoring, so the bracket is coloured twice
        // left of the equals sign and once right of it, at 22.
        QTest::newRow("the bracket three times")
            << "a*j + a*d + 2*j + 2*d" << 4 << QStringList{"1:(ج + د)", "12:(ج + د)", "22:(ج + د)"};
        // The two brackets differ in text, so each is the first occurrence of its own text; both
        // must still be coloured.
        QTest::newRow("the opposite bracket")
            << "a*x - a*y - b*x + b*y" << 3
            << QStringList{"0:أ", "11:ب", "1:(س - ص)", "12:(-س + ص)"};
    }
    void highlights_select() { QIRVANO_CHECK_HIGHLIGHT_ROW(solve); }

    // Each row pairs an input with the exact Arabic message expected.
    void failures_data() {
        add_refusal_columns();
        QTest::newRow("nothing typed") << ""
                                       << "أدخل مقدارًا جبريًا مكونًا من أربعة حدود";
        QTest::newRow("three terms") << "a+b+c"
                                     << "يتطلب التحليل بالتجميع أربعة حدود بالضبط";
        QTest::newRow("five terms") << "a+b+c+d+e"
                                    << "يتطلب التحليل بالتجميع أربعة حدود بالضبط";
        // Every pairing leaves a pair such as y + 1 whose only common factor is 1, and that does
        // not count as shared.
        QTest::newRow("no pairing shares a factor") << "x*y + x + y + 1"
                                                    << "لا يمكن تحليل هذا المقدار بالتجميع";
        // The unclosed bracket still leaves four terms, so the count passes and reading fails on
        // the last one. The message quotes that term alone, not the whole expression.
        QTest::newRow("an unreadable term") << "a*x + a*y + 2*x + 2*(y"
                                            << "تعذر تحليل التعبير: 2*(y";
    }
    void failures() { QIRVANO_CHECK_REFUSAL(solve, "grouping"); }
};

// Builds a main without a GUI application, so the test needs no display. The moc include after it
// is required because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestGrouping)
#include "test_grouping.moc"
