// The player's board as a pupil reads it: problems typed into the real main window and
// stepped through with the player's "next" button; on the board's right-to-left card each
// number keeps its sign in front and an exponent stands beside its base.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGlyphRun>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextLayout>

#include "../support/drawn_text.h"
#include "../support/offscreen_screen.h"
#include "../support/typing.h"
#include "app/solve_worker.h"
#include "core/config.h"
#include "ui/main_window.h"
#include "ui/step_player.h"

using namespace qirvano;
using test_support::read_as_shown;

namespace {

// The left edge on screen of the character at a position of a laid-out block.
double left_edge(const QTextBlock& block, qsizetype at) {
    const QTextLine line = block.layout()->lineForTextPosition(static_cast<int>(at));
    double left = 1e12;
    for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(at), 1))
        if (!run.glyphIndexes().isEmpty()) left = std::min(left, run.boundingRect().left());
    return left;
}

// The block of the board's document whose text, read as shown, is the line.
QTextBlock block_showing(QTextBrowser* view, const QString& line) {
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        if (read_as_shown(b.text()).trimmed() == line) return b;
    return {};
}

}  // namespace

class TestBoardDirection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    // `line` is a line of the board as its characters run; `pieces` are characters of it in
    // that order (each the first after the previous one), and `left_to_right` their places
    // in the list in the order they must stand on the screen from left to right.
    void numbers_read_whole_on_the_card_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QList<int>>("left_to_right");
        QTest::newRow("a negative root") << u"س + 5 = 2"_qs << u"س = -3"_qs
                                         << QStringList{u"-"_qs, u"3"_qs} << QList<int>{0, 1};
        QTest::newRow("a negative value in a system's answer")
            << u"2س + ص = 1، س - ص = -4"_qs << u"س = -1، ص = 3"_qs
            << QStringList{u"-"_qs, u"1"_qs} << QList<int>{0, 1};
        // Figures alone read left to right as a whole.
        QTest::newRow("a check in figures alone")
            << u"2س + ص = 1، س - ص = -4"_qs << u"-4 = -4"_qs
            << QStringList{u"-"_qs, u"4"_qs, u"="_qs, u"-"_qs, u"4"_qs}
            << QList<int>{0, 1, 2, 3, 4};
        // Right to left: the power, then the sign of division, then the divisor.
        QTest::newRow("a power over a number")
            << u"تكامل من 0 إلى 3 س²"_qs << u"ف(س) = س³/3"_qs
            << QStringList{u"="_qs, u"س"_qs, u"³"_qs, u"/"_qs, u"3"_qs}
            << QList<int>{4, 3, 2, 1, 0};
    }
    void numbers_read_whole_on_the_card() {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QStringList, pieces);
        QFETCH(QList<int>, left_to_right);
        AppSettings settings;
        settings.voice_enabled = false;
        MainWindow w(settings);
        w.resize(1366, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w._go_to_solve();
        test_support::type_keys(w.input(), typed);
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        StepPlayer* player = w.player();
        player->stop();
        QPushButton* next = player->playback_buttons()[2];
        QTextBlock block;
        for (int seen = -1; player->current_frame() != seen; next->click()) {
            seen = player->current_frame();
            player->_finish_transition();
            block = block_showing(player->visible_view(), line);
            if (block.isValid()) break;
        }
        QVERIFY2(block.isValid(), qPrintable(u"the board never shows «"_qs + line + u"»"_qs));
        // Lay the document out at the view's width, as it is drawn.
        player->visible_view()->document()->documentLayout()->documentSize();

        // Logical places in the block's own text, which may hold isolates.
        const QString text = block.text();
        QList<qsizetype> places;
        qsizetype from = 0;
        for (const QString& piece : pieces) {
            const qsizetype at = text.indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece));
            places << at;
            from = at + piece.size();
        }
        QCOMPARE(block.layout()->lineCount(), 1);
        for (qsizetype i = 1; i < left_to_right.size(); ++i) {
            const int left = left_to_right[i - 1], right = left_to_right[i];
            QVERIFY2(left_edge(block, places[left]) < left_edge(block, places[right]),
                     qPrintable(QStringLiteral("«%1» does not stand left of «%2» in «%3»")
                                    .arg(pieces[left], pieces[right], line)));
        }
    }
};

int main(int argc, char** argv) {
    test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestBoardDirection test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_board_direction.moc"
