// The input pieces the two lessons share: the typing box, the format line under it, the row
// of symbol keys that type into it, and their buttons.
#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qirvano::intervals {

// A key's label and what it types: a bracket or a relation types its mirror image, which
// the right-to-left box shows as the label.
struct SymbolKey {
    QString label;
    QString inserts;
};

// The one-line box, right to left, 44 px high at least.
QLineEdit* make_input_box(QWidget* parent);

// "prefix" and the example kept left to right between U+202A and U+202C.
QLabel* make_format_line(const QString& prefix, const QString& example, QWidget* parent);

// The keys, centred between two stretches; a click types at the box's cursor and gives the
// box the focus back.
QHBoxLayout* make_symbol_keys(QLineEdit* box, const QList<SymbolKey>& keys, QWidget* parent,
                              QList<QPushButton*>* made = nullptr);

// A button with the pointing hand that Return in a line edit never clicks.
QPushButton* make_button(const QString& text, QWidget* parent, const QString& object_name = {});

}  // namespace qirvano::intervals
