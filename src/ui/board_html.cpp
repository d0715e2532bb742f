/*
 * Turns a board request into one HTML string for Qt's rich text, with a compact row for each
 * finished step and then the active card. Unless the request brings its own spans, an equation
 * takes its colours from solution_spans; it is then cut along those ranges or, when there are
 * none, given the plain right-to-left form. Spans count characters while QString counts UTF-16
 * units, so positions are converted between the two. Text is escaped before markup is put round
 * it, and colouring by value comes later because it works on the finished HTML.
 */
#include "ui/board_html.h"

#include <QColor>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "core/text_helpers.h"
#include "ui/stacked_limits.h"

namespace qirvano {

namespace {

// One operation's whole appearance, as UTF-8 literals. When action is null, column() adds no key,
// so OP_ACTIONS.contains() tells whether there is a sentence; an empty string would still count as
// present.
struct OpRow {
    const char* op;
    const char* color;
    const char* symbol;
    const char* label;
    const char* action;  // nullptr: no action sentence
};

// A badge's symbol is read with the step beside it: mathematics' own signs or Arabic letters,
// never Latin ones (nor the mathematical italic alphabet, which reads as Latin too).
// clang-format off
const OpRow OP_TABLE[] = {
    {"start", "#E6ECF5", "•", "البداية", nullptr},
    {"subtract", "#FF5D73", "−", "طرح", "نطرح {v} من طرفي المعادلة"},
    {"add", "#4FC3F7", "+", "إضافة", "نضيف {v} إلى طرفي المعادلة"},
    {"multiply", "#B39DDB", "×", "ضرب", "نضرب طرفي المعادلة في {v}"},
    {"divide", "#FFB74D", "÷", "قسمة", "نقسم طرفي المعادلة على {v}"},
    {"simplify", "#64B5F6", "=", "تبسيط", "نُبسّط الطرفين"},
    {"power_rule", "#CE93D8", "د/دس", "قاعدة القوة", "نطبّق قاعدة القوة للاشتقاق"},
    {"antiderivative", "#CE93D8", "∫", "الدالة الأصلية", "نوجد الدالة الأصلية (التكامل)"},
    {"calculate", "#4DD0E1", "=", "حساب", "نُجري الحساب"},
    {"verify", "#69F0AE", "✓", "تحقق", "نتحقق من صحة الحل بالتعويض"},
    {"result", "#69F0AE", "=", "النتيجة", nullptr},
    {"final", "#69F0AE", "✓", "الإجابة النهائية", "الإجابة النهائية"},
    {"identify", "#FFD54F", "أ ب جـ", "تحديد المعاملات", "نحدد المعاملات {v}"},
    {"square_term", "#CE93D8", "²", "تربيع حد", "نربّع الحد"},
    {"identify_terms", "#FFD54F", "🔍", "تحديد الحدين", "نحدد الحد الأول والحد الثاني"},
    {"discriminant", "#FF8A65", "Δ", "المميز Δ", "نحسب المميز Δ"},
    {"show_formula", "#FFD54F", "≡", "القانون", "نستخدم القانون"},
    {"substitute", "#FFD54F", "⇐", "التعويض", "نعوّض بالقيم {v}"},
    {"explain", "#80CBC4", "💡", "شرح", nullptr},
    {"draw_shape", "#80CBC4", "▭", "الرسم", nullptr},
    {"write_equation", "#E6ECF5", "✎", "كتابة المعادلة", nullptr},
    {"write", "#E6ECF5", "✎", "كتابة", nullptr},
    {"define_variable", "#E6ECF5", "س", "تعريف المتغير", nullptr},
    {"factor", "#B39DDB", "( )( )", "تحليل", "نحلل المقدار إلى عوامله"},
    {"expand", "#4FC3F7", "( )", "فك الأقواس", "نفُكّ الأقواس بالتوزيع"},
    {"default", "#E6ECF5", "•", "", nullptr},
};
// clang-format on

QMap<QString, QString> column(int which) {
    QMap<QString, QString> m;
    for (const OpRow& row : OP_TABLE) {
        const char* v = which == 0   ? row.color
                        : which == 1 ? row.symbol
                        : which == 2 ? row.label
                                     : row.action;
        if (v) m.insert(QString::fromUtf8(row.op), QString::fromUtf8(v));
    }
    return m;
}

QString esc(const QString& s) { return text::html_escape(s, true); }

// inner_html must already be escaped. Both values go into one arg() call, which fills the places
// in a single pass, so a "%1" inside the equation stays text.
QString coloured(const QString& inner_html, const QString& color) {
    return QStringLiteral("<span style=\"color:%1; font-weight:800;\">%2</span>")
        .arg(color, inner_html);
}

// UTF-16 offset of every character boundary, so spans can be counted in characters.
std::vector<qsizetype> char_offsets(const QString& s) {
    // For n characters the list has n + 1 entries, the last being the size, so character i runs
    // from out[i] to out[i + 1]. An emoji stored as a surrogate pair, followed by "x", gives 0, 2,
    // 3.
    std::vector<qsizetype> out;
    out.reserve(s.size() + 1);
    for (qsizetype i = 0; i < s.size(); ++i) {
        out.push_back(i);
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    }
    out.push_back(s.size());
    return out;
}

int cp_index(const QString& s, qsizetype utf16) {
    return static_cast<int>(text::utf16_to_cp_index(s, utf16));
}

}  // namespace

// These maps are filled at program start from the table above. Static initialisers in other files
// run in no fixed order relative to these, so they must not read them.
const QMap<QString, QString> OP_COLORS = column(0);
const QMap<QString, QString> OP_SYMBOLS = column(1);
const QMap<QString, QString> OP_LABELS = column(2);
const QMap<QString, QString> OP_ACTIONS = column(3);
const QMap<QString, QString> PHASE_LABELS = {
    {"problem", "المسألة"},           {"before", "المعادلة الحالية"}, {"apply", "تطبيق العملية"},
    {"result", "الناتج بعد التبسيط"}, {"commit", "تم إنجاز الخطوة"},  {"final", "الإجابة النهائية"},
};
// Six of these have the "{v}" slot in their sentence; simplify has none, yet its value is coloured
// too. A new table row is not coloured this way until it is added here.
const QSet<QString> VALUE_HIGHLIGHT_OPS = {"add",      "divide",   "identify",  "multiply",
                                           "simplify", "subtract", "substitute"};

QString op_color(const QString& op) {
    return OP_COLORS.value(op, OP_COLORS.value(QStringLiteral("default")));
}

QString op_label(const QString& op) { return OP_LABELS.value(op); }

QString op_badge_symbol(const QString& op) { return OP_SYMBOLS.value(op, QStringLiteral("•")); }

QString _op_action_text(const QString& op, const QString& value) {
    const QString tpl = OP_ACTIONS.value(op);
    if (tpl.isEmpty()) return {};
    QString s = tpl;
    // An empty value leaves two blanks side by side in the middle of a sentence, or one at the end
    // for identify; the next two steps tidy both cases.
    s.replace(QStringLiteral("{v}"), value.trimmed());
    // A single pass, as a plain replace of "  " by " " does: three blanks leave two.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s.trimmed();
}

// Puts the part before the first "=" in a left-to-right run, so it keeps its direction inside the
// right-to-left board. Later "=" signs stay in the second part: "a = b = c" is split into "a" and
// "b = c". Text without "=" is only trimmed and escaped.
QString _rtl_equation_html(const QString& equation) {
    const QString eq = equation.trimmed();
    const qsizetype at = eq.indexOf(u'=');
    if (at < 0) return esc(eq);
    return QStringLiteral("<span dir=\"ltr\">%1</span> = %2")
        .arg(esc(eq.left(at).trimmed()), esc(eq.mid(at + 1).trimmed()));
}

// Walks the text once, writing plain and coloured pieces in turn, each escaped by itself. Spans
// may come in any order: where they overlap the earlier start wins, and of two non-empty spans
// with the same start, the one listed first. Ends beyond the text are clamped.
QString _highlight_positions_html(const QString& text, const QList<Span>& spans) {
    if (spans.isEmpty()) return esc(text);
    QList<Span> sorted = spans;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    const auto off = char_offsets(text);
    const int n = static_cast<int>(off.size()) - 1;
    auto piece = [&](int from, int to) {
        from = std::clamp(from, 0, n);
        to = std::clamp(to, from, n);
        return text.mid(off[from], off[to] - off[from]);
    };
    QString out;
    int last_end = 0;
    for (const Span& s : sorted) {
        // A span that begins inside the last one drawn is dropped whole. After a span covering 0
        // to 5, one starting at 3 is skipped and one starting at 5 is kept.
        if (s.start < last_end) continue;
        out += esc(piece(last_end, s.start));
        out += coloured(esc(piece(s.start, s.start + s.length)), s.color);
        last_end = s.start + s.length;
    }
    out += esc(piece(last_end, n));
    return out;
}

// Expects HTML that is already escaped, and escapes the value too so that both are compared in the
// same form. Tags are copied through unchanged, and text_run searches each stretch between them,
// including the one after the last tag.
QString _highlight_value_html(const QString& equation_html, const QString& value,
                              const QString& color) {
    if (value.isEmpty()) return equation_html;
    const QString needle = esc(value);
    const QString wrapped = coloured(needle, color);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression reference(QStringLiteral("&#?[A-Za-z0-9]+;"));
    auto is_ascii_digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const QString& h = equation_html;

    // Only the text between tags is searched, so a value "4" never touches "#4FC3F7" in a
    // style attribute; a match may hold whole character references but never part of one.
    QString out;
    out.reserve(h.size() + 64);
    auto text_run = [&](qsizetype from, qsizetype to) {
        QList<std::pair<qsizetype, qsizetype>> refs;
        for (auto it = reference.globalMatch(h, from); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedEnd() > to) break;
            refs.append({m.capturedStart(), m.capturedEnd()});
        }
        // A position on the edge of a reference is allowed, so a value that is itself an escaped
        // sign can match; only a position strictly inside one is refused.
        auto cuts_reference = [&](qsizetype p) {
            for (const auto& [a, b] : refs)
                if (a < p && p < b) return true;
            return false;
        };
        qsizetype i = from;
        qsizetype copied = from;
        while (i < to) {
            const qsizetype hit = h.indexOf(needle, i);
            if (hit < 0 || hit + needle.size() > to) break;
            const qsizetype end = hit + needle.size();
            // An ASCII digit touching either side means the hit is part of a longer number. With
            // the value 4 in "14x = 4", the first 4 follows a 1 and is passed over, and the last
            // is coloured.
            const bool ok = !(hit > 0 && is_ascii_digit(h[hit - 1])) &&
                            !(end < h.size() && is_ascii_digit(h[end])) && !cuts_reference(hit) &&
                            !cuts_reference(end);
            if (!ok) {
                // Moves one unit on, not the whole length, so an overlapping match is still tried.
                // copied stays put, and the refused text goes out with the next plain piece.
                i = hit + 1;
                continue;
            }
            out += h.mid(copied, hit - copied);
            out += wrapped;
            copied = i = end;
        }
        out += h.mid(copied, to - copied);
    };
    qsizetype pos = 0;
    for (auto it = tag.globalMatch(h); it.hasNext();) {
        const auto m = it.next();
        text_run(pos, m.capturedStart());
        out += m.captured();
        pos = m.capturedEnd();
    }
    text_run(pos, h.size());
    return out;
}

