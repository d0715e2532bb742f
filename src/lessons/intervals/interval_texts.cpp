/*
 * Turns an interval that has already been read into the Arabic sentences, rich text and narration
 * that present it, keeping nothing between calls. Figures for the eye go through _fmt_num and
 * words for the voice through spoken; both take an infinity token first, then the form the pupil
 * wrote, and fall back on the numeric value. The explanation joins _fmt_num, _side_text and
 * _interval_text into numbered paragraphs. The narration works out its two spoken ends once and
 * hands them to summary_sentence, which picks the closing sentence from the brackets and
 * infinities.
 */
#include "lessons/intervals/interval_texts.h"

#include "core/text_helpers.h"
#include "lessons/intervals/number_forms.h"

namespace qirvano::intervals {

namespace {

// LRE opens a left-to-right embedding and PDF closes it, so they have to be used as a pair: an
// unclosed LRE would impose its direction on the text that follows in the same paragraph.
const QString LRE = QString(QChar(0x202A));
const QString PDF = QString(QChar(0x202C));

// The result refers into info and is not a copy, so it is usable only while info lives.
const IntervalEnd& end_of(const IntervalInfo& info, End end) {
    return end == End::First ? info.left_val : info.right_val;
}

bool open_of(const IntervalInfo& info, End end) {
    return end == End::First ? info.left_open : info.right_open;
}

// A fraction is said as written ("واحد على اثنين"), a root as "جذر" and its number.
QString spoken(const IntervalEnd& end) {
    if (end.infinite()) return end.token;
    if (end.written.isEmpty()) return interval_spoken_number(end.value);
    // The sign is taken off before parsing and put back as a word at the end: "-3/4" becomes
    // "3/4", is split into 3 and 4, and the finished words get "سالب " in front.
    const bool negative = end.written.startsWith(u'-');
    const QString bare = end.written.mid(negative ? 1 : 0);
    QString words;
    if (bare.startsWith(u'√')) {
        // A number under the root that cannot be read is still spoken, as the characters the pupil
        // wrote.
        const auto inside = read_decimal(bare.mid(1), false);
        words = QStringLiteral("جذر ") + (inside ? interval_spoken_number(*inside) : bare.mid(1));
    } else {
        const qsizetype bar = bare.indexOf(u'/');
        const auto top = read_decimal(bare.left(bar), false);
        const auto bottom = read_decimal(bare.mid(bar + 1), false);
        // This leaves before the sign word is added, because end.value still carries its own sign
        // and would otherwise be called negative twice.
        if (!top || !bottom) return interval_spoken_number(end.value);
        words = interval_spoken_number(*top) + QStringLiteral(" على ") +
                interval_spoken_number(*bottom);
    }
    return (negative ? QStringLiteral("سالب ") : QString()) + words;
}

// The text goes into the markup unescaped, so it has to be fixed wording or markup that is already
// valid. Both arguments are filled in one call, so a percent sign in the text is not taken for a
// placeholder.
QString lead(const QString& text, const char* colour) {
    return QStringLiteral("<b style=\"color:%1;\">%2</b>").arg(QLatin1String(colour), text);
}

// For text that comes from the interval itself: it is escaped here, so callers pass it raw.
QString bold_white(const QString& text) {
    return QStringLiteral("<b style=\"color:#FFFFFF;\">%1</b>").arg(text::html_escape(text));
}

// The content is inserted as markup, so its variable parts must be escaped beforehand. The number
// is filled in first and the content last, which keeps a "%1" inside the content from being
// replaced.
QString paragraph(int number, const QString& content) {
    return QStringLiteral(
               "<p style=\"direction:rtl;text-align:center;margin:0 0 6px 0;line-height:1.9;\">"
               "<span style=\"color:#4F8CFF;font-weight:700;margin-left:4px;\">%1.</span> %2</p>")
        .arg(number)
        .arg(content);
}

// Speaks of a number being included or not, so it only fits a finite end; _voice_steps checks for
// infinity before asking.
QString circle_sentence(const IntervalInfo& info, End end) {
    return open_of(info, end) ? QStringLiteral("دائرة فارغة، لأن العدد غير مشمول في الفترة")
                              : QStringLiteral("دائرة ممتلئة، لأن العدد مشمول في الفترة");
}

// Expects l and r as already spoken ends. The order of the tests matters: both ends infinite comes
// before either one alone, and the sentences on circles are reached only when both ends are
// finite.
QString summary_sentence(const IntervalInfo& info, const QString& l, const QString& r) {
    const bool first_inf = info.left_val.infinite();
    const bool second_inf = info.right_val.infinite();
    const QString never = QStringLiteral(" اللانهاية لا تُشمل أبداً، لذلك نستخدم القوس المفتوح.");
    if (first_inf && second_inf)
        return QStringLiteral(
            "تمثل هذه الفترة جميع الأعداد الحقيقية. اللانهاية لا تُشمل أبداً، لذلك نستخدم "
            "القوسين المفتوحين.");
    // Only the bracket at the finite end chooses the wording; the one at infinity is not looked
    // at. For minus infinity up to a closed 3 this gives "الأصغر من أو المساوي لـ" and then 3.
    if (first_inf) {
        const QString w = info.right_open ? QStringLiteral("الأصغر من")
                                          : QStringLiteral("الأصغر من أو المساوي لـ");
        return QStringLiteral("تمثل هذه الفترة جميع الأعداد ") + w + u' ' + r + u'.' + never;
    }
    if (second_inf) {
        const QString w = info.left_open ? QStringLiteral("الأكبر من")
                                         : QStringLiteral("الأكبر من أو المساوي لـ");
        return QStringLiteral("تمثل هذه الفترة جميع الأعداد ") + w + u' ' + l + u'.' + never;
    }
    if (info.left_open && info.right_open)
        return QStringLiteral("الفترة المفتوحة من ") + l + QStringLiteral(" إلى ") + r +
               QStringLiteral(". العدد ") + l + QStringLiteral(" غير مشمول، والعدد ") + r +
               QStringLiteral(
                   " غير مشمول، لذلك نستخدم دائرتين فارغتين. جميع الأعداد الواقعة بينهما "
                   "تنتمي إلى الفترة.");
    if (!info.left_open && !info.right_open)
        return QStringLiteral("الفترة المغلقة من ") + l + QStringLiteral(" إلى ") + r +
               QStringLiteral(". العددان ") + l + QStringLiteral(" و") + r +
               QStringLiteral(" مشمولان في الفترة، لذلك نستخدم دائرتين ممتلئتين.");
    if (info.left_open)
        return QStringLiteral("العدد ") + l +
               QStringLiteral(" غير مشمول، لذلك نضع دائرة فارغة. العدد ") + r +
               QStringLiteral(
                   " مشمول، لذلك نضع دائرة ممتلئة. إذن الفترة هي جميع الأعداد الأكبر من ") +
               l + QStringLiteral(" والأصغر من أو المساوية لـ ") + r + u'.';
    // What remains here is a closed first end with an open second one.
    return QStringLiteral("العدد ") + l + QStringLiteral(" مشمول، لذلك نضع دائرة ممتلئة. العدد ") +
           r +
           QStringLiteral(
               " غير مشمول، لذلك نضع دائرة فارغة. إذن الفترة هي جميع الأعداد الأكبر من أو "
               "المساوية لـ ") +
           l + QStringLiteral(" والأصغر من ") + r + u'.';
}

}  // namespace

QString _fmt_num(const IntervalEnd& end) {
    // The token is tested first, so value is never shown for an infinite end.
    if (end.infinite()) return end.token;
    return end.written.isEmpty() ? short_number(end.value) : end.written;
}

QString _interval_text(const IntervalInfo& info) {
    // Inside the embedding the characters appear in stored order, so each bracket is chosen by its
    // final shape: the second end opens the string and the first closes it. An open 3 and a closed
    // 7 give "[7 ، 3)".
    const QString second_bracket = info.right_open ? QStringLiteral("(") : QStringLiteral("[");
    const QString first_bracket = info.left_open ? QStringLiteral(")") : QStringLiteral("]");
    return LRE + second_bracket + _fmt_num(info.right_val) + QStringLiteral(" ، ") +
           _fmt_num(info.left_val) + first_bracket + PDF;
}

QString _side_text(const IntervalInfo& info, End end) {
    const IntervalEnd& e = end_of(info, end);
    const bool open = open_of(info, end);
    // A finite end is described by its bracket alone. Below this, a closed bracket at infinity is
    // still possible and has its own wording.
    if (!e.infinite())
        return open ? QStringLiteral("دائرة مفتوحة (لا تدخل النقطة في الفترة)")
                    : QStringLiteral("دائرة مغلقة (تدخل النقطة في الفترة)");
    if (!e.token.contains(QStringLiteral("∞"))) return {};
    if (end == End::Second)
        return open ? QStringLiteral("مفتوحة (لا تنتمي ∞ للفترة)")
                    : QStringLiteral("مغلق (على الرغم من أن ∞ رمز نستبعدها دائمًا)");
    return open ? QStringLiteral("مفتوحة (لا تنتمي -∞ للفترة)") : QStringLiteral("مغلق");
}

// Collects the steps in a list and numbers them only at the end, so inserting or moving a step
// renumbers the rest. Steps may hold markup, which is why each value taken from the interval is
// escaped as it is added.
QString _build_explanation_html(const IntervalInfo& info) {
    const QString f = _fmt_num(info.left_val);
    const QString s = _fmt_num(info.right_val);
    QStringList steps;
    steps << lead(QStringLiteral("نرسم خط الأعداد"), "#4F8CFF") +
                 QStringLiteral(" الأفقي مع سهمين ونضع تدريجًا منتظمًا (الأعداد الصحيحة).");
    steps << lead(QStringLiteral("نحدد طرفي الفترة"), "#FFD54F") +
                 QStringLiteral(": الطرف الأيمن ") + bold_white(f) +
                 QStringLiteral(" والطرف الأيسر ") + bold_white(s) + u'.';
    steps << lead(QStringLiteral("الطرف الأيسر"), "#FF8A65") + QStringLiteral(": ") +
                 text::html_escape(_side_text(info, End::First));
    steps << lead(QStringLiteral("الطرف الأيمن"), "#69F0AE") + QStringLiteral(": ") +
                 text::html_escape(_side_text(info, End::Second));
    steps << lead(QStringLiteral("نظلل جميع النقاط"), "#4FC3F7") +
                 QStringLiteral(" الواقعة بين الطرفين على خط الأعداد.");
    steps << QStringLiteral(
        "القوس <span style=\"color:#FF8A65;\">( )</span> يعني <b>أكبر من / أصغر من</b> (نقطة "
        "غير داخلة)، والقوس <span style=\"color:#69F0AE;\">[ ]</span> يعني <b>أكبر من أو "
        "يساوي / أصغر من أو يساوي</b> (نقطة داخلة).");
    steps << QStringLiteral("إذن الفترة هي: <b style=\"color:#69F0AE;font-size:18px;\">") +
                 text::html_escape(_interval_text(info)) + QStringLiteral("</b>.");
    QString html = QStringLiteral(
        "<div style=\"direction:rtl;text-align:center;font-family:'Segoe UI','Tahoma';\">");
    for (int i = 0; i < steps.size(); ++i) html += paragraph(i + 1, steps[i]);
    return html + QStringLiteral("</div>");
}

QString explanation_placeholder_html() {
    return QStringLiteral(
        "<div style=\"direction:rtl;text-align:center;color:#8FA3BD;\">أدخل فترة لعرض شرح رسمها "
        "على خط الأعداد.</div>");
}

// The narration is plain text, so nothing is escaped here, and the ends are in words where the
// explanation shows figures.
QStringList _voice_steps(const IntervalInfo& info) {
    const QString l = spoken(info.left_val);
    const QString r = spoken(info.right_val);
    QStringList circles;
    if (!info.left_val.infinite())
        circles << QStringLiteral("عند العدد ") + l + QStringLiteral(" نرسم ") +
                       circle_sentence(info, End::First);
    if (!info.right_val.infinite())
        circles << QStringLiteral("وعند العدد ") + r + QStringLiteral(" نرسم ") +
                       circle_sentence(info, End::Second);
    // Said once even when both ends are infinite. As each end is either finite or infinite,
    // circles always holds at least one phrase and the joined sentence is never a lone full stop.
    if (info.left_val.infinite() || info.right_val.infinite())
        circles << QStringLiteral("وعند اللانهاية لا نرسم دائرة");
    // The list has five entries for every interval, whatever its ends, so a sentence keeps its
    // index and stays matched to its board phase.
    return {
        QStringLiteral("نرسم خط الأعداد مع سهمين، ونضع عليه الأعداد الصحيحة بتدريج منتظم."),
        QStringLiteral("نحدد على خط الأعداد طرفي الفترة: العدد ") + l + QStringLiteral(" والعدد ") +
            r + u'.',
        circles.join(QStringLiteral("، ")) + u'.',
        QStringLiteral("نظلل الجزء الواقع بين ") + l + QStringLiteral(" و") + r +
            QStringLiteral(" بلون مميز، فتمثل كل نقطة فيه عددًا ينتمي إلى الفترة."),
        summary_sentence(info, l, r),
    };
}

}  // namespace qirvano::intervals
