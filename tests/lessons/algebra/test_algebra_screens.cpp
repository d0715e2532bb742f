// Pictures of the algebra lesson windows and boards as the pupil sees them, saved for a
// look (QIRVANO_SHOTS names the folder), and the checks a picture makes plain: right to
// left, every visible text Arabic, the boards at each stage.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "lessons/algebra/derivative_product_dialog.h"
#include "lessons/algebra/determinant_board.h"
#include "lessons/algebra/determinant_solver.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponents_dialog.h"
#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/algebra/fraction_entry.h"
#include "lessons/algebra/product_rule_board.h"
#include "lessons/algebra/product_rule_solver.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "ui/lesson_host.h"
#include "ui/themes.h"

using namespace qirvano;
using namespace qirvano::algebra;

namespace {

QString shots_dir() {
    QString dir = qEnvironmentVariable("QIRVANO_SHOTS");
    if (dir.isEmpty()) dir = QDir::temp().filePath(QStringLiteral("qirvano-algebra-shots"));
    QDir().mkpath(dir);
    return dir;
}

void save(QWidget* w, const QString& name) {
    QVERIFY(w->grab().save(QDir(shots_dir()).filePath(name + QStringLiteral(".png"))));
}

// Visible texts of labels and buttons that hold a Latin letter; the cell line names the
// Enter key by its keyboard label.
QStringList latin_texts(QWidget* window) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible()) continue;
        QString t = l->text();
        t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        t.remove(QRegularExpression(QStringLiteral("&[a-z]+;")));
        t.remove(QStringLiteral("Enter"));
        if (t.contains(latin)) out << t;
    }
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().contains(latin)) out << b->text();
    return out;
}

// A window as the lesson host shows it on a screen of that size (a 40 px task bar below):
// scaled down on small screens, then filling the area.
template <class T>
T* open_window(const QSize& screen) {
    T* w = kit::LessonDialog::create<T>(nullptr);
    const QRect available(0, 0, screen.width(), screen.height() - 40);
    make_lesson_layout_responsive(w, available);
    w->resize(available.size());
    w->show();
    return w;
}

}  // namespace

class TestAlgebraScreens : public QObject {
    Q_OBJECT

private slots:
    // The program's own look: the dark theme's application style sheet.
    void initTestCase() { apply_theme(*qApp); }

    void determinant_board_stages() {
        const DeterminantSolution s = solve_determinant({"-4", "2", "-7", "3"});
        DeterminantBoard board;
        board.resize(560, 470);
        board.set_solution(nullptr);
        save(&board, QStringLiteral("determinant-board-prompt"));
        board.set_solution(&s);
        for (int stage = 0; stage <= 3; ++stage) {
            board.reveal(stage);
            save(&board, QStringLiteral("determinant-board-stage-%1").arg(stage));
        }
        const DeterminantSolution symbolic = solve_determinant({"أ + ب", "ب", "-ب", "أ - ب"});
        board.set_solution(&symbolic);
        board.reveal(3);
        save(&board, QStringLiteral("determinant-board-symbolic"));
    }

    void product_rule_board_routes() {
        ProductRuleBoard board;
        board.resize(600, 470);
        const auto product = solve_derivative_product(QStringLiteral("ص = س³(س + 2)²"));
        board.set_solution(&*product);
        for (int card = 0; card < 5; ++card) {
            board.reveal(derivative_board_stage(product->kind, card));
            save(&board, QStringLiteral("product-board-product-card-%1").arg(card + 1));
        }
        const auto chain = solve_derivative_product(QStringLiteral("ص = 2 ÷ (س − 1)⁴"));
        board.set_solution(&*chain);
        for (int card = 0; card < 4; ++card) {
            board.reveal(derivative_board_stage(chain->kind, card));
            save(&board, QStringLiteral("product-board-chain-card-%1").arg(card + 1));
        }
        QCOMPARE(board.role_cards().size(), 3);
    }

    void windows_at_rest_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void windows_at_rest() {
        QFETCH(QSize, size);
        test_support::LessonNarration fakes;
        const QString tag = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        QList<QDialog*> windows = {open_window<DeterminantsDialog>(size),
                                   open_window<ExponentsDialog>(size),
                                   open_window<DerivativeProductDialog>(size),
                                   open_window<FractionCalculatorDialog>(size)};
        const QStringList names = {"determinants", "exponents", "product-rule",
                                   "fraction-calculator"};
        for (int i = 0; i < windows.size(); ++i) {
            QDialog* w = windows[i];
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // As large as the screen's area below its task bar, and no larger.
            const QString unsized =
                test_support::show_at(w, QSize(size.width(), size.height() - 40));
            QVERIFY2(unsized.isEmpty(), qPrintable(names[i] + QStringLiteral(": ") + unsized));
            QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
            QCOMPARE(latin_texts(w), QStringList());
            save(w, names[i] + tag);
        }
        // Windows after a piece of work: all cards of the first example, a solved row.
        auto* det = static_cast<DeterminantsDialog*>(windows[0]);
        for (int i = 0; i < 4; ++i) det->card_timer()->fire();
        save(det, QStringLiteral("determinants-complete") + tag);
        auto* exp = static_cast<ExponentsDialog*>(windows[1]);
        for (int i = 0; i < 4; ++i) exp->card_timer()->fire();
        save(exp, QStringLiteral("exponents-complete") + tag);
        auto* prod = static_cast<DerivativeProductDialog*>(windows[2]);
        prod->solve_button()->click();
        for (int i = 0; i < 6; ++i) prod->card_timer()->fire();
        save(prod, QStringLiteral("product-rule-complete") + tag);
        auto* calc = static_cast<FractionCalculatorDialog*>(windows[3]);
        calc->entry()->set_values({{"1", "2"}, {"1", "3"}}, {"+"});
        calc->solve_button()->click();
        save(calc, QStringLiteral("fraction-calculator-solved") + tag);
        for (QDialog* w : windows) {
            w->close();
            delete w;
        }
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestAlgebraScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_algebra_screens.moc"
