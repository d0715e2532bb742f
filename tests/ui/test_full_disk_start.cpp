// A pupil starts the program on a disk that is already full: the window opens, the settings
// file keeps every byte, the earlier problems are listed from the history that can still be
// read, and the log says what could not be written.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>

#include "../support/small_disk.h"
#include "core/config.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "database/db.h"
#include "models/records.h"
#include "ui/main_window.h"

using namespace qirvano;

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArrayList console;
void capture(const QByteArray& line) { console << line; }

}  // namespace

class TestFullDiskStart : public QObject {
    Q_OBJECT
    test_support::SmallDisk disk;
    QByteArray saved_root = qgetenv("LOCALAPPDATA");

private slots:
    void initTestCase() {
        register_record_metatypes();
        LOGGER.set_console_sink(&capture);
        REQUIRE_SMALL_DISK(disk);
        qputenv("LOCALAPPDATA", disk.path().toUtf8());
        paths::reset_for_tests();
        paths::ensure_dirs();
        AppSettings mine;
        mine.voice_enabled = false;
        mine.ui_scale = 1.25;
        mine.save();
        {
            Database db(paths::db_path());
            db.save_solution("س + 3 = 9", "ar", "algebra", "x+3=9", "{}", "[]", "x = 6");
            db.save_solution("2س = 10", "ar", "algebra", "2x=10", "{}", "[]", "x = 5");
        }
        // The log is on the same disk and stays open, as in a pupil's run.
        LOGGER.setup();
        disk.fill();
    }
    void cleanupTestCase() {
        LOGGER.set_console_sink(nullptr);
        qputenv("LOCALAPPDATA", saved_root);
        paths::reset_for_tests();
        LOGGER.setup();
    }

    void window_opens_with_settings_and_history_whole() {
        const QByteArray settings_before = read(paths::settings_file());
        QVERIFY(settings_before.contains("1.25"));
        const QByteArray history_before = read(paths::db_path());

        AppSettings settings = AppSettings::load();
        MainWindow w(settings);  // saves its settings (the dark theme) at once
        QCOMPARE(read(paths::settings_file()), settings_before);
        QCOMPARE(AppSettings::load().ui_scale, 1.25);

        QStringList listed;
        for (int i = 0; i < w.history_list()->count(); ++i)
            if (w.history_list()->item(i)->data(Qt::UserRole).isValid())
                listed << w.history_list()->item(i)->text();
        QCOMPARE(listed.size(), 2);
        QVERIFY(listed[0].startsWith(QStringLiteral("2س = 10")));
        QVERIFY(listed[1].startsWith(QStringLiteral("س + 3 = 9")));
        QVERIFY(get_db().read_only());
        QCOMPARE(read(paths::db_path()), history_before);
        QVERIFY(QDir(QFileInfo(paths::db_path()).absolutePath())
                    .entryList({QStringLiteral("*.damaged-*")})
                    .isEmpty());

        const QByteArray said = console.join();
        QVERIFY(said.contains("Settings not saved"));
        QVERIFY(said.contains("the disk is full"));
        QVERIFY(said.contains("the history cannot be written in this run"));
    }
};

QTEST_MAIN(TestFullDiskStart)
#include "test_full_disk_start.moc"
