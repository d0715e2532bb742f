// The highest common factor of typed monomials: reading the list, the numeric step, the
// common and missing variables with their letters coloured in the displayed terms.
#include <QtTest>

#include "algebra_test_support.h"
#include "solver_test_support.h"

using namespace qirvano;
using namespace qirvano::testing;

// Checks how the engine finds the highest common factor of a typed list of monomials. Each
// solution moves from the cleaned list to the common factor of the coefficients, then to the
// variables, and ends with their product. The row slots feed these inputs through solve, and the
// macros compare steps, coloured letters or refusals. Several rows differ only in how the list is
// typed, so that separators, digits and filler words are shown not to change the mathematics.
class TestHcf : public QObject {
    Q_OBJECT

private:
    // The list goes in the fourth argument and the first stays empty; swapping them would hand the
    // terms over as the main expression instead.
    static Solution solve(const QString& input, const QString& language = "ar") {
        return solver::SolutionEngine().solve(make_problem({}, "algebra", "gcf", input, language));
    }
    // The verification line says what was checked of the factor, in the pupil's language.
    static QString verification_line(const QString& final_answer, const QString& language) {
        // Only "ar" selects the Arabic sentence; every other language code falls to the English
        // one. The answer is inserted exactly as the solution prints it, so 6*x**2*y**2 keeps its
        // ** here.
        return language == u"ar"
                   ? "✓ " + final_answer + " يقسم كل حد، ولا عامل مشترك بين نواتج القسمة"
                   : "✓ " + final_answer + " divides every term and leaves no common factor";
    }

private slots:
    // op | before | between | after | value | explanation | highlights | note | formula |
    // animation, one line per step.
    void worked_examples_data() {
        // Rows hold input, language, step lines and answer. The first one traces the usual path: 4
        // and 6 give 2, and m² with m gives the smaller power, 1, so the step names plain m
        // without mentioning a power.
        add_worked_example_columns();
        // clang-format off
        QTest::newRow("least power one") << "4م² ، 6م" << "ar"
            << QStringList{
                   "start | 4 م²، 6 م |  |  |  | العامل المشترك الأعلى بين: 4 م²، 6 م |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | العامل المشترك بين 4 و 6 هو 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 م²، 6 م |  | m |  | المتغير المشترك هو m | م@0@1;م@1@1 | 4 م²، 6 م |  | highlight",
                   "result |  |  | 2*m |  | إِذَنْ العامل المشترك الأعلى = 2*m |  |  |  | final_answer",
               }
            << "2*m";
        // The coefficients 6, 3 and 6 give 3, and a has least power 1. b is absent from the third
        // term, so it gets a step of its own and stays out of the answer; its letters are marked
        // in colour 6 where they do occur. The second 6 is written 6@1@0 because it is the second
        // 6 in the note.
        QTest::newRow("a variable missing from a term") << "6أ²ب² ، 3أب ، 6أ" << "ar"
            << QStringList{
                   "start | 6 أ² ب²، 3 أ ب، 6 أ |  |  |  | العامل المشترك الأعلى بين: 6 أ² ب²، 3 أ ب، 6 أ |  |  |  | write_equation",
                   "identify | 6 و 3 و 6 |  | 3 |  | العامل المشترك بين 6 و 3 و 6 هو 3 | 6@0@0;3@0@0;6@1@0 | 6 و 3 و 6 |  | highlight",
                   "identify | 6 أ² ب²، 3 أ ب، 6 أ |  | a |  | المتغير المشترك هو a | أ@0@1;أ@1@1;أ@2@1 | 6 أ² ب²، 3 أ ب، 6 أ |  | highlight",
                   "identify | 6 أ² ب²، 3 أ ب، 6 أ |  | b |  | أما b فليس موجودًا في الحد الثالث | ب@0@6;ب@1@6 | 6 أ² ب²، 3 أ ب، 6 أ |  | highlight",
                   "result |  |  | 3*a |  | إِذَنْ العامل المشترك الأعلى = 3*a |  |  |  | final_answer",
               }
            << "3*a";
        // A plain number has no variables, so x is reported missing from the second term. A
        // separate step then says that no variable is shared, and the answer is the number 2
        // alone.
        QTest::newRow("no common variable") << "2 س ، 10" << "ar"
            << QStringList{
                   "start | 2 س، 10 |  |  |  | العامل المشترك الأعلى بين: 2 س، 10 |  |  |  | write_equation",
                   "identify | 2 و 10 |  | 2 |  | العامل المشترك بين 2 و 10 هو 2 | 2@0@0;10@0@0 | 2 و 10 |  | highlight",
                   "identify | 2 س، 10 |  | x |  | أما x فليس موجودًا في الحد الثاني | س@0@6 | 2 س، 10 |  | highlight",
                   "identify | 2 س، 10 |  |  |  | ولا يوجد متغير مشترك |  |  |  | highlight",
                   "result |  |  | 2 |  | إِذَنْ العامل المشترك الأعلى = 2 |  |  |  | final_answer",
               }
            << "2";
        // Equal coefficients need different occurrence numbers, 3@0 and 3@1, or the first 3 would
        // be marked twice. Each variable is missing from the other term, so each gets its own
        // step, naming the second term for a and the first for b.
        QTest::newRow("equal coefficients") << "3 أ ، 3 ب" << "ar"
            << QStringList{
                   "start | 3 أ، 3 ب |  |  |  | العامل المشترك الأعلى بين: 3 أ، 3 ب |  |  |  | write_equation",
                   "identify | 3 و 3 |  | 3 |  | العامل المشترك بين 3 و 3 هو 3 | 3@0@0;3@1@0 | 3 و 3 |  | highlight",
                   "identify | 3 أ، 3 ب |  | a |  | أما a فليس موجودًا في الحد الثاني | أ@0@6 | 3 أ، 3 ب |  | highlight",
                   "identify | 3 أ، 3 ب |  | b |  | أما b فليس موجودًا في الحد الأول | ب@0@6 | 3 أ، 3 ب |  | highlight",
                   "identify | 3 أ، 3 ب |  |  |  | ولا يوجد متغير مشترك |  |  |  | highlight",
                   "result |  |  | 3 |  | إِذَنْ العامل المشترك الأعلى = 3 |  |  |  | final_answer",
               }
            << "3";
        // 12 and 18 give 6; x has powers 2 and 3 and y has 3 and 2, so both keep 2. A least power
        // above one gets a separate step per variable. Steps write x^2 while the answer writes
        // x**2. The plain comma here separates terms just as the Arabic one does.
        QTest::newRow("least powers above one") << "12س²ص³, 18س³ص²" << "ar"
            << QStringList{
                   "start | 12 س² ص³، 18 س³ ص² |  |  |  | العامل المشترك الأعلى بين: 12 س² ص³، 18 س³ ص² |  |  |  | write_equation",
                   "identify | 12 و 18 |  | 6 |  | العامل المشترك بين 12 و 18 هو 6 | 12@0@0;18@0@0 | 12 و 18 |  | highlight",
                   "identify | 12 س² ص³، 18 س³ ص² |  | x^2 |  | أقل قوة مشتركة للمتغير x هي x^2 | س@0@1;س@1@1 | 12 س² ص³، 18 س³ ص² |  | highlight",
                   "identify | 12 س² ص³، 18 س³ ص² |  | y^2 |  | أقل قوة مشتركة للمتغير y هي y^2 | ص@0@1;ص@1@1 | 12 س² ص³، 18 س³ ص² |  | highlight",
                   "result |  |  | 6*x**2*y**2 |  | إِذَنْ العامل المشترك الأعلى = 6*x**2*y**2 |  |  |  | final_answer",
               }
            << "6*x**2*y**2";
        // Variables whose least power is 1 share a single step, joined as x·y, and each takes its
        // own colour, 1 and 2.
        QTest::newRow("two common variables") << "4س ص ، 6س ص" << "ar"
            << QStringList{
                   "start | 4 س ص، 6 س ص |  |  |  | العامل المشترك الأعلى بين: 4 س ص، 6 س ص |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | العامل المشترك بين 4 و 6 هو 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 س ص، 6 س ص |  | x·y |  | المتغيران المشتركان هما x و y | س@0@1;س@1@1;ص@0@2;ص@1@2 | 4 س ص، 6 س ص |  | highlight",
                   "result |  |  | 2*x*y |  | إِذَنْ العامل المشترك الأعلى = 2*x*y |  |  |  | final_answer",
               }
            << "2*x*y";
        // From two to three variables the sentence changes from the Arabic dual to the plural, and
        // the names become a comma-separated list. Letters typed without spaces are read as
        // separate variables.
        QTest::newRow("three common variables") << "2أبج ، 4أبج" << "ar"
            << QStringList{
                   "start | 2 أ ب ج، 4 أ ب ج |  |  |  | العامل المشترك الأعلى بين: 2 أ ب ج، 4 أ ب ج |  |  |  | write_equation",
                   "identify | 2 و 4 |  | 2 |  | العامل المشترك بين 2 و 4 هو 2 | 2@0@0;4@0@0 | 2 و 4 |  | highlight",
                   "identify | 2 أ ب ج، 4 أ ب ج |  | a، b، j |  | المتغيرات المشتركة هي: a، b، j | أ@0@1;أ@1@1;ب@0@2;ب@1@2;ج@0@3;ج@1@3 | 2 أ ب ج، 4 أ ب ج |  | highlight",
                   "result |  |  | 2*a*b*j |  | إِذَنْ العامل المشترك الأعلى = 2*a*b*j |  |  |  | final_answer",
               }
            << "2*a*b*j";
        // Other digits and و as the separator must lead to exactly the steps of the first row.
        QTest::newRow("Arabic-Indic digits") << "٤م² و ٦م" << "ar"
            << QStringList{
                   "start | 4 م²، 6 م |  |  |  | العامل المشترك الأعلى بين: 4 م²، 6 م |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | العامل المشترك بين 4 و 6 هو 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 م²، 6 م |  | m |  | المتغير المشترك هو m | م@0@1;م@1@1 | 4 م²، 6 م |  | highlight",
                   "result |  |  | 2*m |  | إِذَنْ العامل المشترك الأعلى = 2*m |  |  |  | final_answer",
               }
            << "2*m";
        // The word gcf is dropped before terms are counted, so it appears neither in the display
        // nor in the calculation. Latin x is displayed as س, but the answer keeps x.
        QTest::newRow("a stop word between commas") << "gcf, 4x, 6x" << "en"
            << QStringList{
                   "start | 4 س، 6 س |  |  |  | Greatest common factor of: 4 س، 6 س |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | The common factor of 4 و 6 is 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 س، 6 س |  | x |  | The common variable is x | س@0@1;س@1@1 | 4 س، 6 س |  | highlight",
                   "result |  |  | 2*x |  | So the greatest common factor = 2*x |  |  |  | final_answer",
               }
            << "2*x";
        // 3+ cannot be read as a term, so it takes no part in the calculation: with a 3 included,
        // the coefficients 4, 6 and 3 would share only 1. Unlike a stop word, it remains in the
        // displayed list.
        QTest::newRow("an unreadable term stays in the display") << "4س ، 6س ، 3+" << "ar"
            << QStringList{
                   "start | 4 س، 6 س، 3+ |  |  |  | العامل المشترك الأعلى بين: 4 س، 6 س، 3+ |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | العامل المشترك بين 4 و 6 هو 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 س، 6 س، 3+ |  | x |  | المتغير المشترك هو x | س@0@1;س@1@1 | 4 س، 6 س، 3+ |  | highlight",
                   "result |  |  | 2*x |  | إِذَنْ العامل المشترك الأعلى = 2*x |  |  |  | final_answer",
               }
            << "2*x";
        QTest::newRow("an Arabic stop word between commas") << "4س ، بين ، 6س" << "ar"
            << QStringList{
                   "start | 4 س، 6 س |  |  |  | العامل المشترك الأعلى بين: 4 س، 6 س |  |  |  | write_equation",
                   "identify | 4 و 6 |  | 2 |  | العامل المشترك بين 4 و 6 هو 2 | 4@0@0;6@0@0 | 4 و 6 |  | highlight",
                   "identify | 4 س، 6 س |  | x |  | المتغير المشترك هو x | س@0@1;س@1@1 | 4 س، 6 س |  | highlight",
                   "result |  |  | 2*x |  | إِذَنْ العامل المشترك الأعلى = 2*x |  |  |  | final_answer",
               }
            << "2*x";
        // clang-format on
    }
    // verification_line is passed as a function so the macro can build the expected line from each
    // row's answer and language.
    void worked_examples() { QIRVANO_CHECK_WORKED_EXAMPLE(solve, "gcf", verification_line); }

