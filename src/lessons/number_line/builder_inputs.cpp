#include "lessons/number_line/builder_inputs.h"

#include <QComboBox>
#include <QSpinBox>

#include "ui/number_spin_boxes.h"

namespace qirvano::number_line {

QSpinBox* lesson_spin(int value, const QString& style, int min_height, QWidget* parent) {
    // Typed key by key in any digit script, like every number field of the window.
    auto* spin = new AnyDigitSpinBox(parent);
    spin->setRange(-20, 20);
    spin->setValue(value);
    spin->setMinimumHeight(min_height);
    spin->setAlignment(Qt::AlignCenter);
    spin->setStyleSheet(style);
    return spin;
}

QComboBox* lesson_combo(const QStringList& items, const QString& style, int min_height,
                        QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setMinimumHeight(min_height);
    combo->setStyleSheet(style);
    return combo;
}

}  // namespace qirvano::number_line
