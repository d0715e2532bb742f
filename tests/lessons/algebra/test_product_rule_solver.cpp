// The product-rule solver: which route each function takes, the two factors, the cards with
// their role colours, the board stages and the narration.
#include <QTest>

#include "lessons/algebra/product_rule_solver.h"
#include "math_engine/printer.h"

using namespace qirvano::algebra;
namespace math = qirvano::math;

// Lets QTest hold the enum in a QVariant, so that the route can be a column of the table.
Q_DECLARE_METATYPE(DerivativeRoute)

class TestProductRuleSolver : public QObject {
    Q_OBJECT

private slots:
    // The a and b columns are left empty on Chain rows, where the test does not compare them. The
    // factored column is compared as displayed text, so a different but equal form of the
    // derivative also fails.
    void routes_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<DerivativeRoute>("route");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("factored");
        // 3س²(س + 2)² + 2س³(س + 2) has the common factor س²(س + 2), which leaves 3(س + 2) + 2س =
        // 5س + 6.
        QTest::newRow("example 1") << "ص = س³(س + 2)²" << DerivativeRoute::Product << "س³"
                                   << "(س + 2)²"
                                   << "س² × (س + 2) × (5 × س + 6)";
        QTest::newRow("example 2") << "ص = (1 − س²)(س + 2)³" << DerivativeRoute::Product << "1 − س²"
                                   << "(س + 2)³"
                                   << "−(س + 2)² × (5 × س² + 4 × س − 3)";
        // The factors are not taken in typing order: the bracket typed second becomes a and the
        // first becomes b. The square is also shown as (2س − 1)², which equals (1 − 2س)².
        QTest::newRow("example 3")
            << "ص = (س + 3)²(1 − 2س)³" << DerivativeRoute::Product << "(1 − 2 × س)³"
            << "(س + 3)²"
            << "−2 × (س + 3) × (2 × س − 1)² × (5 × س + 8)";
        // A power of minus one stays a factor of its own, so this goes through the product rule
        // with b shown as a quotient.
        QTest::newRow("example 4: power minus one after a bracket")
            << "ص = س²(1 − 2س)⁻¹" << DerivativeRoute::Product << "س²"
            << "1 ÷ (1 − 2 × س)"
            << "−2 × س × (س − 1) ÷ (2 × س − 1)²";
        // Apart from the constant 2 there is one power of a bracket. A constant does not count as
        // a second factor, so the chain route is taken.
        QTest::newRow("example 5: chain route")
            << "ص = 2 ÷ (س − 1)⁴" << DerivativeRoute::Chain << ""
            << ""
            << "−8 ÷ (س − 1)⁵";
        // The first factor gives (3س² + 1)²/(2√س), the second 12س√س(3س² + 1). Over 2√س the bracket
        // that remains is 3س² + 1 + 24س² = 27س² + 1.
        QTest::newRow("example 6: root of x")
            << "ص = √س(1 + 3س²)²" << DerivativeRoute::Product << "√س"
            << "(3 × س² + 1)²"
            << "(3 × س² + 1) × (27 × س² + 1) ÷ (2 × √س)";
        // The constant 3 joins س² in a and does not become a third factor. The sum 6س(س + 1) + 3س²
        // = 9س² + 6س then factors into 3س(3س + 2).
        QTest::newRow("constant goes into a")
            << "3س²(س + 1)" << DerivativeRoute::Product << "3 × س²"
            << "س + 1"
            << "3 × س × (3 × س + 2)";
        QTest::newRow("right side alone") << "س³(س + 2)²" << DerivativeRoute::Product << "س³"
                                          << "(س + 2)²"
                                          << "س² × (س + 2) × (5 × س + 6)";
        QTest::newRow("arabic-indic digits")
            << "ص = ٣س(س + ١)" << DerivativeRoute::Product << "3 × س"
            << "س + 1"
            << "3 × (2 × س + 1)";
        // At the top level this is a sum, so there are no two factors to name, even though each of
        // its terms could be differentiated by itself.
        QTest::newRow("a sum is a single factor") << "ص = س² + 3س" << DerivativeRoute::Chain << ""
                                                  << ""
                                                  << "2 × س + 3";
        QTest::newRow("single power") << "ص = (س + 1)⁵" << DerivativeRoute::Chain << ""
                                      << ""
                                      << "5 × (س + 1)⁴";
    }
    void routes() {
        QFETCH(QString, function);
        QFETCH(DerivativeRoute, route);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, factored);
        const auto s = solve_derivative_product(function);
        // Must come before the lines below, which read through s: the solver gives back an empty
        // value when it cannot handle the function.
        QVERIFY(s);
        QCOMPARE(s->kind, route);
        QCOMPARE(derivative_display(s->factored), factored);
        // The route fixes the number of steps, five for Product and four for Chain, and the next
        // line requires one narration line for each of them.
        QCOMPARE(s->steps.size(), route == DerivativeRoute::Product ? 5 : 4);
        QCOMPARE(derivative_voice_lines(*s).size(), s->steps.size());
        if (route == DerivativeRoute::Product) {
            QCOMPARE(derivative_display(s->a), a);
            QCOMPARE(derivative_display(s->b), b);
        }
    }

    // These inputs give an empty value and no message. A constant is among them: "ص = 5" could be
    // differentiated to 0, but without س there is nothing to teach.
    void nothing_for_unreadable_functions_data() {
        QTest::addColumn<QString>("function");
        QTest::newRow("no x") << "ص = 5";
        // Letters other than س do not count as the variable, so this is treated like a function
        // without it.
        QTest::newRow("only letters of other names") << "ص = أ ب";
        QTest::newRow("unreadable") << "ص = س +* 2";
        QTest::newRow("empty") << "ص = ";
        QTest::newRow("division by zero") << "ص = س/0";
        // The text is well formed, but the powers are far too large to expand, so the solver has
        // to decline.
        QTest::newRow("hostile power") << "ص = (س+1)^4000 (س+2)^4000";
    }
    void nothing_for_unreadable_functions() {
        QFETCH(QString, function);
        QVERIFY(!solve_derivative_product(function));
    }

    // The parser is tested apart from the solver. The expected text comes from the math engine's
    // own printer, in Latin notation, so a fault in the Arabic display cannot hide a wrong
    // reading.
    void readings_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("printed");
        QTest::newRow("root of x") << "√س"
                                   << "sqrt(x)";
        QTest::newRow("root of a bracket") << "√(س + 1)"
                                           << "sqrt(x + 1)";
        // The raised minus and the raised 1 are read together as one exponent, -1, which the
        // printer writes as a reciprocal.
        QTest::newRow("power minus one") << "(س + 1)⁻¹"
                                         << "1/(x + 1)";
        QTest::newRow("caret power") << "س^3"
                                     << "x**3";
        QTest::newRow("minus sign and times") << "2 × س − 1"
                                              << "2*x - 1";
    }
    void readings() {
        QFETCH(QString, typed);
        QFETCH(QString, printed);
        const auto e = parse_derivative_question(typed);
        QVERIFY(e);
        QCOMPARE(math::to_str(*e), printed);
    }

    // The steps run from naming the factors (0) through the rule (2) and the substitution (3) to
    // the factored result (4).
    void product_cards() {
        const auto s = solve_derivative_product("ص = س³(س + 2)²");
        QCOMPARE(s->steps[0].equation,
                 QStringLiteral("أ = س³&nbsp;&nbsp;&nbsp;&nbsp; ب = (س + 2)²"));
        QCOMPARE(s->steps[2].equation, QStringLiteral("دص/دس = أ × دب/دس + ب × دأ/دس"));
        // The derivative of (س + 2)² enters in expanded form, 2س + 4, and not as 2(س + 2).
        // Factoring is left to the last step.
        QCOMPARE(s->steps[3].equation,
                 QStringLiteral("دص/دس = س³ × (2 × س + 4) + ((س + 2)²) × (3 × س²)"));
        const QStringList colours = {"#4F8CFF", "#FFD54F", "#B39DDB", "#4F8CFF", "#69F0AE"};
        for (int i = 0; i < 5; ++i) QCOMPARE(s->steps[i].colour, colours[i]);

        // The equation holds plain text, while the card body wraps each factor in its own colour:
        // blue for a and yellow for b, with the spacing left outside the spans.
        QCOMPARE(
            derivative_card_body(*s, 0),
            QStringLiteral("<span style='color:#4F8CFF;font-weight:900;'>أ = س³</span>"
                           "&nbsp;&nbsp;&nbsp;&nbsp;"
                           "<span style='color:#FFD54F;font-weight:900;'>ب = (س + 2)²</span>"));
        // Only the right side is coloured on the result card, in the colour of that step.
        QCOMPARE(derivative_card_body(*s, 4),
                 QStringLiteral("دص/دس = <span style='color:#69F0AE;font-weight:900;'>س² × (س + "
                                "2) × (5 × س + 6)</span>"));
    }

    // A sum that becomes a stands in brackets before " × ", so the substitution reads right.
    void sum_as_a_is_bracketed() {
        const auto s = solve_derivative_product("ص = (1 − س²)(س + 2)³");
        QVERIFY(s->steps[3].equation.startsWith(QStringLiteral("دص/دس = (1 − س²) × (")));
        // The ">" closes the opening tag, so this also checks that the brackets lie inside the
        // coloured span together with the sum.
        QVERIFY(derivative_card_body(*s, 3).contains(QStringLiteral(">(1 − س²)</span> × ")));
    }

    // The chain route names no factors. Its first card repeats the function, the second gives the
    // rule as a sentence and the third the derivative, whose body colours the whole equation and
    // not single parts.
    void chain_cards() {
        const auto s = solve_derivative_product("ص = 2 ÷ (س − 1)⁴");
        QCOMPARE(s->steps[0].equation, QStringLiteral("ص = 2 ÷ (س − 1)⁴"));
        QCOMPARE(s->steps[1].equation,
                 QStringLiteral("نشتق القوة، ثم نضرب في مشتقة ما داخل القوس."));
        QCOMPARE(s->steps[2].equation, QStringLiteral("دص/دس = −8 ÷ (س − 1)⁵"));
        QCOMPARE(derivative_card_body(*s, 2),
                 QStringLiteral("<span style='color:#B39DDB;'>دص/دس = −8 ÷ (س − 1)⁵</span>"));
    }

    // The stage tells how much of the board is shown at each step. It never falls, and it may
    // stand still: Product steps 2 and 3 share stage 5, and the last two Chain steps share stage
    // 3.
    void board_stages() {
        const QList<int> product = {2, 4, 5, 5, 6};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(derivative_board_stage(DerivativeRoute::Product, i), product[i]);
        const QList<int> chain = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(derivative_board_stage(DerivativeRoute::Chain, i), chain[i]);
    }

    void narration() {
        const QStringList lines =
            derivative_voice_lines(*solve_derivative_product("ص = س³(س + 2)²"));
        // Only the end of the line is compared, so its opening words may change. The expected text
        // also shows how a squared bracket is spoken: the inside first, then "all of it squared".
        QVERIFY(
            lines[0].endsWith(QStringLiteral("نسمي الدالة الأولى ألفًا: سينْ تكعيب. ونسمي الدالة "
                                             "الثانية باءً: سينْ زائد اثنان ، الكُلُّ تربيع.")));
        // The minus of the display reaches the narration as a word, not as a bare sign.
        const QStringList second =
            derivative_voice_lines(*solve_derivative_product("ص = (1 − س²)(س + 2)³"));
        // On failure this prints the whole line, since a bare "false" would not show what was said
        // in place of the word for minus.
        QVERIFY2(second[1].contains(QStringLiteral("مشتقة ألف هي ناقص")), qPrintable(second[1]));
        // 0x2212 is the minus of the display. No line may contain it, whichever step it belongs
        // to.
        for (const QString& line : second) QVERIFY(!line.contains(QChar(0x2212)));
        const QStringList chain =
            derivative_voice_lines(*solve_derivative_product("ص = 2 ÷ (س − 1)⁴"));
        QCOMPARE(chain[1], QStringLiteral("هنا نستخدم قاعدة السلسلة بهدوء: نشتق القوة، ثم نضرب في "
                                          "مشتقة ما داخل القوس."));
    }
};

// The solver returns text and values without opening a window, so no GUI application is started.
QTEST_GUILESS_MAIN(TestProductRuleSolver)
#include "test_product_rule_solver.moc"
