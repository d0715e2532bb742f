// The yardstick of the start-up benchmark: the smallest Qt Widgets program, one label in one
// window, printing one line once its window has been painted for the first time.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

// Prints the line on the first turn of the event loop after the window's first paint, when
// the picture has reached the screen.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [] {
                std::puts("window shown");
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("مرحبا"));
    FirstPaint first_paint;
    label.installEventFilter(&first_paint);
    label.show();
    return app.exec();
}
