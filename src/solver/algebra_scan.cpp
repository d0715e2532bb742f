/*
 * Helpers that work on a problem's text and on its parsed terms. The text half finds, counts and
 * orders pieces of a string, and builds mark strings from occurrence numbers or offsets. The term
 * half breaks each term into a coefficient and a table of powers, and common_part intersects those
 * tables into one factor. Tables are matched by the printed form of each base, so two bases count
 * as the same only when they print alike.
 */
#include "solver/algebra_scan.h"

#include <QRegularExpression>
#include <algorithm>

#include "arabic_nlp/variables.h"
#include "core/errors.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"
#include "utils/arabic_display.h"

namespace qirvano::solver::algebra {

QString without_blanks(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// Only ValueError means the text was turned down; any other exception passes on to the caller.
std::optional<Expr> try_parse(const QString& text) {
    try {
        return math::parse_expr_robust(text);
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

QString d(const QString& text) { return arabic_display::to_arabic_math(text); }

QString lib(const Expr& e) { return math::to_str(e); }

QString mark(const QString& term, int occurrence) {
    return term + u'@' + QString::number(occurrence);
}

QString mark(const QString& term, int occurrence, int group) {
    return mark(term, occurrence) + u'@' + QString::number(group);
}

// Start 4, length 2 and group 1 give "#span@4@2@1".
QString span_mark(qsizetype start, qsizetype length, int group) {
    return QStringLiteral("#span@%1@%2@%3").arg(start).arg(length).arg(group);
}

int count_before(const QString& text, const QString& needle, qsizetype pos) {
    // The offset -1 of a form never taken must count as 0, whereas left(-1) would return the whole
    // text. A match that straddles pos is not counted, since the text is cut there.
    if (needle.isEmpty() || pos <= 0) return 0;
    return count_in(text.left(pos), needle);
}

int count_in(const QString& text, const QString& needle) {
    return static_cast<int>(matches_of(text, needle).size());
}

// Overlapping places are kept: "aa" in "aaa" is found at 0 and 1, where matches_of finds only 0.
QList<qsizetype> places_of(const QString& text, const QString& needle) {
    QList<qsizetype> out;
    if (needle.isEmpty()) return out;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        out << at;
    }
    return out;
}

QList<qsizetype> matches_of(const QString& text, const QString& needle) {
    QList<qsizetype> out;
    // An empty needle matches everywhere and has size 0, so without this return the loop would
    // never advance.
    if (needle.isEmpty()) return out;
    for (qsizetype at = text.indexOf(needle); at >= 0;
         at = text.indexOf(needle, at + needle.size())) {
        out << at;
    }
    return out;
}

// For "x^2+x" with forms "x" and "x^2", both start at 0 and the longer is taken; the scan skips
// "+" and takes "x" at 4. The order is 1, 0 and the offsets are 4, 0. Equal forms in the list
// claim successive appearances, because each index is taken once.
WrittenOrder scan_written_order(const QString& text, const QStringList& forms) {
    WrittenOrder result;
    result.offsets = QList<qsizetype>(forms.size(), -1);
    QList<bool> taken(forms.size(), false);
    qsizetype pos = 0;
    while (pos < text.size()) {
        int best = -1;
        for (int i = 0; i < forms.size(); ++i) {
            if (taken[i] || forms[i].isEmpty()) continue;
            if (QStringView(text).mid(pos).startsWith(forms[i]) &&
                (best < 0 || forms[i].size() > forms[best].size())) {
                best = i;
            }
        }
        if (best < 0) {
            ++pos;
            continue;
        }
        taken[best] = true;
        result.offsets[best] = pos;
        result.order << best;
        pos += forms[best].size();
    }
    // Empty forms and forms not found are added here, so order holds each index exactly once.
    for (int i = 0; i < forms.size(); ++i) {
        if (!taken[i]) result.order << i;
    }
    return result;
}

namespace {

// Only unaccented Latin letters count, so an Arabic letter that var_map does not map gets no
// product sign.
bool is_latin_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

QString read_factoring_text(const Problem& problem) {
    QString text = problem.expression.isEmpty() ? problem.raw_text : problem.expression;
    text = text.trimmed();
    // The cut is at the first "=", so a text that begins with one becomes empty.
    const qsizetype eq = text.indexOf(u'=');
    if (eq >= 0) text = text.left(eq).trimmed();
    QString mapped;
    mapped.reserve(text.size());
    for (const QChar c : text) {
        QChar out = c;
        for (const auto& [arabic, latin] : arabic_nlp::var_map()) {
            if (arabic == c) {
                out = latin;
                break;
            }
        }
        mapped += out;
    }
    // Pairs are taken left to right without overlap, so "abc" reads as a*bc.
    QString starred;
    starred.reserve(mapped.size() + 4);
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        starred += mapped[i];
        if (i + 1 < mapped.size() && is_latin_letter(mapped[i]) && is_latin_letter(mapped[i + 1])) {
            starred += u'*';
            starred += mapped[++i];
        }
    }
    return starred;
}

// A term 6*x**2*y gives coefficient 6 with x to 2 and y to 1.
TermFactors term_factors(const Expr& term) {
    TermFactors table;
    const auto [coefficient, rest] = math::as_coeff_mul(term);
    // A coefficient that is not whole, as in x/2, leaves the default 1.
    if (coefficient.is_integer()) table.coefficient = coefficient.rational_value().get_num();
    if (rest.is_number()) return table;
    for (const Expr& factor : math::mul_factors(rest)) {
        if (factor.is_number()) continue;
        TermFactors::Power power{factor, 1};
        // A fractional or symbolic exponent, or one too large for int, keeps the whole power as
        // its own base with exponent 1, so it is shared only with terms that hold that same power.
        if (factor.is_pow() && factor.exponent().is_integer()) {
            const mpz_class exponent = factor.exponent().rational_value().get_num();
            if (exponent.fits_sint_p()) power = {factor.base(), int(exponent.get_si())};
        }
        table.powers.insert(lib(power.base), power);
    }
    return table;
}

// With no powers the product is the number alone.
Expr CommonPart::product() const {
    math::ExprList factors{Expr::integer(number)};
    for (const auto& power : powers) factors.push_back(Expr::pow(power.base, power.exponent));
    return Expr::mul(factors);
}

// The number starts at 0 because gcd(0, n) is |n|, so the first term sets it and the sign is
// dropped. For 6*x**2*y and 4*x the gcd is 2, x keeps its least exponent 1 and y is left out,
// giving 2*x. Walking the first table is enough, since a name shared by every term must be in it.
// An empty list returns number 0 and no powers.
CommonPart common_part(const QList<TermFactors>& tables) {
    CommonPart common;
    for (const auto& table : tables) {
        mpz_class g;
        mpz_gcd(g.get_mpz_t(), common.number.get_mpz_t(), table.coefficient.get_mpz_t());
        common.number = g;
    }
    if (tables.isEmpty()) return common;
    // QMap keeps its keys in order, which is the alphabetical order the factor is built in.
    for (auto it = tables.first().powers.cbegin(); it != tables.first().powers.cend(); ++it) {
        int least = it->exponent;
        bool everywhere = true;
        for (const auto& table : tables) {
            const auto found = table.powers.constFind(it.key());
            if (found == table.powers.cend()) {
                everywhere = false;
                break;
            }
            least = std::min(least, found->exponent);
        }
        if (!everywhere) continue;
        common.names << it.key();
        common.powers << TermFactors::Power{it->base, least};
    }
    return common;
}

QStringList top_level_terms(const QString& text) {
    return SolutionEngine::_split_top_level_sum(text);
}

QStringList top_level_factors(const QString& text) {
    return SolutionEngine::_split_top_level_product(text);
}

Solution lesson_error(const Problem& problem, const QString& sub_type, const QString& message) {
    Solution solution = error_solution(problem, QStringLiteral("algebra"), message);
    solution.sub_type = sub_type;
    return solution;
}

}  // namespace qirvano::solver::algebra
