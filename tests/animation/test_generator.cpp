// Plans the generator makes for hand-built solutions: command sequences, durations, rows.
#include <QTest>

#include "animation/commands.h"
#include "animation/generator.h"

using namespace qirvano;
using namespace qirvano::animation;

namespace {

// The arguments after before are optional and default to empty text, which the generator treats as
// absent. Their order is not the order of the display: intermediate comes after explanation
// although it belongs between before and after.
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
    // QString::number drops trailing zeros, so 1.0 reads "1" and 0.7 stays "0.7". The space stays
    // when the target is empty, as in "SUBTRACT_BOTH_SIDES |5|#FFFF00|1+0". The voice text is left
    // out, so tests that care about narration compare it separately.
    QString text = c.command + u' ' + c.target + u'|' + c.value + u'|' + c.color + u'|' +
                   QString::number(c.duration) + u'+' + QString::number(c.wait);
    if (!c.note.isEmpty()) text += u'|' + c.note;
    return text;
}

// One line per command in plan order, so a failed comparison points at the first command that
// differs.
QStringList describe(const AnimationPlan& plan) {
    QStringList out;
    for (const auto& c : plan.commands) out << describe(c);
    return out;
}

// The equation_before of each later step equals the equation the step before it left on the board.
// That chain is why the expected plan holds no extra TRANSFORM at the start of a step. The check
// text is set whatever verified is; the flag alone tells whether the check was confirmed.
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
        // The exact count makes the test fail when a command is added or removed, so this number
        // has to change together with the command set.
        QCOMPARE(all_cmds().size(), 33);
        QCOMPARE(cmd_text(all_cmds().first()), QStringLiteral("WRITE"));
        QCOMPARE(cmd_text(Cmd::STEP_ROW), QStringLiteral("STEP_ROW"));
        QCOMPARE(cmd_text(Cmd::DIVIDE_BOTH_SIDES), QStringLiteral("DIVIDE_BOTH_SIDES"));
        QCOMPARE(COLORS().size(), 7);
    }

    // A known colour name is stored as its hex value. Other text passes through as given,
    // including a word such as "pink" that is not in the table.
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
        // The overload taking text accepts a name outside the command set and stores it unchanged.
        // The values below are what a command gets when the caller gives nothing but its name.
        const auto c = cmd(QStringLiteral("ANY_TEXT"));
        QCOMPARE(c.command, QStringLiteral("ANY_TEXT"));
        QCOMPARE(c.color, QStringLiteral("#FFFF00"));
        QCOMPARE(c.duration, 1.0);
        QCOMPARE(c.wait, 0.0);
        QVERIFY(c.target.isEmpty() && c.value.isEmpty() && c.note.isEmpty());
        // Both overloads must agree, because plans are compared by the command's text.
        QCOMPARE(cmd(Cmd::PAUSE).command, cmd(QStringLiteral("PAUSE")).command);
    }

    void empty_solution() {
        const auto result = AnimationGenerator().generate_with_boundaries(Solution());
        // Even a solution without a problem text, steps or answer gets its title row, so the plan
        // lasts one second and has the single boundary 0.
        QCOMPARE(describe(result.plan), QStringList{"WRITE title||#FFFF00|1+0"});
        QCOMPARE(result.plan.total_duration, 1.0);
        QCOMPARE(result.boundaries, QList<int>{0});
    }

    void three_step_linear_plan() {
        const auto result = AnimationGenerator().generate_with_boundaries(three_step_linear(true));
        // The last field of a STEP_ROW is the operand, as in "|5" for the subtraction; rows
        // without one end after the wait. The note of a step comes before its highlight, and its
        // row after the new equation has been shown.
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
        // The total counts waits as well as durations. Sums of values such as 0.7 and 1.8 are not
        // exact in binary, hence the tolerance.
        QVERIFY(qAbs(result.plan.total_duration - 18.6) < 1e-9);
        // Start times in milliseconds: the title, then one per step. The title takes 1 s; step one
        // takes 1 + 0.7 + 1.8 = 3.5 s and ends at 4500; step two takes 1.8 + 0.8 + 1 + 1.4 + 0.7 =
        // 5.7 s and ends at 10200. The answer and the check get no boundary of their own, though
        // they start at 15900.
        QCOMPARE(result.boundaries, (QList<int>{0, 1000, 4500, 10200}));
        // Narration travels with the title, the written equation, notes and answers.
        QCOMPARE(result.plan.commands[1].voice_text, QStringLiteral("لدينا المعادلة"));
        // Index 14 is FINAL_ANSWER, so adding or removing a command before it shifts this index
        // and the one above.
        QCOMPARE(result.plan.commands[14].voice_text, QStringLiteral("x = 5"));
        // Both entry points have to give the same timing, or boundaries from one would not fit a
        // plan from the other.
        QCOMPARE(result.plan.total_duration,
                 AnimationGenerator().generate(three_step_linear(true)).total_duration);
    }

    // What follows the title when there are no steps. FINAL_ANSWER brings the final row with it,
    // so an empty answer drops both. VERIFY needs a text and a confirmed flag: the first row lacks
    // the flag, the last one lacks the text.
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
        // Command names are enough here; the order is what matters.
        QStringList commands;
        for (const auto& c : AnimationGenerator().generate(s).commands) commands << c.command;
        QCOMPARE(commands, tail);
    }

    // The column last is the equation on the board before the step, and new_last is the one the
    // generator returns for the next step. An equation equal to the one on the board is not drawn
    // again.
    void step_rows_data() {
        QTest::addColumn<SolutionStep>("step");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("new_last");
        QTest::newRow("equation already on the board adds nothing")
            << make_step("simplify", "simplify", "a = b") << "a = b" << QStringList{} << "a = b";
        QTest::newRow("write_equation already on the board: no start row")
            << make_step("start", "write_equation", "a = b") << "a = b" << QStringList{} << "a = b";
        // Traced with an empty board: "a = b" is drawn, then the highlight and the operation, then
        // the intermediate "a - 1 = b - 1". The after equals the step's own before, so it is
        // skipped along with its row, and the intermediate is what remains on the board.
        QTest::newRow("after equals own before: no transform, no row, despite intermediate")
            << make_step("subtract", "subtract_both_sides", "a = b", "a = b", "1", {},
                         "a - 1 = b - 1")
            << "" << QStringList{"TRANSFORM", "HIGHLIGHT", "SUBTRACT_BOTH_SIDES", "TRANSFORM"}
            << "a - 1 = b - 1";
        // Both equations are new, hence two transforms. The operation "start" gets no row from a
        // new after; its row comes with a written equation.
        QTest::newRow("start with a new after: transform, no row")
            << make_step("start", "generic", "a = b", "c = d") << ""
            << QStringList{"TRANSFORM", "TRANSFORM"} << "c = d";
        // The explanation becomes the note, and the verify row comes last, after the check itself.
        QTest::newRow("verify step: transform, verify, verify row")
            << make_step("verify", "verify", {}, "1 + 1 = 2", {}, "check") << ""
            << QStringList{"SHOW_NOTE", "TRANSFORM", "VERIFY", "STEP_ROW"} << "1 + 1 = 2";
        // An operand alone is enough for the highlight and the operation. Without an after there
        // is no result to record, so no row follows and the board stays empty.
        QTest::newRow("add and multiply highlight colours")
            << make_step("add", "add_both_sides", {}, {}, "3") << ""
            << QStringList{"HIGHLIGHT", "ADD_BOTH_SIDES"} << "";
        // The after is already on the board, so there is neither a transform nor a row. The
        // formula and SIMPLIFY do not depend on a new equation and still appear.
        QTest::newRow("formula and simplify even when after is on the board")
            << make_step("calculate", "calculate", {}, "k = 2", {}, {}, {}, "Δ = 1") << "k = 2"
            << QStringList{"SHOW_FORMULA", "SIMPLIFY"} << "k = 2";
        // An operation with no command of its own adds nothing beyond the transform, yet its new
        // equation still earns a row.
        QTest::newRow("other operation word names the row only")
            << make_step("identify", "highlight", {}, "a=1") << ""
            << QStringList{"TRANSFORM", "STEP_ROW"} << "a=1";
        // Here SIMPLIFY follows the row, so code that expects the row to close a step would be
        // wrong for this operation.
        QTest::newRow("power_rule simplifies after its transform")
            << make_step("power_rule", "differentiate_term", "x**2", "2*x") << ""
            << QStringList{"TRANSFORM", "TRANSFORM", "STEP_ROW", "SIMPLIFY"} << "2*x";
    }
    void step_rows() {
        QFETCH(SolutionStep, step);
        QFETCH(QString, last);
        QFETCH(QStringList, commands);
        QFETCH(QString, new_last);
        // The step is tested alone, with the board state passed in by hand, so no title or answer
        // commands get in the way.
        auto [made, after] = AnimationGenerator()._step_commands(step, last);
        QStringList names;
        for (const auto& c : made) names << c.command;
        QCOMPARE(names, commands);
        QCOMPARE(after, new_last);
    }

    void verify_step_details() {
        // With no equation in the step there is no transform, and the explanation serves both as
        // the note and as the value of VERIFY. Its row is drawn even though there is no after,
        // unlike the row of an arithmetic step.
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

    // 3x − 7 = 5: the solver subtracts −7; the pupil sees and hears 7 added.
    void negative_operand_is_its_opposite_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("intermediate");
        QTest::addColumn<QStringList>("shown");
        // The sign flip has to reach each place that shows the operand: highlight value and
        // colour, command, intermediate equation, row name and row note. Thus "- -7" becomes "+ 7"
        // on both sides, and the row says "add" with 7.
        QTest::newRow("subtracting -7 adds 7")
            << "subtract" << "-7" << "3*x - 7 - -7 = 5 - -7"
            << QStringList{"HIGHLIGHT value|7|#4FC3F7|0.8+0", "ADD_BOTH_SIDES |7|#FFFF00|1+0",
                           "TRANSFORM eq|3*x - 7 + 7 = 5 + 7|#FFFF00|1+0.5",
                           "TRANSFORM eq|3*x = 12|#FFFF00|1+0.4",
                           "STEP_ROW step|add|#FFFF00|0.7+0|7"};
        // The same rule for typographic input: the operand is in brackets and uses the minus sign
        // U+2212 instead of the hyphen. The brackets go with the sign, so "− (−2.5)" turns into "+
        // 2.5".
        QTest::newRow("subtracting (−2.5) with the minus sign adds 2.5")
            << "subtract" << u"(−2.5)"_qs << u"3*x - 7 − (−2.5) = 5 − (−2.5)"_qs
            << QStringList{"HIGHLIGHT value|2.5|#4FC3F7|0.8+0", "ADD_BOTH_SIDES |2.5|#FFFF00|1+0",
                           "TRANSFORM eq|3*x - 7 + 2.5 = 5 + 2.5|#FFFF00|1+0.5",
                           "TRANSFORM eq|3*x = 12|#FFFF00|1+0.4",
                           "STEP_ROW step|add|#FFFF00|0.7+0|2.5"};
        // The opposite direction: "+ -4" becomes "- 4", and the highlight takes the colour of a
        // subtraction.
        QTest::newRow("adding -4 subtracts 4")
            << "add" << "-4" << "3*x + -4 = 5 + -4"
            << QStringList{"HIGHLIGHT value|4|#FF5D73|0.8+0", "SUBTRACT_BOTH_SIDES |4|#FFFF00|1+0",
                           "TRANSFORM eq|3*x - 4 = 5 - 4|#FFFF00|1+0.5",
                           "TRANSFORM eq|3*x = 12|#FFFF00|1+0.4",
                           "STEP_ROW step|subtract|#FFFF00|0.7+0|4"};
        // The flip is for negative numbers. The operand "-x" is a term, so the command, the colour
        // and the text "- -x" all stay as the solver gave them.
        QTest::newRow("a negative term stays") << "subtract" << "-x" << "2*x - -x = 5"
            << QStringList{"HIGHLIGHT value|-x|#FF5D73|0.8+0",
                           "SUBTRACT_BOTH_SIDES |-x|#FFFF00|1+0",
                           "TRANSFORM eq|2*x - -x = 5|#FFFF00|1+0.5",
                           "TRANSFORM eq|3*x = 12|#FFFF00|1+0.4",
                           "STEP_ROW step|subtract|#FFFF00|0.7+0|-x"};
    }
    void negative_operand_is_its_opposite() {
        QFETCH(QString, operation);
        QFETCH(QString, operand);
        QFETCH(QString, intermediate);
        QFETCH(QStringList, shown);
        // The board already holds the step's before, so the first command is the highlight. The
        // intermediate then waits 0.5 s and the result 0.4 s. The returned equation is the result,
        // not the rewritten intermediate.
        auto [made, last] = AnimationGenerator()._step_commands(
            make_step(operation, "", "3*x - 7 = 5", "3*x = 12", operand, {}, intermediate),
            QStringLiteral("3*x - 7 = 5"));
        QStringList described;
        for (const auto& c : made) described << describe(c);
        QCOMPARE(described, shown);
        QCOMPARE(last, QStringLiteral("3*x = 12"));
    }

    // 10x = 3x + 22: a step that states the answer, then the solution's own answer. The
    // board frames the answer once.
    void answer_is_framed_once() {
        Solution s(QStringLiteral("10x = 3x + 22"), QStringLiteral("algebra"));
        s.steps << make_step("start", "write_equation", "10*x = 3*x + 22");
        s.steps << make_step("divide", "divide_both_sides", "7*x = 22", "x = 22/7", "7");
        // This step states the value but is not the last one, so it keeps its row "result".
        s.steps << make_step("result", "final_answer", "x = 22/7", "x = 3.142857", "3.142857",
                             "أي: x = 3.142857");
        // This last step states the answer as a decimal while the solution holds 22/7. Its row has
        // to be dropped all the same, or "final" would appear twice in the list below.
        s.steps << make_step("final", "final_answer", "x = 22/7", "x = 3.142857", "22/7",
                             "إذن حل المعادلة هو: x = 3.142857");
        s.final_answer = QStringLiteral("x = 22/7");
        const AnimationPlan plan = AnimationGenerator().generate(s);
        QStringList rows;
        for (const auto& c : plan.commands)
            if (c.command == u"STEP_ROW") rows << c.value;
        QCOMPARE(rows, (QStringList{"start", "divide", "result", "final"}));
        // The answer step still says its words.
        QVERIFY(describe(plan).contains(
            u"SHOW_NOTE text|إذن حل المعادلة هو: x = 3.142857|#FFFF00|1.8+0"_qs));
        // With no check text the plan ends in FINAL_ANSWER and its row, so the last but one
        // command is the framed answer. It shows the solution's fraction, not the step's decimal.
        QCOMPARE(plan.commands[plan.commands.size() - 2].value, QStringLiteral("x = 22/7"));

        // Without an answer of the solution, the stating step keeps its framed row.
        s.final_answer.clear();
        rows.clear();
        for (const auto& c : AnimationGenerator().generate(s).commands)
            if (c.command == u"STEP_ROW") rows << c.value;
        // The list is the same as before, but "final" now comes from the step's own operation
        // name: there is no closing answer row to replace it.
        QCOMPARE(rows, (QStringList{"start", "divide", "result", "final"}));
    }

    // A last step that only states the solution's answer draws no row of its own: the framed
    // answer row closes the board once. Its words are still said.
    void last_step_stating_the_answer_draws_no_row_data() {
        QTest::addColumn<QList<SolutionStep>>("steps");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        // Its before and after are equal, so it writes the equation once. The row it draws is
        // called "start", although the operation is "write_equation".
        const SolutionStep quadratic_start =
            make_step("write_equation", "write_equation", "x**2 - 5*x + 6 = 0",
                      "x**2 - 5*x + 6 = 0");
        QTest::newRow("the quadratic's roots")
            << QList<SolutionStep>{quadratic_start,
                                   make_step("result", "final_answer", "x**2 - 5*x + 6 = 0",
                                             "x = 2, 3", {}, u"الجذران: [2, 3]"_qs)}
            << "x = 2, 3" << QStringList{"start", "final"};
        // The step reads "f'(x) = 3*x**2" and the answer is "3*x**2". Ending in the answer is
        // enough to count as stating it, so the row "result" is dropped.
        QTest::newRow("a derivative's result ends in the answer")
            << QList<SolutionStep>{make_step("start", "write_equation", "f(x) = x**3", {}),
                                   make_step("power_rule", "differentiate_term", "x**3",
                                             "3*x**2"),
                                   make_step("result", "final_answer", {}, "f'(x) = 3*x**2")}
            << "3*x**2" << QStringList{"start", "power_rule", "final"};
        // The test does not work the other way round: the answer "x = 7, y = 3" ends in the step's
        // "y = 3", but the step gives just part of it. Both result rows stay, and the final row
        // follows.
        QTest::newRow("one value of a system keeps its row")
            << QList<SolutionStep>{make_step("result", "final_answer", {}, "x = 7"),
                                   make_step("result", "final_answer", "x = 7", "y = 3")}
            << "x = 7, y = 3" << QStringList{"result", "result", "final"};
        // With an empty answer no final row is drawn, so dropping the step's row would leave the
        // roots off the board.
        QTest::newRow("without an answer the result row stays")
            << QList<SolutionStep>{quadratic_start,
                                   make_step("result", "final_answer", "x**2 - 5*x + 6 = 0",
                                             "x = 2, 3")}
            << "" << QStringList{"start", "result"};
    }
    void last_step_stating_the_answer_draws_no_row() {
        QFETCH(QList<SolutionStep>, steps);
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        Solution s(QStringLiteral("problem"), QStringLiteral("algebra"));
        s.steps = steps;
        s.final_answer = answer;
        const AnimationPlan plan = AnimationGenerator().generate(s);
        QStringList drawn;
        for (const auto& c : plan.commands)
            if (c.command == u"STEP_ROW") drawn << c.value;
        QCOMPARE(drawn, rows);
        // Dropping the row must not drop the note. The plan is joined into one text because the
        // explanation is just a part of its described command.
        if (!steps.last().explanation.isEmpty())
            QVERIFY(describe(plan).join(u'\n').contains(steps.last().explanation));
    }

    // The board's answer and its narration use the solve page's words and numbers.
    void answer_as_the_pupil_reads_it_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        // The keys become Arabic words, the separator becomes the Arabic comma, 4.0 loses its zero
        // and 1.5811388300841898 is rounded to six decimals, 1.581139.
        QTest::newRow("statistics in Arabic, numbers by the display rule")
            << "statistics" << "ar"
            << "mean = 4.0, median = 4.0, mode = 2.0, variance = 2.5, "
               "std_dev = 1.5811388300841898, n = 4"
            << u"الوسط الحسابي = 4، الوسيط = 4، المنوال = 2، التباين = 2.5، "
               u"الانحراف المعياري = 1.581139، عدد القيم = 4"_qs;
        // The missing mode is stated at the place where it would have stood, between median and
        // variance, instead of being left out.
        QTest::newRow("statistics without a mode says so")
            << "statistics" << "ar"
            << "mean = 4.0, median = 4.0, variance = 2.5, std_dev = 1.5811388300841898, n = 4"
            << u"الوسط الحسابي = 4، الوسيط = 4، لا يوجد منوال، التباين = 2.5، "
               u"الانحراف المعياري = 1.581139، عدد القيم = 4"_qs;
        // The remaining rows guard against rewriting too much: outside statistics neither the
        // separators nor the numbers change, so "12.0" keeps its zero.
        QTest::newRow("an equation stays as written") << "algebra" << "ar" << "x = 5" << "x = 5";
        QTest::newRow("two roots stay") << "algebra" << "ar" << "x = 2, 3" << "x = 2, 3";
        QTest::newRow("a geometry answer stays")
            << "geometry" << "ar" << u"المحيط = 12.0"_qs << u"المحيط = 12.0"_qs;
    }
    void answer_as_the_pupil_reads_it() {
        QFETCH(QString, type);
        QFETCH(QString, language);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        Solution s(QStringLiteral("المتوسط الحسابي للأعداد 2, 3, 5, 6"), type);
        s.language = language;
        s.final_answer = answer;
        const AnimationPlan plan = AnimationGenerator().generate(s);
        // Without steps the title is command 0 and the answer command 1. The shown and the spoken
        // text must be identical, so that the pupil hears what the board says.
        QCOMPARE(plan.commands[1].command, QStringLiteral("FINAL_ANSWER"));
        QCOMPARE(plan.commands[1].value, shown);
        QCOMPARE(plan.commands[1].voice_text, shown);
    }
};

// The plans are plain data and need no window system, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGenerator)
#include "test_generator.moc"
