// The two fixed walks along the number line: whole numbers (0 to 10) and integers (-10 to
// 10). The pupil plays, pauses and resets; nothing is typed.
#pragma once

#include "lessons/number_line/step_lesson_dialog.h"

namespace qirvano::number_line {

class WholeNumbersDialog : public StepLessonDialog {
    Q_OBJECT
public:
    explicit WholeNumbersDialog(QWidget* parent);

    // The operations under the names the close policy and the catalogue know.
    void start_lesson() { start_run(); }
    Q_INVOKABLE void stop_animation() { stop(); }

protected:
    WholeNumbersDialog(QWidget* parent, StepLessonConfig config);
    void _build_ui() override;
    QWidget* _make_board() override;
};

class IntegersDialog : public WholeNumbersDialog {
    Q_OBJECT
public:
    explicit IntegersDialog(QWidget* parent);

protected:
    void _build_ui() override;
    QWidget* _make_board() override;
};

}  // namespace qirvano::number_line
