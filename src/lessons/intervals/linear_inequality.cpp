/*
 * Reads a typed first-degree inequality in س, single or double, and solves it exactly. The text is
 * first brought to one set of signs by relation_signs_of, then cut at its relations, and each
 * piece is read by SideReader into the form a·س + b. read_linear_inequality moves the terms
 * across, divides by the coefficient and turns the relations when that is negative. Arithmetic
 * stays in 64-bit fractions, where an operation that overflows yields nothing and becomes a
 * refusal message; doubles appear only in the finished record.
 */
#include "lessons/intervals/linear_inequality.h"

#include <QList>
#include <QRegularExpression>
#include <cstdint>
#include <numeric>

#include "core/text_helpers.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

// An exact fraction; every operation says when its result no longer fits, so that a bound is
// never a rounded value the pupil did not type.
using Fraction = text::Fraction64;

// Puts a fraction in its normal form: lowest terms with a positive denominator, so 6/-4 becomes
// -3/2 and 0/5 becomes 0/1. compare and the sign tests on num rely on that positive denominator.
// INT64_MIN is refused when a sign must move, as its negative does not fit.
std::optional<Fraction> reduced(std::int64_t num, std::int64_t den) {
    if (den == 0) return std::nullopt;
    if (den < 0) {
        if (num == INT64_MIN || den == INT64_MIN) return std::nullopt;
        num = -num;
        den = -den;
    }
    const std::int64_t g = std::gcd(num, den);
    return Fraction{num / (g == 0 ? 1 : g), den / (g == 0 ? 1 : g)};
}

std::optional<Fraction> times(Fraction a, Fraction b) {
    std::int64_t n = 0;
    std::int64_t d = 0;
    // Common factors are cancelled crosswise before multiplying, which keeps the products small:
    // 4/3 times 9/8 becomes 1/1 times 3/2, never 36/24. This lets more results fit in 64 bits.
    const std::int64_t g1 = std::gcd(a.num, b.den);
    const std::int64_t g2 = std::gcd(b.num, a.den);
    const std::int64_t an = g1 ? a.num / g1 : a.num, bd = g1 ? b.den / g1 : b.den;
    const std::int64_t bn = g2 ? b.num / g2 : b.num, ad = g2 ? a.den / g2 : a.den;
    if (__builtin_mul_overflow(an, bn, &n) || __builtin_mul_overflow(ad, bd, &d))
        return std::nullopt;
    return reduced(n, d);
}

// Adds over the product of the denominators and reduces afterwards: 1/2 + 1/3 gives 3 + 2 over 6.
// Overflow in any of the four steps gives nothing.
std::optional<Fraction> plus(Fraction a, Fraction b) {
    std::int64_t l = 0, r = 0, n = 0, d = 0;
    if (__builtin_mul_overflow(a.num, b.den, &l) || __builtin_mul_overflow(b.num, a.den, &r) ||
        __builtin_add_overflow(l, r, &n) || __builtin_mul_overflow(a.den, b.den, &d))
        return std::nullopt;
    return reduced(n, d);
}

std::optional<Fraction> negated(Fraction a) {
    if (a.num == INT64_MIN) return std::nullopt;
    return Fraction{-a.num, a.den};
}

std::optional<Fraction> minus(Fraction a, Fraction b) {
    const auto nb = negated(b);
    if (!nb) return std::nullopt;
    return plus(a, *nb);
}

std::optional<Fraction> divided(Fraction a, Fraction b) {
    if (b.num == 0) return std::nullopt;
    // Turning b over can put a negative number in the denominator; reduced moves the sign back up,
    // so dividing by -2/1 multiplies by -1/2.
    const auto inverse = reduced(b.den, b.num);
    if (!inverse) return std::nullopt;
    return times(a, *inverse);
}

int compare(Fraction a, Fraction b) {
    // Both denominators are positive; the products are taken wide so that they never overflow.
    const __int128 l = static_cast<__int128>(a.num) * b.den;
    const __int128 r = static_cast<__int128>(b.num) * a.den;
    return l < r ? -1 : l > r ? 1 : 0;
}

// The one place where a fraction is rounded. Use it on finished results, not between steps of the
// solution.
double value_of(Fraction f) { return static_cast<double>(f.num) / static_cast<double>(f.den); }

// a·س + b.
struct Linear {
    Fraction a;
    Fraction b;
};

