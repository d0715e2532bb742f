/*
 * Turns a solved problem into the ordered frames of the step board, each with its HTML, spoken
 * words, phase and weight. A first pass over the steps settles the colours that last through the
 * whole solution. The step loop then adds up to three frames for a step's opening, intermediate
 * and result, followed by a commit frame, and a closing frame with the answer may end the list.
 * Each frame's HTML is built at once from the rows in history, which grow just before a commit, so
 * the order of these steps decides what a frame shows.
 */
#include "ui/frame_timeline.h"

#include <QHash>
#include <QSet>

#include "core/text_helpers.h"
#include "utils/arabic_display.h"
#include "utils/arabic_speech.h"
#include "utils/screen_text.h"

namespace qirvano {

const QStringList LIKE_TERM_COLORS = {"#FFD54F", "#4FC3F7", "#FF8A65", "#69F0AE",
                                      "#CE93D8", "#4DD0E1", "#FF5D73", "#B39DDB"};

// Wraps any group number into the palette. With eight colours, 8 gives index 0; -1 gives 7,
// because the remainder -1 has n added before the second modulo.
QString like_term_color(int group) {
    const int n = static_cast<int>(LIKE_TERM_COLORS.size());
    return LIKE_TERM_COLORS[((group % n) + n) % n];
}

QString BoardFrame::color() const { return tint.isEmpty() ? op_color(op_type) : tint; }

QString BoardFrame::symbol() const { return OP_SYMBOLS.value(op_type); }

// Returns the same object on each call, and solution_to_frames compares its address to tell the
// defaults from a caller's own forms. A copy would count as custom and would not be swapped for
// the English forms. The lambdas are matched to the members by position, so their order matters.
const FrameTextForms& default_text_forms() {
    // The screen forms of an Arabic problem; a note keeps the plain display notation, since
    // the solvers count their highlight offsets in it.
    static const FrameTextForms forms{
        [](const QString& s) { return screen_text::shown(s, true); },
        [](const QString& s) { return screen_text::shown(s, true); },
        [](const QString& s) { return arabic_speech::math_to_arabic_speech(s); },
        [](const QString& s) { return arabic_display::to_arabic_math(s); },
        [](const QString& a, const QString& type) {
            return screen_text::shown_answer(a, type, true);
        },
    };
    return forms;
}

namespace {

// Differs from the default forms only in the false passed to shown() and shown_answer(); speech
// and note conversion are the same.
const FrameTextForms& english_text_forms() {
    static const FrameTextForms forms{
        [](const QString& s) { return screen_text::shown(s, false); },
        [](const QString& s) { return screen_text::shown(s, false); },
        [](const QString& s) { return arabic_speech::math_to_arabic_speech(s); },
        [](const QString& s) { return arabic_display::to_arabic_math(s); },
        [](const QString& a, const QString& type) {
            return screen_text::shown_answer(a, type, false);
        },
    };
    return forms;
}

}  // namespace

namespace {

// A whole number as the highlight specs write it: blanks around, an optional sign, digits.
std::optional<int> whole_number(const QString& text) {
    // Gives no value for an empty text, a lone sign or any character that is not a decimal digit.
    // Digits of other scripts count too, so "٣" reads as 3. Stopping above 1,000,000,000 keeps the
    // sum far from overflow and the result within int.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    if (i >= t.size()) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i].category() != QChar::Number_DecimalDigit) return std::nullopt;
        v = v * 10 + t[i].digitValue();
        if (v > 1'000'000'000) return std::nullopt;
    }
    return static_cast<int>(negative ? -v : v);
}

// Start (in UTF-16 units) of the k-th occurrence, counted from 0; overlapping ones count.
qsizetype nth_occurrence(const QString& text, const QString& term, int k) {
    // Each search starts one character after the last hit, not after its whole length: in "aaa"
    // the term "aa" is found at 0 for k = 0 and at 1 for k = 1. An empty term, a negative k or too
    // few hits give -1.
    if (term.isEmpty() || k < 0) return -1;
    qsizetype from = 0;
    qsizetype hit = -1;
    for (int i = 0; i <= k; ++i) {
        hit = text.indexOf(term, from);
        if (hit < 0) return -1;
        from = hit + ((text[hit].isHighSurrogate() && hit + 1 < text.size()) ? 2 : 1);
    }
    return hit;
}

int cp_len(const QString& s) { return static_cast<int>(text::cp_length(s)); }
int cp_at(const QString& s, qsizetype i) { return static_cast<int>(text::utf16_to_cp_index(s, i)); }

// Splits at the last `count` "@" signs (fewer parts when there are fewer signs).
QStringList rsplit_at(const QString& spec, int count) {
    // Cutting from the right lets the term itself contain "@": "a@b@0@2" with a count of 2 gives
    // "a@b", "0" and "2".
    QStringList parts;
    QString rest = spec;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = rest.lastIndexOf(u'@');
        if (at < 0) break;
        parts.prepend(rest.mid(at + 1));
        rest = rest.left(at);
    }
    parts.prepend(rest);
    return parts;
}

// Term and occurrence spans: expansion (one colour) and distribution (a colour per term).
QList<Span> term_spans(const QString& display, const QStringList& specs,
                       const FrameTextForms& forms,
                       const std::function<QString(const QString&)>& color_of) {
    // Reads specs of the form term@occurrence. The term is converted to the display notation
    // first, since it is searched for in the converted text. color_of runs only after a hit, so a
    // term that is not found uses up no colour in the distribution case. Specs that cannot be read
    // are skipped.
    QList<Span> out;
    for (const QString& spec : specs) {
        if (!spec.contains(u'@')) continue;
        const QStringList parts = rsplit_at(spec, 1);
        const auto k = whole_number(parts[1]);
        if (!k) continue;
        const QString term = forms.to_math(parts[0]);
        const qsizetype hit = nth_occurrence(display, term, *k);
        if (hit < 0) continue;
        out.append({cp_at(display, hit), cp_len(term), color_of(term)});
    }
    return out;
}

struct StepTexts {
    QString op, explanation, spoken_explanation, value, before, intermediate, after;
};

}  // namespace

