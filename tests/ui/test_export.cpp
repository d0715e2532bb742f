// MP4 export: image counts, the two ffmpeg argument lists, the sound track's segments, the
// output path, failure paths, and a real export checked with ffprobe.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <algorithm>

#include "core/logging_config.h"
#include "core/paths.h"
#include "models/records.h"
#include "services/pipeline.h"
#include "support/wav_files.h"
#include "ui/mp4_export.h"
#include "ui/board_fx.h"
#include "ui/step_player.h"
#include "voice/synthesizer.h"
#include "voice/tts.h"

using namespace qirvano;

// Lets a list of segments be a column of test data, as segments_data needs.
Q_DECLARE_METATYPE(QList<AudioSegment>)

namespace {

// The voice given to the players whose export should have narration. It belongs to eSpeak, the one
// backend that fake_engine supplies.
const QString ESPEAK_VOICE = QStringLiteral("eSpeak NG - العربية (تركيب صوتي)");

// Stands in for a speech engine: it writes silent clips, so tests need no voice installed. It
// throws when the file does not appear, as a failed synthesis would.
class FakeSynth : public voice::SpeechSynthesizer {
public:
    void synthesize(const QString& sentence, const QString&, const QString& out) override {
        // A real clip, its length set by the sentence so that no two are alike.
        if (!QFile(test_support::write_silent_wav(out, 100 + int(sentence.size()))).exists())
            throw std::runtime_error("cannot write");
    }
};

// Only the eSpeak backend is filled. The export config takes a factory, so each call builds a new
// engine, and the backends are moved in because they own their synthesizers.
std::unique_ptr<voice::VoiceEngine> fake_engine() {
    voice::VoiceBackends b;
    b.espeak = std::make_unique<FakeSynth>();
    b.espeak_available = true;
    return std::make_unique<voice::VoiceEngine>(true, std::move(b));
}

// A ready-made solution, so most export tests need no solver. It has two steps: 3 is taken from
// both sides of x + 3 = 9, then x = 6 is given as the result.
Solution three_steps() {
    Solution s(QStringLiteral("x + 3 = 9"), QStringLiteral("algebra"),
               QStringLiteral("basic_equations"));
    s.steps.append(SolutionStep(1, "x + 3 = 9", "subtract", "3", "", "x = 6"));
    s.steps[0].explanation = QStringLiteral("نطرح 3 من الطرفين");
    s.steps.append(SolutionStep(2, "x = 6", "result", "", "", "x = 6"));
    s.steps[1].explanation = QStringLiteral("الناتج");
    s.final_answer = QStringLiteral("x = 6");
    s.solved = true;
    return s;
}

// Writes a small file at the run's last argument, as ffmpeg would, and reports `code`.
ProcessRunner fake_ffmpeg(QList<QStringList>* runs, int first_code, int second_code) {
    // The codes are copied into the lambda but the list is held by pointer, so the caller's list
    // must live as long as the runs do.
    return [runs, first_code, second_code](const QString&, const QStringList& args) {
        runs->append(args);
        // The run was added just above, so a size of 1 means this is the first run. Any later run
        // gets the second code.
        const int code = runs->size() == 1 ? first_code : second_code;
        QFile out(args.last());
        // The content tells which run made a file: "video-1" or "video-2" on success,
        // "half-written" on failure. Tests read the exported file to see which one was kept.
        if (out.open(QIODevice::WriteOnly))
            out.write(code == 0 ? QByteArray("video-") + QByteArray::number(runs->size())
                                : QByteArray("half-written"));
        ProcessResult r;
        r.started = true;
        r.exit_code = code;
        // The byte 0xff is not valid UTF-8, so the export has to cope with error output that does
        // not decode cleanly.
        r.error_output = code ? QByteArray("mix broke \xff here") : QByteArray();
        return r;
    };
}

QString read_all(const QString& path) {
    QFile f(path);
    // A missing file reads as an empty string, so a comparison fails with a clear message.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Most tests swap ffmpeg, the voice engine and the clip lengths for fakes through
// mp4_export_config, then look at the recorded runs and the files left behind. The tests that call
// real programs are skipped when those are not installed.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    void image_counts_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("fps");
        QTest::addColumn<int>("images");
        // 900 ms at 15 images a second is 13.5 images, a tie that goes to the even number 14.
        QTest::newRow("900 ms") << 900 << 15 << 14;
        // 23.25 images round down to 23, and the 39.6 of the next row round up to 40.
        QTest::newRow("1550 ms") << 1550 << 15 << 23;
        QTest::newRow("2640 ms") << 2640 << 15 << 40;
        // 0.015 would round to none, but a frame keeps at least one image so that it is not lost
        // from the video.
        QTest::newRow("1 ms still one image") << 1 << 15 << 1;
        QTest::newRow("half goes to even") << 100 << 25 << 2;  // 2.5 -> 2
        QTest::newRow("other half") << 140 << 25 << 4;         // 3.5 -> 4
    }
    void image_counts() {
        QFETCH(int, ms);
        QFETCH(int, fps);
        QFETCH(int, images);
        QCOMPARE(export_image_counts({ms}, fps), QList<int>{images});
    }

