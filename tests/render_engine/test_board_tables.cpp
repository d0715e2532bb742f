// The renderer's tables and texts: qualities and frame sizes, font sizes, row places, badge
// labels and gradients, what titles and equations show, video names and refused names.
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

#include "../support/text_cases.h"
#include "render_engine/board_tables.h"
#include "render_engine/display_text.h"
#include "render_engine/renderer.h"
#include "render_engine/text_shape.h"

using namespace qirvano;
using namespace qirvano::render_engine;
using qirvano::test_support::add_text_columns;

namespace {

// The target is the same for every command built here; a test that needs another one changes it
// afterwards.
AnimationCommand command(const QString& name, const QString& value, double duration,
                         double wait = 0.0) {
    AnimationCommand c;
    c.command = name;
    c.target = QStringLiteral("eq");
    c.value = value;
    c.duration = duration;
    c.wait = wait;
    return c;
}

// The total is written by hand as 1.0 + 0.7, with no waits. It does not follow later changes to
// the commands.
AnimationPlan two_command_plan() {
    AnimationPlan plan;
    plan.commands << command("WRITE", "3*x + 5 = 20", 1.0) << command("STEP_ROW", "start", 0.7);
    plan.total_duration = 1.7;
    return plan;
}

}  // namespace

// Most tests here come in pairs: the slot ending in _data fills a table, and Qt Test runs the slot
// of the same name once for each row. To cover a new case, add a row.
class TestBoardTables : public QObject {
    Q_OBJECT

private slots:
    void qualities_data() {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("override_fps");  // -1: none
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        // 480 * 16 / 9 is 853.33, which would round to the odd number 853; the expected width is
        // the even number above it.
        QTest::newRow("ultra_low is 854 wide, not 853") << "ultra_low" << -1 << 854 << 480 << 15;
        QTest::newRow("low") << "low" << -1 << 1280 << 720 << 30;
        QTest::newRow("medium") << "medium" << -1 << 1920 << 1080 << 30;
        QTest::newRow("high") << "high" << -1 << 2560 << 1440 << 60;
        QTest::newRow("4k") << "4k" << -1 << 3840 << 2160 << 60;
        // A name not in the table falls back to the low entry instead of failing, and the
        // upper-case name in the next row takes the same path.
        QTest::newRow("unknown name renders as low") << "cinema" << -1 << 1280 << 720 << 30;
        QTest::newRow("names are case sensitive") << "LOW" << -1 << 1280 << 720 << 30;
        QTest::newRow("override 24 wins over high") << "high" << 24 << 2560 << 1440 << 24;
        // Zero counts as no override, so the rate of high, 60, stays.
        QTest::newRow("override 0 keeps the quality's rate") << "high" << 0 << 2560 << 1440 << 60;
    }
    void qualities() {
        QFETCH(QString, quality);
        QFETCH(int, override_fps);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        const Quality entry = quality_entry(quality);
        // The width is worked out from the height, so the two cannot disagree.
        QCOMPARE(entry.height, height);
        QCOMPARE(frame_width(entry.height), width);
        // Turns -1 into an empty optional but passes 0 on as a given value, which keeps "nothing
        // asked for" and "zero asked for" as two separate cases.
        const std::optional<int> given =
            override_fps < 0 ? std::nullopt : std::optional<int>(override_fps);
        QCOMPARE(resolved_fps(entry, given), fps);
    }

