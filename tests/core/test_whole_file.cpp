// A file written whole or not at all, on a real small disk that is full, too small or
// read-only: the old file stays byte for byte, nothing is left beside it, and the failure
// says which it was.
#include <QDir>
#include <QFile>
#include <QTest>

#include "../support/small_disk.h"
#include "core/whole_file.h"

using namespace qirvano;
using test_support::SmallDisk;

// Qt keeps a data column's value in a QVariant, so a type used in addColumn and QFETCH has to be
// declared as a metatype. The macro has to stand at global scope.
Q_DECLARE_METATYPE(qirvano::WriteFailure)

namespace {

// A file that cannot be opened reads as a text that no test here writes, so a lost file fails the
// comparison and is not mistaken for an empty one.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed check here marks the test as failed but returns only from this helper; the calling test
// runs on.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    // write() may only have filled QFile's buffer. The flush pushes the bytes out, so a lack of
    // room shows here and not unnoticed in the destructor.
    QVERIFY(f.flush());
}

enum class Trouble { Full, TooSmall, ReadOnly };

// Sets the disk in the trouble's state; returns the content that no longer fits.
QByteArray bring_about(SmallDisk& disk, Trouble trouble) {
    switch (trouble) {
        case Trouble::Full:
            disk.fill();
            return QByteArray(10, 'n');  // smaller than Qt's own buffer: only a flush finds it
        case Trouble::TooSmall:
            // The disk is left unfilled here: 2 MiB is 2,097,152 bytes, more than the whole disk
            // offers, so the write starts with free room and runs out on the way.
            return QByteArray(2 * 1024 * 1024, 'n');
        case Trouble::ReadOnly:
            if (!disk.set_read_only(true)) qWarning("cannot remount read-only");
            return QByteArray("new");
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Trouble)

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test does not run a slot whose name ends in _data as a test. The three tests that share
    // these rows each call it from their own _data slot.
    void troubles_data() {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<WriteFailure>("kind");
        QTest::newRow("disk full before the write") << Trouble::Full << WriteFailure::DiskFull;
        QTest::newRow("content larger than the room left")
            << Trouble::TooSmall << WriteFailure::DiskFull;
        QTest::newRow("read-only disk") << Trouble::ReadOnly << WriteFailure::ReadOnly;
    }

    void write_keeps_the_old_file_data() { troubles_data(); }
    void write_keeps_the_old_file() {
        QFETCH(Trouble, trouble);
        QFETCH(WriteFailure, kind);
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString path = disk.file_path(QStringLiteral("settings.json"));
        const QByteArray old_content = "{\n  \"theme\": \"dark\"\n}";
        // The old file has to be written before the trouble starts: afterwards a full or read-only
        // disk would refuse it too.
        put(path, old_content);
        const QByteArray content = bring_about(disk, trouble);
        try {
            write_file_whole(path, content);
            // Reached only when no exception came. QFAIL returns from the test, so the checks
            // below run only after a failure was caught.
            QFAIL("the write was reported as done");
        } catch (const FileWriteError& e) {
            QCOMPARE(e.kind(), kind);
            QCOMPARE(e.path(), path);
            QVERIFY(QString::fromUtf8(e.what()).contains(path));
        }
        QCOMPARE(read(path), old_content);
        // A partly written temporary left by the failed write would be a second name in this list.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("settings.json")});
    }

    void write_into_no_file_leaves_none_data() { troubles_data(); }
    void write_into_no_file_leaves_none() {
        QFETCH(Trouble, trouble);
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString path = disk.file_path(QStringLiteral("new.txt"));
        const QByteArray content = bring_about(disk, trouble);
        // With no earlier file to protect, a failed write must not leave an empty or half-written
        // new.txt either. The kind column goes unused here, since only the exception type is
        // checked.
        QVERIFY_THROWS_EXCEPTION(FileWriteError, write_file_whole(path, content));
        QVERIFY(QDir(disk.path()).entryList(QDir::Files).isEmpty());
    }

    void copy_keeps_the_old_file_data() { troubles_data(); }
    void copy_keeps_the_old_file() {
        QFETCH(Trouble, trouble);
        QFETCH(WriteFailure, kind);
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        QTemporaryDir elsewhere;
        const QString destination = disk.file_path(QStringLiteral("video.mp4"));
        put(destination, "old video");
        const QString source = elsewhere.filePath(QStringLiteral("made.mp4"));
        // The argument is evaluated first, so the disk is already in trouble when the source is
        // written. The source lies in a separate temporary folder, so this write does not depend
        // on the small disk's room.
        put(source, bring_about(disk, trouble));
        try {
            copy_file_whole(source, destination);
            QFAIL("the copy was reported as done");
        } catch (const FileWriteError& e) {
            QCOMPARE(e.kind(), kind);
            // The error names the destination and not the source, because the side that could not
            // be written is the one to report.
            QCOMPARE(e.path(), destination);
        }
        QCOMPARE(read(destination), QByteArray("old video"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("video.mp4")});
    }

    void room_enough_writes_whole() {
        SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString path = disk.file_path(QStringLiteral("a.txt"));
        put(path, "old");
        // 700 KiB fits on the empty disk. The next write would need 700 + 600 = 1300 KiB while
        // both contents exist, which is more than the disk holds.
        const QByteArray content(700 * 1024, 'n');
        write_file_whole(path, content);
        QCOMPARE(read(path), content);
        // Replacing a file that takes most of the disk needs room for both for a moment: a
        // second one that no longer fits leaves the first whole.
        QVERIFY_THROWS_EXCEPTION(FileWriteError,
                                 write_file_whole(path, QByteArray(600 * 1024, 'm')));
        QCOMPARE(read(path), content);
        const QString copy = disk.file_path(QStringLiteral("b.txt"));
        QTemporaryDir elsewhere;
        put(elsewhere.filePath(QStringLiteral("s")), "small");
        // Covers the copy that succeeds, onto a name that did not exist before and beside the 700
        // KiB file.
        copy_file_whole(elsewhere.filePath(QStringLiteral("s")), copy);
        QCOMPARE(read(copy), QByteArray("small"));
    }

    void unreadable_source_is_not_a_disk_fault() {
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("d"));
        try {
            copy_file_whole(dir.filePath(QStringLiteral("missing")), destination);
            QFAIL("a missing source was copied");
        } catch (const FileWriteError& e) {
            // The disk is fine here, so neither DiskFull nor ReadOnly may be reported.
            QCOMPARE(e.kind(), WriteFailure::Other);
        }
        QVERIFY(!QFile::exists(destination));
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_whole_file.moc"
