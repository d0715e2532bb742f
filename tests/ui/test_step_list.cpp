// The step list of the solve page as a pupil reads it after a solve: every step whole on its
// row (a long one wraps, none is cut short), each row tall enough for its lines and no row
// drawn over the next, at 1366 x 768 and 1920 x 1080.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

#include "../support/drawn_text.h"
#include "../support/offscreen_screen.h"
#include "../support/screenshots.h"
#include "../support/solving.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/widgets.h"
#include "utils/screen_text.h"

using namespace qirvano;
using test_support::quiet_settings;

namespace {

// Solved, and the rows laid out at their sizes.
void solve_typed(MainWindow& w, const QString& typed) {
    test_support::solve_typed(w, typed);
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

}  // namespace

class TestStepList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        register_record_metatypes();
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }

    void long_steps_are_read_whole_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("screen");
        const QList<std::pair<const char*, QString>> problems = {
            {"area of a right triangle", u"مساحة مثلث قائم الزاوية ضلعاه 6 و 8"_qs},
            {"grouping", u"حلل س ص + س ع + 2 ص + 2 ع"_qs},
        };
        for (const auto& [name, typed] : problems)
            for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2x%3")
                                             .arg(QLatin1String(name))
                                             .arg(screen.width())
                                             .arg(screen.height())))
                    << typed << screen;
    }
    void long_steps_are_read_whole() {
        QFETCH(QString, typed);
        QFETCH(QSize, screen);
        qApp->setStyleSheet(build_qss());
        MainWindow w(quiet_settings());
        w.resize(screen);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        // The solve page fills the screen; the window is then brought to the size of the row,
        // and the rows follow the width they are given.
        w.showNormal();
        w.resize(screen);
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QCOMPARE(w.size(), screen);
        const Solution& solution = *w.current_package()->solution;
        const QList<StepItem*>& items = w.timeline()->items();
        QCOMPARE(items.size(), solution.steps.size());
        bool long_step = false;
        QListWidget* list = w.timeline()->list();
        int last_bottom = -1;
        for (int i = 0; i < items.size(); ++i) {
            QLabel* label = items[i]->text_label();
            const QString step = screen_text::shown(solution.steps[i].explanation, true);
            long_step = long_step || step.size() > 60;
            // The whole step, not its first words.
            QCOMPARE(test_support::read_as_shown(label->text()), step);
            // Its lines fit in the label, and the row holds the label.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QStringLiteral("step %1: %2 px of text in %3 px")
                                    .arg(i + 1)
                                    .arg(label->heightForWidth(label->width()))
                                    .arg(label->height())));
            const QRect row = list->visualItemRect(list->item(i));
            QVERIFY2(items[i]->height() <= row.height(), qPrintable(QString::number(i + 1)));
            // Rows follow one another without overlapping.
            QVERIFY2(row.top() >= last_bottom, qPrintable(QString::number(i + 1)));
            last_bottom = row.bottom();
        }
        QVERIFY2(long_step, "the problem gives no step longer than one short line");
        test_support::save_screenshot(
            &w, QStringLiteral("step_list_%1_%2x%3")
                    .arg(QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0))
                    .arg(screen.width())
                    .arg(screen.height()));
    }
};

// A screen as large as the larger window, so that neither size is cut down to the platform's
// own small screen.
int main(int argc, char** argv) {
    test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestStepList test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_step_list.moc"
