// Problems typed the way a pupil types them, read, classified and solved by the real
// pipeline: the inline lessons' own examples with their lesson hints, and free problems in
// Arabic with Arabic-Indic digits, instruction words, colons and word forms of notation.
#include <QTest>

#include "services/pipeline.h"

using namespace qirvano;
using namespace qirvano::services;

// Rows go through the pipeline with an optional lesson hint. The solved rows check how the text
// was classified and read as well as the answer, so a right answer reached by the wrong route
// still fails.
class TestTypedProblems : public QObject {
    Q_OBJECT

private slots:
    void solves_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("expression");  // empty: not compared
        QTest::addColumn<QString>("answer");
        // Shortens the table. Its arguments follow the order of the columns above, which the <<
        // chain must keep, and an expression given as {} becomes an empty string, the mark for
        // "not compared".
        const auto row = [](const char* name, const QString& text, const char* hint,
                            const char* type, const char* sub_type, const QString& expression,
                            const QString& answer) {
            QTest::newRow(name) << text << QString::fromUtf8(hint) << QString::fromUtf8(type)
                                << QString::fromUtf8(sub_type) << expression << answer;
        };

        // The examples the inline lessons show under the editor.
        row("expand lesson, number times bracket", u"2(س + 3)"_qs, "", "algebra", "expression",
            u"2*(x + 3)"_qs, u"2*x + 6"_qs);
        row("expand lesson, two brackets", u"(س + 1)(س + 2)"_qs, "", "algebra", "expression",
            u"(x + 1)*(x + 2)"_qs, u"x**2 + 3*x + 2"_qs);
        // The comma separates two terms, 2x and 10. They share the number 2 but not the letter,
        // unlike 6x and 9x in the next row, where the answer 3*x keeps it.
        row("gcf lesson", u"2 س ، 10"_qs, "gcf", "algebra", "gcf", {}, u"2"_qs);
        row("gcf lesson, Arabic-Indic digits", u"٦س ، ٩س"_qs, "gcf", "algebra", "gcf", {},
            u"3*x"_qs);
        row("factor lesson", u"4 س + 8"_qs, "factor", "algebra", "factor", u"4*x + 8"_qs,
            u"4*(x + 2)"_qs);
        row("factor lesson, Arabic-Indic digits", u"٤س + ٨"_qs, "factor", "algebra", "factor",
            u"4*x + 8"_qs, u"4*(x + 2)"_qs);
        // Pairing the terms gives x(y + z) + 2(y + z). The grouping answer is written with no *
        // between its brackets, unlike the factor rows, and the comparison is exact.
        row("grouping lesson", u"س ص + س ع + 2 ص + 2 ع"_qs, "grouping", "algebra", "grouping",
            u"x*y + x*z + 2*y + 2*z"_qs, u"(y + z)(x + 2)"_qs);
        // The superscript is read as **2. The numbers 2 and 3 multiply to 6 and add up to 5.
        row("trinomial lesson", u"س² + 5س + 6"_qs, "trinomial", "algebra", "trinomial",
            u"x**2 + 5*x + 6"_qs, u"(x + 2)*(x + 3)"_qs);
        row("basic equations, addition", u"س + 3 = 9"_qs, "basic_equations", "algebra",
            "basic_equations", u"x + 3 = 9"_qs, u"x = 6"_qs);
        // The division sign becomes a slash, and x = 7·5 = 35.
        row("basic equations, division sign", u"س ÷ 5 = 7"_qs, "basic_equations", "algebra",
            "basic_equations", u"x / 5 = 7"_qs, u"x = 35"_qs);
        // 2/6 is reduced and stays a fraction, not a decimal.
        row("basic equations, coefficient", u"6 س = 2"_qs, "basic_equations", "algebra",
            "basic_equations", u"6*x = 2"_qs, u"x = 1/3"_qs);
        // The equation is the one from the basic lesson. Only the hint differs, and the sub-type
        // must follow it.
        row("multi-step, one step", u"س + 3 = 9"_qs, "multi_step_equations", "algebra",
            "multi_step_equations", u"x + 3 = 9"_qs, u"x = 6"_qs);
        row("multi-step, two steps", u"7 س + 4 = 25"_qs, "multi_step_equations", "algebra",
            "multi_step_equations", u"7*x + 4 = 25"_qs, u"x = 3"_qs);
        // Opening the bracket gives 9x - 12 = 7, so 9x = 19.
        row("multi-step, bracket", u"3(3 س - 4) = 7"_qs, "multi_step_equations", "algebra",
            "multi_step_equations", u"3*(3*x - 4) = 7"_qs, u"x = 19/9"_qs);

