// The lesson "الجمع والطرح على خط الأعداد": a sum or difference of two integers walked on the
// number line under one curved arrow.
#pragma once

#include "lessons/number_line/step_lesson_dialog.h"

class QComboBox;
class QSpinBox;

namespace qirvano::number_line {

class OperationNumberLine;

class NumberLineOperationsDialog : public StepLessonDialog {
    Q_OBJECT
public:
    explicit NumberLineOperationsDialog(QWidget* parent);

    QSpinBox* first_box() const { return _first; }
    QComboBox* operation_box() const { return _operation; }
    QSpinBox* second_box() const { return _second; }
    OperationNumberLine* line() const { return _line; }

protected:
    QWidget* _make_board() override;
    void _add_inputs(QHBoxLayout* strip) override;
    std::optional<BuiltLesson> _make_lesson() override;

private:
    QSpinBox* _first = nullptr;
    QComboBox* _operation = nullptr;
    QSpinBox* _second = nullptr;
    OperationNumberLine* _line = nullptr;
};

}  // namespace qirvano::number_line
