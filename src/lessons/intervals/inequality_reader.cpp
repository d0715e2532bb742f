/*
 * Reads the pupil's text into a record by matching two plain forms, a single relation and a range,
 * and hands anything else to the linear solver. parse_inequality gives the record or nothing, and
 * inequality_refusal looks at the same text again to explain a failure. Both work on the compacted
 * text, so the patterns need no blanks and no second minus sign.
 */
#include "lessons/intervals/inequality_reader.h"

#include <QRegularExpression>

#include "core/text_helpers.h"
#include "lessons/intervals/linear_inequality.h"
#include "lessons/intervals/number_forms.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

// A strict relation leaves its number out, which becomes an open circle.
bool strict(const QString& relation) { return relation == u"<" || relation == u">"; }
// True when the left side is the smaller one: in "س < 4" the letter lies below 4, in "3 < س" the
// number lies below the letter.
bool from_below(const QString& relation) { return relation == u"<" || relation == u"≤"; }

const QString NUMBER = QStringLiteral("(-?\\d+(?:\\.\\d+)?)");
const QString RELATION = QStringLiteral("([<>≤≥])");

std::optional<double> bound(const QString& text) { return read_decimal(text, false); }

// A mixed chain: both relations bound س from the same side, so the tighter bound alone
// counts. With equal numbers the strict relation wins: "3 ≤ س > 3" leaves 3 out.
void reduce_chain(InequalityRecord& r, double a, const QString& rel_a, double b,
                  const QString& rel_b, bool keep_larger) {
    // For "3 < س > 5" both relations ask for larger values, so 5, the larger number, is kept with
    // its open circle.
    const bool first_wins = keep_larger ? a > b : a < b;
    double value = b;
    bool closed = !strict(rel_b);
    if (a == b) {
        value = a;
        closed = !strict(rel_a) && !strict(rel_b);
    } else if (first_wins) {
        value = a;
        closed = !strict(rel_a);
    }
    r.nums = {value};
    r.open = {!closed};
    r.direction = keep_larger ? Direction::Right : Direction::Left;
    // Marks the record so that no interval text is written for it.
    r.compound = true;
}

// The text without blanks and invisible controls, digits Western, U+2212 as "-" and the
// relations written in words as their signs.
QString compact(const QString& text) { return relation_signs_of(text); }

// Shared by the parser and the refusal, so both agree on what counts as a range.
const QRegularExpression& range_form() {
    static const QRegularExpression two = text::unicode_regex(
        u'^' + NUMBER + RELATION + QStringLiteral("س") + RELATION + NUMBER + u'$');
    return two;
}

}  // namespace

std::optional<InequalityRecord> parse_inequality(const QString& text) {
    const QString s = compact(text);
    static const QRegularExpression one =
        text::unicode_regex(QStringLiteral("^س") + RELATION + NUMBER + u'$');
    const QRegularExpression& two = range_form();

    InequalityRecord r;
    r.inequality = math_text::clean_input(text).trimmed();
    if (const QRegularExpressionMatch m = one.match(s); m.hasMatch()) {
        const auto n = bound(m.captured(2));
        if (!n) return std::nullopt;
        const QString rel = m.captured(1);
        r.nums = {*n};
        r.open = {strict(rel)};
        // "س < 4" gives Left with an open circle; "س ≥ 2" gives Right with a closed one.
        r.direction = from_below(rel) ? Direction::Left : Direction::Right;
        return r;
    }
    const QRegularExpressionMatch m = two.match(s);
    // Anything more than a bound is solved first ("2س + 3 > 7", "4 > س").
    if (!m.hasMatch()) return read_linear_inequality(text).record;
    const auto a = bound(m.captured(1));
    const auto b = bound(m.captured(4));
    if (!a || !b) return std::nullopt;
    const QString rel_a = m.captured(2);
    const QString rel_b = m.captured(3);
    // Rising order, as in "-2 ≤ س < 3": the bounds become -2 closed and 3 open. A first bound
    // above the second is refused.
    if (from_below(rel_a) && from_below(rel_b)) {
        if (*a > *b) return std::nullopt;
        r.nums = {*a, *b};
        r.open = {strict(rel_a), strict(rel_b)};
        r.direction = Direction::Between;
        return r;
    }
    // The second relation points the other way, so both numbers are lower bounds and the larger is
    // tighter.
    if (from_below(rel_a)) {
        reduce_chain(r, *a, rel_a, *b, rel_b, true);
        return r;
    }
    // Both numbers are upper bounds here: "3 > س < 5" keeps 3.
    if (from_below(rel_b)) {
        reduce_chain(r, *a, rel_a, *b, rel_b, false);
        return r;
    }
    // What remains is written from the larger end, as in "7 > س > 3".
    return std::nullopt;
}

QString inequality_refusal(const QString& text) {
    const QString s = compact(text);
    // Sixteen digits in a row are already too many; compacting has turned other scripts' digits
    // into Western ones.
    static const QRegularExpression long_number(QStringLiteral("[0-9]{16,}"));
    if (long_number.match(s).hasMatch())
        return QStringLiteral(
            "⚠️ العدد طويل جدًا — اكتب كل عدد بخمسة عشر رقمًا على "
            "الأكثر.");
    const QRegularExpressionMatch m = range_form().match(s);
    if (!m.hasMatch()) return read_linear_inequality(text).refusal;
    const auto a = bound(m.captured(1));
    const auto b = bound(m.captured(4));
    const QString rel_a = m.captured(2);
    const QString rel_b = m.captured(3);
    const bool rising = from_below(rel_a) && from_below(rel_b);
    // The reordering advice fits only a rising range with its numbers swapped; other cases take
    // the solver's reason.
    if (!a || !b || !rising || *a <= *b) return read_linear_inequality(text).refusal;
    // Numbers change places while relations stay: "7 < س < 3" is answered with "3 < س < 7".
    return QStringLiteral("⚠️ العدد الأصغر يُكتب أولًا: اكتب ") +
           short_number(*b) + u' ' + rel_a + QStringLiteral(" س ") + rel_b + u' ' +
           short_number(*a) + QStringLiteral(" لا ") + short_number(*a) + u' ' + rel_a +
           QStringLiteral(" س ") + rel_b + u' ' + short_number(*b) + u'.';
}

}  // namespace qirvano::intervals
