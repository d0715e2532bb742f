// The solution board played without encoding: exact timeline totals, what a failing command
// does, where the board puts its texts, rows past the seventh, badges, text that would run
// off the frame, and frames painted on a thread that is not the GUI thread.
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <thread>

#include "core/errors.h"
#include "core/logging_config.h"
#include "animation/generator.h"
#include "plans.h"
#include "render_engine/board_tables.h"
#include "render_engine/display_text.h"
#include "render_engine/frame_painter.h"
#include "render_engine/scenes.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::render_engine;
using qirvano::test_support::command;
using qirvano::test_support::plan_of;
using qirvano::test_support::three_step_linear_plan;

namespace {

// Shared by the tests that read the log: initTestCase() installs capture() as the console sink,
// and init() empties this buffer before each test and each data row, so a test sees just its own
// lines.
QByteArray captured_log;
void capture(const QByteArray& line) { captured_log += line; }

// Builds the scene for a plan and runs it to its end without painting. The Scene that comes back
// holds the objects with their times, and a clock in microseconds, which the tests inspect
// directly.
Scene play(const AnimationPlan& plan) { return build_scene_class(plan).construct(); }

// The scene's last picture at 720p, for a person to look at: into the folder named by
// QIRVANO_SCREENSHOTS, nothing when it is unset.
void save_last_frame(const Scene& scene, const QString& name) {
    // An unset variable or a folder that can't be created just ends the function, so a missing
    // picture does not fail a test.
    const QString folder = qEnvironmentVariable("QIRVANO_SCREENSHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    FramePainter painter(scene, {1280, 720}, QColor(BACKGROUND));
    QString file = name;
    // Names carry the data row's tag, such as "wide fraction answer", so blanks become underscores
    // in the file name.
    file.replace(u' ', u'_');
    // The clock counts microseconds, so this is the picture one microsecond before the scene's
    // end, when everything has come to rest.
    painter.frame_at(double(scene.clock()) - 1.0).save(QDir(folder).filePath(file + u".png"_qs));
}

// Expects a box in frame units with the origin in the middle. Left and right must respect
// SIDE_MARGIN, with a tiny allowance for rounding; top and bottom need only stay within the frame
// itself.
bool inside_frame(const QRectF& box) {
    const double eps = 1e-9;
    return box.left() >= -FRAME_WIDTH / 2 + SIDE_MARGIN - eps &&
           box.right() <= FRAME_WIDTH / 2 - SIDE_MARGIN + eps && box.top() >= -FRAME_HEIGHT / 2 &&
           box.bottom() <= FRAME_HEIGHT / 2;
}

// An absolute tolerance, fit for board coordinates of a few units. A NaN on either side gives
// false, so a broken position fails the check.
bool near(double a, double b, double eps = 1e-9) { return std::abs(a - b) <= eps; }

// Arguments left out stay empty, which is how the samples below model steps without a result, a
// value or a formula. Mind the order: value and explanation come before the intermediate equation.
SolutionStep step_of(const QString& op, const QString& before, const QString& after = {},
                     const QString& value = {}, const QString& explanation = {},
                     const QString& intermediate = {}, const QString& formula = {}) {
    SolutionStep s;
    s.operation = op;
    // Only the operation "start" gets the writing animation. The quadratic sample opens with the
    // operation "write_equation" and so gets "generic" like the remaining steps.
    s.animation = op == u"start" ? QStringLiteral("write_equation") : QStringLiteral("generic");
    s.equation_before = before;
    s.equation_after = after;
    s.value = value;
    s.explanation = explanation;
    s.equation_intermediate = intermediate;
    s.formula = formula;
    return s;
}

// Solutions as the solvers write them for the problems pupils bring.
Solution linear_with_negatives() {
    // The number taken away is itself negative: subtracting -7 from both sides gives 5 - -7 = 12,
    // so 3x = 12 and x = 4. This puts a value with its own sign on a badge and a double minus in
    // the intermediate line.
    Solution s(u"حل 3س - 7 = 5"_qs, "algebra");
    s.steps << step_of("start", "3*x - 7 = 5", "3*x - 7 = 5", {}, u"لدينا المعادلة"_qs)
            << step_of("subtract", "3*x - 7 = 5", "3*x = 12", "-7",
                       u"الخطوة الأولى: التخلص من العدد -7"_qs, "3*x - 7 - -7 = 5 - -7")
            << step_of("divide", "3*x = 12", "x = 4", "3", u"نقسم طرفي المعادلة على 3"_qs,
                       u"3*x ÷ 3 = 12 ÷ 3"_qs)
            << step_of("final", "x = 4", "x = 4", "4", u"إذن حل المعادلة هو: x = 4"_qs);
    s.final_answer = "x = 4";
    s.verification = u"بالتعويض: 3·4 - 7 = 5 ✓"_qs;
    s.verification_ok = true;
    return s;
}

// The last step ends in x = 3.142857 while final_answer is x = 22/7, so the board can be checked
// for framing the answer and not the equation that stood last. The 16-digit decimal also makes for
// a wide row.
Solution wide_fraction_answer() {
    Solution s(u"حل 10س = 3س + 22"_qs, "algebra");
    s.steps << step_of("start", "10*x = 3*x + 22", "10*x = 3*x + 22", {}, u"لدينا المعادلة"_qs)
            << step_of("subtract", "10*x = 3*x + 22", "7*x = 22", "3*x",
                       u"نطرح 3*x من الطرفين"_qs, "10*x - 3*x = 3*x + 22 - 3*x")
            << step_of("divide", "7*x = 22", "x = 22/7", "7", u"نقسم على 7"_qs,
                       u"7*x ÷ 7 = 22 ÷ 7"_qs)
            << step_of("result", "x = 22/7", "x = 3.142857142857143", "3.142857142857143",
                       u"أي: x = 3.142857142857143"_qs)
            << step_of("final", "x = 22/7", "x = 3.142857", "22/7",
                       u"إذن حل المعادلة هو: x = 3.142857"_qs);
    s.final_answer = "x = 22/7";
    s.verification = u"✓ الحل صحيح"_qs;
    s.verification_ok = true;
    return s;
}

// The identify and discriminant steps have no equation after them, and the title mixes
// Arabic-Indic digits with a letter that stands for the unknown, the case notation_fault() looks
// for. The discriminant is 25 - 24 = 1, the roots 2 and 3.
Solution quadratic() {
    Solution s(u"حل المعادلة س^2 - ٥س + ٦ = ٠"_qs, "algebra");
    s.steps << step_of("write_equation", "x**2 - 5*x + 6 = 0", "x**2 - 5*x + 6 = 0", {},
                       u"المعادلة من الدرجة الثانية"_qs)
            << step_of("identify", "x**2 - 5*x + 6 = 0", {}, "a=1 b=-5 c=6",
                       u"أ = 1، ب = -5، جـ = 6"_qs)
            << step_of("discriminant", "x**2 - 5*x + 6 = 0", {}, "1",
                       u"المميز Δ = ب² - ٤أجـ = 1"_qs, {}, u"Δ = (-5)**2 - 4*1*6 = 1"_qs)
            << step_of("result", "x**2 - 5*x + 6 = 0", "x = 2, 3", {}, u"الجذران: [2, 3]"_qs);
    s.final_answer = "x = 2, 3";
    s.verification = u"✓ الحل صحيح"_qs;
    s.verification_ok = true;
    return s;
}

// Two equations share one string, and the add step's value is a whole equation, "x - y = 4", not a
// number, so its badge text can be long. Adding gives 2x = 24, x = 12, then y = 20 - 12 = 8.
Solution system_of_two() {
    Solution s(u"حل س + ص = 20 و س - ص = 4"_qs, "algebra");
    s.steps << step_of("start", "x + y = 20, x - y = 4", "x + y = 20, x - y = 4", {},
                       u"لدينا نظام من معادلتين"_qs)
            << step_of("add", "x + y = 20, x - y = 4", "2*x = 24", "x - y = 4",
                       u"نجمع المعادلتين"_qs)
            << step_of("divide", "2*x = 24", "x = 12.0", "2", u"نقسم على 2"_qs)
            << step_of("substitute", "12.0 + y = 20", "y = 8.0", {},
                       u"نعوض x = 12.0 في المعادلة الأولى"_qs);
    s.final_answer = "x = 12.0, y = 8.0";
    s.verification = u"x = 12.0، y = 8.0 ✓"_qs;
    s.verification_ok = true;
    return s;
}

// The middle steps each treat one term and not the whole function, and the last step's equation
// carries "f'(x) =" while final_answer does not.
Solution derivative() {
    Solution s(u"مشتقة -3س^3 + 2س"_qs, "calculus");
    s.steps << step_of("start", "f(x) = -3*x**3 + 2*x", "f(x) = -3*x**3 + 2*x", {},
                       u"لدينا الدالة f(x) = -3*x**3 + 2*x"_qs)
            << step_of("power_rule", "-3*x**3", "-9*x**2", {}, u"مشتقة -3*x**3 = -9*x**2"_qs)
            << step_of("power_rule", "2*x", "2", {}, u"مشتقة 2*x = 2"_qs)
            << step_of("simplify", "-9*x**2 + 2", "f'(x) = -9*x**2 + 2", {},
                       u"f'(x) = -9*x**2 + 2"_qs);
    s.final_answer = "-9*x**2 + 2";
    s.verification = u"✓"_qs;
    s.verification_ok = true;
    return s;
}

// Limits arrive in the "_{...}^{...}" notation that notation_fault() forbids on the board. Three
// steps have only an equation before and the result has only one after; the value is 8/3 - 1/3 =
// 7/3.
Solution integral() {
    Solution s(u"احسب التكامل س^2 من 1 إلى 2"_qs, "calculus");
    s.steps << step_of("start", "∫_{1.0}^{2.0} x**2 dx", {}, {},
                       u"∫ x**2 dx من 1.0 إلى 2.0"_qs)
            << step_of("antiderivative", "F(x) = x**3/3", {}, {},
                       u"نوجد الدالة الأصلية F(x) = x**3/3"_qs)
            << step_of("substitute", "F(2.0) - F(1.0)", {}, {}, u"نعوض الحدود: F(2.0) - F(1.0)"_qs)
            << step_of("result", {}, "∫_{1.0}^{2.0} x**2 dx = 2.33333333333333", {},
                       u"النتيجة: 2.33333333333333"_qs);
    s.final_answer = "2.33333333333333";
    s.verification = u"✓ تم حساب التكامل المحدد"_qs;
    s.verification_ok = true;
    return s;
}

// The opening step has no equation at all, so the board has to cope with a problem that gives it
// nothing to write first. Mean 16/4 = 4, median (3 + 5)/2 = 4, variance (4 + 1 + 1 + 4)/4 = 2.5.
Solution statistics() {
    Solution s(u"المتوسط الحسابي للأعداد 2, 3, 5, 6"_qs, "statistics");
    s.steps << step_of("start", {}, {}, {}, u"البيانات: [2.0, 3.0, 5.0, 6.0]"_qs);
    // Each line serves as both the step's result and its explanation, so the same words reach the
    // step as equation and as text.
    for (const QString& line : {u"المتوسط = 4.0"_qs, u"الوسيط = 4.0"_qs, u"لا يوجد منوال"_qs,
                                u"التباين = 2.5"_qs, u"الانحراف المعياري = 1.5811388300841898"_qs})
        s.steps << step_of("result", {}, line, {}, line);
    s.final_answer =
        "mean = 4.0, median = 4.0, variance = 2.5, std_dev = 1.5811388300841898, n = 4";
    s.verification = u"✓"_qs;
    s.verification_ok = true;
    return s;
}

// Nine steps of a derivative: the function differentiated must still stand at the end.
Solution nine_steps() {
    Solution s(u"مشتقة س^8 + س^7 + س^6 + س^5 + س^4 + س^3 + س^2"_qs, "calculus");
    s.steps << step_of("start", "f(x) = x**8 + x**7 + x**6 + x**5 + x**4 + x**3 + x**2",
                       "f(x) = x**8 + x**7 + x**6 + x**5 + x**4 + x**3 + x**2", {},
                       u"لدينا الدالة"_qs);
    // Seven steps, n from 8 down to 2, which with the start and the simplify step make nine. For n
    // = 8 the step turns x**8 into 8*x**7; for n = 2 it gives 2*x**1, with the exponent 1 left in.
    for (int n = 8; n >= 2; --n)
        s.steps << step_of("power_rule", QStringLiteral("x**%1").arg(n),
                           QStringLiteral("%1*x**%2").arg(n).arg(n - 1), {},
                           QStringLiteral("مشتقة x**%1 = %1*x**%2").arg(n).arg(n - 1));
    s.steps << step_of("simplify", "8*x**7 + 7*x**6 + 6*x**5 + 5*x**4 + 4*x**3 + 3*x**2 + 2*x",
                       "f'(x) = 8*x**7 + 7*x**6 + 6*x**5 + 5*x**4 + 4*x**3 + 3*x**2 + 2*x", {},
                       u"نجمع النتائج"_qs);
    s.final_answer = "8*x**7 + 7*x**6 + 6*x**5 + 5*x**4 + 4*x**3 + 3*x**2 + 2*x";
    s.verification = u"✓"_qs;
    s.verification_ok = true;
    return s;
}

// An object's box at a moment, y up.
QRectF box_at(const SceneObject& o, double t) {
    const Pose p = o.pose_at(t);
    const QRectF local = o.local_box();
    // Local boxes have y growing downwards, so the local bottom becomes the smaller y here. With
    // centre 1.0, scale 1 and a local box from -0.1 to 0.3, the result runs from 0.7 to 1.1. Hence
    // top() of the returned box is its lower edge on the board, and bottom() its upper one.
    return QRectF(QPointF(p.centre.x() + local.left() * p.sx, p.centre.y() - local.bottom() * p.sy),
                  QPointF(p.centre.x() + local.right() * p.sx, p.centre.y() - local.top() * p.sy));
}

// The comparisons are strict, so boxes that only share an edge do not meet. Which way y points
// makes no difference, as long as top() is the smaller value in both boxes.
bool meet(const QRectF& a, const QRectF& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// What a picture must never show: program notation, or two notations side by side.
QString notation_fault(const QString& text) {
    // An empty result means the text is fine; otherwise it says what was found, for the failure
    // message. The single "*" also catches the power sign "**".
    for (const char* bad : {"*", "_{", "^{"})
        if (text.contains(QLatin1String(bad))) return QStringLiteral("holds ") + bad;
    // Looks at neighbouring pairs only: "٣x" is a fault, while "3x" and "٣ x" pass. Since
    // qsizetype is signed, an empty or one-character text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar a = text[i], b = text[i + 1];
        auto indic = [](QChar c) { return c.unicode() >= 0x0660 && c.unicode() <= 0x0669; };
        auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
        if ((indic(a) && latin(b)) || (latin(a) && indic(b)))
            return QStringLiteral("a Latin letter beside an Arabic-Indic digit");
    }
    return {};
}

}  // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// "_data", whose rows it replays one by one. The tests play a plan to its end and then look up the
// board's objects by role: "title", "note", "formula", "preview", "badge", or "row N" followed by
// equation, badge or frame.
class TestSolutionScene : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the sink is in place before a scene can log a failed
    // command.
    void initTestCase() { LOGGER.set_console_sink(capture); }
    void init() { captured_log.clear(); }

