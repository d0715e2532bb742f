// The solution board played without encoding: exact timeline totals, what a failing command
// does, where the board puts its texts, rows past the seventh, badges, text that would run
// off the frame, and frames painted on a thread that is not the GUI thread.
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <thread>

#include "core/errors.h"
#include "core/logging_config.h"
#include "plans.h"
#include "render_engine/board_tables.h"
#include "render_engine/frame_painter.h"
#include "render_engine/scenes.h"

using namespace qirvano;
using namespace qirvano::render_engine;
using qirvano::test_support::command;
using qirvano::test_support::plan_of;
using qirvano::test_support::three_step_linear_plan;

namespace {

QByteArray captured_log;
void capture(const QByteArray& line) { captured_log += line; }

Scene play(const AnimationPlan& plan) { return build_scene_class(plan).construct(); }

// Every object of a role prefix ("row ") that is still on screen at the end.
QList<Scene::Id> standing(const Scene& scene, const QString& prefix) {
    QList<Scene::Id> ids;
    for (int i = 0; i < static_cast<int>(scene.objects().size()); ++i) {
        const SceneObject& o = scene.object(i);
        if (o.role.startsWith(prefix) && o.visible_at(double(scene.clock()) - 1.0)) ids << i;
    }
    return ids;
}

bool inside_frame(const QRectF& box) {
    const double eps = 1e-9;
    return box.left() >= -FRAME_WIDTH / 2 + SIDE_MARGIN - eps &&
           box.right() <= FRAME_WIDTH / 2 - SIDE_MARGIN + eps && box.top() >= -FRAME_HEIGHT / 2 &&
           box.bottom() <= FRAME_HEIGHT / 2;
}

bool near(double a, double b, double eps = 1e-9) { return std::abs(a - b) <= eps; }

}  // namespace

