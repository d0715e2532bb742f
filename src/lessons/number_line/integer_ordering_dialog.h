// The lesson "ترتيب الأعداد الصحيحة": the pupil types integers and an order, and the numbers
// light up on the number line in that order.
#pragma once

#include "lessons/number_line/step_lesson_dialog.h"

class QComboBox;

namespace qirvano::number_line {

class IntegerListEdit;
class QuestionNumberLine;

class IntegerOrderingDialog : public StepLessonDialog {
    Q_OBJECT
public:
    explicit IntegerOrderingDialog(QWidget* parent);

    IntegerListEdit* list_field() const { return _field; }
    QComboBox* order_box() const { return _order; }
    QuestionNumberLine* line() const { return _line; }
    const QList<int>& ordered() const { return _ordered; }

protected:
    QWidget* _make_board() override;
    void _add_inputs(QHBoxLayout* strip) override;
    std::optional<BuiltLesson> _make_lesson() override;

private:
    IntegerListEdit* _field = nullptr;
    QComboBox* _order = nullptr;
    QuestionNumberLine* _line = nullptr;
    QList<int> _ordered;
};

}  // namespace qirvano::number_line
