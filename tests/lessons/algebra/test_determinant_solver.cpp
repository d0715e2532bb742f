// The determinant lesson's solver as a pupil meets it: the cards of the three examples, the
// readings of typed cells, the failures and the narration.
#include <QTest>

#include "core/errors.h"
#include "lessons/algebra/determinant_solver.h"
#include "math_engine/printer.h"

using namespace qirvano;
using namespace qirvano::algebra;

// Runs typed cell texts through the solver and compares exact strings, from single cells up to
// whole solutions and their spoken lines. The four texts go row by row from the right: top right,
// top left, bottom right, bottom left. The value is therefore first times fourth, minus second
// times third. The _data slots supply rows to the slot of the same name, while the last two slots
// build their own input and test the speech made from solutions and parsed cells.
class TestDeterminantSolver : public QObject {
    Q_OBJECT

private slots:
    void examples_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("bodies");
        // Traced by position: -4 × 3 = -12 and 2 × -7 = -14, then -12 - (-14) = 2. Cells are typed
        // with the keyboard hyphen, but the cards print the true minus sign, so the two columns
        // differ on purpose.
        QTest::newRow("numeric example")
            << QStringList{"-4", "2", "-7", "3"}
            << QStringList{"(−4) × (3) = −12", "(2) × (−7) = −14", "قيمة المحدد = −12 − (−14) = 2"};
        // The second product, -ب², is subtracted in brackets, so its sign flips and cancels the
        // -ب² of the first, leaving أ².
        QTest::newRow("symbolic example")
            << QStringList{"أ + ب", "ب", "-ب", "أ - ب"}
            << QStringList{"(أ + ب) × (أ − ب) = أ² − ب²", "(ب) × (−ب) = −ب²",
                           "قيمة المحدد = أ² − ب² − (−ب²) = أ²"};
        QTest::newRow("other example")
            << QStringList{"2", "5", "1", "-3"}
            << QStringList{"(2) × (−3) = −6", "(5) × (1) = 5", "قيمة المحدد = −6 − (5) = −11"};
        // A zero product is still written out as "− (0)" in the last card, not dropped.
        QTest::newRow("coefficient joins its letter")
            << QStringList{"2أ", "1", "0", "3"}
            << QStringList{"(2أ) × (3) = 6أ", "(1) × (0) = 0", "قيمة المحدد = 6أ − (0) = 6أ"};
        QTest::newRow("roots written with their sign")
            << QStringList{"√3", "2", "1", "√3"}
            << QStringList{"(√3) × (√3) = 3", "(2) × (1) = 2", "قيمة المحدد = 3 − (2) = 1"};
        // The simplified value puts the letter term before the root, so 2√3 − أ ends as −أ + 2√3.
        QTest::newRow("a root times a number and a root of a letter")
            << QStringList{"2√3", "√أ", "√أ", "1"}
            << QStringList{"(2√3) × (1) = 2√3", "(√أ) × (√أ) = أ", "قيمة المحدد = 2√3 − (أ) = −أ + 2√3"};
    }
    void examples() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, bodies);
        const DeterminantSolution s = solve_determinant(cells);
        // A failed QCOMPARE leaves the slot, so the loop below never indexes a list shorter than
        // three.
        QCOMPARE(s.steps.size(), 3);
        const QStringList titles = {"نضرب القطر الرئيسي", "نضرب القطر الآخر", "نطرح الناتجين"};
        const QStringList colours = {"#69F0AE", "#FFD54F", "#C084FC"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(s.steps[i].title, titles[i]);
            QCOMPARE(s.steps[i].equation, bodies[i]);
            QCOMPARE(s.steps[i].colour, colours[i]);
        }
    }

    // Typed forms that read like their plain ones.
    void cell_readings_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("printed");
        // The Arabic decimal comma gives the exact fraction 7/2, not a floating 3.5.
        QTest::newRow("arabic-indic digits") << "٣٫٥"
                                             << "7/2";
        QTest::newRow("times and divide") << "6 × ب ÷ ٣"
                                          << "2*b";
        QTest::newRow("middle dot") << "2·د"
                                    << "2*d";
        QTest::newRow("minus sign") << "−ج"
                                    << "-c";
        QTest::newRow("haa with tatweel") << "هـ"
                                          << "h";
        QTest::newRow("bare haa") << "ه"
                                  << "h";
        QTest::newRow("bare alef") << "ا"
                                   << "a";
        QTest::newRow("caret power") << "أ^2"
                                     << "a**2";
        QTest::newRow("brackets side by side") << "(أ+1)(أ-1)"
                                               << "a**2 - 1";
        QTest::newRow("blanks around") << "  5  "
                                       << "5";
    }
    void cell_readings() {
        QFETCH(QString, cell);
        QFETCH(QString, printed);
        // Compared in the printer's plain form, where أ ب ج د ه appear as a b c d h, so the check
        // does not depend on how cards display a value.
        QCOMPARE(math::to_str(parse_determinant_cell(cell)), printed);
    }

    void failures_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("empty cell") << QStringList{"1", " ", "3", "4"};
        // The cards print أ², yet that form is refused as input; a power has to be typed with a
        // caret, as in the readings above.
        QTest::newRow("superscript power") << QStringList{"أ²", "1", "1", "1"};
        QTest::newRow("unreadable text") << QStringList{"1", "2+*", "3", "4"};
        QTest::newRow("division by zero") << QStringList{"1/0", "2", "3", "4"};
        QTest::newRow("undefined value") << QStringList{"0/0", "2", "3", "4"};
        QTest::newRow("three cells") << QStringList{"1", "2", "3"};
        // Written out, this power of four letters would have 39711 terms, so it must be refused.
        QTest::newRow("hostile power") << QStringList{"(أ+ب+ج+د)^60", "1", "1", "1"};
    }
    void failures() {
        QFETCH(QStringList, cells);
        // Another exception type, or a returned solution, fails the row.
        QVERIFY_THROWS_EXCEPTION(ValueError, solve_determinant(cells));
    }

    void narration_of_numeric_example() {
        const QStringList lines =
            determinant_voice_lines(solve_determinant({"-4", "2", "-7", "3"}));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
                 QStringLiteral("نبدأ مباشرة بالقطر الرئيسي من أعلى اليمين إلى أسفل اليسار. نضرب "
                                "سالب أربعة في ثلاثة، فنحصل على سالب اثنا عشر."));
        QCOMPARE(lines[1],
                 QStringLiteral("ثم ننتقل إلى القطر الآخر من أعلى اليسار إلى أسفل اليمين. نضرب "
                                "اثنان في سالب سبعة، فنحصل على سالب أربعة عشر."));
        // The order of the words matters: the second product is taken from the first, -12 - (-14)
        // = 2. Naming them the other way round would describe -2.
        QCOMPARE(lines[2], QStringLiteral("وأخيرًا نطرح حاصل ضرب القطر الآخر من حاصل ضرب القطر "
                                          "الرئيسي. نطرح سالب أربعة عشر من سالب اثنا عشر، فتساوي "
                                          "قيمة المحدد اثنان."));
    }

    // A negative value is read as negative; a subtraction inside a value stays a subtraction.
    void negative_and_subtraction_words() {
        QCOMPARE(speak_determinant_value(parse_determinant_cell("-3")),
                 QStringLiteral("سالب ثلاثة"));
        // "ناقص" is the word for subtracting and "سالب" the word for a negative value; the failure
        // message prints the whole sentence, since a bare false would not show which was spoken.
        const QString difference = speak_determinant_value(parse_determinant_cell("أ - ب"));
        QVERIFY2(difference.contains(QStringLiteral("ناقص")), qPrintable(difference));
        QVERIFY(!difference.contains(QStringLiteral("سالب")));
        // Both words must occur here: the leading sign belongs to the first term, the second is a
        // subtraction.
        const QString negative_sum = speak_determinant_value(parse_determinant_cell("-أ - ب"));
        QVERIFY2(negative_sum.startsWith(QStringLiteral("سالب ")), qPrintable(negative_sum));
        QVERIFY(negative_sum.contains(QStringLiteral("ناقص")));
    }
};

QTEST_GUILESS_MAIN(TestDeterminantSolver)
#include "test_determinant_solver.moc"
