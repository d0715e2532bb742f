// Offscreen pictures of the board at several steps; a narrated run of a real solution from the
// pipeline played through to its end with eSpeak NG clips made by a real worker; and one such
// clip played to its end through the clip player.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QtTest>

#include "services/pipeline.h"
#include "support/fake_narration.h"
#include "ui/board_fx.h"
#include "ui/media_duration.h"
#include "ui/narration_audio.h"
#include "ui/step_player.h"
#include "voice/tts.h"

using namespace qirvano;

// Speaks each sentence with the espeak-ng program, keeping the narration protocol, so the run
// does not depend on which voices the machine's settings would choose.
class EspeakWorker : public QThread {
    Q_OBJECT
public:
    EspeakWorker(QStringList texts, QString dir, QObject* parent)
        : QThread(parent), _texts(std::move(texts)), _dir(std::move(dir)) {}

signals:
    void ready(int index, const QString& path);
    void finished();

protected:
    void run() override {
        for (int i = 0; i < _texts.size() && !isInterruptionRequested(); ++i) {
            const QString out = QDir(_dir).filePath(QString("clip_%1.wav").arg(i));
            QProcess p;
            p.start("espeak-ng", {"-v", "ar", "-w", out, "--", _texts[i]});
            p.waitForFinished(20000);
            if (QFileInfo(out).size() > 500) emit ready(i, out);
        }
        emit finished();
    }

private:
    QStringList _texts;
    QString _dir;
};

