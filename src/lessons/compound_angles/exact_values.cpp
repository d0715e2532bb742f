// Writing exact values of the compound angles lesson.
#include "lessons/compound_angles/exact_values.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_common/trig_format.h"
#include "math_engine/cas.h"
#include "math_engine/printer.h"

namespace qirvano::compound_angles {

namespace {

bool holds_trig_or_pi(const math::Expr& e) {
    if (e.kind() == math::Kind::Pi) return true;
    for (const char* name : {"sin", "cos", "tan", "cot", "sec", "csc"})
        if (e.is_function(name)) return true;
    for (const math::Expr& child : e.args())
        if (holds_trig_or_pi(child)) return true;
    return false;
}

}  // namespace

bool _needs_decimal(const math::Expr& value) { return holds_trig_or_pi(value); }

QString _decimal(const math::Expr& value, int places) {
    const math::Expr numeric = math::evalf(value, places + 3);
    const QString printed = math::to_str(numeric);
    if (!numeric.is_float()) return printed;
    // The printed digits are the rounded value the decimals are taken from.
    QString s = QString::number(printed.toDouble(), 'f', places);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A value that rounds to nothing has no sign.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(u'-', QChar(0x2212));
}

QString _pretty(const math::Expr& value) {
    if (value.kind() == math::Kind::ComplexInfinity) return trig::undefined_value_text();
    const math::Expr simple = math::cas::simplify(value);
    if (simple.is_infinite() || simple.kind() == math::Kind::NaN)
        return trig::undefined_value_text();
    if (_needs_decimal(simple)) return _decimal(simple);
    QString s = math::to_str(simple);
    s.replace(QStringLiteral("sqrt("), QStringLiteral("√("));
    s.replace(QStringLiteral("**"), QStringLiteral("^"));
    s.replace(QStringLiteral("*"), QStringLiteral(" × "));
    s.replace(QStringLiteral("/"), QStringLiteral(" ÷ "));
    return s;
}

QString _fraction_html(const QString& numerator, const QString& denominator) {
    // Both sides at the text's own size: a raised numerator and a lowered denominator shrink,
    // twice over when a fraction stands inside another, to a few pixels on a laptop screen.
    // A side of more than one term is bracketed so that the slash divides all of it.
    auto side = [](const QString& t) {
        const bool single = !t.contains(u' ') || (t.startsWith(u'(') && t.endsWith(u')'));
        return single ? t : QStringLiteral("(") + t + QStringLiteral(")");
    };
    return QStringLiteral(
               "<span style=\"white-space:nowrap;\">%1"
               "<span style=\"color:#DCE7F7;\"> ⁄ </span>%2</span>")
        .arg(side(numerator), side(denominator));
}

QString _fractionise_html(const QString& text) {
    // One pass over the text: a division of a root of digits or a whole number by a whole
    // number becomes an inline fraction, any other number stays as it is; each is held whole
    // (its sign with it) among the right-to-left words around it.
    static const QRegularExpression pattern(
        QStringLiteral("(?:((?<![0-9)])[-−])?(√\\([0-9]+\\)|(?<![0-9.])[0-9]+)\\s*÷\\s*([0-9]+)(?![0-9.]))|(") +
        trig::number_atom_pattern() + QStringLiteral(")"));
    return text::replace_matches(text::html_escape(text), pattern,
                                 [](const QRegularExpressionMatch& m) {
                                     if (!m.captured(4).isEmpty()) return trig::isolated(m.captured(4));
                                     return trig::isolated(m.captured(1) +
                                                           _fraction_html(m.captured(2), m.captured(3)));
                                 });
}

}  // namespace qirvano::compound_angles
