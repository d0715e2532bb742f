// The inequality lesson's window "المتباينات": a rules page, a practice page on which the
// pupil's inequality is drawn in eight captioned phases (timed, or one narrated sentence per
// phase) and read as an interval, and a summary page.
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

#include "lessons/intervals/inequality_reader.h"
#include "lessons/kit/lesson_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace qirvano::intervals {

class InequalityBoard;

// A playback is paused only while it is playing: _pause_playback sets _paused under that
// condition, and the steps that end a playback leave both flags false.
class InequalityDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit InequalityDialog(QWidget* parent);

    // The operations of the buttons (public for the tests).
    void _on_user_input();
    void _play_current();
    void _replay_current();
    void _pause_playback();
    void _toggle_voice();

    // The last accepted inequality; empty until the first one, and unchanged by a refused input.
    const std::optional<InequalityRecord>& current_data() const { return _current_data; }
    bool playing() const { return _playing; }
    bool paused() const { return _paused; }
    // The playback that runs (or ran last) is narrated.
    bool narrated() const { return _narrated; }
    // Nine texts once a playback has started, also when it is not narrated; empty after
    // _stop_playback.
    const QStringList& voice_texts() const { return _voice_texts; }
    // Clip paths by text index; an index without an entry has no clip.
    const QMap<int, QString>& voice_paths() const { return _voice_paths; }
    // Zero-based: 0 while phase 1 is shown, 7 for phase 8.
    int play_index() const { return _play_idx; }
    kit::RunTimer* anim_timer() const { return _anim_timer; }
    kit::RunTimer* stop_timer() const { return _stop_timer; }

    QStackedWidget* pages() const { return _pages; }
    QTextBrowser* rules_browser() const { return _rules; }
    QTextBrowser* summary_browser() const { return _summary; }
    QPushButton* start_button() const { return _start; }
    QPushButton* back_button() const { return _back; }
    InequalityBoard* board() const { return _board; }
    QLabel* inequality_label() const { return _inequality_line; }
    QLabel* interval_label() const { return _interval_line; }
    QLabel* caption_label() const { return _caption; }
    QLabel* counter_label() const { return _counter; }
    QLineEdit* input_box() const { return _input; }
    QPushButton* submit_button() const { return _submit; }
    QPushButton* play_button() const { return _play; }
    QPushButton* pause_button() const { return _pause; }
    QPushButton* replay_button() const { return _replay; }
    QPushButton* summary_button() const { return _summary_button; }
    QPushButton* voice_switch() const { return _voice_switch; }
    const QList<QPushButton*>& symbol_keys() const { return _keys; }

protected:
    // Creates the widgets and timers that the accessors above hand out; they are null before it.
    void _build_ui() override;

private:
    QWidget* _make_rules_page();
    QWidget* _make_practice_page();
    QWidget* _make_summary_page();
    QTextBrowser* _make_page_browser(const QString& html);

    void _start_playback();
    void _stop_playback();
    // The wait counts for a timed playback and is ignored by a narrated one.
    void _resume(int timer_ms);
    void _finish();
    // Takes the run number so that the timer it starts belongs to the same playback.
    void _advance_phase(int run);
    void _on_anim_timer_tick(int run);
    // Needs a current record and a phase from 1 to 8.
    void _show_phase(int phase);
    void _set_interval(const QString& text);
    void _on_voice_ready(int run, int index, const QString& path);
    void _on_voice_finished(int run);
    void _play_next_voice(int run);
    void _on_clip_ended(int run);
    // Restores the voice switch after clips were prepared, stopped or toggled.
    void _switch_at_rest();

    std::optional<InequalityRecord> _current_data;
    bool _playing = false;
    bool _paused = false;
    // Set at the start of a playback and kept after its end, unlike _playing.
    bool _narrated = false;
    // Voice setting at the time the window was built; decides for good whether the switch can be
    // pressed.
    bool _voice_at_build = false;
    QStringList _voice_texts;
    QMap<int, QString> _voice_paths;
    int _play_idx = 0;
    // Spaces the phases of a timed playback.
    kit::RunTimer* _anim_timer = nullptr;
    // Holds phase 8 for a moment before a timed playback counts as finished.
    kit::RunTimer* _stop_timer = nullptr;

    // The widgets below belong to Qt's parent tree, which deletes them; these are plain pointers
    // to them.
    QStackedWidget* _pages = nullptr;
    QTextBrowser* _rules = nullptr;
    QTextBrowser* _summary = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _back = nullptr;
    InequalityBoard* _board = nullptr;
    QLabel* _inequality_line = nullptr;
    QLabel* _interval_line = nullptr;
    QLabel* _caption = nullptr;
    QLabel* _counter = nullptr;
    QLineEdit* _input = nullptr;
    QPushButton* _submit = nullptr;
    QPushButton* _play = nullptr;
    QPushButton* _pause = nullptr;
    QPushButton* _replay = nullptr;
    QPushButton* _summary_button = nullptr;
    QPushButton* _voice_switch = nullptr;
    // Filled by make_symbol_keys while the practice page is built.
    QList<QPushButton*> _keys;
};

}  // namespace qirvano::intervals