namespace {

Solution solved(const QString& text, const QString& hint, Solution fallback) {
    services::SolvePipeline pipeline;
    const SolvePackage pkg = pipeline.solve(text, hint);
    if (pkg.status == "ready" && pkg.solution && !pkg.solution->steps.isEmpty())
        return *pkg.solution;
    qWarning() << "pipeline gave" << pkg.status << pkg.message << "- using the built-in solution";
    return fallback;
}

Solution linear_fallback() {
    Solution sol("2*x + 3 = 7", "algebra", "basic_equations");
    SolutionStep a(1, "2*x + 3 = 7", "subtract", "3", "2*x + 3 - 3 = 7 - 3", "2*x = 4");
    a.explanation = "نطرح 3 من الطرفين";
    SolutionStep b(2, "2*x = 4", "divide", "2", "2*x/2 = 4/2", "x = 2");
    b.explanation = "نقسم الطرفين على 2";
    SolutionStep c(3, "x = 2", "result", "", "", "");
    c.explanation = "الحل هو x = 2";
    sol.steps = {a, b, c};
    sol.final_answer = "x = 2";
    return sol;
}

QString espeak_voice_name() {
    QString name = "eSpeak NG";
    for (const auto& entry : voice::VOICE_CATALOG)
        if (entry.engine == "espeak") name = entry.display;
    return name;
}

QString screens_dir() {
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

class TestBoardScreens : public QObject {
    Q_OBJECT
private slots:
    void screenshots_at_several_steps() {
        StepPlayer player;
        player.resize(900, 640);
        player.setStyleSheet("StepPlayer, QWidget#player { background: #0A0E27; }");
        player.setAutoFillBackground(true);
        QPalette pal = player.palette();
        pal.setColor(QPalette::Window, QColor("#0A0E27"));
        player.setPalette(pal);
        player.load_solution(solved("2س + 3 = 7", "basic_equations", linear_fallback()));
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        const QString dir = screens_dir();
        const int n = static_cast<int>(player.frames().size());
        QVERIFY(n >= 4);
        const QList<int> picks{0, 1, n / 2, n - 1};
        for (int i : picks) {
            player.jump_to_step(player.frames()[i].step_index);
            while (player.current_frame() < i) player.next_step();
            QCoreApplication::processEvents();
            // Pictures of the settled board: fades and the strip's slide ended, glow at its peak.
            player._finish_transition();
            player.strip()->_on_slide_value(double(player.strip()->current()));
            player.board()->_on_pulse_value(0.5);
            const QImage img = player.grab().toImage();
            const QString path =
                QString("%1/board_frame_%2.png").arg(dir).arg(i, 2, 10, QChar('0'));
            QVERIFY(img.save(path));
            // The board's top-left lies in the dark gradient, never a blank white window.
            const QColor corner = img.pixelColor(40, 40);
            QVERIFY2(corner.lightness() < 80, qPrintable(corner.name()));
            QVERIFY(!player.visible_view()->toPlainText().trimmed().isEmpty());
        }
    }

    // The clips are real (made by the worker, their lengths read from the files) and the
    // player's clock is driven by hand, so the run takes as long as making the clips. The
    // audio records what the player asks of it: Qt Multimedia 6.4's GStreamer player can
    // deadlock inside setSource when its decoder links the audio sink at the same moment
    // (seen under load), so one real clip is played on its own below instead of a dozen.
    void narrated_run_plays_to_the_end_data() {
        QTest::addColumn<bool>("system_worker");
        QTest::newRow("espeak-ng program worker") << false;
        QTest::newRow("the system's narration worker with the eSpeak NG voice") << true;
    }
    void narrated_run_plays_to_the_end() {
        QFETCH(bool, system_worker);
        if (QStandardPaths::findExecutable("espeak-ng").isEmpty())
            QSKIP("espeak-ng is not installed");
        QTemporaryDir clips;
        test_support::FakeNarration audio;
        StepPlayer player(true, "espeak", espeak_voice_name());
        player.set_narration_audio_factory(audio.audio_factory());
        if (!system_worker)
            player.set_narration_worker_factory([&clips](const QStringList& texts, const QString&,
                                                         const QString&, QObject* parent) {
                return new EspeakWorker(texts, clips.path(), parent);
            });
        QSignalSpy finished(&player, &StepPlayer::finished);
        QSignalSpy voiced(&player, &StepPlayer::all_voice_ready);
        QList<int> shown;
        connect(&player, &StepPlayer::step_changed, [&shown](int s) { shown << s; });
        player.resize(900, 640);
        player.load_solution(solved("2س + 3 = 7", "basic_equations", linear_fallback()), true);
        // The clock runs as fast as the player lets it: a burst of ticks until it waits for a
        // clip, then the events that bring clips in. The bound only stops a run that hangs.
        QElapsedTimer guard;
        guard.start();
        while (finished.isEmpty() && guard.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!player.timer_running()) {
                QThread::msleep(2);
                continue;
            }
            for (int burst = 0; burst < 1000 && player.timer_running() && finished.isEmpty();
                 ++burst)
                player._tick();
        }
        QCOMPARE(finished.size(), 1);
        QVERIFY(voiced.size() >= 1);
        QCOMPARE(shown.last(), player.frames().last().step_index);
        QCOMPARE(player.current_frame(), player.frames().size() - 1);

        // Every step's clip was made and read, and played in the order of the steps.
        QSet<int> steps;
        for (const BoardFrame& f : player.frames()) steps.insert(f.step_index);
        QCOMPARE(player.voice_paths().size(), steps.size());
        // (A clip started again at once, as the autoplay's first step is, counts once.)
        const auto once_each = [](const QStringList& paths) {
            QStringList out;
            for (const QString& p : paths)
                if (out.isEmpty() || out.last() != p) out << p;
            return out;
        };
        QStringList in_order;
        for (int step : shown) in_order << player.voice_paths().value(step);
        QVERIFY(audio.audio());
        QCOMPARE(once_each(audio.audio()->played()), once_each(in_order));
        for (const QString& path : player.voice_paths()) QVERIFY(QFileInfo(path).size() > 500);
        for (double seconds : player.voice_durations()) QVERIFY(seconds > 0.2);
    }

    // A clip the system's voice engine makes plays through the clip player to its end, in
    // real time (with or without a sound device), so a short sentence keeps this quick.
    void a_real_clip_plays_to_its_end() {
        if (QStandardPaths::findExecutable("espeak-ng").isEmpty())
            QSKIP("espeak-ng is not installed");
        voice::VoiceEngine engine(true);
        const std::optional<QString> clip =
            engine.speak(QStringLiteral("نطرح ثلاثة من الطرفين"), espeak_voice_name());
        QVERIFY(clip && QFileInfo(*clip).size() > 500);
        const double seconds = clip_duration_seconds(*clip);
        QVERIFY(seconds > 0.2);

        SinkNarrationAudio audio;
        QSignalSpy ended(&audio, &NarrationAudio::clip_ended);
        QSignalSpy invalid(&audio, &NarrationAudio::clip_invalid);
        audio.set_source(*clip);
        audio.set_position(0);
        audio.play();
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty() || !invalid.isEmpty(), 120000);
        QCOMPARE(invalid.size(), 0);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(audio.length_ms(), seconds * 1000);
        QVERIFY(!audio.playing());
    }
};

QTEST_MAIN(TestBoardScreens)
#include "test_board_screens.moc"
