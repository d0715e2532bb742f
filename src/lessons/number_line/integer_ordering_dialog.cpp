/*
 * Connects a typed list and a choice of order to the step-lesson dialog. _make_board and
 * _add_inputs create the number line, the field and the combo box and keep pointers to them.
 * _make_lesson reads both inputs, sets up the line for the new numbers and returns the texts, so
 * the other two must have run before it.
 */
#include "lessons/number_line/integer_ordering_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "lessons/number_line/builder_inputs.h"
#include "lessons/number_line/integer_list_edit.h"
#include "lessons/number_line/integer_ordering.h"
#include "lessons/number_line/question_number_line.h"

namespace qirvano::number_line {

namespace {

StepLessonConfig ordering_config() {
    StepLessonConfig c;
    c.window_title = QStringLiteral("ترتيب الأعداد الصحيحة");
    c.minimum_size = QSize(1200, 800);
    c.initial_size = QSize(1500, 930);
    c.step_interval_ms = 3900;
    c.title = QStringLiteral("↕️ ترتيب الأعداد الصحيحة");
    c.title_px = 23;
    c.subtitle =
        QStringLiteral("اكتب أعدادك، ثم شاهد مكان كل عدد على خط الأعداد حتى نرتبها بسهولة.");
    c.builder_name = QStringLiteral("OrderingInput");
    c.builder_spacing = 10;
    c.question_prompt = QStringLiteral("اكتب الأعداد ثم اضغط «اعرض الشرح». ");
    c.question_word_wrap = true;
    c.card_name = QStringLiteral("OrderingSteps");
    c.card_heading = QStringLiteral("شرح الترتيب");
    c.step_prompt = QStringLiteral("سيظهر الشرح هنا بعد إدخال الأعداد.");
    c.answer_prompt = QStringLiteral("سيظهر الترتيب النهائي هنا.");
    c.answer_word_wrap = true;
    return c;
}

}  // namespace

IntegerOrderingDialog::IntegerOrderingDialog(QWidget* parent)
    : StepLessonDialog(parent, ordering_config()) {}

QWidget* IntegerOrderingDialog::_make_board() {
    _line = new QuestionNumberLine(this);
    return _line;
}

void IntegerOrderingDialog::_add_inputs(QHBoxLayout* strip) {
    // The inputs become children of the widget that holds the strip, which gives their ownership
    // to Qt; the member pointers only refer to them.
    QWidget* host = strip->parentWidget();
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    _field = new IntegerListEdit(host);
    _field->setMinimumHeight(43);
    _field->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#172440;color:#EDF6FF;border:1px solid #38568C;border-radius:8px;"
        "padding:8px;font-size:16px;font-weight:700;}"));
    _field->setPlaceholderText(
        QStringLiteral("اكتب الرقم ثم اضغط مسافة؛ تُضاف الفاصلة تلقائيًا: −٤، ٢، ٧"));
    auto* hint = new QLabel(QStringLiteral("اضغط مسافة بعد كل رقم لكتابة الرقم التالي"), host);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color:#7FB1F5;font-size:12px;font-weight:700;"));
    column->addWidget(_field);
    column->addWidget(hint);
    strip->addLayout(column, 4);

    // The position of an item is its meaning: _make_lesson passes currentIndex straight to
    // ordering_lesson, where 1 is descending. Reordering order_items without changing that
    // function would swap the two orders.
    _order = lesson_combo(order_items(),
                          QStringLiteral("QComboBox{background:#172440;color:#EDF6FF;border:1px "
                                         "solid #38568C;border-radius:8px;padding:6px;font-size:"
                                         "14px;}"),
                          43, host);
    add_captioned(strip, QStringLiteral("نوع الترتيب"), _order, 1);
}

std::optional<BuiltLesson> IntegerOrderingDialog::_make_lesson() {
    // A list that cannot be read throws: the question line shows why, the last lesson stays.
    const QList<int> values = parse_integers(_field->text());
    OrderingLesson lesson = ordering_lesson(values, _order->currentIndex());
    // The first change of state comes only after the list has been read, so an exception from
    // parse_integers leaves both _ordered and the line untouched.
    _ordered = lesson.ordered;
    // The iterators can be dereferenced because parse_integers returns at least two values. For 7,
    // -4, 2 the line is configured from -4 to 7.
    const auto [low, high] = std::minmax_element(_ordered.begin(), _ordered.end());
    // The step keys are positions in the sorted list, so the line gets the numbers in that same
    // order.
    _line->configure(*low, *high, true, _ordered);
    // Here the numbers go in the order they were typed, not the sorted one.
    _line->name_numbers(values);
    return lesson.texts;
}

}  // namespace qirvano::number_line
