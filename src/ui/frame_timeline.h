// The frame timeline of a solution: every picture the step board shows, built at once so
// that playing and seeking never build HTML.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "models/records.h"
#include "ui/board_html.h"

namespace qirvano {

// One picture of the board with its narration, step and share of the step's time.
struct BoardFrame {
    QString equation;     // the whole board as HTML
    QString explanation;  // only the closing frame fills it
    QString voice_text;
    QString op_type = QStringLiteral("default");
    QString value;
    int step_index = 0;
    bool is_final = false;
    QString phase;
    double weight = 1.0;
    QString tint;

    QString color() const;
    QString symbol() const;
};

// The eight colours of highlight groups; group g takes the one at g modulo 8 (never negative).
extern const QStringList LIKE_TERM_COLORS;
QString like_term_color(int group);

// The text conversions the frames are made with: display notation, Arabic variable letters
// in prose, and spoken Arabic. Tests may hand in simpler ones.
struct FrameTextForms {
    std::function<QString(const QString&)> to_math;
    std::function<QString(const QString&)> to_vars;
    std::function<QString(const QString&)> to_speech;
    // A step's note whose highlight specs give offsets: the notation they were counted in
    // (to_math when empty).
    std::function<QString(const QString&)> to_note = {};
    // The final answer of a solution of the given problem type (to_math when empty).
    std::function<QString(const QString& answer, const QString& problem_type)> to_answer = {};
};
// The system's own notation and speech helpers (or unchanged text where they are missing).
const FrameTextForms& default_text_forms();

QList<BoardFrame> solution_to_frames(const Solution* solution,
                                     const FrameTextForms& forms = default_text_forms());
inline QList<BoardFrame> solution_to_frames(const std::optional<Solution>& solution,
                                            const FrameTextForms& forms = default_text_forms()) {
    return solution_to_frames(solution ? &*solution : nullptr, forms);
}

// Spans of the three-part and "#span@" highlight specs in a display expression.
QList<Span> _highlight_spec_spans(const QString& display, const QStringList& specs,
                                  const FrameTextForms& forms = default_text_forms());

}  // namespace qirvano
