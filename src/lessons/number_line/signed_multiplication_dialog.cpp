/*
 * Supplies the parts that turn the shared step dialog into a lesson on multiplying two signed
 * integers. The base class calls _add_inputs and then _make_board while it lays out the window,
 * and _make_lesson on each build. A build copies both spin boxes into _factors, and from there the
 * same pair goes to the canvas and to the step texts.
 */
#include "lessons/number_line/signed_multiplication_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include "lessons/number_line/builder_inputs.h"
#include "lessons/number_line/sign_multiplication_canvas.h"
#include "lessons/number_line/signed_multiplication.h"

namespace qirvano::number_line {

namespace {

StepLessonConfig multiplication_config() {
    StepLessonConfig c;
    c.window_title = QStringLiteral("ضرب الأعداد بالإشارات");
    c.minimum_size = QSize(1200, 800);
    c.initial_size = QSize(1500, 920);
    c.step_interval_ms = 4200;
    // With false, stop() ends the timer, the clip and the worker but leaves out the board's
    // stop_animation().
    c.pause_stops_board = false;
    c.title = QStringLiteral("✖️ ضرب الأعداد بالإشارات");
    c.title_px = 23;
    c.subtitle = QStringLiteral("نوضح الإشارات أولًا، ثم نضرب العددين، ثم نكتب الحل كاملًا.");
    c.builder_name = QStringLiteral("MultiplyBuilder");
    c.builder_spacing = 12;
    c.question_prompt = QStringLiteral("اختر العددين ثم اضغط «اعرض الشرح».");
    c.question_padding_px = 10;
    c.card_name = QStringLiteral("MultiplySteps");
    c.card_heading = QStringLiteral("شرح الحل");
    c.step_prompt = QStringLiteral("سيظهر الشرح هنا بعد إدخال المسألة.");
    // Without the box _answer stays null, and build() skips the answer text.
    c.answer_box = false;
    c.control_spacing = -1;
    return c;
}

const QString SPIN_STYLE = QStringLiteral(
    "QSpinBox{background:#172440;color:#EDF6FF;border:1px solid #38568C;border-radius:8px;"
    "padding:6px;font-size:16px;font-weight:700;}");

}  // namespace

SignedMultiplicationDialog::SignedMultiplicationDialog(QWidget* parent)
    : StepLessonDialog(parent, multiplication_config()) {}

QWidget* SignedMultiplicationDialog::_make_board() {
    _canvas = new SignMultiplicationCanvas(this);
    return _canvas;
}

void SignedMultiplicationDialog::_add_inputs(QHBoxLayout* strip) {
    // The strip layout sits on the builder frame, so this is that frame. add_captioned gives each
    // caption the same parent as its input.
    QWidget* host = strip->parentWidget();
    _first = lesson_spin(-8, SPIN_STYLE, 42, host);
    _operation = lesson_combo(
        {QStringLiteral("×")},
        QStringLiteral("QComboBox{background:#172440;color:#EDF6FF;border:1px solid #38568C;"
                       "border-radius:8px;padding:6px;font-size:20px;font-weight:700;text-align:"
                       "center;}"),
        42, host);
    _operation->setEnabled(false);  // it only shows the operation
    _second = lesson_spin(-9, SPIN_STYLE, 42, host);
    add_captioned(strip, QStringLiteral("العدد الأول"), _first);
    add_captioned(strip, QStringLiteral("عملية الضرب"), _operation);
    add_captioned(strip, QStringLiteral("العدد الثاني"), _second);
}

std::optional<BuiltLesson> SignedMultiplicationDialog::_make_lesson() {
    // The pair is read once, so the canvas and the texts cannot differ: 3 and -4 in the boxes give
    // {3, -4} for both.
    _factors = {_first->value(), _second->value()};
    _canvas->configure(_factors);
    return multiplication_lesson(_factors[0], _factors[1]);
}

}  // namespace qirvano::number_line
