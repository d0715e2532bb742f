// The painted unit circle of the trigonometric equations lessons: axes, quadrant names and
// rules, and a solution revealed in five phases (reference ray, shaded quadrants, solution
// rays, further-turn rays, each ray's move to its final angle) beside a panel of step lines.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "lessons/trigonometry/trig_equation.h"
#include "lessons/trigonometry/unit_circle_steps.h"

class QVariantAnimation;
class QPainter;

namespace qirvano::trig {

class UnitCircleBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int SCALE_MOVE_MS = 1050;
    static constexpr int PULSE_MS = 1700;
    // How many times the circle pulses when a phase begins; then the board rests.
    static constexpr int PULSE_BEATS = 3;

    explicit UnitCircleBoard(QWidget* parent = nullptr);

    // Shows an equation from its start: its solutions, phase 0, no step line, every ray at
    // its first angle, no animation running.
    void set_data(const TrigEquation& eq);
    // The reset hook: forgets the equation and stops both animations.
    Q_INVOKABLE void set_data();
    // The reset hook: stops the pulse and puts it back to 0.
    Q_INVOKABLE void stop_animation();

    // The practice windows replace the solutions (answers in an interval, conditional
    // answers) after set_data and before the first begin_step.
    void set_solutions(const QList<TrigSolution>& sols, int base_n);

    // Goes to a phase (held within 0..5) and rebuilds the step lines. Without a count it
    // reveals the phase's share of them; with one (a narrated line's schedule entry) it
    // shows that many at once, so the phase's own share never starts a ray's move.
    void begin_step(int phase, std::optional<int> count = std::nullopt);
    void set_steps_visible(int count);
    // Nothing: the moves follow the division lines shown; a count: that many rays move.
    void set_scale_target(std::optional<int> count);
    // One entry per narration line: the visible count while it is spoken.
    QList<int> _build_reveal_schedule() const;

    const std::optional<TrigEquation>& data() const { return _data; }
    const QList<TrigSolution>& solutions() const { return _sols; }
    // The rectangles of the angle labels painted last: labels of rays that point the same way
    // stand one beyond the other along the ray, never over each other, and inside the board.
    const QList<QRectF>& ray_label_rects() const { return _ray_labels; }
    // The squares round the round handles painted now: each ray's end, and the rings a doubled
    // or halved angle draws round the ends it divides. No angle label goes over one.
    QList<QRectF> handle_rects() const;
    // What the names and rules written on the circle (the quadrants, θ and its three rules)
    // take in the picture painted last.
    const QList<QRectF>& circle_text_rects() const { return _circle_texts; }
    // The conditional practice's two step panels (its first two lines at the top, the rest at
    // the bottom) at the present size and line count: no label goes under them either.
    QList<QRectF> conditional_panel_rects() const;
    const QStringList& steps() const { return _steps; }
    int phase() const { return _phase; }
    int steps_visible() const { return _steps_visible; }
    int shown() const { return _shown; }
    int ext_visible() const { return _ext_visible; }
    int base_n() const { return _base_n; }
    int ext_reveal() const { return _ext_reveal; }
    int div_reveal() const { return _div_reveal; }
    double pulse() const { return _pulse; }
    int scale_completed() const { return _scale_completed; }
    int scale_index() const { return _scale_index; }
    double scale_progress() const { return _scale_progress; }
    int scale_target() const;
    // The angle base ray i is drawn at now (its first angle, on its way, or its final one).
    double drawn_angle(int i) const;
    bool reference_ray_visible() const;
    // The circle's radius in pixels at the board's present size: room is kept around it for
    // the axis names and the ray labels.
    double circle_radius() const;
    // Where the circle stands: the middle of the board, or left of (or below) the step panel
    // when the panel would cover its top right.
    struct CircleFrame {
        QPointF centre;
        double radius = 0;
    };
    CircleFrame circle_frame() const;
    // The step panel with the given number of rows.
    QRectF side_panel_rect(int rows) const;
    QVariantAnimation* scale_animation() const { return _scale_anim; }
    QVariantAnimation* pulse_animation() const { return _pulse_anim; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct CircleText {
        QRectF box;
        QString text;
        double points = 6;
        bool rule = false;
    };
    QList<CircleText> circle_texts(QPointF centre, double radius) const;
    void _reset();
    void _update_reveal();
    void _update_scale();
    void _start_next_move();
    void _on_scale_finished();
    bool _conditional() const { return _data && _data->conditional; }

    // What a ray label keeps clear of, besides the rays, handles and other labels: measured
    // once for each picture.
    struct LabelObstacles {
        QRectF panel;
        QRectF divisions;
        QList<QRectF> conditional_panels;
    };
    LabelObstacles _label_obstacles() const;
    void _paint_circle(QPainter& p, QPointF c, double r, const QList<CircleText>& texts) const;
    void _paint_reference(QPainter& p, QPointF c, double r) const;
    void _paint_quadrants(QPainter& p, QPointF c, double r) const;
    void _paint_rays(QPainter& p, QPointF c, double r) const;
    void _paint_division_panel(QPainter& p) const;
    void _paint_side_panel(QPainter& p) const;
    void _paint_conditional_panels(QPainter& p) const;
    void _paint_ray(QPainter& p, QPointF c, double r, double angle, const QColor& colour,
                    double width) const;
    QList<QRectF> _handle_rects(QPointF c, double r) const;
    QRectF _division_panel_rect() const;
    QList<QRectF> _circle_text_rects(const QList<CircleText>& texts) const;
    QString _division_line(int i) const;
    int _division_rows() const;
    QRectF _place_ray_label(QPointF c, double r, double angle, const QString& text,
                            bool counter_clockwise, bool extended,
                            const LabelObstacles& obstacles) const;
    void _paint_ray_label(QPainter& p, QPointF c, double r, double angle, const QColor& colour,
                          bool counter_clockwise, bool extended,
                          const LabelObstacles& obstacles) const;

    std::optional<TrigEquation> _data;
    QList<TrigSolution> _sols;
    int _phase = 0;
    int _shown = 0;
    QStringList _steps;
    int _steps_visible = 0;
    int _base_n = 0;
    int _ext_reveal = NO_HEADING;
    int _ext_visible = 0;
    int _div_reveal = NO_HEADING;
    double _pulse = 0.0;
    int _scale_completed = 0;
    int _scale_target = 0;
    int _scale_index = -1;
    double _scale_progress = 1.0;
    std::optional<int> _manual_scale_target;
    QVariantAnimation* _scale_anim;
    QVariantAnimation* _pulse_anim;
    mutable QList<QRectF> _ray_labels;
    mutable QStringList _ray_label_texts;
    mutable QList<QRectF> _handles;
    mutable QList<QRectF> _circle_texts;
};

}  // namespace qirvano::trig