QList<Span> _bracket_spans(const QString& text, const QString& bracket, const QString& color) {
    QList<Span> out;
    // An empty string is found at every position without moving the search on, so the loop below
    // would never end.
    if (bracket.isEmpty()) return out;
    const int len = static_cast<int>(text::cp_length(bracket));
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = text.indexOf(bracket, from);
        if (hit < 0) break;
        out.append({cp_index(text, hit), len, color});
        from = hit + bracket.size();
    }
    return out;
}

// Serves both shapes of a factoring line. Before the bracket is taken out, the factors in front of
// "·(" get the colours in turn; afterwards the terms of the bracket that follows get the same
// colours in the same order, so each can be traced between lines.
QList<Span> _factor_lesson_spans(const QString& text, const QString& bracket,
                                 const QStringList& outer_colors) {
    QList<Span> out;
    if (bracket.isEmpty() || outer_colors.isEmpty()) return out;
    static const QRegularExpression outer(QStringLiteral("(?:^|[+−-])([^+·*]+?)·\\("));
    int k = 0;
    // In "x·(x+2)+3·(x+2)" this finds x at 0 and 3 at 8, with colours 0 and 1. Matches are ignored
    // once the colours run out.
    for (auto it = outer.globalMatch(text); it.hasNext() && k < outer_colors.size(); ++k) {
        const auto m = it.next();
        const QString raw = m.captured(1);
        const QString factor = raw.trimmed();
        if (factor.isEmpty()) continue;
        const qsizetype lead = raw.indexOf(factor);
        const qsizetype at = m.capturedStart(1) + lead;
        out.append(
            {cp_index(text, at), static_cast<int>(text::cp_length(factor)), outer_colors[k]});
    }
    // Looks for another bracket directly after the common one. In "(x+2)(x+3)" with the bracket
    // "(x+2)", open is 5 and close is 9, so x at 6 and 3 at 8 take colours 0 and 1.
    const qsizetype first = text.indexOf(bracket);
    const qsizetype open = first + bracket.size();
    if (first >= 0 && open < text.size() && text[open] == u'(') {
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close >= 0) {
            static const QRegularExpression run(QStringLiteral("[^+−-]+"));
            const QString inner = text.mid(open + 1, close - open - 1);
            int j = 0;
            for (auto it = run.globalMatch(inner); it.hasNext() && j < outer_colors.size(); ++j) {
                const auto m = it.next();
                const QString term = m.captured().trimmed();
                if (term.isEmpty()) continue;
                const qsizetype at = open + 1 + m.capturedStart() + m.captured().indexOf(term);
                out.append(
                    {cp_index(text, at), static_cast<int>(text::cp_length(term)), outer_colors[j]});
            }
        }
    }
    return out;
}

