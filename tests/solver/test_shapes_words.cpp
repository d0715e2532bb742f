// Geometry, statistics and the word-problem patterns, and the engine's dispatch table.
#include <QTest>

#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::solver;
using namespace qirvano::testing;

// Runs geometry, statistics and story problems through the solving engine and pins the results,
// then checks which solver each type and sub-type reaches. The steps slot compares whole
// solutions, while answers, errors and dispatch look at fewer fields, so many inputs can be
// covered in short rows. All of them build a problem with make_problem, solve it and compare the
// returned Solution. A last slot cuts sample texts at every position and checks only rules that
// hold for any input: a solved problem has an answer, and an unsolved one has no steps.
class TestShapesWords : public QObject {
    Q_OBJECT

private slots:
    // Each step is one line of ten fields split by bars: op, before, between, after, value,
    // explanation, highlights, note, formula, animation. Empty fields keep their bars, so a value
    // that moves to another field fails the comparison.
    void steps_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");

        // The given sides are echoed with a decimal, 12.0 and 5.0, while whole results drop it: 12
        // × 5 = 60 and 2(12 + 5) = 34.
        QTest::newRow("rectangle 12 by 5")
            << "geometry" << "rectangle" << "مستطيل طوله 12 وعرضه 5"
            << QStringList{
                   "start | l = 12.0, w = 5.0 |  |  |  | مستطيل طوله 12.0 وعرضه 5.0 |  |  |  | draw_shape",
                   "calculate | المساحة = 12.0 × 5.0 |  | المساحة = 60 |  | المساحة = 12.0 × 5.0 = 60 |  |  |  | show_formula",
                   "calculate | المحيط = 2(12.0 + 5.0) |  | المحيط = 34 |  | المحيط = 2(12.0 + 5.0) = 34 |  |  |  | show_formula",
                   "result |  |  | المساحة = 60، المحيط = 34 |  | المساحة = 60، المحيط = 34 |  |  |  | final_answer"}
            << "المساحة = 60، المحيط = 34";
        // The two numbers are taken as the legs: 9 + 16 = 25, so the hypotenuse is 5. The last
        // step says c = 5, but the final answer is the bare number.
        QTest::newRow("right triangle 3 4")
            << "geometry" << "pythagorean" << "مثلث قائم ضلعاه 3 و 4"
            << QStringList{
                   "start | مثلث بأضلاع 3.0, 4.0 |  |  |  | مثلث قائم الزاوية |  |  |  | draw_shape",
                   "show_formula | c² = a² + b² |  |  | c² = 3.0² + 4.0² = 5² | نظرية فيثاغورس: c² = a² + b² |  |  |  | show_formula",
                   "result |  |  | c = 5 |  | الوتر = 5 |  |  |  | final_answer"}
            << "5";
        // 60° becomes 60 × π ÷ 180 = 1.0472 radians before either formula is used, since both need
        // radians. Then ½ × 36 × 1.0472 = 18.8496 and 6 × 1.0472 = 6.2832, all shown to four
        // decimals.
        QTest::newRow("sector 6 and 60 degrees")
            << "geometry" << "sector" << "قطاع دائري نصف قطره 6 وزاويته 60"
            << QStringList{
                   "start | r = 6  θ = 60° |  |  |  | قطاع دائري نصف قطره 6 وزاويته المركزية 60° |  |  |  | draw_shape",
                   "calculate | θ = 60 × π ÷ 180 |  | θ = 1.0472 راديان |  | نحوّل الزاوية من درجات إلى راديان: θ = θ° × π ÷ 180 |  |  |  | show_formula",
                   "show_formula | المساحة = ½ × 6² × 1.0472 |  | المساحة = 18.8496 |  | مساحة القطاع = ½ × r² × θ |  |  |  | show_formula",
                   "calculate | القوس = 6 × 1.0472 |  | القوس = 6.2832 |  | طول القوس = r × θ = 6.2832 |  |  |  | show_formula",
                   "result |  |  | مساحة القطاع = 18.8496، طول القوس = 6.2832 |  | مساحة القطاع = 18.8496، طول القوس = 6.2832 |  |  |  | final_answer"}
            << "مساحة القطاع = 18.8496، طول القوس = 6.2832";
        // 9 + 16 = 25 makes the triangle right-angled, which adds a middle step whose op is empty.
        // Adjacent string literals join into one, so the list holds three steps, not four; a comma
        // between them would break the last one apart.
        QTest::newRow("triangle 3 4 5 is right-angled")
            << "geometry"
            << "triangle"
            << "مثلث أضلاعه 3 و 4 و 5"
            << QStringList{"start |  |  |  |  | مثلث أضلاعه 3.0, 4.0, 5.0 |  |  |  | draw_shape",
                           " |  |  |  |  | المثلث قائم الزاوية |  |  |  | explain",
                           "result |  |  | المحيط = 12.0 |  | محيط المثلث = 12.0 |  |  |  | "
                           "final_answer"}
            << "المحيط = 12.0";
        // The variance divides by the number of values: (4 + 1 + 0 + 1 + 4) ÷ 5 = 2, where a
        // sample variance would give 2.5. No value repeats, so there is no mode, and the answer
        // line leaves it out. The deviation is printed in full precision, so any rounding would
        // fail here.
        QTest::newRow("statistics of five values")
            << "statistics" << "" << "1, 2, 3, 4, 5"
            << QStringList{
                   "start |  |  |  |  | البيانات: [1.0, 2.0, 3.0, 4.0, 5.0] |  |  |  | write_equation",
                   "result |  |  | المتوسط = 3.0 |  | المتوسط = 3.0 |  |  |  | show_formula",
                   "result |  |  | الوسيط = 3.0 |  | الوسيط = 3.0 |  |  |  | show_formula",
                   "result |  |  | لا يوجد منوال |  | لا يوجد منوال |  |  |  | show_formula",
                   "result |  |  | التباين = 2.0 |  | التباين = 2.0 |  |  |  | show_formula",
                   "result |  |  | الانحراف المعياري = 1.4142135623730951 |  | الانحراف المعياري = 1.4142135623730951 |  |  |  | show_formula"}
            << "mean = 3.0, median = 3.0, variance = 2.0, std_dev = 1.4142135623730951, n = 5";
        // The son is the unknown because the father is given as a multiple of him: س + 2س = 30
        // gives 10 and 20. The word for age appears twice before the total, and the second must be
        // read as part of the multiple.
        QTest::newRow("ages: the name after the multiplier is not a second age word")
            << "word_problem" << "" << "عمر الأب ضعف عمر الابن ومجموع عمريهما 30"
            << QStringList{
                   "define_variable | الابن = س |  |  |  | نفرض أن عمر الابن = س |  |  |  | write_equation",
                   "define_variable | الأب = 2 × س |  |  |  | عمر الأب = 2 × س |  |  |  | write_equation",
                   "write_equation | س + 2س = 30 |  |  |  | س + 2س = 30 |  |  |  | write_equation",
                   "simplify | 3س = 30 |  |  |  | 3س = 30 |  |  |  | simplify",
                   "result |  |  | س = 10 |  | س = 10 |  |  |  | final_answer",
                   "result |  |  | الابن = 10 |  | عمر الابن = 10 |  |  |  | final_answer",
                   "result |  |  | الأب = 20 |  | عمر الأب = 20 |  |  |  | final_answer",
                   "verify |  |  |  |  | التحقق: 10 + 20 = 30 ✓ |  |  |  | verify"}
            << "عمر الابن = 10، عمر الأب = 20";
        // The numbers are taken by role: 3 pieces at 5 each cost 15, and 20 paid leaves 5. As
        // above, some of these strings run over two source lines but form one step.
        QTest::newRow("shopping change")
            << "word_problem"
            << ""
            << "اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20"
            << QStringList{"start |  |  |  |  | اشترى الطالب 3 قطعة |  |  |  | write_equation",
                           "write | سعر الواحد = 5 |  |  |  | سعر القطعة = 5 |  |  |  | "
                           "write_equation",
                           "calculate | 3 × 5 |  | المجموع = 15 |  | المجموع = 3 × 5 = 15 |  |  |  "
                           "| show_formula",
                           "write |  |  |  |  | دفع 20 |  |  |  | write_equation",
                           "calculate | 20 - 15 |  | الباقي = 5 |  | الباقي = 20 - 15 = 5 |  |  |  "
                           "| show_formula",
                           "result |  |  | الباقي = 5 |  | ✓ الباقي = 5 |  |  |  | final_answer"}
            << "الباقي = 5";
        // Half of 20 + 4 is 12, and 20 - 12 is 8. The larger number is س, and both print as
        // decimals even when whole.
        QTest::newRow("sum and difference")
            << "word_problem" << "" << "عددان مجموعهما 20 والفرق بينهما 4"
            << QStringList{
                   "write_equation | س + ص = 20 |  |  |  | س + ص = 20 |  |  |  | write_equation",
                   "write_equation | س - ص = 4 |  |  |  | س - ص = 4 |  |  |  | write_equation",
                   "result |  |  | س = 12.0، ص = 8.0 |  | س = 12.0، ص = 8.0 |  |  |  | final_answer"}
            << "س = 12.0، ص = 8.0";
    }
    void steps() {
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        QFETCH(QString, answer);
        const Solution s = SolutionEngine().solve(make_problem(text, type, sub_type));
        // Checked first so that a refusal reports the solver's own message and not a long list
        // mismatch.
        QVERIFY2(s.solved, qPrintable(s.error));
        // describe turns the steps into the text form used in the rows, so a missing, extra or
        // reordered step fails as well as a changed word.
        QCOMPARE(describe(s), steps);
        QCOMPARE(s.final_answer, answer);
        // A tick that says what was checked, not a bare one.
        QVERIFY2(s.verification.startsWith(u"✓ "_qs) && s.verification.size() > 4,
                 qPrintable(s.verification));
        // The flag is separate from the text above, so a well-formed line with a failed check does
        // not pass.
        QVERIFY(s.verification_ok);
        QCOMPARE(s.problem_type, type);
        // The solution comes back with the type but an empty sub-type, even for rows that asked
        // for "rectangle" or "sector".
        QVERIFY(s.sub_type.isEmpty());
    }

    // Only the final answer matters in these rows, so they suit number formats, languages and
    // fallbacks that need no step list.
    void answers_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("answer");
        // Results stay exact multiples of pi: 3² gives 9*pi and 2 × 3 gives 6*pi.
        QTest::newRow("circle radius 3") << "geometry"
                                         << "circle"
                                         << "دائرة نصف قطرها 3"
                                         << "ar"
                                         << "المساحة = 9*pi، المحيط = 6*pi";
        // A decimal radius becomes a fraction, 2.5 = 5/2, so the area is 25*pi/4 and not 6.25*pi.
        QTest::newRow("circle in English") << "geometry"
                                           << "circle"
                                           << "circle radius 2.5"
                                           << "en"
                                           << "Area = 25*pi/4, Circumference = 5*pi";
        // 4 + 9 is not 16, so there is no right angle; the perimeter is still answered, 2 + 3 + 4
        // = 9.0.
        QTest::newRow("triangle without right angle") << "geometry"
                                                      << "triangle"
                                                      << "مثلث 2 3 4"
                                                      << "ar"
                                                      << "المحيط = 9.0";
        QTest::newRow("triangle in English") << "geometry"
                                             << "triangle"
                                             << "triangle 3 4 5"
                                             << "en"
                                             << "Perimeter = 12.0";
        // Here the father is the unknown: س + 0.5س = 30 gives 20, and half of it is 10. The factor
        // 0.5 makes the result a decimal with fifteen significant digits, where the doubled case
        // prints whole numbers.
        QTest::newRow("ages with half is a float")
            << "word_problem"
            << ""
            << "عمر الابن نصف عمر الأب ومجموع عمريهما 30"
            << "ar"
            << "عمر الأب = 20.0000000000000، عمر الابن = 10.0000000000000";
        // Three at 5 cost 15, more than the 10 paid. The shortfall is returned as -5 and is not
        // treated as an error.
        QTest::newRow("change may be negative") << "word_problem"
                                                << ""
                                                << "اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 10"
                                                << "ar"
                                                << "الباقي = -5";
        QTest::newRow("Arabic-Indic digits") << "word_problem"
                                             << ""
                                             << "عددان مجموعهما ٢٠ والفرق بينهما ٤"
                                             << "ar"
                                             << "س = 12.0، ص = 8.0";
        // The text fits no story pattern, so it is solved as an equation: 2x = 8, x = 4.
        QTest::newRow("story falls back to algebra") << "word_problem"
                                                     << ""
                                                     << "2x + 3 = 11"
                                                     << "ar"
                                                     << "x = 4";
    }
    void answers() {
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QString, answer);
        const Solution s = SolutionEngine().solve(make_problem(text, type, sub_type, {}, language));
        // On failure this prints the solver's message for the row.
        QVERIFY2(s.solved, qPrintable(s.error));
        QCOMPARE(s.final_answer, answer);
    }

    void errors_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // The sub-type decides: a number in the text does not help when the shape is not one the
        // solver handles.
        QTest::newRow("unknown shape") << "geometry"
                                       << "hexagon"
                                       << "سداسي 3"
                                       << "تعذر التعرف على المسألة الهندسية";
        // A known shape with no dimensions ends in the same message as an unknown one, so the two
        // cannot be told apart by the error.
        QTest::newRow("rectangle needs two numbers") << "geometry"
                                                     << "rectangle"
                                                     << "مستطيل بلا أبعاد"
                                                     << "تعذر التعرف على المسألة الهندسية";
        QTest::newRow("statistics without numbers") << "statistics"
                                                    << ""
                                                    << "المتوسط"
                                                    << "لم يتم العثور على أرقام";
        // With no story pattern the text falls through to algebra, so the message is the parser's
        // and quotes the whole sentence.
        QTest::newRow("story that is no mathematics") << "word_problem"
                                                      << ""
                                                      << "قصة بلا أرقام"
                                                      << "تعذر تحليل التعبير: قصة بلا أرقام";
    }
    void errors() {
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, text);
        QFETCH(QString, error);
        const Solution s = SolutionEngine().solve(make_problem(text, type, sub_type));
        QVERIFY(!s.solved);
        QCOMPARE(s.error, error);
        // A refusal must not carry half a solution: steps gathered before the failure may not
        // reach the caller.
        QVERIFY(s.steps.isEmpty());
    }

    // Each row picks an input whose answer reveals the solver that handled it. Exactly one of
    // answer and error is filled in.
    void dispatch_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("error");
        // The type alone does not lead to a calculus solver; with no sub-type the equation is
        // solved for its roots, -2 and 2.
        QTest::newRow("calculus without sub-type takes the algebra route") << "calculus"
                                                                           << ""
                                                                           << "x^2 - 4 = 0"
                                                                           << "x = -2, 2"
                                                                           << "";
        QTest::newRow("trigonometry takes the algebra route") << "trigonometry"
                                                              << ""
                                                              << "2x = 4"
                                                              << "x = 2"
                                                              << "";
        // linear_algebra has no route of its own in this row; a plain equation under it is still
        // solved, x = 3 - 1 = 2.
        QTest::newRow("any other type takes the algebra route") << "linear_algebra"
                                                                << ""
                                                                << "x + 1 = 3"
                                                                << "x = 2"
                                                                << "";
        // A sub-type that merely contains the word integral is routed to integration. The text
        // gives no bounds, so the answer is the antiderivative with + C.
        QTest::newRow("definite_integral contains integral") << "calculus"
                                                             << "definite_integral"
                                                             << "x^2"
                                                             << "x**3/3 + C"
                                                             << "";
        // The square is multiplied out to x² + 2·2x + 4 and is not treated as something to solve
        // for x.
        QTest::newRow("expansion goes to its own solver") << "algebra"
                                                          << "expand"
                                                          << "(x+2)^2"
                                                          << "x**2 + 4*x + 4"
                                                          << "";
        // The message quotes the typed expression, and the answer stays empty.
        QTest::newRow("a failure keeps the problem's type") << "calculus"
                                                            << "derivative"
                                                            << "x+*"
                                                            << ""
                                                            << "تعذر تحليل التعبير: x+*";
    }
    void dispatch() {
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, expression);
        QFETCH(QString, answer);
        QFETCH(QString, error);
        const Solution s = SolutionEngine().solve(make_problem(expression, type, sub_type));
        QCOMPARE(s.final_answer, answer);
        QCOMPARE(s.error, error);
        // Ties the flag to the error text: solved must be true exactly when no error is expected.
        QCOMPARE(s.solved, error.isEmpty());
    }

    // Cheap robustness: every prefix and suffix of worked inputs, under every family,
    // comes back as a Solution (solved or with an error), never as an escaped failure.
    void every_prefix_and_suffix_returns() {
        // The samples mix equations, limits, integrals, stories and a function definition in two
        // scripts, so the cuts fall inside words, numbers, brackets and operators.
        const QStringList inputs = {"3*(x+2) = 12",
                                    "x^2 - 5x + 6 = 0",
                                    "مشتقة x^3 + 2x",
                                    "sin(x)/x x->0",
                                    "تكامل 2x من 0 إلى 3",
                                    "عمر الأب ضعف عمر الابن ومجموع عمريهما 30",
                                    "اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20",
                                    "(x+1)(x-1)",
                                    "f(t) = t^2"};
        // Every piece is tried under each of these pairs, including ones that do not suit it, such
        // as a story under limit. An empty sub-type tests the default route of its type.
        const QList<QPair<QString, QString>> kinds = {{"algebra", ""},
                                                      {"algebra", "basic_equations"},
                                                      {"algebra", "multi_step_equations"},
                                                      {"calculus", "derivative"},
                                                      {"calculus", "integral"},
                                                      {"calculus", "limit"},
                                                      {"geometry", "triangle"},
                                                      {"statistics", ""},
                                                      {"word_problem", ""}};
        // One engine serves all the calls here, while the other slots create a new one per row, so
        // solving after many refusals is exercised too.
        SolutionEngine engine;
        int solved = 0;
        for (const QString& input : inputs) {
            // The upper bound is inclusive: at 0 the prefix is empty and the suffix is the whole
            // text, and at the full length it is the other way round. A text of 10 characters
            // gives 11 cuts, 22 pieces and, over nine kinds, 198 problems.
            for (qsizetype n = 0; n <= input.size(); ++n) {
                for (const QString& piece : {input.left(n), input.mid(n)}) {
                    for (const auto& [type, sub] : kinds) {
                        const Solution s = engine.solve(make_problem(piece, type, sub));
                        // Both checks are implications: solved implies an answer, and not solved
                        // implies no steps. Neither says which pieces should succeed. QVERIFY
                        // returns from the slot at the first failure, so later pieces are then not
                        // tried.
                        QVERIFY(!s.solved || !s.final_answer.isEmpty());
                        QVERIFY(s.solved || s.steps.isEmpty());
                        // The flag counts as 1 or 0, so this totals the solved pieces.
                        solved += s.solved;
                    }
                }
            }
        }
        // Without this, an engine that refused everything would pass the loop, since refusals
        // satisfy both checks above.
        QVERIFY(solved > 0);
    }
};

// Supplies main with a core application only, so no window system is needed. The moc output is
// included below it because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestShapesWords)
#include "test_shapes_words.moc"
