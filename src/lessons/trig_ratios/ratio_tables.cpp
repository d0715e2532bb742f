// The ratio names, the exact value table and the angle functions of the ratios lesson.
#include "lessons/trig_ratios/ratio_tables.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <numbers>

#include "lessons/trig_common/trig_format.h"

namespace qirvano::trig_ratios {

namespace {

// |a - b| within the relative and absolute tolerances, as a close-enough test of two reals.
bool is_close(double a, double b, double rel_tol, double abs_tol = 0.0) {
    // The wider of the two allowances decides. With abs_tol left at 0 the margin shrinks with the
    // numbers, so nothing but an exact 0 is close to 0. At 360 a rel_tol of 1e-9 allows about
    // 3.6e-7.
    return std::fabs(a - b) <= std::max(rel_tol * std::max(std::fabs(a), std::fabs(b)), abs_tol);
}

// The position in this list is also the position in ExactRow::values, so the two must keep the
// same order and length.
constexpr std::array<int, 5> TABLE_ANGLES{0, 30, 45, 60, 90};

// One ratio's values from 0° to 90°, all without a sign; ratio_value adds the sign for the other
// quadrants. A nullptr becomes the undefined marker in exact_value.
struct ExactRow {
    const char* key;
    std::array<const char*, 5> values;  // nullptr: no value
};

// The school table as the textbook writes it.
const std::array<ExactRow, 6>& exact_rows() {
    static const std::array<ExactRow, 6> rows{{
        {"sin", {"0", "1/2", "√2/2", "√3/2", "1"}},
        {"cos", {"1", "√3/2", "√2/2", "1/2", "0"}},
        {"tan", {"0", "√3/3", "1", "√3", nullptr}},
        {"cot", {nullptr, "√3", "1", "√3/3", "0"}},
        {"sec", {"1", "2√3/3", "√2", "2", nullptr}},
        {"csc", {nullptr, "2", "√2", "2√3/3", "1"}},
    }};
    return rows;
}

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

}  // namespace

// Callers recognise an undefined value by comparing with this text, so it must differ from every
// real value.
QString undefined_marker() { return trig::undefined_value_text(); }

const QList<RatioName>& ratio_names() {
    static const QList<RatioName> names{
        {QStringLiteral("جا"), QStringLiteral("sin"), QStringLiteral("جا")},
        {QStringLiteral("جيب"), QStringLiteral("sin"), QStringLiteral("جا")},
        {QStringLiteral("جتا"), QStringLiteral("cos"), QStringLiteral("جتا")},
        {QStringLiteral("جيب تمام"), QStringLiteral("cos"), QStringLiteral("جتا")},
        {QStringLiteral("ظا"), QStringLiteral("tan"), QStringLiteral("ظا")},
        {QStringLiteral("ظل"), QStringLiteral("tan"), QStringLiteral("ظا")},
        {QStringLiteral("ظتا"), QStringLiteral("cot"), QStringLiteral("ظتا")},
        {QStringLiteral("ظل تمام"), QStringLiteral("cot"), QStringLiteral("ظتا")},
        {QStringLiteral("قا"), QStringLiteral("sec"), QStringLiteral("قا")},
        {QStringLiteral("قاطع"), QStringLiteral("sec"), QStringLiteral("قا")},
        {QStringLiteral("قتا"), QStringLiteral("csc"), QStringLiteral("قتا")},
        {QStringLiteral("قاطع تمام"), QStringLiteral("csc"), QStringLiteral("قتا")},
    };
    return names;
}

QStringList names_longest_first() {
    // The four longest names are written out, and the loop collects those of three and then two
    // characters. A new name of any other length has to be added to this list by hand, or the
    // ratio pattern will not know it.
    QStringList out{QStringLiteral("قاطع تمام"), QStringLiteral("جيب تمام"),
                    QStringLiteral("ظل تمام"), QStringLiteral("قاطع")};
    for (int length : {3, 2})
        for (const RatioName& n : ratio_names())
            if (n.name.size() == length) out << n.name;
    return out;
}

std::optional<RatioName> ratio_named(const QString& name) {
    for (const RatioName& n : ratio_names())
        if (n.name == name) return n;
    return std::nullopt;
}

std::optional<QString> exact_value(const QString& key, int degrees) {
    // There are three outcomes: the text, the undefined marker where the table has no value (tan
    // 90), and an empty optional where the key or the angle is not in the table (tan 38).
    for (const ExactRow& row : exact_rows()) {
        if (key != QLatin1String(row.key)) continue;
        for (std::size_t i = 0; i < TABLE_ANGLES.size(); ++i)
            if (TABLE_ANGLES[i] == degrees)
                return row.values[i] ? QString::fromUtf8(row.values[i]) : undefined_marker();
    }
    return std::nullopt;
}

QString _western(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // Characters are swapped one for one: 0x0663 is three above 0x0660 and becomes '3'. The
        // Arabic decimal separator becomes a point and U+2212 a hyphen, the forms the number
        // patterns expect.
        const ushort u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B)
            c = u'.';
        else if (u == 0x2212)
            c = u'-';
    }
    return out;
}

