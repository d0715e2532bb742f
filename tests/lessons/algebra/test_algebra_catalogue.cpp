// The four algebra windows opened from their catalogue cards in the running main window, as
// the program opens them (modal, fitted to the screen): no error box, right to left, typed
// into key by key, narration started, and nothing of theirs left running once they close.
#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <functional>

#include "../../ui/modal_catcher.h"
#include "core/config.h"
#include "lessons/algebra/derivative_exponent_button.h"
#include "lessons/algebra/derivative_product_dialog.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponents_dialog.h"
#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/algebra/fraction_entry.h"
#include "lessons/lesson_windows.h"
#include "step_card_rig.h"
#include "support/lesson_driving.h"
#include "support/offscreen_screen.h"
#include "support/typing.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::algebra;
using namespace qirvano::test_support;

namespace {

// What was left running among a closed window's descendants, as text ("timer", ...).
QStringList left_running(QDialog* dialog) {
    // Looks through all descendants, not just direct children, and so must run while the dialog
    // still exists. Objects that have no parent inside the dialog are not seen.
    QStringList out;
    for (QTimer* t : dialog->findChildren<QTimer*>())
        if (t->isActive()) out << QStringLiteral("timer");
    for (QAbstractAnimation* a : dialog->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running) out << QStringLiteral("animation");
    for (QThread* t : dialog->findChildren<QThread*>())
        if (runs_unasked(t)) out << QStringLiteral("thread");
    return out;
}

// Clears and fills the field with key events instead of setText, so the field's key handling and
// input checks take part as they do for a user.
void select_all_and_type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    type_keys(field, text);
}

}  // namespace

class TestAlgebraCatalogue : public QObject {
    Q_OBJECT

    // Clicks the card; while its window runs modally, drive does what the pupil does and
    // closes it. Returns what was left running at the close.
    QStringList open_from_card(const QString& title, std::function<void(QDialog*)> drive) {
        // Stands until a window reports its end, so a card that opens nothing fails the caller's
        // comparison with an empty list.
        QStringList running = {QStringLiteral("never opened")};
        QPointer<QDialog> seen;
        // Queued before the click, because the click does not return while the modal window runs.
        // The timer then fires inside that window's own event loop, and the local variables
        // captured by reference are still alive.
        QTimer::singleShot(0, _window, [&] {
            QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            seen = dialog;
            // finished is emitted however the dialog ends, by Escape, reject or close. The state
            // is recorded at that moment, while the child objects can still be asked.
            connect(dialog, &QDialog::finished, dialog,
                    [&running, dialog] { running = left_running(dialog); });
            drive(dialog);
            // A failed check inside drive returns from it early with the window still open.
            // Closing it here ends the modal loop, so the test fails instead of hanging.
            if (dialog->isVisible()) dialog->close();
        });
        LessonCard* card = _window->lesson_cards().value(title).first;
        emit card->clicked(title);
        // The guarded pointer turns null when the dialog is deleted, which lets a test wait for
        // that after the window has closed.
        _seen = seen;
        return running;
    }

private slots:
    void initTestCase() { register_lesson_windows(LessonRegistry::instance()); }
    // Each test gets its own main window with default settings, so nothing a lesson changed
    // carries over. show_at returns an empty text on success, and otherwise a reason that is
    // printed with the failure.
    void init() {
        _window = new MainWindow(AppSettings{});
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        const QString unsized = test_support::show_at(_window, QSize(1366, 768));
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
    }
    void cleanup() {
        delete _window;
        _window = nullptr;
    }