enum class Fault {
    none,
    form,          // not the shape of an expression
    letter,        // a letter other than س
    infinity,      // ∞ written as a bound
    power,         // س squared, س times س
    over_unknown,  // a division by an expression in س
    zero_divisor,  // division by zero
    too_large,     // a number or a result past what is held exactly
    too_long,      // a number of more than fifteen digits
};

// A recursive reader of one side: sums, differences, products and quotients of numbers, س and
// brackets; a number or a bracket just before س or a bracket multiplies it ("2س", "3(س - 1)").
class SideReader {
public:
    explicit SideReader(const QString& text) : _s(text) {}

    std::optional<Linear> read() {
        // A side counts only if it is read to its last character. In "2س3" the expression ends
        // after س, and the leftover 3 makes the form wrong.
        std::optional<Linear> e = sum();
        if (e && _i != _s.size()) return fail(Fault::form);
        return e;
    }
    Fault fault() const { return _fault; }

private:
    // Keeps the first fault, so that a caller further out cannot replace the precise cause with a
    // vaguer one. Its empty result lets a reading method record the fault and give up in one
    // statement.
    std::optional<Linear> fail(Fault f) {
        if (_fault == Fault::none) _fault = f;
        return std::nullopt;
    }
    // Past the end this gives a null character, which matches none of the signs tested, so the
    // callers need no bounds check.
    QChar peek() const { return _i < _s.size() ? _s[_i] : QChar(); }

    // Loosest level of the grammar: it joins products from left to right, adding the coefficients
    // of س and the plain numbers separately. "2س + 3 - س" goes from (2, 0) to (2, 3) and then (1,
    // 3).
    std::optional<Linear> sum() {
        std::optional<Linear> left = product();
        while (left && (peek() == u'+' || peek() == u'-')) {
            const bool minus = peek() == u'-';
            ++_i;
            std::optional<Linear> right = product();
            // The inner call has already recorded its fault, so the empty result is passed on as
            // it is.
            if (!right) return right;
            if (minus) right = negate(*right);
            if (!right) return fail(Fault::too_large);
            const auto a = plus(left->a, right->a);
            const auto b = plus(left->b, right->b);
            if (!a || !b) return fail(Fault::too_large);
            left = Linear{*a, *b};
        }
        return left;
    }

    std::optional<Linear> negate(const Linear& l) {
        const auto a = negated(l.a);
        const auto b = negated(l.b);
        if (!a || !b) return std::nullopt;
        return Linear{*a, *b};
    }

    // Multiplication and division share one level and run from left to right, and a missing sign
    // counts as multiplication at that same level. So "6/2س" is 6/2 first and then times س, giving
    // 3س, not 6 over 2س.
    std::optional<Linear> product() {
        std::optional<Linear> left = signed_factor();
        while (left) {
            const QChar c = peek();
            const bool explicit_times = c == u'*';
            const bool over = c == u'/';
            const bool implicit = c == u'(' || c == u'س';
            if (!explicit_times && !over && !implicit) break;
            // With no sign to skip, the bracket or س stays in place to be read as the start of the
            // next factor.
            if (!implicit) ++_i;
            std::optional<Linear> right = signed_factor();
            if (!right) return right;
            left = over ? quotient(*left, *right) : multiplied(*left, *right);
        }
        return left;
    }

    std::optional<Linear> multiplied(const Linear& l, const Linear& r) {
        // Both sides holding س would give a square. The test looks at the coefficient, not the
        // typing, so a bracket whose س cancels out counts as a number.
        if (l.a.num != 0 && r.a.num != 0) return fail(Fault::power);
        // One of the two is a number k: the other is scaled by it.
        const Linear& scaled = l.a.num != 0 ? l : r;
        // When both sides are numbers, r is the one scaled and its zero coefficient stays zero.
        // For "3(س - 1)", k is 3 and (1, -1) becomes (3, -3).
        const Fraction k = l.a.num != 0 ? r.b : l.b;
        const auto a = times(scaled.a, k);
        const auto b = times(scaled.b, k);
        if (!a || !b) return fail(Fault::too_large);
        return Linear{*a, *b};
    }

    std::optional<Linear> quotient(const Linear& l, const Linear& r) {
        // Checked before zero, so the zero test concerns only divisors that are plain numbers.
        // "(2س + 4)/2" divides both parts and gives (1, 2).
        if (r.a.num != 0) return fail(Fault::over_unknown);
        if (r.b.num == 0) return fail(Fault::zero_divisor);
        const auto a = divided(l.a, r.b);
        const auto b = divided(l.b, r.b);
        if (!a || !b) return fail(Fault::too_large);
        return Linear{*a, *b};
    }

