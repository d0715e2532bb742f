/*
 * Supplies the wording, sizes and step tables of two play-only lessons to the shared step-lesson
 * dialog. Each public constructor passes a complete configuration up to StepLessonDialog.
 * _build_ui lets that base build itself and then hands over the steps with their spoken sentences,
 * while _make_board picks the number line they move on. The integers dialog derives from the
 * whole-numbers one and reaches the same base through its protected constructor.
 */
#include "lessons/number_line/fixed_lesson_dialogs.h"

#include "lessons/number_line/fixed_lessons.h"
#include "lessons/number_line/jump_lines.h"

namespace qirvano::number_line {

namespace {

StepLessonConfig fixed_config() {
    StepLessonConfig c;
    c.family = LessonFamily::Fixed;
    c.minimum_size = QSize(1180, 760);
    c.initial_size = QSize(1440, 920);
    c.step_interval_ms = 4700;
    c.step_prompt = QStringLiteral("اضغط «تشغيل الشرح» لبدء الحركة على خط الأعداد.");
    c.answer_box = false;
    return c;
}

StepLessonConfig whole_numbers_config() {
    StepLessonConfig c = fixed_config();
    c.window_title = QStringLiteral("الأعداد الكلية");
    c.title = QStringLiteral("🔢 الأعداد الكلية على خط الأعداد");
    c.subtitle = QStringLiteral(
        "نتعلم الأعداد الكلية بطريقة سهلة: نضع الأعداد كنقط، ثم نتحرك بينها بأبعاد متساوية.");
    c.card_name = QStringLiteral("WholeSteps");
    c.card_min_width = 400;
    c.card_heading = QStringLiteral("شرح الأعداد الكلية");
    c.definition = QStringLiteral(
        "ماذا تعني «أبعاد متساوية»؟ تعني أن المسافة من ٠ إلى ١ تساوي المسافة من ١ إلى ٢، وتساوي "
        "المسافة من ٢ إلى ٣. لذلك نزيد واحدًا في كل قفزة.");
    return c;
}

StepLessonConfig integers_config() {
    StepLessonConfig c = fixed_config();
    c.window_title = QStringLiteral("الأعداد الصحيحة");
    c.title = QStringLiteral("🔢 الأعداد الصحيحة على خط الأعداد");
    c.subtitle =
        QStringLiteral("نتعرّف إلى الأعداد الموجبة والصفر والأعداد السالبة بطريقة مرتبة وسهلة.");
    c.card_name = QStringLiteral("IntegerSteps");
    c.card_min_width = 410;
    c.card_heading = QStringLiteral("شرح منظّم: الأعداد الصحيحة");
    c.definition = QStringLiteral("تذكّر: ٥، و−٨، و٠ أعداد صحيحة. أما ٢٫٥ و١/٢ فليسا عددين صحيحين.");
    return c;
}

// Splits each row over two parallel lists: entry i of spoken belongs to entry i of steps. Both are
// appended to, so the callers pass empty lists.
void give_steps(const QList<FixedStep>& table, QList<LessonStep>& steps, QStringList& spoken) {
    for (const FixedStep& s : table) {
        steps << LessonStep{s.target, s.shown};
        spoken << s.spoken;
    }
}

}  // namespace

WholeNumbersDialog::WholeNumbersDialog(QWidget* parent)
    : WholeNumbersDialog(parent, whole_numbers_config()) {}

// Lets a derived lesson bring its own configuration, taken by value and moved on to the base.
WholeNumbersDialog::WholeNumbersDialog(QWidget* parent, StepLessonConfig config)
    : StepLessonDialog(parent, std::move(config)) {}

void WholeNumbersDialog::_build_ui() {
    StepLessonDialog::_build_ui();
    QList<LessonStep> steps;
    QStringList spoken;
    give_steps(whole_number_steps(), steps, spoken);
    set_fixed_steps(steps, spoken);
}

QWidget* WholeNumbersDialog::_make_board() { return new WholeNumberLine(this); }

IntegersDialog::IntegersDialog(QWidget* parent) : WholeNumbersDialog(parent, integers_config()) {}

// Calls StepLessonDialog directly and passes over WholeNumbersDialog::_build_ui, which would first
// install the whole-number steps.
void IntegersDialog::_build_ui() {
    StepLessonDialog::_build_ui();
    QList<LessonStep> steps;
    QStringList spoken;
    give_steps(integer_steps(), steps, spoken);
    set_fixed_steps(steps, spoken);
}

QWidget* IntegersDialog::_make_board() { return new IntegerNumberLine(this); }

}  // namespace qirvano::number_line
