// The program's one long-lived window: the lesson catalogue and the solve page beside the
// step player, the history sidebar, and the host that opens every lesson window.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "core/config.h"
#include "models/records.h"
#include "ui/theme_utils.h"

// Holds the window's state (settings, current lesson and grade, the last solved package) and hands
// its widgets out through getters. Part of the widget tree is built late, so the getters for those
// widgets call _ensure_built() first, while the others return the member as it stands. Text to
// solve enters through _start_solve(), and reports come back through _on_state_changed() and
// _on_result(). Reports that arrive during a video export are parked in two optional fields until
// the export ends.
class QButtonGroup;
class QDialog;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRect;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

namespace qirvano {

class Card;
class Database;
class LessonCard;
class LessonRuntimeFilter;
class SolveWorker;
class StepPlayer;
class TimelineList;

class MainWindow : public QMainWindow, public SettingsHolder {
    Q_OBJECT
public:
    explicit MainWindow(AppSettings settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Lesson windows read the voice fields through their parent window.
    AppSettings settings;
    // Returns a reference to the live member, not a copy: a later change to settings shows through
    // a reference taken earlier, which must not outlive the window.
    const AppSettings& app_settings() const override { return settings; }

    // Static, so a lesson key can be tested for membership without a window.
    static const QSet<QString>& _INLINE_ALGEBRA_LESSONS();

    // Pages.
    void _go_to_solve();
    void _go_to_lessons();
    void _set_current_lesson_title(const QString& title);
    // Called without an argument, this gets a null QString, which compares equal to an empty one.
    void _set_lesson_input_hint(const QString& lesson_key = {});
    void _reset_algebra_lesson();

    // Catalogue and routing.
    void _show_grade(const QString& grade);
    void _on_lesson_clicked(const QString& title);

    // The lesson host.
    void _show_lesson_dialog(const QString& lesson_name, const QString& window_class);
    // Q_INVOKABLE makes this callable by name through Qt's meta-object system. A call by name is
    // resolved at run time, so after a rename such a call still compiles but fails when it runs.
    Q_INVOKABLE void _maximize_lesson_dialog(QDialog* dialog);
    // Static: it works from the dialog and the rectangle passed in and has no access to a window's
    // state.
    static void _make_lesson_layout_responsive(QWidget* dialog, const QRect& available);

    // Solving.
    void _on_solve();
    void _start_solve(const QString& text);
    void _on_cancel();
    void _on_export_video();
    void _on_input_auto_space();
    void _on_history_click(QListWidgetItem* item);

    // Sidebar buttons.
    void _toggle_theme();
    void _toggle_language();
    void _open_settings();

    // State, for the lessons and the tests.
    const QString& current_lesson() const { return _current_lesson; }
    // Stores the key and nothing else: the title, the input hint and the visible page stay as they
    // were. A reference obtained from current_lesson() sees the new key, so copy the key first if
    // the old one is still needed.
    void set_current_lesson(const QString& key) { _current_lesson = key; }
    // Empty while there is no package, so test it before dereferencing.
    const std::optional<SolvePackage>& current_package() const { return _current_package; }
    // Defined outside the header because turning the QPointer into a SolveWorker* needs the
    // complete class, which is only forward-declared here.
    SolveWorker* current_worker() const;
    bool exporting() const { return _exporting; }
    QString current_grade() const { return _current_grade; }
    const QHash<QString, std::pair<LessonCard*, QString>>& lesson_cards() const {
        _ensure_built();
        return _lesson_cards;
    }
    // Does not trigger the late build, unlike lesson_cards() above.
    const QHash<QString, QPushButton*>& grade_buttons() const { return _grade_buttons; }
    // An unknown symbol gives nullptr, since QHash::value() returns a default-constructed pointer
    // for a missing key.
    QPushButton* key_for(const QString& symbol) const {
        _ensure_built();
        return _keys_by_symbol.value(symbol);
    }
    const QList<QPushButton*>& keypad_keys() const {
        _ensure_built();
        return _keypad_keys;
    }

    // Widgets. The parts of the window that the first page does not show are built after its
    // first paint; asking for one of them before that builds them at once.
    StepPlayer* player() const {
        _ensure_built();
        return _player;
    }
    QWidget* player_panel() const {
        _ensure_built();
        return _player_panel;
    }
    QStackedWidget* pages() const {
        _ensure_built();
        return _pages;
    }
    QSplitter* splitter() const {
        _ensure_built();
        return _splitter;
    }
    QTextEdit* input() const {
        _ensure_built();
        return _input;
    }
    QLabel* hint_label() const {
        _ensure_built();
        return _hint_label;
    }
    QLabel* status_label() const {
        _ensure_built();
        return _status_label;
    }
    // Returned without _ensure_built(), so calling it never forces the late build; it is null
    // until the label has been created. The same holds for the history list, the theme, language
    // and settings buttons, the card grid, the empty notice and the lifecycle filter.
    QLabel* lesson_title_label() const { return _lesson_title; }
    QLabel* understanding_label() const {
        _ensure_built();
        return _understanding;
    }
    Card* understanding_card() const {
        _ensure_built();
        return _understanding_card;
    }
    Card* solution_card() const {
        _ensure_built();
        return _solution_card;
    }
    QVBoxLayout* solution_rows() const {
        _ensure_built();
        return _solution_rows;
    }
    TimelineList* timeline() const {
        _ensure_built();
        return _timeline;
    }
    QListWidget* history_list() const { return _history; }
    QPushButton* solve_button() const {
        _ensure_built();
        return _solve_button;
    }
    QPushButton* cancel_button() const {
        _ensure_built();
        return _cancel_button;
    }
    QPushButton* export_button() const {
        _ensure_built();
        return _export_button;
    }
    QPushButton* theme_button() const { return _theme_button; }
    QPushButton* language_button() const { return _language_button; }
    QPushButton* settings_button() const { return _settings_button; }
    QGridLayout* card_grid() const { return _card_grid; }
    QLabel* empty_grade_notice() const { return _empty_notice; }
    LessonRuntimeFilter* lifecycle_filter() const { return _lifecycle_filter; }

public slots:
    // One opener per lesson window of the catalogue.
    void _open_whole_numbers();
    void _open_integers();
    void _open_number_questions();
    void _open_integer_ordering();
    void _open_number_line_operations();
    void _open_signed_multiplication();
    void _open_exponents();
    void _open_determinants();
    void _open_interval();
    void _open_inequality();
    void _open_trig_ratios();
    void _open_trigonometry();
    void _open_compound_angles();
    void _open_unique_trig_ratios();
    void _open_derivative_product();
    void _open_fraction_calculator();
    void _open_coordinate_geometry();
    void _open_coord_picker();
    void _open_linear_graph();
    void _open_equation_dialog();
    void _open_surface_area();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _build_ui();
    void _build_hidden_parts();
    // Const so that the const getters can call it, although it may create widgets. Code inside the
    // class that reads a late-built member directly bypasses this call and can find nullptr, so go
    // through the getter or call this first.
    void _ensure_built() const;
    void _build_lesson_cards(bool first_grade);
    // Shows the step buttons' words when the player, the solve page and the sidebar all fit
    // at their least widths with them; their signs alone otherwise.
    void _fit_player_column();
    QWidget* _build_catalogue_page();
    QWidget* _build_solve_page();
    QWidget* _build_sidebar();
    QWidget* _build_keypad();
    void _load_history();
    void _apply_theme();
    void _show_theme_name();
    void _retranslate();
    void _save_settings();
    void _set_busy(bool busy);
    void _on_state_changed(const QString& state, const QString& message);
    void _on_result(const SolvePackage& package);
    void _display_solution(const SolvePackage& package);
    void _on_step_changed(int step);
    void _on_export_progress(int stage, int done, int total);
    void _open_lesson_window(const QString& window_class);
    void _clear_solution_rows();
    void _clear_solution_page();
    // An exact, case-sensitive match: "en" gives true, while "EN", "en_US" or an empty string
    // gives false.
    bool _english() const { return settings.language == u"en"; }

    std::optional<SolvePackage> _current_package;
    // QPointer becomes null by itself when the worker is deleted, so a finished and destroyed
    // worker leaves no dangling pointer. Check it before each use.
    QPointer<SolveWorker> _worker;
    Database* _db = nullptr;
    QString _current_lesson;
    QString _last_typed;  // the text of the latest solve, quoted by its error
    QString _current_grade;
    LessonRuntimeFilter* _lifecycle_filter = nullptr;
    QHash<QString, std::pair<LessonCard*, QString>> _lesson_cards;
    // QHash iterates in no dependable order, so the sequence of the cards has to be kept in a list
    // beside the lookup table.
    QList<LessonCard*> _cards_in_order;
    QHash<QString, QPushButton*> _grade_buttons;
    // One button per symbol: inserting a second button under the same symbol replaces the first
    // here, whereas _keypad_keys can hold both.
    QHash<QString, QPushButton*> _keys_by_symbol;
    QList<QPushButton*> _keypad_keys;
    bool _respacing = false;
    bool _hidden_built = false;
    bool _player_panel_placed = false;
    // StepPlayer::render_mp4 processes queued events between frames with only user input excluded,
    // so other signals can reach this window in the middle of an export.
    bool _exporting = false;
    // Reports that arrive while an export walks the player wait until it has finished.
    std::optional<SolvePackage> _deferred_result;
    // Two strings, as _on_state_changed() takes them. An optional has room for one report, so
    // storing another replaces the one waiting instead of queueing behind it.
    std::optional<std::pair<QString, QString>> _deferred_state;

    // The widget pointers from here down start as nullptr and become usable only once the code
    // that builds their part of the window has run.
    QSplitter* _splitter = nullptr;
    QWidget* _player_panel = nullptr;
    StepPlayer* _player = nullptr;
    QStackedWidget* _pages = nullptr;
    QTextEdit* _input = nullptr;
    QLabel* _hint_label = nullptr;
    QLabel* _status_label = nullptr;
    QLabel* _lesson_title = nullptr;
    QLabel* _understanding = nullptr;
    Card* _understanding_card = nullptr;
    Card* _solution_card = nullptr;
    QVBoxLayout* _solution_rows = nullptr;
    TimelineList* _timeline = nullptr;
    QListWidget* _history = nullptr;
    QPushButton* _solve_button = nullptr;
    QPushButton* _cancel_button = nullptr;
    QPushButton* _export_button = nullptr;
    QPushButton* _theme_button = nullptr;
    QPushButton* _language_button = nullptr;
    QPushButton* _settings_button = nullptr;
    QGridLayout* _card_grid = nullptr;
    QWidget* _card_area = nullptr;
    QScrollArea* _lesson_scroll = nullptr;
    QLabel* _empty_notice = nullptr;
};

}  // namespace qirvano
