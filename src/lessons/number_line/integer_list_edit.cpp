/*
 * Intercepts key presses in a right-to-left line edit so that a separator typed after a complete
 * number becomes an Arabic comma and a space. A separator key goes to _complete_number first; when
 * that declines, and for every other key, QLineEdit handles the press.
 */
#include "lessons/number_line/integer_list_edit.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include "lessons/number_line/integer_ordering.h"

namespace qirvano::number_line {

namespace {

const QChar RLM(0x200F);
const QString ARABIC_COMMA = QString(QChar(0x060C));

// The text is compared as well as the key code, so a comma counts whichever key of the layout
// produces it.
bool is_separator_key(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Comma || event->text() == QStringLiteral(",") ||
           event->text() == ARABIC_COMMA;
}

}  // namespace

IntegerListEdit::IntegerListEdit(QWidget* parent) : QLineEdit(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignCenter);
    setCursorMoveStyle(Qt::LogicalMoveStyle);
}

bool IntegerListEdit::_complete_number() {
    QString text = this->text();
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    // After "5، " the trailing space is cut and the comma found here, so a second Space adds no
    // second comma.
    if (text.endsWith(ARABIC_COMMA) || text.endsWith(u',')) return false;
    QString plain = text;
    // Only this copy is normalised for the test; the field keeps the characters as typed.
    plain.remove(RLM);
    plain.replace(QChar(0x2212), u'-');
    static const QRegularExpression separators(QStringLiteral("[\\s,\\x{060C};\\x{061B}]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = plain.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty() || !is_typed_whole_number(pieces.last())) return false;
    setText(text + ARABIC_COMMA + QStringLiteral(" "));
    setCursorPosition(this->text().size());
    return true;
}

void IntegerListEdit::keyPressEvent(QKeyEvent* event) {
    if (is_separator_key(event)) {
        if (_complete_number()) {
            event->accept();
            return;
        }
    } else if (text().isEmpty() && !event->text().isEmpty() && event->text()[0].isPrint()) {
        // The mark makes the paragraph right to left, so the first number stands at the
        // right and later ones follow to its left.
        setText(QString(RLM));
        // Behind the mark, so that the character handled below lands after it.
        setCursorPosition(1);
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace qirvano::number_line
