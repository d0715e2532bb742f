// Typed text through the real reader, classifier, engine and generator: statuses, types,
// answers, plans, and bad input ending as an Arabic error within the reader's bounds.
#include <QTest>

#include "services/pipeline.h"

using namespace qirvano;
using namespace qirvano::services;

// Sends typed text through a complete SolvePipeline and compares the package that comes back.
// solves walks through problems that must succeed, from type to answer to animation plan;
// bad_input walks through text that must end in an error with an Arabic message and no plan. The
// other tests look at a lesson hint, an answer with many digits and repeated use of one pipeline.
// Tests share no state, as each builds its own pipeline, and the two with a _data slot do so once
// per row.
class TestPipeline : public QObject {
    Q_OBJECT

private slots:
    // An empty sub_type means that the sub-type is not compared, not that it must be empty.
    // Answers are compared as exact text, spacing and order of roots included.
    void solves_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("answer");
        QTest::newRow("linear equation in Arabic") << "حل المعادلة 2س + 3 = 11"
                                                   << ""
                                                   << "algebra"
                                                   << ""
                                                   << "x = 4";
        QTest::newRow("quadratic") << "x^2 - 5x + 6 = 0"
                                   << ""
                                   << "algebra"
                                   << ""
                                   << "x = 2, 3";
        // The lesson hint must lose here: the text itself asks for a derivative, so neither
        // calculus nor derivative may be replaced by gcf.
        QTest::newRow("derivative keeps its sub-type over a lesson hint") << "مشتقة x^2"
                                                                          << "gcf"
                                                                          << "calculus"
                                                                          << "derivative"
                                                                          << "2*x";
        // With no x in the text, the derivative is taken in the one symbol there is, and ص appears
        // as y in the answer.
        QTest::newRow("derivative in its only symbol") << "مشتقة ص^3"
                                                       << ""
                                                       << "calculus"
                                                       << "derivative"
                                                       << "3*y**2";
        // x**2 between 0 and 3 is 9. The trailing zeros are part of the expected text, so a change
        // in how numbers are printed fails this row.
        QTest::newRow("definite integral") << "تكامل 2x من 0 إلى 3"
                                           << ""
                                           << "calculus"
                                           << "integral"
                                           << "9.00000000000000";
        QTest::newRow("basic equations lesson") << "2x + 1 = 7"
                                                << "basic_equations"
                                                << "algebra"
                                                << "basic_equations"
                                                << "x = 3";
        // Same equation and same answer as the quadratic row, which shows that the expand hint
        // does not alter the result.
        QTest::newRow("expand hint is left to the classifier") << "x^2 - 5x + 6 = 0"
                                                               << "expand"
                                                               << "algebra"
                                                               << ""
                                                               << "x = 2, 3";
        // 12 · 5 = 60 for the area and 2 · (12 + 5) = 34 for the perimeter.
        QTest::newRow("rectangle") << "مستطيل طوله 12 وعرضه 5"
                                   << ""
                                   << "geometry"
                                   << "rectangle"
                                   << "المساحة = 60، المحيط = 34";
        // With the son at 10 the father is twice that, 20, and together they make 30.
        QTest::newRow("ages") << "عمر الأب ضعف عمر الابن ومجموع عمريهما 30"
                              << ""
                              << "word_problem"
                              << ""
                              << "عمر الابن = 10، عمر الأب = 20";
    }
    void solves() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, type);
        QFETCH(QString, sub_type);
        QFETCH(QString, answer);
        SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text, hint);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        // The three optionals are dereferenced below, so they must be present first.
        QVERIFY(package.problem && package.solution && package.animation_plan);
        QCOMPARE(package.problem->problem_type, type);
        if (!sub_type.isEmpty()) QCOMPARE(package.problem->sub_type, sub_type);
        // The solution has to carry the type decided for the problem, whichever solver produced
        // it.
        QCOMPARE(package.solution->problem_type, package.problem->problem_type);
        QCOMPARE(package.solution->final_answer, answer);
        QVERIFY(package.animation_plan->total_duration > 0.0);
        QCOMPARE(package.animation_plan->commands.first().command, QStringLiteral("WRITE"));
        QVERIFY(package.message.isEmpty());
    }

    // The text has no equals sign and no command word, so the hint is what settles the sub-type.
    // Status and answer are left unchecked here.
    void lesson_hint_fixes_the_kind() {
        SolvePipeline pipeline;
        const SolvePackage package =
            pipeline.solve(QStringLiteral("x^2+5x+6"), QStringLiteral("trinomial"));
        QVERIFY(package.problem);
        QCOMPARE(package.problem->problem_type, QStringLiteral("algebra"));
        QCOMPARE(package.problem->sub_type, QStringLiteral("trinomial"));
    }

    // An empty message stands for any wording; such a row still needs the error status and some
    // Arabic in the message.
    void bad_input_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "لم يتم إدخال أي مسألة";
        QTest::newRow("blanks only") << "   \t "
                                     << "لم يتم إدخال أي مسألة";
        QTest::newRow("words without mathematics") << "مرحبا كيف حالك"
                                                   << "";
        QTest::newRow("unbalanced bracket") << "(x+1"
                                            << "";
        QTest::newRow("5000 characters") << QString(5000, u'x') << "";
        QTest::newRow("control characters") << QStringLiteral("x\u0001\u0002 = \u0007 3") << "";
        QTest::newRow("names a file reader") << "read(\"/etc/passwd\")"
                                             << "";
        QTest::newRow("names a shell") << "system(\"ls\")"
                                       << "";
        QTest::newRow("lone number") << "5"
                                     << "";
        // 400 nines are far past the largest double, about 1.8e308, so the number cannot be held
        // as a finite value.
        QTest::newRow("a value past the range of numbers")
            << QStringLiteral("الوسيط للأعداد ") + QString(400, u'9') + QStringLiteral("، 1")
            << "";
        // A 1 followed by 308 sevens is about 1.78e308 and still fits in a double, but the square
        // of its distance from the mean does not. The row therefore reaches overflow through
        // arithmetic, not through reading the number.
        QTest::newRow("data spread past the range of numbers")
            << QStringLiteral("الوسط الحسابي للأعداد 1") + QString(308, u'7') +
                   QStringLiteral("، 2، 3")
            << "";
    }
    void bad_input() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text);
        QCOMPARE(package.status, QStringLiteral("error"));
        QVERIFY(!package.animation_plan);
        if (!message.isEmpty()) QCOMPARE(package.message, message);
        // One character from the Arabic block is enough. An empty message fails, and so does one
        // written only in Latin letters, such as the raw text of an exception.
        bool arabic = false;
        for (QChar c : package.message)
            arabic = arabic || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF);
        QVERIFY2(arabic, qPrintable(package.message));
    }

    // A whole answer too long for a 64-bit integer keeps all its digits in the last step.
    void long_whole_answer_keeps_its_digits() {
        SolvePipeline pipeline;
        const SolvePackage package =
            pipeline.solve(QStringLiteral("س + 1 = 1") + QString(25, u'0'));
        QVERIFY2(package.solution, qPrintable(package.message));
        // 10^25 - 1 is written as 25 nines. A 64-bit integer ends at 19 digits, and a double would
        // round the value to 10^25, so either detour would show in the text.
        const QString nines = QStringLiteral("x = ") + QString(25, u'9');
        QCOMPARE(package.solution->final_answer, nines);
        QVERIFY2(package.solution->steps.last().explanation.endsWith(nines),
                 qPrintable(package.solution->steps.last().explanation));
    }

    // The failed solve in the middle must leave nothing behind: the same equation gives x = 8
    // before and after it.
    void one_pipeline_many_solves() {
        SolvePipeline pipeline;
        QCOMPARE(pipeline.solve(QStringLiteral("x - 3 = 5")).solution->final_answer,
                 QStringLiteral("x = 8"));
        QCOMPARE(pipeline.solve(QString()).status, QStringLiteral("error"));
        QCOMPARE(pipeline.solve(QStringLiteral("x - 3 = 5")).solution->final_answer,
                 QStringLiteral("x = 8"));
    }
};

QTEST_GUILESS_MAIN(TestPipeline)
#include "test_pipeline.moc"
