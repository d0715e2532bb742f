// Raising a lesson window's small texts to the body size.
#include "lessons/kit/text_sizes.h"

#include <QRegularExpression>
#include <QWidget>

#include "core/text_helpers.h"

namespace qirvano::kit {

// Only the number is replaced: the captured prefix keeps its spacing, and a size that is large
// enough is written back as it was spelled. A sheet with nothing to raise therefore comes out
// equal to its input, which keep_texts_readable relies on. Were the body size 16, "font-size:
// 9.5px" would become "font-size: 16px".
QString at_least_body_size(const QString& css) {
    static const QRegularExpression size(QStringLiteral("(font-size\\s*:\\s*)([0-9]+(?:\\.[0-9]+)?)px"));
    return text::replace_matches(css, size, [](const QRegularExpressionMatch& m) {
        const double px = m.captured(2).toDouble();
        return m.captured(1) + (px < BODY_TEXT_PX ? QString::number(BODY_TEXT_PX) : m.captured(2)) +
               QStringLiteral("px");
    });
}

QString readable_html(const QString& html) {
    static const QRegularExpression points(
        QStringLiteral("(font-size\\s*:\\s*)([0-9]+(?:\\.[0-9]+)?)pt"));
    // The lookahead wants a semicolon or quote after the keyword but leaves it out of the match,
    // so it stays in the text.
    static const QRegularExpression keyword(
        QStringLiteral("(font-size\\s*:\\s*)(?:xx-small|x-small|smaller|small)(?=\\s*[;\"'])"));
    static const QRegularExpression small_tag(QStringLiteral("<(/?)small\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out = at_least_body_size(html);
    out = text::replace_matches(out, points, [](const QRegularExpressionMatch& m) {
        const double pt = m.captured(2).toDouble();
        return m.captured(1) + (pt < BODY_TEXT_PT ? QString::number(BODY_TEXT_PT) : m.captured(2)) +
               QStringLiteral("pt");
    });
    out = text::replace_matches(out, keyword, [](const QRegularExpressionMatch& m) {
        return m.captured(1) + QString::number(BODY_TEXT_PX) + QStringLiteral("px");
    });
    // Group 1 holds the slash of a closing tag, so opening and closing tags each get their span
    // counterpart and the nesting stays balanced.
    out = text::replace_matches(out, small_tag, [](const QRegularExpressionMatch& m) {
        return m.captured(1).isEmpty()
                   ? QStringLiteral("<span style=\"font-size:%1px;\">").arg(BODY_TEXT_PX)
                   : QStringLiteral("</span>");
    });
    return out;
}

void keep_texts_readable(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window itself is added by hand.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QString css = w->styleSheet();
        if (!css.isEmpty()) {
            const QString raised = at_least_body_size(css);
            // Setting a style sheet makes Qt restyle the widget and its children, so it is done
            // only on a real change.
            if (raised != css) w->setStyleSheet(raised);
        }
        // WA_SetFont marks a font set on the widget itself; inherited fonts are left to their
        // source. A font sized in pixels reports -1 points and is passed over.
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pointSizeF() > 0 &&
            w->font().pointSizeF() < BODY_TEXT_PT) {
            QFont f = w->font();
            f.setPointSizeF(BODY_TEXT_PT);
            w->setFont(f);
        }
    }
}

}  // namespace qirvano::kit
