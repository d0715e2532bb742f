/*
 * Lets the pupil put together a question about the numbers between two bounds and plays its
 * solution on the line. _make_lesson reads the five inputs, has the question worked out, and gives
 * the result to the board and to the step texts. It also keeps the answers, because the steps name
 * an answer by value while the board lights it by position; _apply_step_key translates between the
 * two. _make_board and _add_inputs must have run before either of them.
 */
#include "lessons/number_line/number_questions_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include "lessons/number_line/builder_inputs.h"
#include "lessons/number_line/number_questions.h"
#include "lessons/number_line/question_number_line.h"

namespace qirvano::number_line {

namespace {

StepLessonConfig questions_config() {
    StepLessonConfig c;
    c.window_title = QStringLiteral("أسئلة حول الأعداد الكلية والأعداد الصحيحة");
    c.minimum_size = QSize(1200, 800);
    c.initial_size = QSize(1500, 930);
    c.step_interval_ms = 3900;
    c.title = QStringLiteral("🎯 أسئلة حول الأعداد الكلية والأعداد الصحيحة");
    c.title_px = 22;
    c.subtitle = QStringLiteral(
        "اصنع سؤالك بنفسك: اختر نوع الأعداد والشرط، ثم شاهد الحل يتحرك على خط الأعداد.");
    c.builder_name = QStringLiteral("QuestionBuilder");
    c.builder_spacing = 10;
    c.question_prompt = QStringLiteral("اختر الخيارات أعلاه، ثم اضغط «اعرض الشرح». ");
    c.question_word_wrap = true;
    c.card_name = QStringLiteral("QuestionSteps");
    c.card_heading = QStringLiteral("شرح الحل");
    c.step_prompt = QStringLiteral("سيظهر الشرح هنا خطوةً خطوة.");
    c.answer_prompt = QStringLiteral("الإجابة ستظهر هنا بعد الحل.");
    // The answer names every number found, so its length grows with the distance between the
    // bounds.
    c.answer_word_wrap = true;
    return c;
}

const QString COMBO_STYLE = QStringLiteral(
    "QComboBox{background:#172440;color:#EAF3FF;border:1px solid #38568C;border-radius:8px;"
    "padding:5px 9px;font-size:14px;}");
const QString SPIN_STYLE = QStringLiteral(
    "QSpinBox{background:#172440;color:#EAF3FF;border:1px solid #38568C;border-radius:8px;"
    "padding:5px;font-size:15px;font-weight:700;}");

}  // namespace

NumberQuestionsDialog::NumberQuestionsDialog(QWidget* parent)
    : StepLessonDialog(parent, questions_config()) {}

QWidget* NumberQuestionsDialog::_make_board() {
    _line = new QuestionNumberLine(this);
    return _line;
}

void NumberQuestionsDialog::_add_inputs(QHBoxLayout* strip) {
    QWidget* host = strip->parentWidget();
    // The three combo boxes take their items from the lists that number_questions compares
    // against. Items written out separately here could differ by a character and would then match
    // no case.
    _kind = lesson_combo(kind_items(), COMBO_STYLE, 38, host);
    _condition = lesson_combo(condition_items(), COMBO_STYLE, 38, host);
    _first = lesson_spin(2, SPIN_STYLE, 38, host);
    _second = lesson_spin(7, SPIN_STYLE, 38, host);
    _property = lesson_combo(property_items(), COMBO_STYLE, 38, host);
    add_captioned(strip, QStringLiteral("نوع الأعداد"), _kind);
    add_captioned(strip, QStringLiteral("الشرط"), _condition);
    add_captioned(strip, QStringLiteral("العدد الأول"), _first);
    add_captioned(strip, QStringLiteral("العدد الثاني"), _second);
    add_captioned(strip, QStringLiteral("اختر المطلوب"), _property);
}

std::optional<BuiltLesson> NumberQuestionsDialog::_make_lesson() {
    const QuestionInputs inputs{_kind->currentText(), _condition->currentText(), _first->value(),
                                _second->value(), _property->currentText()};
    const NumberQuestion question = work_out_question(inputs);
    // Has to be the same list that configure() receives below. If the two differed, a step would
    // light the wrong number or none.
    _answers = question.answers;
    _line->configure(question.low, question.high, question.include_ends, question.answers);
    return question_lesson(inputs, question);
}

void NumberQuestionsDialog::_apply_step_key(const QVariant& key) {
    // The introductory and closing steps have no key and leave the board as it is. The test is for
    // validity and not for zero, because 0 can be an answer.
    if (!key.isValid()) return;
    // With the answers 4 and 6, the key 6 gives position 1. The list holds no number twice, so the
    // first match is the only one; a value that is not in it gives -1 and lights nothing.
    const qsizetype position = _answers.indexOf(key.toInt());
    if (position >= 0) _line->reveal(static_cast<int>(position));
}

}  // namespace qirvano::number_line
