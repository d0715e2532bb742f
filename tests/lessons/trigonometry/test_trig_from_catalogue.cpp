// The trigonometric equations lesson in the running program on a laptop and a full-HD screen
// (QIRVANO_SCREEN): opened from its catalogue card, typed into key by key, a circle large
// enough to read, every label whole and Arabic, its practice windows opened and closed, and
// nothing of it left running once it has closed.
#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVariantAnimation>

#include "core/config.h"
#include "lessons/lesson_windows.h"
#include "lessons/trigonometry/conditional_angle_dialog.h"
#include "lessons/trigonometry/interval_value_dialog.h"
#include "lessons/trigonometry/trigonometry_dialog.h"
#include "lessons/trigonometry/unit_circle_board.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "trig_test_helpers.h"
#include "ui/lesson_host.h"
#include "ui/lesson_lifecycle.h"
#include "ui/main_window.h"
#include "ui/widgets.h"
#include "utils/math_text.h"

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

QString screen_tag() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What a pupil could not read whole: a button narrower than its label, a label cut short
// (one line wider than its box, or wrapped lines taller than it), and any Latin letter, "*"
// or list bracket among the texts the window shows.
QStringList unreadable(QWidget* window, const QString& where) {
    QCoreApplication::processEvents();
    QStringList out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisibleTo(window) && !b->text().isEmpty() && b->sizeHint().width() > b->width())
            out << QStringLiteral("%1: button %2 needs %3 px, has %4")
                       .arg(where, b->text())
                       .arg(b->sizeHint().width())
                       .arg(b->width());
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
        const bool cut =
            l->wordWrap()
                ? l->heightForWidth(l->width()) > l->height()
                : l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()) &&
                      l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width();
        if (cut) out << where + QStringLiteral(": label cut: ") + l->text();
    }
    const QString foreign = test_support::foreign_marks(test_support::visible_texts(window));
    if (!foreign.isEmpty()) out << where + QStringLiteral(": not Arabic: ") + foreign;
    return out;
}

void shot(QWidget* window, const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(dir);
    window->grab().save(dir + u'/' + name + u'_' + screen_tag() + QStringLiteral(".png"));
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
        window.resize(QGuiApplication::primaryScreen()->availableSize());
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
            QCoreApplication::processEvents();  // the host's fit to the screen
            errors << unreadable(lesson, QStringLiteral("introduction"));
            shot(lesson, QStringLiteral("trig_intro"));
            lesson->start_button()->click();
            lesson->edit()->setFocus();
            type_keys(lesson->edit(), QStringLiteral("جتا 2س = -0.3239"));
            QTest::keyClick(lesson->edit(), Qt::Key_Return);
            // A circle a pupil can read, whatever the screen: at least 150 px of radius.
            QCoreApplication::processEvents();
            if (lesson->board()->circle_radius() < 150)
                errors
                    << QStringLiteral("circle radius %1 px").arg(lesson->board()->circle_radius());
            lesson->board()->begin_step(5);
            errors << unreadable(lesson, QStringLiteral("application page"));
            shot(lesson, QStringLiteral("trig_application"));
            // A doubled angle whose rays stand near the top (108.90° and 468.90° on one
            // end): every label clear of the rays' handles and of the other labels, at each
            // line of the last phase and after each ray's move.
            lesson->edit()->clear();
            type_keys(lesson->edit(), QStringLiteral("جا 2س = 0.9461"));
            QTest::keyClick(lesson->edit(), Qt::Key_Return);
            UnitCircleBoard* board = lesson->board();
            board->begin_step(5, 0);
            for (int count = 1; count <= board->steps().size(); ++count) {
                board->set_steps_visible(count);
                for (QVariantAnimation* a = board->scale_animation(); board->scale_index() >= 0;)
                    a->setCurrentTime(a->duration());
                (void)board->grab();
                for (const QRectF& label : board->ray_label_rects())
                    for (const QRectF& handle : board->handle_rects())
                        if (label.intersects(handle))
                            errors << QStringLiteral("line %1: a label over a handle").arg(count);
            }
            shot(lesson, QStringLiteral("trig_doubled_sine"));
            lesson->edit()->clear();
            type_keys(lesson->edit(), QStringLiteral("جتا 2س = -0.3239"));
            QTest::keyClick(lesson->edit(), Qt::Key_Return);
            lesson->board()->begin_step(1);
            if (math_text::without_isolates(lesson->caption()->text()) !=
                QStringLiteral("جتا 2س = -0.3239"))
                errors << "caption: " + math_text::without_isolates(lesson->caption()->text());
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
                if (!math_text::without_isolates(c->output()->toPlainText())
                         .contains(QStringLiteral("لا توجد زاوية")))
                    errors << "conditional output: " +
                                  math_text::without_isolates(c->output()->toPlainText());
                c->equation_field()->clear();
                c->equation_field()->setFocus();
                type_keys(c->equation_field(), QStringLiteral("جا = -0.5"));
                QTest::keyClick(c->equation_field(), Qt::Key_Return);
                if (!math_text::without_isolates(c->output()->toPlainText())
                         .contains(QStringLiteral("الحل: 210.00° أو 330.00°")))
                    errors << "conditional answer: " +
                                  math_text::without_isolates(c->output()->toPlainText());
                errors << unreadable(c, QStringLiteral("conditions"));
                shot(c, QStringLiteral("trig_conditions"));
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
                errors << unreadable(v, QStringLiteral("interval"));
                shot(v, QStringLiteral("trig_interval"));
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

// The screen of the size QIRVANO_SCREEN names ("1366x768" unless set).
int main(int argc, char** argv) {
    test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestTrigFromCatalogue test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_trig_from_catalogue.moc"
