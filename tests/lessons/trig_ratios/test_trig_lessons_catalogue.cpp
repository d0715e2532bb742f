// The ratios, compound angles and single-ratio windows in the running program, at a laptop
// and a full-HD screen size: each opens from its catalogue card without an error box, right to
// left, takes what a pupil types key by key, narrates with the main window's settings, and
// leaves nothing running after its close.
#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <functional>

#include "core/config.h"
#include "lessons/compound_angles/compound_angles_dialog.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/lesson_windows.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_ratios/trig_ratios_dialog.h"
#include "lessons/unique_trig_ratios/unique_trig_ratios_dialog.h"
#include "support/lesson_narration.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

using namespace qirvano;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

using PupilSteps = std::function<void(QDialog*, LessonNarration&)>;

QString screen_name() {
    const QString size = qEnvironmentVariable("QIRVANO_SCREEN");
    return size.isEmpty() ? QStringLiteral("default") : size;
}

void type_into(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    type_keys(field, text);
}

bool nothing_runs(QWidget* window) {
    for (QTimer* t : window->findChildren<QTimer*>())
        if (t->isActive()) return false;
    for (QAbstractAnimation* a : window->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running) return false;
    for (QThread* t : window->findChildren<QThread*>())
        if (t->isRunning() && !t->isInterruptionRequested()) return false;
    return true;
}

// Every part of the window's own layout lies inside it (nothing cut off at the screen's size).
bool fits(QWidget* window) {
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow()) continue;
        if (!inside.contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))) return false;
    }
    return true;
}

}  // namespace

Q_DECLARE_METATYPE(PupilSteps)

class TrigLessonsCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        LessonRegistry& r = LessonRegistry::instance();
        if (!r.contains(QStringLiteral("TrigRatiosDialog"))) register_lesson_windows(r);
    }

    void opens_from_its_card_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_title");
        QTest::addColumn<PupilSteps>("steps");
        QTest::newRow("ratios")
            << "النسب المثلثية والزاوية الأساسية" << "النسب المثلثية والزاوية الأساسية"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   auto* d = qobject_cast<trig_ratios::TrigRatiosDialog*>(dialog);
                   QVERIFY(d);
                   type_into(d->angle_tab().field, QStringLiteral("٤٢٠°"));
                   QTest::keyClick(d->angle_tab().field, Qt::Key_Return);
                   QCOMPARE(d->last_lesson()->result, QStringLiteral("60°"));
                   // The main window's settings have narration on.
                   QVERIFY(d->preparing());
                   for (int i = 0; i < 8; ++i)
                       fakes.worker()->deliver_now(i, QStringLiteral("/n%1.wav").arg(i));
                   fakes.worker()->finish_now();
                   QVERIFY(d->audio_chain());
                   QCOMPARE(fakes.audio()->played().size(), 1);
                   d->tabs()->setCurrentIndex(1);
                   type_into(d->ratio_tab().field, QStringLiteral("جا −160"));
                   d->ratio_tab().run->click();
                   QCOMPARE(d->last_lesson()->result,
                            QStringLiteral("جا(−160°) = −جا 20° ≈ −0.3420"));
                   QVERIFY(d->preparing());
               });
        QTest::newRow("compound angles")
            << "الزوايا المركبة" << "الزوايا المركبة"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   auto* d = qobject_cast<compound_angles::CompoundAnglesDialog*>(dialog);
                   QVERIFY(d);
                   type_into(d->input(), QStringLiteral("جيب تمام (٤٥ − ٣٠)"));
                   d->solve_button()->click();
                   QVERIFY(trig::without_isolates(d->steps()->toPlainText())
                               .contains(QStringLiteral("النتيجة الدقيقة: جتا(45 - 30°) = ")));
                   QCOMPARE(d->board()->data()->angle, 15.0);
                   QVERIFY(d->voice_button()->isEnabled());
                   d->voice_button()->click();
                   for (int i = 0; i < 4; ++i)
                       fakes.worker()->deliver_now(i, QStringLiteral("/n%1.wav").arg(i));
                   fakes.worker()->finish_now();
                   for (kit::RunTimer* t : d->findChildren<kit::RunTimer*>())
                       if (t->isActive()) t->fire();
                   QCOMPARE(d->voice_button()->text(), QStringLiteral("⏹ إيقاف الصوت"));
               });
        QTest::newRow("single ratio")
            << "النسب المثلثية بصورة فريدة" << "النسب المثلثية بصورة فريدة"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   auto* d = qobject_cast<unique_ratios::UniqueTrigRatiosDialog*>(dialog);
                   QVERIFY(d);
                   type_into(d->input(), QStringLiteral("جا ١٥ × جتا ٢٤ − جتا ١٥ × جا ٢٤"));
                   QTest::keyClick(d->input(), Qt::Key_Return);
                   QCOMPARE(d->stage_label()->text(),
                            QStringLiteral("المرحلة 1 من 4 — نقرأ بنية التعبير"));
                   for (int i = 0; i < 3; ++i) d->_advance_presentation();
                   QCOMPARE(d->board()->data()->angle, -9.0);
                   d->voice_button()->click();
                   QVERIFY(fakes.worker());
                   QVERIFY(fakes.batches.last().first().contains(QStringLiteral("ناقص")));
               });
    }
    void opens_from_its_card() {
        QFETCH(QString, title);
        QFETCH(QString, window_title);
        QFETCH(PupilSteps, steps);
        LessonNarration fakes;
        MainWindow window{AppSettings{}};
        window.show();
        QPointer<QDialog> seen;
        QStringList boxes;
        bool checked = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &window, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                box->done(0);
                return;
            }
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog == seen || !dialog->isVisible()) return;
            seen = dialog;
            poll.stop();
            QCoreApplication::processEvents();  // the host's fit to the screen
            [&] {
                QCOMPARE(dialog->windowTitle(), window_title);
                QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
                steps(dialog, fakes);
                QCoreApplication::processEvents();
                QVERIFY(fits(dialog));
            }();
            const QString name =
                QString::fromLatin1(dialog->metaObject()->className()).section(u':', -1);
            test_support::save_screenshot(dialog,
                                          QStringLiteral("catalogue_%1_%2").arg(name, screen_name()));
            QTest::keyClick(dialog, Qt::Key_Escape);
            checked = nothing_runs(dialog);
        });
        poll.start();
        LessonCard* card = window.lesson_cards().value(title).first;
        QVERIFY(card);
        card->setVisible(true);
        emit card->clicked(title);  // runs the window modally until its close
        poll.stop();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        QVERIFY(seen);
        QVERIFY(checked);
        QTRY_VERIFY(seen.isNull());
    }
};

int main(int argc, char** argv) {
    // A screen of the given size ("1366x768") through the offscreen platform's configuration.
    const QString size = qEnvironmentVariable("QIRVANO_SCREEN");
    if (!size.isEmpty()) {
        const QStringList wh = size.split(u'x');
        const QString path =
            QDir::temp().filePath(QStringLiteral("qirvano_trig_screen_%1.json").arg(size));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%1,"
                                   "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,"
                                   "\"dpr\":1}]}")
                        .arg(wh.value(0), wh.value(1))
                        .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    }
    QApplication app(argc, argv);
    TrigLessonsCatalogueTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_trig_lessons_catalogue.moc"
