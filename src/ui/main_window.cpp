/*
 * Runs the main window: a lesson catalogue, a page where a typed problem is solved and explained,
 * a step player and a sidebar of earlier problems. The constructor builds catalogue and sidebar;
 * the rest follows after the first paint or through _ensure_built, which slots call before
 * touching those parts. A lesson opens its own dialog or sets _current_lesson and shows the solve
 * page. There _start_solve runs a worker thread, whose signals reach _on_state_changed and
 * _on_result to fill the cards, timeline and player. While _exporting is set, both hold their
 * reports back.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "app/solve_worker.h"
#include "core/errors.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "database/db.h"
#include "ui/board_html.h"
#include "ui/first_paint.h"
#include "ui/lesson_catalogue.h"
#include "ui/lesson_host.h"
#include "ui/lesson_lifecycle.h"
#include "ui/mp4_export.h"
#include "ui/problem_input.h"
#include "ui/settings_dialog.h"
#include "ui/stacked_limits.h"
#include "ui/step_player.h"
#include "ui/themes.h"
#include "ui/widgets.h"
#include "utils/arabic_display.h"
#include "utils/math_text.h"
#include "utils/screen_text.h"

namespace qirvano {

namespace {

const QString READY_FOR_PROBLEM = QStringLiteral("جاهز — اكتب مسألة واضغط حل وشرح");
const QString CHOOSE_LESSON = QStringLiteral("اختر درسًا من قائمة الدروس");
// The widths the player's column, the page and the sidebar were designed with; the splitter
// shares out the window in their proportions.
constexpr int SIDEBAR_WIDTH = 240;
// The three add up to 1400, the width _build_ui asks for first. Their order must match the order
// in which _build_ui adds the widgets to the splitter, since setSizes works by index.
const QList<int> DESIGNED_COLUMNS = {480, 680, SIDEBAR_WIDTH};
// The grade whose lessons the catalogue shows first.
const QString FIRST_GRADE = QStringLiteral("prep1");
// Text width of one history row in the 240 px sidebar: its margins, the list's padding and
// the item's own padding taken off.
constexpr int HISTORY_ROW_WIDTH = SIDEBAR_WIDTH - 16 - 2 * 8 - 2 * 12 - 12;
const QString NO_STEPS_TO_EXPORT =
    QStringLiteral("لا توجد خطوات شرح جاهزة للتصدير. اعرض الحل أولًا ثم أعد المحاولة.");
const QString EXPORT_FAILED =
    QStringLiteral("تعذر إنشاء الفيديو. أعد عرض الحل ثم حاول التصدير مرة أخرى.");
const QString HISTORY_DAMAGED =
    QStringLiteral("⚠️ كان سجل المسائل السابق تالفًا، فحُفظ جانبًا وبدأ سجل جديد.");
const QString EXPORT_BUSY = QStringLiteral("🎬 جاري إنشاء الفيديو…");

// A page that scrolls up and down only: as narrow as its content allows, never narrower, so
// that a column squeezed beside it cannot cut the content's edge off.
class VerticalPage : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The hint is the content's least width plus both frame edges and a vertical scroll bar,
    // counted even while none shows: 400 px of content, a 1 px frame and a 12 px bar give 414. The
    // splitter keeps the page at least this wide, and _fit_player_column subtracts the same
    // figure.
    QSize minimumSizeHint() const override {
        QSize least = QScrollArea::minimumSizeHint();
        if (const QWidget* content = widget())
            least.setWidth(content->minimumSizeHint().width() + 2 * frameWidth() +
                           verticalScrollBar()->sizeHint().width());
        return least;
    }
};

// One key of the pad: the text is both its caption and what it inserts, the accent the colour its
// style is built from. The accent has to be written as #RRGGBB, because key_style puts it into the
// style sheet as it stands and translucent takes it apart.
struct KeySpec {
    const char16_t* text;
    const char* accent;
};

// The keypad in its order; the page is right to left, so column 0 is at the right.
const KeySpec KEYPAD[] = {
    {u"(", "#54C9FF"},      {u")", "#54C9FF"}, {u"+", "#45E6A8"}, {u"\u2212", "#FF7B93"},
    {u"\u060C", "#C49BFF"}, {u"×", "#F5B84B"}, {u"÷", "#F5B84B"}, {u"√", "#4EE6D6"},
    {u"²", "#9CB6FF"},      {u"³", "#9CB6FF"}, {u"^", "#9CB6FF"}, {u"π", "#B58BFF"},
    {u"≠", "#FF9E76"},      {u"≤", "#FF9E76"}, {u"≥", "#FF9E76"}, {u"±", "#FF9E76"},
    {u"∞", "#FF9E76"},      {u"س", "#69B6FF"}, {u"ص", "#69B6FF"}, {u"ع", "#69B6FF"},
};

// Qt reads an eight-digit colour as #AARRGGBB, so a translucent accent ("#RRGGBB" with an
// alpha suffix) is written as rgba() to keep its hue.
QString translucent(const QString& accent, int alpha) {
    // With #54C9FF and an alpha of 0x99 this gives rgba(84,201,255,153).
    const QColor c(accent);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// @A stands for the accent itself, @B for a border at alpha 153 of 255 and @H for a hover fill at
// alpha 40. The values put in contain no @, so the order of the replacements does not matter.
QString key_style(const QString& a) {
    QString css = QStringLiteral(
        "QPushButton{background:#142541;border:1px solid @B;color:@A;border-radius:9px;"
        "padding:0px;font-size:13px;font-weight:800;}"
        "QPushButton:hover{background:@H;border:2px solid @A;color:#FFFFFF;}"
        "QPushButton:pressed{background:@A;border:2px solid @A;color:#08111F;}");
    return css.replace(QStringLiteral("@B"), translucent(a, 0x99))
        .replace(QStringLiteral("@H"), translucent(a, 0x28))
        .replace(QStringLiteral("@A"), a);
}

// The families are tried in order, so a symbol missing from the first is taken from a later one.
// The pad uses 12 points; _set_lesson_input_hint goes down to 8 for the fraction caption, whose
// three lines have to fit a key 32 px high.
QFont keypad_font(int points) {
    QFont f;
    f.setFamilies({QStringLiteral("Segoe UI Symbol"), QStringLiteral("Arial Unicode MS"),
                   QStringLiteral("Cambria Math"), QStringLiteral("Segoe UI")});
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

// One example of how to type a question for each inline lesson, under the same keys as
// _INLINE_ALGEBRA_LESSONS. For a key without an entry, value() gives an empty string and
// _set_lesson_input_hint hides the label, so a lesson can do without a hint.
const QHash<QString, QString>& lesson_hints() {
    static const QHash<QString, QString> hints = {
        {QStringLiteral("expand"),
         QStringLiteral("طريقة كتابة السؤال — مثال: 2(س + 3)  أو  (س + 1)(س + 2)")},
        {QStringLiteral("gcf"), QStringLiteral("طريقة كتابة السؤال — مثال: 2 س ، 10")},
        {QStringLiteral("factor"), QStringLiteral("طريقة كتابة السؤال — مثال: 4 س + 8")},
        {QStringLiteral("grouping"),
         QStringLiteral("طريقة كتابة السؤال — مثال: س ص + س ع + 2 ص + 2 ع")},
        {QStringLiteral("trinomial"), QStringLiteral("طريقة كتابة السؤال — مثال: س² + 5س + 6")},
        {QStringLiteral("basic_equations"),
         QStringLiteral("طريقة كتابة السؤال — مثال: س + 3 = 9  أو  س ÷ 5 = 7  أو  6 س = 2")},
        {QStringLiteral("multi_step_equations"),
         QStringLiteral(
             "طريقة كتابة السؤال — مثال: س + 3 = 9  أو  7 س + 4 = 25  أو  3(3 س - 4) = 7")},
    };
    return hints;
}

// A ValueError carries its text as a QString, which is taken directly; for other exceptions what()
// is read as UTF-8.
QString what_of(const std::exception& e) {
    if (const auto* v = dynamic_cast<const ValueError*>(&e)) return v->message();
    return QString::fromUtf8(e.what());
}

// Null when there is no application or only a plain QCoreApplication; the callers then leave the
// style sheet out.
QApplication* gui_app() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace

// Lessons that are solved on the main window's own page instead of in a dialog. closeEvent asks
// this set whether a close leads back to the catalogue, so an inline lesson whose key is missing
// here would close the whole window instead.
const QSet<QString>& MainWindow::_INLINE_ALGEBRA_LESSONS() {
    static const QSet<QString> keys = {QStringLiteral("gcf"),
                                       QStringLiteral("expand"),
                                       QStringLiteral("factor"),
                                       QStringLiteral("grouping"),
                                       QStringLiteral("trinomial"),
                                       QStringLiteral("basic_equations"),
                                       QStringLiteral("multi_step_equations")};
    return keys;
}

MainWindow::MainWindow(AppSettings settings_, QWidget* parent)
    : QMainWindow(parent), settings(std::move(settings_)) {
    // Done before a worker can start, because Qt has to copy a signal's arguments to carry them
    // from the worker's thread to this one.
    register_record_metatypes();
    settings.theme = QStringLiteral("dark");
    _save_settings();

    try {
        // The history is optional: when the database cannot be opened the window still starts, and
        // _load_history and _on_history_click test _db before they use it.
        _db = &get_db();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("History database unavailable: %1").arg(what_of(e)));
    }
    _current_lesson.clear();

    // Installed on the application rather than on one dialog, so that lesson dialogs and those
    // nested in them are caught without registering each of them. The window owns the filter, and
    // Qt drops a destroyed object from the application's filters by itself.
    _lifecycle_filter = new LessonRuntimeFilter(this);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(_lifecycle_filter);

    // Nothing is painted while the widgets are put together. The guard turns painting on again
    // when the constructor ends, also when a later step throws.
    setUpdatesEnabled(false);
    const auto updates_back = qScopeGuard([this] { setUpdatesEnabled(true); });
    // The application's sheet comes before the widgets: set afterwards, it would polish every
    // one of them a second time (a quarter of the start-up).
    if (QApplication* app = gui_app()) apply_theme(*app, settings.theme);
    _build_ui();
    _show_theme_name();  // the sheet is already the one the theme names
    _load_history();
    // The pupil sees the first page without waiting for the parts it does not show.
    run_after_first_paint(this, [this] { _build_hidden_parts(); });
    // A failure is logged and does not stop the start; _on_export_video calls mkpath for its own
    // folder before it writes there.
    try {
        paths::ensure_dirs();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Cannot create the per-user folders: %1").arg(what_of(e)));
    }
}

SolveWorker* MainWindow::current_worker() const { return _worker.data(); }

MainWindow::~MainWindow() {
    // A solve or narration thread that is still running must outlive its QThread object's
    // owner: destroying a running thread aborts the process. It is asked to stop, cut loose
    // and deletes itself once it ends.
    for (QThread* t : findChildren<QThread*>()) {
        // The base class deletes the remaining children after this body, so a running thread must
        // lose its parent here. One that has ended stays a child and is deleted with the window.
        if (!t->isRunning()) continue;
        t->disconnect(this);
        t->requestInterruption();
        t->setParent(nullptr);
        connect(t, &QThread::finished, t, &QObject::deleteLater);
    }
}

void MainWindow::_save_settings() {
    // A failed save is logged and goes no further; the callers carry on with the values in memory.
    try {
        settings.save();
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Cannot save the settings: %1").arg(what_of(e)));
    }
}

// ---- building ----

void MainWindow::_build_ui() {
    setWindowTitle(QStringLiteral("QIRVANO"));
    setMinimumSize(960, 620);
    // The first size fits the screen's free area: a window manager that does not maximise
    // (or has not yet) leaves every control, the settings button too, on the screen.
    QSize first(1400, 850);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        first = first.boundedTo(s->availableGeometry().size()).expandedTo(minimumSize());
    // With 1366 × 728 free on the screen the window becomes 1366 × 728. With 800 × 600 free the
    // minimum of 960 × 620 wins, because expandedTo comes after boundedTo.
    resize(first);
    setLayoutDirection(Qt::RightToLeft);

    // The splitter runs left to right inside the right-to-left window, which puts the player at
    // the left and the sidebar at the right. Children inherit a direction unless they set their
    // own, so the pages and the sidebar ask for right to left themselves.
    _splitter = new QSplitter(Qt::Horizontal, this);
    _splitter->setLayoutDirection(Qt::LeftToRight);
    setCentralWidget(_splitter);

    // The player's column and the solve page are filled in by _build_hidden_parts.
    _player_panel = new QWidget(_splitter);
    auto* panel_column = new QVBoxLayout(_player_panel);
    panel_column->setContentsMargins(10, 10, 8, 10);

    _pages = new QStackedWidget(_splitter);
    _pages->setLayoutDirection(Qt::RightToLeft);
    _pages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _build_catalogue_page();
    // Only the page shown asks for room: the catalogue's grade buttons want far more width than
    // the solve page, and beside the player and the sidebar the solve page must fit whole.
    connect(_pages, &QStackedWidget::currentChanged, this, [this](int shown) {
        // Goes over all pages at each switch, so that the page left behind becomes Ignored in the
        // same step as the new one becomes Preferred. updateGeometry then tells the splitter that
        // the stack's needs have changed.
        for (int i = 0; i < _pages->count(); ++i)
            _pages->widget(i)->setSizePolicy(i == shown ? QSizePolicy::Preferred
                                                        : QSizePolicy::Ignored,
                                             i == shown ? QSizePolicy::Preferred
                                                        : QSizePolicy::Ignored);
        _pages->updateGeometry();
    });
    _pages->setCurrentIndex(0);

    QWidget* sidebar = _build_sidebar();

    _splitter->addWidget(_player_panel);
    _splitter->addWidget(_pages);
    _splitter->addWidget(sidebar);
    _splitter->setStretchFactor(0, 2);
    _splitter->setStretchFactor(1, 3);
    _splitter->setStretchFactor(2, 0);
    _splitter->setSizes(DESIGNED_COLUMNS);
    // Hidden explicitly, so that it does not appear together with the window; _go_to_solve shows
    // it.
    _player_panel->hide();

    statusBar()->showMessage(CHOOSE_LESSON);

    // Only parts that exist by now are connected here. The solve page and the player get their
    // connections in _build_hidden_parts.
    connect(_theme_button, &QPushButton::clicked, this, &MainWindow::_toggle_theme);
    connect(_language_button, &QPushButton::clicked, this, &MainWindow::_toggle_language);
    connect(_settings_button, &QPushButton::clicked, this, &MainWindow::_open_settings);
    connect(_history, &QListWidget::itemClicked, this, &MainWindow::_on_history_click);
}

// Const, with the cast, so that const methods may call it too. Once the parts exist it costs a
// single test, so a slot can call it first without knowing whether the first paint has happened.
void MainWindow::_ensure_built() const {
    if (!_hidden_built) const_cast<MainWindow*>(this)->_build_hidden_parts();
}

// What the catalogue does not show: the step player, the solve page and the lesson cards of
// the other grades. Built at the first turn of the event loop after the window's first paint,
// or at once when something needs them earlier.
void MainWindow::_build_hidden_parts() {
    if (_hidden_built) return;
    // Set before the work begins, so that an _ensure_built reached from anything below returns at
    // once instead of building a second set.
    _hidden_built = true;

    _player = new StepPlayer(settings.voice_enabled, QStringLiteral("edge"), settings.voice_name,
                             _player_panel);
    // The column's layout keeps it no narrower than the playback row, whatever widths the
    // buttons take once their style is known, so every control shows whole.
    static_cast<QVBoxLayout*>(_player_panel->layout())->addWidget(_player, 1);
    _player->set_enabled(false);
    // The exporter reports through this callback while render_mp4 runs. The stage is passed on as
    // an int, and _on_export_progress turns it back into an ExportStage.
    mp4_export_config(_player)->progress = [this](ExportStage stage, int done, int total) {
        _on_export_progress(static_cast<int>(stage), done, total);
    };

    // The index is fixed: _go_to_solve switches to page 1 and _go_to_lessons to page 0, where the
    // catalogue already is.
    _pages->insertWidget(1, _build_solve_page());
    _build_lesson_cards(false);

    connect(_solve_button, &QPushButton::clicked, this, &MainWindow::_on_solve);
    connect(_cancel_button, &QPushButton::clicked, this, &MainWindow::_on_cancel);
    connect(_export_button, &QPushButton::clicked, this, &MainWindow::_on_export_video);
    // Timeline and player follow each other: a click on a row makes the player jump, and the
    // player's step_changed selects the matching row through _on_step_changed.
    connect(_timeline, &TimelineList::step_clicked, _player, &StepPlayer::jump_to_step);
    connect(_player, &StepPlayer::step_changed, this, &MainWindow::_on_step_changed);
    connect(_input, &QTextEdit::textChanged, this, &MainWindow::_on_input_auto_space);
}

// Makes the cards of the first grade or, with false, those of the other grades. One pass covers a
// grade completely, so _show_grade finds its cards in catalogue order although _cards_in_order is
// filled in two passes. Titles have to differ, because _lesson_cards is keyed by them.
void MainWindow::_build_lesson_cards(bool first_grade) {
    for (const LessonEntry& e : lesson_catalogue()) {
        const QString grade = lesson_grade(e.title);
        if ((grade == FIRST_GRADE) != first_grade) continue;
        auto* card = new LessonCard(e.emoji, e.title, lesson_description(e.title), e.accent,
                                    e.number, _card_area);
        // A child made before its window shows would appear along with it, outside the grid's
        // control. The card stays hidden until _show_grade places it.
        card->hide();
        connect(card, &LessonCard::clicked, this, &MainWindow::_on_lesson_clicked);
        _lesson_cards.insert(e.title, {card, grade});
        _cards_in_order.append(card);
    }
}

QWidget* MainWindow::_build_catalogue_page() {
    // Made inside the page stack and the scroll area, and in the stack before it is filled:
    // a widget moved under another parent is polished and laid out again, and a page made
    // current when full is laid out at once, long before the window has its size; either way
    // every text is measured anew.
    auto* page = new QWidget(_pages);
    _pages->addWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 30, 24, 30);
    column->setSpacing(16);

    auto* heading = new QLabel(QStringLiteral("📚 اختر درسًا من القائمة"), page);
    heading->setObjectName(QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size:22px; font-weight:700; color:#4F8CFF;"));
    column->addWidget(heading);
    auto* line = new QLabel(QStringLiteral("اضغط على أي درس لفتح نافذته الخاصة"), page);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(QStringLiteral("color:#8FA3BD; font-size:14px;"));
    column->addWidget(line);
    column->addSpacing(10);

    auto* grades = new QGridLayout();
    grades->setHorizontalSpacing(14);
    grades->setVerticalSpacing(10);
    const QString grade_style = QStringLiteral(
        "QPushButton{background:#111D33;border:1px solid #314564;border-radius:16px;"
        "padding:10px 18px;font-size:16px;font-weight:800;color:#D7E5F7;text-align:right;}"
        "QPushButton:hover{background:#172947;border-color:#61A7FF;color:#FFFFFF;}"
        "QPushButton:checked{background:qlineargradient(x1:0, y1:0, x2:1, y2:1, "
        "stop:0 #1D65D8, stop:1 #5C8FFF);color:#FFFFFF;border:2px solid #78B6FF;}");
    for (const GradeButtonSpec& spec : qirvano::grade_buttons()) {
        auto* button = new QPushButton(spec.text(), page);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(grade_style);
        grades->addWidget(button, spec.row, spec.column);
        _grade_buttons.insert(spec.key, button);
        // The lambda keeps its own copy, because it runs long after the loop's reference has
        // ended.
        const QString key = spec.key;
        connect(button, &QPushButton::clicked, this, [this, key] { _show_grade(key); });
    }
    column->addLayout(grades);
    column->addSpacing(8);

    _lesson_scroll = new QScrollArea(page);
    _lesson_scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the card area follows the width of the view, so its two columns,
    // stretched equally below, share that width and only the height scrolls.
    _lesson_scroll->setWidgetResizable(true);
    _lesson_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lesson_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QScrollBar:vertical{width:10px;background:#101A2D;margin:8px 0px 8px 0px;"
        "border-radius:5px;}"
        "QScrollBar::handle:vertical{background:#406AAB;min-height:38px;border-radius:5px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    _card_area = new QWidget(_lesson_scroll->viewport());
    _card_area->setLayoutDirection(Qt::RightToLeft);
    _card_area->setStyleSheet(QStringLiteral("background:transparent;"));
    _card_grid = new QGridLayout(_card_area);
    _card_grid->setContentsMargins(4, 4, 12, 10);
    _card_grid->setHorizontalSpacing(16);
    _card_grid->setVerticalSpacing(14);
    _card_grid->setColumnStretch(0, 1);
    _card_grid->setColumnStretch(1, 1);
    _card_grid->setAlignment(Qt::AlignTop);
    _lesson_scroll->setWidget(_card_area);
    column->addWidget(_lesson_scroll, 1);

    // Shares the card area with the cards; _show_grade puts it into the grid, across both columns,
    // when a grade has no lessons.
    _empty_notice = new QLabel(QStringLiteral("قريبًا\nستُضاف دروس هذه المرحلة قريبًا"), _card_area);
    _empty_notice->setAlignment(Qt::AlignCenter);
    _empty_notice->setMinimumHeight(360);
    _empty_notice->setStyleSheet(
        QStringLiteral("color:#69A5FF;font-size:42px;font-weight:900;background:#101C33;"
                       "border:2px dashed #315C9B;border-radius:22px;padding:34px;"));
    _empty_notice->hide();

    // Both calls come last because they need what was made above: the cards need _card_area, and
    // _show_grade needs the grid, the grade buttons and the notice. Showing the first grade does
    // not call _ensure_built, so the hidden parts can still wait.
    _build_lesson_cards(true);
    _show_grade(FIRST_GRADE);
    return page;
}

// Lays the twenty keys out ten to a row by i / 10 and i % 10: "(" is key 0 at row 0, column 0, "^"
// is key 10 at row 1, column 0, and the last, key 19, is at row 1, column 9.
QWidget* MainWindow::_build_keypad() {
    auto* pad = new QWidget();
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int i = 0;
    for (const KeySpec& k : KEYPAD) {
        const QString text = QString::fromUtf16(k.text);
        auto* key = new QPushButton(text, pad);
        key->setFixedSize(36, 32);
        key->setToolTip(QStringLiteral("إدراج ") + text);
        key->setCursor(Qt::PointingHandCursor);
        // A key never takes the focus, so a click on it leaves the keyboard with the input field.
        key->setFocusPolicy(Qt::NoFocus);
        key->setFont(keypad_font(12));
        key->setStyleSheet(key_style(QString::fromLatin1(k.accent)));
        // A click reads this property at that moment instead of a text fixed in the lambda. That
        // lets _set_lesson_input_hint change what a key inserts without connecting it again.
        key->setProperty("insert_symbol", text);
        grid->addWidget(key, i / 10, i % 10);
        connect(key, &QPushButton::clicked, this, [this, key] {
            QTextCursor cursor = _input->textCursor();
            cursor.insertText(key->property("insert_symbol").toString());
            _input->setTextCursor(cursor);
            _input->setFocus();
        });
        // Filed under the text it starts with. The entry stays the same when caption and property
        // change, which is how _set_lesson_input_hint finds the "^" key again after turning it
        // into a fraction key.
        _keys_by_symbol.insert(text, key);
        _keypad_keys.append(key);
        ++i;
    }
    for (int c = 0; c < 10; ++c) grid->setColumnStretch(c, 1);
    return pad;
}

// Builds the solve page from top to bottom: input card, status line, two result cards side by side
// and the timeline, which takes the height left over. The result cards stay hidden until
// _display_solution fills them. Slots reach these widgets through members that are set only here,
// so _ensure_built has to come before their first use.
QWidget* MainWindow::_build_solve_page() {
    auto* scroll = new VerticalPage();
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget();
    auto* column = new QVBoxLayout(inner);
    column->setSpacing(3);
    column->setContentsMargins(4, 4, 4, 4);

    auto* input_card = new Card(QStringLiteral("✏️ أدخل المسألة"), inner);
    _input = new QTextEdit(input_card);
    _input->setAcceptRichText(false);
    _input->setPlaceholderText(QString());
    _input->setMinimumHeight(36);
    _input->setMaximumHeight(60);
    _input->setLayoutDirection(Qt::RightToLeft);
    // Centring is set twice: as the document's default and, by setAlignment, as the format of the
    // present paragraph. _on_input_auto_space checks the paragraph's alignment and puts it back
    // when it has been lost.
    QTextOption centred = _input->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    _input->document()->setDefaultTextOption(centred);
    _input->setAlignment(Qt::AlignHCenter);
    input_card->add(_input);

    _hint_label = new QLabel(input_card);
    _hint_label->setWordWrap(true);
    // In a right-to-left widget Qt mirrors AlignRight to the left. AlignAbsolute keeps the text at
    // the physical right, here and in the sidebar's labels.
    _hint_label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    _hint_label->setStyleSheet(QStringLiteral(
        "background:#112746;color:#9DCCFF;border:1px solid #2F659C;border-radius:8px;"
        "padding:8px 12px;font-size:13px;font-weight:700;"));
    _hint_label->hide();
    input_card->add(_hint_label);

    auto* caption = new QLabel(QStringLiteral("🔣 الرموز الرياضية:"), input_card);
    caption->setStyleSheet(QStringLiteral(
        "font-size:13px;font-weight:700;color:#4F8CFF;padding:4px 8px;margin-bottom:4px;"));
    input_card->add(caption);
    input_card->add(_build_keypad());

    auto* buttons = new QHBoxLayout();
    _solve_button = new QPushButton(QStringLiteral("🧮 حل وشرح"), input_card);
    _solve_button->setObjectName(QStringLiteral("PrimaryButton"));
    _cancel_button = new QPushButton(QStringLiteral("❌ إلغاء"), input_card);
    _cancel_button->setObjectName(QStringLiteral("DangerButton"));
    _export_button = new QPushButton(QStringLiteral("📹 تصدير فيديو"), input_card);
    buttons->addWidget(_solve_button);
    buttons->addWidget(_cancel_button);
    buttons->addWidget(_export_button);
    input_card->add(buttons);
    column->addWidget(input_card);

    _status_label = new QLabel(inner);
    _status_label->setWordWrap(true);
    _status_label->setStyleSheet(QStringLiteral("font-weight:600; font-size:14px; padding:4px;"));
    column->addWidget(_status_label);

    auto* cards = new QHBoxLayout();
    cards->setSpacing(2);
    _understanding_card = new Card(QStringLiteral("🧐 فهم البرنامج"), inner);
    _understanding = new QLabel(_understanding_card);
    _understanding->setWordWrap(true);
    _understanding_card->add(_understanding);
    _solution_card = new Card(QStringLiteral("📋 الحل"), inner);
    _solution_rows = new QVBoxLayout();
    _solution_card->add(_solution_rows);
    cards->addWidget(_understanding_card, 2);
    cards->addWidget(_solution_card, 3);
    _understanding_card->hide();
    _solution_card->hide();
    column->addLayout(cards);

    _timeline = new TimelineList(inner);
    column->addWidget(_timeline, 1);

    scroll->setWidget(inner);
    return scroll;
}

QWidget* MainWindow::_build_sidebar() {
    auto* sidebar = new QFrame();
    sidebar->setObjectName(QStringLiteral("Sidebar"));
    // Sets the least and the greatest width at once, so minimumWidth() returns 240 when
    // _fit_player_column counts the sidebar.
    sidebar->setFixedWidth(SIDEBAR_WIDTH);
    sidebar->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(8, 12, 8, 12);

    auto* title = new QLabel(QStringLiteral("🧠 QIRVANO"), sidebar);
    title->setObjectName(QStringLiteral("Title"));
    title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    title->setStyleSheet(QStringLiteral("font-size:16px; font-weight:700;"));
    column->addWidget(title);

    _lesson_title = new QLabel(sidebar);
    _lesson_title->setWordWrap(true);
    _lesson_title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    _lesson_title->setStyleSheet(QStringLiteral(
        "color:#58A6FF;font-size:15px;font-weight:800;padding:7px 9px;margin-top:4px;"
        "background:rgba(79,140,255,0.12);border:1px solid rgba(79,140,255,0.35);"
        "border-radius:9px;"));
    _lesson_title->hide();
    column->addWidget(_lesson_title);
    column->addSpacing(8);

    _history = new QListWidget(sidebar);
    _history->setObjectName(QStringLiteral("Sidebar"));
    _history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _history->setTextElideMode(Qt::ElideRight);
    column->addWidget(_history, 1);

    _theme_button = new QPushButton(sidebar);
    _language_button = new QPushButton(sidebar);
    _settings_button = new QPushButton(QStringLiteral("⚙️ الإعدادات"), sidebar);
    // An explicit hide() holds when the window is shown later, so these buttons do not come up
    // with it. Further down, show() takes that back for the settings button.
    for (QPushButton* b : {_theme_button, _language_button, _settings_button}) {
        b->setObjectName(QStringLiteral("SidebarItem"));
        b->hide();
        column->addWidget(b);
    }
    // A dialog no one can open is no setting at all: the settings button is the one way to
    // the narration and the other settings, so it shows.
    _settings_button->setCursor(Qt::PointingHandCursor);
    // A style sheet's text alignment follows the layout direction: "left" is the leading edge,
    // the right one in this right-to-left sidebar.
    _settings_button->setStyleSheet(QStringLiteral("#SidebarItem { text-align: left; }"));
    _settings_button->show();
    _theme_button->setText(settings.theme == u"dark" ? QStringLiteral("🌙 Dark")
                                                     : QStringLiteral("☀️ Light"));
    // The caption names the language a click changes to: it reads English while Arabic is in use.
    // _toggle_language writes it by the same rule.
    _language_button->setText(settings.language == u"ar" ? QStringLiteral("🌐 English")
                                                         : QStringLiteral("🌐 العربية"));
    return sidebar;
}

// Fills the list from the top: a note about a damaged history if there is one, the fixed note,
// then up to 30 earlier problems. Only the problem rows store an id under Qt::UserRole, and
// _on_history_click ignores an item without one. The fixed note needs no database, so it also
// shows when the query fails.
void MainWindow::_load_history() {
    _history->clear();

    // The pupil's earlier problems are gone from the list: say why, above everything else.
    if (_db && !_db->damaged_copy().isEmpty()) {
        auto* damaged_item = new QListWidgetItem(_history);
        damaged_item->setFlags(Qt::NoItemFlags);
        auto* damaged = new QLabel(HISTORY_DAMAGED);
        damaged->setObjectName(QStringLiteral("HistoryDamagedNote"));
        damaged->setWordWrap(true);
        damaged->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        damaged->setStyleSheet(QStringLiteral(
            "color:#FFD166;font-size:13px;font-weight:700;padding:8px;"
            "background:rgba(255,209,102,0.10);border:1px solid rgba(255,209,102,0.45);"
            "border-radius:9px;"));
        // Room for the sentence's lines in the narrowest sidebar.
        damaged->setMinimumHeight(100);
        damaged_item->setSizeHint(QSize(0, 100 + 24));  // the list pads each row by 12
        _history->setItemWidget(damaged_item, damaged);
    }

    auto* note_item = new QListWidgetItem(_history);
    // Without flags the row is neither enabled nor selectable and only holds room for the note
    // widget. Its height of 575 leaves 8 px beyond the note's minimum of 567; the two numbers have
    // to be changed together.
    note_item->setFlags(Qt::NoItemFlags);
    note_item->setSizeHint(QSize(0, 575));
    auto* note = new QFrame(_history->viewport());
    note->setObjectName(QStringLiteral("SidebarNote"));
    note->setMinimumHeight(567);
    note->setLayoutDirection(Qt::RightToLeft);
    note->setStyleSheet(
        QStringLiteral("#SidebarNote{background:rgba(18,31,61,0.94);border:1px solid #2B416F;"
                       "border-radius:14px;}"));
    auto* column = new QVBoxLayout(note);
    column->setContentsMargins(15, 18, 15, 18);
    column->setSpacing(16);
    auto* dua = new QLabel(
        QStringLiteral("إن أصبت فمن الله وحده، وإن أخطأت فمن نفسي والشيطان، والله ورسوله بريئان."),
        note);
    dua->setWordWrap(true);
    dua->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    dua->setStyleSheet(QStringLiteral("color:#FFD166;font-size:15px;font-weight:800;"));
    column->addWidget(dua);
    auto* divider = new QFrame(note);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:#334D80;"));
    column->addWidget(divider);
    auto* about = new QLabel(
        QStringLiteral(
            "هذا البرنامج ثمرة جهد شخصي، صُمّم بهدف الفائدة وتيسير العمل. فإن وفقت في تقديم ما "
            "ينفع المستخدمين فذلك بفضل الله وتوفيقه، وإن وُجد فيه نقص أو خطأ فهو مني، وأسأل الله "
            "أن يجعل فيه الخير والنفع للجميع."),
        note);
    about->setWordWrap(true);
    about->setStyleSheet(QStringLiteral("color:#D8E5FA;font-size:13px;font-weight:600;"));
    column->addWidget(about);
    column->addStretch();
    auto* credit = new QLabel(QStringLiteral("QIRVANO\nمعلّم الرياضيات بالعربية"), note);
    credit->setAlignment(Qt::AlignCenter);
    credit->setWordWrap(true);
    credit->setMinimumHeight(205);
    credit->setStyleSheet(QStringLiteral(
        "color:#62D9FF;font-size:12px;font-weight:800;background:rgba(79,140,255,0.12);"
        "border:1px solid rgba(98,217,255,0.35);border-radius:9px;padding:9px;"));
    column->addWidget(credit);
    _history->setItemWidget(note_item, note);

    if (!_db) return;
    try {
        const QList<Row> rows = _db->get_recent(30);
        // A row is one line of the sidebar: a text wider than the list is cut with "…" and
        // shown whole in its tooltip, so the sidebar never scrolls sideways.
        const int room = _history->viewport()->width() > 0
                             ? std::min(_history->viewport()->width(), HISTORY_ROW_WIDTH)
                             : HISTORY_ROW_WIDTH;
        // HISTORY_ROW_WIDTH is 240 - 16 - 16 - 24 - 12 = 172 and caps the room for a row: a
        // viewport of 200 px gives 172, one of 150 gives 150, and a width of 0 falls back to 172.
        for (const Row& row : rows) {
            // simplified() turns line breaks and runs of blanks into single spaces, so a problem
            // of several lines still makes one row. The stored text is not lost by this: a click
            // fetches it again through the id kept below.
            const QString full = row.value(QStringLiteral("raw_text")).toString().simplified();
            auto* item = new QListWidgetItem(
                _history->fontMetrics().elidedText(full, Qt::ElideRight, room), _history);
            item->setToolTip(breakable(math_text::isolated_math(full), 40));
            item->setData(Qt::UserRole, row.value(QStringLiteral("id")));
        }
        LOGGER.debug(QStringLiteral("History list shows %1 earlier problems").arg(rows.size()));
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("History database unavailable: %1").arg(what_of(e)));
    }
}

// ---- theme and language ----

void MainWindow::_apply_theme() {
    settings.theme = QStringLiteral("dark");
    if (QApplication* app = gui_app()) apply_theme(*app, settings.theme);
    _show_theme_name();
}

void MainWindow::_show_theme_name() {
    _theme_button->setText(settings.theme == u"dark" ? QStringLiteral("🌙 Dark")
                                                     : QStringLiteral("☀️ Light"));
}

void MainWindow::_toggle_theme() {
    settings.theme = settings.theme == u"dark" ? QStringLiteral("light") : QStringLiteral("dark");
    _apply_theme();
    _save_settings();
}

void MainWindow::_toggle_language() {
    // _retranslate writes to the buttons of the solve page, so these have to exist first. A
    // language other than "ar" changes to "ar", so two clicks lead back only from "ar" or "en".
    _ensure_built();
    settings.language = settings.language == u"ar" ? QStringLiteral("en") : QStringLiteral("ar");
    _language_button->setText(settings.language == u"ar" ? QStringLiteral("🌐 English")
                                                         : QStringLiteral("🌐 العربية"));
    _save_settings();
    _retranslate();
}

void MainWindow::_retranslate() {
    const bool en = _english();
    setWindowTitle(QStringLiteral("QIRVANO"));
    // During a solve the button is disabled and shows the working text, which must not be
    // overwritten. _set_busy(false) later writes the normal caption in the language set by then.
    if (_solve_button->isEnabled())
        _solve_button->setText(en ? QStringLiteral("🧮 Solve & Explain")
                                  : QStringLiteral("🧮 حل وشرح"));
    _cancel_button->setText(en ? QStringLiteral("❌ Cancel") : QStringLiteral("❌ إلغاء"));
    _export_button->setText(en ? QStringLiteral("📹 Export Video")
                               : QStringLiteral("📹 تصدير فيديو"));
    _settings_button->setText(en ? QStringLiteral("⚙️ Settings")
                                 : QStringLiteral("⚙️ الإعدادات"));
    _fit_player_column();  // the page's buttons are as wide as their words
}

void MainWindow::_open_settings() {
    _ensure_built();
    settings.read_keys_from_store();
    SettingsDialog dialog(settings, this);
    // When the dialog is cancelled nothing is saved from here and the player keeps its voice.
    if (dialog.exec() != QDialog::Accepted) return;
    _save_settings();
    _player->set_voice_settings(settings.voice_enabled, settings.voice_name);
}

// ---- pages ----

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    _fit_player_column();
}

// Chooses between the player's full and compact controls. It works out the most width the splitter
// could give the player, with the other visible columns at their least, and compares that with
// what the full controls need. The position of the splitter's handles plays no part, so dragging
// one does not by itself switch the controls.
void MainWindow::_fit_player_column() {
    if (!_splitter || !_player || !_player_panel->isVisibleTo(this)) return;
    int room = _splitter->width();
    int columns = 0;
    for (int i = 0; i < _splitter->count(); ++i) {
        QWidget* column = _splitter->widget(i);
        // isVisibleTo(this) asks whether the column has been hidden within the window, so it gives
        // the right answer even before the window itself is on the screen.
        if (!column->isVisibleTo(this)) continue;
        ++columns;
        // A fixed width (the sidebar's) counts as the least one, as the splitter counts it.
        if (column != _player_panel)
            room -= std::max(column->minimumWidth(), column->minimumSizeHint().width());
    }
    // With a splitter of 1400 px, 400 for the page, 240 for the sidebar and two handles of 5 px,
    // 750 remain. The panel's margins of 10 and 8 take that to 732, so the player turns compact
    // when full_least_width() is 733 or more.
    room -= (columns - 1) * _splitter->handleWidth();
    const QMargins around = _player_panel->layout()->contentsMargins();
    room -= around.left() + around.right();
    _player->set_compact(room < _player->full_least_width());
}

void MainWindow::_go_to_solve() {
    _ensure_built();
    _pages->setCurrentIndex(1);
    _player_panel->show();
    if (!_player_panel_placed) {
        // The column first appears in the proportions it was designed with; later the splitter
        // keeps what the pupil made of it.
        _player_panel_placed = true;
        _splitter->setSizes(DESIGNED_COLUMNS);
    }
    // Has to follow show(), because _fit_player_column does nothing while the column is hidden.
    _fit_player_column();
    showMaximized();
    statusBar()->showMessage(READY_FOR_PROBLEM);
}

void MainWindow::_go_to_lessons() {
    // Switches the page and resets the title, the hint and the input. A running worker, the stored
    // package and the result cards are not touched here; closeEvent calls _reset_algebra_lesson
    // for them first.
    _ensure_built();
    _pages->setCurrentIndex(0);
    _player_panel->hide();
    _set_current_lesson_title(QString());
    statusBar()->showMessage(CHOOSE_LESSON);
    _input->clear();
    _set_lesson_input_hint();
    showMaximized();
}

void MainWindow::_set_current_lesson_title(const QString& title) {
    // A title made only of blanks counts as empty and hides the label, so no empty frame stays in
    // the sidebar.
    const QString t = title.trimmed();
    _lesson_title->setText(t);
    _lesson_title->setVisible(!t.isEmpty());
}

void MainWindow::_set_lesson_input_hint(const QString& lesson_key) {
    _ensure_built();
    if (QPushButton* caret = _keys_by_symbol.value(QStringLiteral("^"))) {
        // In basic_equations the "^" key becomes a fraction key that inserts ÷; for any other
        // lesson key it is put back completely. Both branches set the same four things, caption,
        // tooltip, inserted text and font, so nothing of one lesson is left over in the next.
        if (lesson_key == u"basic_equations") {
            caret->setText(QStringLiteral("ب\n─\nم"));
            caret->setToolTip(QStringLiteral("إدراج القسمة: البسط ÷ المقام"));
            caret->setProperty("insert_symbol", QStringLiteral("÷"));
            caret->setFont(keypad_font(8));
        } else {
            caret->setText(QStringLiteral("^"));
            caret->setToolTip(QStringLiteral("إدراج ^"));
            caret->setProperty("insert_symbol", QStringLiteral("^"));
            caret->setFont(keypad_font(12));
        }
    }
    const QString hint = lesson_hints().value(lesson_key);
    _hint_label->setText(hint);
    _hint_label->setVisible(!hint.isEmpty());
}

void MainWindow::_clear_solution_rows() {
    // takeAt(0) hands over the layout item, which has to be deleted here, but not the widget in
    // it. deleteLater waits for the event loop, so the widget is hidden first; otherwise the old
    // row could still be seen beside the new ones.
    while (QLayoutItem* item = _solution_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void MainWindow::_reset_algebra_lesson() {
    _ensure_built();
    // Comes first because it cuts off a running worker, whose result could otherwise fill the page
    // again. It only hides the result cards; the lines below also remove their text and rows.
    _on_cancel();
    _current_package.reset();
    _understanding->clear();
    _clear_solution_rows();
    _understanding_card->hide();
    _solution_card->hide();
    _timeline->set_steps({});
    _status_label->clear();
    _set_current_lesson_title(QString());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    _ensure_built();
    if (_exporting) {
        // The export walks the player's frames; the window stays until it has finished.
        event->ignore();
        return;
    }
    // In an inline lesson the window's close button means "back to the catalogue": the lesson is
    // reset and the event ignored. _current_lesson is empty after that, so the next close passes
    // this test and really closes the window.
    if (_INLINE_ALGEBRA_LESSONS().contains(_current_lesson)) {
        _reset_algebra_lesson();
        _current_lesson.clear();
        _go_to_lessons();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// ---- catalogue ----

void MainWindow::_show_grade(const QString& grade) {
    // The first grade's cards exist from the start, while the others are made with the hidden
    // parts. Without this call, an early click on another grade would find no cards and show the
    // notice.
    if (grade != FIRST_GRADE) _ensure_built();
    _lesson_scroll->setUpdatesEnabled(false);
    // A guard, because the function also returns early for an empty grade; the view would stay
    // frozen if updates were not turned on again there.
    const auto back = qScopeGuard([this] {
        _lesson_scroll->setUpdatesEnabled(true);
        _lesson_scroll->update();
    });
    _current_grade = grade;
    // A click has already toggled the checkable button by itself. Setting each button from its key
    // undoes that, so the shown grade stays checked when its button is clicked a second time.
    for (auto it = _grade_buttons.constBegin(); it != _grade_buttons.constEnd(); ++it)
        it.value()->setChecked(it.key() == grade);

    // Only the layout's items are deleted. The cards and the notice remain children of _card_area
    // and are placed again when needed; once out of the grid they would still be visible, hence
    // hide().
    while (QLayoutItem* item = _card_grid->takeAt(0)) {
        if (QWidget* w = item->widget()) w->hide();
        delete item;
    }
    QList<LessonCard*> shown;
    for (LessonCard* card : _cards_in_order)
        if (_lesson_cards.value(card->title).second == grade) shown.append(card);
    if (shown.isEmpty()) {
        _card_grid->addWidget(_empty_notice, 0, 0, 1, 2);
        _empty_notice->show();
        return;
    }
    _empty_notice->hide();
    // Two cards to a row: five of them land at (0,0), (0,1), (1,0), (1,1) and (2,0). The area is
    // laid out right to left, so column 0 is at the right.
    for (int i = 0; i < shown.size(); ++i) {
        _card_grid->addWidget(shown[i], i / 2, i % 2);
        shown[i]->show();
    }
}

void MainWindow::_on_lesson_clicked(const QString& title) {
    _ensure_built();
    // An entry leads one of two ways: a window_class has its opener called by name, an inline_key
    // turns into _current_lesson and brings up the solve page. The window class is tested first
    // and wins if both are set; an entry with neither, or an unknown title, does nothing.
    const LessonEntry* entry = find_lesson(title);
    if (!entry) return;
    if (!entry->window_class.isEmpty()) {
        // No inline key may stay behind, or closeEvent and the solver hint would still act for the
        // lesson opened before.
        _current_lesson.clear();
        // A direct connection runs the opener within this call, so with the openers below it
        // returns only after the lesson's dialog has closed. The name must be that of a slot or a
        // Q_INVOKABLE method, since invokeMethod sees no others.
        QMetaObject::invokeMethod(this, entry->opener.toLatin1().constData(), Qt::DirectConnection);
        return;
    }
    if (!entry->inline_key.isEmpty()) {
        _current_lesson = entry->inline_key;
        _set_current_lesson_title(title);
        _set_lesson_input_hint(entry->inline_key);
        _go_to_solve();
    }
}

void MainWindow::_open_lesson_window(const QString& window_class) {
    // Looks up the lesson's name for error messages by its window class. The first matching entry
    // is taken, and a class that is not in the catalogue opens nothing.
    for (const LessonEntry& e : lesson_catalogue())
        if (e.window_class == window_class) {
            _show_lesson_dialog(e.error_name, window_class);
            return;
        }
}

// Each of these openers stands for one window class. _on_lesson_clicked calls an opener by the
// name written in the catalogue entry, which the compiler cannot check, so a rename here has to be
// made there too.
void MainWindow::_open_whole_numbers() {
    _open_lesson_window(QStringLiteral("WholeNumbersDialog"));
}
void MainWindow::_open_integers() { _open_lesson_window(QStringLiteral("IntegersDialog")); }
void MainWindow::_open_number_questions() {
    _open_lesson_window(QStringLiteral("NumberQuestionsDialog"));
}
void MainWindow::_open_integer_ordering() {
    _open_lesson_window(QStringLiteral("IntegerOrderingDialog"));
}
void MainWindow::_open_number_line_operations() {
    _open_lesson_window(QStringLiteral("NumberLineOperationsDialog"));
}
void MainWindow::_open_signed_multiplication() {
    _open_lesson_window(QStringLiteral("SignedMultiplicationDialog"));
}
void MainWindow::_open_exponents() { _open_lesson_window(QStringLiteral("ExponentsDialog")); }
void MainWindow::_open_determinants() { _open_lesson_window(QStringLiteral("DeterminantsDialog")); }
void MainWindow::_open_interval() { _open_lesson_window(QStringLiteral("IntervalDialog")); }
void MainWindow::_open_inequality() { _open_lesson_window(QStringLiteral("InequalityDialog")); }
void MainWindow::_open_trig_ratios() { _open_lesson_window(QStringLiteral("TrigRatiosDialog")); }
void MainWindow::_open_trigonometry() { _open_lesson_window(QStringLiteral("TrigonometryDialog")); }
void MainWindow::_open_compound_angles() {
    _open_lesson_window(QStringLiteral("CompoundAnglesDialog"));
}
void MainWindow::_open_unique_trig_ratios() {
    _open_lesson_window(QStringLiteral("UniqueTrigRatiosDialog"));
}
void MainWindow::_open_derivative_product() {
    _open_lesson_window(QStringLiteral("DerivativeProductDialog"));
}
void MainWindow::_open_fraction_calculator() {
    _open_lesson_window(QStringLiteral("FractionCalculatorDialog"));
}
void MainWindow::_open_coordinate_geometry() {
    _open_lesson_window(QStringLiteral("CoordinateGeometryDialog"));
}
void MainWindow::_open_coord_picker() { _open_lesson_window(QStringLiteral("CoordPickerDialog")); }
void MainWindow::_open_linear_graph() { _open_lesson_window(QStringLiteral("LinearGraphDialog")); }
void MainWindow::_open_equation_dialog() { _open_lesson_window(QStringLiteral("EquationDialog")); }
void MainWindow::_open_surface_area() { _open_lesson_window(QStringLiteral("SurfaceAreaDialog")); }

// ---- lesson host ----

void MainWindow::_show_lesson_dialog(const QString& lesson_name, const QString& window_class) {
    // A QPointer turns null when the dialog is destroyed, so the handler below can tell whether
    // something is left to put away. It is also still null when create() throws, as it does for an
    // unknown class.
    QPointer<QDialog> dialog;
    try {
        dialog = LessonRegistry::instance().create(window_class, this);
        _maximize_lesson_dialog(dialog);
        // Blocks until the pupil closes the lesson, which is why the fitting comes before it.
        // Afterwards the window is handed to dispose_closed_lesson instead of being deleted at
        // once, since a thread it owns may still be ending.
        dialog->exec();
        dispose_closed_lesson(dialog);
    } catch (const std::exception& e) {
        // A failure after create() leaves a finished window that may already be on the screen. It
        // is hidden first, so that the message box does not appear behind or beside it.
        if (dialog) {
            dialog->hide();
            dispose_closed_lesson(dialog);
        }
        LOGGER.exception(QStringLiteral("Failed to open lesson: %1").arg(lesson_name), e);
        QMessageBox::critical(this, QStringLiteral("تعذر فتح الدرس"),
                              QStringLiteral("تعذر فتح درس «") + lesson_name +
                                  QStringLiteral("» دون إغلاق البرنامج.\n") +
                                  QStringLiteral("يمكنك العودة للقائمة وتجربة درس آخر."));
    }
}

void MainWindow::_maximize_lesson_dialog(QDialog* dialog) { maximize_lesson_dialog(dialog); }

void MainWindow::_make_lesson_layout_responsive(QWidget* dialog, const QRect& available) {
    make_lesson_layout_responsive(dialog, available);
}

// ---- input ----

void MainWindow::_on_input_auto_space() {
    _ensure_built();
    // setPlainText below emits textChanged and so enters this slot again; the flag ends that inner
    // call at once.
    if (_respacing) return;
    const QString old_text = _input->toPlainText();
    const QString new_text = respace_problem_text(old_text, _current_lesson == u"gcf");
    // Text that is already spaced is left alone, because setPlainText discards the undo history
    // and moves the cursor to the start.
    if (new_text != old_text) {
        // Qt counts cursor positions in UTF-16 units, the remapping in code points: if the first
        // character takes two units, as an italic mathematical x does, unit 3 is code point 2. The
        // position has to be read before setPlainText resets it.
        const qsizetype old_pos =
            text::utf16_to_cp_index(old_text, _input->textCursor().position());
        _respacing = true;
        _input->setPlainText(new_text);
        _respacing = false;
        qsizetype pos = arabic_display::_remap_cursor(old_text, new_text, old_pos);
        // Keeps the position inside the new text; setPosition does not accept one beyond the end.
        pos = std::min(pos, text::cp_length(new_text));
        QTextCursor cursor = _input->textCursor();
        cursor.setPosition(static_cast<int>(text::cp_to_utf16_index(new_text, pos)));
        _input->setTextCursor(cursor);
    }
    if (_input->alignment() != Qt::AlignHCenter) {
        // A change of format also emits textChanged, which the blocker keeps from running this
        // slot again. The whole text is selected with a separate cursor, and merging changes only
        // the paragraphs' alignment.
        const QSignalBlocker block(_input);
        QTextCursor keep = _input->textCursor();
        QTextCursor all(_input->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(format);
        _input->setTextCursor(keep);
    }
}

// ---- solving ----

void MainWindow::_set_busy(bool busy) {
    // The cancel button is left enabled, as it is the way to end a solve early. The field is
    // locked so that the pupil does not edit the problem while it is being solved.
    _solve_button->setEnabled(!busy);
    _input->setEnabled(!busy);
    if (busy)
        _solve_button->setText(_english() ? QStringLiteral("⏳ Working…")
                                          : QStringLiteral("⏳ جاري…"));
    else
        _solve_button->setText(_english() ? QStringLiteral("🧮 Solve & Explain")
                                          : QStringLiteral("🧮 حل وشرح"));
}

void MainWindow::_on_solve() {
    _ensure_built();
    // A text of blanks alone is treated like an empty one: the pupil gets a message and no worker
    // starts.
    const QString text = _input->toPlainText().trimmed();
    if (text.isEmpty()) {
        if (_english())
            QMessageBox::information(this, QStringLiteral("Notice"),
                                     QStringLiteral("Please enter a problem"));
        else
            QMessageBox::information(this, QStringLiteral("تنبيه"),
                                     QStringLiteral("الرجاء إدخال مسألة"));
        return;
    }
    _start_solve(text);
}

void MainWindow::_start_solve(const QString& text) {
    _ensure_built();
    // Kept for error messages, which quote what the pupil typed when the package brings no problem
    // text of its own. The text need not be what the field shows, since _on_history_click passes
    // the stored one.
    _last_typed = text;
    _set_busy(true);
    _status_label->setText(QStringLiteral("⏳ جاري تحليل المسألة…"));
    statusBar()->showMessage(QStringLiteral("جاري المعالجة…"));
    _understanding_card->hide();
    _solution_card->hide();
    _player->clear();
    _player->set_enabled(false);

    const QString hint = solver_hint_for_lesson(_current_lesson);
    auto* worker = new SolveWorker(text, settings, this, hint);
    // Connected before start(), so that no early report is lost. Signals emitted from the worker's
    // run() are queued by Qt to the window's thread, where the slots may touch widgets.
    connect(worker, &SolveWorker::state_changed, this, &MainWindow::_on_state_changed);
    connect(worker, &SolveWorker::result_ready, this, &MainWindow::_on_result);
    // The worker deletes itself once it has ended. _worker is a guarded pointer and becomes null
    // then, so _on_cancel finds nothing to interrupt.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    _worker = worker;
    worker->start();
}

void MainWindow::_on_state_changed(const QString& state, const QString& message) {
    if (_exporting) {
        // Only the latest state is kept; one that was already held back is replaced.
        _deferred_state = std::make_pair(state, message);
        return;
    }
    // An error report quotes the pupil's text, not the reader's internal form.
    const QString shown = math_text::isolated_math(
        state == u"error" ? screen_text::shown_error(message, _last_typed) : message);
    _status_label->setText(breakable(shown));
    statusBar()->showMessage(shown);
}

void MainWindow::_on_result(const SolvePackage& package) {
    if (_exporting) {
        // Showing the result now would load new steps into the player whose frames the export is
        // still walking. The package waits until _on_export_video passes it on.
        _deferred_result = package;
        return;
    }
    _current_package = package;
    // Comes before the branch, so that the field and the solve button are usable again after an
    // error too.
    _set_busy(false);
    if (package.status == u"error") {
        // Nothing of the previous problem stays on the page beside the error.
        _clear_solution_page();
        // The text to quote comes from the first source present: the problem as read, the
        // solution's own problem, or, when the package has neither, what was passed to
        // _start_solve.
        const QString typed = package.problem ? package.problem->raw_text
                                              : (package.solution ? package.solution->problem
                                                                  : _last_typed);
        _status_label->setText(breakable(
            QStringLiteral("❌ ") +
            math_text::isolated_math(screen_text::shown_error(package.message, typed))));
        return;
    }
    _display_solution(package);
    if (package.solution) _player->load_solution(*package.solution, true);
    const QString ready = QStringLiteral("✅ جاهز — شاهد الشرح في المشغل");
    _status_label->setText(ready);
    statusBar()->showMessage(ready);
}

void MainWindow::_display_solution(const SolvePackage& package) {
    if (!package.solution) return;
    const Solution& solution = *package.solution;
    // Two languages are at work: the interface's chooses the labels, the problem's chooses the
    // notation. An Arabic problem in an English interface gets the label "Type" but keeps Arabic
    // letters in its formulas.
    const bool en = _english();
    // What the pupil reads is made from the records here: Arabic names, display notation and
    // Arabic letters for an Arabic problem.
    const bool arabic = solution.language != u"en";
    // For an integral with the expression 2x whose first step starts from ∫2x dx, the card shows
    // the latter. If that step has no ∫, or there are no steps, the plain expression stays.
    QString expression;
    if (package.problem) {
        // Shapes, data and stories are read from words; their reader's text is no formula.
        static const QSet<QString> worded = {QStringLiteral("geometry"),
                                             QStringLiteral("statistics"),
                                             QStringLiteral("word_problem")};
        expression = worded.contains(solution.problem_type)
                         ? package.problem->raw_text
                         : screen_text::shown(package.problem->expression, arabic);
        // What an integral asks is the integral itself, its limits included, as its first
        // step writes it; the expression alone names only the integrand.
        if (solution.sub_type.contains(QStringLiteral("integral")) && !solution.steps.isEmpty() &&
            solution.steps.front().equation_before.contains(u'∫'))
            expression = screen_text::shown(solution.steps.front().equation_before, arabic);
    }
    // A line may break after the drawn sign of an integral, away from what it integrates: such
    // an expression has a line of its own.
    const QString before_expression = screen_text::shown_limits_in(expression).isEmpty()
                                          ? QStringLiteral(": ")
                                          : QStringLiteral(":\n");
    set_label_text(_understanding,
                   (en ? QStringLiteral("Type") : QStringLiteral("النوع")) + QStringLiteral(": ") +
                       screen_text::type_name(solution.problem_type, en) + QStringLiteral("\n") +
                       (en ? QStringLiteral("Expression") : QStringLiteral("التعبير الرياضي")) +
                       before_expression + breakable(math_text::isolated_math(expression)));
    _understanding_card->show();

    // The rows of the previous solution go first, since the new ones are added to the same layout.
    // The answer gets a row each time, the verification only when there is text for it.
    _clear_solution_rows();
    _solution_rows->addWidget(new InfoRow(
        en ? QStringLiteral("Final Answer") : QStringLiteral("الإجابة النهائية"),
        screen_text::shown_answer(solution.final_answer, solution.problem_type, arabic),
        _solution_card));
    if (!solution.verification.isEmpty())
        _solution_rows->addWidget(new InfoRow(
            en ? QStringLiteral("Verification") : QStringLiteral("التحقق"),
            screen_text::shown_verification(solution.verification, solution.verification_ok,
                                            arabic),
            _solution_card));
    _solution_card->show();

    // One row for each step, in the same order. _on_step_changed finds a row by its position
    // alone, so leaving a step out here would shift the selection for those after it.
    QList<TimelineRow> rows;
    for (const SolutionStep& step : solution.steps)
        rows.append({step.step, screen_text::shown(step.explanation, arabic),
                     op_color(step.operation)});
    _timeline->set_steps(rows);
}

void MainWindow::_clear_solution_page() {
    _player->clear();
    _player->set_enabled(false);
    // Hidden but not emptied: _display_solution writes both cards anew before it shows them again.
    _understanding_card->hide();
    _solution_card->hide();
    _timeline->set_steps({});
}

void MainWindow::_on_step_changed(int step) {
    // Steps count from 1 and rows from 0, so step 3 selects row 2. A step of 0 or less has no row
    // and is ignored.
    if (step < 1) return;
    _timeline->select(step - 1);
    // The page scrolls too, so that the row being played is on the screen, not only in the
    // timeline's own view.
    if (step - 1 < _timeline->items().size()) {
        // The search starts at the timeline's parent, so it finds the scrolling solve page and not
        // a view belonging to the timeline itself. The 8 keeps that many pixels free above and
        // below the row.
        for (QWidget* up = _timeline->parentWidget(); up; up = up->parentWidget()) {
            if (auto* page = qobject_cast<QScrollArea*>(up)) {
                page->ensureWidgetVisible(_timeline->items()[step - 1], 0, 8);
                break;
            }
        }
    }
}

void MainWindow::_on_cancel() {
    _ensure_built();
    if (_worker) {
        // The request only sets a flag that the worker has to look at, so the thread may run on
        // for a while. Its two reports are disconnected to keep what it emits from here on off the
        // page; finished stays connected and still deletes the worker.
        _worker->requestInterruption();
        disconnect(_worker.data(), &SolveWorker::result_ready, this, &MainWindow::_on_result);
        disconnect(_worker.data(), &SolveWorker::state_changed, this,
                   &MainWindow::_on_state_changed);
        _worker = nullptr;
    }
    // Without a package _on_export_video answers that nothing has been solved, so a cancelled
    // problem cannot be exported.
    _current_package.reset();
    _clear_solution_page();
    _status_label->clear();
    statusBar()->showMessage(QStringLiteral("جاهز — اكتب مسألة جديدة"));
    _set_busy(false);
    _input->clear();
    _input->setFocus();
}

void MainWindow::_on_history_click(QListWidgetItem* item) {
    _ensure_built();
    if (!item) return;
    const QVariant id = item->data(Qt::UserRole);
    if (!id.isValid() || id.isNull() || !_db) return;
    std::optional<Row> row;
    // The entry is fetched before the page changes, so one that is missing or cannot be read
    // leaves the window as it was.
    try {
        row = _db->get_by_id(id.toLongLong());
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("History entry unavailable: %1").arg(what_of(e)));
        return;
    }
    if (!row) return;
    const QString raw = row->value(QStringLiteral("raw_text")).toString();
    _go_to_solve();
    // This fires _on_input_auto_space, so the field may show the problem respaced, while the
    // solver below gets it exactly as stored.
    _input->setPlainText(raw);
    _start_solve(raw);
}

// ---- export ----

void MainWindow::_on_export_progress(int stage, int done, int total) {
    QString detail;
    // The narration count is shown raised by one: done 0 of 5 reads 1 / 5. Frames are shown as
    // counted: done 0 of 5 reads 0 / 5. Encoding and sound have no count.
    switch (static_cast<ExportStage>(stage)) {
        case ExportStage::Narration:
            detail = QStringLiteral("تجهيز الصوت %1 / %2").arg(done + 1).arg(total);
            break;
        case ExportStage::Frames:
            detail = QStringLiteral("التقاط الإطارات %1 / %2").arg(done).arg(total);
            break;
        case ExportStage::Encoding:
            detail = QStringLiteral("ترميز الفيديو");
            break;
        case ExportStage::Sound:
            detail = QStringLiteral("دمج الصوت");
            break;
    }
    const QString message = EXPORT_BUSY + QStringLiteral(" (") + detail + QStringLiteral(")");
    _status_label->setText(message);
    statusBar()->showMessage(message);
}

void MainWindow::_on_export_video() {
    _ensure_built();
    // Three things end the export before it begins: another one still running, no solved problem,
    // and a player without frames. The first is dropped silently, as its progress is already on
    // the status line.
    if (_exporting) return;
    if (!_current_package || !_current_package->solution) {
        QMessageBox::information(this, QStringLiteral("تنبيه"),
                                 QStringLiteral("لم يتم حل أي مسألة بعد"));
        return;
    }
    if (_player->frames().isEmpty()) {
        const QString message = QStringLiteral("⚠️ ") + NO_STEPS_TO_EXPORT;
        _status_label->setText(message);
        statusBar()->showMessage(message);
        QMessageBox::information(this, QStringLiteral("تنبيه"), NO_STEPS_TO_EXPORT);
        return;
    }
    QString path;
    try {
        const QString folder = paths::export_dir();
        // mkpath also succeeds when the folder exists. A failure is thrown, so that it is logged
        // and reported in the same handler as a failed rendering.
        if (!QDir().mkpath(folder))
            throw ValueError(QStringLiteral("Cannot create the exports folder ") + folder);
        path = unique_export_path(folder, QDateTime::currentDateTime());

        _status_label->setText(EXPORT_BUSY);
        statusBar()->showMessage(EXPORT_BUSY);
        _exporting = true;
        // While the flag is set, closeEvent refuses to close and the worker's reports are held
        // back. The guard clears it when the try block ends, also by an exception, so that the
        // reports passed on further down are not deferred once more.
        const auto done = qScopeGuard([this] { _exporting = false; });
        _player->render_mp4(path);
    } catch (const std::exception& e) {
        LOGGER.warning(QStringLiteral("Export failed: %1").arg(what_of(e)));
        // A disk that refused the video is named, so the pupil knows what to mend.
        const auto* refused = dynamic_cast<const ExportWriteError*>(&e);
        const QString text = refused ? refused->pupil_text() : EXPORT_FAILED;
        const QString message = QStringLiteral("⚠️ ") + text;
        _status_label->setText(message);
        statusBar()->showMessage(message);
        QMessageBox::warning(this, QStringLiteral("فشل التصدير"), text);
        // An empty path marks the failure, so the success text below is skipped and the error
        // stays on the status line.
        path.clear();
    }
    if (!path.isEmpty()) {
        // A file name or path in Arabic text keeps its own left-to-right order.
        _status_label->setText(breakable(QStringLiteral("✅ تم التصدير: ") +
                                         math_text::isolated(QFileInfo(path).fileName())));
        statusBar()->showMessage(QStringLiteral("✅ تم التصدير: ") + math_text::isolated(path));
    }
    // Reports that came in during the export are shown now, in their order.
    if (_deferred_state) {
        // Each report is copied and its slot emptied before it is passed on, so it cannot come up
        // again after the next export. The state goes before the result, which leaves the result's
        // closing text on the status line.
        const auto [state, message] = *_deferred_state;
        _deferred_state.reset();
        _on_state_changed(state, message);
    }
    if (_deferred_result) {
        const SolvePackage package = *_deferred_result;
        _deferred_result.reset();
        _on_result(package);
    }
}

}  // namespace qirvano
