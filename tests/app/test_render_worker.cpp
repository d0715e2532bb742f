// RenderWorker with the real renderer: the plan becomes a video on the worker's thread and
// its path reaches the receiver on the GUI thread.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

#include "app/render_worker.h"
#include "core/paths.h"
#include "render_engine/video_file.h"

using namespace qirvano;

class TestRenderWorker : public QObject {
    Q_OBJECT

private slots:
    // Empties the folder once before the first test, so a video left by an earlier run cannot
    // decide the checks on file names below.
    void initTestCase() { QDir(paths::render_dir()).removeRecursively(); }

    void real_renderer_reports_the_video() {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) QSKIP("ffmpeg is needed");
        AnimationPlan plan;
        AnimationCommand title;
        title.command = QStringLiteral("WRITE");
        title.target = QStringLiteral("title");
        title.value = QStringLiteral("حل 3س + 5 = 20");
        plan.commands << title;
        plan.total_duration = 1.0;

        QObject receiver;
        // The receiver is also the worker's parent, so the worker is deleted when the receiver
        // leaves scope. The wait further down makes sure that the thread has ended by then.
        auto* worker = new RenderWorker(plan, "ar", "ultra_low", QStringLiteral("current_solution"),
                                        &receiver);
        QStringList order;
        QList<Qt::HANDLE> threads;
        // The receiver as context object makes Qt queue the call to the thread the receiver lives
        // in. The recorded thread ids prove it at the end.
        connect(worker, &RenderWorker::progress, &receiver, [&](const QString& message) {
            order << message;
            threads << QThread::currentThreadId();
        });
        connect(worker, &RenderWorker::result_ready, &receiver, [&](const QString& video) {
            order << video;
            threads << QThread::currentThreadId();
        });
        worker->start();
        // Exactly one progress message and one path are expected. The macro keeps the event loop
        // running, without which the queued calls would not arrive.
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 120000);
        QVERIFY(worker->wait(30000));
        QCOMPARE(order.first(), QStringLiteral("جاري إنشاء الأنيميشن…"));
        const QString path = order.last();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(paths::render_dir()).absoluteFilePath());
        // The name given to the worker was "current_solution", yet the finished file has a name
        // starting with "sol_".
        QVERIFY2(QFileInfo(path).fileName().startsWith("sol_"), qPrintable(path));
        QVERIFY(render_engine::mp4_is_complete(path));
        for (Qt::HANDLE t : threads) QCOMPARE(t, QThread::currentThreadId());
    }

    void interrupted_render_reports_no_video() {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) QSKIP("ffmpeg is needed");
        // An hour of video: far longer than the test waits.
        AnimationPlan plan;
        AnimationCommand pause;
        pause.command = QStringLiteral("PAUSE");
        pause.duration = 3600.0;
        plan.commands << pause;
        plan.total_duration = 3600.0;

        QObject receiver;
        auto* worker =
            new RenderWorker(plan, "ar", "ultra_low", QStringLiteral("long_video"), &receiver);
        QStringList results;
        // The request waits for the first progress message because Qt ignores an interruption of a
        // thread that is not running yet.
        connect(worker, &RenderWorker::progress, worker, &QThread::requestInterruption);
        connect(worker, &RenderWorker::result_ready, &receiver,
                [&](const QString& video) { results << video; });
        worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 120000);
        QVERIFY(worker->wait(30000));
        // An interrupted render still reports once, with an empty path, so a receiver waiting for
        // the result is not left hanging.
        QCOMPARE(results.first(), QString());
        QVERIFY(!QFileInfo::exists(paths::render_dir() + "/long_video.mp4"));
        // Partial videos in the working folder have to be gone too, not just the final file.
        const QStringList left =
            QDir(paths::animation_media_dir()).entryList({"*.mp4"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    }

    void worker_dropped_while_rendering_leaves_nothing() {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) QSKIP("ffmpeg is needed");
        AnimationPlan plan;
        AnimationCommand pause;
        pause.command = QStringLiteral("PAUSE");
        pause.duration = 3600.0;
        plan.commands << pause;
        plan.total_duration = 3600.0;

        // The window that owns the worker closes while the video is being made.
        auto* owner = new QObject;
        // The owner is on the heap so that the test can delete it, and with it the worker, in the
        // middle of the render.
        auto* worker = new RenderWorker(plan, "ar", "ultra_low", QStringLiteral("dropped"), owner);
        bool began = false;
        connect(worker, &RenderWorker::progress, owner, [&] { began = true; });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(began, 60000);
        // Deleting the owner destroys its child worker before the call returns. The checks below
        // do not wait, so the thread must have stopped and cleaned up by the time the worker's
        // destructor is done.
        delete owner;

        QVERIFY(!QFileInfo::exists(paths::render_dir() + "/dropped.mp4"));
        const QStringList left =
            QDir(paths::animation_media_dir()).entryList({"*.mp4"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    }
};

QTEST_MAIN(TestRenderWorker)
#include "test_render_worker.moc"
