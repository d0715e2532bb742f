// The school trigonometry of the ratios lesson: the Arabic ratio names, the table of exact
// values at 0, 30, 45, 60 and 90 degrees, and the angle functions (principal and reference
// angle, quadrant, the value of one ratio at an angle) with the number form they are shown in.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qirvano::trig_ratios {

// What the lesson shows and speaks for a ratio without a value.
QString undefined_marker();

// One accepted ratio name, the ratio it names (sin, cos, tan, cot, sec, csc) and the short
// symbol the board writes for it.
struct RatioName {
    QString name;
    QString key;
    QString symbol;
};

// The twelve names in table order.
const QList<RatioName>& ratio_names();
// The names in the order the ratio reader tries them: the long forms first.
QStringList names_longest_first();
std::optional<RatioName> ratio_named(const QString& name);

// The school value of the ratio at 0, 30, 45, 60 or 90 degrees ("√3/2", the undefined marker);
// nothing for any other angle or ratio key.
std::optional<QString> exact_value(const QString& key, int degrees);

// Arabic-Indic digits and the Arabic decimal separator as Western ones, the minus sign U+2212
// as a hyphen; nothing else changes.
QString _western(const QString& text);

// The coterminal angle in [0, 360); a remainder within a relative 1e-9 of 360 is 0.
double principal_angle(double degrees);
// The acute angle the terminal ray makes with the horizontal axis, 0 to 90.
double reference_angle(double degrees);
// On an axis exactly (0, 90, 180 or 270 after reduction).
bool on_axis(double degrees);
// "تقع على أحد المحاور" or "الربع " and the quadrant's digit.
QString quadrant(double degrees);
// The ordinal after the word الربع ("الأول" ... "الرابع"), or "أحد المحاور" on an axis.
QString quadrant_name(double degrees);

// A value next to a whole number as that whole number, otherwise at most four decimals with
// trailing zeros dropped (0.342, 1.4142, -0.5); never a minus zero.
QString _number(double value);

// The school value and the decimal of one ratio at an angle: ("−1/2", "-0.5") for sin 210,
// ("-0.342", "-0.342") for sin 200, (undefined marker, "") where the ratio has no value.
struct RatioValue {
    QString value;
    QString decimal;
    bool operator==(const RatioValue&) const = default;
};
RatioValue ratio_value(const QString& key, double degrees);
// The ratio computed in floating point at the angle; nothing where it has no value.
std::optional<double> ratio_number(const QString& key, double degrees);

}  // namespace qirvano::trig_ratios
