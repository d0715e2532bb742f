// The fraction calculator lesson window: the entry row of fractions and single terms with
// operators between them (or an equation), a hint line, and a numbered explanation that is
// read aloud clip after clip once every clip of the batch is ready.
#pragma once

#include <QList>
#include <QStringList>

#include "lessons/algebra/fraction_engine.h"
#include "lessons/kit/lesson_dialog.h"

// Names are enough for these classes, because the header only stores and returns pointers to them.
// A source that calls into the widgets has to include their own headers.
class QLabel;
class QPushButton;
class QTextBrowser;

namespace qirvano::kit {
class ClipPlaylist;
}

namespace qirvano::algebra {

class CasioFractionEntry;

class FractionCalculatorDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    // The symbol keys from the right: label and the text each inserts.
    static const QList<QPair<QString, QString>>& symbol_keys();

    explicit FractionCalculatorDialog(QWidget* parent);

    // The accessors hand out the stored pointers as they are. Each pointer member starts as null,
    // so a caller gets null until that widget or helper has been created and assigned.
    CasioFractionEntry* entry() const { return _entry; }
    QLabel* cell_line() const { return _cell_line; }
    QLabel* hint() const { return _hint; }
    QTextBrowser* explanation() const { return _explanation; }
    QPushButton* voice_button() const { return _voice; }
    QPushButton* solve_button() const { return _solve_button; }
    QPushButton* clear_button() const { return _clear_button; }
    QPushButton* swap_button() const { return _swap_button; }
    QPushButton* second_button() const { return _second_button; }
    QPushButton* add_term_button() const { return _add_button; }
    QPushButton* add_single_button() const { return _add_single_button; }
    QPushButton* remove_term_button() const { return _remove_button; }
    QPushButton* close_button() const { return _close_button; }
    QLabel* term_counter() const { return _counter; }
    // The two button lists and the text accessors below return references into the dialog. They
    // are valid only while it lives and show later changes, so copy the list or text to keep a
    // snapshot.
    const QList<QPushButton*>& operator_buttons() const { return _op_buttons; }
    const QList<QPushButton*>& symbol_buttons() const { return _symbol_buttons; }
    kit::RunTimer* start_timer() const { return _start_timer; }
    const QString& explanation_html() const { return _explanation_html; }
    const QStringList& sentences() const { return _sentences; }
    kit::ClipPlaylist* playlist() const { return _playlist; }

    void _solve();
    void _clear();
    void _swap();
    void _toggle_second();
    void _play();

protected:
    // Overrides the hook declared by the lesson base class, so its signature has to stay in step
    // with kit::LessonDialog.
    void _build_ui() override;

private:
    void _update_cell_line(const QString& kind);
    void _sync_operator_buttons();
    void _update_term_buttons();
    void _start_narration();
    void _voice_idle();
    void _show_prompt(bool first_content);

    CasioFractionEntry* _entry = nullptr;
    QLabel* _cell_line = nullptr;
    QLabel* _hint = nullptr;
    QLabel* _counter = nullptr;
    QTextBrowser* _explanation = nullptr;
    QPushButton* _voice = nullptr;
    QPushButton* _solve_button = nullptr;
    QPushButton* _clear_button = nullptr;
    QPushButton* _swap_button = nullptr;
    QPushButton* _second_button = nullptr;
    QPushButton* _add_button = nullptr;
    QPushButton* _add_single_button = nullptr;
    QPushButton* _remove_button = nullptr;
    QPushButton* _close_button = nullptr;
    QList<QPushButton*> _op_buttons;
    QList<QPushButton*> _symbol_buttons;
    // The RunTimer type is not declared in this header and has to arrive through the included
    // lesson headers, unlike ClipPlaylist, which is declared above.
    kit::RunTimer* _start_timer = nullptr;
    kit::ClipPlaylist* _playlist = nullptr;

    QString _explanation_html;
    // Steps are held by value, which is why the engine header is included whole. Each one pairs an
    // explanation fragment with its narration sentence, so both stay available after the engine
    // has returned.
    QList<FractionStep> _steps;
    QStringList _sentences;
};

}  // namespace qirvano::algebra