// Accepts two forms: "#span@start@length@group" with character positions, and
// "term@occurrence@group" with a search. A spec that is malformed or finds nothing is passed over,
// so it costs its own colour and not the whole frame.
QList<Span> _highlight_spec_spans(const QString& display, const QStringList& specs,
                                  const FrameTextForms& forms) {
    QList<Span> out;
    const int length = cp_len(display);
    for (const QString& spec : specs) {
        if (spec.startsWith(QStringLiteral("#span@"))) {
            const QStringList parts = spec.split(u'@');
            if (parts.size() != 4) continue;
            const auto start = whole_number(parts[1]);
            const auto len = whole_number(parts[2]);
            const auto group = whole_number(parts[3]);
            if (!start || !len || !group) continue;
            if (*start < 0 || *start >= length || *len <= 0) continue;
            // The length is cut at the end of the text. In a display of 10 characters,
            // "#span@7@5@1" gives start 7, length 3 and the second colour.
            out.append({*start, std::min(*len, length - *start), like_term_color(*group)});
            continue;
        }
        const QStringList parts = rsplit_at(spec, 2);
        if (parts.size() != 3) continue;
        const auto k = whole_number(parts[1]);
        const auto group = whole_number(parts[2]);
        if (!k || !group) continue;
        QString term = forms.to_math(parts[0]);
        qsizetype hit = nth_occurrence(display, term, *k);
        if (hit < 0 && term.size() >= 2 && (term[0] == u'+' || term[0] == u'-') &&
            term[1] != u' ') {
            // The display may set a blank after a sign, so "-3x" is tried again as "- 3x". The
            // term itself is changed, because the span's length below must count the added blank.
            term = term.left(1) + u' ' + term.mid(1);
            hit = nth_occurrence(display, term, *k);
        }
        if (hit < 0) continue;
        out.append({cp_at(display, hit), cp_len(term), like_term_color(*group)});
    }
    return out;
}

