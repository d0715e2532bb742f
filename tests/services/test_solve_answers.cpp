// Problems a pupil types into the solve box, through the real pipeline: the answer is the one
// asked for, a tick stands only beside an answer that was checked, and what cannot be worked
// ends with an Arabic message instead of another problem's answer, a crash or "oo".
#include <QRegularExpression>
#include <QTest>

#include "services/pipeline.h"

using namespace qirvano;
using namespace qirvano::services;

namespace {

// Each call builds its own temporary SolvePipeline and gives it no lesson hint, so a row is judged
// on its typed text alone and nothing kept inside a pipeline object carries over to the next row.
SolvePackage solved(const QString& text) { return SolvePipeline().solve(text); }

// A message passes when it is not empty and holds no Latin letter. Arabic letters are not looked
// for, so digits and punctuation are allowed. The pattern is static and is compiled once for all
// the rows.
bool is_arabic_message(const QString& message) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !message.isEmpty() && !message.contains(latin);
}

// Gives the decimal text of ten to the power of zeros, so 2 gives "100". It has to be text: the
// largest double is about 1.8 × 10^308, so 309 zeros is already past it while 300 still fits.
QString one_hundred_and_zeros(int zeros) { return u"1"_qs + QString(zeros, u'0'); }

}  // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row;
// the types and names given to addColumn must match the QFETCH lines. In the rows that should
// succeed the status is compared first, because a failed check returns from the slot before the
// problem or solution pointer is followed.
class TestSolveAnswers : public QObject {
    Q_OBJECT

private slots:
    // The first rows differ mainly in what stands between the equations: an Arabic comma, the word
    // for "and", a Latin comma, a line break, an Arabic semicolon. Answers come out in x, y and z
    // whichever alphabet was typed.
    void systems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        // Adding the two equations gives 2x = 14, so x = 7 and y = 10 - 7 = 3.
        QTest::newRow("Arabic comma") << u"س + ص = 10 ، س - ص = 4"_qs << u"x = 7, y = 3"_qs;
        QTest::newRow("solve, joined by wa")
            << u"حل س + ص = 10 و س - ص = 4"_qs << u"x = 7, y = 3"_qs;
        QTest::newRow("Latin letters and a comma") << u"x + y = 5, x - y = 1"_qs << u"x = 3, y = 2"_qs;
        QTest::newRow("one equation under the other")
            << u"س + ص = 10\nس - ص = 4"_qs << u"x = 7, y = 3"_qs;
        QTest::newRow("Arabic semicolon") << u"س + ص = 10 ؛ س - ص = 4"_qs << u"x = 7, y = 3"_qs;
        // Putting the values back: 2·3 + 3·2 = 12 and 3·3 - 2·2 = 5.
        QTest::newRow("Arabic-Indic digits") << u"٢س + ٣ص = ١٢ ، ٣س - ٢ص = ٥"_qs
                                             << u"x = 3, y = 2"_qs;
        // The first equation has one unknown, so x = 3 is known before any elimination and y = 5 -
        // 3 = 2.
        QTest::newRow("one equation gives a value at once")
            << u"س = 3 ، س + ص = 5"_qs << u"x = 3, y = 2"_qs;
        // 2x = 1, and the half is expected as the decimal 0.5, not as 1/2.
        QTest::newRow("halves") << u"س + ص = 1 ، س - ص = 0"_qs << u"x = 0.5, y = 0.5"_qs;
        QTest::newRow("negative values") << u"س + ص = -1 ، س - ص = -5"_qs << u"x = -3, y = 2"_qs;
        // The second equation gives y = x and the third z = 4 - x, so the first becomes x + 4 = 6
        // and x = 2.
        QTest::newRow("three unknowns")
            << u"x + y + z = 6, x - y = 0, x + z = 4"_qs << u"x = 2, y = 2, z = 2"_qs;
        // Two letters with a space between them are a product. The unknowns are the roots of t² -
        // 5t + 6, which are 2 and 3, and both orders are solutions; the pairs are joined by the
        // Arabic "or" with the smaller x first.
        QTest::newRow("a product and a sum")
            << u"س ص = 6 ، س + ص = 5"_qs << u"x = 2, y = 3 أو x = 3, y = 2"_qs;
    }
    void systems() {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QCOMPARE(package.problem->sub_type, u"system"_qs);
        QCOMPARE(package.solution->final_answer, answer);
        // The flag and the text shown to the pupil are checked apart: a tick in the text without
        // the flag fails, and so does the flag without a tick.
        QVERIFY(package.solution->verification_ok);
        QVERIFY(package.solution->verification.startsWith(u"✓"_qs));
        // Each equation is written out before it is used.
        const QStringList equations = package.problem->expression.split(QRegularExpression(u"\\s*,\\s*"_qs));
        // The count relies on the expression keeping its equations apart with commas, spaces
        // around them ignored. The system in three unknowns therefore needs three "write" steps,
        // and an equation left out or written twice breaks the equality.
        int written = 0;
        for (const SolutionStep& step : package.solution->steps)
            if (step.operation == u"write") ++written;
        QCOMPARE(written, equations.size());
    }

    // Two linear equations in two unknowns: the values are put back into each equation.
    void system_checked_in_every_equation() {
        // The solution is x = 3, y = 2, so the left sides come to 6 + 6 = 12 and 9 - 4 = 5.
        const SolvePackage package = solved(u"2س + 3ص = 12 ، 3س - 2ص = 5"_qs);
        QCOMPARE(package.status, u"ready"_qs);
        QStringList checks;
        for (const SolutionStep& step : package.solution->steps)
            if (step.operation == u"verify") checks << step.equation_after;
        // The whole list is compared, so the number of checks and their order both count. The
        // extra parentheses keep the macro from taking the comma inside the braces as the end of
        // an argument.
        QCOMPARE(checks, (QStringList{u"12 = 12"_qs, u"5 = 5"_qs}));
    }

    // The messages keep three cases apart: equations that contradict each other, equations that
    // leave the unknowns free, and a system whose solutions are not real.
    void systems_without_one_solution_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Subtracting one equation from the other leaves 0 = 2.
        QTest::newRow("parallel lines") << u"س + ص = 3 ، س + ص = 5"_qs
                                        << u"لا يوجد حل للنظام: معادلاته متناقضة"_qs;
        // The second equation is twice the first, so a single condition is left for two unknowns.
        QTest::newRow("the same line twice")
            << u"س + ص = 3 ، 2س + 2ص = 6"_qs
            << u"للنظام عدد لا نهائي من الحلول: معادلاته لا تكفي لتعيين قيمة واحدة لكل مجهول"_qs;
        // The second equation gives y = x, the first then gives z = 6 - 2x, and so 2x + z must be
        // 6, not 5. No two of the equations clash; the contradiction shows once the three are used
        // together.
        QTest::newRow("three equations that disagree")
            << u"x + y + z = 6, x - y = 0, 2x + z = 5"_qs << u"لا يوجد حل للنظام: معادلاته متناقضة"_qs;
        // Here y = -x, which turns the first equation into 2x² = -1. The equations can be met by
        // complex numbers, so this gets its own message and not the one about a contradiction.
        QTest::newRow("no real solution") << u"س^2 + ص^2 = -1 ، س + ص = 0"_qs
                                          << u"لا يوجد حل حقيقي للنظام"_qs;
    }
    void systems_without_one_solution() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // On an error the test reads the status and the message and does not follow the problem or
        // solution pointers, so it makes no demand on whether they are set.
        const SolvePackage package = solved(text);
        QCOMPARE(package.status, u"error"_qs);
        QCOMPARE(package.message, message);
    }

    // The expected answer holds just the quantities the text asks for. The row that asks for
    // nothing expects the area and the perimeter together.
    void geometry_answers_what_is_asked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::newRow("area of a right triangle")
            << u"مساحة مثلث قائم الزاوية ضلعاه 6 و 8"_qs << u"المساحة = 24"_qs;
        // A hypotenuse asked for alone is given as a bare number, √(36 + 64) = 10. When other
        // quantities are asked for with it, as in the next row, it carries its label.
        QTest::newRow("hypotenuse asked") << u"مثلث قائم ضلعاه 6 و 8 أوجد الوتر"_qs << u"10"_qs;
        QTest::newRow("hypotenuse, area and perimeter")
            << u"مثلث قائم ضلعاه 3 و 4 أوجد الوتر والمساحة والمحيط"_qs
            << u"الوتر = 5، المساحة = 6، المحيط = 12"_qs;
        QTest::newRow("area of a rectangle") << u"مساحة مستطيل طوله 5 وعرضه 3"_qs << u"المساحة = 15"_qs;
        QTest::newRow("perimeter of a rectangle")
            << u"محيط مستطيل طوله 5 وعرضه 3"_qs << u"المحيط = 16"_qs;
        QTest::newRow("rectangle, nothing asked")
            << u"مستطيل طوله 5 وعرضه 3"_qs << u"المساحة = 15، المحيط = 16"_qs;
        // For a side of 4 the area 4² and the perimeter 4·4 are both 16, so in this row and the
        // next the label alone shows which one was worked out.
        QTest::newRow("area of a square") << u"مساحة مربع طول ضلعه 4"_qs << u"المساحة = 16"_qs;
        QTest::newRow("perimeter of a square") << u"محيط مربع طول ضلعه 4"_qs << u"المحيط = 16"_qs;
        // Pi stays a symbol, so 2·3·pi is written 6*pi. The sector rows below expect rounded
        // decimals instead.
        QTest::newRow("circumference of a circle")
            << u"محيط دائرة نصف قطرها 3"_qs << u"المحيط = 6*pi"_qs;
        // The word for diameter is also the second half of the phrase for radius. Reading 6 as the
        // radius would give 36*pi; as a diameter it gives a radius of 3 and 9*pi.
        QTest::newRow("circle given its diameter") << u"مساحة دائرة قطرها 6"_qs << u"المساحة = 9*pi"_qs;
        QTest::newRow("triangle by base and height")
            << u"مساحة مثلث قاعدته 6 وارتفاعه 4"_qs << u"المساحة = 12"_qs;
        // No right angle is mentioned. It follows from the sides, since 9 + 16 = 25, and the area
        // is then ½·3·4 = 6.
        QTest::newRow("area of a right triangle by its three sides")
            << u"مساحة مثلث أضلاعه 3 و 4 و 5"_qs << u"المساحة = 6"_qs;
        // 60/360 of the circle's area is 36π/6 = 6π, rounded to 18.8496.
        QTest::newRow("area of a sector") << u"مساحة قطاع دائري نصف قطره 6 وزاويته 60"_qs
                                          << u"مساحة القطاع = 18.8496"_qs;
        // 60/360 of the circumference is 12π/6 = 2π, rounded to 6.2832.
        QTest::newRow("arc of a sector") << u"طول قوس قطاع دائري نصف قطره 6 وزاويته 60"_qs
                                         << u"طول القوس = 6.2832"_qs;
        // The area is 4·2 = 8 here and in the next row, but the label is expected in Arabic for
        // this short request and in English for the full sentence. A change to the choice of label
        // language shows up in this pair.
        QTest::newRow("asked in English words") << u"area of a rectangle 4 by 2"_qs
                                                << u"المساحة = 8"_qs;
        QTest::newRow("an English sentence")
            << u"the area of a rectangle whose sides measure 4 by 2"_qs << u"Area = 8"_qs;
        // The vowel sign stands inside the word, so a plain comparison with the bare spelling
        // would miss it. Missing it would lose the request for the area, which is expected here
        // without the perimeter.
        QTest::newRow("harakat on the asked word")
            << u"مِساحة مستطيل طوله 5 وعرضه 3"_qs << u"المساحة = 15"_qs;
    }
    void geometry_answers_what_is_asked() {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QCOMPARE(package.solution->problem_type, u"geometry"_qs);
        QCOMPARE(package.solution->final_answer, answer);
        QVERIFY(package.solution->verification_ok);
    }

    // The right triangle's area has the formula step that gives it.
    void right_triangle_area_has_its_formula() {
        // A right final answer is not enough here: the working must show the formula with the
        // numbers put into it.
        const SolvePackage package = solved(u"مساحة مثلث قائم الزاوية ضلعاه 6 و 8"_qs);
        QStringList formulas;
        for (const SolutionStep& step : package.solution->steps) formulas << step.explanation;
        // The sides appear as 6.0 and 8.0 while the result appears as 24, and the match is on the
        // exact text, so a change in how numbers are printed fails here. On failure all the
        // explanations are printed, joined by bars.
        QVERIFY2(formulas.join(u'|').contains(u"مساحة المثلث القائم = ½ × الضلع الأول × الضلع الثاني = ½ × 6.0 × 8.0 = 24"_qs),
                 qPrintable(formulas.join(u'|')));
    }

    // The second column is the word the refusal must contain: the solid where the text names one,
    // otherwise the quantity that cannot be worked out.
    void geometry_names_what_it_cannot_do_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("volume of a cube") << u"حجم مكعب طول ضلعه 3"_qs << u"المكعب"_qs;
        QTest::newRow("volume of a cylinder")
            << u"حجم أسطوانة نصف قطرها 2 وارتفاعها 5"_qs << u"الأسطوانة"_qs;
        QTest::newRow("volume of a sphere") << u"حجم كرة نصف قطرها 3"_qs << u"الكرة"_qs;
        QTest::newRow("surface of a sphere") << u"مساحة سطح كرة نصف قطرها 3"_qs << u"الكرة"_qs;
        // No volume or surface is asked for, so the name of the solid alone has to lead to the
        // refusal.
        QTest::newRow("cube by its edge") << u"مكعب طول حرفه 4"_qs << u"المكعب"_qs;
        QTest::newRow("cone") << u"حجم مخروط نصف قطر قاعدته 3 وارتفاعه 4"_qs << u"المخروط"_qs;
        // With no solid named there is no shape to blame, and the message names the volume itself.
        QTest::newRow("volume without a solid") << u"أوجد الحجم إذا كان الطول 3"_qs << u"الحجم"_qs;
        QTest::newRow("in English") << u"volume of a cube with side 3"_qs << u"المكعب"_qs;
        // 4 + 9 = 13 is not 16, so the triangle has no right angle and the ½·a·b route used for
        // sides 3, 4 and 5 does not apply.
        QTest::newRow("area of a triangle by three sides that is not right")
            << u"مساحة مثلث أضلاعه 2 و 3 و 4"_qs << u"المساحة"_qs;
        QTest::newRow("perimeter of a sector")
            << u"محيط قطاع دائري نصف قطره 6 وزاويته 60"_qs << u"المحيط"_qs;
    }
    void geometry_names_what_it_cannot_do() {
        QFETCH(QString, text);
        QFETCH(QString, named);
        const SolvePackage package = solved(text);
        QCOMPARE(package.status, u"error"_qs);
        QVERIFY2(package.message.startsWith(u"لا يدعم البرنامج بعد"_qs), qPrintable(package.message));
        QVERIFY2(package.message.contains(named), qPrintable(package.message));
        // This matters most for the question typed in English, whose words must not be echoed in
        // the message.
        QVERIFY(is_arabic_message(package.message));
        // A refusal may come with or without a solution object. If there is one, it must not be
        // marked as checked.
        QVERIFY(!package.solution || !package.solution->verification_ok);
    }

    // A word problem that names a ball is still the shopping story.
    void a_ball_bought_is_no_sphere() {
        // The word for ball is the same one that names a sphere in the rows above, so the solid
        // must not be picked on that word alone. The change is 20 - 3·5 = 5.
        const SolvePackage package = solved(u"اشترى أحمد 3 كرات سعر الكرة الواحدة 5 ودفع 20"_qs);
        QCOMPARE(package.status, u"ready"_qs);
        QCOMPARE(package.solution->final_answer, u"الباقي = 5"_qs);
    }

    // The middle column is the expression as read, in the notation of the solver: sin, cos, log
    // and sqrt, with ** for a power.
    void arabic_function_names_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("answer");
        QTest::newRow("sine times a power")
            << u"مشتقة جا(س) × س^2"_qs << u"sin(x) * x**2"_qs << u"x**2*cos(x) + 2*x*sin(x)"_qs;
        QTest::newRow("cosine without brackets")
            << u"تكامل جتا س"_qs << u"cos(x)"_qs << u"sin(x) + C"_qs;
        // The value is cos 0 - cos π = 2. Definite integrals are expected as decimals with 15
        // significant digits, hence the trailing zeros.
        QTest::newRow("integral from 0 to pi")
            << u"تكامل من 0 إلى π للدالة جا(س)"_qs << u"sin(x)"_qs << u"2.00000000000000"_qs;
        QTest::newRow("integral from 0 to half pi")
            << u"تكامل من 0 إلى π/2 للدالة جتا س"_qs << u"cos(x)"_qs << u"1.00000000000000"_qs;
        // The name is written with a lengthening stroke after its last letter, which has to be
        // read as part of the name. The logarithm is the natural one, so the derivative is 1/x
        // with no constant factor.
        QTest::newRow("logarithm as the page writes it")
            << u"مشتقة لوهـ(س)"_qs << u"log(x)"_qs << u"1/x"_qs;
        QTest::newRow("root word") << u"مشتقة جذر(س)"_qs << u"sqrt(x)"_qs << u"1/(2*sqrt(x))"_qs;
        // Without brackets the whole term 2x is the argument. Reading it as sin(2)·x would give a
        // constant derivative; the chain rule on sin(2x) gives 2cos(2x).
        QTest::newRow("sine of twice x") << u"مشتقة جا 2س"_qs << u"sin(2*x)"_qs << u"2*cos(2*x)"_qs;
        QTest::newRow("Arabic-Indic digits") << u"مشتقة ٣ جتا س"_qs << u"3*cos(x)"_qs
                                             << u"-3*sin(x)"_qs;
    }
    void arabic_function_names() {
        QFETCH(QString, text);
        QFETCH(QString, expression);
        QFETCH(QString, answer);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        // Comparing the expression as well as the answer tells a misread text from a mistake in
        // the calculus.
        QCOMPARE(package.problem->expression, expression);
        QCOMPARE(package.solution->final_answer, answer);
        QVERIFY(package.solution->verification_ok);
    }

    // "لو" before a word is the Arabic "if", not a logarithm.
    void the_word_law_stays_arabic() {
        // The test asks only that no logarithm was read. It leaves open whether the text is
        // solved, so the problem may be absent.
        const SolvePackage package = solved(u"لو كان س + 2 = 5"_qs);
        QVERIFY(!package.problem || !package.problem->expression.contains(u"log"_qs));
    }

    // A power n of a two-term bracket expands to n + 1 terms, which gives the last column: 65
    // terms for the 64th power. The second term carries n as its coefficient.
    void high_powers_are_expanded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first_terms");
        QTest::addColumn<int>("terms");
        QTest::newRow("64") << u"انشر (س+1)^64"_qs << u"x**64 + 64*x**63 + "_qs << 65;
        QTest::newRow("65") << u"انشر (س+1)^65"_qs << u"x**65 + 65*x**64 + "_qs << 66;
        // The middle coefficient here is about 1.0 × 10^29, far beyond a 64-bit integer. The test
        // compares the opening terms and the number of terms, and leaves the rest to the
        // verification flag.
        QTest::newRow("100") << u"انشر (س+1)^100"_qs << u"x**100 + 100*x**99 + "_qs << 101;
        // The signs alternate, so the term count below has to look for minus signs as well as plus
        // signs.
        QTest::newRow("a difference to the 70th")
            << u"انشر (س - 1)^70"_qs << u"x**70 - 70*x**69 + "_qs << 71;
        QTest::newRow("two letters") << u"انشر (س + ص)^80"_qs << u"x**80 + 80*x**79*y + "_qs << 81;
    }
    void high_powers_are_expanded() {
        QFETCH(QString, text);
        QFETCH(QString, first_terms);
        QFETCH(int, terms);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        const QString answer = package.solution->final_answer;
        // The comparison covers the opening terms, and a failure prints the first 80 characters,
        // since the full answer is very long.
        QVERIFY2(answer.startsWith(first_terms), qPrintable(answer.left(80)));
        // A bracket left in the answer would mean that part of the power was not multiplied out.
        QVERIFY(!answer.contains(u'('));
        // Signs with a space on both sides stand between terms, so the number of terms is one more
        // than the number of signs: 64 signs make 65 terms.
        QCOMPARE(answer.count(u" + "_qs) + answer.count(u" - "_qs) + 1, terms);
        QVERIFY(package.solution->verification_ok);
    }

    // The rows pass the limit in different ways: 20001 terms from two letters' worth of bracket,
    // 176851 terms from a four-term bracket at a modest power, and an exponent of twenty nines,
    // which does not fit a 64-bit integer and must not wrap round to a small power.
    void expansions_past_the_bound_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("20000th power") << u"انشر (س+1)^20000"_qs;
        QTest::newRow("four terms to the 100th") << u"انشر (س + ص + ع + 1)^100"_qs;
        QTest::newRow("a huge exponent") << u"انشر (س+1)^99999999999999999999"_qs;
    }
    void expansions_past_the_bound() {
        QFETCH(QString, text);
        const SolvePackage package = solved(text);
        QCOMPARE(package.status, u"error"_qs);
        QCOMPARE(package.message, u"التعبير أكبر من أن يُحسب هنا: الناتج يتجاوز عشرة آلاف حد"_qs);
    }

    // The factors must have integer coefficients, and the last column ties the working to the
    // identity that was used, so a right product reached with the wrong explanation fails.
    void factorising_over_the_integers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("identity");  // a step explanation that starts so
        QTest::newRow("difference of cubes")
            << u"حلل س^3 - 1"_qs << u"(x - 1)*(x**2 + x + 1)"_qs << u"فرق بين مكعبين"_qs;
        QTest::newRow("sum of cubes")
            << u"حلل س^3 + 8"_qs << u"(x + 2)*(x**2 - 2*x + 4)"_qs << u"مجموع مكعبين"_qs;
        // 8x³ is the cube of 2x and 27 the cube of 3, so the second bracket is (2x)² + 2x·3 + 3² =
        // 4x² + 6x + 9.
        QTest::newRow("cubes with a coefficient")
            << u"حلل 8س^3 - 27"_qs << u"(2*x - 3)*(4*x**2 + 6*x + 9)"_qs << u"فرق بين مكعبين"_qs;
        // The identity applies twice: x⁴ - 1 = (x² - 1)(x² + 1), and then x² - 1 splits again. x²
        // + 1 stays whole over the integers.
        QTest::newRow("squares twice")
            << u"حلل س^4 - 1"_qs << u"(x - 1)*(x + 1)*(x**2 + 1)"_qs << u"فرق بين مربعين"_qs;
        QTest::newRow("squares twice with 16")
            << u"حلل س^4 - 16"_qs << u"(x - 2)*(x + 2)*(x**2 + 4)"_qs << u"فرق بين مربعين"_qs;
        // x⁶ - 1 is first (x³ - 1)(x³ + 1), and each cube then splits. The row asks for the
        // squares step; the cubes show in the factors alone.
        QTest::newRow("squares, then cubes")
            << u"حلل س^6 - 1"_qs << u"(x - 1)*(x + 1)*(x**2 - x + 1)*(x**2 + x + 1)"_qs
            << u"فرق بين مربعين"_qs;
        // A fifth power fits neither identity, so the general sentence about factorising is
        // expected in place of a named one.
        QTest::newRow("no identity, integer factors")
            << u"حلل س^5 - 1"_qs << u"(x - 1)*(x**4 + x**3 + x**2 + x + 1)"_qs
            << u"نحلل المقدار إلى عوامل"_qs;
    }
    void factorising_over_the_integers() {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, identity);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QCOMPARE(package.solution->final_answer, answer);
        QVERIFY(package.solution->verification_ok);
        // One matching step is enough for each flag, wherever it stands. A verify step counts only
        // if it shows an equation, so an empty check does not pass.
        bool found = false, checked = false;
        for (const SolutionStep& step : package.solution->steps) {
            found = found || step.explanation.startsWith(identity);
            checked = checked || (step.operation == u"verify" && !step.equation_after.isEmpty());
        }
        QVERIFY(found);
        QVERIFY(checked);
    }

    // What has no factors over the integers still says so.
    void irreducible_stays_refused() {
        // The same x² + 1 is left whole inside the factors of x⁴ - 1 above. Typed alone it leaves
        // nothing to split off, and that is an error, not an answer that repeats the question.
        const SolvePackage package = solved(u"حلل س^2 + 1"_qs);
        QCOMPARE(package.status, u"error"_qs);
        QCOMPARE(package.message, u"لا يمكن تحليل هذا المقدار أكثر من ذلك"_qs);
    }

    void words_are_refused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("two English words") << u"hello world"_qs;
        QTest::newRow("simplify a word") << u"بسط restart"_qs;
        QTest::newRow("one word") << u"restart"_qs;
        QTest::newRow("capital letters") << u"Hello"_qs;
        QTest::newRow("expand a word") << u"انشر banana"_qs;
    }
    void words_are_refused() {
        QFETCH(QString, text);
        const SolvePackage package = solved(text);
        QCOMPARE(package.status, u"error"_qs);
        // The message quotes the whole text as typed, with the instruction word and the capital
        // letters kept.
        QCOMPARE(package.message, u"تعذر فهم التعبير: "_qs + text);
    }

    // Letters beside signs, digits or function names are still mathematics.
    void letters_of_mathematics_are_kept_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        // The letter before the bracket is a factor, not the name of a function, so it is
        // multiplied into both terms.
        QTest::newRow("two letters expanded") << u"انشر a(b + c)"_qs << u"a*b + a*c"_qs;
        QTest::newRow("equation in Latin letters") << u"2x + 3 = 7"_qs << u"x = 2"_qs;
        QTest::newRow("derivative of sin") << u"مشتقة sin(x)"_qs << u"cos(x)"_qs;
    }
    void letters_of_mathematics_are_kept() {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QCOMPARE(package.solution->final_answer, answer);
    }

    // The rows send an oversized number down different routes: statistics, several shapes and an
    // equation. The same message is expected from them, so a route that lets the number turn into
    // infinity fails here.
    void numbers_too_large_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("mean of a number past the largest double")
            << u"الوسط الحسابي للأعداد "_qs + one_hundred_and_zeros(309);
        // One oversized value among ordinary ones is enough to refuse the whole list.
        QTest::newRow("mean with other values")
            << u"الوسط الحسابي للأعداد 2، 4، "_qs + one_hundred_and_zeros(400);
        QTest::newRow("circle") << u"مساحة دائرة نصف قطرها "_qs + one_hundred_and_zeros(309);
        QTest::newRow("rectangle") << u"مستطيل طوله "_qs + one_hundred_and_zeros(320) + u" وعرضه 2"_qs;
        QTest::newRow("sector") << u"قطاع دائري نصف قطره "_qs + one_hundred_and_zeros(309) +
                                       u" وزاويته 60"_qs;
        QTest::newRow("triangle") << u"مثلث أضلاعه 3 و 4 و "_qs + one_hundred_and_zeros(309);
        // Few characters are typed here, so the size has to be judged by the value and not by the
        // length of the text.
        QTest::newRow("exponent form") << u"حل س = 1e999"_qs;
    }
    void numbers_too_large() {
        QFETCH(QString, text);
        const SolvePackage package = solved(text);
        QCOMPARE(package.status, u"error"_qs);
        QCOMPARE(package.message, u"العدد كبير جدا ولا يمكن الحساب به"_qs);
    }

    // A large but finite number is worked exactly; nothing infinite reaches the answer.
    void large_finite_numbers_stay_exact() {
        // 1e3 is read as 1000: the area is 1000·2 = 2000 and the perimeter 2·1002 = 2004, both
        // written out in full.
        const SolvePackage package = solved(u"مستطيل طوله 1e3 وعرضه 2"_qs);
        QCOMPARE(package.status, u"ready"_qs);
        QCOMPARE(package.solution->final_answer, u"المساحة = 2000، المحيط = 2004"_qs);
        // The radius 10^300 fits a double but its square, 10^600, does not, so an area worked out
        // in doubles would end as infinity.
        const SolvePackage circle = solved(u"مساحة دائرة نصف قطرها "_qs + one_hundred_and_zeros(300));
        QCOMPARE(circle.status, u"ready"_qs);
        static const QRegularExpression infinite(QStringLiteral("oo|inf|nan"));
        QVERIFY(!circle.solution->final_answer.contains(infinite));
    }

    // Removing a negative term must be told as adding its opposite: 4x - 9 = 7 becomes 4x = 16 by
    // adding 9, not by subtracting -9.
    void negative_constants_are_added_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("4x - 9 = 7") << u"4س - 9 = 7"_qs << u"نضيف 9 إلى طرفي المعادلة"_qs;
        QTest::newRow("x - 3 = 5") << u"س - 3 = 5"_qs << u"نضيف 3 إلى طرفي المعادلة"_qs;
        QTest::newRow("a fraction") << u"2س - 1/2 = 3"_qs << u"نضيف 1/2 إلى طرفي المعادلة"_qs;
        // Adding x to both sides gives 3x = 12. The explanation uses the letter x although the
        // pupil typed an Arabic one.
        QTest::newRow("unknown on the right")
            << u"2س = 12 - س"_qs << u"نضيف x إلى الطرفين"_qs;
    }
    void negative_constants_are_added() {
        QFETCH(QString, text);
        QFETCH(QString, said);
        const SolvePackage package = solved(text);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QStringList explanations;
        for (const SolutionStep& step : package.solution->steps) {
            explanations << step.explanation;
            // An "add" step with a negative value would be the same awkward wording turned round,
            // so it is refused along with "subtract -" below.
            if (step.operation == u"add") QVERIFY(!step.value.startsWith(u'-'));
        }
        const QString all = explanations.join(u'|');
        QVERIFY2(all.contains(said), qPrintable(all));
        QVERIFY2(!all.contains(u"نطرح -"_qs), qPrintable(all));
    }
};

// The macro writes a main function with no graphical interface. Because the class with Q_OBJECT is
// declared in this .cpp, its generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TestSolveAnswers)
#include "test_solve_answers.moc"
