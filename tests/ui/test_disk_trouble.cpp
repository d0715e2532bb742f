// What the pupil sees when the disk lets the program down: a history file found damaged at
// start-up is named in the history panel, and an export that the disk refuses says which
// folder refused it and why, leaving no video file behind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include "../support/offscreen_screen.h"
#include "../support/screenshots.h"
#include "../support/small_disk.h"
#include "../support/solving.h"
#include "core/config.h"
#include "core/paths.h"
#include "modal_catcher.h"
#include "models/records.h"
#include "ui/main_window.h"
#include "ui/mp4_export.h"
#include "ui/step_player.h"
#include "voice/tts.h"

using namespace qirvano;
using qirvano::test_support::quiet_settings;

namespace {

// The text tells the pupil that the old history was put aside and a new one begun. The panel test
// compares it word for word and looks for the copy on the disk.
const QString DAMAGED_NOTE = QStringLiteral(
    "⚠️ كان سجل المسائل السابق تالفًا، فحُفظ جانبًا وبدأ "
    "سجل "
    "جديد.");

// Each value joins the folder that refuses with the reason. The numeric value, 0 to 2, ends up in
// the screenshot's name, so reordering the values renames the pictures.
enum class Refusal { ExportsFull, ExportsReadOnly, TemporaryFull };

}  // namespace

// Lets the enum be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Refusal)

