// The fraction entry row driven as a pupil drives it: keys one by one into the focused
// field, the arrows across cells, Space as "×", Enter, operator clicks, and the blocks.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "lessons/algebra/fraction_entry.h"
#include "support/typing.h"

using namespace qirvano::algebra;
using qirvano::test_support::type_keys;

namespace {

// The entry shown in an active window, so that focus and keys behave as on screen.
struct ShownEntry {
    CasioFractionEntry entry;
    ShownEntry() {
        entry.resize(900, 200);
        entry.show();
        // Activation is only a request to the window system and may take effect later. Tests that
        // depend on focus therefore call qWaitForWindowActive before they send keys.
        entry.activateWindow();
    }
    // Asks the whole application for its focus widget, so it shows where focus really went. It
    // gives null if nothing has focus or if the focused widget is not a line edit.
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

// The key goes straight to the given widget, whether it has focus or not. Tests of movement pass
// s.focused() so that each key starts from where the last one ended.
void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

}  // namespace

// Slots about blocks and values use a bare CasioFractionEntry, which is never shown. Slots about
// typing, focus and movement use ShownEntry, because focus needs an active window. Each slot
// builds its own entry, so the order of the slots does not matter.
class TestFractionEntry : public QObject {
    Q_OBJECT

private slots:
    // The operator reads "+" even though one block has no operator cell yet. The row runs from
    // left to right although its labels are Arabic.
    void starts_with_one_fraction_block() {
        CasioFractionEntry e;
        QCOMPARE(e.term_count(), 1);
        QCOMPARE(e.numerator_field(0)->placeholderText(), QStringLiteral("البسط 1"));
        QCOMPARE(e.denominator_field(0)->placeholderText(), QStringLiteral("المقام 1"));
        QCOMPARE(e.operator_symbol(), QStringLiteral("+"));
        QCOMPARE(e.layoutDirection(), Qt::LeftToRight);
    }

    // Space gives "×"; the re-spacing leaves the caret just before the letter after it.
    void space_types_times_before_the_letter() {
        ShownEntry s;
        QLineEdit* num = s.entry.numerator_field(0);
        num->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        // Typing already rewrites the text: a digit followed by a letter is spaced out, so two
        // keys leave three characters in the field.
        type_keys(num, QStringLiteral("2س"));
        QCOMPARE(num->text(), QStringLiteral("2 س"));
        // In "2 س" position 2 lies after the blank and before the letter.
        num->setCursorPosition(2);  // clicked in just before the letter
        type_keys(num, QStringLiteral(" "));
        QCOMPARE(num->text(), QStringLiteral("2 × س"));
        // Looks at the character after the caret instead of a fixed index. The new text has the
        // letter at index 4, so the caret had to move by two although one key was pressed.
        QCOMPARE(num->text().mid(num->cursorPosition(), 1), QStringLiteral("س"));

        QLineEdit* den = s.entry.denominator_field(0);
        den->setFocus();
        type_keys(den, QStringLiteral("3 ص+1"));
        QCOMPARE(den->text(), QStringLiteral("3 × ص + 1"));
        // get_values() returns the text as displayed, with the inserted "×" and the spacing, so
        // whatever reads it must accept blanks.
        QCOMPARE(s.entry.get_values().blocks[0].denominator, QStringLiteral("3 × ص + 1"));
        QCOMPARE(den->cursorPosition(), den->text().size());
    }

