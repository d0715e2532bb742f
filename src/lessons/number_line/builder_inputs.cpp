#include "lessons/number_line/builder_inputs.h"

#include <QComboBox>
#include <QSpinBox>

namespace qirvano::number_line {

QSpinBox* lesson_spin(int value, const QString& style, int min_height, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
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
