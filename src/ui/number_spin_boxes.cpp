#include "ui/number_spin_boxes.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>

#include "utils/input_text.h"

namespace qirvano {

namespace {

// The field's text in Western form, the caret kept on the same character: conversion is one
// character for one, except the controls it drops.
void to_western_in_place(QString& input, int& pos) {
    QString out;
    out.reserve(input.size());
    int new_pos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (math_text::is_invisible_control(input[i].unicode())) {
            if (i < pos) --new_pos;
            continue;
        }
        out += input[i];
    }
    input = math_text::western_number_text(out);
    pos = std::clamp(new_pos, 0, int(input.size()));
}

QString number_part(const QAbstractSpinBox* box, const QString& text, const QString& prefix,
                    const QString& suffix) {
    QString t = math_text::western_number_text(text);
    if (!prefix.isEmpty() && t.startsWith(prefix)) t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix)) t.chop(suffix.size());
    t.remove(box->locale().groupSeparator());
    return t.trimmed();
}

// A whole number in bounds is Acceptable; one past them, or a text that may still become a
// number ("", "-"), Intermediate; anything else Invalid.
QValidator::State judge(const QString& number, double minimum, double maximum, bool decimals,
                        int decimal_places) {
    if (number.isEmpty() || number == u"-"_qs || number == u"+"_qs ||
        (decimals && (number == u"."_qs || number == u"-."_qs)))
        return QValidator::Intermediate;
    math_text::NumberRules rules;
    rules.decimals = decimals;
    rules.exponent_form = false;
    rules.negative = minimum < 0;
    const QString complete = number.endsWith(u'.') ? number + u'0' : number;
    const math_text::NumberReading r = math_text::read_number(complete, rules);
    if (!r) return QValidator::Invalid;
    if (decimals) {
        const qsizetype point = number.indexOf(u'.');
        if (point >= 0 && number.size() - point - 1 > decimal_places) return QValidator::Invalid;
    }
    if (*r.value < minimum || *r.value > maximum) return QValidator::Intermediate;
    return number.endsWith(u'.') ? QValidator::Intermediate : QValidator::Acceptable;
}

// A style sheet that styles a spin box's frame leaves its up and down buttons as blank
// squares: the arrows are drawn here, one small triangle centred in each button, in the
// field's text colour (dimmed where the step is not possible).
template <class Box>
void paint_step_arrows(Box* box) {
    if (box->buttonSymbols() == QAbstractSpinBox::NoButtons) return;
    if (box->styleSheet().isEmpty() && qApp->styleSheet().isEmpty()) return;
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    QPainter p(box);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const bool up : {true, false}) {
        const QRect button = box->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
        if (button.width() < 4 || button.height() < 3) continue;
        const bool possible = up ? box->value() < box->maximum() || box->wrapping()
                                 : box->value() > box->minimum() || box->wrapping();
        QColor colour = box->palette().color(QPalette::Text);
        if (!possible || !box->isEnabled()) colour.setAlphaF(0.35);
        const double half =
            std::min(5.0, std::min(button.width() / 2.0 - 1, button.height() - 1.0));
        const double height = half * 1.1;
        const QPointF c = QRectF(button).center();
        const double tip = up ? c.y() - height / 2 : c.y() + height / 2;
        const double base = up ? c.y() + height / 2 : c.y() - height / 2;
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{QPointF(c.x() - half, base), QPointF(c.x() + half, base),
                                QPointF(c.x(), tip)});
    }
}

}  // namespace

void AnyDigitSpinBox::paintEvent(QPaintEvent* event) {
    QSpinBox::paintEvent(event);
    paint_step_arrows(this);
}

void AnyDigitDoubleSpinBox::paintEvent(QPaintEvent* event) {
    QDoubleSpinBox::paintEvent(event);
    paint_step_arrows(this);
}

AnyDigitSpinBox::AnyDigitSpinBox(QWidget* parent) : QSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Shown digits stay Western whatever the system's language, as everywhere in the program.
    setLocale(QLocale::c());
}

QValidator::State AnyDigitSpinBox::validate(QString& input, int& pos) const {
    to_western_in_place(input, pos);
    return judge(number_part(this, input, prefix(), suffix()), minimum(), maximum(), false, 0);
}

int AnyDigitSpinBox::valueFromText(const QString& text) const {
    const QString number = number_part(this, text, prefix(), suffix());
    math_text::NumberRules rules;
    rules.decimals = false;
    const math_text::NumberReading r = math_text::read_number(number, rules);
    if (!r) return value();
    return int(std::clamp(*r.value, double(minimum()), double(maximum())));
}

void AnyDigitSpinBox::fixup(QString& input) const {
    const QString number = number_part(this, input, prefix(), suffix());
    const math_text::NumberReading r = math_text::read_number(number);
    // Nothing usable typed: the last value comes back rather than a zero nobody typed.
    if (!r) {
        input = prefix() + textFromValue(value()) + suffix();
        return;
    }
    input =
        prefix() +
        textFromValue(int(std::clamp(std::round(*r.value), double(minimum()), double(maximum())))) +
        suffix();
}

AnyDigitDoubleSpinBox::AnyDigitDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The program writes decimals with a point whatever the system's language.
    setLocale(QLocale::c());
}

QValidator::State AnyDigitDoubleSpinBox::validate(QString& input, int& pos) const {
    to_western_in_place(input, pos);
    return judge(number_part(this, input, prefix(), suffix()), minimum(), maximum(), true,
                 decimals());
}

double AnyDigitDoubleSpinBox::valueFromText(const QString& text) const {
    const QString number = number_part(this, text, prefix(), suffix());
    const math_text::NumberReading r = math_text::read_number(number);
    if (!r) return value();
    return std::clamp(*r.value, minimum(), maximum());
}

void AnyDigitDoubleSpinBox::fixup(QString& input) const {
    const QString number = number_part(this, input, prefix(), suffix());
    const math_text::NumberReading r = math_text::read_number(number);
    if (!r) {
        input = prefix() + textFromValue(value()) + suffix();
        return;
    }
    input = prefix() + textFromValue(std::clamp(*r.value, minimum(), maximum())) + suffix();
}

}  // namespace qirvano
