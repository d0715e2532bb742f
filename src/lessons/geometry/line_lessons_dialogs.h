// The two small lessons on the clickable plane: reading a clicked point's coordinates, and
// the equation of the line through two clicked points. Neither narrates.
#pragma once

#include "lessons/geometry/clickable_plane.h"
#include "lessons/geometry/line_draw_plane.h"
#include "lessons/kit/lesson_dialog.h"

class QLabel;
class QPushButton;

namespace qirvano::geometry {

class CoordPickerDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit CoordPickerDialog(QWidget* parent);
    ClickablePlane* plane() const { return _plane; }
    QLabel* result() const { return _result; }
    QPushButton* clear_button() const { return _clear_btn; }

    void _on_point_picked(double x, double y);
    void _on_clear();

protected:
    void _build_ui() override;

private:
    ClickablePlane* _plane = nullptr;
    QLabel* _result = nullptr;
    QPushButton* _clear_btn = nullptr;
};

class EquationDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit EquationDialog(QWidget* parent);
    LineDrawPlane* plane() const { return _plane; }
    QLabel* result() const { return _result; }
    QPushButton* clear_button() const { return _clear_btn; }

    void _on_line_drawn(const DrawnLine& line);
    void _on_clear();

protected:
    void _build_ui() override;

private:
    LineDrawPlane* _plane = nullptr;
    QLabel* _result = nullptr;
    QPushButton* _clear_btn = nullptr;
};

}  // namespace qirvano::geometry
