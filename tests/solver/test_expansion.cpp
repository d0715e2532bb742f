// The expansion solver: products of brackets, powers of sums, the square of a two-term sum
// by its formula and sums of bracket products, step by step, with the marks that colour each
// factor where it stands and each family of like terms.
#include <QtTest>

#include "algebra_test_support.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::testing;

// Feeds typed expressions to the solver engine through one helper, expand(), and pins down the
// answer, the wording and order of the steps, the coloured positions and the failure results. Each
// private slot whose name ends in _data fills a table, and Qt Test then runs the slot of the same
// name once for each row. The worked rows describe marks in terms of the source notation, while
// the highlight rows describe what those marks cover once the text is displayed, so a change in
// how terms are written can break both tables. Failure rows take the same path but expect an
// unsolved result with no steps.
class TestExpansion : public QObject {
    Q_OBJECT

private:
    // Builds an "algebra" problem with the operation "expand" and solves it on a fresh engine, so
    // no engine object is shared between rows. The default language lets failures() pass only the
    // expression; its expected messages are therefore the Arabic ones. Being static, the function
    // can be handed by name to the checking macros below.
    static Solution expand(const QString& expression, const QString& language = "ar") {
        return solver::SolutionEngine().solve(
            make_problem(expression, "algebra", "expand", {}, language));
    }
    // The verification line says, in the pupil's language, what was checked of the result.
    static QString verification_line(const QString& /*final_answer*/, const QString& language) {
        // The answer is ignored: the sentence depends on the language alone, and any code other
        // than "ar" gets the English one.
        return language == u"ar" ? QStringLiteral("✓ الناتج يساوي المقدار الأصلي")
                                 : QStringLiteral("✓ The result equals the expression");
    }

private slots:
    // op | before | between | after | value | explanation | highlights | note | formula |
    // animation, one line per step.
    void worked_examples_data() {
        // The columns must exist before the first newRow, and each row must stream its values in
        // column order: expression, language, list of steps, final answer. An empty field inside a
        // step still keeps its separators, since a field is known only by its place. A mark such
        // as 2*x@0 names a piece of the note and which occurrence of it is meant, counted from 0.
        // In this row no two products are alike, so the written-out terms 4*x + 2 are already the
        // result and no collecting step follows.
        add_worked_example_columns();
        // clang-format off
        QTest::newRow("number times a bracket") << "2*(2*x+1)" << "ar"
            << QStringList{
                   "start | 2*(2*x+1) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | 2*(2*x+1) |  |  |  | نوزّع حدود 2 على كل حد في (2س+1)، ثم نكتب ناتج كل عملية ضرب. | 2@0;(2*x+1)@0 | 2*(2*x+1) |  | highlight",
                   "multiply | 2 × 2*x |  | 4*x |  | نضرب 2 في 2س، فنحصل على: 4س | 2@0;2*x@0 | 2*(2*x+1) |  | show_formula",
                   "multiply | 2 × 1 |  | 2 |  | نضرب 2 في 1، فنحصل على: 2 | 2@0;1@0 | 2*(2*x+1) |  | show_formula",
                   "result |  |  | 4*x + 2 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | final_answer",
               }
            << "4*x + 2";
        // Products run through the first bracket's terms in the outer order and the second's in
        // the inner order: x·x, x·2, 1·x, 1·2. Here x@1 is the x of the second bracket. Like terms
        // add a simplify step before the result. Its marks read #span@start@length@family and
        // count characters of the displayed text: in س² + 2س + س + 2 the term 2س starts at 5 and
        // is 2 long, although 2*x starts at 7 in the source form. The families are x² as 0, x as 1
        // and the constant as 2, but only the one with several members is marked.
        QTest::newRow("two brackets") << "(x+1)*(x+2)" << "ar"
            << QStringList{
                   "start | (x+1)*(x+2) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | (x+1)*(x+2) |  |  |  | نوزّع حدود (س+1) على كل حد في (س+2)، ثم نكتب ناتج كل عملية ضرب. | (x+1)@0;(x+2)@0 | (x+1)*(x+2) |  | highlight",
                   "multiply | x × x |  | x**2 |  | نضرب س في س، فنحصل على: س² | x@0;x@1 | (x+1)*(x+2) |  | show_formula",
                   "multiply | x × 2 |  | 2*x |  | نضرب س في 2، فنحصل على: 2س | x@0;2@0 | (x+1)*(x+2) |  | show_formula",
                   "multiply | 1 × x |  | x |  | نضرب 1 في س، فنحصل على: س | 1@0;x@1 | (x+1)*(x+2) |  | show_formula",
                   "multiply | 1 × 2 |  | 2 |  | نضرب 1 في 2، فنحصل على: 2 | 1@0;2@0 | (x+1)*(x+2) |  | show_formula",
                   "simplify |  |  | x**2 + 2*x + x + 2 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | x**2 + 2*x + x + 2 |  | x**2 + 3*x + 2 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@5@2@1;#span@10@1@1 | x**2 + 2*x + x + 2 |  | final_answer",
               }
            << "x**2 + 3*x + 2";
        // The minus belongs to the term, so the factor is -1 and its products are -x and -2. In
        // the collected line the span for -x starts at 8 and is 3 long, because it covers the
        // sign, the blank and the letter; a plus sign stays outside its term's span.
        QTest::newRow("a negative term written together") << "(x-1)*(x+2)" << "ar"
            << QStringList{
                   "start | (x-1)*(x+2) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | (x-1)*(x+2) |  |  |  | نوزّع حدود (س-1) على كل حد في (س+2)، ثم نكتب ناتج كل عملية ضرب. | (x-1)@0;(x+2)@0 | (x-1)*(x+2) |  | highlight",
                   "multiply | x × x |  | x**2 |  | نضرب س في س، فنحصل على: س² | x@0;x@1 | (x-1)*(x+2) |  | show_formula",
                   "multiply | x × 2 |  | 2*x |  | نضرب س في 2، فنحصل على: 2س | x@0;2@0 | (x-1)*(x+2) |  | show_formula",
                   "multiply | -1 × x |  | -x |  | نضرب -1 في س، فنحصل على: -س | -1@0;x@1 | (x-1)*(x+2) |  | show_formula",
                   "multiply | -1 × 2 |  | -2 |  | نضرب -1 في 2، فنحصل على: -2 | -1@0;2@0 | (x-1)*(x+2) |  | show_formula",
                   "simplify |  |  | x**2 + 2*x - x - 2 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | x**2 + 2*x - x - 2 |  | x**2 + x - 2 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@5@2@1;#span@8@3@1 | x**2 + 2*x - x - 2 |  | final_answer",
               }
            << "x**2 + x - 2";
        // A two-term sum to the power 2 takes the formula route instead of distribution: square of
        // the first, twice the product, square of the second, here x**2, 2*x and 1. The third
        // number of a mark is the role of the term, 0 for the first and 1 for the second. Only the
        // identify step carries a real note, since its marks need a text to be found in; the
        // others hold self_contained there.
        QTest::newRow("square of a sum by its formula") << "(x+1)**2" << "ar"
            << QStringList{
                   "show_formula | (x+1)**2 |  |  |  | نستخدم قاعدة مربع مجموع حدين |  | self_contained | (x + 1)² = x² + 2·x·1 + 1² | show_formula",
                   "explain |  |  |  |  | مربع الأول + ضعف حاصل ضرب الأول في الثاني + مربع الثاني |  | self_contained |  | explain",
                   "identify | (x + 1)² |  |  |  | في المسألة: الأول = x ، الثاني = 1 | x@0@0;1@0@1 | (x + 1)² |  | highlight",
                   "power_rule | (x)² |  | x**2 |  | مربع الأول = x**2 |  | self_contained |  | show_formula",
                   "multiply | 2 × x × 1 |  | 2*x |  | ضعف حاصل ضرب الأول في الثاني = 2*x |  | self_contained |  | show_formula",
                   "power_rule | (1)² |  | 1 |  | مربع الثاني = 1 |  | self_contained |  | show_formula",
                   "result |  |  | x**2 + 2*x + 1 |  | النتيجة = x**2 + 2*x + 1 |  | self_contained |  | final_answer",
               }
            << "x**2 + 2*x + 1";
        // English gives five steps against seven in Arabic: the formula in words and the naming of
        // the two terms are absent, and the formula column stays empty. The three calculations and
        // the answer are the same, so the two languages cannot share one list of steps.
        QTest::newRow("square of a sum in English") << "(x+1)**2" << "en"
            << QStringList{
                   "show_formula | (x+1)**2 |  |  |  | Use the square of a binomial sum formula: (x + 1)² |  | self_contained |  | show_formula",
                   "power_rule | (x)² |  | x**2 |  | Square of first term = x**2 |  | self_contained |  | show_formula",
                   "multiply | 2 × x × 1 |  | 2*x |  | Twice the product = 2*x |  | self_contained |  | show_formula",
                   "power_rule | (1)² |  | 1 |  | Square of second term = 1 |  | self_contained |  | show_formula",
                   "result |  |  | x**2 + 2*x + 1 |  | Result = x**2 + 2*x + 1 |  | self_contained |  | final_answer",
               }
            << "x**2 + 2*x + 1";
        // A difference goes through the same sum formula with -3 as its second term, which is why
        // -3 is bracketed wherever it is multiplied or squared. The sign then works itself out:
        // 2·x·(-3) gives -6*x and (-3)² gives 9.
        QTest::newRow("square of a difference") << "(x-3)**2" << "ar"
            << QStringList{
                   "show_formula | (x-3)**2 |  |  |  | نستخدم قاعدة مربع مجموع حدين |  | self_contained | (x + (-3))² = x² + 2·x·(-3) + (-3)² | show_formula",
                   "explain |  |  |  |  | مربع الأول + ضعف حاصل ضرب الأول في الثاني + مربع الثاني |  | self_contained |  | explain",
                   "identify | (x + (-3))² |  |  |  | في المسألة: الأول = x ، الثاني = -3 | x@0@0;-3@0@1 | (x + (-3))² |  | highlight",
                   "power_rule | (x)² |  | x**2 |  | مربع الأول = x**2 |  | self_contained |  | show_formula",
                   "multiply | 2 × x × (-3) |  | -6*x |  | ضعف حاصل ضرب الأول في الثاني = -6*x |  | self_contained |  | show_formula",
                   "power_rule | (-3)² |  | 9 |  | مربع الثاني = 9 |  | self_contained |  | show_formula",
                   "result |  |  | x**2 - 6*x + 9 |  | النتيجة = x**2 - 6*x + 9 |  | self_contained |  | final_answer",
               }
            << "x**2 - 6*x + 9";
        // A power above 2 is written out as repeated factors and multiplied from left to right.
        // The first pass shows the four products of two brackets; the second takes the product so
        // far as the single factor (x + 1)**2 and multiplies it by x and by 1, giving x³ + 2x² + x
        // and x² + 2x + 1. Collecting yields 2 + 1 = 3 for x² and 1 + 2 = 3 for x. Two families
        // are marked here, 1 for x² and 2 for x, and their spans alternate along the line.
        QTest::newRow("cube as three equal factors") << "(x+1)**3" << "ar"
            << QStringList{
                   "start | (x+1)**3 |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | (x + 1) * (x + 1) * (x + 1) |  |  |  | نوزّع حدود (س + 1) على كل حد في (س + 1)، ثم نكتب ناتج كل عملية ضرب. | (x + 1)@0;(x + 1)@0 | (x + 1) * (x + 1) * (x + 1) |  | highlight",
                   "multiply | x × x |  | x**2 |  | نضرب س في س، فنحصل على: س² | x@0;x@1 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "multiply | x × 1 |  | x |  | نضرب س في 1، فنحصل على: س | x@0;1@1 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "multiply | 1 × x |  | x |  | نضرب 1 في س، فنحصل على: س | 1@0;x@1 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "multiply | 1 × 1 |  | 1 |  | نضرب 1 في 1، فنحصل على: 1 | 1@0;1@1 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "explain | (x + 1) * (x + 1) * (x + 1) |  |  |  | نوزّع حدود (س + 1) · (س + 1) على كل حد في (س + 1)، ثم نكتب ناتج كل عملية ضرب. | (x + 1) * (x + 1)@0;(x + 1)@0 | (x + 1) * (x + 1) * (x + 1) |  | highlight",
                   "multiply | (x + 1)**2 × x |  | x**3 + 2*x**2 + x |  | نضرب (س + 1)² في س، فنحصل على: س³ + 2س² + س | (x + 1)**2@0;x@2 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "multiply | (x + 1)**2 × 1 |  | x**2 + 2*x + 1 |  | نضرب (س + 1)² في 1، فنحصل على: س² + 2س + 1 | (x + 1)**2@0;1@2 | (x + 1) * (x + 1) * (x + 1) |  | show_formula",
                   "simplify |  |  | x**3 + 2*x**2 + x + x**2 + 2*x + 1 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | x**3 + 2*x**2 + x + x**2 + 2*x + 1 |  | x**3 + 3*x**2 + 3*x + 1 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@5@3@1;#span@11@1@2;#span@15@2@1;#span@20@2@2 | x**3 + 2*x**2 + x + x**2 + 2*x + 1 |  | final_answer",
               }
            << "x**3 + 3*x**2 + 3*x + 1";
        // The bracket is rewritten with its x term first before any multiplying. From then on the
        // steps and their notes use the rewritten (2*x + 1) * 3, blanks included, so marks have to
        // match that text and not the typed one.
        QTest::newRow("bracket put in order first") << "(1+2*x)*3" << "ar"
            << QStringList{
                   "start | (1+2*x)*3 |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "simplify | 1+2*x |  | 2*x + 1 |  | تبسيط القوس الأول |  |  |  | simplify",
                   "simplify |  |  | (2*x + 1) * 3 |  | إذن تصبح المسألة |  |  |  | simplify",
                   "explain | (2*x + 1) * 3 |  |  |  | نوزّع حدود (2س + 1) على كل حد في 3، ثم نكتب ناتج كل عملية ضرب. | (2*x + 1)@0;3@0 | (2*x + 1) * 3 |  | highlight",
                   "multiply | 2*x × 3 |  | 6*x |  | نضرب 2س في 3، فنحصل على: 6س | 2*x@0;3@0 | (2*x + 1) * 3 |  | show_formula",
                   "multiply | 1 × 3 |  | 3 |  | نضرب 1 في 3، فنحصل على: 3 | 1@0;3@0 | (2*x + 1) * 3 |  | show_formula",
                   "result |  |  | 6*x + 3 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | final_answer",
               }
            << "6*x + 3";
        // With nothing to multiply there are no explain or multiply steps, and the result has its
        // own wording in place of the one about writing the terms together.
        QTest::newRow("a single bracket") << "(x+1)" << "ar"
            << QStringList{
                   "start | (x+1) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "result |  |  | x + 1 |  | المفكوك: x + 1 |  |  |  | final_answer",
               }
            << "x + 1";
        // Without a sum to distribute over, the explain step is left out. Numbers are multiplied
        // first (3 × 2 = 6), then letters (x × y), and a last multiply step joins them into 6*x*y.
        // Only that joining step has a note and marks.
        QTest::newRow("monomial times monomial") << "3*x*(2*y)" << "ar"
            << QStringList{
                   "start | 3*x*(2*y) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "multiply | 3 × 2 |  | 6 |  | 3 × 2 = 6 |  |  |  | show_formula",
                   "multiply | x × y |  | x*y |  | x × y = x*y |  |  |  | show_formula",
                   "multiply | 3*x × 2*y |  | 6*x*y |  | إذن: 3*x × 2*y = 6*x*y | 3*x@0;2*y@0 | 3*x*(2*y) |  | show_formula",
                   "result |  |  | 6*x*y |  | نكتب جميع الحدود الناتجة معًا |  |  |  | final_answer",
               }
            << "6*x*y";
        // The whole of -2*y is one factor, not two. The y in the bracket is therefore y@1, because
        // y@0 is the one inside -2*y. English explanations keep the source notation, such as
        // -2*y**2, where Arabic ones show letters and raised powers.
        QTest::newRow("product in English") << "-2*y*(y+4)" << "en"
            << QStringList{
                   "start | -2*y*(y+4) |  |  |  | Expand the brackets by distributing the multiplication |  |  |  | write_equation",
                   "explain | -2*y*(y+4) |  |  |  | Distribute every term of -2*y over every term of (y+4). | -2*y@0;(y+4)@0 | -2*y*(y+4) |  | highlight",
                   "multiply | -2*y × y |  | -2*y**2 |  | Multiply -2*y by y: -2*y**2 | -2*y@0;y@1 | -2*y*(y+4) |  | show_formula",
                   "multiply | -2*y × 4 |  | -8*y |  | Multiply -2*y by 4: -8*y | -2*y@0;4@0 | -2*y*(y+4) |  | show_formula",
                   "result |  |  | -2*y**2 - 8*y |  | Write all the resulting terms together |  |  |  | final_answer",
               }
            << "-2*y**2 - 8*y";
        // Each product is expanded completely before the next, with only that product as the note,
        // so occurrences are counted afresh: 3@0 is the factor of 3*(a+2). The terms are collected
        // once, at the end: 8 + 3 = 11 for a and -12 + 6 = -6 for the constants. Both families
        // have two members, so all four terms are marked, alternating 0, 1, 0, 1.
        QTest::newRow("sum of bracket products") << "4*(2*a-3)+3*(a+2)" << "ar"
            << QStringList{
                   "start | 4*(2*a-3)+3*(a+2) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | 4*(2*a-3) |  |  |  | نوزّع حدود 4 على كل حد في (2أ-3)، ثم نكتب ناتج كل عملية ضرب. | 4@0;(2*a-3)@0 | 4*(2*a-3) |  | highlight",
                   "multiply | 4 × 2*a |  | 8*a |  | نضرب 4 في 2أ، فنحصل على: 8أ | 4@0;2*a@0 | 4*(2*a-3) |  | show_formula",
                   "multiply | 4 × -3 |  | -12 |  | نضرب 4 في -3، فنحصل على: -12 | 4@0;-3@0 | 4*(2*a-3) |  | show_formula",
                   "explain | 3*(a+2) |  |  |  | نوزّع حدود 3 على كل حد في (أ+2)، ثم نكتب ناتج كل عملية ضرب. | 3@0;(a+2)@0 | 3*(a+2) |  | highlight",
                   "multiply | 3 × a |  | 3*a |  | نضرب 3 في أ، فنحصل على: 3أ | 3@0;a@0 | 3*(a+2) |  | show_formula",
                   "multiply | 3 × 2 |  | 6 |  | نضرب 3 في 2، فنحصل على: 6 | 3@0;2@0 | 3*(a+2) |  | show_formula",
                   "simplify |  |  | 8*a - 12 + 3*a + 6 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | 8*a - 12 + 3*a + 6 |  | 11*a - 6 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@0@2@0;#span@3@4@1;#span@10@2@0;#span@15@1@1 | 8*a - 12 + 3*a + 6 |  | final_answer",
               }
            << "11*a - 6";
        // The negative term is in the second product here, so its sign has to survive into the
        // joined line as - 3. Collecting gives 2 + 3 = 5 for x and 8 - 3 = 5 for the constants,
        // equal numbers from separate families.
        QTest::newRow("sum of bracket products goes term by term") << "2*(x+4)+3*(x-1)" << "ar"
            << QStringList{
                   "start | 2*(x+4)+3*(x-1) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | 2*(x+4) |  |  |  | نوزّع حدود 2 على كل حد في (س+4)، ثم نكتب ناتج كل عملية ضرب. | 2@0;(x+4)@0 | 2*(x+4) |  | highlight",
                   "multiply | 2 × x |  | 2*x |  | نضرب 2 في س، فنحصل على: 2س | 2@0;x@0 | 2*(x+4) |  | show_formula",
                   "multiply | 2 × 4 |  | 8 |  | نضرب 2 في 4، فنحصل على: 8 | 2@0;4@0 | 2*(x+4) |  | show_formula",
                   "explain | 3*(x-1) |  |  |  | نوزّع حدود 3 على كل حد في (س-1)، ثم نكتب ناتج كل عملية ضرب. | 3@0;(x-1)@0 | 3*(x-1) |  | highlight",
                   "multiply | 3 × x |  | 3*x |  | نضرب 3 في س، فنحصل على: 3س | 3@0;x@0 | 3*(x-1) |  | show_formula",
                   "multiply | 3 × -1 |  | -3 |  | نضرب 3 في -1، فنحصل على: -3 | 3@0;-1@0 | 3*(x-1) |  | show_formula",
                   "simplify |  |  | 2*x + 8 + 3*x - 3 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | 2*x + 8 + 3*x - 3 |  | 5*x + 5 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@0@2@0;#span@5@1@1;#span@9@2@0;#span@12@3@1 | 2*x + 8 + 3*x - 3 |  | final_answer",
               }
            << "5*x + 5";
        // Only the part before the equals sign is expanded; = 0 appears in no step and not in the
        // answer. The middle terms -2*x and 2*x cancel, yet they are still marked as one family,
        // and the vanished term leaves x**2 - 4 without a zero term.
        QTest::newRow("left side of an equation") << "(x+2)*(x-2) = 0" << "ar"
            << QStringList{
                   "start | (x+2)*(x-2) |  |  |  | نفُكّ الأقواس بتوزيع الضرب على كل حد داخل القوس |  |  |  | write_equation",
                   "explain | (x+2)*(x-2) |  |  |  | نوزّع حدود (س+2) على كل حد في (س-2)، ثم نكتب ناتج كل عملية ضرب. | (x+2)@0;(x-2)@0 | (x+2)*(x-2) |  | highlight",
                   "multiply | x × x |  | x**2 |  | نضرب س في س، فنحصل على: س² | x@0;x@1 | (x+2)*(x-2) |  | show_formula",
                   "multiply | x × -2 |  | -2*x |  | نضرب س في -2، فنحصل على: -2س | x@0;-2@0 | (x+2)*(x-2) |  | show_formula",
                   "multiply | 2 × x |  | 2*x |  | نضرب 2 في س، فنحصل على: 2س | 2@0;x@1 | (x+2)*(x-2) |  | show_formula",
                   "multiply | 2 × -2 |  | -4 |  | نضرب 2 في -2، فنحصل على: -4 | 2@0;-2@0 | (x+2)*(x-2) |  | show_formula",
                   "simplify |  |  | x**2 - 2*x + 2*x - 4 |  | نكتب جميع الحدود الناتجة معًا |  |  |  | simplify",
                   "result | x**2 - 2*x + 2*x - 4 |  | x**2 - 4 |  | نجمع الحدود المتشابهة ونكتب النتيجة | #span@3@4@1;#span@10@2@1 | x**2 - 2*x + 2*x - 4 |  | final_answer",
               }
            << "x**2 - 4";
        // clang-format on
    }
    // The macro receives both helpers by name, so their signatures have to stay in line with what
    // it calls.
    void worked_examples() { QIRVANO_CHECK_WORKED_EXAMPLE(expand, "expand", verification_line); }

