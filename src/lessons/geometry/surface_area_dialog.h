// The arcs and sectors lesson: the sector board, three linked number boxes with the area line,
// a question whose numbers give the written solution (π as 22/7) and its read-aloud.
#pragma once

#include <QStringList>
#include <optional>
#include <utility>

#include "lessons/geometry/surface_plane.h"
#include "lessons/geometry/theory_panel.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/lesson_dialog.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace qirvano::geometry {

// Joins the board, the boxes, the question and the reading. It keeps little state of its own: the
// values live in the boxes and the board, and the members here only say who is writing them and
// what was last explained.
class SurfaceAreaDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit SurfaceAreaDialog(QWidget* parent);

    // This and the other widget getters return null until _build_ui has run. The dialog's widget
    // tree keeps ownership, so callers must not delete what they get.
    QTextEdit* question() const { return _question; }
    SurfacePlane* plane() const { return _plane; }
    TheoryExplanationPanel* explanation() const { return _expl; }
    QDoubleSpinBox* spin_r() const { return _spin_r; }
    QDoubleSpinBox* spin_theta() const { return _spin_theta; }
    QDoubleSpinBox* spin_len() const { return _spin_len; }
    QLabel* result() const { return _result; }
    QCheckBox* manual() const { return _manual_cb; }
    QPushButton* generate_button() const { return _generate_btn; }
    QPushButton* apply_button() const { return _apply_btn; }
    QPushButton* read_button() const { return _read_btn; }
    QPushButton* draw_button() const { return _draw_btn; }
    QPushButton* clear_button() const { return _clear_btn; }
    kit::ClipPlaylist* playlist() const { return _playlist; }
    const QStringList& voice_texts() const { return _steps_voice_texts; }

    // The handlers that _build_ui connects to the buttons and the board; being public, they can
    // also be called directly, with the same effect as the click or signal.
    void _generate_explanation();
    void _load_example();
    void _on_read_explanation();
    void _apply_inputs();
    void _on_clear();
    void _toggle_manual(bool on);
    void _on_arc_updated(double r, double theta_deg, double L);
    void _on_geometry_cleared();

protected:
    void _build_ui() override;

private:
    // Names the box that was edited, and so which of the other values _recalc may overwrite.
    enum class Changed { Radius, Angle, Length };
    void _recalc(Changed changed);
    void _refresh_result();
    void _set_boxes(double r, double theta_deg, double L);
    void _reset_boxes();
    double _radius_in_use() const;
    double _angle_in_use() const;
    void _explain(double r, double theta_deg);
    void _show_read_idle();

    // True while code writes the boxes. _recalc returns at once then, which stops the boxes from
    // answering each other.
    bool _updating = false;
    // The radius and angle of the explanation the panel shows: the read-aloud speaks these.
    std::optional<std::pair<double, double>> _explained;
    // Sentences of the last requested reading, rebuilt at each press of the read button.
    QStringList _steps_voice_texts;

    // All of these are created in _build_ui and belong to their Qt parents, so there is no
    // destructor to release them.
    QTextEdit* _question = nullptr;
    SurfacePlane* _plane = nullptr;
    TheoryExplanationPanel* _expl = nullptr;
    QDoubleSpinBox* _spin_r = nullptr;
    QDoubleSpinBox* _spin_theta = nullptr;
    QDoubleSpinBox* _spin_len = nullptr;
    QLabel* _result = nullptr;
    QCheckBox* _manual_cb = nullptr;
    QPushButton* _generate_btn = nullptr;
    QPushButton* _apply_btn = nullptr;
    QPushButton* _read_btn = nullptr;
    QPushButton* _draw_btn = nullptr;
    QPushButton* _clear_btn = nullptr;
    kit::ClipPlaylist* _playlist = nullptr;
};

}  // namespace qirvano::geometry
