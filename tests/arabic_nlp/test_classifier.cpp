/*
 * Checks which type and sub-type a maths problem gets from its typed text together with its parsed
 * expression. One table supplies hand-written expressions, so the classifier is tested alone; a
 * second sends the text through ArabicMathParser first and classifies what comes out. Two loops
 * then walk the keyword lists that parser and classifier share and check that both react to the
 * same words. The remaining slots pin the text normalisation and the keyword patterns.
 */
#include <QTest>

#include "../support/text_cases.h"
#include "arabic_nlp/keywords.h"
#include "arabic_nlp/parser.h"
#include "math_engine/classifier.h"

using namespace qirvano;
using qirvano::test_support::add_text_columns;

class TestClassifier : public QObject {
    Q_OBJECT

private slots:
    // Either input may be empty, and then the other one must decide alone. Several rows hold cues
    // for two answers at once, so they fix the order in which the classifier tests its rules;
    // moving a rule can break a row that seems unrelated.
    void classify_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::newRow("linear equation") << "3x + 5 = 20"
                                         << "3*x + 5 = 20"
                                         << "algebra"
                                         << "linear_eq";
        QTest::newRow("quadratic") << "x^2 - 5x + 6 = 0"
                                   << "x**2 - 5*x + 6 = 0"
                                   << "algebra"
                                   << "quadratic";
        QTest::newRow("cubic") << "x^3 = 8"
                               << "x**3 = 8"
                               << "algebra"
                               << "cubic";
        // With no text, the two equals signs in the expression are the only sign of a system.
        QTest::newRow("system by equals signs") << ""
                                                << "x + y = 5, x - y = 1"
                                                << "algebra"
                                                << "system";
        // There is just one equation here, so the word for "system" has to outweigh the equation
        // rules.
        QTest::newRow("system by word") << u"نظام x + y = 5"_qs << "x + y = 5"
                                        << "algebra"
                                        << "system";
        // The verb carries a shadda and an attached pronoun. Both have to be stripped, "بسّطه" to
        // "بسط", before the keyword can match.
        QTest::newRow("simplify with pronoun") << u"بسّطه: (x+1)(x+2)"_qs << "(x+1)*(x+2)"
                                               << "algebra"
                                               << "expand";
        // The text names both an area and a circle, and the shape must win over the general word
        // for area.
        QTest::newRow("circle before area") << u"أوجد مساحة الدائرة نصف قطرها 3"_qs << ""
                                            << "geometry"
                                            << "circle";
        // The expression is a linear equation like the one in the first row, but the request for
        // the simplest form takes precedence.
        QTest::newRow("simplest form before equations")
            << u"2x + 4 = 8 في أبسط صورة"_qs << "2*x + 4 = 8"
            << "algebra"
            << "expand";
        // The equals sign separates this row from the next: the same function without one is a
        // trig_expression.
        QTest::newRow("trig equation") << "sin x = 0.5"
                                       << "sin(x) = 0.5"
                                       << "trigonometry"
                                       << "trig_equation";
        QTest::newRow("trig expression") << "sin x"
                                         << ""
                                         << "trigonometry"
                                         << "trig_expression";
        // An equals sign with no variable on either side is a numeric check, not a linear
        // equation.
        QTest::newRow("numeric equation") << "3 + 4 = 7"
                                          << "3 + 4 = 7"
                                          << "algebra"
                                          << "numeric_eq";
        // Normalising turns points into spaces, as arabic_text_data shows, yet the dotted
        // abbreviation must still be recognised.
        QTest::newRow("gcf abbreviation") << u"ق.م.أ للحدين 6س و 9س"_qs << ""
                                          << "algebra"
                                          << "gcf";
        QTest::newRow("factor word") << u"حلل 6س + 9"_qs << ""
                                     << "algebra"
                                     << "factor";
        // Nothing to go on is not an error; the result falls back to algebra and expression.
        QTest::newRow("empty") << ""
                               << ""
                               << "algebra"
                               << "expression";
        // Without a space or bracket the function name is not a separate word, so this falls back
        // to a plain expression, whereas "sin x" is trigonometry.
        QTest::newRow("sinx is one word") << "sinx"
                                          << ""
                                          << "algebra"
                                          << "expression";
        // In the text a digit touches the function name; in the expression the star sets it apart,
        // and that is where it is found.
        QTest::newRow("2sin(x) through the expression") << "2sin(x)"
                                                        << "2*sin(x)"
                                                        << "trigonometry"
                                                        << "trig_expression";
        QTest::newRow("derivative") << u"مشتقة x^2"_qs << "x**2"
                                    << "calculus"
                                    << "derivative";
        // The bounds "from 0 to 1" make the integral definite; the next row has none and comes out
        // as indefinite.
        QTest::newRow("definite integral") << u"تكامل x من 0 إلى 1"_qs << "x"
                                           << "calculus"
                                           << "definite_integral";
        QTest::newRow("indefinite integral") << "integrate x"
                                             << "x"
                                             << "calculus"
                                             << "indefinite_integral";
        QTest::newRow("limit") << "lim 1/x x->oo"
                               << "1/x x->oo"
                               << "calculus"
                               << "limit";
        QTest::newRow("sector") << u"قطاع دائري زاويته 60"_qs << ""
                                << "geometry"
                                << "sector";
        QTest::newRow("pythagorean") << u"مثلث قائم وتره 5"_qs << ""
                                     << "geometry"
                                     << "pythagorean";
        // A right triangle is not enough for the pythagorean sub-type: the Arabic row above also
        // names the hypotenuse, while this one only gives two numbers.
        QTest::newRow("triangle") << "right triangle 3 4"
                                  << ""
                                  << "geometry"
                                  << "triangle";
        // The text is empty, so the keyword has to be found in the expression.
        QTest::newRow("rectangle by parser keyword") << ""
                                                     << "area 3 4"
                                                     << "geometry"
                                                     << "rectangle";
        QTest::newRow("statistics") << u"المتوسط 2 4 6"_qs << ""
                                    << "statistics"
                                    << "statistics";
        QTest::newRow("arithmetic mean") << u"الوسط الحسابي للأعداد 2 4 6"_qs << ""
                                         << "statistics"
                                         << "statistics";
        QTest::newRow("linear algebra") << u"محدد المصفوفة"_qs << ""
                                        << "linear_algebra"
                                        << "linear_algebra";
        QTest::newRow("expression") << "x + 1"
                                    << "x + 1"
                                    << "algebra"
                                    << "expression";
        // The expression is Arabic prose here, so a non-empty expression must not by itself lead
        // to algebra.
        QTest::newRow("word problem cue")
            << u"كم عمر أحمد"_qs << u"كم عمر أحمد"_qs << "word_problem"
            << "word_problem";
        QTest::newRow("arabic letter neighbours block a keyword") << u"طولكم"_qs << ""
                                                                  << "word_problem"
                                                                  << "word_problem";
    }
    void classify() {
        QFETCH(QString, text);
        QFETCH(QString, expression);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        // The pair holds the type first and the sub-type second. Both are strings, so swapping
        // them would still compile.
        const auto [t, s] = ProblemClassifier().classify(text, expression);
        QCOMPARE(t, type);
        QCOMPARE(s, sub_type);
    }

    // The pipeline classifies the raw text with the reader's expression: the classifier's
    // examples must come out the same when the reader makes the expression.
    void through_the_reader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::newRow("linear") << "3x + 5 = 20"
                                << "algebra"
                                << "linear_eq";
        QTest::newRow("quadratic") << "x^2 - 5x + 6 = 0"
                                   << "algebra"
                                   << "quadratic";
        QTest::newRow("simplify") << u"بسّطه: (x+1)(x+2)"_qs << "algebra"
                                  << "expand";
        QTest::newRow("circle") << u"أوجد مساحة الدائرة نصف قطرها 3"_qs << "geometry"
                                << "circle";
        QTest::newRow("trig equation") << "sin x = 0.5"
                                       << "trigonometry"
                                       << "trig_equation";
        QTest::newRow("trig expression") << "sin x"
                                         << "trigonometry"
                                         << "trig_expression";
        QTest::newRow("numeric") << "3 + 4 = 7"
                                 << "algebra"
                                 << "numeric_eq";
        QTest::newRow("gcf") << u"ق.م.أ للحدين 6س و 9س"_qs << "algebra"
                             << "gcf";
        QTest::newRow("factor") << u"حلل 6س + 9"_qs << "algebra"
                                << "factor";
        QTest::newRow("2sin(x)") << "2sin(x)"
                                 << "trigonometry"
                                 << "trig_expression";
        // Letters and digits are Arabic and a lone waw joins the two equations. The reader has to
        // turn this into something the classifier still sees as a system.
        QTest::newRow("system") << u"س + ص = ٥ و س - ص = ١"_qs << "algebra"
                                << "system";
    }
    void through_the_reader() {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        const Problem p = arabic_nlp::ArabicMathParser().parse(text);
        // Checked first, with the parser's own message, so that a failed parse is not reported as
        // a wrong class.
        QVERIFY2(p.parsed_successfully, qPrintable(p.error));
        // The classifier gets the raw text, not the reader's normalised form, because normalising
        // can turn cue words into signs.
        const auto [t, s] = ProblemClassifier().classify(p.raw_text, p.expression);
        QCOMPARE(t, type);
        QCOMPARE(s, sub_type);
    }

    void arabic_text_data() {
        add_text_columns();
        QTest::newRow("pronoun ha") << u"قطرها 3"_qs << u"قطر 3"_qs;
        // The pronoun is cut only from the end of a longer word; here the cut would leave nothing.
        QTest::newRow("pronoun ha alone stays") << u"ها"_qs << u"ها"_qs;
        QTest::newRow("heh") << u"بسطه"_qs << u"بسط"_qs;
        // Vowel marks vanish without a trace, while the point and the exclamation mark each become
        // a space. The result is not trimmed, hence the space at the end.
        QTest::newRow("marks and points") << u"بَسِّط.x!"_qs << u"بسط x "_qs;
        // The Latin letter follows directly, so the heh is not at the end of the word and stays.
        QTest::newRow("word before latin keeps pronoun") << u"بسطهx"_qs << u"بسطهx"_qs;
    }
    void arabic_text() { QIRVANO_COMPARE_TEXT_ROW(ProblemClassifier::_normalize_ar_text); }

    // One table of calculus words serves both: every word gives the reader's calculus hint
    // and the classifier's calculus type of the same sub-type.
    void reader_and_classifier_share_the_calculus_words() {
        const arabic_nlp::ArabicMathParser reader;
        const ProblemClassifier classifier;
        for (const auto& row : arabic_nlp::keywords::calculus_words()) {
            for (const QString& word : row.english + row.arabic) {
                // The tail is a plain polynomial with no calculus word in it, so only the word in
                // front can produce the calculus result.
                const QString text = word + u" س^2 + 3س"_qs;
                const Problem problem = reader.parse(text);
                // The typed text goes into the message because the loop stops at the first
                // failure, and without it the failing word would be unknown.
                QVERIFY2(problem.problem_type == u"calculus" && problem.sub_type == row.sub_type,
                         qPrintable(text + " read as " + problem.sub_type));
                const auto [type, sub_type] = classifier.classify(text, problem.expression);
                QCOMPARE(type, QStringLiteral("calculus"));
                // Compares only the ending, since the classifier can be more specific than the
                // table: both definite_integral and indefinite_integral end in "integral".
                QVERIFY2(sub_type.endsWith(row.sub_type), qPrintable(text + " -> " + sub_type));
            }
        }
    }

    // One list of word-problem cues: a text of five words or more with a digit, the cue and
    // no equation is a word problem for the reader and, when nothing earlier decides, for the
    // classifier. The reader tests its normalised text, in which a cue that is also an
    // operator phrase ("أقل من") has become a sign already; the classifier reads the typed
    // text and still finds it.
    void reader_and_classifier_share_the_word_problem_cues() {
        const arabic_nlp::ArabicMathParser reader;
        const ProblemClassifier classifier;
        for (const QString& cue : arabic_nlp::keywords::word_problem_cues()) {
            // Four words before the cue and four after it give at least nine with the cue, well
            // over the five required. The 12 supplies the digit, and the frame adds no equals
            // sign.
            const QString text = u"في الصف 12 تلميذا "_qs + cue + u" عند كل واحد منهم"_qs;
            const Problem problem = reader.parse(text);
            // If operator replacement changes the cue, the reader no longer sees it as written.
            // For such cues the reader's result is not checked, but the classifier's still is.
            const bool operator_phrase = arabic_nlp::replace_operators(cue) != cue;
            QVERIFY2(operator_phrase || problem.problem_type == u"word_problem", qPrintable(text));
            QCOMPARE(
                classifier.classify(text, problem.expression),
                std::make_pair(QStringLiteral("word_problem"), QStringLiteral("word_problem")));
        }
    }

    void keyword_patterns() {
        const auto ar = ProblemClassifier::_ar({u"مثلث"_qs});
        // The Arabic pattern accepts the word with the article "ال" or with "لل" in front, but not
        // with more letters behind: "مثلثات" is a different word and must not count as a triangle.
        QVERIFY(QString(u"المثلث"_qs).contains(ar));
        QVERIFY(QString(u"للمثلث"_qs).contains(ar));
        QVERIFY(!QString(u"مثلثات"_qs).contains(ar));
        const auto en = ProblemClassifier::_en({u"mean"_qs});
        QVERIFY(QString(u"the mean"_qs).contains(en));
        QVERIFY(!QString(u"meaning"_qs).contains(en));
        // An Arabic letter touching an English keyword blocks the match just as a Latin one does.
        QVERIFY(!QString(u"سmean"_qs).contains(en));
    }
};

QTEST_GUILESS_MAIN(TestClassifier)
#include "test_classifier.moc"
