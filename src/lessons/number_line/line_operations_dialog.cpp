/*
 * Sets up the adding and subtracting lesson on top of StepLessonDialog: a fixed configuration, a
 * board, three inputs, and a lesson made from their values. The board and input pointers start as
 * null and are filled by _make_board and _add_inputs, so both have to run before _make_lesson,
 * which reads all of them. One call of line_operation feeds the board as well as the step texts,
 * so the picture and the words describe the same walk.
 */
#include "lessons/number_line/line_operations_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "lessons/number_line/builder_inputs.h"
#include "lessons/number_line/line_operations.h"
#include "lessons/number_line/operation_number_line.h"

namespace qirvano::number_line {

namespace {

// A free function, because the constructor needs the configuration before its base class exists,
// when no member function may be called yet.
StepLessonConfig operations_config() {
    StepLessonConfig c;
    c.window_title = QStringLiteral("الجمع والطرح على خط الأعداد");
    c.minimum_size = QSize(1200, 800);
    c.initial_size = QSize(1500, 930);
    c.step_interval_ms = 4200;
    c.title = QStringLiteral("➕➖ الجمع والطرح على خط الأعداد");
    c.title_px = 23;
    c.subtitle = QStringLiteral("نبدأ من العدد الأول، ثم نتحرك يمينًا أو يسارًا حتى نصل إلى الناتج.");
    c.builder_name = QStringLiteral("OperationBuilder");
    c.builder_spacing = 12;
    c.question_prompt = QStringLiteral("اختر العددين والعملية، ثم اضغط «اعرض الشرح». ");
    c.question_word_wrap = false;
    c.card_name = QStringLiteral("OperationSteps");
    c.card_heading = QStringLiteral("شرح الحل");
    c.step_prompt = QStringLiteral("سيظهر الشرح هنا خطوةً خطوة.");
    c.answer_prompt = QStringLiteral("سيظهر الناتج هنا.");
    c.answer_px = 17;
    c.answer_word_wrap = false;
    return c;
}

const QString SPIN_STYLE = QStringLiteral(
    "QSpinBox{background:#172440;color:#EDF6FF;border:1px solid #38568C;border-radius:8px;"
    "padding:6px;font-size:16px;font-weight:700;}");

}  // namespace

NumberLineOperationsDialog::NumberLineOperationsDialog(QWidget* parent)
    : StepLessonDialog(parent, operations_config()) {}

QWidget* NumberLineOperationsDialog::_make_board() {
    // Kept under its own type as well, because the caller gets back only a QWidget and
    // _make_lesson needs configure().
    _line = new OperationNumberLine(this);
    return _line;
}

void NumberLineOperationsDialog::_add_inputs(QHBoxLayout* strip) {
    // The strip has to be installed on a widget by now; for a layout without one, parentWidget()
    // returns null.
    QWidget* host = strip->parentWidget();
    _first = lesson_spin(-2, SPIN_STYLE, 42, host);
    _operation = lesson_combo(
        operation_items(),
        QStringLiteral("QComboBox{background:#172440;color:#EDF6FF;border:1px solid #38568C;"
                       "border-radius:8px;padding:6px;font-size:16px;font-weight:700;text-align:"
                       "center;} QComboBox QLineEdit{background:transparent;border:0;text-align:"
                       "center;}"),
        42, host);
    // Editable only so that its line edit can centre the sign; the pupil picks, not types.
    _operation->setEditable(true);
    // lineEdit() returns null as long as the combo box is not editable, so setEditable(true) has
    // to come first.
    _operation->lineEdit()->setReadOnly(true);
    _operation->lineEdit()->setAlignment(Qt::AlignCenter);
    _second = lesson_spin(4, SPIN_STYLE, 42, host);
    add_captioned(strip, QStringLiteral("العدد الأول"), _first);
    add_captioned(strip, QStringLiteral("العملية"), _operation);
    add_captioned(strip, QStringLiteral("العدد الثاني"), _second);
}

std::optional<BuiltLesson> NumberLineOperationsDialog::_make_lesson() {
    const LineOperation op =
        line_operation(_first->value(), _operation->currentIndex(), _second->value());
    // The board gets its new walk before the steps are handed back, so no step of this lesson can
    // meet the walk of the previous one.
    _line->configure(op.start, op.result, op.caption, op.colour);
    return op.texts;
}

}  // namespace qirvano::number_line
