// The compound angle board: its reveal clock, its texts, the reset hook and pictures of each
// stage.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "lessons/trig_common/compound_angle_board.h"
#include "support/screenshots.h"
#include "support/visible_texts.h"
#include "ui/lesson_lifecycle.h"
#include "utils/math_text.h"

using namespace qirvano::trig;

namespace {

// Steps a compound angle board through its three reveal stages without waiting for real time, and
// checks what it holds, says and paints on the way. A record goes in through set_data(), which
// puts the stage at 0 and arms the reveal timer. The helper fire() then stands in for each
// timeout. Each slot builds a board of its own, so the two constant records below are all that the
// tests share.
const CompoundBoardRecord SUM{30, 45, QStringLiteral("+"), 75, QStringLiteral("جا")};
// The result is part of the record and is written out by hand: 30 - 45 = -15. The sign is the
// plain hyphen here, while the board paints the longer "−" in the name of the result ray.
const CompoundBoardRecord DIFFERENCE{30, 45, QStringLiteral("-"), -15, QStringLiteral("جا")};

// Runs the reveal timer once: the time it waited, in ms.
int fire(CompoundAngleBoard& b) {
    // Read before the step, because _advance_reveal() may arm the timer with the next wait.
    const int waited = b.reveal_timer()->interval();
    // Ends the wait being replaced, so that it cannot bring a second step later. It also gives the
    // isActive() checks their meaning: a timer found running after fire() was started by the step
    // itself.
    b.reveal_timer()->stop();
    b._advance_reveal();
    return waited;
}

}  // namespace

class TestCompoundAngleBoard : public QObject {
    Q_OBJECT
private slots:
    // A board without a record has nothing to reveal, so a step asked of it must neither raise the
    // stage nor start the clock.
    void empty_board() {
        CompoundAngleBoard b;
        QCOMPARE(b.minimumSize(), QSize(430, 350));
        QVERIFY(!b.data());
        QCOMPARE(b.reveal_stage(), 0);
        QCOMPARE(b.reveal_timer()->parent(), &b);
        // Single shot means that each step has to arm the timer for the next one; a step that does
        // not leaves the board still.
        QVERIFY(b.reveal_timer()->isSingleShot());
        b._advance_reveal();  // nothing to reveal
        QCOMPARE(b.reveal_stage(), 0);
        QVERIFY(!b.reveal_timer()->isActive());
    }

    // The rays come at 260, 1020 and 1780 ms; the board then stays still.
    void reveal_clock() {
        // Adds up the waits returned by fire(): 260, then 760 more for 1020, then another 760 for
        // 1780.
        CompoundAngleBoard b;
        b.set_data(SUM);
        QCOMPARE(b.reveal_stage(), 0);
        QVERIFY(b.reveal_timer()->isActive());
        int clock = 0;
        QList<int> rays;
        for (int stage = 1; stage <= 3; ++stage) {
            clock += fire(b);
            QCOMPARE(b.reveal_stage(), stage);
            rays << clock;
        }
        QCOMPARE(rays, (QList<int>{260, 1020, 1780}));
        QVERIFY(!b.reveal_timer()->isActive());
        // A step beyond the last ray must leave the stage at 3.
        b._advance_reveal();
        QCOMPARE(b.reveal_stage(), 3);
    }

    // The same record again 1500 ms later: two rays at most, then the reveal starts afresh.
    void same_record_again() {
        CompoundAngleBoard b;
        b.set_data(SUM);
        int clock = fire(b);
        clock += fire(b);
        // The two waits add up to 260 + 760 = 1020 ms. The third ray would come at 1780, so at
        // 1500 the board stands at stage 2.
        QVERIFY(clock <= 1500);
        QCOMPARE(b.reveal_stage(), 2);
        // An equal record must not be passed over as unchanged: the stage drops to 0 and the first
        // wait is 260 ms again.
        b.set_data(SUM);
        QCOMPARE(b.reveal_stage(), 0);
        QCOMPARE(b.reveal_timer()->interval(), 260);
        // Called without a record, set_data() empties the board and stops the reveal that the line
        // above had just started.
        b.set_data();
        QVERIFY(!b.data());
        QVERIFY(!b.reveal_timer()->isActive());
    }

