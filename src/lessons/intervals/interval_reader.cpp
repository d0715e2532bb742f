/*
 * Reads a typed interval into two ends with open or closed flags, and explains certain refusals.
 * Both public functions first reduce the text with compact and split it at the comma, then pass
 * each side to read_end. _normalise_interval answers with the interval or nothing;
 * interval_refusal is for text it has turned down, and repeats the reading to find a specific
 * reason.
 */
#include "lessons/intervals/interval_reader.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "core/text_helpers.h"
#include "lessons/intervals/number_forms.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

bool is_bracket(QChar c) { return c == u'(' || c == u')' || c == u'[' || c == u']'; }
bool is_parenthesis(QChar c) { return c == u'(' || c == u')'; }

std::optional<IntervalEnd> read_end(const QString& piece) {
    static const QStringList tokens = {QStringLiteral("-∞"),        QStringLiteral("−∞"),
                                       QStringLiteral("-inf"),      QStringLiteral("inf"),
                                       QStringLiteral("-infinity"), QStringLiteral("∞"),
                                       QStringLiteral("+∞")};
    const QString end = piece.trimmed();
    const QString lower = end.toLower();
    // Infinity is carried by the token, in lower case, so "INF" is accepted as "inf"; the 0.0
    // beside it is a filler and must not be compared.
    if (tokens.contains(lower)) return IntervalEnd{0.0, lower};
    if (const auto value = read_decimal(end)) return IntervalEnd{*value, {}};
    // A fraction or a root is kept as written, since its decimal may never end ("1/3").
    const QString western = math_text::western_number_text(end);
    static const QRegularExpression fraction(
        QStringLiteral(R"(^([-+]?)([0-9]+(?:\.[0-9]+)?)/([0-9]+(?:\.[0-9]+)?)$)"));
    static const QRegularExpression root(QStringLiteral(R"(^([-+]?)√([0-9]+(?:\.[0-9]+)?)$)"));
    const QString sign_of = QStringLiteral("-");
    // The sign is captured apart from the digits: "-4/3" gives -1.333… with the written form
    // "-4/3", while "+4/3" drops its plus and is written "4/3". A zero denominator is refused
    // before the division.
    if (const QRegularExpressionMatch m = fraction.match(western); m.hasMatch()) {
        const auto top = read_decimal(m.captured(2), false);
        const auto bottom = read_decimal(m.captured(3), false);
        if (!top || !bottom || *bottom == 0) return std::nullopt;
        const bool negative = m.captured(1) == sign_of;
        return IntervalEnd{(negative ? -1 : 1) * *top / *bottom, {},
                           (negative ? sign_of : QString()) + m.captured(2) + u'/' + m.captured(3)};
    }
    if (const QRegularExpressionMatch m = root.match(western); m.hasMatch()) {
        // The pattern allows a sign only before the root, so the number under it cannot be
        // negative: "-√4" gives -2 and "√-4" does not match.
        const auto inside = read_decimal(m.captured(2), false);
        if (!inside) return std::nullopt;
        const bool negative = m.captured(1) == sign_of;
        return IntervalEnd{(negative ? -1 : 1) * std::sqrt(*inside), {},
                           (negative ? sign_of : QString()) + u'√' + m.captured(2)};
    }
    return std::nullopt;
}

// The typed text without blanks and invisible controls, Arabic commas and U+2212 in their
// Latin forms.
QString compact(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : math_text::clean_input(text)) {
        const char16_t u = c.unicode();
        if (c.isSpace()) continue;
        if (u == u'،' || u == u'؛')
            s += u',';
        else if (u == 0x2212)
            s += u'-';
        else
            s += c;
    }
    return s;
}

}  // namespace

std::optional<IntervalInfo> _normalise_interval(const QString& text) {
    const QString s = compact(text);
    // The shortest interval has a bracket, an end, a comma, an end and a bracket: "(2 ، 5]"
    // becomes "(2,5]", exactly five. The check also guarantees that front() and back() exist.
    if (text::cp_length(s) < 5) return std::nullopt;
    const QChar first = s.front();
    const QChar last = s.back();
    if (!is_bracket(first) || !is_bracket(last)) return std::nullopt;
    const QStringList ends = s.mid(1, s.size() - 2).split(u',');
    if (ends.size() != 2) return std::nullopt;
    const auto left = read_end(ends[0]);
    const auto right = read_end(ends[1]);
    if (!left || !right) return std::nullopt;
    // Infinite ends are left out because their value is 0: "(5,∞)" would otherwise be refused as 5
    // > 0. Equal ends pass, so "[3,3]" is accepted.
    if (!left->infinite() && !right->infinite() && left->value > right->value) return std::nullopt;
    // The kind of bracket decides, not its direction: ")2,5(" gives two open ends just as "(2,5)"
    // does.
    return IntervalInfo{is_parenthesis(first), *left, is_parenthesis(last), *right};
}

}  // namespace qirvano::intervals

namespace qirvano::intervals {

QString interval_refusal(const QString& text) {
    // An empty result means no specific reason was found, and the caller shows its general
    // message.
    const QString s = compact(text);
    if (s.size() < 3) return {};
    const QStringList ends = s.mid(1, s.size() - 2).split(u',');
    if (ends.size() != 2) return {};
    for (const QString& end : ends) {
        // Checked before the ends are read, since read_end reports a failure without its cause.
        const math_text::NumberError error = math_text::read_number(end).error;
        if (error == math_text::NumberError::too_long ||
            error == math_text::NumberError::not_finite)
            return QStringLiteral(
                "⚠️ العدد طويل جدًا — اكتب طرفي الفترة بخمسة عشر رقمًا "
                "على "
                "الأكثر.");
    }
    const auto left = read_end(ends[0]);
    const auto right = read_end(ends[1]);
    if (left && right && !left->infinite() && !right->infinite() && left->value > right->value) {
        // Each interval of the message reads left to right as one piece, as the lesson
        // writes intervals.
        const auto form = [](const IntervalEnd& e) {
            return e.written.isEmpty() ? short_number(e.value) : e.written;
        };
        const auto written = [&](const IntervalEnd& first, const IntervalEnd& second) {
            return math_text::isolated(s.front() + form(first) + QStringLiteral(" ، ") +
                                       form(second) + s.back());
        };
        // The values change places while the brackets stay: "(5,2]" is answered with "(2 ، 5]" as
        // the form to write, and "(5 ، 2]" as the one to avoid.
        return QStringLiteral("⚠️ العدد الأصغر يُكتب أولًا: اكتب ") + written(*right, *left) +
               QStringLiteral(" لا ") + written(*left, *right) + u'.';
    }
    return {};
}

}  // namespace qirvano::intervals
