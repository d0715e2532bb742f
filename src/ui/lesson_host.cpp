/*
 * Fits lesson dialogs to the screen, deletes them after closing and keeps the factories that
 * create them. On a small screen one factor shrinks margins, spacing, size limits, fonts and style
 * sheets; the window is placed later, once it is visible and its frame can be measured. Shrinking
 * multiplies the sizes a dialog has at that moment, so it is meant to run once per dialog.
 * Deletion waits for the dialog's worker threads.
 */
#include "ui/lesson_host.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "ui/lesson_lifecycle.h"

namespace qirvano {

namespace {

int R(double v) { return static_cast<int>(text::round_half_even(v)); }

// setGeometry places the client area without title bar and borders, so their thickness is taken
// off first. With a frame of 816x639 at (0,0) and a client area of 800x600 at (8,31), the margins
// are 8, 31, 8 and 8; an available 1920x1040 then gives a client area of 1904x1001.
void fit_to_screen(QDialog* dialog) {
    if (!dialog->isVisible()) return;
    QScreen* screen = dialog->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    const QRect client = dialog->geometry();
    const int left = std::max(0, client.x() - frame.x());
    const int top = std::max(0, client.y() - frame.y());
    const int right = std::max(0, (frame.x() + frame.width()) - (client.x() + client.width()));
    const int bottom = std::max(0, (frame.y() + frame.height()) - (client.y() + client.height()));
    dialog->setWindowState(Qt::WindowNoState);
    dialog->setGeometry(available.x() + left, available.y() + top,
                        std::max(1, available.width() - left - right),
                        std::max(1, available.height() - top - bottom));
}

}  // namespace

double lesson_scale_factor(const QRect& available) {
    const int usable_w = std::max(1, available.width() - LESSON_SCREEN_RESERVE);
    const int usable_h = std::max(1, available.height() - LESSON_SCREEN_RESERVE);
    return std::min(
        {1.0, double(usable_w) / LESSON_DESIGN_WIDTH, double(usable_h) / LESSON_DESIGN_HEIGHT});
}

// At least 1px is written, so a thin border survives: 1px at 0.4 stays 1px, and 20px becomes 8px.
QString scale_style_sheet_pixels(const QString& css, double factor) {
    static const QRegularExpression px(QStringLiteral("([0-9]+(?:\\.[0-9]+)?)px"));
    return text::replace_matches(css, px, [factor](const QRegularExpressionMatch& m) {
        return QString::number(std::max(1, R(m.captured(1).toDouble() * factor))) +
               QStringLiteral("px");
    });
}

QString scale_style_sheet_text(const QString& css, double factor, int floor_px) {
    static const QRegularExpression px(
        QStringLiteral("(font-size\\s*:\\s*)?([0-9]+(?:\\.[0-9]+)?)px"));
    return text::replace_matches(css, px, [factor, floor_px](const QRegularExpressionMatch& m) {
        const double written = m.captured(2).toDouble();
        int scaled = std::max(1, R(written * factor));
        // Only font sizes have the floor, and it never enlarges text. At factor 0.5 with floor 14,
        // a 20px font becomes 14px and a 12px font stays 12px, while 20px of padding becomes 10px.
        if (m.capturedLength(1) > 0)
            scaled = std::max(scaled, static_cast<int>(std::min<double>(written, floor_px)));
        return m.captured(1) + QString::number(scaled) + QStringLiteral("px");
    });
}

void make_lesson_layout_responsive(QWidget* dialog, const QRect& available) {
    if (!dialog) return;
    const double factor = lesson_scale_factor(available);
    if (factor >= 1.0) return;

    QLayout* top = dialog->layout();
    // Otherwise the layout could force its own minimum size on the dialog and keep it larger than
    // the screen.
    if (top) top->setSizeConstraint(QLayout::SetNoConstraint);

    QList<QLayout*> layouts;
    if (top) layouts.append(top);
    layouts += dialog->findChildren<QLayout*>();
    // The top layout is also a child of the dialog, so findChildren can return it again; scaling
    // it twice at 0.5 would turn a margin of 20 into 5.
    QSet<QLayout*> seen;
    for (QLayout* l : layouts) {
        if (seen.contains(l)) continue;
        seen.insert(l);
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(std::max(0, R(m.left() * factor)), std::max(0, R(m.top() * factor)),
                              std::max(0, R(m.right() * factor)),
                              std::max(0, R(m.bottom() * factor)));
        const int spacing = l->spacing();
        // A grid layout reports -1 when its horizontal and vertical spacing differ; such a value
        // is left alone.
        if (spacing >= 0) l->setSpacing(std::max(1, R(spacing * factor)));
    }

    // A dialog without this property gives 0, which means no floor.
    const int floor_px = dialog->property(LESSON_TEXT_FLOOR_PX).toInt();
    // Points at the 96 dots per inch that style-sheet pixels assume.
    const double floor_pt = floor_px * 72.0 / 96.0;
    const QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    // Fonts are read before anything changes: a child that inherits an ancestor's font would
    // otherwise be scaled once for every ancestor already scaled in the walk.
    QHash<QWidget*, QFont> original_fonts;
    for (QWidget* w : widgets) original_fonts.insert(w, w->font());

    for (QWidget* w : widgets) {
        const int min_w = w->minimumWidth();
        // Equal limits mean a fixed width, so both must shrink together to keep it fixed.
        if (min_w > 0 && w->maximumWidth() == min_w)
            w->setFixedWidth(std::max(1, R(min_w * factor)));
        else if (min_w > 0)
            w->setMinimumWidth(std::max(0, R(min_w * factor)));
        const int min_h = w->minimumHeight();
        if (min_h > 0 && w->maximumHeight() == min_h)
            w->setFixedHeight(std::max(1, R(min_h * factor)));
        else if (min_h > 0)
            w->setMinimumHeight(std::max(0, R(min_h * factor)));

        // Skips only the text; the size limits above are already scaled.
        if (w->property(LESSON_TEXT_SIZE_KEPT).toBool()) continue;
        QFont font = original_fonts.value(w);
        // The point size is -1 for a font set in pixels, which is left as it is. A 12pt font at
        // 0.5 with a 14px floor (10.5pt) becomes 10.5pt.
        if (const double points = font.pointSizeF(); points > 0) {
            font.setPointSizeF(std::max({1.0, points * factor, std::min(points, floor_pt)}));
            w->setFont(font);
        }
        const QString css = w->styleSheet();
        if (!css.isEmpty()) w->setStyleSheet(scale_style_sheet_text(css, factor, floor_px));
    }
    const QSize min = dialog->minimumSize();
    dialog->setMinimumSize(std::max(0, R(min.width() * factor)),
                           std::max(0, R(min.height() * factor)));
}

void maximize_lesson_dialog(QDialog* dialog) {
    if (!dialog) return;
    // Changing window flags hides a visible widget, so the dialog should be shown after this call.
    // The zero timer then fits it on the next turn of the event loop.
    dialog->setWindowFlag(Qt::Window, true);
    QScreen* screen = dialog->screen();
    if (!screen && dialog->parentWidget()) screen = dialog->parentWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) make_lesson_layout_responsive(dialog, screen->availableGeometry());
    QPointer<QDialog> guarded(dialog);
    QTimer::singleShot(0, dialog, [guarded] {
        if (guarded) fit_to_screen(guarded);
    });
}

