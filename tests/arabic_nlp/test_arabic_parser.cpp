/*
 * Checks how typed Arabic or Latin mathematics becomes a Problem, first through
 * ArabicMathParser::parse as a whole and then stage by stage. The whole-parser tables fix the
 * expression, language, variables, type, sub type and integral limits, or the start of the error
 * message. The later tables call the stages directly, so their texts show what one stage alone
 * changes and what it leaves for another, such as Arabic digits or leftover blanks. The last test
 * swaps the expression reader, which is state shared between calls, and clears it again at the
 * end.
 */
#include <QTest>

#include "../support/text_cases.h"
#include "arabic_nlp/parser.h"
#include "core/errors.h"

using namespace qirvano;
using namespace qirvano::arabic_nlp;
using qirvano::test_support::add_text_columns;

using Limits = std::optional<std::pair<double, double>>;
// Lets QTest carry the type in a data column. The alias is needed here because the commas inside
// the full template name would be taken as separate macro arguments.
Q_DECLARE_METATYPE(Limits)

namespace {

// True if at least one character lies in the block U+0600 to U+06FF, letters, digits and marks
// alike; an empty string gives false.
bool has_arabic(const QString& s) {
    return std::any_of(s.begin(), s.end(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

}  // namespace

// QTest pairs a slot with the slot of the same name ending in _data and runs it once for each row,
// so a new case normally needs only a new row.
class TestArabicParser : public QObject {
    Q_OBJECT

private slots:
    // In these rows variables lists only unknowns that were written in Arabic letters: س gives
    // {"x"}, while the same equation typed with a Latin x expects an empty list.
    void parse_examples_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<Limits>("limits");
        const QStringList x{"x"};
        // Digits and letter are mapped and the product is made explicit: ٣س becomes 3*x and ١٤
        // becomes 14.
        QTest::newRow("arabic equation") << u"٣س + ٥ = ١٤"_qs << ""
                                         << "3*x + 5 = 14"
                                         << "ar" << x << "algebra"
                                         << "" << Limits();
        QTest::newRow("instruction and noun are narration") << u"حل المعادلة ٢س + ٣ = ٧"_qs << ""
                                                            << "2*x + 3 = 7"
                                                            << "ar" << x << "algebra"
                                                            << "" << Limits();
        QTest::newRow("derivative") << u"أوجد مشتقة س^2 + 3س"_qs << ""
                                    << "x**2 + 3*x"
                                    << "ar" << x << "calculus"
                                    << "derivative" << Limits();
        // The verb stays in the expression for the derivative's solver to drop, as it drops
        // "diff".
        QTest::newRow("derivative asked with the verb")
            << u"اشتق جتا(س)"_qs << "" << u"اشتق cos(x)"_qs << "ar" << x << "calculus"
            << "derivative" << Limits();
        // The range "من ٠ إلى ٢" is cut out and returned as the pair 0.0 and 2.0; left in place,
        // its words and numbers would become part of the integrand.
        QTest::newRow("integral limits leave the expression")
            << u"تكامل س^2 من ٠ إلى ٢"_qs << ""
            << "x**2"
            << "ar" << x << "calculus"
            << "integral" << Limits(std::pair{0.0, 2.0});
        // Followed by a power, the letter haa is Euler's number and is written E, so it does not
        // appear among the variables.
        QTest::newRow("e to the x as the page writes it")
            << u"تكامل هـ^س"_qs << ""
            << "E**x"
            << "ar" << x << "calculus"
            << "integral" << Limits();
        QTest::newRow("e to a bracket, without the tatweel")
            << u"مشتقة ه^(2س)"_qs << ""
            << "E**(2*x)"
            << "ar" << x << "calculus"
            << "derivative" << Limits();
        // No power follows here, so the same letter is an ordinary unknown, h, and is listed as
        // one.
        QTest::newRow("a lone haa that is no base stays a letter")
            << u"هـ + 2 = 5"_qs << ""
            << "h + 2 = 5"
            << "ar" << QStringList{"h"} << "algebra"
            << "" << Limits();
        // An exponent between a function name and its argument belongs to the whole call: جا²س
        // must become (sin(x))**2, not the sine of a square.
        QTest::newRow("square written on the sine")
            << u"تكامل جا²س"_qs << ""
            << "(sin(x))**2"
            << "ar" << x << "calculus"
            << "integral" << Limits();
        QTest::newRow("cube on the sine of a bracket")
            << u"مشتقة جا^3(2س)"_qs << ""
            << "(sin(2*x))**3"
            << "ar" << x << "calculus"
            << "derivative" << Limits();
        // Blanks around the power and inside the bracket must not hide the pattern; the argument
        // "( س )" comes out as a plain x.
        QTest::newRow("square on the sine, spaced as the input box sends it")
            << u"مشتقة جا ^2 ( س )"_qs << ""
            << "(sin(x))**2"
            << "ar" << x << "calculus"
            << "derivative" << Limits();
        // Without a bracket the term after the exponent is the argument.
        QTest::newRow("square on the secant, spaced")
            << u"تكامل قا^2 س"_qs << ""
            << "(sec(x))**2"
            << "ar" << x << "calculus"
            << "integral" << Limits();
        QTest::newRow("integral limits after hatta") << u"تكامل س^2 من ١ حتى ٣"_qs << ""
                                                     << "x**2"
                                                     << "ar" << x << "calculus"
                                                     << "integral" << Limits(std::pair{1.0, 3.0});
        QTest::newRow("negative lower limit") << u"تكامل (3س^2 + 2س) من -1 إلى 1"_qs << ""
                                              << "(3*x**2 + 2*x)"
                                              << "ar" << x << "calculus"
                                              << "integral" << Limits(std::pair{-1.0, 1.0});
        // The blank between the sign and the digit must not lose the sign: "- 1" is still -1.0.
        // The blanks inside the integrand's bracket are kept.
        QTest::newRow("negative lower limit, spaced as the input box sends it")
            << u"تكامل ( 3س^2 + 2س ) من - 1 إلى 1"_qs << ""
            << "( 3*x**2 + 2*x )"
            << "ar" << x << "calculus"
            << "integral" << Limits(std::pair{-1.0, 1.0});
        // Covers both the Unicode minus before an Arabic digit and the ASCII hyphen before a Latin
        // one.
        QTest::newRow("negative limits with the minus sign")
            << u"تكامل س من −٢ إلى -١"_qs << ""
            << "x"
            << "ar" << x << "calculus"
            << "integral" << Limits(std::pair{-2.0, -1.0});
        // The language stays "ar" although the text is all Latin, since mathematics with English
        // instruction words does not count as an English sentence.
        QTest::newRow("english integral limits") << u"integrate x^2 from 0 to 2"_qs << ""
                                                 << "x**2"
                                                 << "ar" << QStringList{} << "calculus"
                                                 << "integral" << Limits(std::pair{0.0, 2.0});
        QTest::newRow("integration keyword") << u"integration of x from 0 to 1"_qs << ""
                                             << "x"
                                             << "ar" << QStringList{} << "calculus"
                                             << "integral" << Limits(std::pair{0.0, 1.0});
        QTest::newRow("limits in typed decimal form") << u"integral of x from 1.0 to 2.5"_qs << ""
                                                      << "x"
                                                      << "ar" << QStringList{} << "calculus"
                                                      << "integral" << Limits(std::pair{1.0, 2.5});
        // The first س only names the unknown. It has to go together with its instruction, or it
        // would stand before the equation as a stray term.
        QTest::newRow("instruction letter removed first") << u"اوجد س من المعادلة 3س+4=2"_qs << ""
                                                          << "3*x+4=2"
                                                          << "ar" << x << "algebra"
                                                          << "" << Limits();
        // The word في multiplies when it stands between numbers; the next row has the same word as
        // the plain preposition, which must vanish with its phrase.
        QTest::newRow("fi between numbers multiplies") << u"٣ في ٤"_qs << ""
                                                       << "3 * 4"
                                                       << "ar" << QStringList{} << "algebra"
                                                       << "" << Limits();
        QTest::newRow("fi before simplest form is narration")
            << u"بسط (س+1)(س+2) في أبسط صورة"_qs << ""
            << "(x+1)*(x+2)"
            << "ar" << x << "algebra"
            << "" << Limits();
        // The word turns into **2 where it stood, so the blank before it stays in the expression.
        QTest::newRow("square word") << u"س تربيع"_qs << ""
                                     << "x **2"
                                     << "ar" << x << "algebra"
                                     << "" << Limits();
        // The root sign becomes a function name, and no multiplication sign may be put between
        // that name and its bracket.
        QTest::newRow("root sign stays a call") << u"√(س+1) = 3"_qs << ""
                                                << "sqrt(x+1) = 3"
                                                << "ar" << x << "algebra"
                                                << "" << Limits();
        QTest::newRow("number before bracket") << u"٢(س+١)"_qs << ""
                                               << "2*(x+1)"
                                               << "ar" << x << "algebra"
                                               << "" << Limits();
        // A story with numbers is passed on word for word, with no letters mapped to unknowns and
        // no narration removed.
        QTest::newRow("word problem")
            << u"اشترى أحمد 3 أقلام بسعر 5 ريال"_qs << "" << u"اشترى أحمد 3 أقلام بسعر 5 ريال"_qs
            << "ar" << QStringList{} << "word_problem"
            << "" << Limits();
        QTest::newRow("english equation") << u"solve 2x + 3 = 7"_qs << ""
                                          << "2*x + 3 = 7"
                                          << "ar" << QStringList{} << "algebra"
                                          << "" << Limits();
        // With no calculus keyword in the text, the caller's hint decides the type; the row after
        // this one shows that a keyword wins over the hint.
        QTest::newRow("hint gives the type") << u"x^2 + 2x"_qs << "geometry"
                                             << "x**2 + 2*x"
                                             << "ar" << QStringList{} << "geometry"
                                             << "" << Limits();
        QTest::newRow("calculus keyword beats the hint") << u"مشتقة x^3"_qs << "factor"
                                                         << "x**3"
                                                         << "ar" << QStringList{} << "calculus"
                                                         << "derivative" << Limits();
        // Between two equations the conjunction becomes a comma, which keeps them apart as a
        // system of two.
        QTest::newRow("waw between equations separates them")
            << u"س + ص = ٥ و س - ص = ١"_qs << ""
            << "x + y = 5, x - y = 1"
            << "ar" << QStringList{"x", "y"} << "algebra"
            << "" << Limits();
        QTest::newRow("and between equations separates them") << u"x + y = 5 and x - y = 1"_qs << ""
                                                              << "x + y = 5, x - y = 1"
                                                              << "ar" << QStringList{} << "algebra"
                                                              << "" << Limits();
        QTest::newRow("function with a blank is applied") << u"sin x = 0.5"_qs << ""
                                                          << "sin(x) = 0.5"
                                                          << "ar" << QStringList{} << "algebra"
                                                          << "" << Limits();
        // The coefficient stays outside the call and a number glued to the argument goes inside:
        // 2sin x gives 2*sin(x), cos 2x gives cos(2*x).
        QTest::newRow("number before function with a blank") << u"2sin x + cos 2x"_qs << ""
                                                             << "2*sin(x) + cos(2*x)"
                                                             << "ar" << QStringList{} << "algebra"
                                                             << "" << Limits();
        // Only the word lim leaves. The target x->oo must stay in the expression, and no
        // multiplication sign may join it to the 1/x before it.
        QTest::newRow("limit target survives") << u"lim 1/x x->oo"_qs << ""
                                               << "1/x x->oo"
                                               << "ar" << QStringList{} << "calculus"
                                               << "limit" << Limits();
        QTest::newRow("arabic limit of sin(x)/x") << u"نهاية sin(x)/x x->0"_qs << ""
                                                  << "sin(x)/x x->0"
                                                  << "ar" << QStringList{} << "calculus"
                                                  << "limit" << Limits();
        QTest::newRow("factor instruction removed") << u"حلل 6س + 9"_qs << ""
                                                    << "6*x + 9"
                                                    << "ar" << x << "algebra"
                                                    << "" << Limits();
        QTest::newRow("expand instruction removed") << u"انشر (س+1)^2"_qs << ""
                                                    << "(x+1)**2"
                                                    << "ar" << x << "algebra"
                                                    << "" << Limits();
        // The two terms stay apart by a blank. A sign between them would turn the pair 6*x and 9*x
        // into one product.
        QTest::newRow("gcf abbreviation removed") << u"ق.م.أ للحدين 6س و 9س"_qs << ""
                                                  << "6*x 9*x"
                                                  << "ar" << x << "algebra"
                                                  << "" << Limits();
        // Several removable phrases share words here, so taking out one must not leave a remnant
        // of another.
        QTest::newRow("overlapping instruction phrases removed")
            << u"أخرج العامل المشترك من 4س + 8"_qs << ""
            << "4*x + 8"
            << "ar" << x << "algebra"
            << "" << Limits();
        QTest::newRow("english instruction removed") << u"Factor x^2 - 4"_qs << ""
                                                     << "x**2 - 4"
                                                     << "ar" << QStringList{} << "algebra"
                                                     << "" << Limits();
        // The letters of ست also occur inside مستطيل, so replacing number words anywhere in the
        // text would break the first word.
        QTest::newRow("number word inside a longer word stays")
            << u"مستطيل طوله ست"_qs << "" << u"مستطيل طوله 6"_qs << "ar" << QStringList{}
            << "algebra"
            << "" << Limits();
        // The operator is read as a whole and removed; taken as a fraction it would put d and dx
        // into the expression.
        QTest::newRow("derivative operator d/dx") << u"d/dx x^3"_qs << ""
                                                  << "x**3"
                                                  << "ar" << QStringList{} << "calculus"
                                                  << "derivative" << Limits();
        QTest::newRow("derivative operator in Arabic letters")
            << u"د/دس (س^2 + 1)"_qs << ""
            << "(x**2 + 1)"
            << "ar" << QStringList{u"x"_qs} << "calculus"
            << "derivative" << Limits();
        // The marks U+200F and U+200E are invisible but count as characters. They leave the
        // expression yet stay in raw_text, because trimmed() removes only white space.
        QTest::newRow("direction marks ignored") << u"\u200F2x = 4\u200E"_qs << ""
                                                 << "2*x = 4"
                                                 << "ar" << QStringList{} << "algebra"
                                                 << "" << Limits();
    }
    void parse_examples() {
        QFETCH(QString, input);
        QFETCH(QString, hint);
        QFETCH(QString, expression);
        QFETCH(QString, language);
        QFETCH(QStringList, variables);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(Limits, limits);
        const Problem p = ArabicMathParser().parse(input, hint);
        // Checked first so that a rejected input fails with the parser's own message and not with
        // a puzzling empty field.
        QVERIFY2(p.parsed_successfully, qPrintable(p.error));
        // Only the outer blanks may be missing from the raw text; all rewriting has to show in
        // expression alone.
        QCOMPARE(p.raw_text, input.trimmed());
        QCOMPARE(p.expression, expression);
        QCOMPARE(p.language, language);
        QCOMPARE(p.variables, variables);
        QCOMPARE(p.problem_type, type);
        QCOMPARE(p.sub_type, sub_type);
        // The limits are compared exactly, which works because values such as 2.5 and -1.0 have
        // exact binary forms. An empty optional means that no range was given.
        QCOMPARE(p.limits, limits);
    }

    // The second column holds just the beginning of the message, since several messages go on to
    // quote the offending text.
    void rejected_input_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("error_start");
        QTest::newRow("empty") << QString() << u"لم يتم إدخال أي مسألة"_qs;
        QTest::newRow("only blanks") << u"  \t\n "_qs << u"لم يتم إدخال أي مسألة"_qs;
        // Two characters repeated 2500 times make 5000, which is already refused for its length.
        QTest::newRow("5000 characters") << u"س+"_qs.repeated(2500) << u"المسألة طويلة جدا"_qs;
        QTest::newRow("control characters") << u"2x\x01 = 4"_qs << u"تعذر فهم التعبير: "_qs;
        QTest::newRow("unbalanced brackets") << u"((س+1) = 3"_qs << u"تعذر فهم التعبير: "_qs;
        // The brackets are equal in number but close before they open, so comparing the two counts
        // would not be enough.
        QTest::newRow("closing first") << u")س+1( = 3"_qs << u"تعذر فهم التعبير: "_qs;
        QTest::newRow("cyrillic letter") << u"x + ж = 3"_qs << u"تعذر فهم التعبير: "_qs;
        QTest::newRow("chinese") << u"方程 2x=4"_qs << u"تعذر فهم التعبير: "_qs;
        QTest::newRow("emoji") << u"😀 2+3"_qs << u"تعذر فهم التعبير: "_qs;
        // Half of a surrogate pair is built from its code unit, as a string literal cannot
        // properly express it.
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD83D)) + u"2+3"_qs << u"تعذر فهم التعبير: "_qs;
        // Here the quoted text is compared in full, which shows that the user sees the original
        // words again.
        QTest::newRow("words without mathematics")
            << u"مرحبا كيف حالك"_qs << u"تعذر فهم التعبير: مرحبا كيف حالك"_qs;
        // All the words are narration, so nothing is left to compute; that is an error and not an
        // empty success.
        QTest::newRow("only narration") << u"حل المعادلة"_qs << u"تعذر فهم التعبير: "_qs;
        // 1.2.3 is no number. The complaint names the limits, not the expression, so the user
        // knows which part to correct.
        QTest::newRow("limit with two points")
            << u"تكامل س من 1.2.3 إلى 2"_qs << u"تعذر فهم حدود التكامل: "_qs;
    }
    void rejected_input() {
        QFETCH(QString, input);
        QFETCH(QString, error_start);
        const Problem p = ArabicMathParser().parse(input);
        QVERIFY(!p.parsed_successfully);
        QVERIFY2(p.error.startsWith(error_start), qPrintable(p.error));
        // Whatever goes wrong, the user must get an Arabic message.
        QVERIFY(has_arabic(p.error));
        // The message quotes the input, so the control character from the row above has to be
        // dropped before it is shown.
        QVERIFY(!p.error.contains(QChar(0x01)));
    }

    // Every prefix and suffix of the worked examples reads without a crash.
    void prefixes_and_suffixes_never_throw() {
        // The inputs mix limits, a root sign, a limit target, a dotted abbreviation and
        // superscripts, so that cuts fall in the middle of many constructs.
        const QStringList inputs = {u"تكامل س^2 من ٠ إلى ٢"_qs, u"√(س+1) = 3"_qs,
                                    u"lim 1/x x->oo"_qs,        u"اوجد س من المعادلة 3س+4=2"_qs,
                                    u"ق.م.أ للحدين 6س و 9س"_qs, u"x²³ ≠ 3"_qs};
        ArabicMathParser parser;
        for (const QString& s : inputs) {
            // The bound includes size(), so both the empty string and the whole input are parsed.
            // An input of 10 characters has 11 cuts and thus 22 parses.
            for (qsizetype i = 0; i <= s.size(); ++i) {
                const Problem a = parser.parse(s.left(i));
                const Problem b = parser.parse(s.mid(i));
                // A cut may well be unreadable, but then it must say why; an exception escaping
                // from parse would fail the test as well.
                QVERIFY(a.parsed_successfully || !a.error.isEmpty());
                QVERIFY(b.parsed_successfully || !b.error.isEmpty());
            }
        }
    }

    void language_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("language");
        // With no letter to judge by, the answer falls back to Arabic.
        QTest::newRow("no letters") << "2+3"
                                    << "ar";
        // One Arabic letter against one Latin letter; equal counts go to Arabic.
        QTest::newRow("tie is arabic") << u"س x"_qs << "ar";
        QTest::newRow("english sentence") << u"Ahmed bought three pens for 15 riyals"_qs << "en";
        // A single Arabic letter does not outweigh a whole sentence of English words.
        QTest::newRow("english sentence beside an arabic letter")
            << u"Ahmed bought س pens"_qs << "en";
        // Two Arabic-Indic digits against two Latin letters, which would not be a tie if digits
        // were left out of the count.
        QTest::newRow("arabic-indic digits count as arabic") << u"٣٤ xy"_qs << "ar";
        // From here on the Latin letters belong to unknowns, function names or instruction words,
        // and none of them makes the text English.
        QTest::newRow("equation in latin letters") << u"x^2 - 4 = 0"_qs << "ar";
        QTest::newRow("implicit product in latin letters") << u"2x + 3 = 7"_qs << "ar";
        QTest::newRow("derivative written d/dx") << u"d/dx x^3"_qs << "ar";
        QTest::newRow("function names") << u"sinx + sqrt(x) = cos x"_qs << "ar";
        QTest::newRow("statistics asked in english words") << u"mean of 2, 4, 6"_qs << "ar";
        QTest::newRow("instruction in english words") << u"Solve 2x + 3 = 7"_qs << "ar";
        QTest::newRow("integral asked in english words")
            << u"integrate x^2 from 0 to 2"_qs << "ar";
        QTest::newRow("arabic limit of a latin function") << u"نهاية sin(x)/x x->0"_qs << "ar";
    }
    void language() {
        QFETCH(QString, input);
        QFETCH(QString, language);
        QCOMPARE(detect_language(input), language);
    }

    void normalisation_data() {
        add_text_columns();
        // A run of superscripts is one exponent: ²³ gives **23, not **2**3.
        QTest::newRow("superscript run") << u"x²³"_qs << "x**23";
        QTest::newRow("not equal") << u"x ≠ 3"_qs << "x != 3";
        QTest::newRow("caret and signs") << u"2×3÷4−1^2"_qs << "2*3/4-1**2";
        QTest::newRow("dots and dashes") << u"a⋅b·c∗d – e — f"_qs << "a*b*c*d - e - f";
        // The sign alone becomes the bare name, so √x reads sqrtx at this stage; setting the
        // argument apart is not done here.
        QTest::newRow("root and relations") << u"√x ≥ 1 ≤ 2"_qs << "sqrtx >= 1 <= 2";
        // Vowel marks and the stretching stroke carry no meaning for the parser and would keep a
        // word from matching its entry in the word lists.
        QTest::newRow("marks and tatweel removed") << u"بَسِّطْ سـ"_qs << u"بسط س"_qs;
        // A lone exclamation mark is dropped as punctuation while the one in != survives, so the
        // operator has to be told apart from the mark.
        QTest::newRow("arabic punctuation to blanks") << u"س،ص؛ع؟ !x != 1"_qs << u"س ص ع x != 1"_qs;
        QTest::newRow("blank runs") << u"  a \t\n b  "_qs << "a b";
        QTest::newRow("digits") << u"٣٤"_qs << "34";
        QTest::newRow("arabic decimal separator") << u"٠٫٥س"_qs << u"0.5س"_qs;
    }
    void normalisation() { QIRVANO_COMPARE_TEXT_ROW(normalize_text); }

    void number_words_stage_data() {
        add_text_columns();
        // The phrase must be matched as one number, 25; word by word it would give 5 and 20.
        QTest::newRow("phrase") << u"خمسة وعشرون + 1"_qs << u"25 + 1"_qs;
        // Word boundaries decide: ست standing alone turns into 6, the same letters within مستطيل
        // do not.
        QTest::newRow("whole words only") << u"مستطيل طوله ست"_qs << u"مستطيل طوله 6"_qs;
        QTest::newRow("first occurrence only") << u"ثلاثة و ثلاثة"_qs << u"3 و 3"_qs;
    }
    void number_words_stage() { QIRVANO_COMPARE_TEXT_ROW(replace_number_words); }

    void operators_stage_data() {
        add_text_columns();
        // Before مجموع the word for square describes an expression in words, so writing **2 would
        // leave a power without a base.
        QTest::newRow("square of a sum stays a word")
            << u"مربع مجموع حدين"_qs << u"مربع مجموع حدين"_qs;
        QTest::newRow("square with bayna")
            << u"مربع الفرق بين حدين"_qs << u"مربع الفرق بين حدين"_qs;
        QTest::newRow("power word") << u"س تربيع"_qs << u"س **2"_qs;
        // The article in front of the operator is accepted and the two words give a single sign.
        QTest::newRow("multiword with prefix") << u"س الأكبر من 3"_qs << u"س > 3"_qs;
        // The digits stay Arabic-Indic, because this stage touches words only; normalize_text is
        // what converts digits.
        QTest::newRow("fi multiplies") << u"٣ في ٤"_qs << u"٣ * ٤"_qs;
        QTest::newRow("fi before narration noun") << u"في أبسط صورة"_qs << u"في أبسط صورة"_qs;
        QTest::newRow("prefixed operator word") << u"بالمشتقة"_qs << u"diff"_qs;
        // The word carries both a conjunction and an article. Removing one of them does not reach
        // the listed form, so the token is left as it is.
        QTest::newRow("only one prefix comes off") << u"والمشتقة"_qs << u"والمشتقة"_qs;
        QTest::newRow("hamza form") << u"اكبر"_qs << u">"_qs;
        // Letters glued to a digit are not the plain operator word, so the token is not touched.
        QTest::newRow("mixed token stays") << u"3في"_qs << u"3في"_qs;
        // Two blanks and a tab come through as they were: just the word between them is replaced.
        QTest::newRow("blanks kept") << u"1  زائد\t2"_qs << u"1  +\t2"_qs;
        QTest::newRow("waw between words is and") << u"س و ص"_qs << u"س and ص"_qs;
        // The power word needs no blank before its exponent: أس2 gives **2, and in the next row
        // 2أس3 gives 2**3.
        QTest::newRow("power word takes a glued exponent") << u"س أس2"_qs << u"س **2"_qs;
        QTest::newRow("power word between digits") << u"2أس3"_qs << u"2**3"_qs;
        // The letters أس also occur at the end of رأس and inside الأساس, where they must not be
        // read as a power.
        QTest::newRow("power word inside a word stays") << u"رأس الأساس 2"_qs << u"رأس الأساس 2"_qs;
        // This word already brings its own exponent, so a digit glued to it is not taken as
        // another one.
        QTest::newRow("fixed power before a digit stays") << u"مربع2"_qs << u"مربع2"_qs;
        // With no exponent behind it, أس is the product of two letters and has to survive as a
        // term.
        QTest::newRow("power word without an exponent is a term")
            << u"2س + 2ص + أس+أص - أس"_qs << u"2س + 2ص + أس+أص - أس"_qs;
        QTest::newRow("coefficient glued to a term") << u"2أس + 3"_qs << u"2أس + 3"_qs;
        QTest::newRow("negative exponent") << u"س أس -1"_qs << u"س ** -1"_qs;
    }
    void operators_stage() { QIRVANO_COMPARE_TEXT_ROW(replace_operators); }

    void instruction_variables_data() {
        add_text_columns();
        // The blank before the equation is left over on purpose of the comparison: the expected
        // texts here show the raw cut, not a trimmed one.
        QTest::newRow("find x from") << u"أوجد س من 2س=4"_qs << u" 2س=4"_qs;
        // Only the unknown and the words after it go; قيمة stays, with two blanks where the cut
        // was made.
        QTest::newRow("x from the equation") << u"قيمة س من المعادلة 2س=4"_qs << u"قيمة  2س=4"_qs;
        QTest::newRow("find x at the end") << u"2س=4 جد س "_qs << u"2س=4 "_qs;
        QTest::newRow("longer instruction word") << u"لنوجد ص من 2ص=4"_qs << u"لنو 2ص=4"_qs;
        // The condition إذا كان remains for a later stage; the cut ends at the unknown.
        QTest::newRow("value of x if") << u"أوجد قيمة س إذا كان 2س=4"_qs << u" إذا كان 2س=4"_qs;
        QTest::newRow("value of x before a colon") << u"اوجد قيمة س: 2س=4"_qs << u": 2س=4"_qs;
        // The sign stands where في was, since replace_operators writes that word as *. It has to
        // leave with the unknown, or the equation would begin with a multiplication.
        QTest::newRow("x in the equation")
            << u"أوجد قيمة س * المعادلة 2س=4"_qs << u" المعادلة 2س=4"_qs;
        // Another letter follows, so س may be a factor of س ص and not just the name of what is
        // sought; the text stays whole.
        QTest::newRow("value of x with a term after it stays")
            << u"احسب قيمة س ص"_qs << u"احسب قيمة س ص"_qs;
    }
    void instruction_variables() { QIRVANO_COMPARE_TEXT_ROW(_strip_instruction_variables); }

    void narration_data() {
        add_text_columns();
        // Three things hide the listed word at once: the doubling mark, the attached pronoun and
        // the colon. All must come off before it matches.
        QTest::newRow("shadda pronoun and colon") << u"بسّطه: 2x"_qs << "2x";
        QTest::newRow("waw prefix") << u"والمعادلة x"_qs << "x";
        // The same word as in the row above with another conjunction in front, and this one is not
        // taken off.
        QTest::newRow("fa prefix first") << u"فالمعادلة x"_qs << u"فالمعادلة x"_qs;
        QTest::newRow("member itself") << u"لأوجد x"_qs << "x";
        QTest::newRow("hamza form") << u"أوجدوا x"_qs << "x";
        QTest::newRow("mathematics stays")
            << u"2x = 6 x**2 sqrt(x)"_qs << u"2x = 6 x**2 sqrt(x)"_qs;
        QTest::newRow("capital at the start of a sentence") << u"Solve Find x"_qs << u"x"_qs;
        // A conjunction by itself is kept, since it may separate two unknowns or equations.
        QTest::newRow("lone waw stays") << u"x و y"_qs << u"x و y"_qs;
        // These keywords name the kind of task and not a value, so they leave the expression;
        // those in the next row still carry meaning for it and stay.
        QTest::newRow("operator keywords leave") << u"diff integrate limit and or x"_qs << "x";
        QTest::newRow("other keywords stay") << u"sqrt area mean"_qs << u"sqrt area mean"_qs;
        QTest::newRow("empty") << ""
                               << "";
    }
    void narration() { QIRVANO_COMPARE_TEXT_ROW(strip_narration); }

    void leading_labels_data() {
        add_text_columns();
        QTest::newRow("colon left by an instruction") << ": 6x + 9"
                                                      << "6x + 9";
        QTest::newRow("colon glued to the mathematics") << ":6x + 9"
                                                        << "6x + 9";
        // A single letter before a colon names the unknown and is dropped, whereas f(x) before a
        // colon, further down, counts as mathematics and stays.
        QTest::newRow("named unknown before a colon") << "x: 2x = 4"
                                                      << "2x = 4";
        // Labels are removed repeatedly: first the word, then the x: that it uncovered.
        QTest::newRow("two labels") << u"تمرين: x: 2x = 4"_qs << "2x = 4";
        // A digit before the colon makes it a ratio, so 3:4 must not shrink to 4.
        QTest::newRow("a ratio keeps its colon") << "3:4"
                                                 << "3:4";
        QTest::newRow("mathematics before a colon stays") << "f(x): x + 1"
                                                          << "f(x): x + 1";
        // Removing the label here would leave an empty text, so it is kept.
        QTest::newRow("nothing after the colon") << u"حلل:"_qs << u"حلل:"_qs;
    }
    void leading_labels() { QIRVANO_COMPARE_TEXT_ROW(_strip_leading_labels); }

    void token_forms() {
        // Three forms of alef fold into the bare one and the final ى into ي, so that common
        // spelling variants compare equal.
        QCOMPARE(_normalize_hamza(u"أإآى"_qs), u"اااي"_qs);
        QCOMPARE(_strip_ignorable_prefix(u"بالمعادلة"_qs), u"معادلة"_qs);
        // A token that is nothing but a prefix ends up empty, and callers have to be ready for
        // that.
        QCOMPARE(_strip_ignorable_prefix(u"و"_qs), QString());
        // The order matters: the word as typed, its folded spelling, then the same two without the
        // prefix, so closer forms come first.
        QCOMPARE(_apply_prefixes(u"وأكبر"_qs),
                 (QStringList{u"وأكبر"_qs, u"واكبر"_qs, u"أكبر"_qs, u"اكبر"_qs}));
        // With no prefix to remove there are two candidates. They are equal here, as folding
        // changes nothing, and the duplicate is kept.
        QCOMPARE(_apply_prefixes(u"سين"_qs), (QStringList{u"سين"_qs, u"سين"_qs}));
        QCOMPARE(_remove_shadda(u"بسّط"_qs), u"بسط"_qs);
        QCOMPARE(_strip_trailing_punct(u"س:.!"_qs), u"س"_qs);
        QCOMPARE(_strip_object_pronoun(u"صورتها"_qs), u"صورت"_qs);
        // The token is too short to lose its ending: one letter would remain. بسطه below is long
        // enough and does lose it.
        QCOMPARE(_strip_object_pronoun(u"به"_qs), u"به"_qs);
        QCOMPARE(_strip_object_pronoun(u"بسطه"_qs), u"بسط"_qs);
        // The sizes of the word tables are fixed so that a lost or doubled entry is noticed; a
        // deliberate change to a table must update its number here.
        QCOMPARE(cleanup_words().size(), 213);
        QCOMPARE(narration_nouns().size(), 18);
        QCOMPARE(ignorable_prefixes().size(), 24);
    }

    void implicit_multiplication_data() {
        add_text_columns();
        QTest::newRow("digit blank letter") << "2 x"
                                            << "2*x";
        QTest::newRow("letter blank bracket") << "x (x+1)"
                                              << "x*(x+1)";
        // Matching resumes after b, so b cannot also be the left side of a second product and the
        // blank before c stays.
        QTest::newRow("matches do not overlap") << "a b c"
                                                << "a*b c";
        QTest::newRow("digit letter") << "3x"
                                      << "3*x";
        QTest::newRow("bracket digit") << "(x+1)2"
                                       << "(x+1)*2";
        QTest::newRow("digit bracket") << "2(x+1)"
                                       << "2*(x+1)";
        QTest::newRow("letter bracket") << "x(x + 1)"
                                        << "x*(x + 1)";
        QTest::newRow("brackets") << "(a)(b)"
                                  << "(a)*(b)";
        // A name on the function list keeps its bracket as a call, unlike the single letter in x(x
        // + 1), which is multiplied.
        QTest::newRow("function call stays") << "sqrt(x + 1)"
                                             << "sqrt(x + 1)";
        QTest::newRow("function call with blank stays") << "arccos (x)"
                                                        << "arccos (x)";
        // The bracket is added instead of a product: ln x is ln(x), not ln*x.
        QTest::newRow("function and a blank") << "ln x"
                                              << "ln(x)";
        // A function name cannot serve as the argument of another, so the pair is treated as two
        // factors.
        QTest::newRow("function name is no argument") << "sin cos"
                                                      << "sin*cos";
        // The x before the arrow begins the limit target. A sign in the blank would give x*x->0
        // and destroy it.
        QTest::newRow("limit target") << "sin(x)/x x->0"
                                      << "sin(x)/x x->0";
        QTest::newRow("limit target after a digit") << "2 x->0"
                                                    << "2 x->0";
    }
    void implicit_multiplication() { QIRVANO_COMPARE_TEXT_ROW(insert_implicit_multiplication); }

    void word_problem_test_data() {
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QString>("stripped");
        QTest::addColumn<bool>("word_problem");
        const QString text = u"اشترى أحمد 3 أقلام بسعر 5"_qs;
        // The row meets all conditions: a digit, enough words, a cue word and no equality. The
        // rows below break them in turn, with six words passing here and four being too few.
        QTest::newRow("all four hold") << text << text << true;
        QTest::newRow("no digit") << u"اشترى أحمد أقلام بسعر رخيص"_qs << text << false;
        QTest::newRow("four words") << u"اشترى أحمد 3 أقلام"_qs << text << false;
        QTest::newRow("no cue") << u"لدى أحمد 3 أقلام زرق"_qs << text << false;
        // The equals sign is looked for in the stripped text, while the last row puts the word for
        // equals into the normalized one, so both arguments count.
        QTest::newRow("equals sign") << text << u"x = 3"_qs << false;
        QTest::newRow("equals word") << text + u" يساوي"_qs << text << false;
    }
    void word_problem_test() {
        QFETCH(QString, normalized);
        QFETCH(QString, stripped);
        QFETCH(bool, word_problem);
        QCOMPARE(_looks_like_word_problem(normalized, stripped), word_problem);
    }

    void calculus_hints_data() {
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<QString>("hint");
        // Both keywords are present and the derivative is chosen, so the order in which the kinds
        // are tried is part of the behaviour.
        QTest::newRow("derivative first") << "diff integrate x"
                                          << "derivative";
        QTest::newRow("case-insensitive") << "Integral x"
                                          << "integral";
        // A longer word that merely begins with limit gives no hint; an empty string means none
        // was found.
        QTest::newRow("whole word") << "limits x"
                                    << "";
        QTest::newRow("lim") << "lim x"
                             << "limit";
        QTest::newRow("integral sign") << u"∫ x dx"_qs << "integral";
        QTest::newRow("none") << "x + 1"
                              << "";
    }
    void calculus_hints() {
        QFETCH(QString, normalized);
        QFETCH(QString, hint);
        QCOMPARE(calculus_hint(normalized), hint);
    }

    void expression_reader() {
        // An empty function clears the reader, and parse_expression then has to throw a ValueError
        // rather than call it.
        set_expression_reader({});
        try {
            parse_expression(u"x+1"_qs);
            QFAIL("no reader must fail");
        } catch (const ValueError& e) {
            QCOMPARE(e.message(), u"تعذر فهم التعبير: x+1"_qs);
        }
        set_expression_reader([](const QString& t) -> QString {
            if (t.contains(u'(')) throw std::runtime_error("English failure text");
            return t + u"!"_qs;
        });
        QCOMPARE(parse_expression(u"x"_qs), u"x!"_qs);
        try {
            parse_expression(u"(x"_qs);
            QFAIL("a failing reader must fail");
        } catch (const ValueError& e) {
            // The English text of the inner exception must not reach the user; the message is the
            // Arabic one followed by the expression, just as when no reader is set.
            QCOMPARE(e.message(), u"تعذر فهم التعبير: (x"_qs);
        }
        // The setting outlives this test, so it is put back to empty for whatever runs afterwards
        // in the same process.
        set_expression_reader({});
    }
};

// No GUI application is needed, since only strings and parsed values are compared.
QTEST_GUILESS_MAIN(TestArabicParser)
#include "test_arabic_parser.moc"
