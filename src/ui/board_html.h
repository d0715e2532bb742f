// The step operations' colours, symbols, labels and action sentences, and the HTML of one
// picture of the step board (completed rows and the active card).
#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qirvano {

extern const QMap<QString, QString> OP_COLORS;
extern const QMap<QString, QString> OP_SYMBOLS;
extern const QMap<QString, QString> OP_LABELS;
// Sentences with the slot "{v}" for the step's value; only 16 operations have one.
extern const QMap<QString, QString> OP_ACTIONS;
extern const QMap<QString, QString> PHASE_LABELS;
// Operations whose value is coloured wherever it stands alone in the active equation.
extern const QSet<QString> VALUE_HIGHLIGHT_OPS;

// Table look-ups; a word missing from the table reads as the `default` row.
QString op_color(const QString& op);
QString op_label(const QString& op);
// "•" for a word missing from the table.
QString op_badge_symbol(const QString& op);

// One completed step as the board shows it; an empty colour means the operation colour.
struct HistoryRow {
    int step = 0;
    QString op;
    QString value;
    QString equation;
    QString explanation;
    QString color;
};

// A character range of a display string (counted in characters, not UTF-16 units) and the
// colour it is drawn in.
struct Span {
    int start = 0;
    int length = 0;
    QString color;

    bool operator==(const Span&) const = default;
};

// Colouring shared by every board of one solution, so a bracket or factor keeps its colour.
struct SolutionColouring {
    QString bracket_ar;
    QString bracket_color;
    QString leftover_ar;
    QString leftover_color;
    QString factor_ar;
    QString factor_color;
    QStringList factor_outer_colors;
};

struct BoardRequest {
    QList<HistoryRow> history;
    QString current_eq;  // empty: no active card
    QString op_type = QStringLiteral("default");
    QString op_value;
    bool is_final = false;
    int current_step = 0;
    QString current_explanation;
    QList<Span> highlight_spans;
    QString phase;
    int total_steps = 0;
    QString tint;
    SolutionColouring colouring;
};

QString _build_board_html(const BoardRequest& request);
QString _op_action_text(const QString& op, const QString& value);
QString _rtl_equation_html(const QString& equation);
QString _highlight_positions_html(const QString& text, const QList<Span>& spans);
// Colours every standalone occurrence of the value in the text of the HTML; tags,
// attributes and character references are left as they are.
QString _highlight_value_html(const QString& equation_html, const QString& value,
                              const QString& color);
QList<Span> _bracket_spans(const QString& text, const QString& bracket, const QString& color);
QList<Span> _factor_lesson_spans(const QString& text, const QString& bracket,
                                 const QStringList& outer_colors);
// Every solution-wide span that applies to the text, sorted by start.
QList<Span> solution_spans(const QString& text, const SolutionColouring& colouring);

}  // namespace qirvano
