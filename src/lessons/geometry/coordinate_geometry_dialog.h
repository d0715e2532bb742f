// The plot-a-point lesson: the pupil types a point, it joins the plane under the next letter,
// and eight narrated phases show how it is plotted (a fixed timer runs them with narration off).
#pragma once

#include <QList>
#include <QStringList>

#include "lessons/geometry/coordinate_plane.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/lesson_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qirvano::geometry {

class CoordinateGeometryDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit CoordinateGeometryDialog(QWidget* parent);

    // Phase k starts this long after a point is added when the timer runs the phases.
    static constexpr int PHASE_MS = 2600;

    QLineEdit* field() const { return _input; }
    CoordinatePlane* plane() const { return _plane; }
    QPushButton* add_button() const { return _add_btn; }
    QPushButton* clear_button() const { return _clear_btn; }
    QPushButton* voice_button() const { return _voice_btn; }
    QLabel* hint() const { return _hint; }
    QLabel* points_line() const { return _points_label; }
    kit::RunTimer* phase_timer() const { return _phase_timer; }
    kit::ClipPlaylist* playlist() const { return _playlist; }
    const QStringList& sentences() const { return _sentences; }
    const QList<LabelledPoint>& points() const { return _points; }

    void _add_point();
    void _on_clear();
    void _on_voice_button();

protected:
    void _build_ui() override;

private:
    void _start_narration(int run);
    void _next_phase();
    void _show_voice_idle();

    QList<LabelledPoint> _points;
    int _counter = 0;
    QStringList _sentences;

    QLineEdit* _input = nullptr;
    QPushButton* _add_btn = nullptr;
    QPushButton* _clear_btn = nullptr;
    QPushButton* _voice_btn = nullptr;
    QLabel* _hint = nullptr;
    QLabel* _points_label = nullptr;
    CoordinatePlane* _plane = nullptr;
    kit::RunTimer* _phase_timer = nullptr;
    kit::ClipPlaylist* _playlist = nullptr;
};

}  // namespace qirvano::geometry
