// The lesson "أسئلة حول الأعداد الكلية والأعداد الصحيحة": the pupil makes up a question about
// the numbers between two bounds, and the answers light up one by one on the number line.
#pragma once

#include "lessons/number_line/step_lesson_dialog.h"

class QComboBox;
class QSpinBox;

namespace qirvano::number_line {

class QuestionNumberLine;

class NumberQuestionsDialog : public StepLessonDialog {
    Q_OBJECT
public:
    explicit NumberQuestionsDialog(QWidget* parent);

    QComboBox* kind_box() const { return _kind; }
    QComboBox* condition_box() const { return _condition; }
    QSpinBox* first_box() const { return _first; }
    QSpinBox* second_box() const { return _second; }
    QComboBox* property_box() const { return _property; }
    QuestionNumberLine* line() const { return _line; }

protected:
    QWidget* _make_board() override;
    void _add_inputs(QHBoxLayout* strip) override;
    std::optional<BuiltLesson> _make_lesson() override;
    // The steps carry answer values; the board lights by position.
    void _apply_step_key(const QVariant& key) override;

private:
    QComboBox* _kind = nullptr;
    QComboBox* _condition = nullptr;
    QSpinBox* _first = nullptr;
    QSpinBox* _second = nullptr;
    QComboBox* _property = nullptr;
    QuestionNumberLine* _line = nullptr;
    QList<int> _answers;
};

}  // namespace qirvano::number_line
