// A key of the product-rule lesson that inserts an exponent such as "²": it paints its
// symbol itself, large and white, so a label made only of a superscript stays legible under
// every style.
#pragma once

#include <QPushButton>
#include <QString>

namespace qirvano::algebra {

class DerivativeExponentButton : public QPushButton {
    Q_OBJECT
public:
    explicit DerivativeExponentButton(const QString& symbol, QWidget* parent = nullptr);
    const QString& symbol() const { return _symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _symbol;
};

}  // namespace qirvano::algebra