    // Blanks typed around a sign stay blanks: a Space multiplies only what a sign does not
    // follow.
    void blanks_typed_around_signs_data() {
        // Each row gives the keys in typing order and the text expected in the field. A blank
        // becomes "×" only once the next key shows that an operand follows.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sum with blanks") << "س + 1"
                                         << "س + 1";
        QTest::newRow("difference with blanks") << "3 - س"
                                                << "3 - س";
        // One row shows both cases: the blank between 2 and س multiplies, while those around the
        // equals sign do not.
        QTest::newRow("equation with blanks") << "2 س = 4"
                                              << "2 × س = 4";
        // An opening bracket starts an operand, so the blank before it multiplies. The next row
        // has a closing bracket, which starts nothing, and there the blank is mere spacing.
        QTest::newRow("product of a bracket") << "2 (س + 1)"
                                              << "2 × ( س + 1 )";
        QTest::newRow("closing after a blank") << "(س + 1 )"
                                               << "( س + 1 )";
        // A superscript belongs to what stands before it, so the blank is dropped altogether and
        // the power joins its base.
        QTest::newRow("exponent after a blank") << "س ²"
                                                << "س²";
        // A leading blank has nothing on its left to multiply and disappears; two blanks in a row
        // give one "×", not two.
        QTest::newRow("blank first and doubled") << " 4  س"
                                                 << "4 × س";
        // The blank before a typed "×" must not add a second one.
        QTest::newRow("times typed after a blank") << "3 × 4"
                                                   << "3 × 4";
        QTest::newRow("letters side by side") << "س ص"
                                              << "س × ص";
    }
    void blanks_typed_around_signs() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ShownEntry s;
        QLineEdit* num = s.entry.numerator_field(0);
        num->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        // The keys arrive one at a time, so the field is rewritten on unfinished text again and
        // again. Setting the whole string at once would not test that path.
        type_keys(num, typed);
        QCOMPARE(num->text(), shown);
    }

    void arrows_cross_cells_in_reading_order_without_wrapping() {
        ShownEntry s;
        s.entry._add_block(true);  // block 1: a single term
        s.entry._add_block(false);
        QCOMPARE(s.entry.term_count(), 3);
        QLineEdit* first = s.entry.numerator_field(0);
        first->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        QSignalSpy changed(&s.entry, &CasioFractionEntry::cell_changed);

        key(first, Qt::Key_Up);  // nothing before block 0's numerator
        QCOMPARE(s.focused(), first);
        // A single block contributes its numerator alone: block 1 has no denominator in this list,
        // so three blocks and two operators make seven stops.
        const QList<QLineEdit*> order = {first,
                                         s.entry.denominator_field(0),
                                         s.entry.operator_cell(0),
                                         s.entry.numerator_field(1),
                                         s.entry.operator_cell(1),
                                         s.entry.numerator_field(2),
                                         s.entry.denominator_field(2)};
        const QStringList kinds = {"num", "den", "op", "num", "op", "num", "den"};
        for (int i = 1; i < order.size(); ++i) {
            // The key is sent to the cell that has focus now, so one wrong move throws off the
            // rest of the walk and the loop fails at the first bad stop.
            key(s.focused(), Qt::Key_Down);
            QCOMPARE(s.focused(), order[i]);
            // The signal's first argument names the kind of cell just entered, and active_cell()
            // must agree with it, since both report the same move.
            QCOMPARE(changed.last().first().toString(), kinds[i]);
            QCOMPARE(s.entry.active_cell(), kinds[i]);
        }
        key(s.focused(), Qt::Key_Down);  // the last cell keeps the focus
        QCOMPARE(s.focused(), order.last());
        // Focus is on the last cell, so the way back starts one before it. The index must be
        // signed, because the loop ends when it drops below 0.
        for (int i = static_cast<int>(order.size()) - 2; i >= 0; --i) {
            key(s.focused(), Qt::Key_Up);
            QCOMPARE(s.focused(), order[i]);
        }
    }

    // Inside the text, Left and Right move the caret as usual; they change cells only when the
    // caret has no further to go.
    void right_and_left_move_only_at_the_ends() {
        ShownEntry s;
        s.entry._add_block(false);
        QLineEdit* num = s.entry.numerator_field(0);
        num->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        type_keys(num, QStringLiteral("12"));
        // Typing "12" leaves the caret at 2, so this Left has room to move to 1 and stays in the
        // field. The first Right goes back to 2, and the second finds the end and leaves.
        key(num, Qt::Key_Left);
        QCOMPARE(s.focused(), num);
        QCOMPARE(num->cursorPosition(), 1);
        key(num, Qt::Key_Right);
        QCOMPARE(s.focused(), num);
        key(num, Qt::Key_Right);  // at the end: on to the denominator
        QCOMPARE(s.focused(), s.entry.denominator_field(0));
        key(s.focused(), Qt::Key_Left);  // empty field, caret at 0: back
        QCOMPARE(s.focused(), num);
        // Coming back from the denominator puts the caret at the end of "12", so typing continues
        // where it stopped.
        QCOMPARE(num->cursorPosition(), 2);
    }