    void silent_video_arguments_list() {
        // The list counts each image as 1/25 s, and setpts stretches that to the real rate: 0.04 s
        // times 25/15 is 1/15 s. The image count passed to -frames:v ends the video exactly, so
        // the last picture, named twice in the list, adds nothing. The -threads before -i applies
        // to reading the pictures, the later one to encoding.
        QCOMPARE(silent_video_arguments("/t/pictures.ffconcat", 54, 15, "/t/video_no_audio.mp4"),
                 (QStringList{"-y",
                              "-f",
                              "concat",
                              "-threads",
                              "1",
                              "-i",
                              "/t/pictures.ffconcat",
                              "-vf",
                              "settb=AVTB,setpts=PTS*25/15,fps=15",
                              "-frames:v",
                              "54",
                              "-threads",
                              "4",
                              "-rc-lookahead",
                              "10",
                              "-pix_fmt",
                              "yuv420p",
                              "/t/video_no_audio.mp4"}));
    }

    void picture_list_text() {
        // Durations are images times 0.04 s: 40 gives 1.60, 1 gives 0.04 and 14 gives 0.56. The
        // last picture is named again without a duration, because ffmpeg's concat list needs that
        // for the final duration to count.
        QCOMPARE(picture_list({"f0000.png", "f0001.png", "f0002.png"}, {40, 1, 14}),
                 QByteArray("ffconcat version 1.0\n"
                            "file 'f0000.png'\nduration 1.60\n"
                            "file 'f0001.png'\nduration 0.04\n"
                            "file 'f0002.png'\nduration 0.56\n"
                            "file 'f0002.png'\n"));
    }

