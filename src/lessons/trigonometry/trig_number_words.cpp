// Diacritised readings of numbers and degrees.
#include "lessons/trigonometry/trig_number_words.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lessons/trig_common/trig_format.h"
#include "lessons/trigonometry/trig_tables.h"

namespace qirvano::trig {

namespace {

const QString AND = QStringLiteral(" وَ");
const QString POINT = QStringLiteral(" فَاصِلَة ");
const QString MINUS = QStringLiteral("سَالِبٌ ");

// A whole value of any size as Western digits ("1470", "1000000000000").
QString whole_digits(double whole) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return QString::fromLatin1(buf);
}

QString read_number(double v, bool obj) {
    // Nothing here may fail: a value that is not a number reads as its printed form.
    if (!std::isfinite(v)) return whole_digits(v);
    const bool negative = v < 0;
    v = std::fabs(v);
    double whole = std::trunc(v);
    long long hundredths = static_cast<long long>((v - whole) * 100 + 0.000000001);
    if (hundredths >= 100) {
        whole += 1;
        hundredths = 0;
    }
    QString out =
        whole < 1000 ? _ar_compound(static_cast<long long>(whole), obj) : whole_digits(whole);
    if (hundredths > 0) {
        out += POINT;
        if (hundredths % 10 == 0)
            out += TENTHS()[static_cast<size_t>(hundredths / 10)];
        else
            out += _ar_compound(hundredths, obj);
    }
    return negative ? MINUS + out : out;
}

// An angle: as any number, unless the screen writes it with more decimals because it lies
// near a quarter turn (angle_decimals): then every written decimal is said, digit by digit,
// so that 89.999943° is never said as 89.99 or ninety.
QString read_angle(double v, bool obj, int decimals) {
    if (!std::isfinite(v)) return whole_digits(v);
    QString text = angle_decimals(v, decimals);
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype written = dot < 0 ? 0 : text.size() - dot - 1;
    if (written <= std::max(decimals, 2))
        return read_number(decimals == 0 ? std::round(v) : v, obj);
    const bool negative = text.startsWith(u'-');
    if (negative) text.remove(0, 1);
    const double whole = text.left(text.indexOf(u'.')).toDouble();
    QString out =
        whole < 1000 ? _ar_compound(static_cast<long long>(whole), obj) : whole_digits(whole);
    QStringList digits;
    for (QChar d : text.mid(text.indexOf(u'.') + 1))
        digits << UNITS_NOMINATIVE()[static_cast<size_t>(d.digitValue())];
    out += POINT + digits.join(u' ');
    return negative ? MINUS + out : out;
}

}  // namespace

QString _ar_compound(long long n, bool obj) {
    if (n < 0 || n >= 1000) return QString::number(n);
    if (n == 0) return UNITS_NOMINATIVE()[0];
    if (n < 10) return (obj ? UNITS_ACCUSATIVE() : UNITS_NOMINATIVE())[static_cast<size_t>(n)];
    if (n < 20) return TEENS()[static_cast<size_t>(n - 10)];
    if (n < 100) {
        const auto& tens = TENS()[static_cast<size_t>(n / 10 - 2)];
        const QString tens_word = obj ? tens.second : tens.first;
        const long long unit = n % 10;
        if (unit == 0) return tens_word;
        return _ar_compound(unit, obj) + AND + tens_word;
    }
    const auto& hundreds = HUNDREDS()[static_cast<size_t>(n / 100 - 1)];
    const QString hundreds_word = obj ? hundreds.second : hundreds.first;
    const long long rest = n % 100;
    if (rest == 0) return hundreds_word;
    return hundreds_word + AND + _ar_compound(rest, obj);
}

QString number_to_arabic(double v) { return read_number(v, false); }

QString degree_to_arabic(double v, int decimals) { return read_angle(v, false, decimals); }

QString degree_to_arabic_obj(double v) { return read_angle(v, true, 2); }

}  // namespace qirvano::trig
