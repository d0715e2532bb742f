// Rich text of the ratios lesson's smart board.
#include "lessons/trig_ratios/ratio_board_html.h"

#include "core/text_helpers.h"
#include "lessons/trig_common/painted_text.h"

namespace qirvano::trig_ratios {

namespace {

// Builds the board's HTML from a lesson and a step index, keeping no state between calls, so the
// whole board is written anew for each step. board_step_html walks the cards in order, look_of
// chooses the colours and marker of each by comparing its index with k, and shown escapes the
// card's text before it enters the markup. Once k has run past the last card, the answer box is
// added below. reading_error_html is a separate path that takes a message instead of a lesson.
struct CardLook {
    const char* text;
    const char* background;  // alphas out of 255: the rich-text engine reads no fractions
    const char* marker;
    int weight;
    QString border;
    QString marker_colour;
};

CardLook look_of(int i, int k, const QString& accent) {
    // With k = 2, cards 0 and 1 are done, card 2 is active and the rest are pending. The ends need
    // no case of their own: -1 leaves every card pending, and the card count makes every card
    // done.
    if (i < k) return {"#B8CADF", "rgba(79,140,255,13)", "✓", 600, "#2E3A4F", "#FFD54F"};
    if (i == k) return {"#FFFFFF", "rgba(79,140,255,43)", "▶", 900, accent, accent};
    return {"#637A9A", "rgba(255,255,255,6)", "•", 600, "#2E3A4F", "#FFD54F"};
}

// A card's text as the panel shows it: escaped, each signed number kept left to right so that
// "−160°" does not read "°160−" among the Arabic words.
QString shown(const QString& text) { return trig::numbers_left_to_right(text::html_escape(text)); }

}  // namespace

QString board_step_html(const RatioLesson& lesson, int k, const QString& accent) {
    QString html = QStringLiteral(
        "<div dir='rtl' align='center' style='line-height:155%;font-family:\"Segoe UI\",Tahoma;'>"
        "<h3 align='center' style='color:#4F8CFF;'>🧑🏫 صبورة الشرح: ");
    html += text::html_escape(lesson.title) + QStringLiteral("</h3>");
    for (int i = 0; i < lesson.cards.size(); ++i) {
        const CardLook look = look_of(i, k, accent);
        html += QStringLiteral("<a name='card%1'></a>").arg(i);
        // Each arg call fills the lowest place markers still left, so the calls must follow the
        // order %1 to %8. The card's text goes in last: put in earlier, a "%1" inside it would be
        // filled by the next call.
        html += QStringLiteral(
                    "<table width='100%' cellspacing='0' cellpadding='10' "
                    "style='margin-top:8px;margin-bottom:8px;border-style:solid;border-width:2px;"
                    "border-color:%1;border-radius:9px;background-color:%2;'><tr><td align='center' "
                    "style='color:%3;font-weight:%4;padding:10px 12px;'>"
                    "<span style='color:%5;margin-left:8px;'>%6 الخطوة %7</span> %8</td></tr></table>")
                    .arg(look.border, QLatin1String(look.background), QLatin1String(look.text))
                    .arg(look.weight)
                    .arg(look.marker_colour, QString::fromUtf8(look.marker))
                    .arg(i + 1)
                    .arg(shown(lesson.cards[i]));
    }
    // An index beyond the card count still shows the answer, and a lesson without cards would show
    // it at k = 0.
    if (k >= lesson.cards.size())
        html += QStringLiteral("<a name='answer'></a>") + QStringLiteral(
                    "<table width='100%' cellspacing='0' cellpadding='10' "
                    "style='margin-top:10px;border-style:solid;border-width:2px;border-color:#69F0AE;"
                    "border-radius:10px;background-color:rgba(105,240,174,20);'><tr><td align='center' "
                    "style='color:#69F0AE;font-size:18px;font-weight:900;'>✓ الإجابة النهائية: %1"
                    "</td></tr></table>")
                    .arg(shown(lesson.result));
    return html + QStringLiteral("</div>");
}

QString reading_error_html(const QString& message) {
    return QStringLiteral("<div dir='rtl' align='center' style='color:#FF8A65;font-size:15px;'>") +
           text::html_escape(message) + QStringLiteral("</div>");
}

}  // namespace qirvano::trig_ratios