        // Instruction words and the colon after them leave the mathematics alone.
        row("factorise by grouping", u"حلل بالتجميع س ص + س ع + 2 ص + 2 ع"_qs, "grouping",
            "algebra", "grouping", u"x*y + x*z + 2*y + 2*z"_qs, u"(y + z)(x + 2)"_qs);
        row("factorise by grouping with a colon", u"حلل بالتجميع: س ص + س ع + ٢ ص + ٢ ع"_qs,
            "grouping", "algebra", "grouping", u"x*y + x*z + 2*y + 2*z"_qs, u"(y + z)(x + 2)"_qs);
        // There is no hint here, so the instruction word alone has to select factorising.
        row("factorise with a colon", u"حلل: 6س + 9"_qs, "", "algebra", "factor", u"6*x + 9"_qs,
            u"3*(2*x + 3)"_qs);
        // With no space after the colon, a split on spaces would leave the instruction word stuck
        // to the first term.
        row("colon glued to the mathematics", u"حلل:6س + 9"_qs, "factor", "algebra", "factor",
            u"6*x + 9"_qs, u"3*(2*x + 3)"_qs);
        // The spacing inside the bracket is kept as typed, so the expected expression is 2*(x+3)
        // without spaces.
        row("expand with a colon", u"انشر: 2(س+3)"_qs, "", "algebra", "expand", u"2*(x+3)"_qs,
            u"2*x + 6"_qs);
        // Simplifying is classed as "expand". The like brackets add up to 8(x + 1), which is 8x +
        // 8.
        row("simplify with a colon", u"بسط: ٣(س + ١) + ٥(س + ١)"_qs, "", "algebra", "expand",
            u"3*(x + 1) + 5*(x + 1)"_qs, u"8*x + 8"_qs);
        // The letter named before the colon is part of the request, not of the equation. Keeping
        // it would put a stray x in front of 2x.
        row("value of x, then a colon", u"اوجد قيمة س: ٢س + ٣ = ٧"_qs, "", "algebra", "linear_eq",
            u"2*x + 3 = 7"_qs, u"x = 2"_qs);
        row("value of x if", u"أوجد قيمة س إذا كان ٢س + ٥ = ١١"_qs, "", "algebra", "linear_eq",
            u"2*x + 5 = 11"_qs, u"x = 3"_qs);
        row("x in the equation", u"أوجد قيمة س في المعادلة ٢س = ٨"_qs, "", "algebra", "linear_eq",
            u"2*x = 8"_qs, u"x = 4"_qs);
        // The Arabic decimal mark has to become a point; taken for a list comma it would split 0.5
        // into two numbers.
        row("Arabic decimal separator", u"٠٫٥س = ٢"_qs, "", "algebra", "linear_eq", u"0.5*x = 2"_qs,
            u"x = 4"_qs);
        row("solve the equation", u"حل المعادلة ٣س - ٧ = ٥"_qs, "", "algebra", "linear_eq",
            u"3*x - 7 = 5"_qs, u"x = 4"_qs);
        // Both square roots of 16 are expected, the smaller first.
        row("quadratic after a colon", u"حل المعادلة: س² = ١٦"_qs, "", "algebra", "quadratic",
            u"x**2 = 16"_qs, u"x = -4, 4"_qs);
        row("quadratic", u"حل المعادلة س² - ٥س + ٦ = ٠"_qs, "", "algebra", "quadratic",
            u"x**2 - 5*x + 6 = 0"_qs, u"x = 2, 3"_qs);

        // The power word with its exponent or its base glued to it.
        row("power word, exponent glued", u"س أس2 = 9"_qs, "", "algebra", "quadratic",
            u"x **2 = 9"_qs, u"x = -3, 3"_qs);
        // The power word touches a digit on each side. 2³ is 8, so 8 + x = 10 leaves x = 2.
        row("power word between digits", u"٢أس٣ + س = ١٠"_qs, "", "algebra", "cubic",
            u"2**3 + x = 10"_qs, u"x = 2"_qs);
        // The first term is spelled exactly like the power word, yet here it is a times x. What
        // stands around it decides: no base comes before it and no exponent follows.
        row("letters of a term are no power word", u"أس+أص+بس+بص"_qs, "grouping", "algebra",
            "grouping", {}, u"(x + y)(a + b)"_qs);
        // The terms pair up as 2(x + y) + a(x + y). A colon and a plus sign stand near the letter
        // pairs, and neither may turn one into a power.
        row("grouping, letter-pair terms after a colon", u"حلل بالتجميع: ٢س + ٢ص + أس + أص"_qs,
            "grouping", "algebra", "grouping", {}, u"(x + y)(a + 2)"_qs);

