#include "ui/number_spin_boxes.h"

#include <QLocale>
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

}  // namespace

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
    input = prefix() + textFromValue(int(std::clamp(std::round(*r.value), double(minimum()),
                                                    double(maximum())))) +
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