    void font_sizes_data() {
        // The text kind travels as an int, so the enum needs no registration as a column type; the
        // test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("font_size");
        // The rows above the lower bounds fit 48 times the size, cut to a whole number: 0.55 gives
        // 26.4 and so 26.
        QTest::newRow("title") << int(TextKind::Plain) << 0.55 << 26;
        QTest::newRow("note") << int(TextKind::Plain) << 0.42 << 20;
        // 0.2 would give 9.6, so the bound takes over. It depends on the kind: 20 for plain text,
        // 24 for equations and 22 for gradient text.
        QTest::newRow("plain lower bound") << int(TextKind::Plain) << 0.2 << 20;
        QTest::newRow("preview") << int(TextKind::Math) << 0.85 << 40;
        // 0.6 gives 28.8 and is expected as 28, so rounding to the nearest number would fail here.
        QTest::newRow("row equation") << int(TextKind::Math) << 0.6 << 28;
        QTest::newRow("equation lower bound") << int(TextKind::Math) << 0.3 << 24;
        QTest::newRow("badge") << int(TextKind::Gradient) << 0.5 << 24;
        QTest::newRow("formula") << int(TextKind::Gradient) << 0.55 << 26;
        QTest::newRow("final row equation") << int(TextKind::Gradient) << 0.75 << 36;
        QTest::newRow("gradient lower bound") << int(TextKind::Gradient) << 0.3 << 22;
    }
    void font_sizes() {
        QFETCH(int, kind);
        QFETCH(double, size);
        QFETCH(int, font_size);
        QCOMPARE(font_size_for(TextKind(kind), size), font_size);
    }

