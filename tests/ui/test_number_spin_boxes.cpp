// Number fields as a pupil fills them: one key event per character, in any digit script.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "../support/typing.h"
#include "ui/number_spin_boxes.h"

using qirvano::AnyDigitDoubleSpinBox;
using qirvano::AnyDigitSpinBox;

namespace {

// Selects the field's text and types over it, key by key, then leaves the field.
void type_into(QAbstractSpinBox& box, const QString& keys) {
    // The spin box edits through an embedded QLineEdit, so the keys go to that child. The old text
    // is selected and deleted first, otherwise the typed digits would join it. Return closes the
    // entry, so callers compare value() after this function has come back.
    box.setFocus();
    QLineEdit* edit = box.findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    qirvano::test_support::type_keys(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// Each test builds its own box, shows it and waits for its window, because focus and key events
// need a live widget.
class TestNumberSpinBoxes : public QObject {
    Q_OBJECT

private slots:
    // The value column holds what the box must report once the field is left, so out-of-range rows
    // expect the bound: with the range -20 to 20, "25" gives 20 and "-٣٠" gives -20.
    void typed_whole_numbers_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("value");
        QTest::newRow("western") << u"15"_qs << 15;
        QTest::newRow("arabic-indic") << u"١٥"_qs << 15;
        QTest::newRow("eastern arabic-indic") << u"۱۵"_qs << 15;
        QTest::newRow("negative arabic-indic") << u"-٣"_qs << -3;
        QTest::newRow("minus sign") << u"−٤"_qs << -4;
        QTest::newRow("blank before the number") << u" 7"_qs << 7;
        QTest::newRow("past the bound comes to the bound") << u"25"_qs << 20;
        QTest::newRow("past the lower bound") << u"-٣٠"_qs << -20;
    }
    void typed_whole_numbers() {
        QFETCH(QString, keys);
        QFETCH(int, value);
        AnyDigitSpinBox box;
        box.setRange(-20, 20);
        // No row expects 1, so a row whose keys were all ignored cannot pass by accident.
        box.setValue(1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        type_into(box, keys);
        QCOMPARE(box.value(), value);
    }

    // What the pupil sees while typing stays: "25" is not cut to "2" before the field is left.
    void the_typed_text_stays_while_typing() {
        AnyDigitSpinBox box;
        box.setRange(0, 20);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        QLineEdit* edit = box.findChild<QLineEdit*>();
        edit->selectAll();
        qirvano::test_support::type_keys(edit, u"25"_qs);
        // Return has not been pressed here: the text is compared while the entry is still open,
        // although 25 lies above the maximum of 20.
        QCOMPARE(edit->text(), u"25"_qs);
    }

    void letters_are_refused() {
        AnyDigitSpinBox box;
        box.setRange(-20, 20);
        box.setValue(4);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // type_into empties the field before the letter arrives, so the 4 has to survive both the
        // deletion and the refused key.
        type_into(box, u"س"_qs);
        QCOMPARE(box.value(), 4);
    }

    void pasted_with_direction_marks() {
        AnyDigitSpinBox box;
        box.setRange(-20, 20);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        QLineEdit* edit = box.findChild<QLineEdit*>();
        // Selecting the text lets the paste replace it rather than land beside it.
        edit->selectAll();
        // The marks (U+200F) stand on both sides of the number, and the paste delivers them
        // together with the digits as one string, not key by key.
        QApplication::clipboard()->setText(u"\u200F-١٢\u200F"_qs);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(box.value(), -12);
    }

    void typed_decimals_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << u"2.5"_qs << 2.5;
        QTest::newRow("arabic decimal separator") << u"٢٫٥"_qs << 2.5;
        QTest::newRow("negative with minus sign") << u"−٠٫٧٥"_qs << -0.75;
        QTest::newRow("whole") << u"٩"_qs << 9.0;
        QTest::newRow("past the bound") << u"12.5"_qs << 12.0;
    }
    void typed_decimals() {
        QFETCH(QString, keys);
        QFETCH(double, value);
        AnyDigitDoubleSpinBox box;
        box.setRange(-12, 12);
        // Two places are needed for the -0.75 row.
        box.setDecimals(2);
        box.setValue(1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        type_into(box, keys);
        // QCOMPARE compares doubles with a small relative tolerance, not bit by bit.
        QCOMPARE(box.value(), value);
    }
};

QTEST_MAIN(TestNumberSpinBoxes)
#include "test_number_spin_boxes.moc"
