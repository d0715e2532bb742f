// The linear-graph lesson: the pupil types an Arabic "draw the graph" problem; the line and its
// domain are read from it and revealed on the plane, with a status line naming what was read.
#pragma once

#include "lessons/geometry/graph_plane.h"
#include "lessons/kit/lesson_dialog.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace qirvano::geometry {

class LinearGraphDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit LinearGraphDialog(QWidget* parent);
    QTextEdit* problem_box() const { return _problem; }
    GraphPlane* plane() const { return _plane; }
    QLabel* status() const { return _status; }
    QPushButton* draw_button() const { return _draw_btn; }
    QPushButton* clear_button() const { return _clear_btn; }
    QPushButton* le_button() const { return _le_btn; }
    QPushButton* ge_button() const { return _ge_btn; }

    void _on_auto_space();
    void _on_draw();
    void _on_clear();

protected:
    void _build_ui() override;

private:
    void insert_symbol(const QString& symbol);

    QTextEdit* _problem = nullptr;
    GraphPlane* _plane = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _draw_btn = nullptr;
    QPushButton* _clear_btn = nullptr;
    QPushButton* _le_btn = nullptr;
    QPushButton* _ge_btn = nullptr;
    bool _spacing = false;
};

}  // namespace qirvano::geometry