// Destroying a QThread that still runs ends the program, so each finished thread triggers a new
// check and the dialog goes only when none is running.
void dispose_closed_lesson(QDialog* dialog) {
    if (!dialog) return;
    QPointer<QDialog> guarded(dialog);
    const auto delete_when_idle = [guarded] {
        if (guarded && !has_running_threads(guarded)) guarded->deleteLater();
    };
    for (QThread* t : dialog->findChildren<QThread*>())
        if (t->isRunning())
            QObject::connect(t, &QThread::finished, dialog, delete_when_idle, Qt::QueuedConnection);
    // A thread that ended before its connection was made is caught by this later look.
    QMetaObject::invokeMethod(dialog, delete_when_idle, Qt::QueuedConnection);
}

bool fit_through_lesson_host(QDialog* nested) {
    if (!nested) return false;
    for (QObject* o = nested->parent(); o; o = o->parent()) {
        // The host is found by its method signature, so that method must be known to the
        // meta-object under exactly this text. The direct call has fitted the dialog before this
        // returns.
        if (o->metaObject()->indexOfMethod("_maximize_lesson_dialog(QDialog*)") >= 0)
            return QMetaObject::invokeMethod(o, "_maximize_lesson_dialog", Qt::DirectConnection,
                                             Q_ARG(QDialog*, nested));
    }
    return false;
}

LessonRegistry& LessonRegistry::instance() {
    // Created on first use and never deleted, so it can be reached during static initialisation
    // and at exit.
    static LessonRegistry* registry = new LessonRegistry;
    return *registry;
}

void LessonRegistry::add(const QString& window_class, LessonFactory factory) {
    factories_.insert(window_class, std::move(factory));
}

void LessonRegistry::remove(const QString& window_class) { factories_.remove(window_class); }

bool LessonRegistry::contains(const QString& window_class) const {
    return factories_.contains(window_class);
}

QStringList LessonRegistry::names() const { return factories_.keys(); }

QDialog* LessonRegistry::create(const QString& window_class, QWidget* host) const {
    const auto it = factories_.constFind(window_class);
    // An empty factory counts as a missing one, since it cannot be called. Callers get a dialog or
    // a ValueError, never null.
    if (it == factories_.constEnd() || !*it)
        throw ValueError(QStringLiteral("No lesson window is built for ") + window_class);
    QDialog* dialog = (*it)(host);
    if (!dialog)
        throw ValueError(QStringLiteral("The lesson window could not be built: ") + window_class);
    return dialog;
}

}  // namespace qirvano