    void quoted_names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "f0000.png" << "'f0000.png'";
        QTest::newRow("space") << "my picture.png" << "'my picture.png'";
        // Inside single quotes nothing can be escaped, so the quoting is closed, an escaped quote
        // added and the quoting opened again: 'pupil'\''s.png'.
        QTest::newRow("quote") << "pupil's.png" << "'pupil'\\''s.png'";
        QTest::newRow("Arabic letters") << "صورة ١.png" << "'صورة ١.png'";
        // Between single quotes a backslash and a hash are ordinary characters and pass through
        // unchanged.
        QTest::newRow("backslash and hash") << "a\\b #c.png" << "'a\\b #c.png'";
    }
    void quoted_names() {
        QFETCH(QString, name);
        QFETCH(QString, line);
        QCOMPARE(concat_quoted(name), line);
    }

    void line_break_in_a_name_is_refused_data() {
        QTest::addColumn<QString>("name");
        // The list is read line by line, so quotes cannot carry a line break. What follows it
        // would be taken as an entry of its own.
        QTest::newRow("new line") << "a\nfile '/etc/passwd'";
        QTest::newRow("carriage return") << "a\rb.png";
    }
    void line_break_in_a_name_is_refused() {
        QFETCH(QString, name);
        // Such a name is refused with an exception, not altered, since a changed name would point
        // at another file.
        QVERIFY_THROWS_EXCEPTION(ValueError, concat_quoted(name));
    }

    // The video ffmpeg makes from the list shows each picture for exactly its images, at any
    // rate: pictures of their own grey, the grey of every frame read back.
    void each_picture_lasts_its_images_data() {
        QTest::addColumn<int>("fps");
        QTest::newRow("15 a second") << 15;
        QTest::newRow("24 a second") << 24;
        QTest::newRow("30 a second") << 30;
    }
    void each_picture_lasts_its_images() {
        QFETCH(int, fps);
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) QSKIP("ffmpeg is missing");
        // 92 images in all. The very short pictures of 1, 2 and 3 images are where a rounding slip
        // of a single image would show.
        const QList<int> counts{23, 1, 14, 2, 9, 40, 3};
        QTemporaryDir dir;
        QStringList names;
        QList<int> expected;
        for (int i = 0; i < counts.size(); ++i) {
            QImage picture(64, 48, QImage::Format_RGB32);
            // The greys run from 20 to 200 in steps of 30, far enough apart to be told from one
            // another after lossy encoding.
            picture.fill(QColor::fromHsv(0, 0, 30 * i + 20));
            names << QStringLiteral("f%1.png").arg(i);
            QVERIFY(picture.save(dir.filePath(names.last())));
            // One entry for each image, holding the number of the picture that should be on the
            // screen then.
            for (int k = 0; k < counts[i]; ++k) expected << i;
        }
        const QString list = dir.filePath("pictures.ffconcat");
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture_list(names, counts));
        // Closing flushes the list to the disk before ffmpeg reads it.
        file.close();
        const QString video = dir.filePath("v.mp4");
        QProcess ffmpeg;
        // The arguments come from the same function the export uses, so its list format and timing
        // filter are tried together on a real ffmpeg.
        ffmpeg.start("ffmpeg", QStringList{"-v", "error"} +
                                   silent_video_arguments(list, int(expected.size()), fps, video));
        QVERIFY(ffmpeg.waitForFinished(120000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());

        QProcess decode;
        // Shrinking each frame to a single grey pixel makes the output one byte per frame, so its
        // length is the number of frames.
        decode.start("ffmpeg", {"-v", "error", "-i", video, "-vf", "scale=1:1,format=gray", "-f",
                                "rawvideo", "-"});
        QVERIFY(decode.waitForFinished(120000));
        QList<int> shown;
        // char may be signed, so the byte goes through uchar first; a grey of 200 would otherwise
        // turn negative. Adding 15 before dividing by 30 rounds to the nearest grey: 143 gives 138
        // / 30 = 4, the picture filled with 140.
        for (char grey : decode.readAllStandardOutput())
            shown << (int(uchar(grey)) - 20 + 15) / 30;  // the nearest picture's grey
        // Comparing the whole lists catches a missing or extra frame as well as a picture that
        // changes too early or too late.
        QCOMPARE(shown, expected);
    }

    void audio_mix_arguments_list() {
        // Input 0 is the video, so the four sound segments are inputs 1 to 4 and are joined in
        // that order. Silence becomes a generated input cut to its length with three decimals, 2.5
        // as 2.500; a clip is a plain file input. The picture stream is copied, so mixing does not
        // encode it again.
        const QList<AudioSegment> segments{
            {true, 1.0, {}}, {false, 0, "/c/a.wav"}, {true, 2.5, {}}, {false, 0, "/c/b.mp3"}};
        QCOMPARE(audio_mix_arguments("/t/video_no_audio.mp4", segments, "/out/v.mp4"),
                 (QStringList{"-y",
                              "-i",
                              "/t/video_no_audio.mp4",
                              "-f",
                              "lavfi",
                              "-t",
                              "1.000",
                              "-i",
                              "anullsrc=r=44100:cl=stereo",
                              "-i",
                              "/c/a.wav",
                              "-f",
                              "lavfi",
                              "-t",
                              "2.500",
                              "-i",
                              "anullsrc=r=44100:cl=stereo",
                              "-i",
                              "/c/b.mp3",
                              "-filter_complex",
                              "[1:a][2:a][3:a][4:a]concat=n=4:v=0:a=1[outa]",
                              "-map",
                              "0:v:0",
                              "-map",
                              "[outa]",
                              "-c:v",
                              "copy",
                              "-c:a",
                              "aac",
                              "-b:a",
                              "192k",
                              "/out/v.mp4"}));
    }

    void segments_data() {
        // The step each frame belongs to, side by side with the number of images the frame lasts
        // at 15 a second.
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<double>>("clip_lengths");  // per step 1, 2, … (0: no clip)
        QTest::addColumn<QList<AudioSegment>>("expected");
        // Step 1 starts at 1.0 s, step 2 at 5.6 s, the video lasts 7.0 s.
        QTest::newRow("silence follows the picture")
            << QList<int>{0, 1, 2} << QList<int>{15, 69, 21} << QList<double>{2.1, 1.0}
            << QList<AudioSegment>{{true, 1.0, {}},
                                   {false, 0, "c1"},
                                   {true, 2.5, {}},
                                   {false, 0, "c2"},
                                   {true, 0.4, {}}};
        // A 0.6 s clip is recorded as 1.0 s: the next clip starts 0.4 s early.
        QTest::newRow("short clip counted as one second")
            << QList<int>{1, 2} << QList<int>{9, 15} << QList<double>{0.6, 1.0}
            << QList<AudioSegment>{{false, 0, "c1"}, {false, 0, "c2"}};
        // Step 2 starts after 30 images, at 2.0 s, so silence fills the time before it. Its clip
        // of 1.5 s ends at 3.5 s, and the last 0.5 s up to the end at 4.0 s is silent again.
        QTest::newRow("step without a clip is covered by silence")
            << QList<int>{1, 2} << QList<int>{30, 30} << QList<double>{0.0, 1.5}
            << QList<AudioSegment>{{true, 2.0, {}}, {false, 0, "c2"}, {true, 0.5, {}}};
    }
    void segments() {
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, counts);
        QFETCH(QList<double>, clip_lengths);
        QFETCH(QList<AudioSegment>, expected);
        // Both maps are keyed by step number, starting at 1. A step with no clip has no entry in
        // either.
        QMap<int, QString> clips;
        QHash<int, double> lengths;
        for (int i = 0; i < clip_lengths.size(); ++i)
            if (clip_lengths[i] > 0) {
                clips.insert(i + 1, QStringLiteral("c%1").arg(i + 1));
                // Lengths are raised to the minimum here, before the call, which is how a clip of
                // 0.6 s comes to count as 1.0 s.
                lengths.insert(i + 1, std::max(clip_lengths[i], MIN_CLIP_SECONDS));
            }
        // Silence fills the gap between the end of one clip and the start of the next step. In the
        // first row clip 1 runs from 1.0 to 3.1 s and step 2 starts at 5.6 s, which leaves 2.5 s.
        // When the recorded end is already past the next start, as 1.0 against 0.6 in the second
        // row, no silence goes in.
        const QList<AudioSegment> got = narration_segments(steps, counts, 15, clips, lengths);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].silence, expected[i].silence);
            QCOMPARE(got[i].path, expected[i].path);
            // The seconds are differences of floating-point sums, so they are compared with a
            // small tolerance. For a clip the field must stay 0.
            QVERIFY2(qAbs(got[i].seconds - expected[i].seconds) < 1e-9,
                     qPrintable(QString::number(got[i].seconds)));
        }
    }

    void same_second_never_overwrites() {
        QTemporaryDir dir;
        // A fixed moment, so both calls ask for a name within the same second.
        const QDateTime when(QDate(2026, 12, 21), QTime(20, 15, 7));
        QCOMPARE(export_video_name(when), QStringLiteral("dunevale_20261221_201507.mp4"));
        const QString first = unique_export_path(dir.path(), when);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("dunevale_20261221_201507.mp4"));
        // An empty file is enough to take the name; the next call then has to move on to the _2
        // ending.
        QFile(first).open(QIODevice::WriteOnly);
        const QString second = unique_export_path(dir.path(), when);
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("dunevale_20261221_201507_2.mp4"));
    }

    void no_frames_fails_at_once() {
        StepPlayer player;
        try {
            // No solution was loaded, so there are no frames to draw.
            player.render_mp4(QStringLiteral("/tmp/never.mp4"));
            QFAIL("no error");
        } catch (const std::exception& e) {
            // The exception carries the message in Arabic as UTF-8. It asks the pupil to show the
            // solution first and then export again.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("لا توجد خطوات شرح جاهزة لتصدير الفيديو. اعرض الحل أولًا ثم أعد "
                                    "التصدير."));
        }
    }

    void failed_mix_leaves_the_silent_video() {
        QTemporaryDir out_dir;
        const QString out = out_dir.filePath(QStringLiteral("v.mp4"));
        StepPlayer player(false, QStringLiteral("edge"), ESPEAK_VOICE);
        player.load_solution(three_steps());
        const int current = player.current_frame();
        Mp4ExportConfig* config = mp4_export_config(&player);
        QList<QStringList> runs;
        // The first run makes the silent video and succeeds; the second mixes in the sound and
        // fails.
        config->run_process = fake_ffmpeg(&runs, 0, 1);
        config->voice_engine = fake_engine;
        // Shorter than the minimum on purpose: the lengths kept after the export must read 1.0,
        // not 0.6.
        config->clip_duration = [](const QString&) { return 0.6; };
        QList<int> frames_seen;
        config->progress = [&](ExportStage stage, int done, int) {
            if (stage == ExportStage::Frames) frames_seen.append(done);
        };
        player.render_mp4(out);
        QCOMPARE(runs.size(), 2);
        // The second run also left a file behind, with other content, so this shows which of the
        // two reached the output path.
        QCOMPARE(read_all(out), QStringLiteral("video-1"));  // the silent video, not the wreck
        QVERIFY(!QFileInfo::exists(out + QStringLiteral(".part")));
        // The first run's output lay in the temporary folder, so its path tells where that folder
        // was.
        QVERIFY(!QFileInfo::exists(QFileInfo(runs[0].last()).path()));  // temporary folder gone
        // Progress is reported once for each frame drawn.
        QCOMPARE(frames_seen.size(), player.frames().size());
        // The failed mix raises no error, so the log is where its cause can be found. The search
        // text stops just before the byte that does not decode.
        const QString log = read_all(paths::log_dir() + QStringLiteral("/app.log"));
        QVERIFY(
            log.contains(QStringLiteral("Audio concat failed, exporting video-only: mix broke")));
        // The export's clip lengths stay and time playback; the player is paused where it was.
        for (double d : player.voice_durations()) QCOMPARE(d, 1.0);
        // The loop above would pass on an empty list, so this makes sure there were lengths to
        // check.
        QVERIFY(!player.voice_durations().isEmpty());
        // Drawing the video moves the player through its frames; afterwards it must be back on the
        // one it showed before.
        QCOMPARE(player.current_frame(), current);
        QVERIFY(!player.is_playing());
        QVERIFY(!player.timer_running());
    }

    // Every picture of the video shows its own moment: the slider and the time readout at the
    // frame's start and the strip's marker on its step, whatever the player showed before.
    void each_frame_shows_its_own_time_and_marker() {
        QTemporaryDir out_dir;
        StepPlayer player(false, QStringLiteral("edge"), ESPEAK_VOICE);
        player.load_solution(three_steps(), false);
        player.jump_to_step(2);  // the player stands in the middle before the export
        const int before = player.current_frame();
        Mp4ExportConfig* config = mp4_export_config(&player);
        QList<QStringList> runs;
        config->run_process = fake_ffmpeg(&runs, 0, 0);
        config->voice_engine = [] { return std::unique_ptr<voice::VoiceEngine>(); };
        // What the player's widgets showed at the moment one frame was reported.
        struct Seen {
            int slider;
            QString time;
            double marker;
        };
        QList<Seen> seen;
        // The callback runs during the export itself, so the widgets can be read while the frame
        // is set up on them.
        config->progress = [&](ExportStage stage, int, int) {
            if (stage == ExportStage::Frames)
                seen.append({player.slider()->value(), player.time_label()->text(),
                             player.strip()->marker()});
        };
        player.render_mp4(out_dir.filePath(QStringLiteral("v.mp4")), 15, false);
        QCOMPARE(seen.size(), player.frames().size());
        // A frame starts where the intervals before it end, so the sum begins at 0 and grows after
        // each check.
        qint64 start = 0;
        // The marker is expected at the step's place among the steps that have frames, not at its
        // raw index. With steps 0, 1 and 3, step 3 would be at place 2.
        QList<int> order;
        for (const BoardFrame& f : player.frames())
            if (!order.contains(f.step_index)) order.append(f.step_index);
        std::sort(order.begin(), order.end());
        // The total stays the same for the whole video; the part before the slash moves with the
        // frame.
        const QString total = _fmt_time(double(player.total_duration_ms()));
        for (int i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].slider, int(start));
            QCOMPARE(seen[i].time, _fmt_time(double(start)) + QStringLiteral(" / ") + total);
            QCOMPARE(seen[i].marker, double(order.indexOf(player.frames()[i].step_index)));
            start += player._frame_interval_ms(i);
        }
        QCOMPARE(player.current_frame(), before);  // back where it stood
    }

    void successful_mix_is_the_result() {
        QTemporaryDir out_dir;
        const QString out = out_dir.filePath(QStringLiteral("v.mp4"));
        StepPlayer player(false, QStringLiteral("edge"), ESPEAK_VOICE);
        player.load_solution(three_steps(), false);
        // The player is set going first, so that the checks at the end show the export pausing it.
        player.play();
        Mp4ExportConfig* config = mp4_export_config(&player);
        QList<QStringList> runs;
        config->run_process = fake_ffmpeg(&runs, 0, 0);
        config->voice_engine = fake_engine;
        config->clip_duration = [](const QString&) { return 2.0; };
        player.render_mp4(out);
        QCOMPARE(runs.size(), 2);
        // The second run's file, the one with sound, takes the place of the silent video.
        QCOMPARE(read_all(out), QStringLiteral("video-2"));
        QVERIFY(!player.is_playing());  // paused by the export, controls saying so
        QVERIFY(!player.timer_running());
    }

    void without_clips_only_the_silent_video_data() {
        QTest::addColumn<bool>("narration");
        QTest::addColumn<bool>("engine_gives_files");
        // Two ways to end up without clips: narration is not asked for though the engine works, or
        // it is asked for and nothing can be made.
        QTest::newRow("narration off") << false << true;
        QTest::newRow("every clip fails") << true << false;
    }
    void without_clips_only_the_silent_video() {
        QFETCH(bool, narration);
        QFETCH(bool, engine_gives_files);
        QTemporaryDir out_dir;
        const QString out = out_dir.filePath(QStringLiteral("v.mp4"));
        StepPlayer player(false, QStringLiteral("edge"), ESPEAK_VOICE);
        player.load_solution(three_steps());
        Mp4ExportConfig* config = mp4_export_config(&player);
        QList<QStringList> runs;
        config->run_process = fake_ffmpeg(&runs, 0, 0);
        // std::function gives both branches of the conditional one type, since the lambda converts
        // to it.
        config->voice_engine = engine_gives_files ? std::function(fake_engine) : [] {
            // An engine with no backend at all, so no clip can come from it.
            return std::make_unique<voice::VoiceEngine>(true, voice::VoiceBackends{});
        };
        player.render_mp4(out, 15, narration);
        // With nothing to mix, the second run is left out and the silent video is the result.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(read_all(out), QStringLiteral("video-1"));
        QVERIFY(player.voice_durations().isEmpty());
    }

    void failures_write_no_file_data() {
        QTest::addColumn<bool>("ffmpeg_missing");
        QTest::newRow("ffmpeg missing") << true;
        QTest::newRow("first run fails") << false;
    }
    void failures_write_no_file() {
        QFETCH(bool, ffmpeg_missing);
        QTemporaryDir out_dir;
        const QString out = out_dir.filePath(QStringLiteral("v.mp4"));
        StepPlayer player;
        player.load_solution(three_steps());
        Mp4ExportConfig* config = mp4_export_config(&player);
        QList<QStringList> runs;
        // The first run reports failure. The second code is not reached, as the run count at the
        // end shows.
        config->run_process = fake_ffmpeg(&runs, 1, 0);
        config->voice_engine = [] { return std::unique_ptr<voice::VoiceEngine>(); };
        const QByteArray path = qgetenv("PATH");
        if (ffmpeg_missing) {
            // Both the configured location and PATH lead nowhere, so a copy of ffmpeg installed on
            // the machine cannot be found instead.
            config->ffmpeg_location = QStringLiteral("/no/such/ffmpeg");
            qputenv("PATH", "/nonexistent");
        }
        bool failed = false;
        // The exception is caught here so that PATH is put back before any check can end the test
        // early.
        try {
            player.render_mp4(out);
        } catch (const std::exception&) {
            failed = true;
        }
        qputenv("PATH", path);
        QVERIFY(failed);
        // The fake leaves "half-written" behind when it fails, and that must not turn up at the
        // output path.
        QVERIFY(!QFileInfo::exists(out));
        // A missing ffmpeg is noticed before any run is tried. A failed first run stops the
        // export, so no mix follows it.
        QCOMPARE(runs.size(), ffmpeg_missing ? 0 : 1);
    }

    // The folders the export works in carry whatever names the pupil's account and choices
    // gave them; none of it may change what ffmpeg reads.
    void real_export_with_espeak_narration_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain folders") << QString() << "real.mp4";
        // The part after the line break looks like an entry of the picture list, so the export
        // would go wrong if the folder's name reached the list as it is.
        QTest::newRow("quote, space, Arabic letters and a line break")
            << QStringLiteral("سارة's \"videos\"\nfile 'x.png'") << "فيديو 'الحل' #1.mp4";
        // These names begin with a dash or hold a colon and a bar, characters that mean something
        // on ffmpeg's command line.
        QTest::newRow("a folder that looks like an option or a protocol")
            << QStringLiteral("-i concat:a|b") << "-y.mp4";
    }
    void real_export_with_espeak_narration() {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty() ||
            QStandardPaths::findExecutable("ffprobe").isEmpty() || !voice::espeak_binary())
            QSKIP("ffmpeg, ffprobe or espeak-ng is missing");
        // Unlike the tests above, this one goes the whole way: a typed problem, the real solver,
        // real speech and real encoding.
        services::SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(QStringLiteral("2س + 3 = 11"));
        QCOMPARE(package.status, QStringLiteral("ready"));
        StepPlayer player(false, QStringLiteral("espeak"), ESPEAK_VOICE);
        player.resize(480, 640);
        player.load_solution(*package.solution);
        QTemporaryDir out_dir;
        // The same awkward name holds the temporary work and the finished video.
        const QString work = folder.isEmpty() ? out_dir.path() : out_dir.filePath(folder);
        QVERIFY(QDir().mkpath(work + QStringLiteral("/temp")));
        const QByteArray saved_temp = qgetenv("TMPDIR");
        // Puts TMPDIR back even when a check below fails and returns early.
        const auto back = qScopeGuard([&] { qputenv("TMPDIR", saved_temp); });
        // The temporary folder moves under the awkward name too; in the plain row it stays where
        // the system has it.
        if (!folder.isEmpty()) qputenv("TMPDIR", (work + QStringLiteral("/temp")).toUtf8());
        const QString out = QDir(work).filePath(file);
        player.render_mp4(out);
        QCOMPARE(QDir(work + QStringLiteral("/temp")).entryList(QDir::AllEntries |
                                                                QDir::NoDotAndDotDot),
                 QStringList{});  // the temporary work is gone
        const QList<QStringList> runs = mp4_export_config(&player)->last_runs;
        QCOMPARE(runs.size(), 2);  // narration was mixed in

        // Read after the export, because the clip lengths it leaves in the player also time the
        // frames.
        QList<int> intervals;
        for (int i = 0; i < player.frames().size(); ++i)
            intervals.append(player._frame_interval_ms(i));
        int images = 0;
        // Each frame is rounded on its own and then added up, which can differ from rounding the
        // whole length: two frames of 900 ms give 14 + 14 = 28 images, while 1800 ms would give
        // 27.
        for (int n : export_image_counts(intervals, 15)) images += n;
        const double timeline_seconds = images / 15.0;

        QProcess probe;
        // -count_frames decodes the video and counts what is really there. The file: prefix makes
        // ffprobe take the rest as a plain path, whatever characters it holds.
        probe.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                                "stream=codec_name,codec_type,nb_read_frames", "-show_entries",
                                "format=duration", "-of", "json", "file:" + out});
        QVERIFY(probe.waitForFinished(60000));
        const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
        QStringList codecs;
        for (const QJsonValue& s : info["streams"].toArray()) {
            codecs << s["codec_type"].toString() + ":" + s["codec_name"].toString();
            // ffprobe writes this number as a JSON string, so it is read as text and then
            // converted.
            if (s["codec_type"].toString() == "video")
                QCOMPARE(s["nb_read_frames"].toString().toInt(), images);
        }
        // Sorted, so the order of the streams in the file does not matter.
        codecs.sort();
        QCOMPARE(codecs, (QStringList{"audio:aac", "video:h264"}));
        const double duration = info["format"].toObject()["duration"].toString().toDouble();
        // 0.2 s is three images at 15 a second. Sound is encoded in blocks of fixed size, so the
        // file need not end exactly with the last picture.
        QVERIFY2(qAbs(duration - timeline_seconds) < 0.2,
                 qPrintable(QStringLiteral("%1 vs %2").arg(duration).arg(timeline_seconds)));
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
