// The trigonometric ratios and reference angle lesson window: two tabs (the principal angle of
// a typed angle, the value of a typed ratio), a smart board of explanation cards in the tab's
// panel, the angle sketch that moves with the active card, and a narration the board follows.
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trig_ratios/ratio_lessons.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace qirvano::trig {
class NarratedLineSchedule;
}

namespace qirvano::trig_ratios {

class AngleSketch;

class TrigRatiosDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit TrigRatiosDialog(QWidget* parent);

    // How long a card stays after its sweep has ended (or a line without a clip).
    static constexpr int HOLD_MS = 900;
    static constexpr int SWEEP_POLL_MS = 80;

    struct Tab {
        QLineEdit* field = nullptr;
        QPushButton* run = nullptr;
        QList<QPushButton*> examples;
        QTextBrowser* panel = nullptr;
        QPushButton* replay = nullptr;
    };
    const Tab& angle_tab() const { return _angle; }
    const Tab& ratio_tab() const { return _ratio; }
    QTabWidget* tabs() const { return _tabs; }
    AngleSketch* sketch() const { return _sketch; }
    QPushButton* voice_button() const { return _voice_btn; }
    trig::NarratedLineSchedule* schedule() const { return _schedule; }
    // The board step on show: -1 no card, 0 .. n-1 a card, n the final answer.
    int board_step() const { return _board_step; }
    // The lesson on the board and the panel it is shown in.
    const RatioLesson* last_lesson() const { return _last ? &_last->lesson : nullptr; }
    QTextBrowser* last_panel() const { return _last ? _last->panel : nullptr; }
    // The visual chain runs (no narration drives the board).
    bool visual_chain() const { return _chain == Chain::Visual; }
    bool audio_chain() const { return _chain == Chain::Audio; }
    bool preparing() const { return _preparing; }

    void _solve_angle();
    void _solve_ratio();
    void _animate_board(QTextBrowser* panel, const RatioLesson& lesson);
    void _render_board_step(int k);
    QStringList _narration_lines() const;
    void _toggle_voice();
    void _replay_board(QTextBrowser* panel);

protected:
    void _build_ui() override;
    void _on_closed() override;

private:
    enum class Chain { None, Visual, Audio };
    struct Shown {
        QTextBrowser* panel;
        RatioLesson lesson;
    };

    Tab _build_tab(QTabWidget* tabs, const QString& label, const QString& heading,
                   const QString& placeholder, const QString& run_text,
                   const QStringList& examples);
    void _start_voice_narration();
    void _on_worker_end(int run);
    void _start_visual_chain(int run);
    void _reject(QTextBrowser* panel, const QString& message);
    void _show_voice_idle();

    Tab _angle;
    Tab _ratio;
    QTabWidget* _tabs = nullptr;
    AngleSketch* _sketch = nullptr;
    QPushButton* _voice_btn = nullptr;
    trig::NarratedLineSchedule* _schedule = nullptr;

    std::optional<Shown> _last;
    int _board_step = -1;
    Chain _chain = Chain::None;
    bool _preparing = false;
};

}  // namespace qirvano::trig_ratios