    void single_block_goes_straight_to_its_cell() {
        ShownEntry s;
        // An empty denominator passed to set_values() makes block 0 a single term, and Down must
        // then skip the unused denominator and land on the operator.
        s.entry.set_values({{"5", ""}, {"1", "2"}}, {"×"});
        QVERIFY(s.entry.block_single(0));
        s.entry.numerator_field(0)->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        key(s.focused(), Qt::Key_Down);
        QCOMPARE(s.focused(), s.entry.operator_cell(0));
        QCOMPARE(s.entry.active_cell(), QStringLiteral("op"));
    }

    // The keys go directly to cells without focus, so no active window is needed. Both the main
    // Return key and the keypad Enter are covered, and three keys must give exactly three signals.
    void enter_submits_from_every_cell() {
        ShownEntry s;
        s.entry._add_block(false);
        QSignalSpy submitted(&s.entry, &CasioFractionEntry::submitted);
        key(s.entry.numerator_field(0), Qt::Key_Return);
        key(s.entry.denominator_field(1), Qt::Key_Enter);
        key(s.entry.operator_cell(0), Qt::Key_Return);
        QCOMPARE(submitted.size(), 3);
    }

    void operator_cells_cycle_and_ignore_space() {
        ShownEntry s;
        s.entry._add_block(false);
        QLineEdit* cell = s.entry.operator_cell(0);
        QSignalSpy changed(&s.entry, &CasioFractionEntry::cell_changed);
        // A new cell holds "+", so the cycle is listed from its successor and ends back at "+",
        // which proves that it closes.
        const QStringList cycle = {"-", "×", "÷", "=", "+"};
        for (const QString& next : cycle) {
            QTest::mouseClick(cell, Qt::LeftButton);
            QCOMPARE(cell->text(), next);
            QCOMPARE(changed.last().first().toString(), QStringLiteral("op"));
        }
        // The right button steps forward too: from "+" it gives "-", where a step backward would
        // give "=".
        QTest::mouseClick(cell, Qt::RightButton);
        QCOMPARE(cell->text(), QStringLiteral("-"));
        type_keys(cell, QStringLiteral(" "));
        QCOMPARE(cell->text(), QStringLiteral("-"));
        type_keys(cell, QStringLiteral("7"));  // read-only: typing changes nothing
        QCOMPARE(cell->text(), QStringLiteral("-"));
        // setText() gets past the read-only state and plants a symbol outside the cycle.
        // get_values() reads it as "+", and the next click goes on from "+" as well, giving "-".
        cell->setText(QStringLiteral("؟"));
        QCOMPARE(s.entry.get_values().ops, QStringList{"+"});
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(cell->text(), QStringLiteral("-"));
    }

    // The limits are kept silently: removing the last block or adding a sixth does nothing.
    void blocks_stay_between_one_and_five() {
        CasioFractionEntry e;
        e._remove_block();
        QCOMPARE(e.term_count(), 1);
        // Starting from one block, the first four calls bring the count to five and the last two
        // are ignored. Even values of i add single terms, so block 1, added at i = 0, is one.
        for (int i = 0; i < 6; ++i) e._add_block(i % 2 == 0);
        QCOMPARE(e.term_count(), 5);
        // There is one operator between each pair of neighbours, hence one fewer than there are
        // terms.
        QCOMPARE(e.get_values().ops.size(), 4);
        QCOMPARE(e.numerator_field(1)->placeholderText(), QStringLiteral("الحد 2"));
        QVERIFY(e.block_single(1));
        // Disabling the second term drops every block after the first, not just the second.
        // Enabling it again adds back one.
        e.set_second_enabled(false);
        QCOMPARE(e.term_count(), 1);
        e.set_second_enabled(true);
        QCOMPARE(e.term_count(), 2);
        QVERIFY(e.second_enabled());
    }

