#include "lessons/intervals/interval_reader.h"

#include <QStringList>

#include "core/text_helpers.h"
#include "lessons/intervals/number_forms.h"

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
    if (tokens.contains(lower)) return IntervalEnd{0.0, lower};
    if (const auto value = read_decimal(end)) return IntervalEnd{*value, {}};
    return std::nullopt;
}

}  // namespace

std::optional<IntervalInfo> _normalise_interval(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x200F || u == 0x202A || u == 0x202C || c.isSpace()) continue;
        if (u == u'،' || u == u'؛')
            s += u',';
        else if (u == 0x2212)
            s += u'-';
        else
            s += c;
    }
    if (text::cp_length(s) < 5) return std::nullopt;
    const QChar first = s.front();
    const QChar last = s.back();
    if (!is_bracket(first) || !is_bracket(last)) return std::nullopt;
    const QStringList ends = s.mid(1, s.size() - 2).split(u',');
    if (ends.size() != 2) return std::nullopt;
    const auto left = read_end(ends[0]);
    const auto right = read_end(ends[1]);
    if (!left || !right) return std::nullopt;
    if (!left->infinite() && !right->infinite() && left->value > right->value) return std::nullopt;
    return IntervalInfo{is_parenthesis(first), *left, is_parenthesis(last), *right};
}

}  // namespace qirvano::intervals
