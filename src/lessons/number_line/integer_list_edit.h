// The right-to-left field of the ordering lesson: the first number stands at the right, and
// Space, Return, Enter or the comma after a number add "، " so the next number follows.
#pragma once

#include <QLineEdit>

namespace qirvano::number_line {

class IntegerListEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit IntegerListEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds "، " after a whole number at the end of the text; true when it did.
    bool _complete_number();
};

}  // namespace qirvano::number_line