    // Takes signs in front of a factor, any number of them, by calling itself: "--3" is 3. As
    // product uses it for the right factor too, "2*-3" is accepted.
    std::optional<Linear> signed_factor() {
        if (peek() == u'-' || peek() == u'+') {
            const bool minus = peek() == u'-';
            ++_i;
            std::optional<Linear> f = signed_factor();
            if (!f || !minus) return f;
            f = negate(*f);
            if (!f) return fail(Fault::too_large);
            return f;
        }
        return atom();
    }

    // Reads the smallest pieces: س, a bracket, or a number. The remaining cases only sort out
    // which fault to report, and س has to be tested before the general letter test because it is a
    // letter itself.
    std::optional<Linear> atom() {
        const QChar c = peek();
        if (c == u'س') {
            ++_i;
            if (peek() == u'²' || peek() == u'³' || peek() == u'^') return fail(Fault::power);
            return Linear{{1, 1}, {0, 1}};
        }
        if (c == u'(') {
            ++_i;
            // Goes back to the loosest level, so a bracket may hold a whole expression. sum stops
            // at the closing bracket without consuming it, which is why it is checked and skipped
            // here.
            std::optional<Linear> inner = sum();
            if (!inner) return inner;
            if (peek() != u')') return fail(Fault::form);
            ++_i;
            // A power on a bracket with س is a matter of degree and gets its own message; on a
            // plain number it counts only as a wrong form.
            if (peek() == u'²' || peek() == u'³' || peek() == u'^')
                return inner->a.num != 0 ? fail(Fault::power) : fail(Fault::form);
            return inner;
        }
        if (c.isDigit() || c == u'.') return number();
        if (c == u'∞') return fail(Fault::infinity);
        if (c.isLetter()) return fail(Fault::letter);
        return fail(Fault::form);
    }

    // Reads the digits as one integer and counts the places as a power of ten, so a decimal is
    // exact: "2.50" gives 250 over 100, reduced to 5/2.
    std::optional<Linear> number() {
        const qsizetype start = _i;
        int digits = 0;
        std::int64_t num = 0;
        std::int64_t den = 1;
        bool point = false;
        bool overflow = false;
        // A second point ends the number; it is left unread, and read then refuses the side for
        // its form.
        while (_i < _s.size() && (_s[_i].isDigit() || (_s[_i] == u'.' && !point))) {
            if (_s[_i] == u'.') {
                point = true;
            } else {
                ++digits;
                // Once set, the flag stays set and stops further arithmetic, while the loop runs
                // on to count all the digits.
                overflow = overflow || __builtin_mul_overflow(num, 10, &num) ||
                           __builtin_add_overflow(num, _s[_i].digitValue(), &num) ||
                           (point && __builtin_mul_overflow(den, 10, &den));
            }
            ++_i;
        }
        // Tested before overflow, so a very long number is reported by its length. Leading zeros
        // count as digits.
        if (digits > 15) return fail(Fault::too_long);
        // Digits are required on both sides of a point, so "2." and ".5" are refused. Looking one
        // character back is valid because atom comes here only on a digit or a point, and the loop
        // consumes it.
        if (digits == 0 || _s[_i - 1] == u'.' || _s[start] == u'.') return fail(Fault::form);
        if (overflow) return fail(Fault::too_large);
        if (peek() == u'²' || peek() == u'³' || peek() == u'^') return fail(Fault::form);
        const auto f = reduced(num, den);
        if (!f) return fail(Fault::too_large);
        return Linear{{0, 1}, *f};
    }

    QString _s;
    qsizetype _i = 0;
    Fault _fault = Fault::none;
};

bool is_relation(QChar c) { return c == u'<' || c == u'>' || c == u'≤' || c == u'≥'; }
bool strict(QChar r) { return r == u'<' || r == u'>'; }
// True when the relation points to smaller values on its left. For a solved "س < 3" that means the
// solutions lie to the left; in a double inequality it means the ends are written in rising order.
bool from_below(QChar r) { return r == u'<' || r == u'≤'; }

// The same relation read from the other side. Strictness is kept, so an open end stays open.
QChar mirrored(QChar r) {
    if (r == u'<') return u'>';
    if (r == u'>') return u'<';
    if (r == u'≤') return u'≥';
    return u'≤';
}

