// The interval and inequality windows as a pupil pastes and reads them: pasted direction
// marks change nothing, and the interval's explanation shows whole, its closing answer
// included, without scrolling at the window sizes of a laptop and a full-HD screen.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include "lessons/intervals/inequality_dialog.h"
#include "lessons/intervals/interval_board.h"
#include "lessons/intervals/interval_dialog.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "ui/themes.h"
#include "utils/math_text.h"
#include "window_rig.h"

using namespace qirvano;
using namespace qirvano::intervals;
using test_support::save_screenshot;
using test_support::WindowRig;

namespace {

const QChar RLM(0x200F);
const QChar LRM(0x200E);

void paste_and_enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

class TestIntervalsTyping : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apply_theme(*qApp); }

    void interval_pasted_with_marks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::newRow("marks around the ends")
            << RLM + u"(2 ، "_qs + LRM + u"5]"_qs + RLM << u"(2 ، 5]"_qs;
        QTest::newRow("an isolate around a negative end")
            << u"["_qs + QChar(0x2066) + u"−٣"_qs + QChar(0x2069) + u" ، ∞)"_qs << u"[-3 ، ∞)"_qs;
    }
    void interval_pasted_with_marks() {
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        std::optional<IntervalInfo> info[2];
        QString explanation[2];
        for (int round = 0; round < 2; ++round) {
            WindowRig<IntervalDialog> rig(false);
            paste_and_enter(rig.dialog->input_box(), round == 0 ? pasted : typed);
            info[round] = rig.dialog->last_info();
            explanation[round] = rig.dialog->explanation()->toPlainText();
        }
        QVERIFY(info[1]);
        QCOMPARE(info[0], info[1]);
        QCOMPARE(explanation[0], explanation[1]);
    }

    void inequality_pasted_with_marks() {
        QString interval[2];
        for (int round = 0; round < 2; ++round) {
            WindowRig<InequalityDialog> rig(false);
            InequalityDialog* d = rig.dialog;
            d->pages()->setCurrentIndex(1);
            paste_and_enter(d->input_box(), round == 0 ? RLM + u"-2 ≤ "_qs + LRM + u"س < ٣"_qs + RLM
                                                       : u"-2 ≤ س < 3"_qs);
            QVERIFY(d->current_data());
            interval[round] = d->current_data()->interval;
            QCOMPARE(math_text::without_isolates(d->inequality_label()->text()),
                     round == 0 ? u"-2 ≤ س < ٣"_qs : u"-2 ≤ س < 3"_qs);
        }
        QCOMPARE(interval[0], interval[1]);
        QCOMPARE(interval[1], u"[-2 ، 3)"_qs);
    }

    // The window at the size it takes on each screen, every worked example of the lesson
    // and a long one: the explanation needs no scrolling, so "إذن الفترة هي …" is on show.
    void answer_visible_without_scrolling_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("typed");
        for (const QSize window : {QSize(1366, 720), QSize(1920, 1030)}) {
            const QByteArray at = QByteArray::number(window.width());
            QTest::newRow("(2 ، 5] at " + at) << window << u"(2 ، 5]"_qs;
            QTest::newRow("(-∞ ، 1) at " + at) << window << u"(-∞ ، 1)"_qs;
            QTest::newRow("[3.5 ، ∞) at " + at) << window << u"[3.5 ، ∞)"_qs;
            QTest::newRow("seven-digit ends at " + at) << window << u"[-1234567 ، 7654321]"_qs;
        }
    }
    void answer_visible_without_scrolling() {
        QFETCH(QSize, window);
        QFETCH(QString, typed);
        WindowRig<IntervalDialog> rig(false);
        IntervalDialog* d = rig.dialog;
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QString unsized = qirvano::test_support::show_at(d, window);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        paste_and_enter(d->input_box(), typed);
        QVERIFY(d->last_info());
        QApplication::processEvents();
        QVERIFY(d->explanation()->toPlainText().contains(u"إذن الفترة هي"_qs));
        QCOMPARE(d->explanation()->verticalScrollBar()->maximum(), 0);
        // The box stands whole inside its card (which would clip it) and the card inside the
        // window, and so does the board.
        QWidget* card = d->explanation()->parentWidget();
        QVERIFY(card->rect().contains(d->explanation()->geometry()));
        const QRect box(card->mapTo(d, QPoint(0, 0)), card->size());
        QVERIFY2(d->rect().contains(box), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                         .arg(box.x())
                                                         .arg(box.y())
                                                         .arg(box.width())
                                                         .arg(box.height())));
        const QRect board(d->board()->mapTo(d, QPoint(0, 0)), d->board()->size());
        QVERIFY(d->rect().contains(board));
        QVERIFY(!board.intersects(box));
        QVERIFY(d->board()->height() >= d->board()->minimumHeight());
        save_screenshot(
            d, QStringLiteral("interval_answer_%1_%2")
                   .arg(window.width())
                   .arg(QTest::currentDataTag()
                            ? QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())))
                            : QString()));
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestIntervalsTyping test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_intervals_typing.moc"
