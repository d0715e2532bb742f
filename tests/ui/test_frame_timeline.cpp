// Frame timelines of solutions: frames per sub-type, narration sentences and highlight spans.
#include <QTextDocument>
#include <QtTest>

#include "ui/frame_timeline.h"

using namespace qirvano;

// Registers the list with the meta-type system through which addColumn and QFETCH pass table
// values. The macro has to stand at global scope with the full type name, ahead of the first use.
Q_DECLARE_METATYPE(QList<qirvano::Span>)

namespace {

// Text unchanged, so the tables read as the frames are built.
const FrameTextForms PLAIN{[](const QString& s) { return s; }, [](const QString& s) { return s; },
                           [](const QString& s) { return s; }};

// Explanation and value come last because most rows leave them out. The first constructor argument
// is 0 for every step, so the numbers 1, 2, 3 in the expected shapes come from a step's place in
// the list.
SolutionStep step(const QString& op, const QString& before, const QString& inter,
                  const QString& after, const QString& explanation = {},
                  const QString& value = {}) {
    // The constructor takes value between op and inter, unlike this helper. All of these are
    // QString, so a swapped pair would still compile and just build wrong steps.
    SolutionStep s(0, before, op, value, inter, after);
    s.explanation = explanation;
    return s;
}

// "step/phase/weight" of every frame, joined by blanks.
QString shape(const QList<BoardFrame>& frames) {
    QStringList out;
    // arg() prints a weight of 1.0 as "1" and 1.2 as "1.2", so expected strings leave out trailing
    // zeros.
    for (const BoardFrame& f : frames)
        out << QString("%1/%2/%3").arg(f.step_index).arg(f.phase).arg(f.weight);
    return out.join(' ');
}

}  // namespace

// QTEST_MAIN runs each private slot as a test. A slot whose name ends in _data is not run by
// itself: it fills the table for the slot of the same name, which then runs once per row. Q_OBJECT
// in a .cpp file is why the .moc file is included at the end.
class TestFrameTimeline : public QObject {
    Q_OBJECT
private slots:
    void absent_solution_gives_no_frames() {
        // The cast selects the pointer overload; the next line takes the std::optional one.
        // Neither may leave a lone problem frame behind.
        QVERIFY(solution_to_frames(static_cast<const Solution*>(nullptr), PLAIN).isEmpty());
        QVERIFY(solution_to_frames(std::optional<Solution>{}, PLAIN).isEmpty());
    }