// A bound as the pupil reads it: a whole number or a short decimal when one holds it, else
// the fraction in lowest terms ("4/3", "-1/7").
QString written(Fraction f) {
    if (f.den == 1) return QString::number(f.num);
    std::int64_t d = f.den;
    int places = 0;
    // Counts the decimal places the fraction needs. Ten is tried first so that a 2 and a 5
    // together cost one place: 20 goes to 2 and then 1, two places, as in 0.05. Any other prime
    // factor is left in d and marks an endless decimal.
    while (d % 10 == 0 || d % 2 == 0 || d % 5 == 0) {
        if (d % 10 == 0)
            d /= 10;
        else if (d % 2 == 0)
            d /= 2;
        else
            d /= 5;
        ++places;
    }
    // 1/64 needs six places and is shown as a decimal; 1/128 needs seven and stays a fraction.
    if (d == 1 && places <= 6) return math_text::shown_number(value_of(f));
    return (f.num < 0 ? QStringLiteral("-") : QString()) +
           QString::number(f.num < 0 ? -f.num : f.num) + u'/' + QString::number(f.den);
}

QString message_for(Fault f) {
    switch (f) {
        case Fault::letter:
            return QStringLiteral(
                "⚠️ اكتب المجهول بالحرف س وحده، مثل: 2س + 3 > 7.");
        case Fault::infinity:
            return QStringLiteral(
                "⚠️ اللانهاية ∞ ليست عددًا يُكتب في المتباينة — اكتب عددًا، ويرسم "
                "الدرس "
                "السهم نحو اللانهاية.");
        case Fault::power:
            return QStringLiteral(
                "⚠️ يحلّ هذا الدرس المتباينات من الدرجة الأولى فقط: لا س² ولا س × "
                "س.");
        case Fault::over_unknown:
            return QStringLiteral(
                "⚠️ يحلّ هذا الدرس المتباينات من الدرجة الأولى فقط: لا يكون س في المقام.");
        case Fault::zero_divisor:
            return QStringLiteral(
                "⚠️ لا نقسم على صفر — راجع المتباينة.");
        case Fault::too_large:
            return QStringLiteral(
                "⚠️ الأعداد كبيرة جدًا على هذا الدرس — اكتب أعدادًا "
                "أصغر.");
        case Fault::too_long:
            return QStringLiteral(
                "⚠️ العدد طويل جدًا — اكتب كل عدد بخمسة عشر رقمًا "
                "على "
                "الأكثر.");
        // A wrong form has no message of its own. read_linear_inequality takes the empty text as a
        // sign to return a reading with neither result nor reason.
        case Fault::none:
        case Fault::form:
            break;
    }
    return {};
}

struct Side {
    std::optional<Linear> value;
    Fault fault = Fault::none;
};

Side read_side(const QString& text) {
    SideReader reader(text);
    Side s;
    s.value = reader.read();
    // Taken after read has run, since that is when the fault is set.
    s.fault = reader.fault();
    return s;
}

QString relation_text(QChar r) { return QString(r); }

LinearReading refused(const QString& why) { return {std::nullopt, why}; }

}  // namespace

QString relation_signs_of(const QString& text) {
    QString s = math_text::western_number_text(math_text::clean_input(text));
    struct Word {
        const char* pattern;
        const char* sign;
    };
    // Longest first: "أكبر من أو يساوي" before "أكبر من".
    static const Word words[] = {
        {"(?:أكبر|اكبر|أكثر|اكثر)\\s*من\\s*(?:أو|او)\\s*(?:يساوي|تساوي|يساوى|تساوى)", "≥"},
        {"(?:أصغر|اصغر|أقل|اقل)\\s*من\\s*(?:أو|او)\\s*(?:يساوي|تساوي|يساوى|تساوى)", "≤"},
        {"لا\\s*(?:يقل|تقل)\\s*عن", "≥"},
        {"لا\\s*(?:يزيد|تزيد)\\s*عن", "≤"},
        {"(?:أكبر|اكبر|أكثر|اكثر)\\s*من", ">"},
        {"(?:أصغر|اصغر|أقل|اقل)\\s*من", "<"},
        {">=|=>|⩾", "≥"},
        {"<=|=<|⩽", "≤"},
        {"زائد", "+"},
        {"ناقص", "-"},
    };
    // The patterns are compiled once, on the first call, and shared by later ones.
    static const QList<std::pair<QRegularExpression, QString>> rules = [] {
        QList<std::pair<QRegularExpression, QString>> out;
        for (const Word& w : words)
            out.append(
                {text::unicode_regex(QString::fromUtf8(w.pattern)), QString::fromUtf8(w.sign)});
        return out;
    }();
    // Each rule rewrites the whole string before the next one runs. Were "أكبر من" replaced first,
    // "أو يساوي" would be left beside the sign and refused as letters other than س.
    for (const auto& [pattern, sign] : rules) s.replace(pattern, sign);
    QString out;
    for (const QChar c : s) {
        if (c.isSpace()) continue;
        if (c == u'×' || c == u'·') {
            out += u'*';
        } else if (c == u'÷') {
            out += u'/';
        } else {
            out += c;
        }
    }
    return out;
}

