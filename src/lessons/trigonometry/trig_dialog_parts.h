// Widgets and styles the three trigonometric equation windows share: their buttons, the
// dark rich-text panels, the practice windows' titles and controls.
#pragma once

#include <QList>
#include <QString>

#include "lessons/trig_common/lesson_widgets.h"

class QDialog;
class QLabel;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

namespace qirvano::trig {

// The amber-on-dark button that opens a practice window or inserts a root.
QString amber_button_style(const QString& padding);
// The practice windows' playback controls.
QString practice_control_style();
// The practice windows' input fields.
QString practice_field_style();

// "📐 …": a practice window's centred title.
QLabel* practice_title(const QString& text, QWidget* parent = nullptr);

// What the practice windows show under their fields, in this order: the four example
// buttons ("مثال أ" … "مثال د"), "اعرض الشرح", the phase line and the playback controls (the
// continue button starts disabled). The caller connects them.
struct PracticeControls {
    QList<QPushButton*> examples;
    QPushButton* solve = nullptr;
    QLabel* phase = nullptr;
    QPushButton* play = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* resume = nullptr;
    QPushButton* replay = nullptr;
};
PracticeControls add_practice_controls(QVBoxLayout* column, QWidget* parent,
                                       const QString& play_text);

}  // namespace qirvano::trig
