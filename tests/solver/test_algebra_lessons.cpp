// The inline algebra lessons end to end: text typed as a pupil types it (Arabic letters,
// Arabic-Indic digits, the Arabic comma) with the lesson's hint, through the solve pipeline to
// the lesson's solver. Expansion passes no hint and is recognised from the text.
#include <QtTest>

#include "services/pipeline.h"
#include "solver/solution_engine.h"

using namespace qirvano;

class TestAlgebraLessons : public QObject {
    Q_OBJECT

private slots:
    void solved_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("sub_type");
        QTest::addColumn<QString>("final_answer");

        QTest::newRow("gcf: a square and a letter") << "٤م² ، ٦م"
                                                    << "gcf"
                                                    << "gcf"
                                                    << "2*m";
        QTest::newRow("gcf: a letter missing from a term") << "٦أ²ب² ، ٣أب ، ٦أ"
                                                           << "gcf"
                                                           << "gcf"
                                                           << "3*a";
        QTest::newRow("gcf: least powers") << "١٢س²ص³ ، ١٨س³ص²"
                                           << "gcf"
                                           << "gcf"
                                           << "6*x**2*y**2";
        QTest::newRow("gcf: joined by wa") << "٢ س و ١٠"
                                           << "gcf"
                                           << "gcf"
                                           << "2";

        QTest::newRow("factor: instruction word and a number") << "حلل ٤س + ٨"
                                                               << "factor"
                                                               << "factor"
                                                               << "4*(x + 2)";
        QTest::newRow("factor: a common variable") << "س² - س"
                                                   << "factor"
                                                   << "factor"
                                                   << "x*(x - 1)";
        QTest::newRow("factor: a repeated bracket") << "٣(س+١)+٥(س+١)"
                                                    << "factor"
                                                    << "factor"
                                                    << "8*(x + 1)";
        QTest::newRow("factor: a bracket without a multiplier") << "ك(٢ك-٣) + (٢ك-٣)"
                                                                << "factor"
                                                                << "factor"
                                                                << "(k + 1)*(2*k - 3)";

        QTest::newRow("grouping: first pairing") << "أ ج + أ د + ٢ ج + ٢ د"
                                                 << "grouping"
                                                 << "grouping"
                                                 << "(j + d)(a + 2)";
        QTest::newRow("grouping: opposite brackets") << "أ س - أ ص - ب س + ب ص"
                                                     << "grouping"
                                                     << "grouping"
                                                     << "(x - y)(a - b)";
        QTest::newRow("grouping: numbers in the second pair") << "س ص + ٣ س + ٢ ص + ٦"
                                                              << "grouping"
                                                              << "grouping"
                                                              << "(y + 3)(x + 2)";

        QTest::newRow("trinomial: leading one") << "س² + ٥س + ٦"
                                                << "trinomial"
                                                << "trinomial"
                                                << "(x + 2)*(x + 3)";
        QTest::newRow("trinomial: perfect square") << "س² - ٦س + ٩"
                                                   << "trinomial"
                                                   << "trinomial"
                                                   << "(x - 3)**2";
        QTest::newRow("trinomial: ac method") << "٢س² - ٧س + ٣"
                                              << "trinomial"
                                              << "trinomial"
                                              << "(x - 3)*(2*x - 1)";

        QTest::newRow("expand: a sum of bracket products") << "انشر ٢(س+٤)+٣(س-١)"
                                                           << ""
                                                           << "expand"
                                                           << "5*x + 5";
        QTest::newRow("expand: two brackets") << "انشر (س+١)(س+٢)"
                                              << ""
                                              << "expand"
                                              << "x**2 + 3*x + 2";
        QTest::newRow("expand: number times a bracket") << "فك الأقواس ٢(٢س+١)"
                                                        << ""
                                                        << "expand"
                                                        << "4*x + 2";
        QTest::newRow("expand: square of a difference") << "وسع (س-٣)²"
                                                        << ""
                                                        << "expand"
                                                        << "x**2 - 6*x + 9";
    }
    void solved() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, sub_type);
        QFETCH(QString, final_answer);
        services::SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text, hint);
        QVERIFY2(package.status == u"ready", qPrintable(package.message));
        QVERIFY(package.solution.has_value());
        QCOMPARE(package.solution->sub_type, sub_type);
        QCOMPARE(package.solution->final_answer, final_answer);
        QCOMPARE(package.solution->language, QStringLiteral("ar"));
        QVERIFY(!package.solution->steps.isEmpty());
    }

    // The lessons' own answers to input outside their method reach the pupil unchanged.
    void refused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("message");
        QTest::newRow("grouping without a common pair") << "س ص + س + ص + ١"
                                                        << "grouping"
                                                        << "لا يمكن تحليل هذا المقدار بالتجميع";
        QTest::newRow("trinomial without a pair") << "س² + ١"
                                                  << "trinomial"
                                                  << "لا يمكن تحليل هذا المقدار";
        QTest::newRow("not a trinomial") << "٢س + ١"
                                         << "trinomial"
                                         << "هذا ليس مقدارًا ثلاثيًا تربيعيًا";
        QTest::newRow("nothing to take out") << "حلل س + ٢"
                                             << "factor"
                                             << "لا يمكن تحليل هذا المقدار أكثر من ذلك";
        QTest::newRow("a single monomial") << "٥س"
                                           << "gcf"
                                           << "أدخل حدين أو أكثر للعثور على العامل المشترك الأعلى";
    }
    void refused() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        services::SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve(text, hint);
        QCOMPARE(package.status, QStringLiteral("error"));
        QCOMPARE(package.message, message);
    }

    // In the expansion lesson a sum of bracket products is expanded product by product.
    void typed_sum_of_products_expands_each_product() {
        services::SolvePipeline pipeline;
        const SolvePackage package = pipeline.solve("انشر 2(س+4)+3(س-1)");
        QVERIFY(package.solution.has_value());
        QStringList distributed;
        for (const auto& step : package.solution->steps) {
            if (step.operation == u"explain") distributed << step.note;
        }
        QCOMPARE(distributed, (QStringList{"2*(x+4)", "3*(x-1)"}));
    }

    // Cheap robustness: every prefix and suffix of the lessons' worked inputs comes back as
    // a Solution that is either solved with an answer or unsolved with a message.
    void every_prefix_and_suffix_returns() {
        const QList<QPair<QString, QString>> inputs = {{"expand", "4*(2*a-3)+3*(a+2)"},
                                                       {"expand", "(x+1)**3"},
                                                       {"factor", "k*(2*k-3) + (2*k-3)"},
                                                       {"factor", "x**2 - x"},
                                                       {"grouping", "a*x - a*y - b*x + b*y"},
                                                       {"trinomial", "6*m**2 - m*i - 12*i**2"},
                                                       {"gcf", "6أ²ب² ، 3أب ، 6أ"}};
        const solver::SolutionEngine engine;
        for (const auto& [sub_type, text] : inputs) {
            for (qsizetype n = 0; n <= text.size(); ++n) {
                for (const QString& piece : {text.left(n), text.mid(n)}) {
                    Problem p;
                    p.raw_text = piece;
                    p.expression = sub_type == u"gcf" ? QString() : piece;
                    p.sub_type = sub_type;
                    const Solution s = engine.solve(p);
                    QVERIFY2(s.solved == !s.final_answer.isEmpty(), qPrintable(piece));
                    QVERIFY2(s.solved || !s.error.isEmpty(), qPrintable(piece));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestAlgebraLessons)
#include "test_algebra_lessons.moc"