    void set_op_acts_on_the_last_cell_only() {
        CasioFractionEntry e;
        QSignalSpy changed(&e, &CasioFractionEntry::cell_changed);
        // With one block there is no operator cell, so the call changes nothing and sends no
        // signal.
        e.set_op(QStringLiteral("×"));
        QCOMPARE(e.operator_symbol(), QStringLiteral("+"));
        QCOMPARE(changed.size(), 0);
        e._add_block();
        e._add_block();
        e.set_op(QStringLiteral("÷"));
        QCOMPARE(e.get_values().ops, (QStringList{"+", "÷"}));
        QCOMPARE(e.operator_symbol(), QStringLiteral("÷"));
        // An unknown symbol is ignored here and the old operator stays. This differs from
        // set_values(), where an unknown symbol becomes "+".
        e.set_op(QStringLiteral("^"));
        QCOMPARE(e.operator_symbol(), QStringLiteral("÷"));
    }

    void values_round_trip() {
        CasioFractionEntry e;
        // The three blocks cover the cases: a full fraction, a single term, and an empty numerator
        // over 7. The last one stays a fraction, because only an empty denominator makes a block
        // single.
        e.set_values({{"3", "4"}, {"5", ""}, {"", "7"}}, {"-", "؟"});
        const CasioFractionEntry::Values v = e.get_values();
        QCOMPARE(v.blocks.size(), 3);
        QCOMPARE(v.blocks[0].numerator, QStringLiteral("3"));
        QCOMPARE(v.blocks[0].denominator, QStringLiteral("4"));
        QVERIFY(e.block_single(1));
        QCOMPARE(v.blocks[1].denominator, QString());
        QVERIFY(!e.block_single(2));
        QCOMPARE(v.blocks[2].numerator, QString());
        QCOMPARE(v.blocks[2].denominator, QStringLiteral("7"));
        QCOMPARE(v.ops, (QStringList{"-", "+"}));
        // An empty denominator of a fraction block reads as a single term.
        e.set_values({{"1", "2"}});
        e.denominator_field(0)->clear();
        QCOMPARE(e.get_values().blocks[0].denominator, QString());
        // Clearing does more than empty the fields: it also goes back to one block in fraction
        // form.
        e.clear();
        QCOMPARE(e.term_count(), 1);
        QVERIFY(!e.block_single(0));
        QCOMPARE(e.get_values().blocks[0].numerator, QString());
    }

    // A symbol key after the focused block was removed goes to block 0's numerator.
    void symbol_after_removing_the_focused_block() {
        ShownEntry s;
        s.entry._add_block(false);
        QLineEdit* last = s.entry.denominator_field(1);
        last->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.entry));
        // Focus may arrive late, so this retries until it does. The test depends on the block
        // about to be removed really having the focus.
        QTRY_COMPARE(s.focused(), last);
        // The entry's current field goes away with the block, so insert_symbol() must choose
        // another target and not use the removed field.
        s.entry._remove_block();
        s.entry.insert_symbol(QStringLiteral("²"));
        QCOMPARE(s.entry.numerator_field(0)->text(), QStringLiteral("²"));
        QCOMPARE(s.focused(), s.entry.numerator_field(0));
        // The second symbol lands in the same field after the first, which shows that the new
        // target was kept; the blank between them comes from the spacing rule.
        s.entry.insert_symbol(QStringLiteral("sqrt("));
        QCOMPARE(s.entry.numerator_field(0)->text(), QStringLiteral("² sqrt("));
    }
};

// Widgets need a full QApplication, so this main is used and not the one without a GUI.
QTEST_MAIN(TestFractionEntry)
#include "test_fraction_entry.moc"
