// The lesson "ضرب الأعداد بالإشارات": the product of two integers explained by their signs on
// the sign canvas.
#pragma once

#include "lessons/number_line/step_lesson_dialog.h"

class QComboBox;
class QSpinBox;

namespace qirvano::number_line {

class SignMultiplicationCanvas;

class SignedMultiplicationDialog : public StepLessonDialog {
    Q_OBJECT
public:
    explicit SignedMultiplicationDialog(QWidget* parent);

    QSpinBox* first_box() const { return _first; }
    QSpinBox* second_box() const { return _second; }
    QComboBox* operation_box() const { return _operation; }
    SignMultiplicationCanvas* canvas() const { return _canvas; }
    const QList<int>& factors() const { return _factors; }

protected:
    QWidget* _make_board() override;
    void _add_inputs(QHBoxLayout* strip) override;
    std::optional<BuiltLesson> _make_lesson() override;

private:
    QSpinBox* _first = nullptr;
    QComboBox* _operation = nullptr;
    QSpinBox* _second = nullptr;
    SignMultiplicationCanvas* _canvas = nullptr;
    QList<int> _factors;
};

}  // namespace qirvano::number_line
