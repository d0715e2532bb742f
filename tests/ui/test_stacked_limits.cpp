// The pictures of a definite integral's stacked limits on the solve page: a long session of
// integrals, one solved after another in the real main window, keeps only a few of them.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "../support/typing.h"
#include "app/solve_worker.h"
#include "core/config.h"
#include "ui/main_window.h"
#include "ui/stacked_limits.h"
#include "ui/step_player.h"

using namespace qirvano;

class TestStackedLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    void a_long_session_keeps_a_few_pictures() {
        AppSettings settings;
        settings.voice_enabled = false;
        MainWindow w(settings);
        w._go_to_solve();
        // Each solution draws its signs at the sizes of the step rows, the card and the
        // answer: a dozen integrals make more pictures than are kept.
        for (int upper = 2; upper <= 14; ++upper) {
            w.input()->clear();
            test_support::type_keys(w.input(),
                                    QStringLiteral("تكامل من 1 إلى %1 س²").arg(upper));
            w.solve_button()->click();
            QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value() &&
                                         w.current_package()->solution &&
                                         w.current_package()->solution->solved &&
                                         w.current_package()->problem &&
                                         w.current_package()->problem->raw_text.contains(
                                             QString::number(upper)),
                                     60000);
            QVERIFY2(stacked_limits_pictures_kept() <= STACKED_LIMITS_PICTURES_KEPT,
                     qPrintable(QStringLiteral("%1 pictures kept after the integral to %2")
                                    .arg(stacked_limits_pictures_kept())
                                    .arg(upper)));
            // The board still draws the sign with its limits as a picture.
            QTRY_VERIFY(w.player()->visible_view()->toHtml().contains(QStringLiteral("<img")));
        }
        QCOMPARE(stacked_limits_pictures_kept(), STACKED_LIMITS_PICTURES_KEPT);
    }
};

QTEST_MAIN(TestStackedLimits)
#include "test_stacked_limits.moc"