    // What the board colours, read in the displayed note: each factor where it stands, the
    // like-term families in their own spans.
    void highlights_select_data() {
        // Each row gives the expression, the number of the step counted from 1, and the expected
        // pieces as position:text. Positions count from 0 in the displayed note. Step 3 is the
        // first multiply step here: in 2*(2س+1) the outer 2 is at 0 and 2س begins at 3, after the
        // sign and the opening bracket.
        add_highlight_columns();
        QTest::newRow("outer factor and inner term")
            << "2*(2*x+1)" << 3 << QStringList{"0:2", "3:2س"};
        // Both marks have the same text, so only the position tells them apart. In (س+1)*(س+2) the
        // letters are at 1 and 7; a search that stopped at the first match would give 1 twice.
        QTest::newRow("second x of the note") << "(x+1)*(x+2)" << 3 << QStringList{"1:س", "7:س"};
        // Step 8 is the result: start, explain, four products and the joined line come before it.
        // Adding or removing a step shifts this number.
        QTest::newRow("like terms of one family")
            << "(x+1)*(x+2)" << 8 << QStringList{"5:2س", "10:س"};
        // The piece is read with its sign and blank, "- س" from position 8, so the colour covers
        // the whole signed term.
        QTest::newRow("a minus term keeps its sign and blank")
            << "(x-1)*(x+2)" << 8 << QStringList{"5:2س", "8:- س"};
        // Step 9 is the result after two rounds of explain and two products each. The pieces are
        // listed in reading order, not grouped by family: 8أ pairs with 3أ, and - 12 with 6.
        QTest::newRow("two families of a sum")
            << "4*(2*a-3)+3*(a+2)" << 9 << QStringList{"0:8أ", "3:- 12", "10:3أ", "15:6"};
        // Step 3 names the two terms in (س + (-3))². The mark at 6 starts on the minus sign,
        // inside the extra bracket that opens at 5.
        QTest::newRow("the two terms of a square") << "(x-3)**2" << 3 << QStringList{"1:س", "6:-3"};
    }
    // The language is not part of these rows, and the expected pieces are in Arabic letters, in
    // keeping with the helper's default.
    void highlights_select() { QIRVANO_CHECK_HIGHLIGHT_ROW(expand); }

