// Answers the message boxes a test provokes: each modal box that shows is recorded (title,
// text, icon) and closed, so handlers that open one run to their end.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalCatcher : public QObject {
public:
    explicit ModalCatcher(QObject* parent = nullptr) : QObject(parent) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.append({box->windowTitle(), box->text(), box->icon()});
                box->done(0);
            }
        });
        timer_.start();
    }
    QList<SeenBox> boxes;

private:
    QTimer timer_;
};
