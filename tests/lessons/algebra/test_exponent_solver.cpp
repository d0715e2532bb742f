// The laws-of-exponents solver: the law each question is an instance of, the application to
// the pupil's own base and exponents, the result, the cards and the narration.
#include <QTest>

#include "lessons/algebra/exponent_solver.h"

using namespace qirvano::algebra;

// Passes typed questions to the solver and compares the recognised law, the displayed strings, the
// step cards and the spoken lines. A solution is empty when the question cannot be answered, so
// the slots either test it first or dereference questions known to solve. The voice functions take
// a finished solution, so they always follow a solve. This registration lets the law enum be
// stored in a QVariant, which the test table's law column needs.
Q_DECLARE_METATYPE(ExponentLaw)

class TestExponentSolver : public QObject {
    Q_OBJECT

private slots:
    // Each row streams its values in the order of the columns. "original" is the question as
    // displayed, "applied" the law carried out on it, and "result" the final value.
    void laws_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<ExponentLaw>("law");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("result");
        QTest::newRow("example 1: product")
            << "س² × س³" << ExponentLaw::Product << "قانون ضرب قوتين لهما الأساس نفسه"
            << "س² × س³"
            << "س² × س³ = س⁵"
            << "س⁵";
        QTest::newRow("example 2: quotient")
            << "س⁵ ÷ س²" << ExponentLaw::Quotient << "قانون قسمة قوتين لهما الأساس نفسه"
            << "س⁵ ÷ س²"
            << "س⁵ ÷ س² = س³"
            << "س³";
        // The zero rule has no separate application, so "applied" is empty; this is also why its
        // solution has two cards instead of three.
        QTest::newRow("example 3: zero") << "س⁰" << ExponentLaw::Zero << "قاعدة الأس الصفري"
                                         << "س⁰"
                                         << ""
                                         << "1";
        QTest::newRow("example 4: power of a power")
            << "(س²)³" << ExponentLaw::PowerOfPower << "قانون قوة القوة"
            << "(س²)³"
            << "(س²)³ = س⁶"
            << "س⁶";
        // A blank between two letters is read as multiplication and displayed as ×.
        QTest::newRow("example 5: power of a product")
            << "(س ص)²" << ExponentLaw::PowerOfProduct << "قانون قوة حاصل الضرب"
            << "(س × ص)²"
            << "(س × ص)² = س² × ص²"
            << "س² × ص²";
        QTest::newRow("example 6: power of a quotient")
            << "(س ÷ ص)³" << ExponentLaw::PowerOfQuotient << "قانون قوة حاصل القسمة"
            << "(س ÷ ص)³"
            << "(س ÷ ص)³ = س³ ÷ ص³"
            << "س³ ÷ ص³";
        // The application stops at the power, 3 + 4 = 7, and the result evaluates it: 2⁷ = 128.
        // Carets come back as raised digits.
        QTest::newRow("numeric base with caret")
            << "2^3 × 2^4" << ExponentLaw::Product << "قانون ضرب قوتين لهما الأساس نفسه"
            << "2³ × 2⁴"
            << "2³ × 2⁴ = 2⁷"
            << "128";
        QTest::newRow("negative exponent with caret")
            << "أ^-2 × أ^5" << ExponentLaw::Product << "قانون ضرب قوتين لهما الأساس نفسه"
            << "أ⁻² × أ⁵"
            << "أ⁻² × أ⁵ = أ³"
            << "أ³";
        // 3 - 7 = -4 stays a negative power and is not turned into a fraction. Arabic-indic digits
        // are displayed as Western ones.
        QTest::newRow("arabic-indic digits")
            << "ب^٣ ÷ ب^٧" << ExponentLaw::Quotient << "قانون قسمة قوتين لهما الأساس نفسه"
            << "ب³ ÷ ب⁷"
            << "ب³ ÷ ب⁷ = ب⁻⁴"
            << "ب⁻⁴";
        // 100 + (-250) = -150, with every digit and the minus sign raised.
        QTest::newRow("negative result of large exponents")
            << "س^100 × س^-250" << ExponentLaw::Product << "قانون ضرب قوتين لهما الأساس نفسه"
            << "س¹⁰⁰ × س⁻²⁵⁰"
            << "س¹⁰⁰ × س⁻²⁵⁰ = س⁻¹⁵⁰"
            << "س⁻¹⁵⁰";
        // Nothing can be combined across different bases, so the original, the application and the
        // result are the same text.
        QTest::newRow("two different bases")
            << "س² × ص³" << ExponentLaw::Other << "تبسيط تعبير في الأسس"
            << "س² × ص³"
            << "س² × ص³"
            << "س² × ص³";
        // The bare س is not counted as an instance of the product law although the exponents do
        // add, 1 + 2 = 3. The question is simplified under the general heading instead.
        QTest::newRow("power without exponent")
            << "س × س²" << ExponentLaw::Other << "تبسيط تعبير في الأسس"
            << "س × س²"
            << "س³"
            << "س³";
        // Without the blank the law is not named, yet the answer equals the one for (س ص)².
        QTest::newRow("product without blank")
            << "(سص)²" << ExponentLaw::Other << "تبسيط تعبير في الأسس"
            << "(سص)²"
            << "س² × ص²"
            << "س² × ص²";
        // The superscripts are still read as powers, 8 × 16 = 128; what is lost is the law and its
        // intermediate 2⁷.
        QTest::newRow("superscript after a digit is no law")
            << "2³ × 2⁴" << ExponentLaw::Other << "تبسيط تعبير في الأسس"
            << "2³ × 2⁴"
            << "128"
            << "128";
    }
    void laws() {
        QFETCH(QString, question);
        QFETCH(ExponentLaw, law);
        QFETCH(QString, rule);
        QFETCH(QString, original);
        QFETCH(QString, applied);
        QFETCH(QString, result);
        const auto s = solve_exponent_question(question);
        // Has to come before the comparisons, since they dereference the solution.
        QVERIFY(s);
        QCOMPARE(s->law, law);
        QCOMPARE(s->rule, rule);
        QCOMPARE(s->original, original);
        QCOMPARE(s->applied, applied);
        QCOMPARE(s->result, result);
    }

    void cards() {
        const auto product = solve_exponent_question("س² × س³");
        QCOMPARE(product->steps.size(), 3);
        QCOMPARE(product->steps[0].title, QStringLiteral("نتعرف على القاعدة"));
        // Letter exponents are held in braces, which exponent_math_html turns into raised text.
        QCOMPARE(product->steps[0].equation, QStringLiteral("س{م} × س{ن} = س{م + ن}"));
        QCOMPARE(product->steps[0].colour, QStringLiteral("#4F8CFF"));
        QCOMPARE(product->steps[1].title, QStringLiteral("نطبق القاعدة"));
        QCOMPARE(product->steps[1].colour, QStringLiteral("#4F8CFF"));
        QCOMPARE(product->steps[2].title, QStringLiteral("النتيجة"));
        QCOMPARE(product->steps[2].colour, QStringLiteral("#69F0AE"));
        // The application card's colour depends on the law: blue for a product, yellow for a
        // quotient.
        QCOMPARE(solve_exponent_question("س⁵ ÷ س²")->steps[1].colour, QStringLiteral("#FFD54F"));

        const auto zero = solve_exponent_question("س⁰");
        QCOMPARE(zero->steps.size(), 2);
        // With no application card, the first card shows the pupil's own power with its value and
        // the second gives the bare result.
        QCOMPARE(zero->steps[0].equation, QStringLiteral("س⁰ = 1"));
        QCOMPARE(zero->steps[0].colour, QStringLiteral("#C084FC"));
        QCOMPARE(zero->steps[1].equation, QStringLiteral("1"));
        // One spoken line per card, so the narration shrinks along with the steps.
        QCOMPARE(exponent_voice_lines(*zero).size(), 2);
        QCOMPARE(exponent_voice_lines(*product).size(), 3);
    }

    void nothing_for_unreadable_questions_data() {
        QTest::addColumn<QString>("question");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("unreadable") << "س^";
        // The solver prints exponents such as ⁻⁴ itself but does not read them back; س^-2 is the
        // form with a caret.
        QTest::newRow("superscript minus") << "س⁻²";
        // Subtracting the exponents would give 0³, but the divisor 0² is zero, so the question has
        // no value.
        QTest::newRow("zero over zero") << "0^5 ÷ 0^2";
        QTest::newRow("division by zero") << "س ÷ 0";
        // Multiplied out this would have 39711 terms, so it is turned down instead of expanded.
        QTest::newRow("hostile power") << "(س+ص+أ+ب)^60";
    }
    void nothing_for_unreadable_questions() {
        QFETCH(QString, question);
        // Failure is an empty solution, unlike the determinant solver, which throws ValueError; an
        // exception escaping here would fail the test.
        QVERIFY(!solve_exponent_question(question));
    }

    void brace_groups_are_raised() {
        QCOMPARE(exponent_math_html("س{م} × س{ن} = س{م + ن}"),
                 QStringLiteral("س<sup>م</sup> × س<sup>ن</sup> = س<sup>م + ن</sup>"));
        // The pupil's "<" must be escaped while the inserted sup tags stay intact, so escaping
        // cannot be run over the finished markup.
        QCOMPARE(exponent_math_html("(س<1){2}"), QStringLiteral("(س&lt;1)<sup>2</sup>"));
    }

    void narration() {
        const QStringList product = exponent_voice_lines(*solve_exponent_question("س² × س³"));
        // The general rule is spoken with the letters م and ن, then tied to the pupil's exponents
        // 2 and 3.
        QCOMPARE(product[0],
                 QStringLiteral("نحدد القاعدة المناسبة. هذه المسألة تستخدم قانون ضرب قوتين لهما "
                                "الأساس نفسه. القانون هو: سِين أُس ميم في سِين أُس نون، يساوي سِين "
                                "أُس ميم زائد نون. الأساس هنا هو الحرف سِين في القوتين، لذلك نجمع "
                                "الأسين 2 و3."));
        QVERIFY(product[1].startsWith(QStringLiteral("نطبق القانون على التعبير: ")));
        QVERIFY(product[2].startsWith(QStringLiteral("إذن النتيجة النهائية هي: ")));

        // The base is named as a letter only when it is س.
        const QString other_base = exponent_voice_lines(*solve_exponent_question("ص^2 × ص^4"))[0];
        QVERIFY(other_base.contains(QStringLiteral("الأساس هنا هو ص في القوتين")));
        QVERIFY(!other_base.contains(QStringLiteral("الحرف سِين")));

        const QStringList zero = exponent_voice_lines(*solve_exponent_question("س⁰"));
        // Just the ending is compared, so the opening sentence naming the rule may change without
        // breaking this.
        QVERIFY(zero[0].endsWith(QStringLiteral(
            "تذكَّر أن أيَّ أساسٍ مرفوعٍ لأُسِّ صفر يساوي واحدًا. لا نحتاج إلى أي عملية إضافية؛ "
            "نكتب الناتج مباشرة.")));
        QCOMPARE(zero[1], QStringLiteral("إذن النتيجة النهائية هي واحد."));
    }

    // "الكُلُّ" closes the group before the outer exponent. Without it a listener could not tell
    // (س²)³ from a power whose exponent is itself raised.
    void application_spoken_as_one_unit_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("expected");
        QTest::newRow("power of a power in words") << "(س²)³"
                                                   << "سينْ أُس اثنين، الكُلُّ أُس ثلاثة";
        // In these rows 2 and 3 are spoken as words while 5 stays a digit, even within one
        // sentence.
        QTest::newRow("exponent above four as digits") << "(س^5)^2"
                                                       << "سينْ أُس 5، الكُلُّ أُس اثنين";
        QTest::newRow("power of a product") << "(س ص)²"
                                            << "سينْ في صادْ، الكُلُّ أُس اثنين";
        QTest::newRow("power of a quotient") << "(س ÷ ص)³"
                                             << "سينْ قسمة صادْ، الكُلُّ أُس ثلاثة";
    }
    void application_spoken_as_one_unit() {
        QFETCH(QString, question);
        QFETCH(QString, expected);
        QCOMPARE(exponent_application_voice(*solve_exponent_question(question)), expected);
    }
};

QTEST_GUILESS_MAIN(TestExponentSolver)
#include "test_exponent_solver.moc"
