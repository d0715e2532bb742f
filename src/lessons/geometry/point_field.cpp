/*
 * Keeps a point field spaced and anchored right to left while it is edited, and offers keys that
 * insert symbols into it. Any text change, including a key's insertion, runs the formatter when
 * one is attached to the field. The formatter is a child of its field and is destroyed with it,
 * whereas a key only borrows the pointer, so the field must still exist when the key is clicked.
 */
#include "lessons/geometry/point_field.h"

#include <QLineEdit>
#include <QPainter>

#include "core/text_helpers.h"
#include "lessons/geometry/point_reader.h"
#include "utils/arabic_display.h"

namespace qirvano::geometry {

PointFieldFormatter::PointFieldFormatter(QLineEdit* field) : QObject(field), _field(field) {
    connect(field, &QLineEdit::textChanged, this, &PointFieldFormatter::format);
}

void PointFieldFormatter::format() {
    // The setText calls below emit textChanged, which calls this method again; the flag stops that
    // recursion.
    if (_busy) return;
    _busy = true;
    const QString text = _field->text();
    const bool marked = text.startsWith(QChar(RTL_MARK));
    const QString rest = marked ? text.mid(1) : text;
    const QString spaced = arabic_display::space_out_math(rest);
    if (spaced != rest) {
        // The caret is counted without the mark, because the re-spacing sees the text without it.
        // A caret at 3 in marked text is 2 here, and one placed before the mark is held at 0.
        const int caret = std::max(0, _field->cursorPosition() - (marked ? 1 : 0));
        // The re-spacing counts code points, the field UTF-16 units.
        const qsizetype mapped = arabic_display::_remap_cursor(
            rest, spaced, text::utf16_to_cp_index(rest, caret));
        const QString mark = marked ? QString(QChar(RTL_MARK)) : QString();
        _field->setText(mark + spaced);
        // setText moves the caret to the end, so it is restored afterwards, one further on when a
        // mark stands in front.
        _field->setCursorPosition(
            static_cast<int>(text::cp_to_utf16_index(spaced, mapped)) + (marked ? 1 : 0));
    }
    if (!_field->text().startsWith(QChar(RTL_MARK))) {
        const int caret = _field->cursorPosition();
        _field->setText(QChar(RTL_MARK) + _field->text());
        _field->setCursorPosition(caret + 1);
    }
    _busy = false;
}

CoordinateSymbolButton::CoordinateSymbolButton(const QString& symbol, QLineEdit* field,
                                               QWidget* parent)
    : QPushButton(parent), _symbol(symbol), _field(field) {
    setObjectName(QStringLiteral("CoordinateSymbolButton"));
    setFixedSize(42, 32);
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("إدراج الرمز ") + symbol);
    // Otherwise Enter in a dialog could press this key and insert a symbol.
    setAutoDefault(false);
    setStyleSheet(QStringLiteral(
        "QPushButton#CoordinateSymbolButton{background:#172847;color:white;"
        "border:1px solid #4F8CFF;border-radius:8px;}"
        "QPushButton#CoordinateSymbolButton:hover{background:#254779;border-color:#7AA8FF;}"
        "QPushButton#CoordinateSymbolButton:pressed{background:#0E1830;}"));
    connect(this, &QPushButton::clicked, this, &CoordinateSymbolButton::insert_symbol);
}

void CoordinateSymbolButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, _symbol);
}

void CoordinateSymbolButton::insert_symbol() {
    _field->insert(_symbol);
    // The insertion may already have run the formatter and added the mark, so it is checked again
    // to avoid a second one.
    if (!_field->text().startsWith(QChar(RTL_MARK))) {
        const int caret = _field->cursorPosition();
        _field->setText(QChar(RTL_MARK) + _field->text());
        _field->setCursorPosition(caret + 1);
    }
    // Returns focus to the field so that typing can go on after the click.
    _field->setFocus();
}

}  // namespace qirvano::geometry