    // A frame reads step_index/phase/weight. Index 0 is the problem, steps count from 1, and a
    // closing frame normally takes the number after the last step. Sub-type, empty texts and
    // repeated texts decide which phases drop out, so each row varies one of these.
    void frame_shapes_data() {
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QList<SolutionStep>>("steps");
        QTest::addColumn<QString>("final_answer");
        QTest::addColumn<QString>("expected");
        const QList<SolutionStep> two{
            step("subtract", "2x + 3 = 7", "2x + 3 - 3 = 7 - 3", "2x = 4"),
            step("divide", "2x = 4", "", "x = 2")};
        // Step 1 has an intermediate equation and so gets an apply frame; step 2 has none and goes
        // from before to result. That makes 1 + 4 + 3 + 1 = 9 frames. Step 2 ends in the final
        // answer too, yet keeps its result and commit frames.
        QTest::newRow("general with closing frame")
            << "quadratic" << two << "x = 2"
            << "0/problem/1 1/before/1.2 1/apply/1.3 1/result/1.2 1/commit/0.6 "
               "2/before/1.2 2/result/1.2 2/commit/0.6 3/final/1.6";
        // A final answer is set here, but this sub-type gets no closing frame either.
        QTest::newRow("trinomial has no problem frame")
            << "trinomial" << QList<SolutionStep>{step("factor", "x^2+3x+2", "", "(x+1)(x+2)")}
            << "(x+1)(x+2)"
            << "1/before/1.2 1/result/1.2 1/commit/0.6";
        // Step 2 has no text at all and yields no frames, yet still uses up its number: the
        // indexes go 0, 1, 3. The empty final answer means no closing frame.
        QTest::newRow("empty step leaves a gap")
            << "quadratic"
            << QList<SolutionStep>{step("explain", "a", "", ""), step("explain", "", "", ""),
                                   step("explain", "b", "", "")}
            << ""
            << "0/problem/1 1/before/1.2 1/commit/0.6 3/before/1.2 3/commit/0.6";
        // The before frame is left out for this sub-type when there is an intermediate equation.
        // The result equals that intermediate, so showing it again is skipped, and the answer "x =
        // 4" adds no closing frame.
        QTest::newRow("simple equation intermediate only")
            << "basic_equations"
            << QList<SolutionStep>{step("subtract", "x + 3 = 7", "x = 7 - 3", "x = 7 - 3")}
            << "x = 4"
            << "0/problem/1 1/apply/1.3 1/commit/0.6";
        // The last phase is called final but weighs 1.2 and belongs to step 2, followed by its
        // commit. A real closing frame weighs 1.6 and has no commit after it.
        QTest::newRow("simple equation result step is green, no closing")
            << "multi_step_equations"
            << QList<SolutionStep>{step("subtract", "x + 3 = 7", "", "x = 4"),
                                   step("result", "x = 4", "", "")}
            << "x = 4"
            << "0/problem/1 1/result/1.2 1/commit/0.6 2/before/1.2 2/final/1.2 2/commit/0.6";
        // A last step that only states the answer again: the closing frame frames it once.
        QTest::newRow("roots stated, then framed: the roots show once")
            << "" << QList<SolutionStep>{step("discriminant", "x^2 - 5x + 6 = 0", "", ""),
                                         step("result", "x^2 - 5x + 6 = 0", "", "x = 2, 3")}
            << "x = 2, 3"
            << "0/problem/1 1/before/1.2 1/commit/0.6 2/before/1.2 3/final/1.6";
        // Step 2 has no before text, so once its repeated answer is dropped nothing of it remains
        // and the closing frame takes number 2, not 3. In the row above, the before text survives
        // and the closing frame moves on to 3. Step 1 shows that a lone after text appears as a
        // before frame, without a result.
        QTest::newRow("a last step that is the answer alone is the closing frame, by its number")
            << "" << QList<SolutionStep>{step("calculate", "", "", "A = 3 × 4"),
                                         step("result", "", "", "A = 12")}
            << "A = 12"
            << "0/problem/1 1/before/1.2 1/commit/0.6 2/final/1.6";
        // The match is on the end of the text, not on equality: "f'(x) = 3*x**2" ends in "3*x**2".
        QTest::newRow("a result ending in the answer counts as it")
            << "" << QList<SolutionStep>{step("result", "", "", "f'(x) = 3*x**2")} << "3*x**2"
            << "0/problem/1 1/final/1.6";
        // The direction of the match matters. "y = 3" is the tail of "x = 7, y = 3", but does not
        // itself end in the whole answer, so dropping it would lose a row.
        QTest::newRow("a last step that is part of the answer keeps its row")
            << "" << QList<SolutionStep>{step("result", "", "", "x = 7"),
                                         step("result", "", "", "y = 3")}
            << "x = 7, y = 3"
            << "0/problem/1 1/before/1.2 1/commit/0.6 2/before/1.2 2/commit/0.6 3/final/1.6";
        QTest::newRow("a stated answer that is not the last step keeps its row")
            << "" << QList<SolutionStep>{step("result", "", "", "x = 4"),
                                         step("explain", "x = 4", "", "")}
            << "x = 4"
            << "0/problem/1 1/before/1.2 1/commit/0.6 2/before/1.2 2/commit/0.6 3/final/1.6";
        // This sub-type has no closing frame, so dropping the result step would leave the answer
        // nowhere on the board.
        QTest::newRow("without a framed answer the result row stays")
            << "expand" << QList<SolutionStep>{step("result", "(x+1)^2", "", "x^2 + 2x + 1")}
            << "x^2 + 2x + 1"
            << "0/problem/1 1/before/1.2 1/result/1.2 1/commit/0.6";
        // Before and after are the same text, so a result frame would only repeat the row above
        // it.
        QTest::newRow("unchanged step has no result frame")
            << "quadratic" << QList<SolutionStep>{step("explain", "x = 1", "", "x = 1")} << ""
            << "0/problem/1 1/before/1.2 1/commit/0.6";
    }
    void frame_shapes() {
        QFETCH(QString, sub_type);
        QFETCH(QList<SolutionStep>, steps);
        QFETCH(QString, final_answer);
        QFETCH(QString, expected);
        Solution sol("problem", "algebra", sub_type);
        sol.steps = steps;
        sol.final_answer = final_answer;
        // shape() ignores texts and colours, so these rows pin structure alone; wording and markup
        // are checked in the tests below.
        QCOMPARE(shape(solution_to_frames(&sol, PLAIN)), expected);
    }

