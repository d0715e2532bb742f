// Shared widgets of the trigonometric equation windows.
#include "lessons/trigonometry/trig_dialog_parts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "ui/theme_utils.h"
#include "ui/themes.h"

namespace qirvano::trig {

QPushButton* lesson_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString amber_button_style(const QString& padding) {
    return QStringLiteral(
               "QPushButton { background:#18233F; border:1px solid #385180; border-radius:8px; "
               "color:#FFD54F; font-weight:800; padding:%1; }"
               "QPushButton:hover { border-color:#FFD54F; }")
        .arg(padding);
}

QString practice_control_style() {
    return QStringLiteral(
        "QPushButton { background:#18233F; border:1px solid #385180; border-radius:8px; "
        "color:#B8CADF; padding:7px; font-weight:700; }"
        "QPushButton:hover { border-color:#4F8CFF; color:#EDF2FC; }"
        "QPushButton:disabled { color:#5F7B9C; }");
}

QString practice_field_style() {
    return QStringLiteral(
        "QLineEdit { min-height:44px; background:#121D36; border:1px solid #385180; "
        "border-radius:8px; color:#EDF2FC; padding:8px; font-size:15px; }");
}

QTextBrowser* rich_panel(const QString& style, QWidget* parent) {
    auto* b = new QTextBrowser(parent);
    b->setReadOnly(true);
    b->setOpenLinks(false);
    b->setOpenExternalLinks(false);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(style);
    return b;
}

QLabel* practice_title(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("font-size:22px; font-weight:900; color:#4F8CFF; padding:8px;"));
    return l;
}

void use_window_background(QDialog* dialog) {
    const QString colour =
        get_theme(get_current_theme_mode(dialog)).value(QStringLiteral("bg_primary"));
    dialog->setObjectName(dialog->objectName().isEmpty() ? QStringLiteral("TrigLessonWindow")
                                                         : dialog->objectName());
    dialog->setStyleSheet(
        QStringLiteral("#%1 { background:%2; }").arg(dialog->objectName(), colour));
}

QString rtl_block(const QString& html, int line_height_percent) {
    return QStringLiteral(
               "<div dir=\"rtl\" style=\"text-align:center; font-family:'Segoe UI','Tahoma'; "
               "line-height:%1%;\">")
               .arg(line_height_percent) +
           html + QStringLiteral("</div>");
}

}  // namespace qirvano::trig
