// The trigonometric equations lesson in the running program: opened from its catalogue
// card, typed into key by key, its practice windows opened and closed, and nothing of it
// left running once it has closed.
#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "core/config.h"
#include "lessons/lesson_windows.h"
#include "lessons/trigonometry/conditional_angle_dialog.h"
#include "lessons/trigonometry/interval_value_dialog.h"
#include "lessons/trigonometry/trigonometry_dialog.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/lesson_narration.h"
#include "support/typing.h"
#include "trig_test_helpers.h"
#include "ui/lesson_host.h"
#include "ui/lesson_lifecycle.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

using namespace qirvano;
using namespace qirvano::trig;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

// Runs `step` once the next modal window is up (the lesson host runs windows modally).
template <class F>
void when_modal(QObject* context, F step) {
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, context, [poll, step]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qobject_cast<QMessageBox*>(modal)) return;
        poll->stop();
        poll->deleteLater();
        step(modal);
    });
    poll->start();
}

}  // namespace

class TestTrigFromCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        LessonRegistry& r = LessonRegistry::instance();
        if (!r.contains(QStringLiteral("TrigonometryDialog"))) register_lesson_windows(r);
    }

    void opens_from_its_card() {
        LessonNarration rig;
        AppSettings settings;
        settings.voice_enabled = false;
        MainWindow window(settings);
        window.resize(1366, 768);
        window.show();
        window.grade_buttons().value(QStringLiteral("sec2"))->click();
        LessonCard* card =
            window.lesson_cards().value(QStringLiteral("الدوال والنسب المثلثية")).first;
        QVERIFY(card && card->isVisible());

        QPointer<TrigonometryDialog> lesson;
        bool checked = false;
        QStringList errors;
        when_modal(&window, [&](QWidget* modal) {
            lesson = qobject_cast<TrigonometryDialog*>(modal);
            if (!lesson) {
                errors << QStringLiteral("not the lesson: ") + modal->metaObject()->className();
                modal->close();
                return;
            }
            if (lesson->layoutDirection() != Qt::RightToLeft) errors << "not right to left";
            if (lesson->parentWidget() != &window) errors << "not the main window's child";
            // The main window's settings: narration off.
            if (lesson->voice().enabled) errors << "voice settings not from the main window";
            lesson->start_button()->click();
            lesson->edit()->setFocus();
            type_keys(lesson->edit(), QStringLiteral("جتا 2س = -0.3239"));
            QTest::keyClick(lesson->edit(), Qt::Key_Return);
            if (lesson->caption()->text() != QStringLiteral("جتا 2س = -0.3239"))
                errors << "caption: " + lesson->caption()->text();
            if (lesson->board()->solutions().size() != 4) errors << "solutions";
            if (lesson->phase_label()->text() != QStringLiteral("المرحلة 1 من 5"))
                errors << "phase: " + lesson->phase_label()->text();

            // The conditional practice, nested, typed into and closed with Esc.
            when_modal(lesson, [&](QWidget* practice) {
                auto* c = qobject_cast<ConditionalAngleDialog*>(practice);
                if (!c) {
                    errors << "no conditional practice";
                    practice->close();
                    return;
                }
                if (c->parentWidget() != lesson) errors << "practice parent";
                if (!c->voice().enabled) errors << "practice defaults: narration on";
                c->condition_field()->clear();
                c->condition_field()->setFocus();
                type_keys(c->condition_field(), QStringLiteral("جا سالب"));
                QTest::keyClick(c->condition_field(), Qt::Key_Return);
                if (!c->output()->toPlainText().contains(QStringLiteral("لا توجد زاوية")))
                    errors << "conditional output: " + c->output()->toPlainText();
                c->equation_field()->clear();
                c->equation_field()->setFocus();
                type_keys(c->equation_field(), QStringLiteral("جا = -0.5"));
                QTest::keyClick(c->equation_field(), Qt::Key_Return);
                if (!c->output()->toPlainText().contains(
                        QStringLiteral("الحل: 210.00° أو 330.00°")))
                    errors << "conditional answer: " + c->output()->toPlainText();
                QTest::keyClick(c, Qt::Key_Escape);
            });
            lesson->conditions_button()->click();

            // The interval practice from the introduction page's button.
            lesson->stack()->setCurrentWidget(lesson->intro_page());
            when_modal(lesson, [&](QWidget* practice) {
                auto* v = qobject_cast<IntervalValueDialog*>(practice);
                if (!v) {
                    errors << "no interval practice";
                    practice->close();
                    return;
                }
                v->edit()->clear();
                v->edit()->setFocus();
                type_keys(v->edit(), QStringLiteral("2 جا(س÷2) = 1"));
                QTest::keyClick(v->edit(), Qt::Key_Return);
                if (v->board()->solutions().size() != 2) errors << "interval solutions";
                v->close();
            });
            lesson->intro_interval_button()->click();
            if (lesson->stack()->currentWidget() != lesson->intro_page()) errors << "intro lost";
            checked = true;
            lesson->close();
        });
        card->setFocus();
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QStringLiteral("; "))));
        QVERIFY(checked);
        // Closed: no timer, animation or narration thread of it is left running.
        QTRY_VERIFY(lesson.isNull() || !has_running_threads(lesson));
        if (lesson) QVERIFY(test::nothing_running(lesson));
        for (const auto& w : rig.workers) QVERIFY(!w || w->wait_done());
    }
};

QTEST_MAIN(TestTrigFromCatalogue)
#include "test_trig_from_catalogue.moc"
