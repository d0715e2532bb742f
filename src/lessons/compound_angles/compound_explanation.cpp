// Rich texts of the compound angles window.
#include "lessons/compound_angles/compound_explanation.h"

#include "core/text_helpers.h"
#include "lessons/compound_angles/exact_values.h"
#include "lessons/trig_common/lesson_widgets.h"
#include "lessons/trig_common/painted_text.h"

namespace qirvano::compound_angles {

// Only the tangent rule goes through _fraction_html, which brackets both sides because each holds
// blanks, so the slash divides the whole of each. Upper signs belong together and lower signs
// together: for a sum the cosine rule reads −, for a difference +.
QString rules_html() {
    return QStringLiteral("<div dir=\"rtl\" align=\"center\"><b>القواعد الأساسية</b><br>"
                          "جا(أ±ب) = جا أ جتا ب ± جتا أ جا ب<br>"
                          "جتا(أ±ب) = جتا أ جتا ب ∓ جا أ جا ب<br>"
                          "ظا(أ±ب) = ") +
           _fraction_html(QStringLiteral("ظا أ ± ظا ب"), QStringLiteral("1 ∓ ظا أ ظا ب")) +
           QStringLiteral("</div>");
}

QString welcome_html() {
    return trig::rtl_block(
        QStringLiteral("<p style=\"color:#8FA3BD;\">اختر مثالًا أو اكتب سؤالًا بصيغة <b>جا(أ±ب)</b>"
                       " أو <b>جتا(أ±ب)</b> أو <b>ظا(أ±ب)</b>.<br>يدعم الدرجات والزوايا الخاصة مثل 30"
                       " و45 و60 و90.</p>"),
        190);
}

// Takes a question that _solve has already filled. The fields formula_html, substitution_html and
// result_html are inserted as markup without escaping, so plain text must be escaped before it is
// stored in them.
QString explanation_html(const SolvedQuestion& s) {
    const QString angles = angle_text(s.question);
    QString html = QStringLiteral("<h3 style=\"color:#4F8CFF;\">") +
                   trig::numbers_left_to_right(QStringLiteral("حل ") + s.name + QStringLiteral("(") +
                                               angles + QStringLiteral(")")) +
                   QStringLiteral("</h3>");
    html += QStringLiteral("<p><b>الخطوة 1 — نحدد القاعدة:</b><br>") + s.formula_html +
            QStringLiteral("</p>");
    html += QStringLiteral("<p><b>الخطوة 2 — نعوض بالقيم المعروفة:</b><br>") + s.substitution_html +
            QStringLiteral("</p>");
    html += QStringLiteral(
        "<p><b>الخطوة 3 — نبسط الجذور والكسور:</b><br>نجمع الحدود المتشابهة ونختصر إن أمكن.</p>");
    // The degree sign stands once, after the second angle: جا(30 + 45°). The result is appended
    // outside numbers_left_to_right because _fractionise_html has already isolated its numbers.
    // uses_decimal picks between the approximate and the exact label.
    html += QStringLiteral("<p style=\"color:#69F0AE; font-size:20px; font-weight:900;\">") +
            (s.uses_decimal ? QStringLiteral("القيمة التقريبية:") : QStringLiteral("النتيجة الدقيقة:")) +
            QStringLiteral(" ") +
            trig::numbers_left_to_right(s.name + QStringLiteral("(") + angles + QStringLiteral("°) = ")) +
            s.result_html + QStringLiteral("</p>");
    html += QStringLiteral(
        "<p style=\"color:#8FA3BD;\">ملاحظة: اخترنا قاعدة المجموع أو الفرق أولًا؛ هذه هي الفكرة التي "
        "تصلح لأي سؤال من هذا النوع.</p>");
    return trig::rtl_block(html, 200);
}

// The message is plain text, so it is escaped here: a < in it shows as a character instead of
// opening a tag.
QString message_html(const QString& message) {
    return trig::rtl_block(
        QStringLiteral("<p style=\"color:#FF8A65;\">") + text::html_escape(message) + QStringLiteral("</p>"),
        200);
}

QString example_message() {
    return QStringLiteral("اكتب مثلًا: جا(30+45)، جتا(45-30)، أو ظا(45+30).");
}

QString failure_message() {
    return QStringLiteral("تعذر حساب القيمة الدقيقة لهذا السؤال، جرّب زاويتين أخريين.");
}

}  // namespace qirvano::compound_angles