    // The column names and types have to match the QFETCH calls in failures(), which look them up
    // by name while the test runs.
    void failures_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing typed") << ""
                                       << "لم يتم التعرف على التعبير";
        // Blanks count as no input and give the same message as an empty string, rather than a
        // parsing error that would quote them.
        QTest::newRow("blanks only") << "   "
                                     << "لم يتم التعرف على التعبير";
        // Text that is present but cannot be parsed gets another message, which repeats the input
        // exactly as typed.
        QTest::newRow("unreadable") << "(x+"
                                    << "تعذر تحليل التعبير: (x+";
    }
    // A failed solve still has to say which kind of problem it was, so the type and sub-type are
    // checked alongside the error. The steps must be empty: no partial working, not even the start
    // step, may remain with an error.
    void failures() {
        QFETCH(QString, expression);
        QFETCH(QString, error);
        const Solution s = expand(expression);
        QVERIFY(!s.solved);
        QCOMPARE(s.error, error);
        QCOMPARE(s.sub_type, QStringLiteral("expand"));
        QCOMPARE(s.problem_type, QStringLiteral("algebra"));
        QVERIFY(s.steps.isEmpty());
    }
};

// Supplies main() with a core application only, so the tests run without a display. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file; without it the
// class's meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(TestExpansion)
#include "test_expansion.moc"
