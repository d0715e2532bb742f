/*
 * Turns a typed problem into a slope, an intercept and a domain. The text is normalised and its
 * exponent forms expanded, then the part after "y =" is cut at the first separator or stop word
 * and summed up as x terms and plain numbers. The domain is searched for in the whole normalised
 * text, because that cut usually takes it off the equation. An unreadable equation yields nothing,
 * while an unreadable or absent domain leaves the defaults standing.
 */
#include "lessons/geometry/linear_problem.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "arabic_nlp/digits.h"
#include "core/text_helpers.h"
#include "lessons/geometry/lesson_numbers.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

// Words that end the right-hand side, in the order they are tried, normalised as the text is.
// "ع لى" is "على" as the problem box re-spaces it (a space after a leading ع).
const QStringList& stop_words() {
    // The words must go through _normalize because it also changes letters inside words: the س of
    // "باستخدام" is an x by the time the text is searched, so the plain spelling would never be
    // found.
    static const QStringList words = [] {
        QStringList out;
        for (const char* w : {"حيث", "من", "باستخدام", "مقياس", "لجميع", "المحصورة", "على",
                              "ع لى", "لكل", "بين", "التي"})
            out << _normalize(QString::fromUtf8(w));
        return out;
    }();
    return words;
}

}  // namespace

// The patterns in the other functions know only x, y and the ASCII hyphen, so text must pass
// through here before they see it.
QString _normalize(const QString& text) {
    QString out = arabic_nlp::to_western(math_text::clean_input(text));
    for (QChar& c : out) {
        switch (c.unicode()) {
            case u'س':
                c = u'x';
                break;
            case u'ص':
                c = u'y';
                break;
            case 0x2212:
            case 0x2013:
                c = u'-';
                break;
            default:
                break;
        }
    }
    return out;
}

namespace {

// A number as a pupil writes a coefficient: a decimal, or a fraction of two ("1/2").
std::optional<double> read_ratio(const QString& text) {
    // "1/2" reads as 1 over 2, giving 0.5; a zero or unreadable part makes the whole ratio
    // unreadable.
    const qsizetype bar = text.indexOf(u'/');
    if (bar < 0) return read_finite_number(text);
    const auto top = read_finite_number(text.left(bar));
    const auto bottom = read_finite_number(text.mid(bar + 1));
    if (!top || !bottom || *bottom == 0) return std::nullopt;
    return *top / *bottom;
}

}  // namespace

// Works in two passes: x terms are added to the slope and removed, then what is left is split into
// signed numbers for the intercept. "2x - x + 0.5x + 3" gives 2 - 1 + 0.5 = 1.5 and leaves "+3".
std::optional<SlopeIntercept> _parse_rhs(const QString& rhs) {
    // "2x", "1/2x" and "x/2" are terms in x; "3", "-2.5" and "3/4" numbers.
    static const QRegularExpression x_term = text::unicode_regex(
        QStringLiteral("([+-]?)(\\d*\\.?\\d*(?:/\\d+(?:\\.\\d+)?)?)x(?:/(\\d+(?:\\.\\d+)?))?"));
    // The lookahead consumes nothing, so each sign stays with its number: "3-2" splits into "3"
    // and "-2".
    static const QRegularExpression before_sign(QStringLiteral("(?=[+-])"));
    // Anchored at both ends, so a leftover letter or operator rejects the piece instead of being
    // skipped.
    static const QRegularExpression signed_number = text::unicode_regex(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)(?:/(\\d+\\.?\\d*))?$"));

    QString s = rhs;
    s.remove(u' ');
    double slope = 0.0;
    // The lambda can't return from the enclosing function, so it records a failure here and the
    // result is dropped after the replacement.
    bool readable = true;
    const QString rest = text::replace_matches(s, x_term, [&](const QRegularExpressionMatch& m) {
        const QString coef = m.captured(2);
        double value = 1.0;
        // A bare x has no written coefficient and counts as 1, so "-x" contributes -1.
        if (!coef.isEmpty() && coef != QStringLiteral(".")) {
            const auto read = read_ratio(coef);
            if (!read) readable = false;
            value = read.value_or(0.0);
        }
        // A divisor after the x scales the coefficient: "3x/4" is 3 / 4 = 0.75.
        if (!m.captured(3).isEmpty()) {
            const auto divisor = read_ratio(m.captured(3));
            if (!divisor || *divisor == 0) readable = false;
            value /= divisor.value_or(1.0);
        }
        slope += m.captured(1) == QStringLiteral("-") ? -value : value;
        return QString();
    });
    if (!readable) return std::nullopt;

    double intercept = 0.0;
    for (const QString& piece : rest.split(before_sign)) {
        // Removing an x term can strand a sign, as "3+-2x" leaves "3+"; a sign alone adds nothing.
        if (piece.isEmpty() || piece == QStringLiteral("+") || piece == QStringLiteral("-"))
            continue;
        if (!signed_number.match(piece).hasMatch()) return std::nullopt;
        const auto value = read_ratio(piece);
        if (!value) return std::nullopt;
        intercept += *value;
    }
    return SlopeIntercept{slope, intercept};
}