class TestDiskTrouble : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Everything below must be ready before the first window is made, because that window
        // opens the history.
        register_record_metatypes();
        // The history the window opens first is no database at all.
        QDir(QFileInfo(paths::db_path()).absolutePath()).removeRecursively();
        // The folder was emptied first, so no copy put aside by an earlier run can upset the count
        // of exactly one later on.
        QDir().mkpath(QFileInfo(paths::db_path()).absolutePath());
        QFile f(paths::db_path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Plain text, 31 bytes repeated 200 times, makes a file of 6200 bytes. It is flushed and
        // closed when f goes out of scope, before any window reads it.
        f.write(QByteArray("my earlier problems, scrambled\n").repeated(200));
    }

    // Has to stay the first test that makes a window. Qt Test runs the slots in the order they are
    // declared, and the first window to open the history puts the damaged file aside.
    void damaged_history_is_named_in_the_panel() {
        MainWindow w(quiet_settings());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // An empty string means the window took the size; otherwise it holds the message for the
        // failure.
        const QString unsized = qirvano::test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        QListWidget* history = w.history_list();
        // The note is a label set on the first entry of the list, so it stands above any saved
        // problem.
        auto* note = qobject_cast<QLabel*>(history->itemWidget(history->item(0)));
        QVERIFY(note);
        QCOMPARE(note->text(), DAMAGED_NOTE);
        QVERIFY(note->isVisible());
        qirvano::test_support::save_screenshot(&w, QStringLiteral("damaged_history_note_1366"));
        // The note stands whole in the panel: all its lines fit inside it.
        const QRect inside = note->contentsRect();
        // Measures the text wrapped to the label's inner width. The height of 10000 is just room
        // enough, so the result is the height the text really needs.
        const QRect needed =
            QFontMetrics(note->font())
                .boundingRect(QRect(0, 0, inside.width(), 10000), Qt::TextWordWrap, note->text());
        QVERIFY(needed.height() <= inside.height());
        // Both rectangles are in the viewport's coordinates, so they can be compared directly. The
        // label must not run over the end of its own row.
        QVERIFY(note->geometry().bottom() <= history->visualItemRect(history->item(0)).bottom());
        // The damaged file is kept beside the new one under a longer name, and it is put aside
        // once.
        QCOMPARE(QDir(QFileInfo(paths::db_path()).absolutePath())
                     .entryList({QFileInfo(paths::db_path()).fileName() + ".damaged-*"})
                     .size(),
                 1);
    }

    void refused_export_names_the_folder_data() {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("told");
        // The two full-disk messages ask the pupil to free some space and export again; the
        // read-only one does not, since that would not help.
        QTest::newRow("exports folder on a full disk")
            << Refusal::ExportsFull
            << QStringLiteral(
                   "تعذّر حفظ الفيديو في مجلد الفيديوهات المصدّرة لأن القرص ممتلئ. "
                   "أفرغ بعض المساحة ثم أعد التصدير.");
        QTest::newRow("exports folder on a read-only disk")
            << Refusal::ExportsReadOnly
            << QStringLiteral(
                   "تعذّر حفظ الفيديو في مجلد الفيديوهات المصدّرة لأن المجلد لا يقبل "
                   "الكتابة.");
        QTest::newRow("temporary folder on a full disk")
            << Refusal::TemporaryFull
            << QStringLiteral(
                   "تعذّر حفظ الفيديو في المجلد المؤقت لتحضير الفيديو لأن القرص "
                   "ممتلئ. أفرغ بعض المساحة ثم أعد التصدير.");
    }
    void refused_export_names_the_folder() {
        QFETCH(Refusal, refusal);
        QFETCH(QString, told);
        ::test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);

        MainWindow w(quiet_settings());
        w._go_to_solve();
        w.input()->setPlainText(QStringLiteral("س + 3 = 9"));
        w.solve_button()->click();
        // The export needs a solved problem with its steps, so the test waits up to a minute for
        // the package.
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        Mp4ExportConfig* config = mp4_export_config(w.player());
        // The factory hands back no engine, so no speech has to be made.
        config->voice_engine = [] { return std::unique_ptr<voice::VoiceEngine>(); };
        // The encoder's video: larger than Qt's write buffer, so it meets the disk in writes.
        config->run_process = [](const QString&, const QStringList& args) {
            QFile out(args.last());
            out.open(QIODevice::WriteOnly);
            out.write(QByteArray(200 * 1024, 'v'));
            // Reports success whatever became of the write above, so a full disk does not show up
            // as a failed ffmpeg run.
            return ProcessResult{true, 0, {}};
        };

        const QByteArray saved_root = qgetenv("LOCALAPPDATA");
        const QByteArray saved_temp = qgetenv("TMPDIR");
        // Restores the environment on every way out, including a failed check, which returns
        // early. Being declared after the disk, it runs before the disk is taken away.
        const auto back = qScopeGuard([&] {
            qputenv("LOCALAPPDATA", saved_root);
            qputenv("TMPDIR", saved_temp);
            paths::reset_for_tests();
        });
        if (refusal == Refusal::TemporaryFull) {
            qputenv("TMPDIR", disk.path().toUtf8());
        } else {
            qputenv("LOCALAPPDATA", disk.path().toUtf8());
            // The paths are worked out again from the new root; the guard does the same after
            // putting the old root back.
            paths::reset_for_tests();
            QVERIFY(QDir().mkpath(paths::export_dir()));  // made at start-up
        }
        // Comes after the folder is made, because a full or read-only disk would refuse the folder
        // itself.
        if (refusal == Refusal::ExportsReadOnly)
            QVERIFY(disk.set_read_only(true));
        else
            disk.fill();

        ModalCatcher catcher;
        w.export_button()->click();
        QTRY_COMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("فشل التصدير"));
        QCOMPARE(catcher.boxes[0].text, told);
        // The status line repeats the box's message, so it can still be read once the box is gone.
        QCOMPARE(w.status_label()->text(), QStringLiteral("⚠️ ") + told);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString unsized = qirvano::test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        qirvano::test_support::save_screenshot(
            &w, QStringLiteral("refused_export_") + QString::number(int(refusal)));
        // Collects whatever the export left at the top of the disk, hidden files included. The two
        // names passed over are expected there.
        QStringList left;
        for (const QString& name :
             QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (name != QStringLiteral(".filler") && name != QStringLiteral("QIRVANO"))
                left << name;
        QCOMPARE(left, QStringList{});
        // The exports folder is looked at separately, because the list above does not go down into
        // folders. When the temporary folder is the full one, exports go to the usual place, which
        // may hold other files.
        if (refusal != Refusal::TemporaryFull)
            QCOMPARE(QDir(paths::export_dir()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{});
    }
};

// A laptop's screen, the size the window is looked at.
int main(int argc, char** argv) {
    // The screen must be set up before QApplication starts, which is why main is written by hand
    // here.
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestDiskTrouble test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_disk_trouble.moc"