    void row_places_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("y");
        // The places start at 1.0 and go down by 0.55 a row: row 3 is 1.0 - 1.65 = -0.65.
        QTest::newRow("first row") << 0 << 1.0;
        QTest::newRow("second row") << 1 << 0.45;
        QTest::newRow("fourth row") << 3 << -0.65;
        QTest::newRow("seventh row, the last place") << 6 << -2.3;
        // Rows after the seventh keep the same spacing and are not held at the last place: 1.0 - 7
        // * 0.55 = -2.85.
        QTest::newRow("eighth row, one spacing lower") << 7 << -2.85;
        QTest::newRow("thirteenth row") << 12 << -5.6;
    }
    void row_places() {
        QFETCH(int, row);
        QFETCH(double, y);
        // 0.55 has no exact binary form, so the places are compared within a tiny tolerance.
        QVERIFY2(qAbs(_row_y(row) - y) < 1e-12, qPrintable(QString::number(_row_y(row))));
    }

    void badge_labels_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("label");
        // A label is the symbol, a space and the operand. The symbol is the true minus sign, not
        // the hyphen found on a keyboard, though the two look much alike.
        QTest::newRow("subtract uses the minus sign") << "subtract"
                                                      << "5" << u"− 5"_qs;
        QTest::newRow("add") << "add"
                             << "x" << u"+ x"_qs;
        QTest::newRow("multiply") << "multiply"
                                  << "2" << u"× 2"_qs;
        QTest::newRow("divide") << "divide"
                                << "3" << u"÷ 3"_qs;
        // With no operand the label is the bare symbol, without a space after it.
        QTest::newRow("simplify without operand") << "simplify"
                                                  << "" << u"="_qs;
        QTest::newRow("verify") << "verify"
                                << "" << u"✓"_qs;
        QTest::newRow("final") << "final"
                               << "" << u"✓"_qs;
        // An empty label stands for no badge; QString() matches a null or an empty result.
        QTest::newRow("start has no symbol: no badge") << "start"
                                                       << "" << QString();
        QTest::newRow("unknown word: no badge") << "expand"
                                                << "" << QString();
        // An operand alone does not earn a badge: a word without a symbol gives none, even with a
        // value beside it.
        QTest::newRow("unknown word with an operand: no badge") << "result"
                                                                << "3.142857" << QString();
    }
    void badge_labels() {
        QFETCH(QString, operation);
        QFETCH(QString, operand);
        QFETCH(QString, label);
        QCOMPARE(badge_label(operation, operand), label);
    }

    void gradients_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("start") << "start"
                               << "#e6ecf5"
                               << "#9fb3c8";
        QTest::newRow("subtract") << "subtract"
                                  << "#ff5d73"
                                  << "#ff8a65";
        QTest::newRow("add") << "add"
                             << "#4fc3f7"
                             << "#b39ddb";
        QTest::newRow("multiply") << "multiply"
                                  << "#b39ddb"
                                  << "#ffd54f";
        QTest::newRow("divide") << "divide"
                                << "#ffb74d"
                                << "#ffd54f";
        QTest::newRow("simplify") << "simplify"
                                  << "#64b5f6"
                                  << "#4dd0e1";
        QTest::newRow("verify") << "verify"
                                << "#69f0ae"
                                << "#4fc3f7";
        QTest::newRow("final") << "final"
                               << "#69f0ae"
                               << "#ffd54f";
        // Shares its two colours with start, so an unknown word looks like an opening step.
        QTest::newRow("unknown word takes default") << "power_rule"
                                                    << "#e6ecf5"
                                                    << "#9fb3c8";
    }
    void gradients() {
        QFETCH(QString, operation);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto gradient = op_gradient(operation);
        // QColor::name() gives lower-case #rrggbb, so the colours in the table must be written in
        // lower case too.
        QCOMPARE(gradient.first.name(), from);
        QCOMPARE(gradient.second.name(), to);
    }

    void title_and_note_text_data() {
        // Each row gives the text as written and then the text as shown.
        add_text_columns();
        QTest::newRow("variable in a title") << u"حل 3س + 5 = 20"_qs << u"حل 3x + 5 = 20"_qs;
        // A letter becomes Latin when it stands as a variable; the same letter inside a word must
        // be left alone.
        QTest::newRow("letters inside words stay")
            << u"سمير يشتري قلما"_qs << u"سمير يشتري قلما"_qs;
        QTest::newRow("every letter of the table")
            << u"س ص ع ل م ن ك ط ق أ ب"_qs << u"x y z l m n k t q a b"_qs;
        // The letter و is both the word "and" and the variable w, so its neighbours decide.
        // Between two numbers or two variables, with spaces around it, it stays a word.
        QTest::newRow("conjunction between numbers stays")
            << u"العامل المشترك بين 6 و 9 هو 3"_qs << u"العامل المشترك بين 6 و 9 هو 3"_qs;
        QTest::newRow("conjunction between variables stays") << u"س و ص"_qs << u"x و y"_qs;
        // A coefficient, an operator, an equals sign or a bracket beside it makes it the variable
        // w, as this row and the four after it show.
        QTest::newRow("w beside a coefficient") << u"3و + 2 = 8"_qs << u"3w + 2 = 8"_qs;
        QTest::newRow("w beside an operator") << u"2 + و = 5"_qs << u"2 + w = 5"_qs;
        QTest::newRow("w beside equals") << u"و = 4"_qs << u"w = 4"_qs;
        QTest::newRow("w in brackets") << u"2(و + 1)"_qs << u"2(w + 1)"_qs;
        QTest::newRow("w with a space before a bracket") << u"3 و )"_qs << u"3 w )"_qs;
        QTest::newRow("power in a title") << u"حل س^2 - 5س + 6 = 0"_qs
                                          << u"حل x² - 5x + 6 = 0"_qs;
        // The digit is turned into a Western one as well, so ٥س must be seen as a coefficient and
        // its variable.
        QTest::newRow("letter beside an arabic-indic digit")
            << u"حل المعادلة x² - ٥س + ٦ = ٠"_qs << u"حل المعادلة x² - 5x + 6 = 0"_qs;
        // The letter for c is written with a stretching mark, which has to go along with it. The
        // two letters of أجـ touch, yet they are read as two variables and not as a word.
        QTest::newRow("the textbook c") << u"Δ = ب² - ٤أجـ"_qs << u"Δ = b² - 4ac"_qs;
        QTest::newRow("coefficients in a note")
            << u"أ = 1، ب = -5، جـ = 6"_qs << u"a = 1، b = -5، c = 6"_qs;
        // The star between a number and its letter vanishes, while the double star becomes a
        // raised digit, so the power must not be taken for two products.
        QTest::newRow("program notation in a note")
            << u"مشتقة -3*x**3 = -9*x**2"_qs << u"مشتقة -3x³ = -9x²"_qs;
        // A fraction part of zero is dropped: 12.0 is shown as 12.
        QTest::newRow("whole numbers in a note")
            << u"x = 12.0، y = 8.0"_qs << u"x = 12، y = 8"_qs;
        QTest::newRow("integral in words") << u"∫ x**2 dx من 1.0 إلى 2.0"_qs
                                           << u"∫ x² dx من 1 إلى 2"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void title_and_note_text() { QIRVANO_COMPARE_TEXT_ROW(_display_text); }

    void equation_text_data() {
        add_text_columns();
        QTest::newRow("cubic") << u"2*x**3 - 4*x = 0"_qs << u"2x³ - 4x = 0"_qs;
        // A letter before a digit loses its star without getting a dot, unlike the product of two
        // numbers below.
        QTest::newRow("letter times digit") << u"x*3"_qs << u"x3"_qs;
        // The first star vanishes after the coefficient 2, but the one between two letters becomes
        // a dot, so x·y does not read as one name.
        QTest::newRow("two letters keep a dot, no space") << u"2*x*y"_qs << u"2x·y"_qs;
        QTest::newRow("arabic variable letters are drawn latin") << u"3*س"_qs << u"3x"_qs;
        // Every digit of the power is raised, not just the first.
        QTest::newRow("caret power") << u"x^12"_qs << u"x¹²"_qs;
        QTest::newRow("number product") << u"2*3"_qs << u"2·3"_qs;
        // The name turns into the root sign with brackets after it or with a bare number.
        QTest::newRow("roots") << u"sqrt(x) + sqrt2"_qs << u"√(x) + √2"_qs;
        QTest::newRow("integral") << u"integrate(x, x)"_qs << u"∫(x, x)"_qs;
        QTest::newRow("pi") << u"pi*r**2"_qs << u"π·r²"_qs;
        QTest::newRow("arrow") << u"x->0"_qs << u"x→0"_qs;
        QTest::newRow("comparisons") << u"x>=1, x<=2"_qs << u"x≥1, x≤2"_qs;
        QTest::newRow("two arabic variables") << u"س + ص"_qs << u"x + y"_qs;
        // The word stays as it is, while the number after it is still shortened.
        QTest::newRow("arabic words stay") << u"المتوسط = 4.0"_qs << u"المتوسط = 4"_qs;
        // The limits stay inside the one string, set off by three markers: lower limit, upper
        // limit, end. Their numbers are shortened like any others, and the space after the closing
        // brace is kept.
        QTest::newRow("integral limits marked for stacking")
            << u"∫_{1.0}^{2.0} x**2 dx"_qs
            << u"∫"_qs + LOWER_LIMIT + u"1"_qs + UPPER_LIMIT + u"2"_qs + LIMITS_END + u" x² dx"_qs;
        // The sign belongs to the limit and must stay between the markers with its digit.
        QTest::newRow("negative limit")
            << u"∫_{-1}^{3} x dx"_qs
            << u"∫"_qs + LOWER_LIMIT + u"-1"_qs + UPPER_LIMIT + u"3"_qs + LIMITS_END + u" x dx"_qs;
        // Long decimals are cut to six places.
        QTest::newRow("program numbers") << u"x = 2.33333333333333"_qs << u"x = 2.333333"_qs;
        QTest::newRow("arabic-indic digits") << u"٣س + ٥ = ٢٠"_qs << u"3x + 5 = 20"_qs;
    }
    void equation_text() { QIRVANO_COMPARE_TEXT_ROW(_display_math); }

    void plain_names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("current_solution") << "current_solution" << true;
        QTest::newRow("digits and dash") << "lesson-2" << true;
        // Letters of any script must pass, not just ASCII ones.
        QTest::newRow("arabic letters") << u"حل_1"_qs << true;
        QTest::newRow("parent folder") << "../evil" << false;
        // No slash is needed to leave a folder, so dots alone have to be refused as well.
        QTest::newRow("dots alone") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("absolute path") << "/tmp/x" << false;
        // A name carries no extension; the dot by itself is enough to refuse it.
        QTest::newRow("extension") << "x.mp4" << false;
        QTest::newRow("blank") << "two words" << false;
        QTest::newRow("line break") << "a\nb" << false;
        QTest::newRow("empty is no name") << "" << false;
    }
    void plain_names() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(is_plain_name(name), plain);
    }

    // Under CURRENT_SOLUTION the name is a digest of the plan and the quality, so the same video
    // gets the same name again. The changes below are made one at a time on copies, to show which
    // fields count.
    void current_solution_names() {
        const AnimationPlan plan = two_command_plan();
        const QString name = video_name(plan, CURRENT_SOLUTION, 720, 30);
        QVERIFY2(QRegularExpression("^sol_[0-9a-f]{10}$").match(name).hasMatch(), qPrintable(name));

        // Colour, spoken text, note and total duration may change without a new name. A change to
        // one of these fields alone therefore does not ask for a new video.
        AnimationPlan recoloured = plan;
        recoloured.commands[0].color = "#123456";
        recoloured.commands[0].voice_text = u"لدينا المعادلة"_qs;
        recoloured.commands[1].note = "5";
        recoloured.total_duration = 99.0;
        QCOMPARE(video_name(recoloured, CURRENT_SOLUTION, 720, 30), name);

        AnimationPlan slower = plan;
        // Duration, wait and target do count: a step from 0.7 to 0.8 seconds already gives another
        // name.
        slower.commands[1].duration = 0.8;
        QVERIFY(video_name(slower, CURRENT_SOLUTION, 720, 30) != name);
        AnimationPlan waiting = plan;
        waiting.commands[1].wait = 0.1;
        QVERIFY(video_name(waiting, CURRENT_SOLUTION, 720, 30) != name);
        AnimationPlan retargeted = plan;
        retargeted.commands[0].target = "title";
        QVERIFY(video_name(retargeted, CURRENT_SOLUTION, 720, 30) != name);

        // Another quality is another video.
        QVERIFY(video_name(plan, CURRENT_SOLUTION, 1080, 30) != name);
        // The frame rate counts apart from the height, which stays at 720 here.
        QVERIFY(video_name(plan, CURRENT_SOLUTION, 720, 24) != name);
        // SCENE_VERSION is a constant the test cannot vary, so its presence is checked in the text
        // the digest is built from.
        QVERIFY(plan_digest_text(plan, 720, 30).contains(SCENE_VERSION));
    }

    // Any other name is returned as given, while a missing or empty one is replaced by a name made
    // from the total duration.
    void other_names() {
        AnimationPlan plan = two_command_plan();
        // 18.6 does not match the commands, which add up to 1.7, so the digest must come from the
        // stored total and not from a new sum.
        plan.total_duration = 18.6;
        QCOMPARE(video_name(plan, QStringLiteral("lesson_video"), 720, 30),
                 QStringLiteral("lesson_video"));
        // The total is hashed in its short decimal form, so "18.60" or "18.600000" would give
        // another name. The first eight hex digits are used.
        const QString digest =
            QCryptographicHash::hash("18.6", QCryptographicHash::Md5).toHex().left(8);
        QCOMPARE(video_name(plan, std::nullopt, 720, 30), QStringLiteral("render_") + digest);
        QCOMPARE(video_name(plan, QString(), 720, 30), QStringLiteral("render_") + digest);
        // Equal total durations share the name whatever the commands.
        AnimationPlan other;
        // This plan has no commands and is asked for at another height and rate, and still gets
        // the same name.
        other.total_duration = 18.6;
        QCOMPARE(video_name(other, std::nullopt, 1080, 60), QStringLiteral("render_") + digest);
    }
};

QTEST_GUILESS_MAIN(TestBoardTables)
#include "test_board_tables.moc"
