// The inputs of the builder strips, in the looks the lessons give them.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QSpinBox;
class QWidget;

namespace qirvano::number_line {

// A spin box over -20..20, centred, with the style given.
QSpinBox* lesson_spin(int value, const QString& style, int min_height, QWidget* parent);
// A combo box with the style given.
QComboBox* lesson_combo(const QStringList& items, const QString& style, int min_height,
                        QWidget* parent);

}  // namespace qirvano::number_line
