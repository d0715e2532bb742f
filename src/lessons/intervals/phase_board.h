// A painted board that shows a drawing phase by phase: the highest phase drawn and the
// progress of the current phase's eased animation (a child of the board, so the close
// policy stops it).
#pragma once

#include <QList>
#include <QVariantAnimation>
#include <QWidget>

namespace qirvano::intervals {

class PhaseBoard : public QWidget {
    Q_OBJECT
public:
    int phase() const { return _phase; }
    double t() const { return _t; }
    QVariantAnimation* animation() const { return _anim; }

    // Shows a phase (clamped to 0..last): an animated phase runs its progress from 0 to 1
    // over max(900, duration) ms, the default length when the duration is 0; any other
    // phase is drawn whole at once.
    void begin_step(int phase, int duration_ms = 0);

    // Freezes the animation where it stands.
    Q_INVOKABLE void stop_animation();

protected:
    PhaseBoard(int last_phase, QList<int> animated_phases, int default_ms, QWidget* parent);

    // Back to a phase with a given progress, the animation stopped.
    void _show(int phase, double t);
    // Progress clamped to 0..1, as the painting uses it.
    double _progress() const;

private:
    void _on_t(const QVariant& value);

    int _last_phase;
    QList<int> _animated;
    int _default_ms;
    int _phase = 0;
    double _t = 0.0;
    QVariantAnimation* _anim;
};

}  // namespace qirvano::intervals
