// The single-ratio lesson window: the pupil types the expanded side of a sum or difference
// identity and the window rewrites it as one ratio of one angle, in message cards revealed in
// four timed stages, with the compound-angle board from the third stage and a narration
// sentence on request.
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/unique_trig_ratios/unique_ratio.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace qirvano::kit {
class ClipPlaylist;
}
namespace qirvano::trig {
class CompoundAngleBoard;
class ReadAloud;
}

namespace qirvano::unique_ratios {

class UniqueTrigRatiosDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit UniqueTrigRatiosDialog(QWidget* parent);

    static constexpr int STAGE_MS = 1500;
    static const QStringList& EXAMPLES();

    QLineEdit* input() const { return _input; }
    QPushButton* solve_button() const { return _solve_btn; }
    QPushButton* play_button() const { return _play_btn; }
    QPushButton* pause_button() const { return _pause_btn; }
    QPushButton* voice_button() const { return _voice_btn; }
    const QList<QPushButton*>& example_buttons() const { return _examples; }
    QLabel* stage_label() const { return _stage; }
    QLabel* rules() const { return _rules; }
    QTimer* presentation_timer() const { return _presentation_timer; }
    trig::CompoundAngleBoard* board() const { return _board; }
    kit::ClipPlaylist* playlist() const;
    const std::optional<UniqueRatio>& active() const { return _active_data; }
    int phase() const { return _phase; }
    // The cards of the list, in order, and which of them show.
    QList<QWidget*> cards() const { return _cards; }

    void _solve();
    void _start_presentation();
    void _pause_presentation();
    void _advance_presentation();
    QStringList _voice_lines() const;
    void _play_voice();

protected:
    void _build_ui() override;
    void _on_closed() override;

private:
    void _render_solution(const UniqueRatio& r);
    void _show_until(int last);
    void _message(const MessageCard& card);
    void _clear();
    void _end_presentation();
    void _stop_voice();

    std::optional<UniqueRatio> _active_data;
    trig::CompoundBoardRecord _pending_board;
    int _phase = 0;

    trig::CompoundAngleBoard* _board = nullptr;
    QLineEdit* _input = nullptr;
    QPushButton* _solve_btn = nullptr;
    QPushButton* _play_btn = nullptr;
    QPushButton* _pause_btn = nullptr;
    QPushButton* _voice_btn = nullptr;
    QList<QPushButton*> _examples;
    QLabel* _stage = nullptr;
    QLabel* _rules = nullptr;
    QVBoxLayout* _list = nullptr;
    QList<QWidget*> _cards;
    QTimer* _presentation_timer = nullptr;
    trig::ReadAloud* _read_aloud = nullptr;
};

}  // namespace qirvano::unique_ratios
