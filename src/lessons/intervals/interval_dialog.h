// The interval lesson's window "الفترات": the pupil types an interval, the board draws it in
// five phases, the card explains it in seven steps, and on request a narration speaks one
// sentence per phase while the board follows it.
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

#include "lessons/intervals/interval_reader.h"
#include "lessons/kit/lesson_dialog.h"

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace qirvano::intervals {

class NumberLine;

class IntervalDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit IntervalDialog(QWidget* parent);

    // The operations of the buttons (public for the tests).
    void _on_draw();
    void _on_clear();
    void _play_narration();
    // An interval has been drawn.
    bool _info_available() const { return _last_info.has_value(); }

    const std::optional<IntervalInfo>& last_info() const { return _last_info; }
    const QStringList& voice_texts() const { return _voice_texts; }
    const QMap<int, QString>& voice_paths() const { return _voice_paths; }
    int play_index() const { return _play_idx; }
    kit::RunTimer* anim_timer() const { return _anim_timer; }
    kit::RunTimer* voice_start_timer() const { return _voice_start_timer; }

    QLineEdit* input_box() const { return _input; }
    NumberLine* board() const { return _board; }
    QLabel* hint_label() const { return _hint; }
    QTextBrowser* explanation() const { return _explanation; }
    QPushButton* draw_button() const { return _draw; }
    QPushButton* clear_button() const { return _clear; }
    QPushButton* voice_button() const { return _voice_button; }
    QPushButton* close_button() const { return _close; }
    const QList<QPushButton*>& symbol_keys() const { return _keys; }

protected:
    void _build_ui() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _on_edit_text_edited();
    // The explanation box as tall as its text.
    void _fit_explanation();
    void _on_anim_timer_tick();
    void _on_voice_ready(int run, int index, const QString& path);
    void _on_voice_finished(int run);
    void _play_next_voice(int run);
    void _on_clip_ended(int run);
    void _reset_narration();
    void _voice_button_at_rest();

    std::optional<IntervalInfo> _last_info;
    QStringList _voice_texts;
    QMap<int, QString> _voice_paths;
    int _play_idx = 0;
    kit::RunTimer* _anim_timer = nullptr;
    kit::RunTimer* _voice_start_timer = nullptr;

    QLineEdit* _input = nullptr;
    NumberLine* _board = nullptr;
    QLabel* _hint = nullptr;
    QTextBrowser* _explanation = nullptr;
    QBoxLayout* _body = nullptr;  // the board and the explanation card
    QFrame* _card = nullptr;
    QPushButton* _draw = nullptr;
    QPushButton* _clear = nullptr;
    QPushButton* _voice_button = nullptr;
    QPushButton* _close = nullptr;
    QList<QPushButton*> _keys;
};

}  // namespace qirvano::intervals