// Each refusal returns at once, so the order of the checks decides which message the pupil sees:
// first the relations, then the form of each side, then the presence of س, and last what the
// solution shows.
LinearReading read_linear_inequality(const QString& text) {
    const QString s = relation_signs_of(text);
    if (s.isEmpty()) return {};
    QStringList pieces;
    QList<QChar> relations;
    QString piece;
    for (const QChar c : s) {
        if (is_relation(c)) {
            pieces << piece;
            relations << c;
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The text after the last relation is added here, so there is always one more piece than
    // relations: "1 < 2س + 3 ≤ 7" gives three pieces and two relations.
    pieces << piece;
    if (relations.isEmpty()) {
        if (s.contains(u'='))
            return refused(
                QStringLiteral("⚠️ هذه معادلة لا متباينة — اكتب إحدى العلامات < أو > أو ≤ أو ≥ "
                               "بدل =."));
        return refused(
            QStringLiteral("⚠️ لا توجد علامة تباين — اكتب < أو > أو ≤ أو ≥ (أو بالكلمات: أكبر "
                           "من، أصغر من)."));
    }
    if (relations.size() > 2)
        return refused(
            QStringLiteral("⚠️ اكتب علامة تباين واحدة، أو علامتين لعدد بين "
                           "عددين."));
    // Two-character signs have already become single symbols, so an equals sign still present sits
    // apart from a relation or belongs to an extra one.
    for (const QString& p : pieces)
        if (p.contains(u'='))
            return refused(
                QStringLiteral("⚠️ اكتب العلامة ≤ أو ≥ رمزًا واحدًا، أو بالكلمات: أكبر من أو "
                               "يساوي."));

    QList<Linear> sides;
    for (const QString& p : pieces) {
        const Side side = read_side(p);
        if (!side.value) {
            const QString why = message_for(side.fault);
            return why.isEmpty() ? LinearReading{} : refused(why);
        }
        sides << *side.value;
    }
    bool has_variable = false;
    // Tests the coefficients after simplification, so a side such as "س - س" does not count as
    // holding the unknown.
    for (const Linear& l : sides) has_variable = has_variable || l.a.num != 0;
    if (!has_variable)
        return refused(QStringLiteral(
            "⚠️ اكتب المتباينة بالمجهول س، مثل: 2س + 3 > 7."));

    InequalityRecord r;
    // The record keeps the pupil's own wording, not s, which has lost its spaces and words.
    r.inequality = math_text::clean_input(text).trimmed();
    if (relations.size() == 1) {
        QChar rel = relations[0];
        // Written with the number first ("4 > س", "7 < 2س + 1"), it is read from the other side.
        if (sides[0].a.num == 0) {
            std::swap(sides[0], sides[1]);
            // The sign has to turn with the swap: "7 < 2س + 1" becomes 2س + 1 > 7, then 2س > 6 and
            // س > 3.
            rel = mirrored(rel);
        }
        // a·س + b  R  c·س + d  becomes  (a − c)·س  R  d − b, then the coefficient is divided out.
        const auto k = minus(sides[0].a, sides[1].a);
        const auto c = minus(sides[1].b, sides[0].b);
        if (!k || !c) return refused(message_for(Fault::too_large));
        // Equal coefficients cancel and leave 0 R c, true or false for every number. In "س + 1 >
        // س", c is -1 and 0 > -1 holds, so every number is a solution. This must come before the
        // division, which needs k other than zero.
        if (k->num == 0) {
            const int sign = compare(Fraction{0, 1}, *c);
            const bool holds = rel == u'<'   ? sign < 0
                               : rel == u'>' ? sign > 0
                               : rel == u'≤' ? sign <= 0
                                             : sign >= 0;
            return refused(holds ? QStringLiteral("⚠️ يختفي س عند نقل الحدود، وتبقى عبارة صحيحة: "
                                                  "كل الأعداد "
                                                  "حلول لهذه المتباينة.")
                                 : QStringLiteral("⚠️ يختفي س عند نقل الحدود، وتبقى عبارة خاطئة: "
                                                  "لا يوجد عدد "
                                                  "يحقق هذه المتباينة."));
        }
        const auto n = divided(*c, *k);
        // k is not zero here, so an empty result can only mean overflow.
        if (!n) return refused(message_for(Fault::too_large));
        // Dividing by a negative number turns the relation: "-2س > 6" becomes س < -3. It has to
        // happen before rel is used for the open flag, the direction and the solved text.
        if (k->num < 0) {
            rel = mirrored(rel);
            r.flipped = true;
        }
        r.nums = {value_of(*n)};
        r.written = {written(*n)};
        r.open = {strict(rel)};
        r.direction = from_below(rel) ? Direction::Left : Direction::Right;
        r.solved = QStringLiteral("س ") + relation_text(rel) + u' ' + r.written[0];
        return LinearReading{r, {}};
    }

    // A double inequality: the unknown in the middle, a number at each end.
    if (sides[0].a.num != 0 || sides[2].a.num != 0 || sides[1].a.num == 0)
        return refused(
            QStringLiteral("⚠️ في المتباينة المزدوجة يُكتب س في الطرف الأوسط وحده، وعدد في كل "
                           "طرف، مثل: "
                           "1 < 2س + 3 ≤ 7."));
    QChar first = relations[0];
    QChar second = relations[1];
    if (from_below(first) != from_below(second))
        return refused(
            QStringLiteral("⚠️ في المتباينة المزدوجة تتجه العلامتان اتجاهًا واحدًا، مثل: 1 < 2س + "
                           "3 ≤ 7."));
    // The suggestion reverses the pieces and mirrors both signs: "7 ≥ س > 1" is offered back as "1
    // < س ≤ 7".
    if (!from_below(first))
        return refused(QStringLiteral("⚠️ اكتب المتباينة المزدوجة من الأصغر إلى "
                                      "الأكبر: ") +
                       pieces[2] + u' ' + mirrored(second) + u' ' + pieces[1] + u' ' +
                       mirrored(first) + u' ' + pieces[0] + u'.');
    // Here the signs already rise, so only the outer numbers trade places: "7 < س ≤ 1" is offered
    // as "1 < س ≤ 7". This compares the typed ends, before any division can reverse them.
    if (compare(sides[0].b, sides[2].b) > 0)
        return refused(
            QStringLiteral("⚠️ العدد الأصغر يُكتب أولًا: اكتب ") +
            pieces[2] + u' ' + first + u' ' + pieces[1] + u' ' + second + u' ' + pieces[0] + u'.');
    const Linear& m = sides[1];
    // Undoes the middle side for one end: subtract its number, then divide by its coefficient.
    // That coefficient was checked above to be other than zero, so only overflow gives nothing.
    auto solve_end = [&](Fraction end) -> std::optional<Fraction> {
        const auto shifted = minus(end, m.b);
        if (!shifted) return std::nullopt;
        return divided(*shifted, m.a);
    };
    auto low = solve_end(sides[0].b);
    auto high = solve_end(sides[2].b);
    if (!low || !high) return refused(message_for(Fault::too_large));
    if (m.a.num < 0) {
        // Dividing by a negative number turns both relations round: the ends change places.
        std::swap(low, high);
        // The signs trade places but are not mirrored, because each moves along with its own end.
        // "1 < -2س + 3 ≤ 7" solves to 1 and -2; after both swaps it reads -2 ≤ س < 1.
        std::swap(first, second);
        r.flipped = true;
    }
    r.nums = {value_of(*low), value_of(*high)};
    r.written = {written(*low), written(*high)};
    r.open = {strict(first), strict(second)};
    r.direction = Direction::Between;
    r.solved = r.written[0] + u' ' + relation_text(first) + QStringLiteral(" س ") +
               relation_text(second) + u' ' + r.written[1];
    return LinearReading{r, {}};
}

}  // namespace qirvano::intervals
