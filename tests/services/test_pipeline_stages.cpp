// The pipeline's own decisions with stand-in stages: type fixing, statuses and messages.
#include <QTest>
#include <stdexcept>

#include "core/errors.h"
#include "services/pipeline.h"

using namespace qirvano;
using namespace qirvano::services;

namespace {

// Replaces the stages of SolvePipeline with small lambdas, so that the tests see only what the
// pipeline itself decides: which type reaches the solver, whether the classifier is asked, and
// which status and message come back. Keywords in the typed text choose how the stages built by
// fake_stages behave, and the stages note what they were given in a Calls object that
// type_decision reads after solve. The lambdas hold that object by reference, so it must outlive
// the pipeline; the tests declare it first and use a new one for each row.
struct Calls {
    int classify = 0;
    QString solved_type;
    QString solved_sub;
};

// Stages whose behaviour each row picks by keywords in the typed text.
SolveStages fake_stages(Calls& calls) {
    SolveStages st;
    st.parse = [](const QString& text, const QString&) {
        Problem p;
        p.raw_text = text.trimmed();
        p.expression = text.trimmed();
        // Sets an error text of its own, which the pipeline has to pass on unchanged; the "unread"
        // case below sets none, so there the pipeline must supply the message.
        if (p.raw_text.isEmpty()) {
            p.error = QStringLiteral("لم يتم إدخال أي مسألة");
            return p;
        }
        if (text.contains(u"unread")) return p;  // not read, no message
        p.parsed_successfully = true;
        // This keyword fixes both type and sub-type, while "story" fixes the type alone. That
        // difference decides whether the classifier is still asked.
        if (text.contains(u"diff")) {
            p.problem_type = QStringLiteral("calculus");
            p.sub_type = QStringLiteral("derivative");
        }
        if (text.contains(u"story")) p.problem_type = QStringLiteral("word_problem");
        return p;
    };
    // No other stage produces geometry and circle, so finding them in a result proves that the
    // classifier's answer was used.
    st.classify = [&calls](const QString&, const QString&) {
        ++calls.classify;
        return std::pair{QStringLiteral("geometry"), QStringLiteral("circle")};
    };
    st.solve = [&calls](const Problem& p) {
        // Noted before any throw, so the record shows what the pipeline passed in, whatever
        // happens next.
        calls.solved_type = p.problem_type;
        calls.solved_sub = p.sub_type;
        if (p.raw_text.contains(u"engine-throws")) throw std::runtime_error("boom");
        if (p.raw_text.contains(u"arabic-throws")) throw ValueError(QStringLiteral("خطأ"));
        // The type "family" belongs to no problem in these tests. If it survived into the package,
        // the pipeline would have failed to put the problem's type in its place.
        Solution s(p.raw_text, QStringLiteral("family"));
        // Returned without an answer and without an error text, which leaves the wording of the
        // failure to the pipeline.
        if (p.raw_text.contains(u"unsolved")) return s;
        s.solved = true;
        s.final_answer = QStringLiteral("42");
        return s;
    };
    st.animate = [](const Solution& s) {
        // The solution was built from the raw text, so a keyword typed by the test can still be
        // found at this last stage.
        if (s.problem.contains(u"plan-throws")) throw std::runtime_error("plan failed");
        AnimationPlan plan;
        plan.total_duration = 1.0;
        return plan;
    };
    return st;
}

}  // namespace

