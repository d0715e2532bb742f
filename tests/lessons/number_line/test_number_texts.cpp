// The texts of the number-line lessons, from their worked examples: number words, the
// questions about numbers, the list reader and the ordering, adding and subtracting on the
// line, and signed multiplication.
#include <QTest>

#include "core/errors.h"
#include "lessons/number_line/integer_ordering.h"
#include "lessons/number_line/line_operations.h"
#include "lessons/number_line/number_questions.h"
#include "lessons/number_line/number_words.h"
#include "lessons/number_line/signed_multiplication.h"

using namespace qirvano;
using namespace qirvano::number_line;

namespace {

// Keeps the steps in spoken order, so one comparison against a list checks wording, order and
// number of steps together.
QStringList texts_of(const QList<LessonStep>& steps) {
    QStringList out;
    for (const LessonStep& s : steps) out << s.text;
    return out;
}

// The key ties a step to what the board marks while it is said. Its type differs by lesson: a
// number in the question lesson, a position in the ordering, a word in the operations. A step
// without a mark has an invalid QVariant, and the expected lists must hold one in that place.
QVariantList keys_of(const QList<LessonStep>& steps) {
    QVariantList out;
    for (const LessonStep& s : steps) out << s.key;
    return out;
}

// These choices go into the lesson as their Arabic texts, not as indexes, and some come back
// inside the expected sentences. A changed letter here would alter both the input and the
// expectation.
const QString WHOLE = QStringLiteral("الأعداد الكلية");
const QString INTEGERS = QStringLiteral("الأعداد الصحيحة");
const QString BETWEEN = QStringLiteral("بين العددين");
const QString FROM_TO = QStringLiteral("من العدد إلى العدد");
const QString GREATER_LESS = QStringLiteral("أكبر من وأصغر من");
const QString ALL = QStringLiteral("كل الأعداد");
const QString EVEN = QStringLiteral("الأعداد الزوجية فقط");
const QString ODD = QStringLiteral("الأعداد الفردية فقط");
// A QString rather than a QChar, so that adding a plain literal to it builds a string.
const QString RLM = QString(QChar(0x200F));

}  // namespace

// The expected texts are compared character for character. The hyphen of a negative number and the
// longer minus U+2212 of a subtraction look alike but are different characters, as are the Arabic
// and the Latin comma, so they must not be swapped when a row is edited.
class TestNumberTexts : public QObject {
    Q_OBJECT
private slots:
    void spoken_numbers_data() {
        // A row's values must have exactly the column's type, hence the LL on each number. Bare
        // literals are accepted in the QString column because QTest turns them into QString
        // itself.
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("zero") << 0LL << "صفر";
        QTest::newRow("two") << 2LL << "اثنان";
        QTest::newRow("eleven") << 11LL << "أحد عشر";
        QTest::newRow("twelve") << 12LL << "اثنا عشر";
        QTest::newRow("twenty") << 20LL << "عشرون";
        QTest::newRow("minus three") << -3LL << "سالب ثلاثة";
        QTest::newRow("minus twenty") << -20LL << "سالب عشرون";
        // Words end at twenty; from there on the digits are spoken. The word for minus stays a
        // word in both cases, so -20 is said wholly in words and -25 as that word followed by 25.
        QTest::newRow("beyond twenty in digits") << 72LL << "72";
        QTest::newRow("minus twenty-five") << -25LL << "سالب 25";
        QTest::newRow("four hundred") << 400LL << "400";
    }
    void spoken_numbers() {
        QFETCH(qlonglong, value);
        QFETCH(QString, spoken);
        QCOMPARE(spoken_number(value), spoken);
    }

    void number_words_up_to_twenty() {
        const QStringList words{
            "صفر",       "واحد",     "اثنان",   "ثلاثة",    "أربعة",      "خمسة",     "ستة",
            "سبعة",      "ثمانية",   "تسعة",    "عشرة",     "أحد عشر",    "اثنا عشر", "ثلاثة عشر",
            "أربعة عشر", "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر", "تسعة عشر", "عشرون"};
        // The list holds 21 words and the index is the number itself, so a word inserted or
        // dropped in the middle shifts all those after it.
        for (int v = 0; v <= 20; ++v) QCOMPARE(arabic_number_word(v), words[v]);
    }