    void simple_equation_frames_carry_narration() {
        Solution sol("x + 3 = 7", "algebra", "basic_equations");
        // All three equations differ, so unlike the "intermediate only" row this step gets both an
        // apply and a result frame.
        sol.steps = {step("subtract", "x + 3 = 7", "x = 7 - 3", "x = 4", "نطرح 3")};
        const auto frames = solution_to_frames(&sol, PLAIN);
        QCOMPARE(shape(frames), QString("0/problem/1 1/apply/1.3 1/result/1.2 1/commit/0.6"));
        // Explanation and equation are joined by ": ", and the equation is the intermediate one,
        // since this is the apply frame. The result frame then stays silent so that the step is
        // narrated once.
        QCOMPARE(frames[1].voice_text, QString("نطرح 3: x = 7 - 3"));
        QVERIFY(frames[1].equation.contains("نطرح 3"));
        QVERIFY(frames[2].voice_text.isEmpty());  // the step has an intermediate equation
        QVERIFY(frames[3].voice_text.isEmpty());
        QVERIFY(!frames[3].equation.contains("margin:6px 0"));  // commit: history only
        // In this sub-type the explanation is written into the equation markup, so the separate
        // field stays empty and the text is not shown twice.
        for (const BoardFrame& f : frames) QVERIFY(f.explanation.isEmpty());
    }

