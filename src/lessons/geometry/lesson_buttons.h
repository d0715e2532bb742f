// The push buttons of the geometry lesson windows: never the dialog's default button, so that
// Return in a text field does not press them.
#pragma once

#include <QPushButton>
#include <QString>

namespace qirvano::geometry {

enum class ButtonLook { Plain, Primary };

// A lesson button; with a pointing-hand cursor unless the window keeps the arrow.
inline QPushButton* lesson_button(const QString& text, QWidget* parent,
                                  ButtonLook look = ButtonLook::Plain, bool hand_cursor = true) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    if (hand_cursor) b->setCursor(Qt::PointingHandCursor);
    if (look == ButtonLook::Primary) b->setObjectName(QStringLiteral("PrimaryButton"));
    return b;
}

}  // namespace qirvano::geometry
