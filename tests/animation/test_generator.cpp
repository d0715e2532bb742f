// Plans the generator makes for hand-built solutions: command sequences, durations, rows.
#include <QTest>

#include "animation/commands.h"
#include "animation/generator.h"

using namespace qirvano;
using namespace qirvano::animation;

namespace {

SolutionStep make_step(const QString& op, const QString& anim, const QString& before,
                       const QString& after = {}, const QString& value = {},
                       const QString& explanation = {}, const QString& intermediate = {},
                       const QString& formula = {}) {
    SolutionStep s;
    s.operation = op;
    s.animation = anim;
    s.equation_before = before;
    s.equation_after = after;
    s.value = value;
    s.explanation = explanation;
    s.equation_intermediate = intermediate;
    s.formula = formula;
    return s;
}

// One command as "COMMAND target value color duration+wait [note]" so a row of the table
// shows the whole plan at a glance.
QString describe(const AnimationCommand& c) {
    QString text = c.command + u' ' + c.target + u'|' + c.value + u'|' + c.color + u'|' +
                   QString::number(c.duration) + u'+' + QString::number(c.wait);
    if (!c.note.isEmpty()) text += u'|' + c.note;
    return text;
}

QStringList describe(const AnimationPlan& plan) {
    QStringList out;
    for (const auto& c : plan.commands) out << describe(c);
    return out;
}

Solution three_step_linear(bool verified) {
    Solution s(QStringLiteral("3x + 5 = 20"), QStringLiteral("algebra"));
    s.steps << make_step("start", "write_equation", "3*x + 5 = 20", {}, {}, "لدينا المعادلة");
    s.steps << make_step("subtract", "subtract_both_sides", "3*x + 5 = 20", "3*x = 15", "5",
                         "نطرح 5");
    s.steps << make_step("divide", "divide_both_sides", "3*x = 15", "x = 5", "3", "نقسم على 3");
    s.final_answer = QStringLiteral("x = 5");
    s.verification = QStringLiteral("✓ الحل صحيح");
    s.verification_ok = verified;
    return s;
}

}  // namespace

class TestGenerator : public QObject {
    Q_OBJECT

private slots:
    void command_set() {
        QCOMPARE(all_cmds().size(), 33);
        QCOMPARE(cmd_text(all_cmds().first()), QStringLiteral("WRITE"));
        QCOMPARE(cmd_text(Cmd::STEP_ROW), QStringLiteral("STEP_ROW"));
        QCOMPARE(cmd_text(Cmd::DIVIDE_BOTH_SIDES), QStringLiteral("DIVIDE_BOTH_SIDES"));
        QCOMPARE(COLORS().size(), 7);
    }

