// The algebra lessons' readers with whatever the pupil types: the laws of exponents, the
// four cells of a determinant, the product rule and the fraction calculator's row. Each
// answer is a record whose shown texts hold no "nan" or "inf", an empty answer, or the
// ValueError the lesson turns into its Arabic message; the fraction calculator's failure
// is its own Arabic message.
//
// Input: a reader's name and a tab, then its text; the determinant's cells and the fraction
// row's terms and operators are separated by further tabs ("fraction\t1/2\t+\t3/4").
#include <QStringList>
#include <cstdint>

#include "../quiet_log.h"
#include "core/errors.h"
#include "lessons/algebra/determinant_solver.h"
#include "lessons/algebra/exponent_solver.h"
#include "lessons/algebra/fraction_engine.h"
#include "lessons/algebra/product_rule_solver.h"
#include "reader_checks.h"

using namespace qirvano;

namespace {

void require_cards(const algebra::StepCards& cards, const QString& typed) {
    for (const algebra::StepCard& card : cards) {
        fuzz::require_shown(card.title, typed);
        fuzz::require_shown(card.equation, typed);
    }
}

void exponent(const QString& text) {
    const std::optional<algebra::ExponentSolution> s = algebra::solve_exponent_question(text);
    if (!s) return;
    fuzz::require_shown(QStringList{s->original, s->formula, s->applied, s->result, s->explanation},
                        text);
    require_cards(s->steps, text);
    fuzz::require_shown(algebra::exponent_voice_lines(*s), text);
    fuzz::require_shown(algebra::exponent_application_voice(*s), text);
}

void determinant(const QString& text) {
    QStringList cells = text.split(QLatin1Char('\t'));
    while (cells.size() < 4) cells << QString();
    try {
        const algebra::DeterminantSolution s = algebra::solve_determinant(cells.mid(0, 4));
        fuzz::require_shown(algebra::determinant_display(s.result), text);
        require_cards(s.steps, text);
        fuzz::require_shown(algebra::determinant_voice_lines(s), text);
    } catch (const ValueError&) {
        // The lesson shows its message for an unreadable cell.
    }
}

void product_rule(const QString& text) {
    const std::optional<algebra::DerivativeSolution> s = algebra::solve_derivative_product(text);
    if (!s) return;
    fuzz::require_shown(algebra::derivative_display(s->derivative), text);
    fuzz::require_shown(algebra::derivative_display(s->factored), text);
    require_cards(s->steps, text);
    for (int i = 0; i < s->steps.size(); ++i)
        fuzz::require_shown(algebra::derivative_card_body(*s, i), text);
    fuzz::require_shown(algebra::derivative_voice_lines(*s), text);
}

void fraction(const QString& text) {
    // Terms and operators alternate; a term is "numerator/denominator" or a single term.
    const QStringList parts = text.split(QLatin1Char('\t'));
    QList<algebra::FractionTerm> terms;
    QStringList ops;
    for (int i = 0; i < parts.size() && terms.size() < 12; ++i) {
        if (i % 2 == 1) {
            ops << parts[i];
            continue;
        }
        const qsizetype bar = parts[i].indexOf(QLatin1Char('/'));
        terms.append(bar < 0 ? algebra::FractionTerm{parts[i], {}}
                             : algebra::FractionTerm{parts[i].left(bar), parts[i].mid(bar + 1)});
    }
    const algebra::FractionResult r = algebra::compute_fraction(terms, ops);
    for (const algebra::FractionStep& step : r.steps) {
        fuzz::require_shown(step.explanation, text);
        fuzz::require_shown(step.voice, text);
    }
    if (r.ok()) {
        fuzz::require_shown(r.first, text);
        fuzz::require_shown(r.second, text);
    } else {
        fuzz::require_arabic(r.error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    if (size > 4096) return 0;
    const auto [reader, text] =
        fuzz::pick_reader(data, size,
                          {QStringLiteral("exponent"), QStringLiteral("determinant"),
                           QStringLiteral("product"), QStringLiteral("fraction")});
    switch (reader) {
        case 0:
            exponent(text);
            break;
        case 1:
            determinant(text);
            break;
        case 2:
            product_rule(text);
            break;
        default:
            fraction(text);
            break;
    }
    return 0;
}