        // Calculus.
        row("derivative", u"اوجد مشتقة س^٣ + ٢س"_qs, "", "calculus", "derivative", u"x**3 + 2*x"_qs,
            u"3*x**2 + 2"_qs);
        // (8 - 1)/3 = 7/3, given as a decimal with 15 significant digits. The limits follow the
        // function here, in words.
        row("definite integral", u"احسب تكامل س² من ١ إلى ٢"_qs, "", "calculus", "integral",
            u"x**2"_qs, u"2.33333333333333"_qs);
        row("indefinite integral", u"اوجد تكامل ٣س²"_qs, "", "calculus", "integral", u"3*x**2"_qs,
            u"x**3 + C"_qs);
        // Putting in 2 directly gives 0/0. Cancelling x - 2 leaves x + 2, which tends to 4.
        row("limit, x tends to in words", u"نهاية (س² - ٤)/(س - ٢) عندما س تؤول إلى ٢"_qs, "",
            "calculus", "limit", {}, u"4"_qs);
        row("limit at infinity in words", u"نهاية ١/س عندما س تؤول إلى ∞"_qs, "", "calculus",
            "limit", {}, u"0"_qs);
        row("derivative of sin", u"مشتقة sin(س)"_qs, "", "calculus", "derivative", u"sin(x)"_qs,
            u"cos(x)"_qs);
        row("derivative of a root word", u"مشتقة جذر س"_qs, "", "calculus", "derivative",
            u"sqrt(x)"_qs, u"1/(2*sqrt(x))"_qs);
        row("integral of a reciprocal", u"تكامل 1/س"_qs, "", "calculus", "integral", u"1/x"_qs,
            u"log(x) + C"_qs);
        row("limit of sin x over x in words", u"نهاية sin(س)/س عندما س تؤول إلى ٠"_qs, "",
            "calculus", "limit", {}, u"1"_qs);
        row("limit, approaches", u"اوجد نهاية س² + ١ عندما س تقترب من ٣"_qs, "", "calculus",
            "limit", {}, u"10"_qs);

        // Geometry and statistics.
        row("circle area", u"مساحة دائرة نصف قطرها ٥"_qs, "", "geometry", "circle", {},
            u"المساحة = 25*pi"_qs);
        // With no quantity asked for, the circle gives its area and its circumference, while the
        // row above gives the area alone.
        row("circle, nothing asked", u"دائرة نصف قطرها ٥"_qs, "", "geometry", "circle", {},
            u"المساحة = 25*pi، المحيط = 10*pi"_qs);

