/*
 * Checks where the program's folders lie, how they are created and in what order fonts are found.
 * The folders hang from LOCALAPPDATA, and one can be moved by DUNEVALE_AI_MEDIA, so a test that
 * changes a variable calls paths::reset_for_tests before it asks for a path. The font tests work
 * on temporary folders or on the list of folders itself.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/paths.h"

using namespace qirvano;

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, failed ones included. The reset follows the removal of the variable,
    // so that the next test does not see the old media folder.
    void cleanup() {
        qunsetenv("DUNEVALE_AI_MEDIA");
        paths::reset_for_tests();
    }

    void locations_follow_the_per_user_root() {
        const QString root = QDir::cleanPath(qEnvironmentVariable("LOCALAPPDATA") + "/QIRVANO");
        QCOMPARE(paths::app_data_root(), root);
        QCOMPARE(paths::db_path(), root + "/data/dunevale_ai.db");
        QCOMPARE(paths::settings_file(), root + "/config/settings.json");
        QCOMPARE(paths::log_dir(), root + "/logs");
        QCOMPARE(paths::render_dir(), root + "/cache/renders");
        QCOMPARE(paths::animation_media_dir(), root + "/cache/animation_media");
        QCOMPARE(paths::project_root(), paths::resource_root());
    }

    void animation_media_folder_from_the_environment() {
        QTemporaryDir tmp;
        // The folder is taken exactly as given; nothing is appended to it.
        qputenv("DUNEVALE_AI_MEDIA", (tmp.path() + "/media-work").toUtf8());
        paths::reset_for_tests();
        QCOMPARE(paths::animation_media_dir(), tmp.path() + "/media-work");
    }

    void ensure_dirs_creates_every_folder_and_keeps_existing_ones() {
        // Clears the tree so that the folders found later are the work of ensure_dirs; the cache
        // folder alone is made beforehand, to hold the marker file.
        QDir(paths::app_data_root()).removeRecursively();
        QDir().mkpath(paths::cache_dir());
        QFile keep(paths::cache_dir() + "/keep.txt");
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        paths::ensure_dirs();
        // The second call meets folders that already exist. It must neither fail nor empty them,
        // which keep.txt proves.
        paths::ensure_dirs();
        for (const QString& dir : {paths::data_dir(), paths::config_dir(), paths::log_dir(),
                                   paths::cache_dir(), paths::media_dir(), paths::render_dir(),
                                   paths::export_dir(), paths::animation_media_dir()})
            QVERIFY2(QFileInfo(dir).isDir(), qPrintable(dir));
        QVERIFY(QFileInfo::exists(paths::cache_dir() + "/keep.txt"));
    }

    void ensure_dirs_reports_a_folder_it_cannot_make() {
        QTemporaryDir tmp;
        QFile blocker(tmp.path() + "/QIRVANO");
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the root should be
        blocker.close();
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", tmp.path().toUtf8());
        paths::reset_for_tests();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, paths::ensure_dirs());
        // The paths are reset by cleanup, which runs right after this test.
        qputenv("LOCALAPPDATA", saved);
    }

    void font_folders_come_before_name_order() {
        QTemporaryDir resource, system;
        for (const QString& p : {resource.path() + "/NotoNaskhArabic-Regular.ttf",
                                 system.path() + "/Amiri-Regular.ttf"}) {
            // Empty files are enough, because the search goes by name and never has to read a
            // font.
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList names{"Amiri-Regular.ttf", "NotoNaskhArabic-Regular.ttf", "none.ttf"};
        // Amiri comes first by name but lies in the second folder, so the expected order shows
        // that folders are gone through first and names within each. The absent none.ttf is left
        // out.
        QCOMPARE(paths::font_candidates_in({resource.path(), system.path()}, names),
                 (QStringList{resource.path() + "/NotoNaskhArabic-Regular.ttf",
                              system.path() + "/Amiri-Regular.ttf"}));
        QVERIFY(paths::font_candidates_in({resource.path() + "/missing"}, names).isEmpty());
    }

    void resource_fonts_folder_is_searched_first() {
        QCOMPARE(paths::font_dirs().value(0), paths::resource_root() + "/fonts");
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
