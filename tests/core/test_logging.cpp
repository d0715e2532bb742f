/*
 * Checks what the shared LOGGER writes to its log file and to the console. Before a test, init
 * deletes the log file, installs a sink that collects console lines and sets the logger up again.
 * The tests log messages, read the file back as lines and match them against one pattern for date,
 * level, name and message. The logger is one object for the whole process, so a test that moves
 * its folder must change the variable, reset the paths and set the logger up again, in that order,
 * and undo it the same way.
 */
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <stdexcept>
#include <thread>
#include <vector>

#include "../support/small_disk.h"
#include "core/logging_config.h"
#include "core/paths.h"

using namespace qirvano;

namespace {

QByteArrayList console_lines;
void capture(const QByteArray& line) { console_lines.append(line); }

// Worked out on each call, so it follows LOCALAPPDATA when a test points it at another disk.
QString log_path() { return paths::log_dir() + QStringLiteral("/app.log"); }

QStringList file_lines() {
    QFile f(log_path());
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Lines end in a newline, so splitting "a\nb\n" gives "a", "b" and an empty last item, which
    // is dropped. A last line without its newline would stay in the list.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The level takes exactly eight characters, and the last group takes the rest of the line, so a
// message that contains " | " itself is still captured whole.
const QRegularExpression FILE_LINE(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\| (.{8}) \\| dunevale \\| (.*)$"));

}  // namespace

class TestLogging : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(log_path());
        console_lines.clear();
        LOGGER.set_console_sink(&capture);
        // Comes after the removal, so that the test's lines go to a new file and counts start at
        // zero.
        LOGGER.setup();
    }
    void cleanupTestCase() { LOGGER.set_console_sink(nullptr); }