    // Expected lengths in microseconds. Each total includes the closing 0.8 s, so subtract that
    // first to see what the commands themselves take.
    void totals_data() {
        using qirvano::AnimationPlan;
        // The column names and types must match the QFETCH lines in totals(), or the fetch fails
        // at run time.
        QTest::addColumn<AnimationPlan>("plan");
        QTest::addColumn<qint64>("micros");
        const double nan = std::nan("");
        const double inf = INFINITY;
        // The simplest sum: 2.0 + 0.8 = 2.8 s.
        QTest::newRow("pause 2 s, then the closing 0.8 s")
            << plan_of({command("PAUSE", {}, {}, 2.0)}) << qint64(2'800'000);
        // The command asks for 1.8 s but the pause after the fade-in stops at 1.5 s: 0.6 + 1.5 +
        // 0.8 = 2.9 s.
        QTest::newRow("a note alone: fade-in 0.6, pause 1.5, closing")
            << plan_of({command("SHOW_NOTE", "text", u"لدينا المعادلة"_qs, 1.8)})
            << qint64(2'900'000);
        // The check after the final row writes no badge of its own.
        QTest::newRow("three-step linear solution")
            << three_step_linear_plan() << qint64(21'080'000);
        // First note 0.6 + 1.5, fade-out 1.0, second note 0.6 + 1.5, closing 0.8: 6.0 s in all.
        QTest::newRow("a replaced note fades out for 1 s first")
            << plan_of(
                   {command("SHOW_NOTE", "text", "a", 1.8), command("SHOW_NOTE", "text", "b", 1.8)})
            << qint64(6'000'000);
        // Below the 1.5 s cap the note's own duration counts: 0.6 + 0.5 + 0.8 = 1.9 s.
        QTest::newRow("a short note pauses its own duration")
            << plan_of({command("SHOW_NOTE", "text", "a", 0.5)}) << qint64(1'900'000);
        // Of the 1.5 s, 0.8 is the closing and 0.1 the pause, which leaves 0.6 s for the row
        // itself. A wait of 0 is thus stretched to a smallest pause, not skipped.
        QTest::newRow("a row with wait 0 pauses 0.1 s")
            << plan_of({command("STEP_ROW", "step", "start", 0.7)}) << qint64(1'500'000);
        QTest::newRow("highlight pauses duration plus wait")
            << plan_of({command("HIGHLIGHT", "value", "5", 0.8, 0.2)}) << qint64(1'800'000);
        // An unknown command name still takes its time, 0.5 + 0.8 = 1.3 s, so the commands after
        // it keep their place on the timeline.
        QTest::newRow("a command without drawing pauses")
            << plan_of({command("SPIN", "eq", "x", 0.5)}) << qint64(1'300'000);
        // With no text there is nothing to morph into, but duration and wait both count: 1.0 + 0.4
        // + 0.8 = 2.2 s.
        QTest::newRow("an empty transform pauses")
            << plan_of({command("TRANSFORM", "eq", "", 1.0, 0.4)}) << qint64(2'200'000);
        QTest::newRow("a write with another target pauses")
            << plan_of({command("WRITE", "text", "x", 1.0)}) << qint64(1'800'000);
        // Both times fall to 0, and the smallest pause of 0.1 s takes over: 0.1 + 0.8 = 0.9 s.
        // Without this a NaN would spoil every later time on the clock.
        QTest::newRow("negative and not-a-number times count as 0")
            << plan_of({command("PAUSE", {}, {}, -3.0, nan)}) << qint64(900'000);
        // Infinity is treated like the row above and does not become a very long pause: 0.1 + 0.8
        // = 0.9 s.
        QTest::newRow("an endless pause counts as 0")
            << plan_of({command("PAUSE", {}, {}, inf)}) << qint64(900'000);
        // The 2.48 s before the closing cover both badges and the fade-out of the first, which had
        // no row to move into.
        QTest::newRow("a new badge fades out the pending one")
            << plan_of(
                   {command("SUBTRACT_BOTH_SIDES", {}, "5"), command("ADD_BOTH_SIDES", {}, "2")})
            << qint64(3'280'000);
        // 0.8 s of writing, the smallest pause of 0.1 s and the closing 0.8 s make 1.7 s.
        QTest::newRow("a formula is written on in 0.8 s")
            << plan_of({command("SHOW_FORMULA", "formula", "a**2 + b**2 = c**2")})
            << qint64(1'700'000);
    }
    void totals() {
        QFETCH(AnimationPlan, plan);
        QFETCH(qint64, micros);
        // Compared as whole microseconds without tolerance, so a rounding error that builds up
        // over a long plan shows here.
        QCOMPARE(play(plan).clock(), micros);
    }

    // One command that throws must cost 0.3 s and a warning, not the rest of the scene. The
    // failure is provoked through a replaced text shaper.
    void failing_command_pauses_and_is_logged() {
        GeneratedSolutionScene scene = build_scene_class(
            plan_of({command("PAUSE", {}, {}, 2.0), command("SHOW_NOTE", "text", "boom", 1.8),
                     command("PAUSE", {}, {}, 2.0), command("SHOW_NOTE", "text", "fine", 1.8)}));
        // Must be set before construct(), since texts are shaped while the scene is played. Every
        // text but "boom" goes on to the real shape_text().
        scene.set_text_shaper([](const QString& text, int size, Qt::LayoutDirection direction,
                                 const QStringList& families) {
            // The text is compared after without_isolates(), so direction marks put around it do
            // not hide the word.
            if (math_text::without_isolates(text) == QLatin1String("boom"))
                throw ValueError(QStringLiteral("no glyphs for boom"));
            return shape_text(text, size, direction, families);
        });
        const Scene played = scene.construct();
        // 2 + 0.3 + 2 + (0.6 + 1.5) + 0.8: the later note still plays, with nothing to fade.
        QCOMPARE(played.clock(), qint64(7'200'000));
        // The message must name both the command and the error's own text, and the log captured so
        // far is printed if it does not.
        QVERIFY2(
            captured_log.contains("WARNING  Scene command SHOW_NOTE failed: no glyphs for boom"),
            captured_log.constData());
        QCOMPARE(played.object(played.find("note")).shape.text, QStringLiteral("fine"));
    }

    // Checks where each kind of text lands in frame units, with y up and the origin in the middle.
    // For boxes from scene.box(), top() is therefore the lower edge and bottom() the upper one.
    void board_places() {
        AnimationPlan plan = three_step_linear_plan(u"حل 3س + 5 = 20"_qs);
        // Index 1 puts the formula right after the plan's first command, so that a formula and a
        // note share the foot of the board.
        plan.commands.insert(1, command("SHOW_FORMULA", "formula", "a*x + b = c"));
        const Scene scene = play(plan);
        const SceneObject& title = scene.object(scene.find("title"));
        // The letter for the unknown next to the 3 becomes x, while the Arabic word before it
        // stays as it was.
        QCOMPARE(title.shape.text, u"حل 3x + 5 = 20"_qs);
        // Worked out by hand from the centre and the shape's unscaled size, so it holds only while
        // the title keeps scale 1.
        const QRectF title_box = QRectF(
            title.pose.centre - QPointF(title.shape.box.width(), title.shape.box.height()) / 2,
            title.shape.box.size());
        QVERIFY(near(title_box.bottom(), FRAME_HEIGHT / 2 - 0.35, 1e-6));  // its top, y up
        QVERIFY(near(title.pose.centre.x(), 0.0));

        const Scene::Id note = scene.find("note");
        QVERIFY(near(scene.box(note).top(), -FRAME_HEIGHT / 2 + 0.35, 1e-6));  // its bottom
        const Scene::Id formula = scene.find("formula");
        // The formula's lower edge is 0.4 units above that of the note (0.75 against 0.35), which
        // leaves the note its own line beneath.
        QVERIFY(near(scene.box(formula).top(), -FRAME_HEIGHT / 2 + 0.75, 1e-6));
        QCOMPARE(scene.object(formula).colour.name(), QStringLiteral("#e6ecf5"));
        QCOMPARE(scene.object(formula).colour_to.name(), QStringLiteral("#9fb3c8"));

        // Rows: start (no badge), subtract, divide, final; badges and equations at their x.
        // The framed final answer stands lower than its place, just clear of the row above.
        const double final_y = scene.centre(scene.find("row 3 equation")).y();
        const Scene::Id row_2 = scene.find("row 2 equation");
        // The frame's upper edge plus 0.02 must be 0.05 below the lower edge of row 2's equation,
        // so the frame's box itself starts 0.07 below it.
        const double frame_top = scene.box(scene.find("row 3 frame")).bottom() + 0.02;
        // Rows stand 0.55 apart, at 1.0, 0.45 and -0.1, so an unframed fourth row would be at
        // -0.65. The frame needs more room than that, which pushes the final row further down.
        QVERIFY2(final_y < -0.65 && near(frame_top, scene.box(row_2).top() - 0.05, 1e-9),
                 qPrintable(QString::number(final_y)));
        const double ys[] = {1.0, 0.45, -0.1, final_y};
        for (int i = 0; i < 4; ++i) {
            // find() gives -1 for a role that does not exist, so the id is checked before it is
            // used to ask for a centre.
            const Scene::Id eq = scene.find(QStringLiteral("row %1 equation").arg(i));
            QVERIFY2(eq >= 0, qPrintable(QString::number(i)));
            QVERIFY(near(scene.centre(eq).x(), EQ_X));
            QVERIFY(near(scene.centre(eq).y(), ys[i]));
            const Scene::Id badge = scene.find(QStringLiteral("row %1 badge").arg(i));
            // Tests both ways at once: rows 1 to 3 must have a badge, and row 0 must have none.
            QCOMPARE(badge >= 0, i > 0);
            if (badge >= 0)
                QVERIFY(near(scene.centre(badge).x(), OP_X) &&
                        near(scene.centre(badge).y(), ys[i]));
        }
        // The minus is the typographic "−", not the hyphen, and the division is "÷"; comparing
        // with ASCII signs would fail.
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
        // The preview's own place: centred, above the first row at y = 1.0.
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
        // The id comes from the first scene. It is valid here because both plans begin with the
        // same command, so the first equation gets the same id in both.
        QCOMPARE(old.shape.text, QStringLiteral("3x + 5 = 20"));
        // Preview until 0.8 s plus a morph of 1.0 s gives 1.8 s. The new text is shown from 0.8 s,
        // so the two overlap for exactly the length of the morph.
        QCOMPARE(old.hidden, qint64(1'800'000));
        QCOMPARE(morphed.object(next).shown, qint64(800'000));
        // Preview 0.7 + 0.1, morph 1.0 + wait 0.4, closing 0.8.
        QCOMPARE(morphed.clock(), qint64(3'000'000));
    }

    // When an operation's badge is still waiting, the final row takes it over in place of a "✓" of
    // its own. The plan therefore has a subtraction but no row for it before the answer.
    void pending_badge_moves_into_the_final_row() {
        const Scene scene = play(plan_of({command("SUBTRACT_BOTH_SIDES", {}, "5"),
                                          command("FINAL_ANSWER", "answer", "x = 5"),
                                          command("STEP_ROW", "step", "final", 0.7)}));
        const Scene::Id badge = scene.find("row 0 badge");
        QCOMPARE(scene.object(badge).shape.text, u"− 5"_qs);
        for (const SceneObject& o : scene.objects()) QVERIFY(o.shape.text != u"✓"_qs);
        // The factors multiply to about 0.90, so the badge's scalings build on one another instead
        // of each starting again from 1.
        QVERIFY(near(scene.scale(badge), 1.15 * 0.87 * 0.9));

        // No preview stood: the final answer is written fresh in the green-to-yellow
        // gradient, with a green rectangle 0.15 units around it.
        const Scene::Id eq = scene.find("row 0 equation");
        QCOMPARE(scene.object(eq).shape.text, QStringLiteral("x = 5"));
        QCOMPARE(scene.centre(eq), QPointF(EQ_X, 1.0));  // no row above: its own place
        QCOMPARE(scene.object(eq).colour.name(), QStringLiteral("#69f0ae"));
        QCOMPARE(scene.object(eq).colour_to.name(), QStringLiteral("#ffd54f"));
        // The font size is the scale times 48: 0.75 × 48 = 36.
        QCOMPARE(font_size_for(TextKind::Gradient, 0.75), 36);
        const Scene::Id frame = scene.find("row 0 frame");
        QVERIFY(scene.object(frame).outline);
        QCOMPARE(scene.object(frame).colour.name(), QStringLiteral("#69f0ae"));
        // 0.15 on each side makes the frame 0.3 units wider and higher than the equation. One
        // corner and the size are enough to fix the whole rectangle, so those are what is
        // compared.
        const QRectF around = scene.box(eq).adjusted(-0.15, -0.15, 0.15, 0.15);
        QVERIFY(near(scene.box(frame).left(), around.left()) &&
                near(scene.box(frame).top(), around.top()));
        QVERIFY(near(scene.box(frame).width(), around.width()) &&
                near(scene.box(frame).height(), around.height()));
    }

    // Two operations in a row with no row between them: only the second badge may reach the
    // board's rows, and the first must leave before the scene ends.
    void new_badge_replaces_the_pending_one() {
        const Scene scene = play(
            plan_of({command("SUBTRACT_BOTH_SIDES", {}, "5"), command("ADD_BOTH_SIDES", {}, "2"),
                     command("STEP_ROW", "step", "add", 0.7, 0.0, "2")}));
        QList<Scene::Id> badges;
        // Ids are positions in the object list, so walking them finds the badges in the order they
        // were made. contains() catches a waiting "badge" as well as a "row N badge".
        for (int i = 0; i < static_cast<int>(scene.objects().size()); ++i)
            if (scene.object(i).role.contains("badge")) badges << i;
        QCOMPARE(badges.size(), 2);
        QCOMPARE(scene.object(badges[0]).shape.text, u"− 5"_qs);
        // An object that stays has the largest Micros value as its hidden time, so a time below
        // the clock proves that this one went away.
        QVERIFY(scene.object(badges[0]).hidden < scene.clock());
        QCOMPARE(scene.object(badges[1]).shape.text, u"+ 2"_qs);
        // Moving into the row changes the role of the badge, so from then on it is found under the
        // row's name.
        QCOMPARE(scene.object(badges[1]).role, QStringLiteral("row 0 badge"));
    }

    // Each solution brings a different difficulty: negative values, wide numbers, steps without
    // equations, limits, or many rows. They go through the real plan generator, not through
    // hand-written commands.
    void every_step_leaves_a_readable_board_data() {
        QTest::addColumn<Solution>("solution");
        QTest::newRow("linear with negatives") << linear_with_negatives();
        QTest::newRow("wide fraction answer") << wide_fraction_answer();
        QTest::newRow("quadratic") << quadratic();
        QTest::newRow("system of two equations") << system_of_two();
        QTest::newRow("derivative") << derivative();
        QTest::newRow("integral") << integral();
        QTest::newRow("statistics") << statistics();
        QTest::newRow("nine steps") << nine_steps();
        // The solution is built by a lambda called on the spot. It has no "final" step and its
        // start step no equation after it, yet a framed answer is expected at the end all the
        // same.
        QTest::newRow("the worked three-step example")
            << [] {
                   Solution s(u"حل المعادلة 3س + 5 = 20"_qs, "algebra");
                   s.steps << step_of("start", "3*x + 5 = 20", {}, {}, u"لدينا المعادلة"_qs)
                           << step_of("subtract", "3*x + 5 = 20", "3*x = 15", "5", u"نطرح 5"_qs)
                           << step_of("divide", "3*x = 15", "x = 5", "3", u"نقسم على 3"_qs);
                   s.final_answer = "x = 5";
                   s.verification = u"بالتعويض: 3·5 + 5 = 20 ✓"_qs;
                   s.verification_ok = true;
                   return s;
               }();
    }
    // Cuts the generated plan at each step's start, plays every cut from the beginning and checks
    // the resting board for program notation, texts outside the frame and overlaps. The whole plan
    // then gets checks of its own. A failed QVERIFY2 leaves the function, so the first fault found
    // ends that data row.
    void every_step_leaves_a_readable_board() {
        QFETCH(Solution, solution);
        const auto [plan, boundaries] = animation::AnimationGenerator().generate_with_boundaries(solution);
        // The plan up to the start of each step, the whole plan last: each is played to its
        // end and the board looked at when everything has come to rest.
        QList<int> ends;
        // Time as the plan states it, in seconds, which is not the played clock: a note of 1.8 s
        // plays for 0.6 + 1.5 s. The boundaries are in milliseconds of this same plan time.
        double elapsed = 0.0;
        // Starts at the second step, because the board before the first one would be an empty
        // plan.
        int next = 1;
        for (int i = 0; i < plan.commands.size(); ++i) {
            // A while and not an if, since two steps may begin at the same moment. The 1e-6 makes
            // up for rounding: 0.7 + 0.1 adds up to slightly less than 0.8, which floor would turn
            // into 799 and so miss a boundary at 800.
            while (next < boundaries.size() &&
                   std::floor(elapsed * 1000.0 + 1e-6) >= boundaries[next]) {
                // i is the first command of the new step, so mid(0, i) below holds exactly the
                // commands before it.
                ends << i;
                ++next;
            }
            elapsed += plan.commands[i].duration + plan.commands[i].wait;
        }
        ends << int(plan.commands.size());
        for (const int end : ends) {
            const Scene scene = play(plan_of(plan.commands.mid(0, end)));
            // One microsecond before the end, the same moment save_last_frame() paints.
            const double t = double(scene.clock()) - 1.0;
            QList<QRectF> badges, equations, lines;
            QList<QString> equation_roles;
            for (const SceneObject& o : scene.objects()) {
                const QString where = QStringLiteral("after %1 commands, %2 \"%3\"")
                                          .arg(end).arg(o.role, o.shape.text);
                // Comes before the visibility test on purpose: a text that has already gone was on
                // the board earlier and must be free of program notation too.
                const QString fault = notation_fault(o.shape.text);
                QVERIFY2(fault.isEmpty(), qPrintable(where + u": "_qs + fault));
                // A faded object may still count as visible in time, so its opacity is checked as
                // well; otherwise leftovers would be reported as overlaps.
                if (!o.visible_at(t) || o.pose_at(t).opacity <= 0.0) continue;
                const QRectF box = box_at(o, t);
                if (o.role.startsWith("row ")) {
                    QVERIFY2(inside_frame(box), qPrintable(where));
                    // top() is the lower edge here, so this keeps rows from sinking below
                    // ROWS_BOTTOM.
                    QVERIFY2(box.top() >= ROWS_BOTTOM - 1e-9, qPrintable(where));
                }
                if (o.role == "note" || o.role == "formula") lines << box;
                // Takes in the waiting badge and the badges of the rows alike, so a badge next to
                // the preview is checked as well.
                if (o.role.endsWith("badge")) badges << box;
                if (o.role.endsWith("equation") || o.role == "preview") {
                    equations << box;
                    equation_roles << o.role;
                }
            }
            for (const QRectF& badge : badges)
                for (int k = 0; k < equations.size(); ++k)
                    QVERIFY2(!meet(badge, equations[k]),
                             qPrintable(QStringLiteral("after %1 commands a badge meets %2")
                                            .arg(end).arg(equation_roles[k])));
            // A formula and the note under it stand apart.
            for (int a = 0; a < lines.size(); ++a)
                for (int b = a + 1; b < lines.size(); ++b)
                    QVERIFY2(!meet(lines[a], lines[b]),
                             qPrintable(QStringLiteral("after %1 commands a formula meets a note")
                                            .arg(end)));
            // b starts after a, so each pair is compared once and no equation with itself. The
            // preview is in the list, so it must keep clear of the rows too.
            for (int a = 0; a < equations.size(); ++a)
                for (int b = a + 1; b < equations.size(); ++b)
                    QVERIFY2(!meet(equations[a], equations[b]),
                             qPrintable(equation_roles[a] + u" meets "_qs + equation_roles[b]));
        }
        // At the end the first row (the problem's equation, when it has one) and the framed
        // answer both stand, and no badge waits at the badge place.
        const Scene whole = play(plan);
        // Saved before the remaining checks, so a failure in them still leaves a picture to look
        // at.
        save_last_frame(whole, QStringLiteral("board_end_%1").arg(QTest::currentDataTag()));
        QCOMPARE(whole.find("badge"), -1);
        // Counts rows from 0 up to the first missing number and returns the last one found. With
        // no rows at all it gives -1, no such frame exists, and the next check fails cleanly.
        const int last_row = [&] {
            int n = 0;
            while (whole.find(QStringLiteral("row %1 equation").arg(n)) >= 0) ++n;
            return n - 1;
        }();
        const Scene::Id frame = whole.find(QStringLiteral("row %1 frame").arg(last_row));
        QVERIFY(frame >= 0);
        int framed = 0;
        for (const SceneObject& o : whole.objects()) framed += o.outline;
        // outline is added up as 0 or 1 per object, so this demands a single frame on the whole
        // board.
        QCOMPARE(framed, 1);
        // The framed row reads the solution's answer, not the equation that stood last.
        QString answer;
        // If the plan holds several FINAL_ANSWER commands, the last one counts.
        for (const AnimationCommand& c : plan.commands)
            if (c.command == u"FINAL_ANSWER") answer = c.value;
        // The expected text goes through the board's own conversions, so this checks which answer
        // is framed, not whether the conversion is right.
        QCOMPARE(whole.object(whole.find(QStringLiteral("row %1 equation").arg(last_row)))
                     .shape.text,
                 limits_in_one_line(_display_math(answer)));
        // The largest Micros value means the object is not hidden at any time: the first row must
        // survive however many rows follow.
        QCOMPARE(whole.object(whole.find("row 0 equation")).hidden,
                 std::numeric_limits<Micros>::max());
    }

    // Eleven rows need more room than the usual spacing of 0.55 gives, so the column has to shrink
    // instead of dropping rows or running off the board.
    void long_solution_keeps_every_row_in_view() {
        QList<AnimationCommand> commands;
        for (int i = 0; i < 11; ++i) {
            // Each round brings a new equation that the following STEP_ROW takes into its row, so
            // row i must end up reading "x = i".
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
        // Every gap must equal the first one, and each row must be below the one before. Equal
        // gaps alone would also accept rows piled on a single spot.
        for (int i = 1; i < ys.size(); ++i)
            QVERIFY(near(ys[i - 1] - ys[i], ys[0] - ys[1], 1e-9) && ys[i] < ys[i - 1]);
        // 0.6 / 0.85 is the normal scale of a row's equation, so the texts must shrink along with
        // the spacing.
        QVERIFY(scene.scale(scene.find("row 10 equation")) < 0.6 / 0.85);
        QCOMPARE(scene.object(scene.find("row 10 equation")).shape.text, QStringLiteral("x = 10"));
    }

    // One overlong text for each place that holds a single line: Arabic words repeated four times,
    // or a sum of 31 terms.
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
        // The scaled text must fill the width between the margins exactly, so it is shrunk as far
        // as needed and no further.
        QVERIFY(near(scene.box(id).width(), FRAME_WIDTH - 2 * SIDE_MARGIN, 1e-6));
        QVERIFY(inside_frame(scene.box(id)));
    }

    // Fitting may only shrink. The scale must be exactly 1.0, so short texts are not stretched to
    // fill the line.
    void short_texts_keep_their_size() {
        const Scene scene = play(plan_of({command("WRITE", "title", u"حل المعادلة"_qs),
                                          command("SHOW_NOTE", "text", u"نطرح 5"_qs, 1.8)}));
        QCOMPARE(scene.scale(scene.find("title")), 1.0);
        QCOMPARE(scene.scale(scene.find("note")), 1.0);
        // An em is font size ÷ 48 units: a 26-pixel title is about half a unit high.
        const double height = scene.box(scene.find("title")).height();
        // 26 ÷ 48 is about 0.54 units. The range is wide because the actual height depends on the
        // font found on the machine.
        QVERIFY2(height > 0.3 && height < 0.9, qPrintable(QString::number(height)));
    }

    // A definite integral as the book writes it: the upper limit above the sign, the lower one
    // below it, both over the sign's own column, and the integrand beside them, untouched.
    void integral_limits_stand_above_and_below_data() {
        // "equation" is what the command carries, "reads" the text the finished shape reports,
        // with lower limit before upper, and "integrand" what must follow the sign undisturbed.
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QString>("integrand");
        QTest::newRow("small limits") << u"∫_{1.0}^{2.0} x**2 dx"_qs << u"∫₁² x² dx"_qs
                                      << u"x² dx"_qs;
        QTest::newRow("negative lower limit")
            << u"∫_{-1}^{3} x dx"_qs << u"∫₋₁³ x dx"_qs << u"x dx"_qs;
        // Four glyphs below and four above a narrow sign: here the limits, not the sign, decide
        // how far away the integrand must begin.
        QTest::newRow("limits wider than the sign")
            << u"∫_{-250}^{1000} x dx = 500"_qs << u"∫₋₂₅₀¹⁰⁰⁰ x dx = 500"_qs << u"x dx = 500"_qs;
        // A term in front checks the other side as well: the limits must not run back into "2 +".
        QTest::newRow("after a term")
            << u"2 + ∫_{0}^{10} x dx"_qs << u"2 + ∫₀¹⁰ x dx"_qs << u"x dx"_qs;
    }
    void integral_limits_stand_above_and_below() {
        QFETCH(QString, equation);
        QFETCH(QString, reads);
        QFETCH(QString, integrand);
        const Scene scene = play(plan_of({command("WRITE", "eq", equation)}));
        const SceneObject& preview = scene.object(scene.find("preview"));
        QCOMPARE(preview.shape.text, reads);
        // Glyphs in reading order: what stands before the sign, the sign, the lower limit's
        // figures, the upper limit's, then the integrand.
        const qsizetype sign_at = reads.indexOf(u'∫');
        qsizetype lower_count = 0, upper_count = 0;
        // Walks from the sign to the first blank. Raised figures belong to the upper limit, and
        // whatever else is found there to the lower. "∫₋₂₅₀¹⁰⁰⁰ x dx = 500" gives four and four.
        for (qsizetype i = sign_at + 1; i < reads.size() && !reads[i].isSpace(); ++i)
            ++(QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻").contains(reads[i]) ? upper_count : lower_count);
        const auto& g = preview.shape.glyphs;
        // The smallest box around the drawn outlines of a run of glyphs, so it measures what is
        // seen and not the advance widths. The run must lie within the glyph list.
        auto ink = [&](qsizetype from, qsizetype count) {
            QRectF r;
            for (qsizetype k = from; k < from + count; ++k)
                r = r.isNull() ? g[k].path.boundingRect() : r.united(g[k].path.boundingRect());
            return r;
        };
        qsizetype before = 0;  // glyphs before the sign (blanks have none)
        // Turns text positions into glyph positions by leaving out blanks. In "2 + ∫₀¹⁰ x dx" the
        // sign is character 4 but glyph 2; lower limit at 3, upper at 4 and 5, integrand from 6.
        for (qsizetype i = 0; i < sign_at; ++i) before += !reads[i].isSpace();
        const QRectF sign = ink(before, 1);
        const QRectF lower = ink(before + 1, lower_count);
        const QRectF upper = ink(before + 1 + lower_count, upper_count);
        const qsizetype rest_at = before + 1 + lower_count + upper_count;
        const QRectF rest = ink(rest_at, qsizetype(g.size()) - rest_at);
        // y grows downwards inside a shape.
        QVERIFY2(upper.bottom() <= sign.top(), qPrintable(reads));
        QVERIFY2(lower.top() >= sign.bottom(), qPrintable(reads));
        for (const QRectF& limit : {lower, upper}) {
            // The limits must be centred over the sign's own column, to within a quarter of its
            // width; limits set beside the sign would fail.
            QVERIFY(std::abs(limit.center().x() - sign.center().x()) < sign.width() / 4);
            QVERIFY2(limit.right() < rest.left(), qPrintable(reads + u": limit meets the integrand"_qs));
            if (before > 0) QVERIFY(ink(0, before).right() < limit.left());
        }
        int integrand_glyphs = 0;
        for (QChar c : integrand) integrand_glyphs += !c.isSpace();
        // At least one glyph for each character that is not blank, four for "x² dx". Fewer would
        // mean part of the integrand was lost or counted as a limit.
        QVERIFY(qsizetype(g.size()) - rest_at >= integrand_glyphs);
        QVERIFY(inside_frame(scene.box(scene.find("preview"))));
    }

    // Thirteen terms pass through the preview into a row. The row stands at EQ_X and not in the
    // middle, so fitting the preview is not enough to fit the row.
    void long_row_equation_stays_inside() {
        const Scene scene =
            play(plan_of({command("WRITE", "eq", QString("x + ").repeated(12) + "1"),
                          command("STEP_ROW", "step", "simplify", 0.7)}));
        QVERIFY(inside_frame(scene.box(scene.find("row 0 equation"))));
    }

    // Painting each frame of a pause anew would be wasted work, so two moments at rest must return
    // the same image, not merely an equal one.
    void resting_frames_share_the_cached_layer() {
        const Scene scene = play(
            plan_of({command("WRITE", "title", u"حل المعادلة"_qs), command("PAUSE", {}, {}, 2.0)}));
        FramePainter painter(scene, {854, 480}, QColor(BACKGROUND));
        // Times are in microseconds: 0.5 s falls while the title is being written, 1.5 s and 2.5 s
        // in the pause after it.
        const QImage writing = painter.frame_at(0.5e6);
        const QImage rest_a = painter.frame_at(1.5e6);
        const QImage rest_b = painter.frame_at(2.5e6);
        // Equal cache keys mean that both QImages share the same data. Comparing pixels would also
        // pass if the frame had been painted twice.
        QCOMPARE(rest_a.cacheKey(), rest_b.cacheKey());
        QVERIFY(writing.cacheKey() != rest_a.cacheKey());
        // Different keys alone could belong to two identical pictures, so the pixels are compared
        // as well.
        QVERIFY(writing != rest_a);
        QCOMPARE(rest_a.pixelColor(0, 0).name(), QStringLiteral("#0b1026"));
    }

    void frames_paint_on_a_worker_thread() {
        const AnimationPlan plan = three_step_linear_plan();
        // Each call builds its own scene and painter, so the two threads have only the plan in
        // common, and that is just read.
        auto paint_all = [&plan] {
            const Scene scene = play(plan);
            FramePainter painter(scene, {854, 480}, QColor(BACKGROUND));
            QList<QImage> frames;
            // Times in seconds, chosen across the timeline. The plan lasts 21.08 s, so 21.7 s lies
            // after the end and must still give a picture.
            for (double t : {0.5, 1.85, 9.0, 21.7}) frames << painter.frame_at(t * 1e6);
            return frames;
        };
        QList<QImage> on_worker;
        Qt::HANDLE worker_id = nullptr;
        // Captures by reference, which is sound because join() comes before the results are read
        // and before the captured variables go out of scope.
        std::thread worker([&] {
            worker_id = QThread::currentThreadId();
            on_worker = paint_all();
        });
        worker.join();
        // Makes sure that the frames really were painted off the main thread; otherwise the
        // comparison would prove nothing.
        QVERIFY(worker_id != QThread::currentThreadId());
        const QList<QImage> here = paint_all();
        QCOMPARE(on_worker.size(), here.size());
        for (int i = 0; i < here.size(); ++i)
            QVERIFY2(on_worker[i] == here[i], qPrintable(QString::number(i)));
        // Something was drawn: the last frame is not bare background.
        QVERIFY(here.last() != painter_background(here.last().size()));
    }

private:
    // A plain background picture to compare with. QImage treats images of different formats as
    // unequal, so the format here matters as much as the colour and size.
    static QImage painter_background(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(BACKGROUND));
        return image;
    }
};

// Provides main() with the Qt application object that fonts and images need. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSolutionScene)
#include "test_solution_scene.moc"
