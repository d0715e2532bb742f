// The algebra windows as a pupil types, pastes and reads them: pasted direction marks change
// nothing, numbers in exponent form, numbers too long and Latin words get the window's Arabic
// message, zero to the power zero has no value, mathematics keeps its reading order on
// screen, long determinant entries fit their cells, and the product rule's voice tells the
// function on screen.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include "lessons/algebra/derivative_product_dialog.h"
#include "lessons/algebra/determinant_board.h"
#include "lessons/algebra/determinants_dialog.h"
#include "lessons/algebra/exponents_dialog.h"
#include "lessons/algebra/fraction_calculator_dialog.h"
#include "lessons/algebra/fraction_engine.h"
#include "lessons/algebra/fraction_entry.h"
#include "lessons/algebra/product_rule_solver.h"
#include "step_card_rig.h"
#include "support/drawn_order.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::algebra;
using namespace qirvano::test_support;

namespace {

const QChar RLM(0x200F);
// U+200F and U+200E are the invisible right-to-left and left-to-right marks that come along when
// text is copied from a page of mixed direction. The rows below also use U+2067 and U+2069, which
// open and close an isolate, and U+200C, the zero-width non-joiner.
const QChar LRM(0x200E);

// Hands the new window to a unique_ptr, so a test that stops early at a failed check still
// destroys it. Callers declare the parent first: locals are destroyed in reverse order, so the
// window goes before the parent it was created under.
template <class T>
std::unique_ptr<T> open_window(SettingsParent& parent) {
    std::unique_ptr<T> w(kit::LessonDialog::create<T>(&parent));
    w->show();
    // A field's setFocus gives it the keyboard only once its window is the active one, so this
    // comes before any typing.
    w->activateWindow();
    // A failed QVERIFY does a bare return, which a function returning a value cannot contain; a
    // warning is logged instead and the caller carries on with the window.
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("the window was never exposed");
    return w;
}

// Gives a label's text with isolates taken out, so that expected strings can be written plainly.
// Tests about the order on screen must not use it, since isolates help decide that order.
QString shown(const QLabel* label) {
    return math_text::without_isolates(shown_plain(label->text()));
}

// Goes through the clipboard and Ctrl+V, so the field receives the text as a paste and not through
// setText. Selecting everything first makes the paste replace the old content. The clipboard is
// shared by the whole application, and each call overwrites it.
void paste_into(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// What the exponents window shows after a pupil enters the text: header, panel, status.
struct ExponentScreen {
    QString header;
    // Still HTML, with only the isolates removed, while the other two fields are plain label text.
    QString panel;
    QString status;
};
// Opens a fresh window on every call, so nothing left from one entry can influence the next. The
// result is made of strings copied out before the window is destroyed.
ExponentScreen exponents_after(const QString& text, bool pasted) {
    LessonNarration fakes;
    SettingsParent parent;
    auto w = open_window<ExponentsDialog>(parent);
    if (pasted) {
        paste_into(w->input(), text);
    } else {
        w->input()->clear();
        w->input()->setFocus();
        type_keys(w->input(), text);
    }
    // Return submits the entry; the loop after it fires the card timer by hand until it stops, so
    // the panel is read with all its cards out and without waiting in real time.
    QTest::keyClick(w->input(), Qt::Key_Return);
    while (w->card_timer()->isActive()) w->card_timer()->fire();
    return {shown(w->header()), math_text::without_isolates(w->panel_html()),
            shown(w->status_label())};
}

}  // namespace

class TestAlgebraTyping : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a text carrying marks, or digits of another script, with the plain text that
    // must give the same screen.
    void exponents_pasted_with_marks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::newRow("product of powers between marks")
            << RLM + u"س² × س³"_qs + LRM << u"س² × س³"_qs;
        QTest::newRow("marks inside a power of a product")
            << u"(س"_qs + RLM + u" ص)"_qs + QChar(0x2069) + u"²"_qs << u"(س ص)²"_qs;
        QTest::newRow("Arabic-Indic digits in a quotient")
            << RLM + u"٣^٥ ÷ ٣^٢"_qs << u"3^5 ÷ 3^2"_qs;
    }
    void exponents_pasted_with_marks() {
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        const ExponentScreen with_marks = exponents_after(pasted, true);
        const ExponentScreen without = exponents_after(typed, false);
        // Two entries refused in the same way would also have equal headers and panels. Ruling out
        // the "غير مكتمل" header on the plain entry keeps the comparisons below from passing on a
        // shared failure.
        QVERIFY(!without.header.contains(u"غير مكتمل"_qs));
        QCOMPARE(with_marks.header, without.header);
        QCOMPARE(with_marks.panel, without.panel);
    }

    // What cannot be worked out gets the window's message, and never the solved tick.
    void exponents_refusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero to the power zero")
            << u"0^0"_qs << u"صفر أس صفر غير معرّف: قاعدة الأس الصفري لأساس لا يساوي صفرًا."_qs;
        QTest::newRow("zero to the power zero in superscript")
            << u"0⁰"_qs << u"صفر أس صفر غير معرّف: قاعدة الأس الصفري لأساس لا يساوي صفرًا."_qs;
        QTest::newRow("a Latin word")
            << u"hello"_qs << u"اكتب الحروف بالعربية: س أو ص أو أ أو ب أو ج أو د."_qs;
        QTest::newRow("exponent form too large")
            << u"1e999 × س^2"_qs << u"هذا العدد أكبر من أن يُحسب في الدرس؛ اكتب عددًا أصغر."_qs;
        // Two limits with two messages: 1e999 is short to write but beyond the largest double,
        // about 1.8e308, while 400 digits are refused for their length.
        QTest::newRow("four hundred digits")
            << QString(400, u'7') + u"^2"_qs
            << u"العدد طويل جدًا؛ اكتب عددًا من 15 رقمًا على الأكثر."_qs;
    }
    // Starts from a finished example, because a refusal has to clear the earlier success as well
    // as show its own message. On a window that never had a tick, the checks for its absence would
    // prove nothing.
    void exponents_refusals() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<ExponentsDialog>(parent);
        // The first example is solved to its end: its tick is on show.
        while (w->card_timer()->isActive()) w->card_timer()->fire();
        QVERIFY(shown(w->status_label()).contains(u"✓"_qs));
        w->input()->clear();
        w->input()->setFocus();
        type_keys(w->input(), typed);
        QTest::keyClick(w->input(), Qt::Key_Return);
        QVERIFY(!w->solution());
        QVERIFY2(w->panel_html().contains(message), qPrintable(w->panel_html()));
        QVERIFY(!shown(w->status_label()).contains(u"✓"_qs));
        QVERIFY(!shown(w->status_label()).contains(u"اكتمل"_qs));
        // An active timer would mean that cards are still to be revealed for an entry that has no
        // solution.
        QVERIFY(!w->card_timer()->isActive());
    }

    // The counterpart of the 0^0 refusals: other bases keep the law, so a check for zero must not
    // catch 10, which ends in a zero digit, or 0.5, which begins with one.
    void zero_law_still_holds_for_other_bases_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter") << u"س⁰"_qs;
        QTest::newRow("ten") << u"10^0"_qs;
        QTest::newRow("a half") << u"0.5^0"_qs;
    }
    void zero_law_still_holds_for_other_bases() {
        QFETCH(QString, typed);
        const std::optional<ExponentSolution> s = solve_exponent_question(typed);
        // Stops the test before the optional is dereferenced, should the question have been
        // refused.
        QVERIFY(s);
        QCOMPARE(s->result, u"1"_qs);
    }

    // "3² × 3⁴" reads in its order on screen: the rich text's header keeps 3² left of 3⁴.
    void powers_of_a_number_read_in_order() {
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<ExponentsDialog>(parent);
        w->input()->setText(u"3² × 3⁴"_qs);
        QTest::keyClick(w->input(), Qt::Key_Return);
        QVERIFY(w->solution());
        // The last line of the header is the one examined. Its isolates are kept here, unlike in
        // shown(), because they take part in the order being tested.
        const QString line = shown_plain(w->header()->text()).section(u'\n', -1);
        QVERIFY2(drawn_left_to_right(line, {"3", "×", "3"}), qPrintable(line));
        save_screenshot(w.get(), QStringLiteral("exponents_powers_of_three"));
    }

    void determinant_cells_data() {
        QTest::addColumn<QStringList>("pasted");
        QTest::addColumn<QStringList>("typed");
        // Both forms describe 5·(−4) − 2·3 = −26. The pasted −4 uses the minus sign U+2212 and the
        // typed one a hyphen, so the two signs must read alike as well.
        QTest::newRow("a five between marks")
            << QStringList{RLM + u"5"_qs + RLM, u"2"_qs, u"3"_qs, u"−4"_qs}
            << QStringList{u"5"_qs, u"2"_qs, u"3"_qs, u"-4"_qs};
        QTest::newRow("letters and Arabic-Indic digits with marks")
            << QStringList{LRM + u"أ"_qs, u"٢"_qs + RLM, u"ب"_qs, QChar(0x2067) + u"٣"_qs}
            << QStringList{u"أ"_qs, u"2"_qs, u"ب"_qs, u"3"_qs};
    }
    // Works the same determinant twice in separate windows, pasted in round 0 and typed in round
    // 1, and compares the displayed results. Every cell is replaced, so no entry of the opening
    // example is left in the sum.
    void determinant_cells() {
        QFETCH(QStringList, pasted);
        QFETCH(QStringList, typed);
        QString value[2];
        for (int round = 0; round < 2; ++round) {
            LessonNarration fakes;
            SettingsParent parent;
            auto w = open_window<DeterminantsDialog>(parent);
            for (int i = 0; i < 4; ++i) {
                if (round == 0) {
                    paste_into(w->cell(i), pasted[i]);
                } else {
                    w->cell(i)->clear();
                    w->cell(i)->setFocus();
                    type_keys(w->cell(i), typed[i]);
                }
            }
            QTest::keyClick(w->cell(3), Qt::Key_Return);
            QVERIFY(w->solution());
            // Taken as a string inside the loop, since the window and its solution are gone when
            // the round ends.
            value[round] = determinant_display(w->solution()->result);
        }
        QCOMPARE(value[0], value[1]);
    }

    void determinant_refusals_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("status");
        QTest::newRow("Latin x")
            << u"x"_qs << u"اكتب في كل خانة عددًا أو حرفًا عربيًا مثل أ أو ب، لا حرفًا لاتينيًا."_qs;
        QTest::newRow("exponent form too large")
            << u"1e999"_qs << u"هذا العدد أكبر من أن يُحسب في الدرس؛ اكتب عددًا أصغر."_qs;
        QTest::newRow("four hundred digits")
            << QString(400, u'3') << u"العدد طويل جدًا؛ اكتب عددًا من 15 رقمًا على الأكثر."_qs;
    }
    // Only the first cell is changed; the other three keep what the window opened with, so the
    // message is due to this entry alone. The whole status is compared, so no leftover text may
    // stand beside it.
    void determinant_refusals() {
        QFETCH(QString, cell);
        QFETCH(QString, status);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<DeterminantsDialog>(parent);
        w->cell(0)->setText(cell);
        QTest::keyClick(w->cell(0), Qt::Key_Return);
        QVERIFY(!w->solution());
        QCOMPARE(shown(w->status_label()), status);
    }

    // Roots typed with the sign come back with it on the board and in the explanation, never
    // as the engine's "sqrt".
    void determinant_roots_keep_their_sign_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("a root in every cell") << QStringList{u"√3"_qs, u"√3"_qs, u"√3"_qs, u"√3"_qs};
        // Covers a root of a letter, one with a coefficient, a negative one and one over a
        // bracket. The value is √أ·√(أ+1) + 2√10, so signs must survive in products and not only
        // in the entries.
        QTest::newRow("roots of a letter and of a sum")
            << QStringList{u"√أ"_qs, u"2√5"_qs, u"-√2"_qs, u"√(أ+1)"_qs};
    }
    void determinant_roots_keep_their_sign() {
        QFETCH(QStringList, cells);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<DeterminantsDialog>(parent);
        for (int i = 0; i < 4; ++i) {
            w->cell(i)->clear();
            w->cell(i)->setFocus();
            type_keys(w->cell(i), cells[i]);
        }
        QTest::keyClick(w->cell(3), Qt::Key_Return);
        QVERIFY(w->solution());
        for (int i = 0; i < 4; ++i) w->card_timer()->fire();
        // Lets events queued by the last card be handled before the window's texts are collected.
        QCoreApplication::processEvents();
        // Names the foreign marks found among the visible texts; an empty string means none, and
        // otherwise it serves as the failure message.
        const QString foreign = test_support::foreign_marks(test_support::visible_texts(w.get()));
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign));
    }

    // A number in exponent form is one number: "1e3" is a thousand, never 1 times e.
    void determinant_exponent_form_is_one_number() {
        // With the other diagonal zero, the value is 1000·2 − 0·0 = 2000, so a different reading
        // of 1e3 shows up directly in the result.
        const DeterminantSolution s = solve_determinant({u"1e3"_qs, u"0"_qs, u"0"_qs, u"2"_qs});
        QCOMPARE(determinant_display(s.result), u"2000"_qs);
    }

    // Nine-digit entries at the board sizes of a 1366 × 768 and a 1920 × 1080 window: each
    // entry inside its cell, the value inside the board, nothing over anything else.
    void long_entries_fit_their_cells_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QStringList>("cells");
        for (const QSize window : {QSize(1366, 768), QSize(1920, 1080)}) {
            // The width goes into the row's name, so the same three entries keep distinct names at
            // the two window sizes.
            const QByteArray at = QByteArray::number(window.width());
            // The hardest row: 123456789·555555555 + 987654321·123456789 has 18 digits, so the
            // value needs far more room than any entry.
            QTest::newRow("nine digits in every cell at " + at)
                << window
                << QStringList{u"123456789"_qs, u"987654321"_qs, u"-123456789"_qs, u"555555555"_qs};
            QTest::newRow("the lesson's first example at " + at)
                << window << QStringList{u"-4"_qs, u"7"_qs, u"-2"_qs, u"3"_qs};
            QTest::newRow("letters at " + at)
                << window << QStringList{u"أ + ب"_qs, u"أ − ب"_qs, u"أ − ب"_qs, u"أ + ب"_qs};
        }
    }
    void long_entries_fit_their_cells() {
        QFETCH(QSize, window);
        QFETCH(QStringList, cells);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<DeterminantsDialog>(parent);
        // Lifts the window's own minimum size, which could otherwise keep it from taking the exact
        // size asked for.
        w->setMinimumSize(0, 0);
        const QString unsized = qirvano::test_support::show_at(w.get(), window);
        QVERIFY2(unsized.isEmpty(), qPrintable(unsized));
        for (int i = 0; i < 4; ++i) w->cell(i)->setText(cells[i]);
        QTest::keyClick(w->cell(0), Qt::Key_Return);
        QVERIFY(w->solution());
        while (w->card_timer()->isActive()) w->card_timer()->fire();
        DeterminantBoard* board = w->board();
        // The value is the fifth rectangle counted below, so the board has to be at its last stage
        // before it is measured.
        QCOMPARE(board->stage(), 3);
        const QList<QRect> cell_rects = board->cell_rects();
        const QList<QRectF> written = board->written_rects();
        // Indexes 0 to 3 are the entries, in the order of cell_rects, and 4 is the value. The
        // count is checked first because the lines below index the list directly.
        QCOMPARE(written.size(), 5);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(QRectF(cell_rects[i]).contains(written[i]),
                     qPrintable(QStringLiteral("entry %1").arg(i)));
        QVERIFY(QRectF(board->rect()).contains(written[4]));
        // Starting j at i + 1 compares each pair once, 10 pairs for 5 rectangles, and never a
        // rectangle with itself.
        for (int i = 0; i < written.size(); ++i)
            for (int j = i + 1; j < written.size(); ++j)
                QVERIFY2(!written[i].intersects(written[j]),
                         qPrintable(QStringLiteral("%1 over %2").arg(i).arg(j)));
        // The picture's name takes the window size and the first two words of the row's name, such
        // as nine_digits. Rows that share those two words at one size would write to the same
        // name.
        save_screenshot(w.get(), QStringLiteral("determinant_%1_%2")
                                     .arg(window.width())
                                     .arg(QString::fromLatin1(QTest::currentDataTag())
                                              .section(u' ', 0, 1)
                                              .replace(u' ', u'_')));
    }

    // Compares the two readings through derivative_display, at the parser and without a window.
    // Both optionals are checked before they are dereferenced.
    void product_rule_pasted_with_marks() {
        const std::optional<math::Expr> pasted =
            parse_derivative_question(RLM + u"ص = س³(س + 2)²"_qs + RLM);
        const std::optional<math::Expr> typed = parse_derivative_question(u"ص = س³(س + 2)²"_qs);
        QVERIFY(pasted && typed);
        QCOMPARE(derivative_display(*pasted), derivative_display(*typed));
    }

    void product_rule_refusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString latin = u"اكتب الدالة بالحرف س، مثل: ص = س³(س + 2)²"_qs;
        QTest::newRow("Latin y and x") << u"y = x^2(x+1)"_qs << latin;
        QTest::newRow("a Latin word") << u"hello"_qs << latin;
        // The number stands directly before the letter, so its size has to be noticed even when it
        // is a coefficient and not the whole entry.
        QTest::newRow("exponent form too large")
            << u"ص = 1e999س"_qs << u"هذا العدد أكبر من أن يُحسب في الدرس؛ اكتب عددًا أصغر."_qs;
    }
    // The message is looked for inside the panel's HTML with isolates left in, so it has to appear
    // there as one unbroken run of text.
    void product_rule_refusals() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<DerivativeProductDialog>(parent);
        w->input()->setText(typed);
        w->solve_button()->click();
        QVERIFY(w->panel_html().contains(message));
    }

    // A root times a power is one power with a fractional exponent: its exponent is written
    // as one number, as on the solve page, never as a division of two terms.
    void product_rule_fractional_powers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The exponents add up: 1/2 + 2 = 5/2, and in the next row 1/2 + 1 = 3/2.
        QTest::newRow("a root times a square") << u"√س × س^2"_qs << u"س^(5/2)"_qs;
        QTest::newRow("a root times the unknown") << u"√س × س"_qs << u"س^(3/2)"_qs;
    }
    void product_rule_fractional_powers() {
        QFETCH(QString, typed);
        // This local hides the helper function shown() for the rest of the test, so the helper
        // cannot be called here by its short name.
        QFETCH(QString, shown);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<DerivativeProductDialog>(parent);
        w->input()->clear();
        test_support::type_keys(w->input(), typed);
        QTest::mouseClick(w->solve_button(), Qt::LeftButton);
        QVERIFY(w->solution());
        const QString panel = math_text::without_isolates(w->panel_html());
        QVERIFY2(panel.contains(shown), qPrintable(panel));
        // Finding the right form once is not enough, as another card could still write the
        // exponent as a division; this looks for that form anywhere in the panel.
        QVERIFY2(!panel.contains(u" ÷ 2)"_qs), qPrintable(panel));
    }

    // After "مثال 5" the voice tells the function on the input line, not the last solved.
    void product_rule_voice_tells_the_function_on_screen() {
        LessonNarration fakes;
        SettingsParent parent;
        // Set before the window is created, so the test does not depend on when the window reads
        // it.
        parent.settings.voice_enabled = true;
        auto w = open_window<DerivativeProductDialog>(parent);
        w->solve_button()->click();  // example 1
        QVERIFY(w->solution());
        w->example_buttons()[4]->click();
        // Shows that the example button has changed the input line. No solve follows, so the
        // solution worked out last is still the one for example 1, and the two functions differ
        // when the voice is asked for.
        QCOMPARE(w->input()->text(), DerivativeProductDialog::examples()[4]);
        w->voice_button()->click();
        QVERIFY(!fakes.batches.isEmpty());
        const QStringList expected = derivative_voice_lines(
            *solve_derivative_product(DerivativeProductDialog::examples()[4]));
        // Compares the last batch, as earlier steps may have recorded some of their own; the check
        // above makes sure there is one to take.
        QCOMPARE(fakes.batches.last(), expected);
    }

    void fraction_pasted_with_marks_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::newRow("marks around both") << RLM + u"٣"_qs + RLM << LRM + u"٤"_qs;
        // The non-joiner sits between two digits, and the text must still read as the single
        // number 12.
        QTest::newRow("joiner inside a number") << u"1\u200C2"_qs << u"8"_qs;
    }
    // Gives compute_fraction the raw text, then the same text already passed through
    // western_number_text. Equal results show that the calculation tidies its own input and does
    // not rely on the caller to do it.
    void fraction_pasted_with_marks() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        const FractionResult pasted = compute_fraction({{numerator, denominator}}, {});
        const FractionResult plain =
            compute_fraction({{math_text::western_number_text(numerator),
                               math_text::western_number_text(denominator)}},
                             {});
        QVERIFY(pasted.ok());
        QCOMPARE(pasted.first, plain.first);
        QCOMPARE(pasted.second, plain.second);
    }

    void fraction_refusals_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("hint");
        // The bracket at the end of the hint names the term, counted from 1, so field index 0 is
        // reported as الحد 1. The hint for a number that is too long carries no term.
        QTest::newRow("a Latin word")
            << u"hello"_qs
            << u"⚠️ اكتب المتغير بالحرف س أو ص، لا بالحروف اللاتينية (الحد 1)."_qs;
        // The field spaces a typed "e" as a letter ("1 e 999"): refused as one, never read
        // as 999 times e.
        QTest::newRow("exponent form typed key by key")
            << u"1e999"_qs
            << u"⚠️ اكتب المتغير بالحرف س أو ص، لا بالحروف اللاتينية (الحد 1)."_qs;
        QTest::newRow("four hundred digits")
            << QString(400, u'9')
            << u"⚠️ العدد طويل جدًا؛ اكتب عددًا من 15 رقمًا على الأكثر."_qs;
    }
    void fraction_refusals() {
        QFETCH(QString, numerator);
        QFETCH(QString, hint);
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<FractionCalculatorDialog>(parent);
        // The numerator is typed key by key, because the field changes what is typed as it goes;
        // setText could leave a different text to be judged.
        QLineEdit* field = w->entry()->numerator_field(0);
        field->setFocus();
        type_keys(field, numerator);
        w->solve_button()->click();
        QCOMPARE(shown(w->hint()), hint);
    }

    // The x of the calculator is its س; "1e3" is a thousand.
    void fraction_reads_x_and_exponent_form() {
        const FractionResult x = compute_fraction({{u"x"_qs, u"2"_qs}}, {});
        const FractionResult sin = compute_fraction({{u"س"_qs, u"2"_qs}}, {});
        QVERIFY(x.ok());
        QCOMPARE(x.first, sin.first);
        // Passed straight to the calculation, with no field to space out its letter, the exponent
        // form stays one number, unlike the same form typed in the refusals above.
        const FractionResult thousand = compute_fraction({{u"1e3"_qs, u"1"_qs}}, {});
        QVERIFY(thousand.ok());
        QCOMPARE(thousand.first, u"1000"_qs);
    }

    // 1/6 − 7/4 = −19/12: the minus stands in front of the result on screen, and the cell
    // line names the key in Arabic.
    void fraction_minus_in_front_of_the_result() {
        LessonNarration fakes;
        SettingsParent parent;
        auto w = open_window<FractionCalculatorDialog>(parent);
        QVERIFY(!w->cell_line()->text().contains(u"Enter"_qs));
        QVERIFY(w->cell_line()->text().contains(u"مفتاح الإدخال"_qs));
        w->entry()->numerator_field(0)->setFocus();
        type_keys(w->entry()->numerator_field(0), u"1"_qs);
        type_keys(w->entry()->denominator_field(0), u"6"_qs);
        // Brings in the second fraction before its operator and fields, at index 1, are used.
        w->second_button()->click();
        // The button is found by the position of its sign in FRACTION_OP_SYMS, so the buttons have
        // to stay in the order of that list.
        w->operator_buttons()[FRACTION_OP_SYMS.indexOf(u"-"_qs)]->click();
        type_keys(w->entry()->numerator_field(1), u"7"_qs);
        type_keys(w->entry()->denominator_field(1), u"4"_qs);
        w->solve_button()->click();
        // Kept with its isolates for the drawing check below; they are removed only for the plain
        // search for 19.
        const QString hint = w->hint()->text();
        QVERIFY2(math_text::without_isolates(hint).contains(u"19"_qs), qPrintable(hint));
        // Accepts either a hyphen or U+2212. indexOf gives −1 for the sign that is absent, so the
        // larger index is the sign present, and the result is negative only when neither is there.
        const qsizetype minus = std::max(hint.indexOf(u'-'), hint.indexOf(QChar(0x2212)));
        QVERIFY(minus >= 0);
        QVERIFY2(drawn_left_to_right(hint, {QString(hint[minus]), u"19"_qs}), qPrintable(hint));
        save_screenshot(w.get(), QStringLiteral("fraction_minus_nineteen_twelfths"));
    }
};

// A screen as large as the largest window looked at, so that no size is cut down to the
// platform's own small screen.
int main(int argc, char** argv) {
    // Constructed before the application, because Qt loads its platform and screens while
    // QApplication is being constructed.
    qirvano::test_support::OffscreenScreen screen(QStringLiteral("1920x1080"));
    QApplication app(argc, argv);
    TestAlgebraTyping test;
    // qExec returns the number of failed tests, so the process exits with zero only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}
#include "test_algebra_typing.moc"