        // Functions written with the Arabic names the page itself shows.
        row("derivative of the sine word", u"مشتقة جا س"_qs, "", "calculus", "derivative",
            u"sin(x)"_qs, u"cos(x)"_qs);
        row("derivative of the cosine word", u"مشتقة جتا س"_qs, "", "calculus", "derivative",
            u"cos(x)"_qs, u"-sin(x)"_qs);
        // The value is sin 1 - sin 0, with 1 taken in radians.
        row("definite integral of the cosine word", u"تكامل جتا س من ٠ إلى ١"_qs, "", "calculus",
            "integral", u"cos(x)"_qs, u"0.841470984807897"_qs);
        // The derivative is written as tan² + 1, an equal form of 1/cos², and the text must match
        // this form.
        row("derivative of the tangent word", u"مشتقة ظا س"_qs, "", "calculus", "derivative",
            u"tan(x)"_qs, u"tan(x)**2 + 1"_qs);
        row("derivative, function word in a sum", u"مشتقة ٣س² - جا س"_qs, "", "calculus",
            "derivative", u"3*x**2 - sin(x)"_qs, u"6*x - cos(x)"_qs);
        row("integral of the sine word", u"تكامل جا س"_qs, "", "calculus", "integral",
            u"sin(x)"_qs, u"-cos(x) + C"_qs);
        // The sine takes just the x that follows it. Reading the text as sin(x/x) would give sin 1
        // instead of the limit 1.
        row("limit of the sine word", u"نهاية جا س / س عندما س تؤول إلى ٠"_qs, "", "calculus",
            "limit", {}, u"1"_qs);
        row("rectangle", u"مستطيل طوله ١٢ وعرضه ٥"_qs, "", "geometry", "rectangle", {},
            u"المساحة = 60، المحيط = 34"_qs);
        row("sector", u"قطاع دائري نصف قطره 6 وزاويته 60"_qs, "", "geometry", "sector", {},
            u"مساحة القطاع = 18.8496، طول القوس = 6.2832"_qs);
        // Three sides with nothing asked give the perimeter, printed as 12.0 because the
        // comparison is on the text.
        row("triangle by its three sides", u"مثلث أضلاعه 3 و 4 و 5"_qs, "", "geometry", "triangle",
            {}, u"المحيط = 12.0"_qs);
        row("right triangle by two sides", u"مثلث قائم ضلعاه 3 و 4"_qs, "", "geometry", "triangle",
            {}, u"5"_qs);
        // Asking for the hypotenuse changes the sub-type from triangle to pythagorean; √(36 + 64)
        // = 10.
        row("right triangle, hypotenuse asked", u"مثلث قائم ساقاه ٦ و ٨ اوجد الوتر"_qs, "",
            "geometry", "pythagorean", {}, u"10"_qs);
        row("arithmetic mean", u"الوسط الحسابي للأعداد ٢، ٤، ٦"_qs, "", "statistics", "statistics",
            {}, MEAN_OF_2_4_6);
        row("mean", u"اوجد المتوسط للأعداد ٢، ٤، ٦"_qs, "", "statistics", "statistics", {},
            MEAN_OF_2_4_6);

        // Factorising and simplifying typed without a lesson: the route that fits is found.
        row("difference of two squares", u"حلل س^2 - 9"_qs, "", "algebra", "factor",
            u"x**2 - 9"_qs, u"(x - 3)*(x + 3)"_qs);
        // The text is solved here without a hint. The same trinomial with the factor lesson's hint
        // is refused in the table further down.
        row("trinomial", u"حلل س^2 + 5س + 6"_qs, "", "algebra", "factor", u"x**2 + 5*x + 6"_qs,
            u"(x + 2)*(x + 3)"_qs);
        // The sub-type stays "factor" although the answer comes in the form of the grouping rows.
        row("four terms by grouping", u"حلل س ص + س ع + 2 ص + 2 ع"_qs, "", "algebra", "factor",
            u"x*y + x*z + 2*y + 2*z"_qs, u"(y + z)(x + 2)"_qs);
        // The instruction word carries a doubling mark and must still be recognised. x² - 1 is (x
        // - 1)(x + 1), so the quotient is x + 1.
        row("fraction to simplify", u"بسّط (س^2 - 1)/(س - 1)"_qs, "", "algebra", "expand",
            u"(x**2 - 1)/(x - 1)"_qs, u"x + 1"_qs);
        row("fraction to reduce", u"اختصر (س^2 - 1)/(س - 1)"_qs, "", "algebra", "expand",
            u"(x**2 - 1)/(x - 1)"_qs, u"x + 1"_qs);
        // The request is a dotted abbreviation, and "and" joins the terms in place of a comma. 4x²
        // and 6x share 2x.
        row("highest common factor after words", u"أوجد ق.م.أ للحدود 4س² و 6س"_qs, "", "algebra",
            "gcf", {}, u"2*x"_qs);
        // What stands left of the equals sign names the function. It must not turn the text into
        // an equation to solve.
        row("derivative of a named function", u"أوجد مشتقة ق(س) = س^3 + 2س"_qs, "", "calculus",
            "derivative", {}, u"3*x**2 + 2"_qs);
        row("derivative of f(x)", u"مشتقة f(x) = x^2 + 3x"_qs, "", "calculus", "derivative", {},
            u"2*x + 3"_qs);
        // The variable in the brackets decides what is integrated over, so the answer is in y, not
        // x.
        row("integral of a named function in its variable", u"تكامل ق(ص) = 3ص²"_qs, "",
            "calculus", "integral", {}, u"y**3 + C"_qs);
        // The mean is 16/4 = 4 and the squared distances 4, 0, 0, 4 give a variance of 8/4 = 2,
        // divided by the number of values. A mode is listed because 4 occurs twice.
        row("statistics with a repeated value", u"الوسط الحسابي للأعداد 2، 4، 4، 6"_qs, "",
            "statistics", "statistics", {},
            u"mean = 4.0, median = 4.0, mode = 4.0, variance = 2.0, "
            u"std_dev = 1.4142135623730951, n = 4"_qs);

