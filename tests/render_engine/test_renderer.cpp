// Real renders through ffmpeg: the encoded file per quality, decoded frames of the solution
// board, reuse of "current_solution", and the failures that must give no path.
#include <QDir>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <thread>

#include "core/logging_config.h"
#include "core/paths.h"
#include "plans.h"
#include "render_engine/board_tables.h"
#include "render_engine/frame_encoder.h"
#include "render_engine/frame_painter.h"
#include "render_engine/renderer.h"
#include "render_engine/scenes.h"
#include "render_engine/video_file.h"
#include "video_probe.h"

using namespace qirvano;
using namespace qirvano::render_engine;
using namespace qirvano::test_support;

namespace {

// Sink for the log lines the tests assert on. initTestCase installs capture() as the console sink,
// init() empties the buffer before a test or data row, and a test that renders twice may empty it
// again in between. There is no lock, so a test that renders on another thread has to join it
// before reading.
QByteArray captured_log;
void capture(const QByteArray& line) { captured_log += line; }

// A second of background: a 0.2 s pause and the closing 0.8 s.
AnimationPlan one_second_plan() { return plan_of({command("PAUSE", {}, {}, 0.2)}); }

// Counts encoder launches through the encoder_started hook, which lets a test tell a reused video
// or an early refusal from a real encode. The count is atomic, so it holds whichever thread calls
// the hook.
struct EncodeCounter {
    std::atomic<int> starts{0};
    RenderSetup setup() {
        RenderSetup s;
        // The hook keeps a pointer to this counter, so the counter must outlive every render that
        // uses the setup.
        s.encoder_started = [this](const QStringList&) { ++starts; };
        return s;
    }
};

// Takes the largest difference of the three channels, not their sum, so a tolerance bounds each
// channel by itself: (10, 20, 30) against (12, 17, 30) gives 3.
int channel_distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// One bright channel is enough here, while is_white needs all three above 150. The frame green
// #69F0AE is (105, 240, 174): lit by its 240, but not white because of its 105.
bool is_lit(QColor c) { return std::max({c.red(), c.green(), c.blue()}) > 128; }
bool is_white(QColor c) { return std::min({c.red(), c.green(), c.blue()}) > 150; }

int count_lit(const QImage& image, QRect area) {
    int n = 0;
    // Clipping keeps pixelColor() inside the image. For an area wholly outside, the intersection
    // is an empty rectangle whose bottom lies above its top, so the loops do not run and the count
    // is 0.
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += is_lit(image.pixelColor(x, y));
    return n;
}

// The box of the pixels that pass the test within an area.
template <typename Test>
QRect ink_box(const QImage& image, QRect area, Test test) {
    // Starts as a null rectangle, which |= treats as nothing, so the first passing pixel becomes
    // the whole box. If no pixel passes, the result stays empty; callers check that before using
    // its centre.
    QRect box;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

QRect pixel_rect(const FramePainter& painter, const QRectF& scene_box) {
    const QPointF a = painter.to_pixels(scene_box.bottomLeft());  // y up: bottom is the top
    const QPointF b = painter.to_pixels(scene_box.topRight());
    // normalized() puts the corners in order, and toAlignedRect() rounds outwards, so pixels only
    // partly covered at the edges stay inside the rectangle.
    return QRectF(a, b).normalized().toAlignedRect();
}

}  // namespace

// Qt Test runs these slots in the order they are declared, and they share the render and work
// folders. The order matters: failed_encode_gives_no_path copies a video that
// encoded_file_per_quality has left behind.
class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so the tests below can take both tools for
        // granted.
        if (!have_ffmpeg_tools()) QSKIP("ffmpeg and ffprobe are needed to check encoded videos");
        LOGGER.set_console_sink(capture);
        // Videos of an earlier run would otherwise count as reusable solutions and upset the
        // encode counts, or make QFile::copy fail, since it does not overwrite.
        QDir(paths::render_dir()).removeRecursively();
        QDir(paths::animation_media_dir()).removeRecursively();
    }
    // Runs before every data row as well as every plain test, so a message found in the log
    // belongs to the current row.
    void init() { captured_log.clear(); }

    void encoded_file_per_quality_data() {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("fps_override");  // 0: none
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        QTest::newRow("ultra_low") << "ultra_low" << 0 << 854 << 480 << 15;
        QTest::newRow("low") << "low" << 0 << 1280 << 720 << 30;
        QTest::newRow("medium") << "medium" << 0 << 1920 << 1080 << 30;
        QTest::newRow("high") << "high" << 0 << 2560 << 1440 << 60;
        QTest::newRow("4k") << "4k" << 0 << 3840 << 2160 << 60;
        // An unknown quality does not fail: it gives the same size and rate as "low".
        QTest::newRow("unknown name") << "cinema" << 0 << 1280 << 720 << 30;
        // The override replaces only the frame rate; the size stays that of "high".
        QTest::newRow("high at 24") << "high" << 24 << 2560 << 1440 << 24;
    }
    void encoded_file_per_quality() {
        QFETCH(QString, quality);
        QFETCH(int, fps_override);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        // Quality and override together keep the rows in separate files: "high" gives probe_high_0
        // and probe_high_24. The name probe_low_0 is used again by failed_encode_gives_no_path.
        const QString name = QStringLiteral("probe_%1_%2").arg(quality).arg(fps_override);
        const auto path =
            render_plan(one_second_plan(), "ar", quality,
                        fps_override ? std::optional<int>(fps_override) : std::nullopt, name);
        QVERIFY2(path, captured_log.constData());
        QCOMPARE(*path, QDir(paths::render_dir()).filePath(name + ".mp4"));
        const auto facts = probe_video(*path);
        QVERIFY(facts);
        QCOMPARE(facts->codec, QStringLiteral("h264"));
        QCOMPARE(facts->pixel_format, QStringLiteral("yuv420p"));
        QCOMPARE(facts->width, width);
        QCOMPARE(facts->height, height);
        QCOMPARE(facts->fps, double(fps));
        // The plan lasts one second, so the frame count should equal the rate, give or take one
        // frame. At 15 fps, 14 to 16 frames pass, and the duration may be off by 1/15 s plus a
        // millisecond, about 0.068 s.
        QVERIFY2(std::abs(facts->frames - fps) <= 1, qPrintable(QString::number(facts->frames)));
        QVERIFY2(std::abs(facts->duration - 1.0) <= 1.0 / fps + 1e-3,
                 qPrintable(QString::number(facts->duration)));
        QVERIFY(captured_log.contains("INFO     Rendered " + name.toUtf8() + " -> "));
    }

    // The encoder is handed its own pixel layout: the colours of the board must come out as
    // ffmpeg's own conversion gives them (BT.601, limited range).
    void frames_reach_the_encoder_in_its_own_colours_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::newRow("black") << QColor(0, 0, 0) << 16 << 128 << 128;
        QTest::newRow("white") << QColor(255, 255, 255) << 235 << 128 << 128;
        QTest::newRow("red") << QColor(255, 0, 0) << 82 << 90 << 240;
        QTest::newRow("green") << QColor(0, 255, 0) << 145 << 54 << 34;
        QTest::newRow("blue") << QColor(0, 0, 255) << 41 << 240 << 110;
        // The -1 marks a row without fixed plane values; it is checked by a round trip through
        // ffmpeg instead.
        QTest::newRow("board background") << QColor(BACKGROUND) << -1 << -1 << -1;
    }
    void frames_reach_the_encoder_in_its_own_colours() {
        QFETCH(QColor, colour);
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QImage frame(6, 4, QImage::Format_RGB32);
        frame.fill(colour);
        const QByteArray planes = yuv420p_frame(frame);
        // One brightness byte per pixel gives 24, and each colour plane holds one byte per 2x2
        // block, 3 x 2 = 6, so the total is 24 + 6 + 6 = 36 bytes with no padding.
        QCOMPARE(planes.size(), 6 * 4 + 2 * 3 * 2);
        if (y < 0) {
            // Round trip through ffmpeg's decoder of the same layout gives the colour back.
            if (!have_ffmpeg_tools()) QSKIP("ffmpeg is not installed");
            QProcess back;
            back.start("ffmpeg", {"-v", "error", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                                  "-video_size", "6x4", "-i", "pipe:0", "-f", "rawvideo",
                                  "-pix_fmt", "bgra", "pipe:1"});
            QVERIFY(back.waitForStarted());
            back.write(planes);
            // Ends ffmpeg's input. Without it ffmpeg would go on waiting for frames and
            // waitForFinished() would run into its timeout.
            back.closeWriteChannel();
            QVERIFY(back.waitForFinished(60000));
            const QByteArray bgra = back.readAllStandardOutput();
            QCOMPARE(bgra.size(), 6 * 4 * 4);
            // char may be signed, so bytes above 127 must go through uchar before they become int.
            // The bytes of a pixel come as blue, green, red, alpha, which is why red is read from
            // index 2.
            const auto at = [&bgra](int i) { return int(static_cast<uchar>(bgra[i])); };
            const QColor seen{at(2), at(1), at(0)};
            QVERIFY2(channel_distance(seen, colour) <= 3, qPrintable(seen.name()));
            return;
        }
        // The planes follow one another: bytes 0 to 23 are Y, 24 to 29 U and 30 to 35 V. One step
        // of tolerance allows for rounding: red has Y = 16 + 219 * 0.299 = 81.5, so both 81 and 82
        // pass against the table's 82.
        for (int i = 0; i < 24; ++i) QVERIFY(std::abs(uchar(planes[i]) - y) <= 1);
        for (int i = 24; i < 30; ++i) QVERIFY(std::abs(uchar(planes[i]) - u) <= 1);
        for (int i = 30; i < 36; ++i) QVERIFY(std::abs(uchar(planes[i]) - v) <= 1);
    }

    // The encoder's peak memory is watched for the render benchmark only; a pupil's render
    // never polls the child for it.
    void peak_memory_is_read_only_when_asked_data() {
        QTest::addColumn<bool>("asked");
        QTest::newRow("a pupil's render") << false;
        QTest::newRow("the render benchmark") << true;
    }
    void peak_memory_is_read_only_when_asked() {
        QFETCH(bool, asked);
        QTemporaryDir dir;
        const QSize size(64, 36);
        FrameEncoder encoder(paths::find_ffmpeg(), size, 10, dir.filePath("out.mp4"));
        // The request comes before start(), so it is in place when the child process is launched.
        if (asked) encoder.measure_peak_memory();
        QString error;
        QVERIFY2(encoder.start(&error), qPrintable(error));
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(QColor(BACKGROUND));
        for (int i = 0; i < 10; ++i) QVERIFY(encoder.push(frame));
        QVERIFY2(encoder.finish(&error), qPrintable(error));
        QVERIFY(mp4_is_complete(dir.filePath("out.mp4")));
#if defined(Q_OS_LINUX)
        // Checks both directions: a positive figure when it was asked for, and none when it was
        // not.
        QCOMPARE(encoder.peak_memory_kib() > 0, asked);
#else
        // On other systems the figure stays 0 even when it was asked for.
        QCOMPARE(encoder.peak_memory_kib(), 0);
#endif
    }

    // The three-step solution rendered on a worker thread, decoded and looked at.
    void decoded_frames_show_the_board() {
        const AnimationPlan plan = three_step_linear_plan();
        constexpr int fps = 20;
        std::optional<QString> path;
        // Renders away from the main thread to show that a render does not depend on it. After
        // join() the path and the captured log can be read without a lock.
        std::thread worker(
            [&] { path = render_plan(plan, "ar", "low", fps, QStringLiteral("board")); });
        worker.join();
        QVERIFY2(path, captured_log.constData());
        const auto facts = probe_video(*path);
        QVERIFY(facts);
        // 21.08 s at 20 fps is 421.6 frames; the begun frame counts as a whole one, which gives
        // 422.
        QCOMPARE(facts->frames, qint64(std::ceil(21.08 * fps)));

        // The scene is built a second time from the same plan, only to learn where things should
        // stand. The painter serves here as the map from scene units to pixels and paints nothing.
        const Scene scene = build_scene_class(plan).construct();
        const QSize size(1280, 720);
        const FramePainter geometry(scene, size, QColor(BACKGROUND));
        const int last = int(facts->frames) - 1;
        // At 20 fps these frames stand for 0 s, 0.5 s, 1.05 s, 1.85 s and the end. The images are
        // taken in the order of the request.
        const QList<QImage> frames = decode_frames(*path, {0, 10, 21, 37, last}, size);
        QCOMPARE(frames.size(), 5);
        const QImage& start = frames[0];
        const QImage& half_title = frames[1];
        const QImage& whole_title = frames[2];
        const QImage& preview = frames[3];
        const QImage& end = frames[4];
        QVERIFY(end.save("board_last_frame.png"));

        for (const QImage* f : {&start, &end}) {
            const QColor corner = f->pixelColor(3, 3);
            QVERIFY2(channel_distance(corner, QColor(BACKGROUND)) <= 3, qPrintable(corner.name()));
            QVERIFY(channel_distance(f->pixelColor(1276, 716), QColor(BACKGROUND)) <= 3);
        }

        // The title is written on in reading order: at 0.5 s its right end stands and its
        // left end has not begun; at 1.05 s all of it stands.
        const QRect title = pixel_rect(geometry, scene.box(scene.find("title")));
        // Only the outer thirds are compared. The middle one is left out because the writing may
        // have reached any point of it at half time.
        const int third = title.width() / 3;
        const QRect right(title.right() - third, title.top(), third, title.height());
        const QRect left(title.left(), title.top(), third, title.height());
        // The last frame supplies the full amount of ink, so the limits below are shares of it and
        // do not depend on the font.
        const int right_whole = count_lit(end, right);
        const int left_whole = count_lit(end, left);
        // Keeps the shares meaningful: with very little ink, left_whole / 20 would be a limit of a
        // pixel or two.
        QVERIFY(right_whole > 50 && left_whole > 50);
        QVERIFY2(count_lit(half_title, right) > right_whole / 2,
                 qPrintable(QString::number(count_lit(half_title, right))));
        QVERIFY2(count_lit(half_title, left) < left_whole / 20,
                 qPrintable(QString::number(count_lit(half_title, left))));
        QVERIFY(count_lit(whole_title, right) > right_whole * 9 / 10);
        QVERIFY(count_lit(whole_title, left) > left_whole * 9 / 10);

        // The preview at 1.85 s, written and at rest, centred on (0, 1.7).
        const QPointF preview_centre = geometry.to_pixels({0.0, PREVIEW_Y});
        const double unit = geometry.pixels_per_unit();
        // The band reaches 0.45 units above and below the preview's centre, y 1.25 to 2.15, which
        // keeps ink elsewhere on the board out of the measured box.
        const QRect band(0, int(preview_centre.y() - 0.45 * unit), size.width(), int(0.9 * unit));
        const QRect shown = ink_box(preview, band, is_white);
        QVERIFY(!shown.isEmpty());
        QVERIFY2(
            std::abs(QRectF(shown).center().x() - preview_centre.x()) <= 3.0 &&
                std::abs(QRectF(shown).center().y() - preview_centre.y()) <= 3.0,
            qPrintable(
                QString("%1,%2").arg(QRectF(shown).center().x()).arg(QRectF(shown).center().y())));

        // Rows at their y in the last frame: start, subtract, divide in white, the final
        // answer in its gradient (a little below its place, clear of the row above).
        const double ys[] = {1.0, 0.45, -0.1, scene.centre(scene.find("row 3 equation")).y()};
        for (int i = 0; i < 4; ++i) {
            const QRect eq =
                pixel_rect(geometry, scene.box(scene.find(QString("row %1 equation").arg(i))));
            const QPointF at = geometry.to_pixels({EQ_X, ys[i]});
            // The band is 0.54 units high, just under the row spacing, so neighbouring rows do not
            // overlap: row 0 covers 0.73 to 1.27 and row 1 covers 0.18 to 0.72. The equation's own
            // box limits it sideways.
            const QRect row_band(eq.left(), int(at.y() - 0.27 * unit), eq.width(),
                                 int(0.54 * unit));
            // The answer's gradient colours would fail is_white, so the last row is measured by
            // any lit pixel.
            const QRect ink =
                i < 3 ? ink_box(end, row_band, is_white) : ink_box(end, row_band, is_lit);
            QVERIFY2(!ink.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(std::abs(QRectF(ink).center().y() - at.y()) <= 3.0 &&
                         std::abs(QRectF(ink).center().x() - at.x()) <= 3.0,
                     qPrintable(QString("row %1 at %2").arg(i).arg(QRectF(ink).center().y())));
        }

        // The final row's green rectangle, and background between it and the answer.
        const QRectF frame_box = scene.box(scene.find("row 3 frame"));
        // Scene y points up, so the rectangle's bottom(), its larger y, is the upper edge on the
        // screen.
        const QPointF top_left = geometry.to_pixels({frame_box.left(), frame_box.bottom()});
        const QPointF bottom_right = geometry.to_pixels({frame_box.right(), frame_box.top()});
        const QColor green("#69F0AE");
        auto green_at = [&](double x, double y) {
            // Much looser than the tolerance for plain background, because halved colour planes
            // and compression blend a thin line with its surroundings.
            return channel_distance(end.pixelColor(qRound(x), qRound(y)), green) <= 40;
        };
        // Three points on each horizontal side and one on each vertical side make 3 * 2 + 2 = 8
        // hits. Each check adds 0 or 1, so a total below 8 means part of the rectangle is missing
        // or misplaced.
        int on_line = 0;
        for (double f : {0.25, 0.5, 0.75}) {
            const double x = top_left.x() + (bottom_right.x() - top_left.x()) * f;
            on_line += green_at(x, top_left.y()) + green_at(x, bottom_right.y());
        }
        const double y_mid = (top_left.y() + bottom_right.y()) / 2;
        on_line += green_at(top_left.x(), y_mid) + green_at(bottom_right.x(), y_mid);
        QVERIFY2(on_line == 8, qPrintable(QString::number(on_line)));
        // Samples just inside the left side at half height. The tolerance of 12 leaves room for
        // colour bleeding from the line nearby.
        const QColor gap = end.pixelColor(qRound(top_left.x() + 0.08 * unit), qRound(y_mid));
        QVERIFY2(channel_distance(gap, QColor(BACKGROUND)) <= 12, qPrintable(gap.name()));
    }

    void named_render_without_a_name() {
        const auto path = render_from_plan_to(one_second_plan(), "ar", "ultra_low", std::nullopt);
        QVERIFY2(path, captured_log.constData());
        // Without a name the file is called render_ and eight hexadecimal digits; with one, as
        // below, the name is used as it stands.
        QVERIFY2(QRegularExpression("/render_[0-9a-f]{8}\\.mp4$").match(*path).hasMatch(),
                 qPrintable(*path));
        QVERIFY(mp4_is_complete(*path));
        const auto named =
            render_from_plan_to(one_second_plan(), "ar", "ultra_low", QString("lesson_clip"));
        QCOMPARE(named, QDir(paths::render_dir()).filePath("lesson_clip.mp4"));
    }

    void current_solution_is_reused_without_encoding() {
        EncodeCounter counter;
        const AnimationPlan plan = plan_of(
            {command("WRITE", "eq", "x = 1", 1.0), command("STEP_ROW", "step", "final", 0.7)});
        const auto first =
            render_plan(plan, "ar", "ultra_low", std::nullopt, CURRENT_SOLUTION, counter.setup());
        QVERIFY2(first, captured_log.constData());
        QCOMPARE(counter.starts.load(), 1);
        // CURRENT_SOLUTION is not used as the file name: the video gets a name of its own starting
        // with sol_, and the later renders are compared by that path.
        QVERIFY(QFileInfo(*first).fileName().startsWith("sol_"));

        // Colours, voice texts and notes do not count.
        AnimationPlan recoloured = plan;
        recoloured.commands[0].color = "#FF0000";
        recoloured.commands[0].voice_text = u"س يساوي واحد"_qs;
        recoloured.commands[1].note = "1";
        // Emptied here so that the reuse message must come from the second render.
        captured_log.clear();
        const auto again = render_plan(recoloured, "ar", "ultra_low", std::nullopt,
                                       CURRENT_SOLUTION, counter.setup());
        QCOMPARE(again, first);
        // The count still stands at 1: the second call gave back the path without starting an
        // encoder.
        QCOMPARE(counter.starts.load(), 1);
        QVERIFY(captured_log.contains("INFO     Reusing cached animation " + first->toUtf8()));

        // Another quality is another video, not the first one under a new claim.
        const auto larger =
            render_plan(plan, "ar", "low", std::nullopt, CURRENT_SOLUTION, counter.setup());
        QVERIFY(larger && *larger != *first);
        QCOMPARE(counter.starts.load(), 2);
        QCOMPARE(probe_video(*larger)->height, 720);
        // The first file still has its 480 lines, so the larger render did not overwrite it.
        QCOMPARE(probe_video(*first)->height, 480);
    }

    void half_written_video_is_not_reused() {
        EncodeCounter counter;
        // The 0.3 s pause makes this a plan that no earlier test has rendered as the current
        // solution. Otherwise the first render could be a reuse, and the count below would not
        // reach 2.
        const AnimationPlan plan = plan_of({command("PAUSE", {}, {}, 0.3)});
        const auto whole =
            render_plan(plan, "ar", "ultra_low", std::nullopt, CURRENT_SOLUTION, counter.setup());
        QVERIFY(whole);
        QFile file(*whole);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Cutting the file in half leaves it under the name where reuse would look for it, but no
        // longer complete.
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        QVERIFY(!mp4_is_complete(*whole));

        const auto redone =
            render_plan(plan, "ar", "ultra_low", std::nullopt, CURRENT_SOLUTION, counter.setup());
        // The new encode replaces the damaged file at the same path, so the path alone would not
        // show that work was done; the count does.
        QCOMPARE(redone, whole);
        QCOMPARE(counter.starts.load(), 2);
        QVERIFY(mp4_is_complete(*redone));
        QVERIFY(!captured_log.contains("Reusing cached animation"));
    }

    void failed_encode_gives_no_path() {
#ifdef Q_OS_WIN
        QSKIP("needs a program that exits at once with an error");
#endif
        // Older videos lie about in the work folder and the render folder.
        const QString work = paths::animation_media_dir();
        QVERIFY(QDir().mkpath(work + "/videos/1080p60"));
        // These are decoys: complete videos in places where a search for the newest or the
        // expected output could find them. The failed render must not give any of them back, not
        // even failing.mp4, which has the very name asked for.
        for (const QString& old :
             {work + "/videos/1080p60/GeneratedSolutionScene.mp4",
              work + "/GeneratedSolutionScene.mp4", paths::render_dir() + "/failing.mp4"})
            QVERIFY(QFile::copy(QDir(paths::render_dir()).filePath("probe_low_0.mp4"), old));
        RenderSetup setup;
        // Exits at once with a failure status and writes no video.
        setup.ffmpeg_program = "/bin/false";
        QCOMPARE(
            render_plan(one_second_plan(), "ar", "low", std::nullopt, QString("failing"), setup),
            std::nullopt);
        QVERIFY(captured_log.contains("ERROR    Animation render failed"));
        QVERIFY(captured_log.contains("ffmpeg failed: "));
        QVERIFY(!captured_log.contains("Rendered failing"));
        // Nothing of this render is left in the work folder.
        QDirIterator it(work, {"render_*"}, QDir::Files);
        QVERIFY(!it.hasNext());
        QDir(work + "/videos").removeRecursively();
        QFile::remove(work + "/GeneratedSolutionScene.mp4");
    }

    void unwritable_folder_is_found_before_encoding_data() {
        QTest::addColumn<bool>("render_folder");
        QTest::newRow("render folder") << true;
        QTest::newRow("work folder") << false;
    }
    void unwritable_folder_is_found_before_encoding() {
#ifndef Q_OS_LINUX
        QSKIP("needs a folder that nobody, not even the superuser, can write into");
#endif
        QFETCH(bool, render_folder);
        // Files cannot be made in /proc even by the superuser: it stands for a read-only drive.
        EncodeCounter counter;
        // Each row redirects one of the two folders and leaves the other at its default, so the
        // refusal can be put down to that folder.
        RenderSetup setup = counter.setup();
        (render_folder ? setup.render_dir : setup.work_dir) = QStringLiteral("/proc");
        QCOMPARE(render_plan(one_second_plan(), "ar", "ultra_low", std::nullopt,
                             QString("read_only"), setup),
                 std::nullopt);
        // The folder is tried before the encoder is launched, so no time goes into a video that
        // could not be stored.
        QCOMPARE(counter.starts.load(), 0);
        QVERIFY2(captured_log.contains("Cannot write the video into /proc"),
                 captured_log.constData());
    }

    void first_write_error_ends_the_encode() {
#ifndef Q_OS_LINUX
        QSKIP("needs a shell script as the encoder");
#endif
        // An encoder whose drive fills at once: it says so, then goes on taking frames to the
        // end as ffmpeg does, and leaves a half-written file.
        QTemporaryDir dir;
        const QString fake = dir.filePath("ffmpeg");
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The empty loop leaves the last argument, the output path, in $last. cat then reads the
        // frames to the end and exits with 0, so neither a broken pipe nor the exit status shows
        // the failure: it has to be noticed from the error line.
        script.write("#!/bin/sh\n"
                     "for last; do :; done\n"
                     "printf 'half' > \"$last\"\n"
                     "echo 'av_interleaved_write_frame(): No space left on device' >&2\n"
                     "cat > /dev/null\n");
        // Closing flushes the script to disk; it must be complete before it is run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RenderSetup setup;
        setup.ffmpeg_program = fake;
        // 30 s of pause and the closing 0.8 s make 462 frames at 15 fps, so there are many left to
        // send when the error line arrives.
        QCOMPARE(render_plan(plan_of({command("PAUSE", {}, {}, 30.0)}), "ar", "ultra_low",
                             std::nullopt, QString("full_drive"), setup),
                 std::nullopt);
        QVERIFY2(captured_log.contains("ffmpeg failed: av_interleaved_write_frame(): No space "
                                       "left on device"),
                 captured_log.constData());
        // The half-written output must not reach the render folder, and the check below makes sure
        // that it does not stay in the work folder either.
        QVERIFY(!QFileInfo::exists(QDir(paths::render_dir()).filePath("full_drive.mp4")));
        QDirIterator left(paths::animation_media_dir(), {"render_*"}, QDir::Files);
        QVERIFY(!left.hasNext());
    }

    void missing_ffmpeg_gives_no_path() {
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "");
        EncodeCounter counter;
        const auto result = render_plan(one_second_plan(), "ar", "low", std::nullopt,
                                        QString("no_encoder"), counter.setup());
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the later tests without a usable PATH.
        qputenv("PATH", path);
        QCOMPARE(result, std::nullopt);
        // The search for the program fails before a launch is attempted, so the hook is not
        // called.
        QCOMPARE(counter.starts.load(), 0);
        QVERIFY(captured_log.contains("ERROR    Animation render failed"));
        QVERIFY(captured_log.contains("The ffmpeg program was not found"));
        QVERIFY(!QFileInfo::exists(QDir(paths::render_dir()).filePath("no_encoder.mp4")));
    }

    void unsafe_names_are_refused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../escaped";
        QTest::newRow("slash") << "sub/video";
        QTest::newRow("backslash") << "sub\\video";
        QTest::newRow("dots alone") << "..";
        QTest::newRow("absolute") << "/tmp/qirvano_escaped";
    }
    void unsafe_names_are_refused() {
        QFETCH(QString, name);
        EncodeCounter counter;
        QCOMPARE(
            render_plan(one_second_plan(), "ar", "ultra_low", std::nullopt, name, counter.setup()),
            std::nullopt);
        // The name is refused before any encoding, so no file can have been written under it.
        QCOMPARE(counter.starts.load(), 0);
        QVERIFY2(captured_log.contains("ERROR    Refusing the output name"),
                 captured_log.constData());
        // For the absolute name filePath() returns the name itself, so this also looks outside the
        // render folder; the relative ones are resolved against it.
        QVERIFY(!QFileInfo::exists(QDir(paths::render_dir()).filePath(name + ".mp4")));
        QVERIFY(!QFileInfo::exists(paths::cache_dir() + "/escaped.mp4"));
    }
};

// Supplies main() and creates the application object before the tests run; drawing text with Qt's
// fonts needs one.
QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
