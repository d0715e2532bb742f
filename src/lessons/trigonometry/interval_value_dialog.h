// The practice window "إيجاد قيمة س من فترة محددة": an equation such as 2 جا س = 1 is brought
// to ratio(argument) = value, solved, and its solutions with س between 0° and 360° kept,
// written out (on native fraction rows for the four examples) and drawn on the unit circle in
// five phases; the narration sets each phase and, for a halved argument, moves the rays to
// their final angles one by one.
#pragma once

#include <QList>
#include <optional>

#include "lessons/kit/lesson_dialog.h"
#include "lessons/trigonometry/interval_pages.h"
#include "lessons/trigonometry/interval_practice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;
class QLayout;

namespace qirvano::trig {

class NarratedLineSchedule;
class UnitCircleBoard;

class IntervalValueDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    static constexpr int PHASE_MS = 2400;

    explicit IntervalValueDialog(QWidget* parent);

    int phase() const { return _phase; }
    bool paused() const { return _paused; }
    const std::optional<IntervalSolved>& solved() const { return _solved; }

    UnitCircleBoard* board() const { return _board; }
    QLineEdit* edit() const { return _edit; }
    QLabel* phase_label() const { return _phase_label; }
    QList<QPushButton*> example_buttons() const { return _example_buttons; }
    QPushButton* solve_button() const { return _solve_btn; }
    QPushButton* play_button() const { return _play_btn; }
    QPushButton* pause_button() const { return _pause_btn; }
    QPushButton* continue_button() const { return _continue_btn; }
    QPushButton* replay_button() const { return _replay_btn; }
    QStackedWidget* output() const { return _out; }
    QTextBrowser* text_page() const { return _out_text; }
    QWidget* native_page() const { return _fraction_page; }
    kit::RunTimer* timer() const { return _timer; }
    NarratedLineSchedule* schedule() const { return _schedule; }

public slots:
    void _solve();
    void _play();
    void _pause();
    void _continue();
    void _replay();

protected:
    void _build_ui() override;
    void _on_closed() override;

private:
    void _advance();
    void _show_phase(int phase);
    void _start_voice(int run);
    void _play_voice(int run);
    void _show_html(const QString& html);
    QVBoxLayout* _native_page_layout();
    void _show_native_rows(const QList<PageRow>& rows);
    QWidget* _fraction_widget(const QString& numerator, const QString& denominator,
                              const QString& colour);
    QLabel* _math_text(const QString& text, const QString& colour, int px = 19);
    void _add_formula_row(QVBoxLayout* page, const QList<FormulaPart>& parts);
    static void _clear_layout(QLayout* layout);
    bool _running() const;

    int _phase = 0;
    bool _paused = false;
    std::optional<IntervalSolved> _solved;

    UnitCircleBoard* _board = nullptr;
    QLineEdit* _edit = nullptr;
    QLabel* _phase_label = nullptr;
    QList<QPushButton*> _example_buttons;
    QPushButton* _solve_btn = nullptr;
    QPushButton* _play_btn = nullptr;
    QPushButton* _pause_btn = nullptr;
    QPushButton* _continue_btn = nullptr;
    QPushButton* _replay_btn = nullptr;
    QStackedWidget* _out = nullptr;
    QTextBrowser* _out_text = nullptr;
    QWidget* _fraction_page = nullptr;
    QVBoxLayout* _fraction_layout = nullptr;
    kit::RunTimer* _timer = nullptr;
    NarratedLineSchedule* _schedule = nullptr;
};

}  // namespace qirvano::trig