        // Word problems.
        row("ages", u"عمر الأب ضعف عمر الابن ومجموع عمريهما ٣٠"_qs, "", "word_problem",
            "word_problem", {}, u"عمر الابن = 10، عمر الأب = 20"_qs);
        row("shopping change", u"اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20"_qs, "",
            "word_problem", "word_problem", {}, u"الباقي = 5"_qs);
        // The larger number is (20 + 4)/2 = 12 and the smaller 20 - 12 = 8. The answer uses Arabic
        // letters and prints decimals.
        row("sum and difference", u"عددان مجموعهما 20 والفرق بينهما 4"_qs, "", "word_problem",
            "word_problem", {}, u"س = 12.0، ص = 8.0"_qs);
    }
    void solves() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, expression);
        QFETCH(QString, answer);
        SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text, hint);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        // Both pointers are checked before the lines below follow them, so a missing one fails
        // this row instead of crashing the run.
        QVERIFY(package.problem && package.solution);
        QCOMPARE(package.problem->problem_type, type);
        QCOMPARE(package.problem->sub_type, sub_type);
        if (!expression.isEmpty()) QCOMPARE(package.problem->expression, expression);
        QCOMPARE(package.solution->final_answer, answer);
    }

    // A word the solvers cannot read is refused with a message naming the text, never
    // dropped so that another function is solved in its place.
    void refuses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // A bar in the text column separates the problem from a lesson hint. The terms of x² + 5x
        // + 6 share no factor, and the lesson's route must say so instead of moving on to the
        // trinomial method.
        QTest::newRow("the factor lesson keeps its own route")
            << u"س^2 + 5س + 6|factor"_qs << u"لا يمكن تحليل هذا المقدار أكثر من ذلك"_qs;
        QTest::newRow("unknown under a root")
            << u"√(س+1)=3"_qs << u"تعذر حل المعادلة: المجهول x في مقام أو تحت جذر أو داخل دالة أو في أس"_qs;
        QTest::newRow("unknown in a denominator")
            << u"١/س = ٢"_qs << u"تعذر حل المعادلة: المجهول x في مقام أو تحت جذر أو داخل دالة أو في أس"_qs;
        QTest::newRow("unknown in an exponent")
            << u"٢^س = ٨"_qs
            << u"تعذر حل المعادلة: المجهول x في مقام أو تحت جذر أو داخل دالة أو في أس"_qs;
        // The message sends the pupil to the lesson on inequalities, so it differs from the one
        // for an equation that cannot be solved.
        QTest::newRow("an inequality")
            << u"2س + 3 > 7"_qs
            << u"هذه متباينة، وصفحة الحل تحل المعادلات: افتح درس «المتباينات» من قائمة الدروس "
               u"لحلها وتمثيلها على خط الأعداد"_qs;
        // Taking x from both sides leaves 1 = 2, which no value can mend. The next row leaves 2 =
        // 2, which holds for every value, so the two need different messages.
        QTest::newRow("the unknown cancels, no solution")
            << u"حل المعادلة س + ١ = س + ٢"_qs
            << u"المعادلة ليس لها حل: يختفي المجهول من الطرفين ويبقى تساوٍ غير صحيح"_qs;
        QTest::newRow("the unknown cancels, every value")
            << u"٢(س + ١) = ٢س + ٢"_qs
            << u"المعادلة صحيحة لكل قيم المجهول: يختفي المجهول من الطرفين ويبقى تساوٍ صحيح"_qs;
    }
    void refuses() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The first part is the text before the bar and the second is what follows it. A row
        // without a bar gives an empty second part, so its hint is empty.
        const SolvePackage package =
            SolvePipeline().solve(text.section(u'|', 0, 0), text.section(u'|', 1));
        QCOMPARE(package.status, u"error"_qs);
        QCOMPARE(package.message, message);
    }

private:
    // The squared distances from 4 are 4, 0 and 4, and 8/3 is the variance. No value repeats, so
    // no mode is listed. The digits are compared as text, so a change in how doubles are printed
    // shows here.
    inline static const QString MEAN_OF_2_4_6 =
        u"mean = 4.0, median = 4.0, variance = 2.6666666666666665, "
        u"std_dev = 1.632993161855452, n = 3"_qs;
};

QTEST_GUILESS_MAIN(TestTypedProblems)
#include "test_typed_problems.moc"