    // Levels are padded with blanks to eight characters: INFO gets four, while CRITICAL fills the
    // width. Debug is the one level here that stays off the console.
    void line_formats_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<bool>("on_console");
        QTest::newRow("debug, file only") << int(LogLevel::Debug) << "DEBUG   " << false;
        QTest::newRow("info") << int(LogLevel::Info) << "INFO    " << true;
        QTest::newRow("warning") << int(LogLevel::Warning) << "WARNING " << true;
        QTest::newRow("error") << int(LogLevel::Error) << "ERROR   " << true;
        QTest::newRow("critical fills the width") << int(LogLevel::Critical) << "CRITICAL" << true;
    }
    void line_formats() {
        QFETCH(int, level);
        QFETCH(QString, padded);
        QFETCH(bool, on_console);
        LOGGER.log(static_cast<LogLevel>(level), QStringLiteral("رسالة | message"));
        const QStringList lines = file_lines();
        QCOMPARE(lines.size(), 1);
        const auto m = FILE_LINE.match(lines.first());
        QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(m.captured(1), padded);
        QCOMPARE(m.captured(2), QStringLiteral("رسالة | message"));
        // The console line carries no date and no logger name, just the padded level, a blank and
        // the message.
        if (on_console)
            QCOMPARE(console_lines, QByteArrayList{(padded + " رسالة | message\n").toUtf8()});
        else
            QVERIFY(console_lines.isEmpty());
    }

    // With the call in init this makes three set-ups. If each added an output of its own, the line
    // would show up more than once.
    void setting_up_twice_writes_each_line_once() {
        setup_logging();
        setup_logging();
        LOGGER.info(QStringLiteral("once"));
        QCOMPARE(file_lines().size(), 1);
        QCOMPARE(console_lines.size(), 1);
        QCOMPARE(&setup_logging(), &LOGGER);
    }

    // Shutting down and setting up again makes the logger reopen an existing file, where the first
    // line has to survive.
    void file_is_appended_never_truncated() {
        LOGGER.info(QStringLiteral("first"));
        LOGGER.shutdown();
        LOGGER.setup();
        LOGGER.info(QStringLiteral("second"));
        QCOMPARE(file_lines().size(), 2);
    }

    // A log on a disk that fills up, or turns read-only, keeps the whole lines it had and
    // takes back a line cut short; a later line that fits is written whole. The console
    // says once that the file is not written, and again when it is written again.
    void log_on_a_disk_that_takes_no_writes_data() {
        QTest::addColumn<int>("room_left");  // -1: the disk turns read-only
        QTest::addColumn<QStringList>("kept");
        // With 3000 bytes of room the message of 20000 characters cannot fit, but the short one
        // after it can, so just the long one is missing.
        QTest::newRow("full disk, room for a short line only")
            << 3000 << QStringList{QStringLiteral("before"), QStringLiteral("short")};
        QTest::newRow("read-only disk") << -1 << QStringList{QStringLiteral("before")};
    }
    void log_on_a_disk_that_takes_no_writes() {
        QFETCH(int, room_left);
        QFETCH(QStringList, kept);
        test_support::SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QByteArray saved = qgetenv("LOCALAPPDATA");
        // Besides the variable and the paths, the logger itself must be led back to its usual
        // file. The guard is declared after disk, so this happens before disk is destroyed.
        const auto back = qScopeGuard([&saved] {
            qputenv("LOCALAPPDATA", saved);
            paths::reset_for_tests();
            LOGGER.setup();
        });
        qputenv("LOCALAPPDATA", disk.path().toUtf8());
        paths::reset_for_tests();
        LOGGER.setup();
        LOGGER.info(QStringLiteral("before"));
        if (room_left < 0) {
            // (A disk turns read-only only while no file on it is open for writing.)
            LOGGER.shutdown();
            QVERIFY(disk.set_read_only(true));
        } else {
            disk.fill();
            disk.leave_room(room_left);
        }
        // Drops the line of "before", so that the checks below see nothing but what was logged
        // while the disk was blocked.
        console_lines.clear();
        LOGGER.info(QString(20000, QLatin1Char('x')));
        LOGGER.info(QStringLiteral("short"));
        QStringList messages;
        for (const QString& line : file_lines()) {
            const QRegularExpressionMatch m = FILE_LINE.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(80)));
            messages << m.captured(2);
        }
        // Left-over bytes of the long line would run into the next one and change its message, so
        // this comparison also proves that the cut line was taken back.
        QCOMPARE(messages, kept);
        const QByteArray console = console_lines.join();
        // On the read-only disk both messages fail to reach the file, yet the notice may appear
        // just once.
        QCOMPARE(console.count(room_left < 0 ? "cannot open log file" : "cannot write log file"),
                 1);
        QVERIFY(
            console.contains(room_left < 0 ? "the folder refuses writing" : "the disk is full"));
        // The lines themselves still reach the console.
        QVERIFY(console.contains("short"));

        if (room_left < 0) QVERIFY(disk.set_read_only(false));
        disk.empty_filler();
        // No set-up comes before this message: the logger has to find out by itself that the file
        // can be written again.
        LOGGER.info(QStringLiteral("after"));
        QVERIFY(file_lines().last().endsWith(QStringLiteral("| after")));
        QCOMPARE(file_lines().size(), kept.size() + 1);
        QVERIFY(console_lines.join().contains("is written again"));
    }

    // The message is an ordinary ERROR line; the exception's type and text follow on a line
    // without date or level, which is why that one is compared as plain text.
    void exception_follows_on_the_next_line() {
        LOGGER.exception(QStringLiteral("Unhandled GUI exception"), std::runtime_error("boom"));
        const QStringList lines = file_lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(FILE_LINE.match(lines[0]).hasMatch());
        QVERIFY(lines[0].endsWith("| ERROR    | dunevale | Unhandled GUI exception"));
        QCOMPARE(lines[1], QStringLiteral("std::runtime_error: boom"));
    }

    void lines_of_several_threads_never_interleave() {
        // The usual sink appends to a list that no lock guards, so a sink that does nothing takes
        // its place here; init installs the usual one again before the next test.
        LOGGER.set_console_sink([](const QByteArray&) {});
        constexpr int threads = 4, per_thread = 300;
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([t] {
                for (int i = 0; i < per_thread; ++i)
                    LOGGER.debug(
                        QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, 'x')));
            });
        for (auto& th : pool) th.join();
        const QStringList lines = file_lines();
        // 4 threads of 300 messages must give 1200 lines. A lost or split line changes the count,
        // and a torn one fails the pattern below.
        QCOMPARE(lines.size(), threads * per_thread);
        for (const QString& line : lines)
            QVERIFY2(FILE_LINE.match(line).hasMatch(), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "test_logging.moc"
