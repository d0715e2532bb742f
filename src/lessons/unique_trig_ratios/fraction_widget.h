// A fraction as a widget: the numerator over a 2 px rule over the denominator, both centred.
#pragma once

#include <QWidget>

class QLabel;

namespace qirvano::unique_ratios {

class FractionWidget : public QWidget {
    Q_OBJECT
public:
    FractionWidget(const QString& numerator, const QString& denominator, QWidget* parent = nullptr);

    QLabel* numerator() const { return _numerator; }
    QLabel* denominator() const { return _denominator; }

private:
    QLabel* _numerator;
    QLabel* _denominator;
};

}  // namespace qirvano::unique_ratios
