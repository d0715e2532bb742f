// Spin boxes that take a number the way a pupil types it: Western, Arabic-Indic or Eastern
// Arabic-Indic digits, the minus sign U+2212, the Arabic decimal separator, pasted direction
// marks. A value past the bounds stays on screen while it is typed and is brought to the
// nearest bound when the field is left, instead of the key being dropped without a word.
// Their up and down arrows show also under a style sheet, which otherwise leaves the buttons
// blank.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace qirvano {

class AnyDigitSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit AnyDigitSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

class AnyDigitDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit AnyDigitDoubleSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

}  // namespace qirvano
