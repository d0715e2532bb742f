/*
 * Silences a closing lesson window and settles who owns its threads. LessonRuntimeFilter hands a
 * dialog that receives a Close event to stop_lesson_runtime, which stops timers, animations and
 * narration, asks threads to end and, on request, calls reset methods found by name through the Qt
 * meta-object. Before an owner is destroyed, release_running_threads detaches the threads that
 * still run, and has_running_threads tells a caller whether it has to hold a deletion back.
 * Nothing here blocks until a thread has ended.
 */
#include "ui/lesson_lifecycle.h"

#include <QAbstractAnimation>
#include <QDialog>
#include <QEvent>
#include <QMetaMethod>
#include <QMetaType>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "ui/narration_audio.h"

namespace qirvano {

namespace {

// Calls the hook when the object offers it with an argument list it can take; false when it
// does not. A failure inside the hook itself propagates.
bool call_hook(QObject* object, const char* name, int wanted_args, double value) {
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != name) continue;
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
        if (wanted_args == 0 && m.parameterCount() == 0) {
            m.invoke(object, Qt::DirectConnection);
            return true;
        }
        if (wanted_args == 1 && m.parameterCount() == 1) {
            const QMetaType type = m.parameterMetaType(0);
            if (!type.isValid()) continue;
            // "none" is the parameter type's empty value; a number argument must fit the type.
            void* storage = type.create();
            const int id = type.id();
            // NaN stands for the empty value: the storage that create() made is passed as it is. A
            // value of 0.0 is written into a double, float or int parameter; with another type,
            // such as QString, the storage is destroyed and the search goes on to the next
            // overload.
            if (!std::isnan(value)) {
                if (id == QMetaType::Double)
                    *static_cast<double*>(storage) = value;
                else if (id == QMetaType::Float)
                    *static_cast<float*>(storage) = static_cast<float>(value);
                else if (id == QMetaType::Int && value == 0.0)
                    *static_cast<int*>(storage) = 0;
                else {
                    type.destroy(storage);
                    continue;
                }
            }
            // Destroys the storage on leaving the block, also when the invoked hook throws;
            // nothing else frees what type.create() allocated.
            struct Release {
                QMetaType t;
                void* p;
                ~Release() { t.destroy(p); }
            } release{type, storage};
            m.invoke(object, Qt::DirectConnection, QGenericArgument(type.name(), storage));
            return true;
        }
    }
    return false;
}

void run_reset_hooks(QObject* object) {
    struct Hook {
        const char* name;
        int args;
        double value;  // NaN: the parameter type's empty value
    };
    static const Hook hooks[] = {
        {"stop_animation", 0, 0.0}, {"set_data", 0, 0.0},     {"set_data", 1, std::nan("")},
        {"set_angle", 1, 0.0},      {"clear_points", 0, 0.0}, {"clear_line", 0, 0.0},
        {"clear_geometry", 0, 0.0},
    };
    QPointer<QObject> guard(object);
    // The hooks run in table order, and set_data() stands before set_data(none), so a board that
    // offers both is cleared once, by the form without an argument.
    bool data_done = false;
    for (const Hook& h : hooks) {
        if (!guard) return;  // an earlier hook took the object away
        const bool is_data = qstrcmp(h.name, "set_data") == 0;
        if (is_data && data_done) continue;
        const bool called = call_hook(object, h.name, h.args, h.value);
        if (is_data && called) data_done = true;
    }
}

}  // namespace

void stop_lesson_runtime(QWidget* dialog, bool reset_visuals) {
    if (!dialog) return;
    for (QTimer* t : dialog->findChildren<QTimer*>()) t->stop();
    for (QAbstractAnimation* a : dialog->findChildren<QAbstractAnimation*>()) a->stop();
    for (NarrationAudio* a : dialog->findChildren<NarrationAudio*>()) a->stop();

    // The descendants are noted as QPointers because an invoked requestInterruption may delete
    // some of them, and a raw pointer in the list would then dangle.
    QList<QPointer<QObject>> interruptible;
    for (QObject* o : dialog->findChildren<QObject*>()) interruptible.append(o);
    for (const QPointer<QObject>& o : interruptible) {
        if (!o) continue;  // gone meanwhile
        if (auto* thread = qobject_cast<QThread*>(o.data())) {
            thread->requestInterruption();
        } else if (o->metaObject()->indexOfMethod("requestInterruption()") >= 0) {
            QMetaObject::invokeMethod(o.data(), "requestInterruption", Qt::DirectConnection);
        }
    }
    if (!reset_visuals) return;

    // findChildren leaves out the object it is called on, so the dialog is put in by hand and gets
    // its hooks first.
    QList<QPointer<QWidget>> widgets{dialog};
    for (QWidget* w : dialog->findChildren<QWidget*>()) widgets.append(w);
    for (const QPointer<QWidget>& w : widgets)
        if (w) run_reset_hooks(w);
}

void release_running_threads(QObject* owner) {
    if (!owner) return;
    for (QThread* t : owner->findChildren<QThread*>()) {
        if (!t->isRunning()) continue;
        QObject::disconnect(t, nullptr, owner, nullptr);
        t->setParent(nullptr);
        t->requestInterruption();
        QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    }
}

bool has_running_threads(const QObject* owner) {
    if (!owner) return false;
    for (const QThread* t : owner->findChildren<QThread*>())
        if (t->isRunning()) return true;
    return false;
}

bool LessonRuntimeFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        if (auto* dialog = qobject_cast<QDialog*>(watched)) stop_lesson_runtime(dialog, false);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qirvano