// An entry with an empty text or colour adds nothing. The order of the calls matters for equal
// starts: the stable sort keeps it and _highlight_positions_html draws the first, so the bracket
// goes before the leftover, the factor and the lesson's terms.
QList<Span> solution_spans(const QString& text, const SolutionColouring& c) {
    QList<Span> spans;
    auto add_bracket = [&](const QString& b, const QString& color) {
        if (!b.isEmpty() && !color.isEmpty() && text.contains(b))
            spans += _bracket_spans(text, b, color);
    };
    add_bracket(c.bracket_ar, c.bracket_color);
    add_bracket(c.leftover_ar, c.leftover_color);
    add_bracket(c.factor_ar, c.factor_color);
    if (!c.bracket_ar.isEmpty() && !c.factor_outer_colors.isEmpty())
        spans += _factor_lesson_spans(text, c.bracket_ar, c.factor_outer_colors);
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    return spans;
}

namespace {

QString equation_html_for(const QString& eq, const SolutionColouring& c) {
    const QList<Span> spans = solution_spans(eq, c);
    return spans.isEmpty() ? _rtl_equation_html(eq) : _highlight_positions_html(eq, spans);
}

QString history_row_html(const HistoryRow& row, const SolutionColouring& c) {
    const QString color = row.color.isEmpty() ? op_color(row.op) : row.color;
    QString badge = op_badge_symbol(row.op) + u' ' + QString::number(row.step);
    const QString label = op_label(row.op);
    if (!label.isEmpty()) badge += QStringLiteral(" · ") + label;
    // The size 16 and the colour given to with_stacked_limits_html repeat those of the div around
    // the equation, so change them together.
    return QStringLiteral(
               "<div style=\"margin:3px 0; padding:6px 10px; background:rgba(10,18,40,0.5); "
               "border:1px solid %1; border-radius:10px;\">"
               "<span style=\"font-size:10px; color:#0A1020; background:%2; "
               "border-radius:14px; padding:2px 8px; font-weight:800; letter-spacing:.3px;\">%3"
               "</span>"
               "<div style=\"font-size:16px; color:#B8CADF; font-weight:700; text-align:center; "
               "margin-top:3px; direction:rtl; letter-spacing:.4px; line-height:1.3;\">%4</div>"
               "</div>")
        .arg(color + QStringLiteral("30"), color, esc(badge),
             with_stacked_limits_html(equation_html_for(row.equation, c), 16,
                                      QColor(QStringLiteral("#B8CADF"))));
}

// A final card has a fixed colour, which outranks tint, and tint outranks the operation's colour.
// Badge, frame and sentences all take the result.
QString card_html(const BoardRequest& r) {
    const QString color = r.is_final          ? QStringLiteral("#69F0AE")
                          : !r.tint.isEmpty() ? r.tint
                                              : op_color(r.op_type);
    QString eq;
    // Spans given for this board replace both the solution-wide colours and the value colouring.
    // With an empty list the solution's colours go in first, then the value is searched for in
    // that HTML.
    if (!r.highlight_spans.isEmpty()) {
        eq = _highlight_positions_html(r.current_eq, r.highlight_spans);
    } else {
        eq = equation_html_for(r.current_eq, r.colouring);
        if (!r.op_value.isEmpty() && VALUE_HIGHLIGHT_OPS.contains(r.op_type))
            eq = _highlight_value_html(eq, r.op_value, color);
    }

    const QString eq_color = r.is_final ? QStringLiteral("#69F0AE") : QStringLiteral("#FFFFFF");
    eq = with_stacked_limits_html(eq, r.is_final ? 32 : 25, QColor(eq_color));

    QString caption;
    if (r.is_final)
        caption = esc(QStringLiteral("✓ الإجابة"));
    else if (r.current_step != 0 && r.total_steps != 0)
        caption =
            QStringLiteral("<span dir=\"ltr\">%1/%2</span>").arg(r.current_step).arg(r.total_steps);
    else if (r.current_step != 0)
        caption = QString::number(r.current_step);
    else
        caption = esc(QStringLiteral("المسألة"));

    // The final caption carries its own tick: a second one from the symbol would read "✓ ✓".
    const QString symbol = op_badge_symbol(r.op_type);
    // For "final" the symbol is the caption's own tick, so the caption stands alone. For a final
    // card of the operation "result" the symbol is "=", which is put before the caption.
    QString badge = r.is_final && caption.startsWith(esc(symbol)) ? caption
                                                                   : esc(symbol) + u' ' + caption;
    const QString label = op_label(r.op_type);
    if (!label.isEmpty() && !r.is_final) badge += QStringLiteral(" · ") + esc(label);

    QString html = QStringLiteral(
                       "<div style=\"margin:6px 0; padding:10px 14px; border-radius:14px; "
                       "border:2px solid %1; background:%2;\">"
                       "<span style=\"font-size:11px; color:#060C1A; background:%1; "
                       "border-radius:16px; padding:2px 10px; font-weight:900; "
                       "letter-spacing:.4px;\">%3</span>")
                       .arg(color,
                            r.is_final ? QStringLiteral("rgba(10,40,25,0.85)")
                                       : QStringLiteral("rgba(12,20,48,0.92)"),
                            badge);
    const QString phase_label = PHASE_LABELS.value(r.phase);
    if (!phase_label.isEmpty())
        html += QStringLiteral(
                    " <span style=\"font-size:9px; color:%1; background:rgba(255,255,255,0.07); "
                    "border-radius:12px; padding:2px 6px; font-weight:700;\">%2</span>")
                    .arg(color, esc(phase_label));
    static const QSet<QString> action_phases = {"apply", "before", "result"};
    const QString action = _op_action_text(r.op_type, r.op_value);
    // Besides the phase, the operation must have a sentence of its own; without that test an
    // operation such as "explain" would show the two arrows with nothing between them.
    if (!r.is_final && action_phases.contains(r.phase) && OP_ACTIONS.contains(r.op_type))
        html += QStringLiteral(
                    "<div style=\"font-size:12px; color:%1; font-weight:700; text-align:center; "
                    "margin-top:6px;\">▸ %2 ◂</div>")
                    .arg(color, esc(action));
    html += QStringLiteral(
                "<div style=\"font-size:%1; font-weight:900; color:%2; text-align:center; "
                "direction:rtl; letter-spacing:.6px; margin-top:6px; line-height:1.3;\">%3</div>")
                .arg(r.is_final ? QStringLiteral("32px") : QStringLiteral("25px"), eq_color, eq);
    // A step whose words are its equation ("المتوسط = 4.4") reads once on the card.
    if (!r.current_explanation.isEmpty() &&
        r.current_explanation.trimmed() != r.current_eq.trimmed())
        html += QStringLiteral(
                    "<div style=\"font-size:12px; color:%1; font-weight:700; text-align:center; "
                    "margin-top:6px; white-space:pre-line; background:rgba(255,255,255,0.05); "
                    "border-radius:6px; padding:4px 8px; border:1px solid %2;\">%3</div>")
                    .arg(color, color + QStringLiteral("66"), esc(r.current_explanation));
    html += QStringLiteral("</div>");
    return html;
}

}  // namespace

QString _build_board_html(const BoardRequest& r) {
    // Qt's rich text mirrors "text-align:right" to the left edge inside right-to-left blocks
    // and ignores the CSS direction; the dir attribute makes every block right-to-left, and
    // their natural alignment is then the right edge, whatever script a badge starts with.
    QString html = QStringLiteral(
        "<div dir=\"rtl\" style=\"direction:rtl; line-height:1.2; "
        "font-family:'Segoe UI','Tahoma','Arial'; padding:6px 12px 12px 12px;\">");
    for (const HistoryRow& row : r.history) html += history_row_html(row, r.colouring);
    // An empty equation leaves only the finished rows, which is how the commit frames of a
    // solution are drawn.
    if (!r.current_eq.isEmpty()) html += card_html(r);
    html += QStringLiteral("</div>");
    return html;
}

}  // namespace qirvano
