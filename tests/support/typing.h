// Types into a widget the way a keyboard does: one key press and release per character,
// blanks included (QTest::keyClicks drops every character outside Latin-1), or pastes.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qirvano::test_support {

inline Qt::Key key_of(char32_t c) {
    if (c == U' ') return Qt::Key_Space;
    if (c >= U'0' && c <= U'9') return static_cast<Qt::Key>(Qt::Key_0 + (c - U'0'));
    if (c >= U'a' && c <= U'z') return static_cast<Qt::Key>(Qt::Key_A + (c - U'a'));
    if (c >= U'A' && c <= U'Z') return static_cast<Qt::Key>(Qt::Key_A + (c - U'A'));
    return Qt::Key_unknown;  // the layout's own character travels in the event's text
}

inline void type_keys(QWidget* widget, const QString& text) {
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, key_of(c), QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}

// Pastes the text into the widget as a pupil does: through the clipboard and Ctrl+V.
inline void paste_text(QWidget* widget, const QString& text) {
    QApplication::clipboard()->setText(text);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace qirvano::test_support