    // The default sentence is "explanation: equation". The equation is left off when the
    // explanation already contains it, when the note is "self_contained", or in the factor
    // sub-type.
    void narration_sentences_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("explanation and equation") << ""
                                                  << "quadratic"
                                                  << "نبسط"
                                                  << "نبسط: x = 2";
        QTest::newRow("equation already spoken") << ""
                                                 << "quadratic"
                                                 << "نحصل على x = 2"
                                                 << "نحصل على x = 2";
        QTest::newRow("self contained note") << "self_contained"
                                             << "quadratic"
                                             << "نبسط"
                                             << "نبسط";
        QTest::newRow("factor lessons speak the explanation") << ""
                                                              << "factor"
                                                              << "نحلل"
                                                              << "نحلل";
    }
    void narration_sentences() {
        QFETCH(QString, note);
        QFETCH(QString, sub_type);
        QFETCH(QString, explanation);
        QFETCH(QString, expected);
        Solution sol("p", "algebra", sub_type);
        // With no intermediate equation the spoken one is the after text, "x = 2", and not the
        // before text "x + 0 = 2".
        SolutionStep s = step("simplify", "x + 0 = 2", "", "x = 2", explanation);
        s.note = note;
        sol.steps = {s};
        const auto frames = solution_to_frames(&sol, PLAIN);
        // Searches by step number because positions differ: factor solutions start at step 1
        // without a problem frame, so frames[1] would not be the same frame in every row.
        const auto it = std::find_if(frames.begin(), frames.end(),
                                     [](const BoardFrame& f) { return f.step_index == 1; });
        QCOMPARE(it->voice_text, expected);
    }

    void closing_frame_joins_verification_and_answer() {
        Solution sol("x^2 = 4", "algebra", "quadratic");
        sol.steps = {step("calculate", "x^2 = 4", "", "x = 2")};
        sol.final_answer = "x = 2";
        sol.verification = "التحقق صحيح";
        sol.verification_ok = true;
        const auto frames = solution_to_frames(&sol, PLAIN);
        const BoardFrame& last = frames.last();
        // One step, so the closing frame is number 1 + 1 = 2.
        QCOMPARE(last.step_index, 2);
        QVERIFY(last.is_final);
        QCOMPARE(last.op_type, QString("final"));
        // The voice joins check and answer, while the explanation field below holds the check
        // alone.
        QCOMPARE(last.voice_text, QString("التحقق صحيح: x = 2"));
        QCOMPARE(last.explanation, QString("التحقق صحيح"));
        QCOMPARE(last.color(), QString("#69F0AE"));
        // The opening frame speaks the problem text itself.
        QCOMPARE(frames.first().voice_text, QString("x^2 = 4"));
        QCOMPARE(frames.first().symbol(), QString("•"));
    }

    // A check that did not hold carries its cross on the closing board, whatever its words
    // begin with.
    void closing_frame_marks_a_check_that_failed_data() {
        QTest::addColumn<QString>("verification");
        QTest::addColumn<QString>("shown");
        // The three rows cover a cross being added, a tick being replaced by it, and an existing
        // cross not being doubled.
        QTest::newRow("words alone") << "تعذر التحقق من الحل" << "✗ تعذر التحقق من الحل";
        QTest::newRow("a tick of its own") << "✓ الحل صحيح" << "✗ الحل صحيح";
        QTest::newRow("already crossed") << "✗ الحل غير صحيح" << "✗ الحل غير صحيح";
    }
    void closing_frame_marks_a_check_that_failed() {
        QFETCH(QString, verification);
        QFETCH(QString, shown);
        Solution sol("x^2 = 4", "algebra", "quadratic");
        sol.steps = {step("calculate", "x^2 = 4", "", "x = 2")};
        sol.final_answer = "x = 2";
        sol.verification = verification;
        // This flag decides the mark; the second row keeps its positive words and still gets the
        // cross.
        sol.verification_ok = false;
        const BoardFrame last = solution_to_frames(&sol, PLAIN).last();
        QCOMPARE(last.explanation, shown);
        QTextDocument board;
        // The equation is HTML, so tags or entities could split the sentence. Reading it back as
        // plain text compares what a viewer sees.
        board.setHtml(last.equation);
        QVERIFY2(board.toPlainText().contains(shown), qPrintable(board.toPlainText()));
    }

    void expand_keeps_marked_frame_in_simple_equation() {
        Solution sol("p", "algebra", "basic_equations");
        SolutionStep s = step("expand", "2(x + 1) = 6", "2x + 2 = 6", "2x + 2 = 6");
        s.note = "2(x + 1)";
        // These specs have two parts, term and zero-based occurrence, looked up in the note "2(x +
        // 1)". Without a group number the colours follow the order of the terms, so x gets the
        // first.
        s.highlight = {"x@0", "1@0"};
        sol.steps = {s};
        const auto frames = solution_to_frames(&sol, PLAIN);
        // The marked expansion comes as an extra apply frame of weight 1.4, ahead of the usual one
        // of 1.3.
        QCOMPARE(shape(frames), QString("0/problem/1 1/apply/1.4 1/apply/1.3 1/commit/0.6"));
        QVERIFY(frames[1].equation.contains(
            "<span style=\"color:#FFD54F; font-weight:800;\">x</span>"));
    }

    void distribution_colours_are_shared_across_steps() {
        Solution sol("p", "algebra", "quadratic");
        SolutionStep a = step("multiply", "a", "", "b");
        a.note = "x·y";
        a.highlight = {"x@0", "y@0"};
        SolutionStep b = step("explain", "c", "", "d");
        b.note = "z·y";
        // z is listed first but is new, so it takes the third colour; y keeps the second one it
        // got in step 1. Colouring by position within the step would turn y's meaning around
        // between steps.
        b.highlight = {"z@0", "y@0"};
        sol.steps = {a, b};
        const auto frames = solution_to_frames(&sol, PLAIN);
        const QString y = "<span style=\"color:#4FC3F7; font-weight:800;\">y</span>";
        QVERIFY(frames[1].equation.contains("color:#FFD54F; font-weight:800;\">x<"));
        QVERIFY(frames[1].equation.contains(y));
        // Frame 4 already belongs to step 2, as z occurs in that step's note and not in step 1.
        QVERIFY(frames[4].equation.contains(y));
        QVERIFY(frames[4].equation.contains("color:#FF8A65; font-weight:800;\">z<"));
    }

    void factor_solution_colours_common_bracket() {
        Solution sol("3x + 6", "algebra", "factor");
        SolutionStep id = step("identify", "3x + 6", "", "3");
        SolutionStep f = step("factor", "3x + 6", "", "3*(x + 2)");
        f.note = "3*(x + 2)";
        // A third part fixes the colour group, here 2, whatever the order of the terms.
        f.highlight = {"(x + 2)@0@2"};
        sol.steps = {id, f};
        const auto frames = solution_to_frames(&sol, PLAIN);
        QCOMPARE(frames.first().step_index, 1);
        // The bracket keeps group 2's colour in the history row of the last commit frame.
        QVERIFY(frames.last().equation.contains("color:#FF8A65; font-weight:800;\">(x + 2)<"));
        // The identified factor "3" is coloured in the first colour wherever it stands.
        QVERIFY(frames.last().equation.contains("color:#FFD54F; font-weight:800;\">3<"));
    }

    // A spec is term@occurrence@group or #span@start@length@group, counted from zero. The expected
    // span holds start, length and the group's colour.
    void spec_spans_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<QList<Span>>("expected");
        QTest::newRow("term occurrence group")
            << "x + x" << QStringList{"x@1@0"} << QList<Span>{{4, 1, "#FFD54F"}};
        // "aa" stands at 0 and at 1 in "aaa". A search that jumps past each match would never find
        // occurrence 1.
        QTest::newRow("overlapping occurrences count")
            << "aaa" << QStringList{"aa@1@1"} << QList<Span>{{1, 2, "#4FC3F7"}};
        QTest::newRow("group -1 is the last colour")
            << "x" << QStringList{"x@0@-1"} << QList<Span>{{0, 1, "#B39DDB"}};
        // 9 modulo 8 is 1, the second colour.
        QTest::newRow("group wraps at eight")
            << "x" << QStringList{"x@0@9"} << QList<Span>{{0, 1, "#4FC3F7"}};
        // "+3" matches "+ 3", so the span is 3 characters long although the term has 2.
        QTest::newRow("signed term found with a space")
            << "x + 3" << QStringList{"+3@0@0"} << QList<Span>{{2, 3, "#FFD54F"}};
        QTest::newRow("span inside")
            << "abcdef" << QStringList{"#span@1@2@3"} << QList<Span>{{1, 2, "#69F0AE"}};
        // Only 2 of the 9 characters asked for are left after position 4 of 6.
        QTest::newRow("span cut at end")
            << "abcdef" << QStringList{"#span@4@9@0"} << QList<Span>{{4, 2, "#FFD54F"}};
        // Start 3 equals the text length, so it is already past the last character, 2.
        QTest::newRow("span start beyond text")
            << "abc" << QStringList{"#span@3@1@0"} << QList<Span>{};
        QTest::newRow("span zero length") << "abc" << QStringList{"#span@0@0@0"} << QList<Span>{};
        QTest::newRow("span wrong part count")
            << "abc" << QStringList{"#span@0@1"} << QList<Span>{};
        // A non-numeric occurrence, missing parts and an absent term each drop their own spec; the
        // valid one after them must still be found.
        QTest::newRow("malformed skipped one by one")
            << "x y" << QStringList{"x@a@0", "x", "q@0@0", "y@0@1"}
            << QList<Span>{{2, 1, "#4FC3F7"}};
        // The first letter takes two UTF-16 units in a QString, so x is at unit 3 but at character
        // 2. Spans count characters.
        QTest::newRow("characters not units")
            << "𝒂 x" << QStringList{"x@0@0"} << QList<Span>{{2, 1, "#FFD54F"}};
    }
    void spec_spans() {
        QFETCH(QString, display);
        QFETCH(QStringList, specs);
        QFETCH(QList<Span>, expected);
        QCOMPARE(_highlight_spec_spans(display, specs, PLAIN), expected);
    }

    // Every prefix and suffix of malformed or cut specs and equations builds without failing.
    void cut_inputs_never_fail() {
        const QStringList specs{"#span@1@2@3", "x@1@0", "(x + 2)@0@2", "+3@0@-1", "a@@b@"};
        // Holds powers, products, brackets and raw HTML characters, so cuts also fall inside tags.
        const QString eq = "2*x**2 + 3*(x - 1) = 7 <b>'&'</b>";
        for (const QString& whole : specs + QStringList{eq}) {
            for (int i = 0; i <= whole.size(); ++i) {
                // i runs up to and including the size, so both halves are at some point empty and
                // at some point whole.
                for (const QString& cut : {whole.left(i), whole.mid(i)}) {
                    _highlight_spec_spans(eq, {cut});
                    _highlight_value_html(_rtl_equation_html(eq), cut, "#FFFFFF");
                    // i % 2 and i % 3 together go through all four pairs of sub-type and op in
                    // each six cuts.
                    Solution sol(cut, "algebra", i % 2 ? "factor" : "basic_equations");
                    SolutionStep st = step(i % 3 ? "expand" : "explain", cut, eq.left(i), cut);
                    st.note = cut;
                    st.highlight = {cut, cut};
                    sol.steps = {st, st};
                    sol.final_answer = cut;
                    // An empty cut may leave nothing to show; any other must give at least one
                    // frame.
                    QVERIFY(!solution_to_frames(&sol).isEmpty() || cut.isEmpty());
                }
            }
        }
    }

    void real_notation_is_applied() {
        Solution sol("2*x + 3 = 7", "algebra", "quadratic");
        sol.steps = {step("subtract", "2*x + 3 = 7", "", "2*x = 4", "نطرح 3 من الطرفين", "3")};
        // Without PLAIN the default text forms apply, and x must come out as the Arabic letter.
        const auto frames = solution_to_frames(&sol);
        // Problem, before, result and commit; no final answer is set, so no closing frame follows.
        QCOMPARE(frames.size(), 4);
        QVERIFY2(frames[0].equation.contains("س"), qPrintable(frames[0].equation));
        QVERIFY(!frames[1].voice_text.isEmpty());
        QCOMPARE(frames[1].value, QString("3"));
    }
};

QTEST_MAIN(TestFrameTimeline)
#include "test_frame_timeline.moc"