class TestPipelineStages : public QObject {
    Q_OBJECT

private slots:
    // The expected number of classifier calls separates a type that was fixed beforehand from one
    // the classifier happened to agree with.
    void type_decision_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<int>("classifier_calls");
        QTest::newRow("parser calculus sub-type beats a lesson hint") << "diff x^2"
                                                                      << "gcf"
                                                                      << "calculus"
                                                                      << "derivative" << 0;
        QTest::newRow("lesson hint fixes algebra without the classifier") << "x^2+5x+6"
                                                                          << "trinomial"
                                                                          << "algebra"
                                                                          << "trinomial" << 0;
        QTest::newRow("every lesson hint counts") << "2x=4"
                                                  << "multi_step_equations"
                                                  << "algebra"
                                                  << "multi_step_equations" << 0;
        // Although a hint is given, the classifier is called once and its type is used, just as in
        // the row with no hint.
        QTest::newRow("expand hint is left to the classifier") << "(x+1)^2"
                                                               << "expand"
                                                               << "geometry"
                                                               << "circle" << 1;
        QTest::newRow("no hint: classifier") << "x+1"
                                             << ""
                                             << "geometry"
                                             << "circle" << 1;
        // The parser had already set word_problem, but with the sub-type empty the classifier is
        // asked and its geometry replaces that type.
        QTest::newRow("word problem without sub-type is classified again") << "story"
                                                                           << ""
                                                                           << "geometry"
                                                                           << "circle" << 1;
    }
    void type_decision() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(int, classifier_calls);
        Calls calls;
        SolvePipeline pipeline(fake_stages(calls));
        const SolvePackage package = pipeline.solve(text, hint);
        QCOMPARE(calls.classify, classifier_calls);
        // Checks the type at the moment of solving; the package is compared separately below, as a
        // type corrected only afterwards would have sent the problem to the wrong solver.
        QCOMPARE(calls.solved_type, type);
        QCOMPARE(calls.solved_sub, sub_type);
        QCOMPARE(package.status, QStringLiteral("ready"));
        QVERIFY(package.problem && package.solution && package.animation_plan);
        QCOMPARE(package.problem->problem_type, type);
        QCOMPARE(package.solution->problem_type, type);  // the problem's, not the family's
        // Solving ends with a plan; no video path is set at this point.
        QVERIFY(!package.video_path);
    }

    // The flags tell how much of the work a failed package keeps. Only an unsolved problem keeps
    // both parts; when a stage throws, even the problem that was already parsed is absent, and the
    // exception's text becomes the message.
    void failures_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("has_problem");
        QTest::addColumn<bool>("has_solution");
        QTest::newRow("empty text") << "   "
                                    << "لم يتم إدخال أي مسألة" << false << false;
        QTest::newRow("unread without message") << "unread"
                                                << "تعذر فهم المسألة" << false << false;
        QTest::newRow("unsolved without error") << "unsolved"
                                                << "تعذر حل المسألة" << true << true;
        QTest::newRow("engine raises") << "engine-throws"
                                       << "boom" << false << false;
        QTest::newRow("engine raises an Arabic message") << "arabic-throws"
                                                         << "خطأ" << false << false;
        // The solution was complete when the generator threw, yet the package carries neither it
        // nor the problem.
        QTest::newRow("generator raises") << "plan-throws"
                                          << "plan failed" << false << false;
    }
    void failures() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, has_problem);
        QFETCH(bool, has_solution);
        Calls calls;
        SolvePipeline pipeline(fake_stages(calls));
        const SolvePackage package = pipeline.solve(text);
        // This also covers the stages that throw: solve must turn the exception into an error
        // package and not let it escape to the caller.
        QCOMPARE(package.status, QStringLiteral("error"));
        QCOMPARE(package.message, message);
        QCOMPARE(package.problem.has_value(), has_problem);
        QCOMPARE(package.solution.has_value(), has_solution);
        QVERIFY(!package.animation_plan);
    }

    void lesson_hints() {
        for (const char* hint : {"gcf", "factor", "grouping", "trinomial", "basic_equations",
                                 "multi_step_equations"}) {
            QVERIFY2(is_lesson_hint(QString::fromLatin1(hint)), hint);
        }
        // Agrees with type_decision, where the expand hint and the empty hint both lead to one
        // classifier call.
        QVERIFY(!is_lesson_hint(QStringLiteral("expand")));
        QVERIFY(!is_lesson_hint(QString()));
    }
};

QTEST_GUILESS_MAIN(TestPipelineStages)
#include "test_pipeline_stages.moc"