    void list_texts() {
        QCOMPARE(list_text({3, 4, 5, 6}), QStringLiteral("3، 4، 5، 6"));
        QCOMPARE(list_text({-4, 2}), QStringLiteral("-4، 2"));
        // An empty list gives a sentence instead of an empty text, so the answer line can take the
        // result as it is.
        QCOMPARE(list_text({}), QStringLiteral("لا يوجد عدد يحقق الشرط"));
    }

    void questions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<int>>("answers");
        QTest::newRow("the initial inputs")
            << WHOLE << BETWEEN << 2 << 7 << ALL << "أوجد كل الأعداد من الأعداد الكلية بين 2 و 7."
            << QList<int>{3, 4, 5, 6};
        // The bounds are put in order before the question is worded, so 7 and 2 read and answer
        // exactly like 2 and 7.
        QTest::newRow("bounds in reverse order")
            << WHOLE << BETWEEN << 7 << 2 << ALL << "أوجد كل الأعداد من الأعداد الكلية بين 2 و 7."
            << QList<int>{3, 4, 5, 6};
        // There are no negative whole numbers, so -3 becomes 0 and the question is worded with the
        // raised bound. Between excludes both ends, which leaves 1 to 4; the from-to row below
        // keeps 0 and 5 as well.
        QTest::newRow("whole numbers raise a negative bound")
            << WHOLE << BETWEEN << -3 << 5 << ALL << "أوجد كل الأعداد من الأعداد الكلية بين 0 و 5."
            << QList<int>{1, 2, 3, 4};
        QTest::newRow("from-to takes the ends")
            << WHOLE << FROM_TO << -3 << 5 << ALL << "أوجد كل الأعداد من الأعداد الكلية من 0 إلى 5."
            << QList<int>{0, 1, 2, 3, 4, 5};
        // Only the lower bound is raised: -5 becomes 0 while -2 stays. The bounds are then
        // crossed, and the lesson has to give an empty list. They must not be put in order again
        // after the raising, or -1 would appear as an answer.
        QTest::newRow("whole numbers with both bounds negative")
            << WHOLE << GREATER_LESS << -5 << -2 << ALL
            << "أوجد كل الأعداد من الأعداد الكلية الأكبر من 0 والأصغر من -2." << QList<int>{};
        QTest::newRow("neighbours, exclusive")
            << INTEGERS << BETWEEN << 3 << 4 << ALL
            << "أوجد كل الأعداد من الأعداد الصحيحة بين 3 و 4." << QList<int>{};
        // With the ends included, equal bounds still hold one number; an exclusive condition on
        // the same bounds would hold none.
        QTest::newRow("equal bounds, from-to")
            << INTEGERS << FROM_TO << 4 << 4 << ALL
            << "أوجد كل الأعداد من الأعداد الصحيحة من 4 إلى 4." << QList<int>{4};
        // The negative odd numbers matter here: in C++ -5 % 2 is -1, so a test for a remainder of
        // 1 would lose -5, -3 and -1.
        QTest::newRow("odd integers") << INTEGERS << FROM_TO << -5 << 5 << ODD
                                      << "أوجد الأعداد الفردية فقط من الأعداد الصحيحة من -5 إلى 5."
                                      << QList<int>{-5, -3, -1, 1, 3, 5};
        QTest::newRow("even integers") << INTEGERS << FROM_TO << -5 << 5 << EVEN
                                       << "أوجد الأعداد الزوجية فقط من الأعداد الصحيحة من -5 إلى 5."
                                       << QList<int>{-4, -2, 0, 2, 4};
    }
    void questions() {
        QFETCH(QString, kind);
        QFETCH(QString, condition);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, property);
        QFETCH(QString, question);
        QFETCH(QList<int>, answers);
        const NumberQuestion q = work_out_question({kind, condition, first, second, property});
        QCOMPARE(q.question, question);
        QCOMPARE(q.answers, answers);
        // From-to is the one condition that takes the ends; between and greater-less both leave
        // them out and differ just in wording.
        QCOMPARE(q.include_ends, condition == FROM_TO);
        const BuiltLesson lesson = question_lesson({kind, condition, first, second, property}, q);
        // Four steps are fixed: the task, the two ends, the search and the conclusion. Each answer
        // adds one between the search and the conclusion, so six answers make ten steps.
        QCOMPARE(lesson.steps.size(), 4 + answers.size());
        QCOMPARE(lesson.question, QStringLiteral("السؤال: ") + question);
    }

    void the_initial_question_step_by_step() {
        const QuestionInputs in{WHOLE, BETWEEN, 2, 7, ALL};
        const BuiltLesson lesson = question_lesson(in, work_out_question(in));
        QCOMPARE(
            texts_of(lesson.steps),
            (QStringList{"نريد إيجاد الأعداد الكلية من 2 إلى 7.",
                         "نحدد العدد 2 والعدد 7 على خط الأعداد. لا نأخذ العددين 2 و7 لأنه مذكور في "
                         "السؤال بين العددين.",
                         "نبحث عن كل الأعداد الموجودة داخل المجال.", "لدينا العدد ثلاثة.",
                         "لدينا العدد أربعة.", "لدينا العدد خمسة.", "لدينا العدد ستة.",
                         "إذن الأعداد هي: 3، 4، 5، 6."}));
        // The key of an answer step is the number itself, 3 to 6 here, not its place in the list.
        // The three opening steps and the conclusion have none.
        QCOMPARE(keys_of(lesson.steps),
                 (QVariantList{QVariant(), QVariant(), QVariant(), 3, 4, 5, 6, QVariant()}));
        QCOMPARE(lesson.answer, QStringLiteral("الإجابة: 3، 4، 5، 6"));
    }

    void the_property_sentence_says_only_once_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("even") << EVEN << "نبحث داخل المجال عن الأعداد الزوجية فقط.";
        QTest::newRow("odd") << ODD << "نبحث داخل المجال عن الأعداد الفردية فقط.";
        QTest::newRow("all") << ALL << "نبحث عن كل الأعداد الموجودة داخل المجال.";
    }
    void the_property_sentence_says_only_once() {
        QFETCH(QString, property);
        QFETCH(QString, sentence);
        const QuestionInputs in{INTEGERS, FROM_TO, -5, 5, property};
        const BuiltLesson lesson = question_lesson(in, work_out_question(in));
        QCOMPARE(lesson.steps[2].text, sentence);
        // With all numbers wanted, the opening names just the kind of number; with even or odd it
        // names the property first and then the kind. The word for only is already part of the
        // property's text, so the sentences must not add it again.
        QCOMPARE(lesson.steps[0].text,
                 property == ALL ? QStringLiteral("نريد إيجاد الأعداد الصحيحة من -5 إلى 5.")
                                 : QStringLiteral("نريد إيجاد ") + property +
                                       QStringLiteral(" من الأعداد الصحيحة من -5 إلى 5."));
    }

    void edges_by_condition_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("first_step");
        QTest::addColumn<QString>("second_step");
        QTest::newRow("from-to") << FROM_TO << "نريد إيجاد الأعداد الصحيحة من 3 إلى 4."
                                 << "نحدد العدد 3 والعدد 4 على خط الأعداد. نأخذ هذين العددين "
                                    "الموجودين عند الطرفين، لأنه مذكور في السؤال: من العدد إلى "
                                    "العدد.";
        QTest::newRow("greater and less")
            << GREATER_LESS << "نريد إيجاد الأعداد الصحيحة الأكبر من 3 والأصغر من 4."
            << "نحدد العدد 3 والعدد 4 على خط الأعداد. لا نأخذ هذين العددين الموجودين عند "
               "الطرفين، لأن المطلوب أكبر من الأول وأصغر من الثاني.";
    }
    // The same bounds 3 and 4 are used for both conditions, so the differences in the texts come
    // from the condition alone. The second step must give the reason that fits it: the ends are
    // taken for from-to and left out for greater-less.
    void edges_by_condition() {
        QFETCH(QString, condition);
        QFETCH(QString, first_step);
        QFETCH(QString, second_step);
        const QuestionInputs in{INTEGERS, condition, 3, 4, ALL};
        const BuiltLesson lesson = question_lesson(in, work_out_question(in));
        QCOMPARE(lesson.steps[0].text, first_step);
        QCOMPARE(lesson.steps[1].text, second_step);
    }

    void no_answer() {
        const QuestionInputs in{INTEGERS, BETWEEN, 3, 4, ALL};
        const BuiltLesson lesson = question_lesson(in, work_out_question(in));
        // The conclusion is replaced, not dropped, when nothing fits, so the count stays at the
        // four fixed steps. Its sentence is worded differently from the answer line.
        QCOMPARE(lesson.steps.size(), 4);
        QCOMPARE(lesson.steps.last().text, QStringLiteral("لا يوجد عدد داخل المجال يحقق الشرط."));
        QCOMPARE(lesson.answer, QStringLiteral("الإجابة: لا يوجد عدد يحقق الشرط"));
    }

    void all_integers_from_minus_twenty_to_twenty() {
        const QuestionInputs in{INTEGERS, FROM_TO, -20, 20, ALL};
        const BuiltLesson lesson = question_lesson(in, work_out_question(in));
        // 41 integers and the four fixed steps make 45. The numbers take indexes 3 to 43, from -20
        // to 20, and the conclusion is at 44.
        QCOMPARE(lesson.steps.size(), 45);
        QCOMPARE(lesson.steps[3].text, QStringLiteral("لدينا العدد سالب عشرون."));
        QCOMPARE(lesson.steps[43].text, QStringLiteral("لدينا العدد عشرون."));
    }

    void parsed_lists_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("values");
        // The minus here is U+2212, with Arabic-Indic digits; the reader takes it just like the
        // hyphen in the other rows.
        QTest::newRow("the placeholder's example") << "−٤، ٢، ٧" << QList<int>{-4, 2, 7};
        // Both commas, both semicolons and blanks separate numbers, in any mixture. The repeated 3
        // stays and the typed order is kept, since sorting is left to ordering_lesson.
        QTest::newRow("mixed separators") << "5, 3; 3؛ -1" << QList<int>{5, 3, 3, -1};
        // The direction mark is dropped, and several separators in a row or one at the end do not
        // make an empty number.
        QTest::newRow("marks and blanks") << RLM + "3،  -4، " << QList<int>{3, -4};
        QTest::newRow("extended Arabic-Indic digits") << "۱۲ ۳" << QList<int>{12, 3};
        QTest::newRow("the ends of the range") << "-20 20" << QList<int>{-20, 20};
        // Leading zeros do not change a value, and -0 is read as plain 0.
        QTest::newRow("leading zeros") << "007 -0" << QList<int>{7, 0};
    }
    void parsed_lists() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, values);
        QCOMPARE(parse_integers(typed), values);
    }

    void list_errors_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Four messages for four causes: nothing to read, a piece that is no integer, a single
        // number, and a number outside -20 to 20. The first and the third differ only in the
        // advice on separating with a comma, so they are easily mistaken for each other.
        const QString none = "اكتب عددين صحيحين على الأقل، وافصل بينهما بفاصلة.";
        const QString not_integer = "اكتب أعدادًا صحيحة فقط، مثل: -3، 0، 5.";
        const QString too_few = "اكتب عددين صحيحين على الأقل.";
        const QString too_large = "اكتب أعدادًا بين -20 و20 كي تظهر بوضوح على خط الأعداد.";
        QTest::newRow("empty") << "" << none;
        QTest::newRow("only separators and marks") << RLM + " ،؛ ,; " << none;
        // The point is not a separator; otherwise 2.5 would be read quietly as 2 and 5.
        QTest::newRow("a decimal") << "2.5 3" << not_integer;
        QTest::newRow("a plus sign") << "+5 3" << not_integer;
        QTest::newRow("a letter") << "x" << not_integer;
        // The blank separates the minus from the 3, which leaves a sign without digits. It is
        // refused rather than joined to the next number.
        QTest::newRow("a lone minus") << "- 3" << not_integer;
        // The en dash looks like a minus but is not taken as one; just the hyphen and U+2212 are.
        QTest::newRow("another dash") << "–3 4" << not_integer;
        // Unicode counts the superscript as a number character but not as a decimal digit, so a
        // test for any number character would let it through.
        QTest::newRow("a superscript") << "²3 4" << not_integer;
        QTest::newRow("one number") << "7" << too_few;
        QTest::newRow("too large") << "25 3" << too_large;
        QTest::newRow("too small") << "-21 3" << too_large;
        // A number of any length is too large, never a wrapped value that looks in range.
        QTest::newRow("twenty digits") << "99999999999999999999 3" << too_large;
        // 4294967299 is 2³² + 3, so cut to 32 bits it would be 3 and pass the range check. The
        // twenty nines above go beyond 64 bits as well, so a wider integer type alone would not be
        // enough.
        QTest::newRow("wraps to a small value in 32 bits") << "4294967299 3" << too_large;
    }
    void list_errors() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        try {
            parse_integers(typed);
            // Reached only when the text was accepted. An exception of another type is not caught
            // here and fails the test too.
            QFAIL("no error");
        } catch (const ValueError& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // Every prefix and suffix of the examples only ever reads or fails with a message.
    void every_prefix_and_suffix_reads_or_fails_cleanly() {
        for (const QString& text : {QStringLiteral("−٤، ٢، ٧"), QStringLiteral("5, 3; 3؛ -1"),
                                    QStringLiteral("99999999999999999999 3")}) {
            // The end is included so that the empty piece and the whole text both take part. Cuts
            // in between leave pieces such as a lone minus, a trailing separator or a shorter run
            // of nines.
            for (int i = 0; i <= text.size(); ++i) {
                for (const QString& piece : {text.left(i), text.mid(i)}) {
                    try {
                        parse_integers(piece);
                    } catch (const ValueError& e) {
                        QVERIFY(!e.message().isEmpty());
                    }
                }
            }
        }
    }

    void ordering_ascending() {
        // The second argument is the direction: 0 from smallest to largest, 1 from largest to
        // smallest. It also decides at which end of the line the second step starts.
        const OrderingLesson lesson = ordering_lesson({-4, 2, 7}, 0);
        QCOMPARE(lesson.ordered, (QList<int>{-4, 2, 7}));
        QCOMPARE(
            texts_of(lesson.texts.steps),
            (QStringList{"نريد ترتيب الأعداد: -4، 2، 7. المطلوب هو الترتيب من الأصغر إلى الأكبر.",
                         "نضع الأعداد على خط الأعداد. العدد الذي يقع إلى اليسار أصغر، لذلك "
                         "نبدأ من أقصى اليسار.",
                         "أول عدد هو سالب أربعة.", "ثم العدد اثنان.", "ثم العدد سبعة.",
                         "إذن الترتيب الصحيح هو: -4، 2، 7."}));
        // Here the key is the place in the ordered list, 0 to 2, and not the value as in the
        // question lesson.
        QCOMPARE(keys_of(lesson.texts.steps),
                 (QVariantList{QVariant(), QVariant(), 0, 1, 2, QVariant()}));
        QCOMPARE(lesson.texts.question,
                 QStringLiteral("السؤال: رتّب الأعداد الصحيحة -4، 2، 7 من الأصغر إلى الأكبر."));
        QCOMPARE(lesson.texts.answer, QStringLiteral("الترتيب: -4، 2، 7"));
    }

    void ordering_descending_keeps_duplicates() {
        const OrderingLesson lesson = ordering_lesson({5, 3, 3, -1}, 1);
        QCOMPARE(lesson.ordered, (QList<int>{5, 3, 3, -1}));
        // Two opening steps, one for each of the four numbers and the conclusion make seven;
        // merging the equal threes would leave six.
        QCOMPARE(lesson.texts.steps.size(), 7);
        QCOMPARE(lesson.texts.steps[1].text,
                 QStringLiteral("نضع الأعداد على خط الأعداد. العدد الذي يقع إلى اليمين أكبر، "
                                "لذلك نبدأ من أقصى اليمين."));
        QCOMPARE(lesson.texts.steps[4].text, QStringLiteral("ثم العدد ثلاثة."));
        // Step 4 is the third number, so its key is 2 and points at the second of the two threes.
        // A key holding the value 3 could not tell them apart.
        QCOMPARE(lesson.texts.steps[4].key.toInt(), 2);
    }

    // Operation 0 adds and 1 subtracts. The caption, the colour and the direction follow the move
    // that results, not the operation chosen: plus, green and right belong together, as do minus,
    // red and left.
    void line_operations_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("move_text");
        QTest::newRow("the initial inputs") << -2 << 0 << 4 << 2 << "+ 4"
                                            << "#39E69C"
                                            << "نضيف أربعة. لذلك نتحرك 4 خطوات إلى اليمين.";
        // 3 − (-2) = 5, so the board shows a green + 2 to the right, while the sentence still
        // speaks of subtracting minus two, as the pupil typed it.
        QTest::newRow("subtracting a negative moves right")
            << 3 << 1 << -2 << 5 << "+ 2"
            << "#39E69C"
            << "نطرح سالب اثنان. لذلك نتحرك 2 خطوات إلى اليمين.";
        QTest::newRow("adding a negative moves left in red")
            << 3 << 0 << -5 << -2 << "− 5"
            << "#FF7185"
            << "نضيف سالب خمسة. لذلك نتحرك 5 خطوات إلى اليسار.";
        QTest::newRow("adding zero") << 3 << 0 << 0 << 3 << "+ 0"
                                     << "#39E69C"
                                     << "نضيف صفر. لذلك نتحرك 0 خطوات إلى اليمين.";
        // Zero has no direction of its own, so the operation decides: adding it gives + 0 to the
        // right, subtracting it − 0 to the left. The length of the move alone could not tell these
        // two rows apart.
        QTest::newRow("subtracting zero") << 3 << 1 << 0 << 3 << "− 0"
                                          << "#FF7185"
                                          << "نطرح صفر. لذلك نتحرك 0 خطوات إلى اليسار.";
        // The result is not held to the 20 that limits the ordering list; 40 must come out whole.
        QTest::newRow("20 + 20") << 20 << 0 << 20 << 40 << "+ 20"
                                 << "#39E69C"
                                 << "نضيف عشرون. لذلك نتحرك 20 خطوات إلى اليمين.";
    }
    void line_operations() {
        QFETCH(int, first);
        QFETCH(int, operation);
        QFETCH(int, second);
        QFETCH(int, result);
        QFETCH(QString, caption);
        QFETCH(QString, colour);
        QFETCH(QString, move_text);
        const LineOperation op = line_operation(first, operation, second);
        QCOMPARE(op.result, result);
        QCOMPARE(op.caption, caption);
        QCOMPARE(op.colour, colour);
        QCOMPARE(op.texts.steps[1].text, move_text);
        // The keys are words here because each step stands for a phase: the marker is placed,
        // moves, and arrives. Their order is fixed, which is why the move's sentence can be taken
        // from steps[1].
        QCOMPARE(keys_of(op.texts.steps), (QVariantList{"start", "move", "finish"}));
    }

    void the_initial_operation() {
        // Written and spoken forms are mixed on purpose: the question and answer lines use digits,
        // the steps say the numbers in words, and the last step gives the result in both forms.
        const LineOperation op = line_operation(-2, 0, 4);
        QCOMPARE(op.texts.question,
                 QStringLiteral("السؤال: أوجد ناتج -2 + 4 باستخدام خط الأعداد."));
        QCOMPARE(op.texts.answer, QStringLiteral("الناتج: -2 + 4 = 2"));
        QCOMPARE(op.texts.steps[0].text,
                 QStringLiteral("نبدأ من العدد سالب اثنان، ونضع المؤشر عليه في خط الأعداد."));
        QCOMPARE(op.texts.steps[2].text, QStringLiteral("وصلنا إلى العدد اثنان، إذًا الحل هو 2."));
        // Subtraction writes the two signs side by side.
        QCOMPARE(line_operation(3, 1, -2).texts.question,
                 QStringLiteral("السؤال: أوجد ناتج 3 − -2 باستخدام خط الأعداد."));
    }

    // On the board the sign follows the digits, so -8 is written as 8 and then U+2212, and a
    // positive number carries a plus. Zero is a case of its own in all three results: no sign, its
    // own word and its own colour.
    void board_notation_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("visual");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("colour");
        QTest::newRow("negative") << -8 << "8−"
                                  << "سالب"
                                  << "#FF7185";
        QTest::newRow("positive") << 9 << "9+"
                                  << "موجب"
                                  << "#37D997";
        QTest::newRow("zero") << 0 << "0"
                              << "صفر"
                              << "#FFD54F";
    }
    void board_notation() {
        QFETCH(int, value);
        QFETCH(QString, visual);
        QFETCH(QString, sign);
        QFETCH(QString, colour);
        QCOMPARE(visual_factor(value), visual);
        QCOMPARE(spoken_sign(value), sign);
        QCOMPARE(factor_colour(value), colour);
    }

    // The row is the place of the sign rule: 0 for plus times plus, 1 for minus times minus, 2 for
    // plus times minus and 3 for minus times plus. The order of the factors counts, so 5 × -4 and
    // -3 × 2 give different rows although both products are negative.
    void multiplications_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("row");
        // The signs are settled first, then the sizes are multiplied without them: 8 × 9 = 72. The
        // last sentence joins the two and says the word for positive before 72, although a
        // positive factor is spoken without it.
        QTest::newRow("the initial inputs")
            << -8 << -9
            << QStringList{"نضرب العددين: سالب ثمانية في سالب تسعة.",
                           "قاعدة ضرب الإشارات: سالب في سالب يساوي موجب.",
                           "نضرب ثمانية في تسعة. الناتج 72.",
                           "لذلك: سالب ثمانية في سالب تسعة يساوي موجب 72."}
            << 1;
        // The product of the sizes is 20, still within the number words, so it is spoken as a
        // word, and the last sentence puts the word for minus in front.
        QTest::newRow("5 x -4") << 5 << -4
                                << QStringList{"نضرب العددين: خمسة في سالب أربعة.",
                                               "قاعدة ضرب الإشارات: موجب في سالب يساوي سالب.",
                                               "نضرب خمسة في أربعة. الناتج عشرون.",
                                               "لذلك: خمسة في سالب أربعة يساوي سالب عشرون."}
                                << 2;
        QTest::newRow("two twenties") << 20 << 20
                                      << QStringList{"نضرب العددين: عشرون في عشرون.",
                                                     "قاعدة ضرب الإشارات: موجب في موجب يساوي موجب.",
                                                     "نضرب عشرون في عشرون. الناتج 400.",
                                                     "لذلك: عشرون في عشرون يساوي موجب 400."}
                                      << 0;
        QTest::newRow("-3 x 2") << -3 << 2
                                << QStringList{"نضرب العددين: سالب ثلاثة في اثنان.",
                                               "قاعدة ضرب الإشارات: سالب في موجب يساوي سالب.",
                                               "نضرب ثلاثة في اثنان. الناتج ستة.",
                                               "لذلك: سالب ثلاثة في اثنان يساوي سالب ستة."}
                                << 3;
        // With a zero factor no sign rule applies, so the row is -1, and a single sentence
        // replaces the four steps. The sign of the other factor plays no part.
        QTest::newRow("a zero factor")
            << 0 << -7 << QStringList{"عند ضرب أي عدد في صفر يساوي صفر."} << -1;
    }
    void multiplications() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QStringList, steps);
        QFETCH(int, row);
        const BuiltLesson lesson = multiplication_lesson(first, second);
        QCOMPARE(texts_of(lesson.steps), steps);
        QCOMPARE(sign_rule_row(first, second), row);
        QCOMPARE(lesson.answer, QString());
        // The texts were compared above, so the row's own number of steps tells which lesson this
        // is: four for the full one, one for a zero factor, which keeps just the closing key.
        if (steps.size() == 4)
            QCOMPARE(keys_of(lesson.steps), (QVariantList{"start", "sign", "multiply", "finish"}));
        else
            QCOMPARE(keys_of(lesson.steps), QVariantList{"finish"});
    }

    // The factors use the board's notation, digits before sign, and stand between two
    // right-to-left marks. The marks cannot be seen in the text but are part of it, so leaving one
    // out fails the comparison.
    void the_question_writes_signs_right_of_their_numbers() {
        QCOMPARE(multiplication_lesson(-8, -9).question, QStringLiteral("السؤال: أوجد قيمة ") +
                                                             RLM + QStringLiteral("8− × 9−") + RLM +
                                                             QStringLiteral("."));
    }

    // Unlike the question's text, the tokens put each sign before its digits, and sign and digits
    // are separate so that they can be coloured separately: the sign in the colour of its factor
    // or product, the digits in one neutral colour.
    void coloured_equation_token_order() {
        const QString minus = QString(QChar(0x2212));
        QList<ColouredToken> tokens = coloured_equation_tokens({-8, -9});
        QStringList order;
        for (const ColouredToken& t : tokens) order << t.text;
        // Index 6, checked for its colour below, is the plus of the product; it is written out
        // because 72 is positive.
        QCOMPARE(order, (QStringList{minus, "8", "×", minus, "9", "=", "+", "72"}));
        QCOMPARE(tokens[0].colour, QStringLiteral("#FF7185"));
        QCOMPARE(tokens[1].colour, QStringLiteral("#F2F8FF"));
        QCOMPARE(tokens[2].colour, QStringLiteral("#D8E7FA"));
        QCOMPARE(tokens[6].colour, QStringLiteral("#37D997"));
        // The list is used again; without clearing it the eight tokens of the first equation would
        // stand before the new ones.
        order.clear();
        for (const ColouredToken& t : coloured_equation_tokens({0, -7})) order << t.text;
        QCOMPARE(order, (QStringList{"0", "×", minus, "7", "=", "0"}));  // no sign for zero
    }
};

QTEST_MAIN(TestNumberTexts)
#include "test_number_texts.moc"
