// The one dialog of the six number-line lessons, configured by a record of what they differ
// in: the layout, the step list, the run states, timer mode and voice mode. A lesson adds its
// board and, for the lessons built from the pupil's input, its inputs and its build.
#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/number_line/lesson_board.h"
#include "lessons/number_line/lesson_step.h"

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace qirvano::number_line {

enum class LessonFamily {
    Fixed,    // constant steps; play, pause and reset
    Builder,  // steps built from the pupil's inputs by "✨ اعرض الشرح"
};

struct StepLessonConfig {
    LessonFamily family = LessonFamily::Builder;
    QString window_title;
    QSize minimum_size{1200, 800};
    QSize initial_size{1500, 930};
    int step_interval_ms = 4200;
    bool pause_stops_board = true;

    QString title;  // the title label: an emoji and the lesson's name
    int title_px = 22;
    QString subtitle;

    // Builder lessons.
    QString builder_name;  // object name of the builder strip
    int builder_spacing = 12;
    QString question_prompt;
    bool question_word_wrap = true;
    int question_padding_px = 11;

    QString card_name;  // object name of the steps card
    int card_min_width = 410;
    QString card_heading;
    QString step_prompt;  // the step text before any step
    QString definition;   // fixed lessons: the definition box
    bool answer_box = true;
    QString answer_prompt;
    int answer_px = 16;
    bool answer_word_wrap = true;
    int control_spacing = 10;  // -1: the layout's default
};

class StepLessonDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    // The operations of the buttons (public for the tests).
    void start_run();     // play; replay and the end of a build in the builder lessons
    void stop();          // pause; the first action of every start, build and reset
    void reset_lesson();  // fixed lessons' replay: back to idle
    void build();         // builder lessons' "✨ اعرض الشرح"
    void next_step();

    const StepLessonConfig& config() const { return _config; }
    const QList<LessonStep>& steps() const { return _steps; }
    QStringList spoken_sentences() const;
    int step_index() const { return _index; }
    bool voice_driven() const { return _voice_driven; }
    const QHash<int, QString>& voice_paths() const { return _voice_paths; }
    kit::RunTimer* step_timer() const { return _timer; }
    LessonBoard* board() const { return _board; }
    QWidget* board_widget() const { return _board_widget; }

    QLabel* question_label() const { return _question; }
    QLabel* step_label() const { return _step_text; }
    QLabel* counter_label() const { return _counter; }
    QLabel* answer_label() const { return _answer; }
    QPushButton* build_button() const { return _build_button; }
    QPushButton* play_button() const { return _play; }
    QPushButton* pause_button() const { return _pause; }
    QPushButton* replay_button() const { return _replay; }
    QPushButton* close_button() const { return _close; }

    // The question line's two looks.
    static QString question_style(int padding_px);
    static QString question_error_style();

protected:
    StepLessonDialog(QWidget* parent, StepLessonConfig config);

    void _build_ui() override;

    // The lesson's board; the dialog owns it.
    virtual QWidget* _make_board() = 0;
    // Builder lessons: the captioned inputs of the builder strip, in reading order.
    virtual void _add_inputs(QHBoxLayout* strip) { (void)strip; }
    // Builder lessons: reads the inputs, configures the board and gives the texts; a
    // ValueError's message is shown in the question line in the error look, and nothing
    // else changes.
    virtual std::optional<BuiltLesson> _make_lesson() { return std::nullopt; }
    // Fixed lessons give their steps and spoken sentences here.
    void set_fixed_steps(const QList<LessonStep>& steps, const QStringList& spoken);
    // The board's action for a step's key; a lesson whose keys are not what its board takes
    // maps them here.
    virtual void _apply_step_key(const QVariant& key);

    // A centred caption above an input, added to the strip.
    static void add_captioned(QBoxLayout* strip, const QString& caption, QWidget* input,
                              int stretch = 0);

private:
    void _on_clip(int run, int index, const QString& path);
    void _on_worker_end(int run);
    void _play_clip(int run, int index);
    void _on_clip_ended(int run, int index);
    void _on_clip_failed(int run, int index);
    void _go_on_by_timer(int run);
    void _show_counter(int step);
    QPushButton* _button(const QString& text, bool primary);

    StepLessonConfig _config;
    QList<LessonStep> _steps;
    QStringList _fixed_spoken;
    int _index = -1;
    bool _voice_driven = false;
    bool _voice_started = false;
    QHash<int, QString> _voice_paths;
    kit::RunTimer* _timer = nullptr;

    LessonBoard* _board = nullptr;
    QWidget* _board_widget = nullptr;
    QLabel* _question = nullptr;
    QLabel* _step_text = nullptr;
    QLabel* _counter = nullptr;
    QLabel* _answer = nullptr;
    QPushButton* _build_button = nullptr;
    QPushButton* _play = nullptr;
    QPushButton* _pause = nullptr;
    QPushButton* _replay = nullptr;
    QPushButton* _close = nullptr;
};

}  // namespace qirvano::number_line