double principal_angle(double degrees) {
    // The floored remainder: the sign of the divisor.
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign of the angle: -70 stays -70 and becomes 290 here, while 420 is already
    // 60.
    if (r != 0.0 && r < 0.0) r += 360.0;
    // A tiny negative such as -1e-12 lands at the edge of 360 after the addition, outside the
    // range [0, 360), and is brought back to 0.
    if (is_close(r, 360.0, 1e-9)) return 0.0;
    return r == 0.0 ? 0.0 : r;  // no minus zero
}

double reference_angle(double degrees) {
    const double a = principal_angle(degrees);
    // The result lies between 0 and 90: 160 gives 20, 200 gives 20 and 300 gives 60. On the axes,
    // 180 gives 0 and 270 gives 90.
    if (a <= 90) return a;
    if (a <= 180) return 180 - a;
    if (a <= 270) return a - 180;
    return 360 - a;
}

bool on_axis(double degrees) {
    const double a = principal_angle(degrees);
    // The comparison is exact, which works for whole turns because fmod does not round: 450 gives
    // exactly 90. An angle such as 90.001 belongs to a quadrant.
    return a == 0 || a == 90 || a == 180 || a == 270;
}

QString quadrant(double degrees) {
    if (on_axis(degrees)) return QStringLiteral("تقع على أحد المحاور");
    const double a = principal_angle(degrees);
    // The axes have already returned, so the strict comparisons never have to place 90, 180 or
    // 270.
    const int q = a < 90 ? 1 : a < 180 ? 2 : a < 270 ? 3 : 4;
    return QStringLiteral("الربع ") + QString::number(q);
}

QString quadrant_name(double degrees) {
    if (on_axis(degrees)) return QStringLiteral("أحد المحاور");
    const double a = principal_angle(degrees);
    if (a < 90) return QStringLiteral("الأول");
    if (a < 180) return QStringLiteral("الثاني");
    if (a < 270) return QStringLiteral("الثالث");
    return QStringLiteral("الرابع");
}

QString _number(double value) {
    const double whole = std::nearbyint(value);
    // The absolute allowance matters near zero, where the relative one vanishes: cos 90 comes out
    // as about 6e-17 and is written "0".
    if (is_close(value, whole, 1e-9, 1e-10)) {
        if (whole == 0.0) return QStringLiteral("0");
        return QString::number(whole, 'f', 0);
    }
    // Trailing zeros are cut, so 0.5 reads "0.5" and not "0.5000". A value like 2.00001 rounds to
    // "2.0000" and is cut to "2.", which is why the point is removed too.
    QString s = QString::number(value, 'f', 4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    // A value just below zero would read "-0".
    if (s == QLatin1String("-0")) return QStringLiteral("0");
    return s;
}

std::optional<double> ratio_number(const QString& key, double degrees) {
    const double a = radians(principal_angle(degrees));
    double v = 0.0;
    if (key == QLatin1String("sin")) {
        v = std::sin(a);
    } else if (key == QLatin1String("cos")) {
        v = std::cos(a);
    } else if (key == QLatin1String("tan")) {
        v = std::tan(a);
    } else {
        // Any key other than the five named ones is treated as csc.
        const double d = key == QLatin1String("cot")   ? std::tan(a)
                         : key == QLatin1String("sec") ? std::cos(a)
                                                       : std::sin(a);
        // This catches an exact zero such as tan 0 in cot 0. cos 90 is not exactly zero in
        // floating point, so sec 90 passes here and is refused by the size limit below.
        if (d == 0.0) return std::nullopt;
        v = 1.0 / d;
    }
    // The floating residue at the poles (tan 90, sec 270, cot 180...) is no value.
    if (!std::isfinite(v) || std::fabs(v) > 1e10) return std::nullopt;
    return v;
}

RatioValue ratio_value(const QString& key, double degrees) {
    const double a = principal_angle(degrees);
    const double ref = reference_angle(a);
    std::optional<QString> exact;
    const double whole = std::nearbyint(ref);
    if (is_close(ref, whole, 1e-9)) exact = exact_value(key, static_cast<int>(whole));
    const std::optional<double> v = ratio_number(key, a);
    // Either source can declare the value undefined, and the empty decimal tells the caller so.
    if (!v || (exact && *exact == undefined_marker())) return {undefined_marker(), QString()};
    if (exact) {
        // The table has no signs, so the sign comes from the computed number: sin 210 gives "−1/2"
        // with the decimal "-0.5". The small threshold keeps the residue of cos 270, about -2e-16,
        // from producing a negative zero.
        const QString sign = *v < -1e-10 ? QStringLiteral("−") : QString();
        return {sign + *exact, _number(*v)};
    }
    // Without a table entry both fields hold the same rounded decimal, such as 0.342 for sin 20.
    const QString n = _number(*v);
    return {n, n};
}

}  // namespace qirvano::trig_ratios