    void texts_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title") << compound_board_title(SUM) << "جا(30 + 45)";
        QTest::newRow("difference title") << compound_board_title(DIFFERENCE) << "جا(30 - 45)";
        // The title keeps the sign as the record gives it: the long minus stays long here, the
        // hyphen of the row above stays a hyphen.
        QTest::newRow("minus sign title")
            << compound_board_title({22.5, 9, QStringLiteral("−"), 13.5, QStringLiteral("ظا")})
            << "ظا(22.5 − 9)";
        QTest::newRow("first ray") << compound_ray_label(QStringLiteral("أ"), 30) << "أ = 30°";
        QTest::newRow("negative result")
            << compound_ray_label(QStringLiteral("أ ± ب"), -15) << "أ ± ب = -15°";
        QTest::newRow("a million") << compound_ray_label(QStringLiteral("أ"), 1e6) << "أ = 1000000°";
        // Six significant digits, the default of QString::number() for a double, would turn
        // 1000024 into 1e+06 and lose the 24.
        QTest::newRow("a million and 24, every digit kept")
            << compound_ray_label(QStringLiteral("أ + ب"), 1000024) << "أ + ب = 1000024°";
        QTest::newRow("large title, every digit kept")
            << compound_board_title({1234567, 24, QStringLiteral("+"), 1234591, QStringLiteral("جا")})
            << "جا(1234567 + 24)";
        // For stages 0 to 2 the caption names the ray that the next step brings; at 3 all rays
        // stand and there is nothing left to announce.
        QTest::newRow("caption 0") << compound_stage_caption(0) << "نوضح الزاوية أ";
        QTest::newRow("caption 1") << compound_stage_caption(1) << "نوضح الزاوية ب";
        QTest::newRow("caption 2") << compound_stage_caption(2) << "نوضح الزاوية الناتجة";
        QTest::newRow("no caption at 3") << compound_stage_caption(3) << "";
    }
    void texts() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The third ray is the sum or the difference the pupil asked for, named by its own sign.
    void the_result_ray_names_its_sign_data() {
        QTest::addColumn<bool>("difference");
        QTest::addColumn<QString>("label");
        QTest::newRow("sum") << false << "أ + ب = 75°";
        QTest::newRow("difference") << true << "أ − ب = -15°";
    }
    void the_result_ray_names_its_sign() {
        QFETCH(bool, difference);
        CompoundAngleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.resize(560, 460);
        b.set_data(difference ? DIFFERENCE : SUM);
        for (int stage = 0; stage < 3; ++stage) fire(b);
        // Painted pieces are joined by blanks, and simplified() folds runs of white space into
        // one, so that a label can be found by a plain contains().
        const QString painted = qirvano::math_text::without_isolates(
            qirvano::test_support::painted_texts(&b).join(u' ')).simplified();
        QFETCH(QString, label);
        // section() keeps the first three words, such as "أ − ب" out of "أ − ب = -15°", so the
        // name of the ray is what is looked for here.
        QVERIFY2(painted.contains(label.section(u' ', 0, 2)), qPrintable(painted));
        QVERIFY2(!painted.contains(QStringLiteral("±")), qPrintable(painted));
    }

    void reset_hook() {
        QWidget window;
        auto* b = new CompoundAngleBoard(&window);
        b->set_data(SUM);
        fire(*b);
        // The hook is given the window alone, so it has to reach the board as a child of it.
        qirvano::stop_lesson_runtime(&window, true);
        QVERIFY(!b->data());
        QCOMPARE(b->reveal_stage(), 0);
        QVERIFY(!b->reveal_timer()->isActive());
    }

    void pictures_data() {
        QTest::addColumn<bool>("difference");
        QTest::newRow("sum") << false;
        QTest::newRow("difference") << true;
    }
    void pictures() {
        QFETCH(bool, difference);
        CompoundAngleBoard b;
        b.setLayoutDirection(Qt::RightToLeft);
        b.resize(560, 460);
        const QString name = difference ? QStringLiteral("compound_board_30-45")
                                        : QStringLiteral("compound_board_30+45");
        qirvano::test_support::save_screenshot(&b, name + QStringLiteral("_empty"));
        b.set_data(difference ? DIFFERENCE : SUM);
        // Stage 0 is pictured before any step, with the record set but no ray out yet; each later
        // round takes one step first. With the empty board this makes five pictures a row.
        for (int stage = 0; stage <= 3; ++stage) {
            if (stage > 0) fire(b);
            const QImage img =
                qirvano::test_support::save_screenshot(&b, name + QStringLiteral("_stage%1").arg(stage))
                    .toImage();
            // A point 20 pixels from the left edge at half height must show the same background
            // colour at each of the four stages.
            QCOMPARE(img.pixelColor(20, img.height() / 2), QColor("#0A1225"));
        }
    }
};

// Widgets need an application object, which the main() made by this macro creates before the first
// slot runs.
QTEST_MAIN(TestCompoundAngleBoard)
#include "test_compound_angle_board.moc"
