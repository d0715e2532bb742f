/*
 * Watches a window through an event filter until its first paint event, then queues the given work
 * on a zero timer and deletes the watcher once the work has run.
 */
#include "ui/first_paint.h"

#include <QEvent>
#include <QTimer>

namespace qirvano {

namespace {

class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at once, so later repaints cannot queue the work again.
            watched->removeEventFilter(this);
            // The watcher is the timer's context object and the window's child, so destroying the
            // window first cancels the work.
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work_;
};

}  // namespace

void run_after_first_paint(QWidget* window, std::function<void()> work) {
    new AfterFirstPaint(window, std::move(work));
}

}  // namespace qirvano
