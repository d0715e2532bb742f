// The solve page as it is drawn: right to left with texts at the right edge, the timeline's
// current row in its colours, every control's whole label at 1366 x 768 and 1920 x 1080, the
// theme's background behind the window, and the settings dialog reachable and uncut. Read in
// pixels and geometry of the real widgets under the application's style sheet.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "../support/offscreen_screen.h"
#include "../support/screenshots.h"
#include "../support/typing.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/step_player.h"
#include "ui/widgets.h"

using namespace qirvano;

namespace {

AppSettings quiet_settings() {
    AppSettings s;
    s.voice_enabled = false;
    return s;
}

// The leftmost and rightmost columns holding text: pixels that differ clearly from the
// label's own background, taken just inside its border.
std::pair<int, int> ink_columns(QWidget* w) {
    const QImage img = w->grab().toImage();
    const QColor bg = img.pixelColor(3, img.height() / 2);
    int lo = img.width(), hi = -1;
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = 3; x < img.width() - 3; ++x) {
            const QColor c = img.pixelColor(x, y);
            const int diff = std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                             std::abs(c.blue() - bg.blue());
            if (diff > 120) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    return {lo, hi};
}

void solve_typed(MainWindow& w, const QString& text) {
    w._go_to_solve();
    test_support::type_keys(w.input(), text);
    w.solve_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
    QCOMPARE(w.current_package()->status, QStringLiteral("ready"));
    // The result's texts re-lay the page on a later turn of the event loop; a loaded machine can
    // hand the package over at the very end of a wait, before that turn has come.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

}  // namespace

class TestSolvePageLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        register_record_metatypes();
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    // Texts meant to stand at the right do, in the right-to-left page.
    void texts_stand_at_the_right() {
        MainWindow w(quiet_settings());
        w.resize(1366, 768);
        w.show();
        w._on_lesson_clicked(QStringLiteral("التحليل"));  // shows the lesson's hint
        solve_typed(w, u"4س + 8"_qs);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString unsized = test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        auto* answer = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(0)->widget());
        const QList<std::pair<QWidget*, QString>> texts{
            {w.hint_label(), w.hint_label()->text()},
            {w.timeline()->items().value(0)->text_label(), QStringLiteral("timeline row")},
            {answer->value_label(), answer->value_label()->text()},
            {w.settings_button(), w.settings_button()->text()}};
        for (const auto& [widget, name] : texts) {
            const auto [lo, hi] = ink_columns(widget);
            QVERIFY2(hi > widget->width() * 0.8,
                     qPrintable(name + QStringLiteral(": ink ends at %1 of %2")
                                           .arg(hi)
                                           .arg(widget->width())));
            QVERIFY2(lo > widget->width() * 0.05, qPrintable(name));
        }
    }

    // The timeline's current row takes its 3 px accent border and darker fill.
    void current_timeline_row_is_drawn_as_current() {
        MainWindow w(quiet_settings());
        w.resize(1366, 768);
        w.show();
        solve_typed(w, u"2س + 3 = 11"_qs);
        const QString unsized = test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        w.timeline()->select(1);
        StepItem* current = w.timeline()->items()[1];
        StepItem* other = w.timeline()->items()[2];
        const QImage a = current->grab().toImage();
        const QImage b = other->grab().toImage();
        const int y = a.height() / 2;
        QCOMPARE(a.pixelColor(1, y), QColor(current->accent));  // inside the 3 px border
        QCOMPARE(a.pixelColor(5, y), QColor("#16233C"));
        QCOMPARE(b.pixelColor(5, y), QColor("#121A2E"));
    }

    // Every control of the page and the player shows its whole label while a step plays.
    void whole_labels_at_both_screen_sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }
    void whole_labels_at_both_screen_sizes() {
        QFETCH(QSize, size);
        MainWindow w(quiet_settings());
        w.resize(size);
        w.show();
        solve_typed(w, u"2س + 3 = 11"_qs);
        w.player()->play();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString unsized = test_support::show_at(&w, size);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        QCOMPARE(w.player()->play_button()->text(), QStringLiteral("⏸ إيقاف مؤقت"));
        const QRect column = w.player_panel()->rect();
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            QVERIFY2(b->sizeHint().width() <= b->width(),
                     qPrintable(b->text() + QStringLiteral(" needs %1 px, has %2")
                                                .arg(b->sizeHint().width())
                                                .arg(b->width())));
            if (w.player_panel()->isAncestorOf(b)) {
                const QRect r(b->mapTo(w.player_panel(), QPoint(0, 0)), b->size());
                QVERIFY2(column.contains(r), qPrintable(b->text()));
            }
        }
        // The narration glyph has its room: the button's padding leaves the glyph's width.
        QPushButton* voice = w.player()->voice_button();
        QVERIFY(voice->contentsRect().width() >= voice->fontMetrics().horizontalAdvance(voice->text()));
    }

    // The whole solve page fits beside the player and the sidebar: every button the pupil can
    // see, the keypad's keys too, lies inside the window and inside the part of the page its
    // scroll area shows, none cut at an edge.
    void every_solve_page_button_lies_inside_the_window_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("step_words");  // the step buttons show their words
        QTest::newRow("laptop 1366 x 768") << QSize(1366, 768) << true;
        QTest::newRow("small screen 1280 x 720") << QSize(1280, 720) << false;
        QTest::newRow("full HD 1920 x 1080") << QSize(1920, 1080) << true;
    }
    void every_solve_page_button_lies_inside_the_window() {
        QFETCH(QSize, size);
        QFETCH(bool, step_words);
        MainWindow w(quiet_settings());
        w.resize(size);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        solve_typed(w, u"2س + 3 = 11"_qs);
        const QString unsized = test_support::show_at(&w, size);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        QVERIFY(w.player_panel()->isVisible());
        test_support::save_screenshot(&w, QStringLiteral("solve_page_%1x%2")
                                              .arg(size.width()).arg(size.height()));
        auto* page = qobject_cast<QScrollArea*>(w.pages()->currentWidget());
        QVERIFY(page);
        const QRect shown(page->viewport()->mapTo(&w, QPoint(0, 0)), page->viewport()->size());
        QVERIFY(w.rect().contains(shown));
        int looked_at = 0;
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&w)) continue;
            ++looked_at;
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            QVERIFY2(shown.contains(r),
                     qPrintable(QStringLiteral("\"%1\" at %2..%3 x, %4..%5 y; the page shows "
                                               "%6..%7 x, %8..%9 y")
                                    .arg(b->text())
                                    .arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom())
                                    .arg(shown.left()).arg(shown.right())
                                    .arg(shown.top()).arg(shown.bottom())));
        }
        // The page's three buttons and its keypad were all looked at.
        QVERIFY(looked_at > 3);
        // The splitter's three columns stand side by side inside the window, none over another
        // (a column squeezed below its least width is drawn over its neighbour).
        QList<QRect> columns;
        for (QWidget* column : w.findChild<QSplitter*>()->findChildren<QWidget*>(
                 Qt::FindDirectChildrenOnly)) {
            if (!column->isVisible() || qobject_cast<QSplitterHandle*>(column)) continue;
            const QRect r(column->mapTo(&w, QPoint(0, 0)), column->size());
            QVERIFY2(w.rect().contains(r), qPrintable(column->metaObject()->className()));
            for (const QRect& other : columns)
                QVERIFY2(!other.intersects(r),
                         qPrintable(QStringLiteral("%1..%2 meets %3..%4")
                                        .arg(r.left()).arg(r.right())
                                        .arg(other.left()).arg(other.right())));
            for (QWidget* inside : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!inside->isVisible()) continue;
                const QRect in(inside->mapTo(&w, QPoint(0, 0)), inside->size());
                QVERIFY2(r.contains(in), qPrintable(QStringLiteral("%1 reaches %2..%3 in %4..%5")
                                                        .arg(inside->metaObject()->className())
                                                        .arg(in.left()).arg(in.right())
                                                        .arg(r.left()).arg(r.right())));
            }
            columns << r;
        }
        QCOMPARE(columns.size(), 3);
        // Every playback control shows whole inside the player's column; where the column is
        // too narrow for the words, the step buttons show their signs and keep the words in
        // their tooltips.
        const QRect player(w.player_panel()->mapTo(&w, QPoint(0, 0)), w.player_panel()->size());
        for (QPushButton* b : w.player_panel()->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&w)) continue;
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            QVERIFY2(player.contains(r), qPrintable(b->text()));
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
        }
        const QStringList words{u"⏮ السابق"_qs, u"التالي ⏭"_qs, u"⏹ إيقاف"_qs, u"↺ إعادة"_qs};
        const QStringList signs{u"⏮"_qs, u"⏭"_qs, u"⏹"_qs, u"↺"_qs};
        QStringList step_texts;
        for (QPushButton* b : w.player()->playback_buttons()) {
            if (b == w.player()->play_button()) continue;
            step_texts << b->text();
            QVERIFY(!b->toolTip().isEmpty());
        }
        QCOMPARE(step_texts, step_words ? words : signs);
        QCOMPARE(page->widget()->width(), page->viewport()->width());
    }

    // A number or any unbroken run longer than the page is wide wraps or elides: the keypad,
    // the buttons, the box, the cards, the timeline and the history stay within the window.
    void long_runs_keep_the_page_within_the_window_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("typed");
        const QString digits = u"1"_qs + QString(399, u'7');
        QTest::newRow("400 digits at 1366 x 768") << QSize(1366, 768) << digits;
        QTest::newRow("400 digits at 1920 x 1080") << QSize(1920, 1080) << digits;
        QTest::newRow("equation with a 400-digit side")
            << QSize(1366, 768) << u"س = "_qs + digits;
        QTest::newRow("a long word of letters") << QSize(1366, 768) << QString(300, u'س');
        QTest::newRow("a short problem beside them") << QSize(1366, 768) << u"س + 1 = 4"_qs;
    }
    void long_runs_keep_the_page_within_the_window() {
        QFETCH(QSize, size);
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        w.resize(size);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w._go_to_solve();
        w.input()->setPlainText(typed);
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(w.solve_button()->isEnabled(), 60000);
        const QString unsized = test_support::show_at(&w, size);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        test_support::save_screenshot(&w, QStringLiteral("long_run_%1_%2x%3")
                                              .arg(QTest::currentDataTag()).arg(size.width()).arg(size.height()));
        const QRect page(w.pages()->mapTo(&w, QPoint(0, 0)), w.pages()->size());
        for (QWidget* key : std::initializer_list<QWidget*>{w.solve_button(), w.input()}) {
            const QRect r(key->mapTo(&w, QPoint(0, 0)), key->size());
            QVERIFY2(page.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the page %6,%7 %8x%9")
                                                      .arg(key->objectName())
                                                      .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                      .arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())));
        }
        for (QLabel* label : w.pages()->findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            const QRect r(label->mapTo(&w, QPoint(0, 0)), label->size());
            QVERIFY2(r.right() <= page.right() + 1 && r.left() >= page.left() - 1,
                     qPrintable(label->text().left(40)));
        }
        QVERIFY(!w.history_list()->horizontalScrollBar()->isVisible());
    }

    // While a long solution plays at 1366 x 768, the row being played stays in view and is the
    // only row drawn as current.
    void timeline_follows_playback() {
        MainWindow w(quiet_settings());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        solve_typed(w, u"2س + 3ص = 12 ، 3س - 2ص = 5"_qs);
        const QString unsized = test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        const QList<StepItem*> rows = w.timeline()->items();
        QVERIFY(rows.size() >= 8);
        for (int step : {rows.size(), qsizetype(2), rows.size() - 2, qsizetype(5)}) {
            w.player()->jump_to_step(int(step));
            QCoreApplication::processEvents();
            QCOMPARE(w.timeline()->selected(), int(step) - 1);
            StepItem* current = rows[step - 1];
            // Seen on the screen: inside the timeline's view and inside the page's.
            QWidget* view = w.timeline()->list()->viewport();
            const QRect in_view(current->mapTo(view, QPoint(0, 0)), current->size());
            QVERIFY2(view->rect().intersects(in_view), qPrintable(QString::number(step)));
            const QRect on_window(current->mapTo(&w, QPoint(0, 0)), current->size());
            QVERIFY2(w.rect().intersects(on_window), qPrintable(QString::number(step)));
            int drawn_current = 0;
            for (StepItem* row : rows) drawn_current += row->styleSheet().contains(u"3px"_qs);
            QCOMPARE(drawn_current, 1);
            QVERIFY(w.timeline()->list()->selectedItems().isEmpty());
        }
        test_support::save_screenshot(&w, QStringLiteral("timeline_follows_playback"));
    }

    // The window is first built no larger than the screen's free area, so the settings button
    // is on the screen before (or without) any maximising.
    void first_size_fits_the_screen() {
        MainWindow w(quiet_settings());
        const QRect free = w.screen()->availableGeometry();
        // A screen smaller than the window's least size gets that size.
        QVERIFY(w.width() <= std::max(free.width(), w.minimumWidth()));
        QVERIFY(w.height() <= std::max(free.height(), w.minimumHeight()));
        QVERIFY(w.width() < 1400 || free.width() >= 1400);
    }

    // The window's background is the theme's, not black.
    void background_is_the_themes() {
        MainWindow w(quiet_settings());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString unsized = test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        const QImage img = w.grab().toImage();
        const QPoint corner = w.pages()->mapTo(&w, QPoint(3, 3));
        QCOMPARE(img.pixelColor(corner), QColor("#0A0E27"));
    }

    // The sidebar's settings button opens the settings dialog, whose five tabs show whole.
    void settings_dialog_is_reachable_and_uncut() {
        MainWindow w(quiet_settings());
        w.show();
        const QString unsized = test_support::show_at(&w, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        QVERIFY(w.settings_button()->isVisible());
        QStringList seen;
        QTimer::singleShot(0, &w, [&] {
            auto* d = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            QTabBar* bar = d->tabs()->tabBar();
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabRect(i).right() < bar->width() && bar->tabRect(i).left() >= 0 &&
                    bar->tabRect(i).width() >=
                        bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                    seen << bar->tabText(i);
            if (d->layoutDirection() == Qt::RightToLeft) seen << QStringLiteral("rtl");
            d->reject();
        });
        QTest::mouseClick(w.settings_button(), Qt::LeftButton);
        QCOMPARE(seen.join(u'|'), u"عام|الأنيميشن|الذكاء الاصطناعي|الصوت|الصور|rtl"_qs);
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestSolvePageLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_solve_page_layout.moc"