    // What the board colours, read in the step's displayed note ("start:text" per mark).
    void highlights_select_data() {
        add_highlight_columns();
        // Step 2 shows only the coefficients, as 6 و 3 و 6, so positions are counted in that short
        // note and not in the list of terms.
        QTest::newRow("coefficients")
            << "6أ²ب² ، 3أب ، 6أ" << 2 << QStringList{"0:6", "4:3", "8:6"};
        // Here the note is 6 أ² ب²، 3 أ ب، 6 أ. Spaces, superscripts and commas count as
        // characters, which puts the three letters at 2, 11 and 18.
        QTest::newRow("every letter of the common variable")
            << "6أ²ب² ، 3أب ، 6أ" << 3 << QStringList{"2:أ", "11:أ", "18:أ"};
        // Two marks for three terms: the term that lacks the letter has nothing to colour.
        QTest::newRow("the missing variable")
            << "6أ²ب² ، 3أب ، 6أ" << 4 << QStringList{"5:ب", "13:ب"};
        // Marks are listed variable by variable, not from left to right, so 9 comes before 4.
        QTest::newRow("two common variables in two colours")
            << "4س ص ، 6س ص" << 3 << QStringList{"2:س", "9:س", "4:ص", "11:ص"};
    }
    void highlights_select() { QIRVANO_CHECK_HIGHLIGHT_ROW(solve); }

    // Every row expects the same request for two or more terms, because what matters is how many
    // usable terms remain, not how many pieces were typed.
    void failures_data() {
        add_refusal_columns();
        QTest::newRow("nothing typed") << ""
                                       << "أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى";
        QTest::newRow("a lone term") << "5س"
                                     << "أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى";
        // Both words are dropped, which leaves an empty list although a comma was typed.
        QTest::newRow("only stop words") << "بين ، هو"
                                         << "أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى";
        // The unreadable piece does not count towards the minimum, so one usable term is left and
        // the input is refused.
        QTest::newRow("one term that reads")
            << "4س ، 3+"
            << "أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى";
    }
    void failures() { QIRVANO_CHECK_REFUSAL(solve, "gcf"); }
};

QTEST_GUILESS_MAIN(TestHcf)
#include "test_hcf.moc"
