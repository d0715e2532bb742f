// Mark-up of the step cards.
#include "lessons/algebra/step_cards.h"

#include "core/text_helpers.h"

namespace qirvano::algebra {

QString step_card_html(int index, const StepCard& card, const QString& body_markup, CardBody body) {
    // A left-to-right body is kept in order by the isolates the panel adds when it draws
    // (rich text ignores a span's dir).
    const QString body_open =
        body == CardBody::LeftToRight
            ? QStringLiteral("</b><br><span style='font-size:19px;color:#F4F8FF;'>")
            : QStringLiteral("</b><br><span style='font-size:18px;color:#F4F8FF;'>");
    return QStringLiteral(
               "<div dir='rtl' style='text-align:center;margin:7px 2px;padding:10px;border:2px "
               "solid ") +
           card.colour +
           QStringLiteral(
               ";border-radius:10px;background:rgba(255,255,255,.025);'><b style='color:") +
           card.colour + QStringLiteral(";'>الخطوة ") + QString::number(index + 1) +
           QStringLiteral(" — ") + text::html_escape(card.title) + body_open + body_markup +
           QStringLiteral("</span></div>");
}

}  // namespace qirvano::algebra