QList<BoardFrame> solution_to_frames(const Solution* solution,
                                     const FrameTextForms& given_forms) {
    QList<BoardFrame> frames;
    if (!solution) return frames;
    const Solution& sol = *solution;
    // Only the untouched defaults are replaced for an English solution; forms passed in by a
    // caller are used as they are.
    const FrameTextForms& forms = (&given_forms == &default_text_forms() && sol.language == u"en")
                                      ? english_text_forms()
                                      : given_forms;
    const QString& sub = sol.sub_type;
    const bool simple =
        sub == QStringLiteral("basic_equations") || sub == QStringLiteral("multi_step_equations");
    // Leaves an empty string unconverted, because emptiness decides below which frames a step
    // gets.
    auto math = [&](const QString& s) { return s.isEmpty() ? s : forms.to_math(s); };

    // Solution-wide colouring.
    SolutionColouring colouring;
    // Colour 0 is kept for the common factor, which is set further down, so the outer factors
    // start at the second colour.
    if (sub == QStringLiteral("factor")) colouring.factor_outer_colors = LIKE_TERM_COLORS.mid(1);
    if (sub == QStringLiteral("factor") || sub == QStringLiteral("grouping")) {
        // Takes the first term in parentheses among the highlights as the shared bracket and the
        // next different one as the leftover; further ones are ignored. The test for two "@" signs
        // guarantees that parts[2] exists. This must finish before any board is drawn, or early
        // boards would lack the colours.
        bool have_common = false;
        bool have_leftover = false;
        for (const SolutionStep& step : sol.steps) {
            for (const QString& spec : step.highlight) {
                if (spec.count(u'@') < 2) continue;
                const QStringList parts = rsplit_at(spec, 2);
                const auto group = whole_number(parts[2]);
                if (!group) continue;
                const QString term = math(parts[0]);
                if (!(term.startsWith(u'(') && term.endsWith(u')'))) continue;
                if (!have_common) {
                    colouring.bracket_ar = term;
                    colouring.bracket_color = like_term_color(*group);
                    have_common = true;
                } else if (!have_leftover && term != colouring.bracket_ar) {
                    colouring.leftover_ar = term;
                    colouring.leftover_color = like_term_color(*group);
                    have_leftover = true;
                }
            }
            if (have_common && have_leftover) break;
        }
    }
    if (sub == QStringLiteral("factor")) {
        for (const SolutionStep& step : sol.steps) {
            if (step.operation != QStringLiteral("identify") || step.equation_after.isEmpty())
                continue;
            // An identify result in parentheses is a bracket, so the search goes on. The first
            // without them, such as "3x", is taken as the factor.
            const QString d = math(step.equation_after);
            if (d.startsWith(u'(') && d.endsWith(u')')) continue;
            colouring.factor_ar = d;
            colouring.factor_color = LIKE_TERM_COLORS[0];
            break;
        }
    }
    const int total = static_cast<int>(sol.steps.size());

    // Gives each board the same colouring and step total. The rows are rendered into HTML during
    // the call, so adding to history later does not alter frames already made.
    auto board = [&](const QList<HistoryRow>& history, const QString& eq, const QString& op,
                     const QString& value, bool is_final, int step, const QString& explanation,
                     const QList<Span>& spans, const QString& phase) {
        BoardRequest r;
        r.history = history;
        r.current_eq = eq;
        r.op_type = op;
        r.op_value = value;
        r.is_final = is_final;
        r.current_step = step;
        r.current_explanation = explanation;
        r.highlight_spans = spans;
        r.phase = phase;
        r.total_steps = total;
        r.colouring = colouring;
        return _build_board_html(r);
    };

    static const QSet<QString> no_problem_frame = {"factor", "grouping", "trinomial"};
    if (!no_problem_frame.contains(sub)) {
        BoardFrame f;
        f.equation = board({}, math(sol.problem), QStringLiteral("start"), {}, false, 0, {}, {},
                           QStringLiteral("problem"));
        f.voice_text = forms.to_speech(sol.problem);
        f.op_type = QStringLiteral("start");
        f.step_index = 0;
        f.phase = QStringLiteral("problem");
        f.weight = 1.0;
        frames.append(f);
    }

    static const QSet<QString> no_closing = {"expand",
                                             "gcf",
                                             "factor",
                                             "grouping",
                                             "trinomial",
                                             "basic_equations",
                                             "multi_step_equations"};
    const bool closing = !sol.final_answer.isEmpty() && !no_closing.contains(sub);
    // The closing frame shows the answer framed; a last step that only states it again gives
    // no result frame and no history row of its own (its words still play).
    const bool answer_repeated = closing && last_step_repeats_answer(sol);
    // One past the last step, unless that step turns out to hold only the answer and hands over
    // its own number.
    int closing_step = total + 1;
    QString closing_sentence;  // the words of the step the closing frame stands for

    QList<HistoryRow> history;
    // Kept outside the loop so that a term has the same colour in later steps. A new term takes
    // the current size as its group: the first gets 0, the second 1.
    QHash<QString, QString> distribution_colors;  // display term to its colour, whole solution
    for (int idx = 0; idx < sol.steps.size(); ++idx) {
        const SolutionStep& step = sol.steps[idx];
        const int n = idx + 1;
        StepTexts t;
        t.op = step.operation.isEmpty() ? QStringLiteral("default") : step.operation;
        // The square of a sum squares its terms and names them; the solver's shared operation
        // names (the derivative's power rule, a quadratic's coefficients) would tell the pupil
        // of another lesson.
        if (sub == QStringLiteral("expand")) {
            if (t.op == QStringLiteral("power_rule")) t.op = QStringLiteral("square_term");
            if (t.op == QStringLiteral("identify")) t.op = QStringLiteral("identify_terms");
        }
        t.explanation = step.explanation.isEmpty() ? QString() : forms.to_vars(step.explanation);
        t.spoken_explanation = forms.to_speech(t.explanation);
        t.value = math(step.value);
        t.before = math(step.equation_before);
        t.intermediate = math(step.equation_intermediate);
        t.after = math(step.equation_after);
        // first is the earliest line the step has and completed, below, the latest. With "x+3=7"
        // before and "x=4" after they differ; with a single line they are equal, and that decides
        // later whether a result frame is needed.
        const QString first = !t.before.isEmpty()         ? t.before
                              : !t.intermediate.isEmpty() ? t.intermediate
                                                          : t.after;
        // Reads history as it stands, and the step's own row is added only after these frames, so
        // a card never appears together with its own finished row.
        auto step_frame = [&](const QString& eq, const QString& phase, double weight,
                              const QString& card_explanation, const QString& voice,
                              const QList<Span>& spans, bool is_final = false) {
            BoardFrame f;
            f.equation =
                board(history, eq, t.op, t.value, is_final, n, card_explanation, spans, phase);
            f.voice_text = voice;
            f.op_type = t.op;
            f.value = t.value;
            f.step_index = n;
            f.is_final = is_final;
            f.phase = phase;
            f.weight = weight;
            frames.append(f);
        };

        if (first.isEmpty()) {
            // A step of words alone (a statistics problem's data, "لدينا نظام من معادلتين")
            // stands in the step list: the card shows the same words while they are heard. It
            // leaves no row on the board, which keeps the rows for what was written.
            if (!t.explanation.isEmpty())
                step_frame(t.explanation, QStringLiteral("words"), 1.0, {}, t.spoken_explanation,
                           {});
            continue;
        }
        const QString completed = !t.after.isEmpty()          ? t.after
                                  : !t.intermediate.isEmpty() ? t.intermediate
                                                              : first;
        QString sentence = t.spoken_explanation;
        if (step.note != QStringLiteral("self_contained") && sub != QStringLiteral("factor")) {
            // Speaks the worked line if there is one, otherwise the result. It is added only when
            // the explanation does not already contain it, so "so x = 4" is not followed by "x =
            // 4" again.
            const QString eq_for_speech = !t.intermediate.isEmpty() ? t.intermediate
                                          : !t.after.isEmpty()      ? t.after
                                                                    : first;
            const QString spoken_eq = forms.to_speech(eq_for_speech);
            if (!spoken_eq.isEmpty() && !t.spoken_explanation.contains(spoken_eq))
                sentence = t.spoken_explanation + QStringLiteral(": ") + spoken_eq;
        }

        const bool repeats_answer = answer_repeated && idx == sol.steps.size() - 1;
        // A step that holds nothing but the answer is the closing frame itself, which takes
        // its number and its words: its row in the step list lights with the framed answer
        // while its sentence is heard.
        if (repeats_answer && completed == first && t.intermediate.isEmpty()) {
            closing_step = n;
            closing_sentence = sentence;
            continue;
        }

        // In these two lessons a step that goes on to another line skips its opening, and its
        // words move to the later frame. "x+3=7" with the intermediate "x+3−3=7−3" and the result
        // "x=4" gives a spoken intermediate frame, a silent result and a commit; other lessons
        // would open with a spoken "x+3=7".
        const bool skip_opening =
            simple && (!t.intermediate.isEmpty() || (!t.after.isEmpty() && t.after != first));

        const bool has_note = !step.note.isEmpty();
        const int n_specs = static_cast<int>(step.highlight.size());
        // One "#span@" spec is enough to switch the whole note to the to_note form, because its
        // numbers count characters in that notation. In the other form they would colour the wrong
        // characters.
        bool offsets_in_note = false;
        for (const QString& spec : step.highlight)
            if (spec.startsWith(QStringLiteral("#span@"))) offsets_in_note = true;
        const QString note_display =
            !has_note ? QString()
            : (offsets_in_note && forms.to_note) ? forms.to_note(step.note)
                                                 : math(step.note);
        const QString apply = QStringLiteral("apply");
        bool any_three_part = false;
        for (const QString& spec : step.highlight)
            if (spec.count(u'@') >= 2) any_three_part = true;

        // The first matching case wins, from the most special to the plain one. The first three
        // show the note in place of the step's equation: with one colour, with a colour per term,
        // or with the group named in the spec. If no term is found the spans are empty, and the
        // card falls back to its usual colouring.
        if (t.op == QStringLiteral("expand") && has_note && n_specs >= 1) {
            const auto spans = term_spans(note_display, step.highlight, forms,
                                          [](const QString&) { return LIKE_TERM_COLORS[0]; });
            step_frame(note_display, apply, 1.4, t.explanation, sentence, spans);
        } else if ((t.op == QStringLiteral("explain") || t.op == QStringLiteral("multiply")) &&
                   has_note && n_specs >= 2) {
            if (!skip_opening) {
                const auto spans =
                    term_spans(note_display, step.highlight, forms, [&](const QString& term) {
                        auto it = distribution_colors.find(term);
                        if (it == distribution_colors.end())
                            it = distribution_colors.insert(
                                term,
                                like_term_color(static_cast<int>(distribution_colors.size())));
                        return *it;
                    });
                step_frame(note_display, apply, 1.4, t.explanation, sentence, spans);
            }
        } else if (has_note && n_specs >= 1 && any_three_part) {
            if (!skip_opening)
                step_frame(note_display, apply, 1.4, t.explanation, sentence,
                           _highlight_spec_spans(note_display, step.highlight, forms));
        } else if (!skip_opening) {
            step_frame(first, QStringLiteral("before"), 1.2, t.explanation, sentence, {});
        }

        // Without an equation before it, the intermediate line is already first, so it gets no
        // second frame here.
        if (!t.intermediate.isEmpty() && t.intermediate != first) {
            step_frame(t.intermediate, apply, 1.3, simple ? t.explanation : QString(),
                       simple ? sentence : QString(), {});
        }

        // Reached when the last step also has working to show. That working is framed above, the
        // answer is left to the closing frame, and that frame keeps its own number: 5 after four
        // steps.
        if (repeats_answer) continue;

        // An intermediate line calls for a result frame even when the step ends where it began,
        // since the board has to come back from the working to the result.
        bool result_frame = completed != first || !t.intermediate.isEmpty() ||
                            (simple && t.op == QStringLiteral("result"));
        if (simple && !t.intermediate.isEmpty() && t.intermediate == completed)
            result_frame = false;
        if (result_frame) {
            // The two simple lessons get no closing frame, so their "result" step is drawn as a
            // final card instead.
            const bool green = simple && t.op == QStringLiteral("result");
            const bool speaks = simple && t.intermediate.isEmpty();
            step_frame(completed, green ? QStringLiteral("final") : QStringLiteral("result"), 1.2,
                       speaks ? t.explanation : QString(), speaks ? sentence : QString(), {},
                       green);
        }

        // Must come before the commit board is drawn, since that board has no card and shows the
        // new row among the finished ones. The empty colour lets the row take its operation's
        // colour.
        history.append({n, t.op, t.value, completed, t.explanation, {}});
        BoardFrame commit;
        commit.equation = board(history, {}, t.op, t.value, false, n, {}, {}, {});
        commit.op_type = t.op;
        commit.value = t.value;
        commit.step_index = n;
        commit.phase = QStringLiteral("commit");
        commit.weight = 0.6;
        frames.append(commit);
    }

    if (closing) {
        // A check that did not hold is marked so on the board as on the page, never shown in
        // the closing card's colours as if it had passed.
        QString checked = sol.verification.trimmed();
        // A tick on a failed check is replaced, so "✓ 2+3 = 6" becomes "✗ 2+3 = 6", and a lone
        // tick becomes a lone cross. An empty verification stays empty, whatever the flag says.
        if (!checked.isEmpty() && !sol.verification_ok && !checked.startsWith(u'✗')) {
            if (checked.startsWith(u'✓')) checked = checked.mid(1).trimmed();
            checked = checked.isEmpty() ? QStringLiteral("✗") : QStringLiteral("✗ ") + checked;
        }
        const QString verification = checked.isEmpty() ? QString() : forms.to_vars(checked);
        BoardFrame f;
        const QString answer = forms.to_answer ? forms.to_answer(sol.final_answer, sol.problem_type)
                                               : math(sol.final_answer);
        f.equation = board(history, answer, QStringLiteral("final"), {}, true,
                           closing_step, verification, {}, QStringLiteral("final"));
        f.explanation = verification;
        // Heard as the card shows it: the page's names and numbers ("الوسط الحسابي = 4.4"),
        // never the solver's program names and every digit it printed ("mean = 4.4, std_dev =
        // 1.6248076809271921").
        const QString spoken_answer = forms.to_speech(answer);
        // The check is heard first, then the words taken over from the last step, then the answer.
        // The answer is left out when those words already contain it, and empty parts are dropped
        // so that no stray colon is joined in.
        QStringList heard;
        for (const QString& part : {forms.to_speech(verification), closing_sentence})
            if (!part.isEmpty()) heard << part;
        if (!spoken_answer.isEmpty() && !closing_sentence.contains(spoken_answer))
            heard << spoken_answer;
        f.voice_text = heard.join(QStringLiteral(": "));
        f.op_type = QStringLiteral("final");
        f.step_index = closing_step;
        f.is_final = true;
        f.phase = QStringLiteral("final");
        f.weight = 1.6;
        frames.append(f);
    }
    return frames;
}

}  // namespace qirvano