    void cmd_colours_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name green") << "green"
                                    << "#69F0AE";
        QTest::newRow("name red") << "red"
                                  << "#FF5D73";
        QTest::newRow("hex unchanged") << "#123456"
                                       << "#123456";
        QTest::newRow("unknown text unchanged") << "pink"
                                                << "pink";
    }
    void cmd_colours() {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QCOMPARE(cmd(Cmd::WRITE, {}, {}, given).color, stored);
    }

    void cmd_defaults() {
        const auto c = cmd(QStringLiteral("ANY_TEXT"));
        QCOMPARE(c.command, QStringLiteral("ANY_TEXT"));
        QCOMPARE(c.color, QStringLiteral("#FFFF00"));
        QCOMPARE(c.duration, 1.0);
        QCOMPARE(c.wait, 0.0);
        QVERIFY(c.target.isEmpty() && c.value.isEmpty() && c.note.isEmpty());
        QCOMPARE(cmd(Cmd::PAUSE).command, cmd(QStringLiteral("PAUSE")).command);
    }

    void empty_solution() {
        const auto result = AnimationGenerator().generate_with_boundaries(Solution());
        QCOMPARE(describe(result.plan), QStringList{"WRITE title||#FFFF00|1+0"});
        QCOMPARE(result.plan.total_duration, 1.0);
        QCOMPARE(result.boundaries, QList<int>{0});
    }

    void three_step_linear_plan() {
        const auto result = AnimationGenerator().generate_with_boundaries(three_step_linear(true));
        const QStringList expected = {
            "WRITE title|3x + 5 = 20|#FFFF00|1+0",    "WRITE eq|3*x + 5 = 20|#FFFF00|1+0",
            "STEP_ROW step|start|#FFFF00|0.7+0",      "SHOW_NOTE text|لدينا المعادلة|#FFFF00|1.8+0",
            "SHOW_NOTE text|نطرح 5|#FFFF00|1.8+0",    "HIGHLIGHT value|5|#FF5D73|0.8+0",
            "SUBTRACT_BOTH_SIDES |5|#FFFF00|1+0",     "TRANSFORM eq|3*x = 15|#FFFF00|1+0.4",
            "STEP_ROW step|subtract|#FFFF00|0.7+0|5", "SHOW_NOTE text|نقسم على 3|#FFFF00|1.8+0",
            "HIGHLIGHT value|3|#FFB74D|0.8+0",        "DIVIDE_BOTH_SIDES |3|#FFFF00|1+0",
            "TRANSFORM eq|x = 5|#FFFF00|1+0.4",       "STEP_ROW step|divide|#FFFF00|0.7+0|3",
            "FINAL_ANSWER answer|x = 5|#69F0AE|1+0",  "STEP_ROW step|final|#FFFF00|0.7+0",
            "VERIFY check|✓ الحل صحيح|#69F0AE|1+0",
        };
        QCOMPARE(describe(result.plan), expected);
        QVERIFY(qAbs(result.plan.total_duration - 18.6) < 1e-9);
        QCOMPARE(result.boundaries, (QList<int>{0, 1000, 4500, 10200}));
        // Narration travels with the title, the written equation, notes and answers.
        QCOMPARE(result.plan.commands[1].voice_text, QStringLiteral("لدينا المعادلة"));
        QCOMPARE(result.plan.commands[14].voice_text, QStringLiteral("x = 5"));
        QCOMPARE(result.plan.total_duration,
                 AnimationGenerator().generate(three_step_linear(true)).total_duration);
    }

    void endings_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("verification");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("answer, unconfirmed check ends with final row")
            << "x = 5"
            << "✗ خطأ" << false << QStringList{"WRITE", "FINAL_ANSWER", "STEP_ROW"};
        QTest::newRow("confirmed check without answer ends with verify")
            << ""
            << "✓" << true << QStringList{"WRITE", "VERIFY"};
        QTest::newRow("neither") << ""
                                 << "" << true << QStringList{"WRITE"};
    }
    void endings() {
        QFETCH(QString, answer);
        QFETCH(QString, verification);
        QFETCH(bool, ok);
        QFETCH(QStringList, tail);
        Solution s(QStringLiteral("p"), QStringLiteral("algebra"));
        s.final_answer = answer;
        s.verification = verification;
        s.verification_ok = ok;
        QStringList commands;
        for (const auto& c : AnimationGenerator().generate(s).commands) commands << c.command;
        QCOMPARE(commands, tail);
    }

    void step_rows_data() {
        QTest::addColumn<SolutionStep>("step");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("new_last");
        QTest::newRow("equation already on the board adds nothing")
            << make_step("simplify", "simplify", "a = b") << "a = b" << QStringList{} << "a = b";
        QTest::newRow("write_equation already on the board: no start row")
            << make_step("start", "write_equation", "a = b") << "a = b" << QStringList{} << "a = b";
        QTest::newRow("after equals own before: no transform, no row, despite intermediate")
            << make_step("subtract", "subtract_both_sides", "a = b", "a = b", "1", {},
                         "a - 1 = b - 1")
            << "" << QStringList{"TRANSFORM", "HIGHLIGHT", "SUBTRACT_BOTH_SIDES", "TRANSFORM"}
            << "a - 1 = b - 1";
        QTest::newRow("start with a new after: transform, no row")
            << make_step("start", "generic", "a = b", "c = d") << ""
            << QStringList{"TRANSFORM", "TRANSFORM"} << "c = d";
        QTest::newRow("verify step: transform, verify, verify row")
            << make_step("verify", "verify", {}, "1 + 1 = 2", {}, "check") << ""
            << QStringList{"SHOW_NOTE", "TRANSFORM", "VERIFY", "STEP_ROW"} << "1 + 1 = 2";
        QTest::newRow("add and multiply highlight colours")
            << make_step("add", "add_both_sides", {}, {}, "3") << ""
            << QStringList{"HIGHLIGHT", "ADD_BOTH_SIDES"} << "";
        QTest::newRow("formula and simplify even when after is on the board")
            << make_step("calculate", "calculate", {}, "k = 2", {}, {}, {}, "Δ = 1") << "k = 2"
            << QStringList{"SHOW_FORMULA", "SIMPLIFY"} << "k = 2";
        QTest::newRow("other operation word names the row only")
            << make_step("identify", "highlight", {}, "a=1") << ""
            << QStringList{"TRANSFORM", "STEP_ROW"} << "a=1";
        QTest::newRow("power_rule simplifies after its transform")
            << make_step("power_rule", "differentiate_term", "x**2", "2*x") << ""
            << QStringList{"TRANSFORM", "TRANSFORM", "STEP_ROW", "SIMPLIFY"} << "2*x";
    }
    void step_rows() {
        QFETCH(SolutionStep, step);
        QFETCH(QString, last);
        QFETCH(QStringList, commands);
        QFETCH(QString, new_last);
        auto [made, after] = AnimationGenerator()._step_commands(step, last);
        QStringList names;
        for (const auto& c : made) names << c.command;
        QCOMPARE(names, commands);
        QCOMPARE(after, new_last);
    }

    void verify_step_details() {
        auto [made, last] = AnimationGenerator()._step_commands(
            make_step("verify", "verify", {}, {}, {}, "التحقق: 10 + 20 = 30 ✓"), QString());
        Q_UNUSED(last);
        QCOMPARE(made.size(), 3);
        QCOMPARE(describe(made[1]),
                 QStringLiteral("VERIFY check|التحقق: 10 + 20 = 30 ✓|#69F0AE|1+0"));
        QCOMPARE(describe(made[2]), QStringLiteral("STEP_ROW step|verify|#FFFF00|0.7+0"));
        auto [adds, unused] =
            AnimationGenerator()._step_commands(make_step("multiply", "", {}, {}, "2"), QString());
        Q_UNUSED(unused);
        QCOMPARE(adds[0].color, QStringLiteral("#B39DDB"));
        QCOMPARE(adds[1].command, QStringLiteral("MULTIPLY_BOTH_SIDES"));
    }
};

QTEST_GUILESS_MAIN(TestGenerator)
#include "test_generator.moc"
