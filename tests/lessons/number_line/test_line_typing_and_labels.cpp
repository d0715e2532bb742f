// The number-line windows as a pupil types, pastes and reads them: pasted direction marks
// change nothing, spin boxes take Arabic-Indic digits key by key, negative numbers keep their
// sign in front on screen, and the labels under the ticks never run into one another at the
// sizes the boards take on a laptop and a full-HD screen.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "lesson_rig.h"
#include "lessons/number_line/integer_list_edit.h"
#include "lessons/number_line/integer_ordering_dialog.h"
#include "lessons/number_line/line_operations_dialog.h"
#include "lessons/number_line/motion.h"
#include "lessons/number_line/number_questions_dialog.h"
#include "lessons/number_line/operation_number_line.h"
#include "lessons/number_line/question_number_line.h"
#include "lessons/number_line/signed_multiplication_dialog.h"
#include "support/drawn_order.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "ui/lesson_host.h"
#include "ui/themes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::number_line;
using test_support::drawn_left_to_right;
using test_support::LessonRig;
using test_support::save_screenshot;
using test_support::type_keys;

namespace {

const QChar RLM(0x200F);
const QChar LRM(0x200E);

QString shown(const QLabel* label) { return math_text::without_isolates(label->text()); }

void type_into_spin(QSpinBox* spin, const QString& text) {
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    type_keys(spin, text);
    QTest::keyClick(spin, Qt::Key_Tab);  // the pupil leaves the field
}

void paste_into(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// The ordering lesson built from a list pasted into its field.
struct Ordering {
    QString question;
    QString answer;
    QList<int> ordered;
};
Ordering ordering_from_paste(const QString& pasted) {
    LessonRig<IntegerOrderingDialog> rig(false);
    IntegerOrderingDialog* d = rig.dialog;
    paste_into(d->list_field(), pasted);
    QTest::mouseClick(d->build_button(), Qt::LeftButton);
    return {shown(d->question_label()), shown(d->answer_label()), d->ordered()};
}

// Labels that touch or leave the board, as text for the failure message; empty when clear.
QString crowded(const QList<TickLabel>& labels, const QRectF& board) {
    QStringList faults;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!board.contains(labels[i].rect))
            faults << QStringLiteral("%1 leaves the board").arg(labels[i].value);
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (labels[i].rect.intersects(labels[j].rect))
                faults << QStringLiteral("%1 over %2").arg(labels[i].value).arg(labels[j].value);
    }
    return faults.join(QStringLiteral("; "));
}

QList<int> values_of(const QList<TickLabel>& labels) {
    QList<int> out;
    for (const TickLabel& l : labels) out << l.value;
    return out;
}

}  // namespace

class TestLineTypingAndLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apply_theme(*qApp); }

    // The up and down buttons of a spin box styled by its lesson show their arrows, not
    // blank squares.
    void spin_box_buttons_show_arrows() {
        LessonRig<NumberLineOperationsDialog> rig(false);
        QSpinBox* spin = rig.dialog->first_box();
        rig.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
        const QImage image = spin->grab().toImage();
        save_screenshot(spin, QStringLiteral("spin_box_with_arrows"));
        // The buttons stand at the field's left end in the right-to-left window; the arrows
        // are the bright pixels there (the frame and the field are dark).
        int arrow_pixels = 0;
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < 28 && x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() > 170) ++arrow_pixels;
        QVERIFY2(arrow_pixels >= 12, qPrintable(QString::number(arrow_pixels)));
    }

    void pasted_list_orders_as_typed_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("plain");
        QTest::newRow("right-to-left marks around each number")
            << RLM + u"١٢، "_qs + RLM + u"−٢٠، ٠، "_qs + RLM + u"٥"_qs << u"12، -20، 0، 5"_qs;
        QTest::newRow("left-to-right marks and an isolate")
            << LRM + u"-7 ,"_qs + QChar(0x2066) + u"3"_qs + QChar(0x2069) + u", 0"_qs
            << u"-7, 3, 0"_qs;
        QTest::newRow("a zero-width joiner inside a number") << u"1\u200D5، -2"_qs << u"15، -2"_qs;
    }
    void pasted_list_orders_as_typed() {
        QFETCH(QString, pasted);
        QFETCH(QString, plain);
        const Ordering with_marks = ordering_from_paste(pasted);
        const Ordering without = ordering_from_paste(plain);
        QVERIFY(!without.ordered.isEmpty());
        QCOMPARE(with_marks.ordered, without.ordered);
        QCOMPARE(with_marks.question, without.question);
        QCOMPARE(with_marks.answer, without.answer);
    }

    void a_list_number_of_four_hundred_digits_is_refused_with_a_message() {
        LessonRig<IntegerOrderingDialog> rig(false);
        IntegerOrderingDialog* d = rig.dialog;
        paste_into(d->list_field(), QString(400, u'9') + u"، 3"_qs);
        QTest::mouseClick(d->build_button(), Qt::LeftButton);
        QCOMPARE(shown(d->question_label()),
                 u"اكتب أعدادًا بين -20 و20 كي تظهر بوضوح على خط الأعداد."_qs);
    }

    // Addition and subtraction on the line, typed key by key in Arabic-Indic digits: the
    // answer line reads "-15 − 7 = -22" on screen, each minus in front of its number.
    void subtraction_typed_in_arabic_indic_digits_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("left_to_right");
        QTest::newRow("minus sign and digits")
            << u"−١٥"_qs << 1 << u"٧"_qs << u"الناتج: -15 − 7 = -22"_qs
            << QStringList{"-", "15", "−", "7", "=", "-", "22"};
        QTest::newRow("hyphen, Eastern digits")
            << u"-۳"_qs << 0 << u"۱۵"_qs << u"الناتج: -3 + 15 = 12"_qs
            << QStringList{"-", "3", "+", "15", "=", "12"};
        QTest::newRow("a negative second number")
            << u"٤"_qs << 1 << u"-٩"_qs << u"الناتج: 4 − -9 = 13"_qs
            << QStringList{"4", "−", "-", "9", "=", "13"};
    }
    void subtraction_typed_in_arabic_indic_digits() {
        QFETCH(QString, first);
        QFETCH(int, operation);
        QFETCH(QString, second);
        QFETCH(QString, answer);
        QFETCH(QStringList, left_to_right);
        LessonRig<NumberLineOperationsDialog> rig(false);
        NumberLineOperationsDialog* d = rig.dialog;
        d->show();
        type_into_spin(d->first_box(), first);
        d->operation_box()->setCurrentIndex(operation);
        type_into_spin(d->second_box(), second);
        QTest::mouseClick(d->build_button(), Qt::LeftButton);
        QCOMPARE(shown(d->answer_label()), answer);
        QVERIFY2(drawn_left_to_right(d->answer_label()->text(), left_to_right),
                 qPrintable(d->answer_label()->text()));
        save_screenshot(d, QStringLiteral("operations_negative_answer"));
    }

    void number_question_bounds_typed_key_by_key() {
        LessonRig<NumberQuestionsDialog> rig(false);
        NumberQuestionsDialog* d = rig.dialog;
        d->show();
        d->kind_box()->setCurrentIndex(1);  // integers
        type_into_spin(d->first_box(), u"-٣"_qs);
        type_into_spin(d->second_box(), u"١٥"_qs);
        QCOMPARE(d->first_box()->value(), -3);
        QCOMPARE(d->second_box()->value(), 15);
        QTest::mouseClick(d->build_button(), Qt::LeftButton);
        QVERIFY(shown(d->question_label()).contains(u"بين -3 و 15"_qs));
        QVERIFY(drawn_left_to_right(d->question_label()->text(), {"-", "3"}));
    }

    void signed_factors_typed_key_by_key() {
        LessonRig<SignedMultiplicationDialog> rig(false);
        SignedMultiplicationDialog* d = rig.dialog;
        type_into_spin(d->first_box(), u"−٤"_qs);
        type_into_spin(d->second_box(), u"١٢"_qs);
        QCOMPARE(d->first_box()->value(), -4);
        QCOMPARE(d->second_box()->value(), 12);
        QTest::mouseClick(d->build_button(), Qt::LeftButton);
        QCOMPARE(d->factors(), (QList<int>{-4, 12}));
        // The board notation between its two right-to-left marks reads as it always did.
        QCOMPARE(shown(d->question_label()),
                 u"السؤال: أوجد قيمة "_qs + RLM + u"4− × 12+"_qs + RLM + u"."_qs);
    }

    // The question and ordering boards at the sizes they take in their windows on a
    // 1366 × 768 and a 1920 × 1080 screen: the question's numbers are always labelled, the
    // other labels thinned until none touches another, none leaves the board.
    void labels_clear_of_each_other_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QList<int>>("named");
        for (const QSize window : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QByteArray at = QByteArray::number(window.width());
            QTest::newRow("every integer from -20 to 20 at " + at)
                << window << -20 << 20 << QList<int>{};
            QTest::newRow("ordering 12 -20 0 5 5 -7 at " + at)
                << window << -20 << 12 << QList<int>{12, -20, 0, 5, 5, -7};
            QTest::newRow("neighbours -20 -19 -18 17 at " + at)
                << window << -20 << 17 << QList<int>{-20, -19, -18, 17};
            QTest::newRow("whole numbers 2 to 7 at " + at) << window << 2 << 7 << QList<int>{};
        }
    }
    void labels_clear_of_each_other() {
        QFETCH(QSize, window);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QList<int>, named);
        LessonRig<IntegerOrderingDialog> rig(false);
        IntegerOrderingDialog* d = rig.dialog;
        make_lesson_layout_responsive(d, QRect(QPoint(0, 0), window));  // as the host fits it
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QString unsized = qirvano::test_support::show_at(d, window);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        QuestionNumberLine* line = d->line();
        QList<int> answers;
        for (int v = low; v <= high; ++v) answers << v;
        line->configure(low, high, true, answers);
        line->name_numbers(named);
        const QList<TickLabel> labels = line->tick_labels();
        const QString faults = crowded(labels, QRectF(line->rect()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        const QList<int> labelled = values_of(labels);
        for (int n : named + QList<int>{low, high})
            QVERIFY2(labelled.contains(n), qPrintable(QString::number(n)));
        QVERIFY(labels.size() >= std::min(3, high - low + 1));
        save_screenshot(
            line,
            QStringLiteral("question_line_labels_%1_%2_%3").arg(window.width()).arg(low).arg(high));
    }

    void operation_line_labels_clear_of_each_other_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("result");
        for (int width : {700, 1200}) {
            const QByteArray at = QByteArray::number(width);
            QTest::newRow("-20 + -20 at " + at) << width << -20 << -40;
            QTest::newRow("-15 - 7 at " + at) << width << -15 << -22;
            QTest::newRow("19 + 1 at " + at) << width << 19 << 20;
        }
    }
    void operation_line_labels_clear_of_each_other() {
        QFETCH(int, width);
        QFETCH(int, start);
        QFETCH(int, result);
        OperationNumberLine line;
        line.resize(width, 480);
        line.configure(start, result, u"+ 1"_qs, u"#39E69C"_qs);
        const QList<TickLabel> labels = line.tick_labels();
        const QString faults = crowded(labels, QRectF(line.rect()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        QVERIFY(values_of(labels).contains(start));
        QVERIFY(values_of(labels).contains(result));
    }

    // The marker of the ordering and question lines reaches each number while its sentence
    // is said: no move outlasts the bound, the longest (-20 to 20) included.
    void each_move_ends_within_its_sentence_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("one unit") << 4 << 5;
        QTest::newRow("-20 to 0") << -20 << 0;
        QTest::newRow("-20 to 20") << -20 << 20;
        QTest::newRow("12 back to -7") << 12 << -7;
    }
    void each_move_ends_within_its_sentence() {
        QFETCH(int, from);
        QFETCH(int, to);
        QuestionNumberLine line;
        line.resize(1000, 520);
        line.configure(std::min(from, to), std::max(from, to), true, {from, to});
        line.reveal(0);
        while (line.motion().running) line.driver()->advance_frame();
        line.reveal(1);
        int frames = 0;
        while (line.motion().running) {
            line.driver()->advance_frame();
            ++frames;
        }
        QVERIFY2(frames <= QUESTION_LONGEST_MOVE_FRAMES, qPrintable(QString::number(frames)));
        QCOMPARE(line.motion().value, static_cast<double>(to));
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestLineTypingAndLabels test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_line_typing_and_labels.moc"