class TestSolutionScene : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LOGGER.set_console_sink(capture); }
    void init() { captured_log.clear(); }

    void totals_data() {
        using qirvano::AnimationPlan;
        QTest::addColumn<AnimationPlan>("plan");
        QTest::addColumn<qint64>("micros");
        const double nan = std::nan("");
        const double inf = INFINITY;
        QTest::newRow("pause 2 s, then the closing 0.8 s")
            << plan_of({command("PAUSE", {}, {}, 2.0)}) << qint64(2'800'000);
        QTest::newRow("a note alone: fade-in 0.6, pause 1.5, closing")
            << plan_of({command("SHOW_NOTE", "text", u"لدينا المعادلة"_qs, 1.8)})
            << qint64(2'900'000);
        // The check after the final row writes no badge of its own.
        QTest::newRow("three-step linear solution")
            << three_step_linear_plan() << qint64(21'080'000);
        QTest::newRow("a replaced note fades out for 1 s first")
            << plan_of(
                   {command("SHOW_NOTE", "text", "a", 1.8), command("SHOW_NOTE", "text", "b", 1.8)})
            << qint64(6'000'000);
        QTest::newRow("a short note pauses its own duration")
            << plan_of({command("SHOW_NOTE", "text", "a", 0.5)}) << qint64(1'900'000);
        QTest::newRow("a row with wait 0 pauses 0.1 s")
            << plan_of({command("STEP_ROW", "step", "start", 0.7)}) << qint64(1'500'000);
        QTest::newRow("highlight pauses duration plus wait")
            << plan_of({command("HIGHLIGHT", "value", "5", 0.8, 0.2)}) << qint64(1'800'000);
        QTest::newRow("a command without drawing pauses")
            << plan_of({command("SPIN", "eq", "x", 0.5)}) << qint64(1'300'000);
        QTest::newRow("an empty transform pauses")
            << plan_of({command("TRANSFORM", "eq", "", 1.0, 0.4)}) << qint64(2'200'000);
        QTest::newRow("a write with another target pauses")
            << plan_of({command("WRITE", "text", "x", 1.0)}) << qint64(1'800'000);
        QTest::newRow("negative and not-a-number times count as 0")
            << plan_of({command("PAUSE", {}, {}, -3.0, nan)}) << qint64(900'000);
        QTest::newRow("an endless pause counts as 0")
            << plan_of({command("PAUSE", {}, {}, inf)}) << qint64(900'000);
        QTest::newRow("a new badge fades out the pending one")
            << plan_of(
                   {command("SUBTRACT_BOTH_SIDES", {}, "5"), command("ADD_BOTH_SIDES", {}, "2")})
            << qint64(3'280'000);
        QTest::newRow("a formula is written on in 0.8 s")
            << plan_of({command("SHOW_FORMULA", "formula", "a**2 + b**2 = c**2")})
            << qint64(1'700'000);
    }
    void totals() {
        QFETCH(AnimationPlan, plan);
        QFETCH(qint64, micros);
        QCOMPARE(play(plan).clock(), micros);
    }

    void failing_command_pauses_and_is_logged() {
        GeneratedSolutionScene scene = build_scene_class(
            plan_of({command("PAUSE", {}, {}, 2.0), command("SHOW_NOTE", "text", "boom", 1.8),
                     command("PAUSE", {}, {}, 2.0), command("SHOW_NOTE", "text", "fine", 1.8)}));
        scene.set_text_shaper([](const QString& text, int size, Qt::LayoutDirection direction,
                                 const QStringList& families) {
            if (text == QLatin1String("boom"))
                throw ValueError(QStringLiteral("no glyphs for boom"));
            return shape_text(text, size, direction, families);
        });
        const Scene played = scene.construct();
        // 2 + 0.3 + 2 + (0.6 + 1.5) + 0.8: the later note still plays, with nothing to fade.
        QCOMPARE(played.clock(), qint64(7'200'000));
        QVERIFY2(
            captured_log.contains("WARNING  Scene command SHOW_NOTE failed: no glyphs for boom"),
            captured_log.constData());
        QCOMPARE(played.object(played.find("note")).shape.text, QStringLiteral("fine"));
    }

    void board_places() {
        AnimationPlan plan = three_step_linear_plan(u"حل 3س + 5 = 20"_qs);
        plan.commands.insert(1, command("SHOW_FORMULA", "formula", "a*x + b = c"));
        const Scene scene = play(plan);
        const SceneObject& title = scene.object(scene.find("title"));
        QCOMPARE(title.shape.text, u"حل 3x + 5 = 20"_qs);
        const QRectF title_box = QRectF(
            title.pose.centre - QPointF(title.shape.box.width(), title.shape.box.height()) / 2,
            title.shape.box.size());
        QVERIFY(near(title_box.bottom(), FRAME_HEIGHT / 2 - 0.35, 1e-6));  // its top, y up
        QVERIFY(near(title.pose.centre.x(), 0.0));

        const Scene::Id note = scene.find("note");
        QVERIFY(near(scene.box(note).top(), -FRAME_HEIGHT / 2 + 0.35, 1e-6));  // its bottom
        const Scene::Id formula = scene.find("formula");
        QVERIFY(near(scene.box(formula).top(), -FRAME_HEIGHT / 2 + 0.75, 1e-6));
        QCOMPARE(scene.object(formula).colour.name(), QStringLiteral("#e6ecf5"));
        QCOMPARE(scene.object(formula).colour_to.name(), QStringLiteral("#9fb3c8"));

        // Rows: start (no badge), subtract, divide, final; badges and equations at their x.
        // The framed final answer stands lower than its place, just clear of the row above.
        const double final_y = scene.centre(scene.find("row 3 equation")).y();
        const Scene::Id row_2 = scene.find("row 2 equation");
        const double frame_top = scene.box(scene.find("row 3 frame")).bottom() + 0.02;
        QVERIFY2(final_y < -0.65 && near(frame_top, scene.box(row_2).top() - 0.05, 1e-9),
                 qPrintable(QString::number(final_y)));
        const double ys[] = {1.0, 0.45, -0.1, final_y};
        for (int i = 0; i < 4; ++i) {
            const Scene::Id eq = scene.find(QStringLiteral("row %1 equation").arg(i));
            QVERIFY2(eq >= 0, qPrintable(QString::number(i)));
            QVERIFY(near(scene.centre(eq).x(), EQ_X));
            QVERIFY(near(scene.centre(eq).y(), ys[i]));
            const Scene::Id badge = scene.find(QStringLiteral("row %1 badge").arg(i));
            QCOMPARE(badge >= 0, i > 0);
            if (badge >= 0)
                QVERIFY(near(scene.centre(badge).x(), OP_X) &&
                        near(scene.centre(badge).y(), ys[i]));
        }
        QCOMPARE(scene.object(scene.find("row 1 badge")).shape.text, u"− 5"_qs);
        QCOMPARE(scene.object(scene.find("row 2 badge")).shape.text, u"÷ 3"_qs);
        QCOMPARE(scene.object(scene.find("row 2 equation")).shape.text, u"x = 5"_qs);
        // The moved preview keeps its place's size: 0.6 / 0.85 of the preview.
        QVERIFY(near(scene.scale(scene.find("row 1 equation")), 0.6 / 0.85));

        // The check after the final row leaves no badge waiting: the final row's "✓" is it.
        QCOMPARE(scene.find("badge"), -1);
        QCOMPARE(scene.object(scene.find("row 3 badge")).shape.text, u"✓"_qs);
    }

    void preview_stands_under_the_title() {
        const Scene scene = play(plan_of({command("WRITE", "eq", "3*x + 5 = 20")}));
        const Scene::Id preview = scene.find("preview");
        QCOMPARE(scene.centre(preview), QPointF(0.0, 1.7));
        QCOMPARE(scene.object(preview).shape.text, QStringLiteral("3x + 5 = 20"));
        // A second equation morphs the preview into a new text at the same place.
        const Scene morphed = play(plan_of({command("WRITE", "eq", "3*x + 5 = 20"),
                                            command("TRANSFORM", "eq", "3*x = 15", 1.0, 0.4)}));
        const Scene::Id next = morphed.find("preview");
        QCOMPARE(morphed.centre(next), QPointF(0.0, 1.7));
        QCOMPARE(morphed.object(next).shape.text, QStringLiteral("3x = 15"));
        // The old text is gone once the morph (the command's 1 s) is over.
        const SceneObject& old = morphed.object(preview);
        QCOMPARE(old.shape.text, QStringLiteral("3x + 5 = 20"));
        QCOMPARE(old.hidden, qint64(1'800'000));
        QCOMPARE(morphed.object(next).shown, qint64(800'000));
        // Preview 0.7 + 0.1, morph 1.0 + wait 0.4, closing 0.8.
        QCOMPARE(morphed.clock(), qint64(3'000'000));
    }

    void pending_badge_moves_into_the_final_row() {
        const Scene scene = play(plan_of({command("SUBTRACT_BOTH_SIDES", {}, "5"),
                                          command("FINAL_ANSWER", "answer", "x = 5"),
                                          command("STEP_ROW", "step", "final", 0.7)}));
        const Scene::Id badge = scene.find("row 0 badge");
        QCOMPARE(scene.object(badge).shape.text, u"− 5"_qs);
        for (const SceneObject& o : scene.objects()) QVERIFY(o.shape.text != u"✓"_qs);
        QVERIFY(near(scene.scale(badge), 1.15 * 0.87 * 0.9));

        // No preview stood: the final answer is written fresh in the green-to-yellow
        // gradient, with a green rectangle 0.15 units around it.
        const Scene::Id eq = scene.find("row 0 equation");
        QCOMPARE(scene.object(eq).shape.text, QStringLiteral("x = 5"));
        QCOMPARE(scene.centre(eq), QPointF(EQ_X, 1.0));  // no row above: its own place
        QCOMPARE(scene.object(eq).colour.name(), QStringLiteral("#69f0ae"));
        QCOMPARE(scene.object(eq).colour_to.name(), QStringLiteral("#ffd54f"));
        QCOMPARE(font_size_for(TextKind::Gradient, 0.75), 36);
        const Scene::Id frame = scene.find("row 0 frame");
        QVERIFY(scene.object(frame).outline);
        QCOMPARE(scene.object(frame).colour.name(), QStringLiteral("#69f0ae"));
        const QRectF around = scene.box(eq).adjusted(-0.15, -0.15, 0.15, 0.15);
        QVERIFY(near(scene.box(frame).left(), around.left()) &&
                near(scene.box(frame).top(), around.top()));
        QVERIFY(near(scene.box(frame).width(), around.width()) &&
                near(scene.box(frame).height(), around.height()));
    }

    void new_badge_replaces_the_pending_one() {
        const Scene scene = play(
            plan_of({command("SUBTRACT_BOTH_SIDES", {}, "5"), command("ADD_BOTH_SIDES", {}, "2"),
                     command("STEP_ROW", "step", "add", 0.7, 0.0, "2")}));
        QList<Scene::Id> badges;
        for (int i = 0; i < static_cast<int>(scene.objects().size()); ++i)
            if (scene.object(i).role.contains("badge")) badges << i;
        QCOMPARE(badges.size(), 2);
        QCOMPARE(scene.object(badges[0]).shape.text, u"− 5"_qs);
        QVERIFY(scene.object(badges[0]).hidden < scene.clock());
        QCOMPARE(scene.object(badges[1]).shape.text, u"+ 2"_qs);
        QCOMPARE(scene.object(badges[1]).role, QStringLiteral("row 0 badge"));
    }

    void long_solution_keeps_every_row_in_view() {
        QList<AnimationCommand> commands;
        for (int i = 0; i < 11; ++i) {
            commands << command("TRANSFORM", "eq", QStringLiteral("x = %1").arg(i));
            commands << command("STEP_ROW", "step", "simplify", 0.7);
        }
        const Scene scene = play(plan_of(commands));
        QList<double> ys;
        for (int i = 0; i < 11; ++i) {
            const Scene::Id eq = scene.find(QStringLiteral("row %1 equation").arg(i));
            QCOMPARE(scene.object(eq).hidden, std::numeric_limits<Micros>::max());
            QVERIFY2(inside_frame(scene.box(eq)), qPrintable(QString::number(i)));
            QVERIFY(scene.box(eq).top() >= ROWS_BOTTOM - 1e-9);
            ys << scene.centre(eq).y();
        }
        // The first row keeps its place; the column shrank evenly to hold the rest.
        QVERIFY(near(ys.first(), 1.0));
        for (int i = 1; i < ys.size(); ++i)
            QVERIFY(near(ys[i - 1] - ys[i], ys[0] - ys[1], 1e-9) && ys[i] < ys[i - 1]);
        QVERIFY(scene.scale(scene.find("row 10 equation")) < 0.6 / 0.85);
        QCOMPARE(scene.object(scene.find("row 10 equation")).shape.text, QStringLiteral("x = 10"));
    }

    void long_texts_fit_the_frame_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<AnimationCommand>("given");
        const QString words = u"نقسم الطرفين على معامل المتغير ثم نبسط الناتج "_qs.repeated(4);
        QTest::newRow("title") << "title" << command("WRITE", "title", words);
        QTest::newRow("note") << "note" << command("SHOW_NOTE", "text", words, 1.8);
        QTest::newRow("formula") << "formula"
                                 << command("SHOW_FORMULA", "formula",
                                            QString("x + ").repeated(30) + "1");
        QTest::newRow("preview") << "preview"
                                 << command("WRITE", "eq", QString("x + ").repeated(30) + "1");
    }
    void long_texts_fit_the_frame() {
        QFETCH(QString, role);
        QFETCH(AnimationCommand, given);
        const Scene scene = play(plan_of({given}));
        const Scene::Id id = scene.find(role);
        QVERIFY(scene.scale(id) < 1.0);
        QVERIFY(near(scene.box(id).width(), FRAME_WIDTH - 2 * SIDE_MARGIN, 1e-6));
        QVERIFY(inside_frame(scene.box(id)));
    }

    void short_texts_keep_their_size() {
        const Scene scene = play(plan_of({command("WRITE", "title", u"حل المعادلة"_qs),
                                          command("SHOW_NOTE", "text", u"نطرح 5"_qs, 1.8)}));
        QCOMPARE(scene.scale(scene.find("title")), 1.0);
        QCOMPARE(scene.scale(scene.find("note")), 1.0);
        // An em is font size ÷ 48 units: a 26-pixel title is about half a unit high.
        const double height = scene.box(scene.find("title")).height();
        QVERIFY2(height > 0.3 && height < 0.9, qPrintable(QString::number(height)));
    }

    void long_row_equation_stays_inside() {
        const Scene scene =
            play(plan_of({command("WRITE", "eq", QString("x + ").repeated(12) + "1"),
                          command("STEP_ROW", "step", "simplify", 0.7)}));
        QVERIFY(inside_frame(scene.box(scene.find("row 0 equation"))));
    }

    void resting_frames_share_the_cached_layer() {
        const Scene scene = play(
            plan_of({command("WRITE", "title", u"حل المعادلة"_qs), command("PAUSE", {}, {}, 2.0)}));
        FramePainter painter(scene, {854, 480}, QColor(BACKGROUND));
        const QImage writing = painter.frame_at(0.5e6);
        const QImage rest_a = painter.frame_at(1.5e6);
        const QImage rest_b = painter.frame_at(2.5e6);
        QCOMPARE(rest_a.cacheKey(), rest_b.cacheKey());
        QVERIFY(writing.cacheKey() != rest_a.cacheKey());
        QVERIFY(writing != rest_a);
        QCOMPARE(rest_a.pixelColor(0, 0).name(), QStringLiteral("#0b1026"));
    }

    void frames_paint_on_a_worker_thread() {
        const AnimationPlan plan = three_step_linear_plan();
        auto paint_all = [&plan] {
            const Scene scene = play(plan);
            FramePainter painter(scene, {854, 480}, QColor(BACKGROUND));
            QList<QImage> frames;
            for (double t : {0.5, 1.85, 9.0, 21.7}) frames << painter.frame_at(t * 1e6);
            return frames;
        };
        QList<QImage> on_worker;
        Qt::HANDLE worker_id = nullptr;
        std::thread worker([&] {
            worker_id = QThread::currentThreadId();
            on_worker = paint_all();
        });
        worker.join();
        QVERIFY(worker_id != QThread::currentThreadId());
        const QList<QImage> here = paint_all();
        QCOMPARE(on_worker.size(), here.size());
        for (int i = 0; i < here.size(); ++i)
            QVERIFY2(on_worker[i] == here[i], qPrintable(QString::number(i)));
        // Something was drawn: the last frame is not bare background.
        QVERIFY(here.last() != painter_background(here.last().size()));
    }

private:
    static QImage painter_background(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(BACKGROUND));
        return image;
    }
};

QTEST_MAIN(TestSolutionScene)
#include "test_solution_scene.moc"