    void determinants_from_its_card() {
        // The fakes and the box catcher exist before the card is clicked, so they cover the window
        // from its opening, and they outlive it for the checks made after the close.
        LessonNarration fakes;
        ModalCatcher catcher;
        QString first_card;
        const QStringList running = open_from_card(QStringLiteral("المحددات"), [&](QDialog* d) {
            auto* w = qobject_cast<DeterminantsDialog*>(d);
            QVERIFY(w);
            QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
            // The entries mix a letter term, an Arabic digit, a negative number and a sum with
            // spaces around it. The first card multiplies cell 0 by cell 3: 2أ × (ب + 1) gives 2أ
            // × ب + 2أ.
            const QStringList typed = {"2أ", "٣", "-1", " ب + 1 "};
            for (int i = 0; i < 4; ++i) select_all_and_type(w->cell(i), typed[i]);
            QTest::keyClick(w->cell(3), Qt::Key_Return);
            first_card = w->panel_html();
            w->voice_button()->click();  // narration prepares when the window closes
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(catcher.boxes.size(), 0);
        QVERIFY(first_card.contains(QStringLiteral("(2أ) × (ب + 1) = 2أ × ب + 2أ")));
        QCOMPARE(running, QStringList());
        QCOMPARE(fakes.batches.size(), 1);
        // The clips arrive only after the window has closed. The short wait lets signals queued
        // from the worker's thread be handled, and no audio player may be created for them.
        deliver_and_finish(fakes, {0, 1, 2});
        QTest::qWait(100);
        QVERIFY(fakes.audios.isEmpty());
        QTRY_VERIFY(!_seen);  // the closed window goes once its thread has ended
    }

    void exponents_from_its_card() {
        LessonNarration fakes;
        ModalCatcher catcher;
        QString header;
        const QStringList running = open_from_card(QStringLiteral("الأسس"), [&](QDialog* d) {
            auto* w = qobject_cast<ExponentsDialog*>(d);
            QVERIFY(w);
            QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
            select_all_and_type(w->input(), QStringLiteral("ص^2 × ص^-5"));
            QTest::keyClick(w->input(), Qt::Key_Return);
            // The label carries invisible direction marks around its terms. They are removed so
            // that the plain expected text can be found in it.
            header = qirvano::math_text::without_isolates(w->header()->text());
            QCOMPARE(w->solution()->law, ExponentLaw::Product);
            w->voice_button()->click();
            // All three clips are ready before the close, so the second and third are there to be
            // started by mistake. The count of one played clip below shows that they were not.
            deliver_and_finish(fakes, {0, 1, 2});
            QTRY_VERIFY(w->voice_playing());
            w->close();
            // Closed while a clip plays: it stops, and no later end starts the next one.
            QCOMPARE(fakes.audio()->log.last(), QStringLiteral("stop"));
            report_late_ends(fakes);
            QCOMPARE(fakes.audio()->played().size(), 1);
        });
        QCOMPARE(catcher.boxes.size(), 0);
        QVERIFY(header.contains(QStringLiteral("ص² × ص⁻⁵")));
        QCOMPARE(running, QStringList());
    }

    void product_rule_from_its_card() {
        LessonNarration fakes;
        ModalCatcher catcher;
        int cards = 0;
        const QStringList running =
            open_from_card(QStringLiteral("تفاضل حاصل ضرب دالتين"), [&](QDialog* d) {
                auto* w = qobject_cast<DerivativeProductDialog*>(d);
                QVERIFY(w);
                QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
                select_all_and_type(w->input(), QStringLiteral("ص = س"));
                // Buttons and keys take turns on one field: "ص = س", then ³, then "(س + 2)", then
                // ². The full text comes out in order only if each button inserts at the caret and
                // leaves it behind the new character.
                w->exponent_buttons()[1]->click();  // ³ at the caret
                type_keys(w->input(), QStringLiteral("(س + 2)"));
                w->exponent_buttons()[0]->click();
                QCOMPARE(w->input()->text(), QStringLiteral("ص = س³(س + 2)²"));
                QTest::keyClick(w->input(), Qt::Key_Return);
                QCOMPARE(w->solution()->kind, DerivativeRoute::Product);
                cards = w->cards_shown();
                // The remaining cards are still waiting on the timer when the window is rejected.
                // If closing did not stop it, "timer" would appear in the returned list.
                QVERIFY(w->card_timer()->isActive());
                w->reject();
            });
        QCOMPARE(catcher.boxes.size(), 0);
        QCOMPARE(cards, 1);
        QCOMPARE(running, QStringList());
    }

    void fraction_calculator_from_its_card() {
        LessonNarration fakes;
        ModalCatcher catcher;
        QString hint;
        const QStringList running =
            open_from_card(QStringLiteral("الكسور والصيغ الجبرية"), [&](QDialog* d) {
                auto* w = qobject_cast<FractionCalculatorDialog*>(d);
                QVERIFY(w);
                QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
                // Focus arrives only once the window is active, so it is waited for. From here on
                // the keys go to whichever field has the focus, which also tests how the focus
                // moves.
                QTRY_COMPARE(QApplication::focusWidget(), w->entry()->numerator_field(0));
                QWidget* at = QApplication::focusWidget();
                type_keys(at, QStringLiteral("س + 1"));
                QTest::keyClick(at, Qt::Key_Down);
                type_keys(QApplication::focusWidget(), QStringLiteral("2"));
                // The focus has to move to the second fraction's numerator, because the next keys
                // are sent there. The sum is (س + 1)/2 + س/3 = (3س + 3 + 2س)/6 = (5س + 3)/6, the
                // result the hint shows.
                w->second_button()->click();
                type_keys(QApplication::focusWidget(), QStringLiteral("س"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                type_keys(QApplication::focusWidget(), QStringLiteral("3"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                hint = qirvano::math_text::without_isolates(w->hint()->text());
                QCOMPARE(fakes.batches.size(), 1);  // the main window's settings turn narration on
                deliver_and_finish(fakes, QList<int>{0, 1, 2, 3, 4, 5, 6});
                // The clips are all delivered, but playing begins only when this timer runs out.
                // Closing now hits the gap in which narration is ready and not yet audible.
                QTRY_VERIFY(w->start_timer()->isActive());
                w->close_button()->click();  // closed while the delayed start waits
            });
        QCOMPARE(catcher.boxes.size(), 0);
        QCOMPARE(hint, QStringLiteral("✅ الناتج في أبسط صورة: 5س + 3  ÷ 6"));
        QCOMPARE(running, QStringList());
        // Gives a delayed start that survived the close time to show itself; it would have created
        // an audio player.
        QTest::qWait(300);
        QVERIFY(fakes.audios.isEmpty());
    }

private:
    MainWindow* _window = nullptr;
    QPointer<QDialog> _seen;
};

// A laptop's screen, which the host fits each window to.
int main(int argc, char** argv) {
    // The screen is set up before the application object, since Qt reads its platform settings
    // while that is being built. Its size matches the one init asks for.
    test_support::OffscreenScreen screen(QStringLiteral("1366x768"));
    QApplication app(argc, argv);
    TestAlgebraCatalogue test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_algebra_catalogue.moc"
