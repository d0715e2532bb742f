// How lesson windows are built, fitted to the screen and scaled down on small screens. The
// main window offers these through its host methods; lessons use them for nested dialogs.
#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace qirvano {

inline constexpr int LESSON_DESIGN_WIDTH = 1440;
inline constexpr int LESSON_DESIGN_HEIGHT = 920;
inline constexpr int LESSON_SCREEN_RESERVE = 16;

// The one factor a lesson window is scaled by for an available screen area: at most 1.0.
double lesson_scale_factor(const QRect& available);

// Every "<number>px" of a style sheet scaled by the factor, rounded half to even, at least 1.
QString scale_style_sheet_pixels(const QString& css, double factor);

// A widget whose property of this name is true keeps its font and its own style sheet when
// its window is scaled down: a card the pupil reads again and again (a lesson's rules) that
// would come out too small to read on a laptop. Its window must leave room for it.
inline constexpr char LESSON_TEXT_SIZE_KEPT[] = "lesson_text_size_kept";

// A dialog whose property of this name holds a pixel size keeps its texts readable when it is
// scaled down: every text size (a style sheet's font-size, a font's point size) is scaled
// like the rest, but none below that size, nor below its own unscaled size when that is
// smaller. The lesson windows set it to the body size of the program's style sheet.
inline constexpr char LESSON_TEXT_FLOOR_PX[] = "lesson_text_floor_px";

// The style sheet scaled as scale_style_sheet_pixels does, except that a font-size of
// n px becomes at least min(n, floor_px).
QString scale_style_sheet_text(const QString& css, double factor, int floor_px);

// Scales the dialog's layouts, sizes, fonts and style-sheet pixels for the area; nothing
// changes when the area holds the design reference. Each font is scaled exactly once, also
// where a child inherits an ancestor's font.
void make_lesson_layout_responsive(QWidget* dialog, const QRect& available);

// Makes the dialog a top-level window, scales it for its screen and, once it shows, gives it
// the screen's available area less its frame.
void maximize_lesson_dialog(QDialog* dialog);

// For a lesson's own nested dialog: fits it through the first ancestor that offers
// _maximize_lesson_dialog (the main window); false when there is none.
bool fit_through_lesson_host(QDialog* nested);

// Deletes a closed lesson window once no thread among its descendants runs any more: every
// opening builds a new window, and one that owns a running narration thread must not go
// before the thread has ended.
void dispose_closed_lesson(QDialog* dialog);

// Lesson window classes by the names the catalogue gives, each built on demand with the
// main window as its only argument. The registry starts empty: the program fills it with
// its lesson windows (register_lesson_windows of the lessons library) before the main window
// opens, so this layer never depends on a lesson.
using LessonFactory = std::function<QDialog*(QWidget* host)>;

class LessonRegistry {
public:
    static LessonRegistry& instance();

    void add(const QString& window_class, LessonFactory factory);
    void remove(const QString& window_class);
    bool contains(const QString& window_class) const;
    QStringList names() const;
    // Builds the window; throws ValueError when no factory is known for the class.
    QDialog* create(const QString& window_class, QWidget* host) const;

private:
    QHash<QString, LessonFactory> factories_;
};

}  // namespace qirvano
