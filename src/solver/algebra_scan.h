// Text scans shared by the algebra lessons' solvers: terms put in the order the pupil wrote
// them, appearances counted the way the board finds them, and the highlight marks.
#pragma once

#include <gmpxx.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "math_engine/expr.h"
#include "models/records.h"

namespace qirvano::solver::algebra {

using math::Expr;

// The text with every blank removed.
QString without_blanks(QString text);
// The expression a text reads as, or nothing when the reader turns it down.
std::optional<Expr> try_parse(const QString& text);

// The display form the board shows (and counts highlight offsets in).
QString d(const QString& text);
// The plain printed form of an expression.
QString lib(const Expr& e);

// "term@occurrence" and "term@occurrence@group".
QString mark(const QString& term, int occurrence);
QString mark(const QString& term, int occurrence, int group);
// "#span@start@length@group".
QString span_mark(qsizetype start, qsizetype length, int group);

// Appearances of needle in text before pos, counted left to right without overlap.
int count_before(const QString& text, const QString& needle, qsizetype pos);
// Appearances in the whole text, without overlap.
int count_in(const QString& text, const QString& needle);
// Every place of needle, each search starting one character after the previous place.
QList<qsizetype> places_of(const QString& text, const QString& needle);
// Every place of needle, each search continuing after the end of the previous match.
QList<qsizetype> matches_of(const QString& text, const QString& needle);

// Left-to-right, longest-first reading of forms in text: at each position the untaken form
// that starts there is taken (the longest, the earlier one among equal lengths) and the scan
// moves past it. `order` lists the forms taken, then the untaken ones in list order;
// `offsets` gives each form's position, -1 when it was never taken.
struct WrittenOrder {
    QList<int> order;
    QList<qsizetype> offsets;
};
WrittenOrder scan_written_order(const QString& text, const QStringList& forms);

// The expression text of the factorising lessons: the expression (the typed text when it is
// empty), the left side of an equation, Arabic letters as Latin ones and a product sign
// between two letters written side by side.
QString read_factoring_text(const Problem& problem);

// A term as numeric coefficient (1 unless whole) times powers of named factors: a variable's
// name, or a bracket's printed text, with its whole exponent.
struct TermFactors {
    mpz_class coefficient = 1;
    struct Power {
        Expr base;
        int exponent = 1;
    };
    QMap<QString, Power> powers;
};
TermFactors term_factors(const Expr& term);

// The common part of several terms: the gcd of the coefficients (positive), and the names
// present in every term with their least exponent, in alphabetical order.
struct CommonPart {
    mpz_class number = 0;
    QStringList names;
    QList<TermFactors::Power> powers;
    Expr product() const;
};
CommonPart common_part(const QList<TermFactors>& tables);

// The top-level terms of a sum text, a "-" staying with its term.
QStringList top_level_terms(const QString& text);
// The top-level factors of a product text.
QStringList top_level_factors(const QString& text);

// A recognised failure of one of these solvers, its sub-type kept.
Solution lesson_error(const Problem& problem, const QString& sub_type, const QString& message);

}  // namespace qirvano::solver::algebra
