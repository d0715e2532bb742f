// The small unit circle of the ratios lesson: a gold ray that sweeps, in real time, through the
// motion the active explanation card describes, with the arcs, badges and captions of that
// card (the tables in sketch_plan.h).
#pragma once

#include <QWidget>

#include "lessons/trig_ratios/sketch_plan.h"

class QTimer;

namespace qirvano::trig_ratios {

class AngleSketch : public QWidget {
    Q_OBJECT
public:
    explicit AngleSketch(QWidget* parent = nullptr);

    // A new lesson: stage -1, the ray back at 0 and any sweep stopped.
    void set_lesson(SketchKind kind, double given, double basic, double reference = 0.0);
    // The active card's index; the ray moves as that card says.
    void reveal(int stage);
    // Sweeps the ray from where it stands to the target itself (whole turns and sign kept)
    // in about that time, one step every 20 ms.
    void animate_to(double target, int ms = 1800);
    // The accent colour of a card index.
    QString step_color(int stage) const { return trig_ratios::step_color(_lesson, stage); }

    // The reset hook: the ray at the angle brought into [0, 360), no sweep.
    Q_INVOKABLE void set_angle(double degrees);
    // Ends a sweep where the ray stands.
    void stop_sweep();

    double angle() const { return _angle; }
    double target() const { return _target; }
    double sweep_step() const { return _step; }
    const SketchLesson& lesson() const { return _lesson; }
    // The lesson waits while this runs.
    QTimer* turn_timer() const { return _turn_timer; }
    bool sweeping() const;
    // One 20 ms step of the sweep (the timer's timeout; tests drive it).
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SketchLesson _lesson;
    double _angle = 0.0;
    double _target = 0.0;
    double _step = 0.0;
    QTimer* _turn_timer;
};

}  // namespace qirvano::trig_ratios