std::optional<Domain> _parse_domain(const QString& normalized) {
    static const QString number = QStringLiteral("(-?\\s*\\d+(?:\\.\\d+)?)");
    static const QRegularExpression from_to = text::unicode_regex(
        QStringLiteral("من\\s*") + number + QStringLiteral("\\s*(?:الى|إلى|الي)\\s*") + number);
    static const QRegularExpression chain = text::unicode_regex(
        number + QStringLiteral("\\s*≤\\s*x\\s*≤\\s*") + number);

    // The worded form is tried first, and the first rule that matches decides, even if its numbers
    // turn out unreadable. Blanks after a minus are matched, so they are removed before reading.
    // "من 5 إلى -1" becomes -1 to 5.
    for (const QRegularExpression* rule : {&from_to, &chain}) {
        const QRegularExpressionMatch m = rule->match(normalized);
        if (!m.hasMatch()) continue;
        const auto a = read_finite_number(m.captured(1).remove(u' '));
        const auto b = read_finite_number(m.captured(2).remove(u' '));
        if (!a || !b) return std::nullopt;
        return Domain{std::min(*a, *b), std::max(*a, *b)};
    }
    return std::nullopt;
}

std::optional<LinearProblem> parse_linear_problem(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // "1e3" is one number, never a one, a letter and a three; "1e999" is no number at all.
    const std::optional<QString> expanded = math_text::expand_exponent_forms(_normalize(text));
    if (!expanded) return std::nullopt;
    const QString norm = *expanded;
    static const QRegularExpression lhs = text::unicode_regex(QStringLiteral("y\\s*=\\s*"));
    const QRegularExpressionMatch m = lhs.match(norm);
    if (!m.hasMatch()) return std::nullopt;

    QString rhs = norm.mid(m.capturedEnd(0));
    const qsizetype stop = rhs.indexOf(QRegularExpression(QStringLiteral("[،;]")));
    if (stop >= 0) rhs.truncate(stop);
    // Each cut works on the text already shortened, so the earliest stop word wins whatever the
    // list order. "2x + 1 حيث x من -2 إلى 4" is cut to "2x + 1". A word at position 0 is not cut;
    // its letters then make _parse_rhs refuse the text.
    for (const QString& word : stop_words()) {
        const qsizetype at = rhs.indexOf(word);
        if (at > 0) rhs.truncate(at);
    }
    rhs = rhs.trimmed();
    if (rhs.isEmpty()) return std::nullopt;

    const auto line = _parse_rhs(rhs);
    if (!line) return std::nullopt;
    LinearProblem out;
    out.slope = line->m;
    out.intercept = line->c;
    if (const auto domain = _parse_domain(norm)) {
        out.domain_start = domain->start;
        out.domain_end = domain->end;
    }
    // A number past the range of a double reads as infinite: no line to draw or label.
    for (double v : {out.slope, out.intercept, out.domain_start, out.domain_end})
        if (!std::isfinite(v)) return std::nullopt;
    return out;
}

}  // namespace qirvano::geometry
