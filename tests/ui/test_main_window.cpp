// The main window's solve page: input box, keypad, solving through the real pipeline,
// Cancel, the export checks, history and the close policy.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QTextEdit>

#include "app/solve_worker.h"
#include "core/config.h"
#include "core/paths.h"
#include "database/db.h"
#include "main/startup.h"
#include "platform/credential_store.h"
#include "../support/drawn_text.h"
#include "../support/stuck_algebra.h"
#include "../support/typing.h"
#include "modal_catcher.h"
#include "services/pipeline.h"
#include "ui/lesson_lifecycle.h"
#include "ui/main_window.h"
#include "ui/mp4_export.h"
#include "ui/problem_input.h"
#include "ui/settings_dialog.h"
#include "ui/step_player.h"
#include "ui/widgets.h"
#include "voice/tts.h"

using namespace qirvano;

namespace {

// A thread that runs until asked to stop.
class SpinThread : public QThread {
protected:
    // Checks the interruption flag about every 2 ms. The thread has no other way out, so a test
    // that starts one relies on the window's teardown to request the stop.
    void run() override {
        while (!isInterruptionRequested()) msleep(2);
    }
};

// The base for the windows in these tests. Settings are taken by value, so a test may change its
// copy, such as the language, before it builds the window.
AppSettings quiet_settings() {
    AppSettings s;
    s.voice_enabled = false;  // no narration thread in these tests
    // Deliberately the theme the window does not keep: construction() can then show that the
    // window switches to dark and saves that, and does not just pass on what it was given.
    s.theme = "light";
    return s;
}

// Inserts through text cursors, not key events; typing as a keyboard does is the job of
// test_support::type_keys. The text goes in one character at a time because the box re-spaces
// after each change, and the caret has to survive every one of these rewrites.
void type_at_end(QTextEdit* edit, const QString& text) {
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    for (const QChar ch : text) {
        // The cursor is fetched anew for each character, since the box may have moved the caret
        // while re-spacing the last one. A cursor kept from before the loop could insert at an
        // outdated place.
        QTextCursor cur = edit->textCursor();
        cur.insertText(QString(ch));
        edit->setTextCursor(cur);
    }
}

// Returns the captions in display order. Layout entries that are not an InfoRow, spacers included,
// are skipped, so the result can be shorter than count() or empty. Callers therefore use value(0),
// which gives an empty string where [0] would assert.
QStringList row_keys(MainWindow& w) {
    QStringList keys;
    for (int i = 0; i < w.solution_rows()->count(); ++i)
        if (auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(i)->widget()))
            keys << row->key_label()->text();
    return keys;
}

// A credential store in memory that counts the entries asked for.
class CountingStore : public platform::CredentialBackend {
public:
    // Public so that a test can put a key in place, and look at it afterwards, without going
    // through read() and raising the count.
    QMap<QString, QString> entries;
    int reads = 0;
    platform::CredentialResult read(const QString& entry) override {
        // Counted before the lookup, so a request for a missing entry counts as well. A count of 0
        // thus means that nothing was asked for at all.
        ++reads;
        if (!entries.contains(entry)) return {platform::CredentialStatus::NotFound, {}, {}};
        return {platform::CredentialStatus::Ok, entries.value(entry), {}};
    }
    platform::CredentialResult write(const QString& entry, const QString& secret) override {
        entries.insert(entry, secret);
        return {platform::CredentialStatus::Ok, {}, {}};
    }
    platform::CredentialResult remove(const QString& entry) override {
        // QMap::remove returns the number of entries removed, so 0 becomes NotFound and a second
        // removal of the same entry reports that too.
        return {entries.remove(entry) ? platform::CredentialStatus::Ok
                                      : platform::CredentialStatus::NotFound,
                {}, {}};
    }
};

}  // namespace

// Most solves here run on a worker thread. A package arrives only while the event loop runs, hence
// the QTRY waits; their limit of 60 seconds is there for slow machines and is not an expected
// time. The slots share one settings file and one history database, so each should set up what it
// relies on and not count on an empty store.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    void construction() {
        MainWindow w(quiet_settings());
        QCOMPARE(w.settings.theme, QStringLiteral("dark"));
        QCOMPARE(AppSettings::load().theme, QStringLiteral("dark"));  // saved
        QCOMPARE(w.windowTitle(), QStringLiteral("QIRVANO"));
        QCOMPARE(w.minimumSize(), QSize(960, 620));
        QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
        // The window runs right to left, but the splitter is forced to left to right. That keeps
        // widget 0, the player panel, on the left; with the inherited direction the two sides
        // would swap.
        QCOMPARE(w.splitter()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(w.splitter()->widget(0), w.player_panel());
        QCOMPARE(w.splitter()->widget(1), (QWidget*)w.pages());
        // isVisibleTo() tells whether a widget would show if the window did. isVisible() would be
        // false for everything here, because the window is not shown in this test.
        QVERIFY(!w.player_panel()->isVisibleTo(&w));
        QCOMPARE(w.pages()->currentIndex(), 0);
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("اختر درسًا من قائمة الدروس"));
        QVERIFY(w.lifecycle_filter());
        QCOMPARE(w.lifecycle_filter()->parent(), &w);
        // Updates that were switched off while the window is built must be on again at the end, or
        // it would not repaint.
        QVERIFY(w.updatesEnabled());
        for (QPushButton* b : {w.theme_button(), w.language_button(), w.settings_button()})
            QCOMPARE(b->objectName(), QStringLiteral("SidebarItem"));
        QVERIFY(!w.theme_button()->isVisibleTo(&w));
        QVERIFY(!w.language_button()->isVisibleTo(&w));
        QVERIFY(w.settings_button()->isVisibleTo(&w));  // the one way to the settings
        QCOMPARE(w.theme_button()->text(), QStringLiteral("🌙 Dark"));
        QCOMPARE(w.language_button()->text(), QStringLiteral("🌐 English"));
        QCOMPARE(w.solve_button()->objectName(), QStringLiteral("PrimaryButton"));
        QCOMPARE(w.cancel_button()->objectName(), QStringLiteral("DangerButton"));
        QVERIFY(!w.understanding_card()->isVisibleTo(&w));
        QVERIFY(!w.solution_card()->isVisibleTo(&w));
    }

    void keypad() {
        MainWindow w(quiet_settings());
        // This is both the order on screen and the order of keypad_keys(). Four entries are
        // letters or signs of the Arabic script, and the minus is U+2212, not the hyphen of the
        // keyboard.
        const QStringList order{"(", ")", "+", "\u2212", "\u060C", "×", "÷", "√", "²", "³",
                                "^", "π", "≠", "≤",      "≥",      "±", "∞", "س", "ص", "ع"};
        QCOMPARE(w.keypad_keys().size(), 20);
        auto* grid = qobject_cast<QGridLayout*>(w.keypad_keys()[0]->parentWidget()->layout());
        for (int i = 0; i < 20; ++i) {
            QPushButton* key = w.keypad_keys()[i];
            QCOMPARE(key->text(), order[i]);
            QCOMPARE(key->toolTip(), QStringLiteral("إدراج ") + order[i]);
            QCOMPARE(key->property("insert_symbol").toString(), order[i]);
            QCOMPARE(key->size(), QSize(36, 32));
            // A key that took the focus would pull it away from the input box on every click.
            QCOMPARE(key->focusPolicy(), Qt::NoFocus);
            int row, col, rs, cs;
            grid->getItemPosition(grid->indexOf(key), &row, &col, &rs, &cs);
            // Ten keys to a row: key 13, "≤", belongs in row 1, column 3.
            QCOMPARE(row, i / 10);
            QCOMPARE(col, i % 10);
        }
        // Translucent accents keep their hue (an eight-digit colour would read alpha first).
        QVERIFY(w.keypad_keys()[3]->styleSheet().contains(
            QStringLiteral("border:1px solid rgba(255,123,147,153)")));
        QVERIFY(w.keypad_keys()[3]->styleSheet().contains(
            QStringLiteral("background:rgba(255,123,147,40)")));

        // A key inserts at the caret, and the insertion is re-spaced.
        w.input()->setPlainText(QStringLiteral("2س"));
        // setPlainText() does not leave the caret at the end, so it is moved there; otherwise the
        // plus could land in front of the 2.
        w.input()->moveCursor(QTextCursor::End);
        w.key_for("+")->click();
        QCOMPARE(w.input()->toPlainText(), QStringLiteral("2 س +"));
    }

    // The rows set out the rules. Blanks go around operators and brackets and between a number and
    // a letter, while an exponent stays attached to its base and "->" stays one sign. Letters that
    // can be variables are not split off inside a word. Leading and doubled blanks go, but one
    // typed at the end stays, or the next word could not be started.
    void problem_box_respacing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("gcf");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and a variable") << "2س+1" << false << "2 س + 1";
        QTest::newRow("brackets") << "(س+1)" << false << "( س + 1 )";
        QTest::newRow("spaces collapse") << "  2  +  3" << false << "2 + 3";
        QTest::newRow("a blank typed at the end stays") << "مساحة " << false << "مساحة ";
        QTest::newRow("word with a variable letter first") << "عمر" << false << "عمر";
        QTest::newRow("word of variable letters") << "سعر" << false << "سعر";
        QTest::newRow("word after a variable letter") << "عددان" << false << "عددان";
        QTest::newRow("shadda stays on its letter") << "بسّطه 2س+4س" << false << "بسّطه 2 س + 4 س";
        QTest::newRow("single letter with a shadda") << "سّ+1" << false << "سّ + 1";
        QTest::newRow("arrow of a limit") << "نهاية (س^2-1)÷(س-1) عندما س->1" << false
                                          << "نهاية ( س^2 - 1 ) ÷ ( س - 1 ) عندما س -> 1";
        QTest::newRow("word problem")
            << "عمر أحمد 12سنة وعمر أخيه ضعف عمره" << false << "عمر أحمد 12 سنة وعمر أخيه ضعف عمره";
        // Only the gcf mode treats neighbouring letters as a product and splits them: "6أب"
        // becomes "6 أ ب". Elsewhere the same letters could be a word and stay together.
        QTest::newRow("gcf splits glued letters") << "6أب، 9ب" << true << "6 أ ب ، 9 ب";
        QTest::newRow("already spaced stays") << "2 س + 1" << false << "2 س + 1";
        QTest::newRow("dotted abbreviation stays whole")
            << "أوجد ق.م.أ للحدود 4س²" << false << "أوجد ق.م.أ للحدود 4 س²";
    }
    void problem_box_respacing() {
        QFETCH(QString, typed);
        QFETCH(bool, gcf);
        QFETCH(QString, shown);
        // The function is checked on its own first and then through the box, so a failure tells
        // whether the rule or its use in the widget is wrong.
        QCOMPARE(respace_problem_text(typed, gcf), shown);
        MainWindow w(quiet_settings());
        // The lesson has to be set before the text, because the box re-spaces as the text comes in
        // and needs to know the mode by then.
        if (gcf) w.set_current_lesson(QStringLiteral("gcf"));
        w.input()->setPlainText(typed);
        QCOMPARE(w.input()->toPlainText(), shown);
        // Re-spacing rewrites the text, and the centred alignment must survive that.
        QCOMPARE(w.input()->alignment(), Qt::AlignHCenter);
    }

    // Every prefix and suffix of the table's inputs: only spaces change, a second pass
    // changes nothing, and the caret mapping stays inside the text.
    void problem_box_respacing_only_moves_spaces() {
        QFETCH(QString, typed);
        QFETCH(bool, gcf);
        // The calls below use the default mode, so rows meant for the gcf mode are passed over.
        if (gcf) return;
        auto bare = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        // Cutting by code point keeps a character outside the 16-bit range whole; cutting the
        // QString by index could split its surrogate pair.
        const QList<uint> cps = typed.toUcs4();
        // The end is included, so the cuts run from an empty prefix with the whole text behind it
        // to the whole text with an empty suffix. "2س+1" has 4 characters, which gives 5 cuts and
        // 10 parts.
        for (qsizetype i = 0; i <= cps.size(); ++i) {
            for (const QString& part :
                 {QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), i),
                  QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + i,
                                    cps.size() - i)}) {
                const QString once = respace_problem_text(part);
                QCOMPARE(bare(once), bare(part));
                // The box runs this on text it has already spaced, with each new character. A
                // result that changed on a second pass would make blanks wander or pile up while
                // the pupil types.
                QCOMPARE(respace_problem_text(once), once);
            }
        }
    }
    // Qt Test looks for the rows under the slot's own name plus _data, so this passes on the table
    // of the other test.
    void problem_box_respacing_only_moves_spaces_data() { problem_box_respacing_data(); }

    // What the box shows solves as the typed text itself does.
    void respaced_text_solves_like_the_typed_text_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("ages") << "عمر الأب ضعف عمر الابن ومجموع عمريهما 30";
        QTest::newRow("two numbers") << "عددان مجموعهما 20 والفرق بينهما 4";
        QTest::newRow("simplify with a shadda") << "بسّطه 2س+3س";
        QTest::newRow("limit") << "نهاية (س^2-1)/(س-1) عندما س->1";
        QTest::newRow("equation") << "2س+3=11";
    }
    void respaced_text_solves_like_the_typed_text() {
        QFETCH(QString, typed);
        const QString shown = respace_problem_text(typed);
        services::SolvePipeline pipeline;
        const SolvePackage direct = pipeline.solve(typed);
        const SolvePackage boxed = pipeline.solve(shown);
        // The typed text must solve by itself first. Otherwise two equal failures would count as
        // agreement.
        QCOMPARE(direct.status, QStringLiteral("ready"));
        QCOMPARE(boxed.status, direct.status);
        QCOMPARE(boxed.message, direct.message);
        QCOMPARE(boxed.solution.has_value(), direct.solution.has_value());
        if (direct.solution) {
            QCOMPARE(boxed.solution->problem_type, direct.solution->problem_type);
            QCOMPARE(boxed.solution->sub_type, direct.solution->sub_type);
            QCOMPARE(boxed.solution->final_answer, direct.solution->final_answer);
        }
    }

    void caret_follows_the_typed_character() {
        MainWindow w(quiet_settings());
        type_at_end(w.input(), QStringLiteral("2س+1"));
        QCOMPARE(w.input()->toPlainText(), QStringLiteral("2 س + 1"));
        // Four characters were typed, but the caret stands at 7, the end of "2 س + 1". It counts
        // the blanks that re-spacing put in.
        QCOMPARE(w.input()->textCursor().position(), 7);
        // Typing in the middle: the caret stays behind the character typed.
        QTextCursor c = w.input()->textCursor();
        c.setPosition(1);  // after "2"
        w.input()->setTextCursor(c);
        QTextCursor ins = w.input()->textCursor();
        ins.insertText(QStringLiteral("5"));
        QCOMPARE(w.input()->toPlainText(), QStringLiteral("25 س + 1"));
        // The 5 joins the 2 to make 25, so no blank comes between them and the caret moves from 1
        // to 2.
        QCOMPARE(w.input()->textCursor().position(), 2);
    }

    // One key event per character, blanks included, as a keyboard types: the words stay apart
    // while the box re-spaces, and the typed problem solves as the pasted one does.
    void typed_key_by_key_solves_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("geometry") << u"مساحة دائرة نصف قطرها 5"_qs << u"مساحة دائرة نصف قطرها 5"_qs;
        QTest::newRow("calculus") << u"مشتقة س^3 + 2س"_qs << u"مشتقة س^3 + 2 س"_qs;
        QTest::newRow("word problem") << u"عمر الأب ضعف عمر الابن ومجموع عمريهما 30"_qs
                                      << u"عمر الأب ضعف عمر الابن ومجموع عمريهما 30"_qs;
        QTest::newRow("statistics")
            << u"الوسط الحسابي للأعداد 2، 4، 6"_qs << u"الوسط الحسابي للأعداد 2 ، 4 ، 6"_qs;
        QTest::newRow("limit") << u"نهاية (س^2-1)/(س-1) عندما س->1"_qs
                               << u"نهاية ( س^2 - 1 ) / ( س - 1 ) عندما س -> 1"_qs;
        QTest::newRow("integral") << u"تكامل 3س² من 0 إلى 2"_qs << u"تكامل 3 س² من 0 إلى 2"_qs;
    }
    void typed_key_by_key_solves() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MainWindow w(quiet_settings());
        // The keys go to the box on the solve page, so that page is brought up first, as a pupil
        // would.
        w._go_to_solve();
        test_support::type_keys(w.input(), typed);
        QCOMPARE(w.input()->toPlainText(), shown);
        // After the last key the caret has to be at the very end. If it fell behind during one
        // rewrite, the following characters would have gone to the wrong place.
        QCOMPARE(w.input()->textCursor().position(), w.input()->toPlainText().size());
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        // The comparison solve runs directly on this thread with the raw text, without window or
        // box, so a difference can only come from the typing.
        const SolvePackage pasted = services::SolvePipeline().solve(typed);
        QVERIFY2(w.current_package()->status == u"ready", qPrintable(w.current_package()->message));
        QCOMPARE(w.current_package()->solution->final_answer, pasted.solution->final_answer);
    }

    // A blank typed in the middle of a word splits it and the caret stays behind the blank.
    void blank_typed_inside_the_text_keeps_the_caret() {
        MainWindow w(quiet_settings());
        test_support::type_keys(w.input(), u"مساحةدائرة"_qs);
        QTextCursor c = w.input()->textCursor();
        // Position 5 is right after the fifth letter, where the first word ends. The blank goes
        // there and the caret must follow it to 6; staying at 5 would put the next character in
        // front of the blank.
        c.setPosition(5);
        w.input()->setTextCursor(c);
        test_support::type_keys(w.input(), u" "_qs);
        QCOMPARE(w.input()->toPlainText(), u"مساحة دائرة"_qs);
        QCOMPARE(w.input()->textCursor().position(), 6);
    }

    void empty_input_starts_nothing_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("arabic") << "ar"
                                << "تنبيه"
                                << "الرجاء إدخال مسألة";
        QTest::newRow("english") << "en"
                                 << "Notice"
                                 << "Please enter a problem";
    }
    void empty_input_starts_nothing() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        AppSettings s = quiet_settings();
        s.language = language;
        MainWindow w(s);
        ModalCatcher catcher;
        // Blanks and a line break only: the box is not empty, yet this has to count as no problem
        // at all.
        w.input()->setPlainText(QStringLiteral("   \n  "));
        w.solve_button()->click();
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, title);
        QCOMPARE(catcher.boxes[0].text, text);
        // The refusal must come before any state changes: no worker exists and the button stays
        // usable, so the pupil can go straight on.
        QVERIFY(!w.current_worker());
        QVERIFY(w.solve_button()->isEnabled());
    }

    void solve_with_the_pipeline() {
        MainWindow w(quiet_settings());
        w._on_lesson_clicked(QStringLiteral("المعادلات"));
        w.input()->setPlainText(QStringLiteral("2س + 3 = 11"));
        w.solve_button()->click();
        QVERIFY(w.current_worker());
        // The lesson clicked above decides the hint the worker gets. The text alone does not carry
        // it.
        QCOMPARE(w.current_worker()->problem_type_hint(), QStringLiteral("multi_step_equations"));
        // These states are read right after the click, before the event loop runs again, so the
        // solve cannot have reported back yet.
        QVERIFY(!w.solve_button()->isEnabled());
        QVERIFY(!w.input()->isEnabled());
        QVERIFY(w.cancel_button()->isEnabled());
        QCOMPARE(w.solve_button()->text(), QStringLiteral("⏳ جاري…"));

        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        const SolvePackage& p = *w.current_package();
        QCOMPARE(p.status, QStringLiteral("ready"));
        QVERIFY(p.solution && p.solution->solved);
        QVERIFY(w.solve_button()->isEnabled());
        QCOMPARE(w.solve_button()->text(), QStringLiteral("🧮 حل وشرح"));
        QCOMPARE(w.status_label()->text(), QStringLiteral("✅ جاهز — شاهد الشرح في المشغل"));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("✅ جاهز — شاهد الشرح في المشغل"));
        QVERIFY(w.understanding_card()->isVisibleTo(&w));
        QVERIFY(w.solution_card()->isVisibleTo(&w));
        // Labels can hold invisible direction marks that keep formulas in order inside Arabic
        // text. read_as_shown gives the text without them, so the expected string can be written
        // plainly.
        QCOMPARE(test_support::read_as_shown(w.understanding_label()->text()),
                 QStringLiteral("النوع: جبر\nالتعبير الرياضي: 2س + 3 = 11"));
        QCOMPARE(row_keys(w).value(0), QStringLiteral("الإجابة النهائية"));
        QCOMPARE(w.timeline()->items().size(), p.solution->steps.size());
        QVERIFY(!w.player()->frames().isEmpty());

        // Timeline and player stay in step.
        emit w.timeline()->step_clicked(2);
        // Steps are numbered from 1 but rows from 0, so step 2 is row 1. A click in the timeline
        // has to move the player and mark the row as well.
        QCOMPARE(w.player()->frames()[w.player()->current_frame()].step_index, 2);
        QCOMPARE(w.timeline()->selected(), 1);
        // Step 0 belongs to no row in the timeline, so the mark stays on row 1.
        emit w.player()->step_changed(0);
        QCOMPARE(w.timeline()->selected(), 1);

        // Export when the kept package has a solution but the player has no frames.
        ModalCatcher catcher;
        // This empties the player but keeps the package, so the export has to look at the frames
        // and not only at whether a solution exists. The text differs from the one for no package
        // at all, see no_package_export_message.
        w.player()->clear();
        w._on_export_video();
        const QString missing =
            QStringLiteral("لا توجد خطوات شرح جاهزة للتصدير. اعرض الحل أولًا ثم أعد المحاولة.");
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("تنبيه"));
        QCOMPARE(catcher.boxes[0].text, missing);
        QCOMPARE(w.status_label()->text(), QStringLiteral("⚠️ ") + missing);
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("⚠️ ") + missing);
        // The same while a new solve runs (it cleared the player).
        w.input()->setPlainText(QStringLiteral("س + 1 = 2"));
        w.solve_button()->click();
        w._on_export_video();
        QCOMPARE(catcher.boxes.size(), 2);
        QCOMPARE(catcher.boxes[1].text, missing);
        // Lets the second solve finish before the window goes out of scope.
        QTRY_VERIFY_WITH_TIMEOUT(w.solve_button()->isEnabled(), 60000);
    }

    // A failed solve leaves nothing of the previous problem on the page, and its message
    // quotes what the pupil typed.
    void failed_solve_clears_the_page() {
        MainWindow w(quiet_settings());
        w._go_to_solve();
        test_support::type_keys(w.input(), u"2س + 3 = 11"_qs);
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QVERIFY(!w.timeline()->items().isEmpty());
        // type_keys types at the caret, so the old problem has to go first, or the new one would
        // be added to it.
        w.input()->clear();
        test_support::type_keys(w.input(), u"مشتقة مرحبا س"_qs);
        w.solve_button()->click();
        // The first solve has already left a package, so waiting for one would not show that the
        // second solve is over. The button becoming usable again does.
        QTRY_VERIFY_WITH_TIMEOUT(w.solve_button()->isEnabled(), 60000);
        QCOMPARE(w.current_package()->status, QStringLiteral("error"));
        QCOMPARE(test_support::read_as_shown(w.status_label()->text()),
                 u"❌ تعذر تحليل التعبير: مشتقة مرحبا س"_qs);
        QCOMPARE(w.statusBar()->currentMessage(), u"تعذر تحليل التعبير: مشتقة مرحبا س"_qs);
        QVERIFY(!w.understanding_card()->isVisibleTo(&w));
        QVERIFY(!w.solution_card()->isVisibleTo(&w));
        QCOMPARE(w.timeline()->items().size(), 0);
        // The cards, the timeline and the player are separate places that each held the previous
        // solution. All have to be emptied, or the old steps would stand next to the new error.
        QVERIFY(w.player()->frames().isEmpty());
        QVERIFY(w.player()->visible_view()->toPlainText().trimmed().isEmpty());
        emit w.timeline()->step_clicked(1);  // nothing to jump to
        ModalCatcher catcher;
        w._on_export_video();
        // value(0) gives an empty box if none was caught, so the comparison fails cleanly and does
        // not read past the list.
        QCOMPARE(catcher.boxes.value(0).text,
                 QStringLiteral("لا توجد خطوات شرح جاهزة للتصدير. اعرض الحل أولًا ثم أعد المحاولة."));
    }

    void cancel_forgets_the_solve() {
        MainWindow w(quiet_settings());
        w._go_to_solve();
        w.input()->setPlainText(QStringLiteral("س + 3 = 9"));
        w.solve_button()->click();
        // A QPointer, because the worker deletes itself some time after Cancel. A plain pointer
        // would dangle, while this one turns null and so also shows when the worker has gone.
        QPointer<SolveWorker> first = w.current_worker();
        w.cancel_button()->click();
        QVERIFY(!w.current_worker());
        QVERIFY(w.solve_button()->isEnabled());
        QCOMPARE(w.input()->toPlainText(), QString());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("جاهز — اكتب مسألة جديدة"));
        // A new problem can be solved at once; the old worker's report is dropped.
        w.input()->setPlainText(QStringLiteral("س + 1 = 2"));
        w.solve_button()->click();
        // Still right if the first worker is already deleted: first.data() is then null, which
        // differs from any live worker, even one placed at the same address.
        QVERIFY(w.current_worker() && w.current_worker() != first.data());
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!first, 60000);  // ended and deleted itself
        QVERIFY(w.current_package()->solution);
        // The cancelled problem contains a 9 and the new one does not. A late report from the old
        // worker would show up here.
        QCOMPARE(w.current_package()->solution->problem.contains(QStringLiteral("9")), false);
    }

    // Cancel during a solve stuck in the algebra library: the solve's thread ends at once
    // (its computation's worker process is ended) and nothing of it reaches the page.
    void cancel_stops_a_stuck_solve() {
        // A limit that cut the call short would end the solve without Cancel and hide what is
        // being tested, so it is set well above the length of the run.
        const test::CallLimit limit(120000);  // the factoring would run for ~45 s
        MainWindow w(quiet_settings());
        w._go_to_solve();
        test_support::type_keys(w.input(), QStringLiteral("حلل ") + test::stuck_factor_expression());
        w.solve_button()->click();
        QPointer<SolveWorker> worker = w.current_worker();
        QVERIFY(worker);
        // Waits until the computation is really under way and returns the id of its process.
        // Cancelling earlier could hit a solve that has not reached the stuck call; 0 means that
        // no such call was seen.
        const long long busy = test::wait_for_long_call();
        QVERIFY(busy != 0);
        QVERIFY(worker->isRunning());
        QElapsedTimer timer;
        timer.start();
        w.cancel_button()->click();
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("جاهز — اكتب مسألة جديدة"));
        // Ended and deleted itself; generous for a loaded machine (a few hundredths of a
        // second here).
        QTRY_VERIFY_WITH_TIMEOUT(!worker, 5000);
        qInfo("the cancelled solve's thread ended within %lld ms",
              static_cast<long long>(timer.elapsed()));
        // The end of the thread is not enough: the process doing the computation must be gone too,
        // or it would go on using the processor after Cancel.
        QVERIFY(!test::process_exists(busy));
        // Gives a report that was already queued the chance to arrive, so the checks below would
        // notice it.
        QTest::qWait(50);
        QVERIFY(!w.current_package());
        QVERIFY(w.status_label()->text().isEmpty());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("جاهز — اكتب مسألة جديدة"));
    }

    void export_from_the_window() {
        MainWindow w(quiet_settings());
        w._go_to_solve();
        w.input()->setPlainText(QStringLiteral("س + 3 = 9"));
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        Mp4ExportConfig* config = mp4_export_config(w.player());
        // Without a voice engine the export makes a silent video, so the test needs no speech
        // output.
        config->voice_engine = [] { return std::unique_ptr<voice::VoiceEngine>(); };
        QStringList seen_status;
        // Stands in for the ffmpeg run. The output path is the last argument, and a file has to be
        // written there, since the test looks for it afterwards. The result says that the process
        // started and ended with code 0. The status is noted here because this runs in the middle
        // of the export, the only moment at which "in progress" can be seen.
        config->run_process = [&](const QString&, const QStringList& args) {
            seen_status << w.status_label()->text();
            if (!w.exporting()) seen_status << QStringLiteral("not exporting");
            QFile out(args.last());
            out.open(QIODevice::WriteOnly);
            out.write("video");
            return ProcessResult{true, 0, {}};
        };
        w._on_export_video();
        QVERIFY(!w.exporting());
        // Exactly one entry means one ffmpeg run with exporting() true. Had it been false, "not
        // exporting" would have been added as a second entry.
        QCOMPARE(seen_status.size(), 1);
        QVERIFY(seen_status[0].startsWith(QStringLiteral("🎬 جاري إنشاء الفيديو…")));
        const QString first = w.statusBar()->currentMessage();
        // The path keeps its own order inside the Arabic sentence: it stands isolated.
        QVERIFY(first.contains(u'\u2066' + paths::export_dir()));
        const QString shown_first = test_support::read_as_shown(first);
        QVERIFY(shown_first.startsWith(QStringLiteral("✅ تم التصدير: ") + paths::export_dir()));
        QVERIFY(test_support::read_as_shown(w.status_label()->text())
                    .startsWith(QStringLiteral("✅ تم التصدير: dunevale_")));
        // The status bar holds the full path and the label only the file name, so the path for the
        // disk checks is cut from the status bar, after the isolating marks are taken out.
        const QString first_path = shown_first.mid(QStringLiteral("✅ تم التصدير: ").size());
        QVERIFY(QFileInfo::exists(first_path));
        // A second export in the same second gets a name of its own.
        w._on_export_video();
        const QString second_path = test_support::read_as_shown(w.statusBar()->currentMessage())
                                        .mid(QStringLiteral("✅ تم التصدير: ").size());
        QVERIFY(second_path != first_path);
        QVERIFY(QFileInfo::exists(first_path) && QFileInfo::exists(second_path));
        // Both files lie in the real export folder of this run and would stay there after the
        // test.
        QFile::remove(first_path);
        QFile::remove(second_path);

        config->run_process = [](const QString&, const QStringList&) {
            // The process started but ended with code 1 and some output. The pupil sees only a
            // general message, while the output "broken" goes to the log, which is read below.
            return ProcessResult{true, 1, QByteArray("broken")};
        };
        ModalCatcher catcher;
        w._on_export_video();
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("فشل التصدير"));
        QCOMPARE(catcher.boxes[0].text,
                 QStringLiteral("تعذر إنشاء الفيديو. أعد عرض الحل ثم حاول التصدير مرة أخرى."));
        QCOMPARE(catcher.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(w.status_label()->text(), QStringLiteral("⚠️ ") + catcher.boxes[0].text);
        const QString log = [] {
            QFile f(paths::log_dir() + QStringLiteral("/app.log"));
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll());
        }();
        QVERIFY(log.contains(QStringLiteral("Export failed: ffmpeg failed: broken")));
    }

    void no_package_export_message() {
        MainWindow w(quiet_settings());
        // Installed before the call, because the notice is modal and would hold up the test.
        ModalCatcher catcher;
        w._on_export_video();
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].title, QStringLiteral("تنبيه"));
        QCOMPARE(catcher.boxes[0].text, QStringLiteral("لم يتم حل أي مسألة بعد"));
    }

    void history_list() {
        Database& db = get_db();
        // 70 letters without a blank, so the row cannot fit by wrapping at a word and has to be
        // cut.
        const QString long_text = QString(70, QChar(u'س'));
        db.save_solution(QStringLiteral("س + 3 = 9"), "ar", "algebra", "x+3=9", "{}", "[]", "6");
        const qint64 newest = db.save_solution(long_text, "ar", "algebra", "x", "{}", "[]", "");
        MainWindow w(quiet_settings());
        QListWidget* list = w.history_list();
        // The note panel plus the two rows just saved. There may be more, because other tests save
        // to the same database, so only the top places are checked by index.
        QVERIFY(list->count() >= 3);
        // Row 0 is a panel and not an entry: it has no flags, so it cannot be selected, and shows
        // a widget of its own. The newest entry follows at row 1.
        QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(list->item(0)->sizeHint().height(), 575);
        QCOMPARE(list->itemWidget(list->item(0))->objectName(), QStringLiteral("SidebarNote"));
        // A row wider than the sidebar is cut with "…" and holds the whole text in its tooltip.
        QVERIFY(list->item(1)->text().endsWith(QStringLiteral("…")));
        QVERIFY(list->item(1)->text().size() < long_text.size());
        QCOMPARE(test_support::read_as_shown(list->item(1)->toolTip()), long_text);
        QVERIFY(list->fontMetrics().horizontalAdvance(list->item(1)->text()) <= 240);
        // The row carries the database id. Its text cannot serve to find the entry, since it may
        // be cut.
        QCOMPARE(list->item(1)->data(Qt::UserRole).toLongLong(), newest);
        QCOMPARE(list->item(2)->text(), QStringLiteral("س + 3 = 9"));

        // The note panel is ignored; an entry solves its stored text in the current lesson.
        emit list->itemClicked(list->item(0));
        QCOMPARE(w.pages()->currentIndex(), 0);
        // The lesson is chosen before the entry is clicked, and the click has to keep it: the
        // worker gets "factor" as its hint although the entry was saved without any lesson.
        w._on_lesson_clicked(QStringLiteral("التحليل"));
        emit list->itemClicked(list->item(2));
        QCOMPARE(w.pages()->currentIndex(), 1);
        QVERIFY(w.current_worker());
        QCOMPARE(w.current_worker()->text(), QStringLiteral("س + 3 = 9"));
        QCOMPARE(w.current_worker()->problem_type_hint(), QStringLiteral("factor"));
        QCOMPARE(w.current_lesson(), QStringLiteral("factor"));
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
    }

    void history_entry_from_the_catalogue_has_no_lesson() {
        get_db().save_solution(QStringLiteral("س + 1 = 4"), "ar", "algebra", "x+1=4", "{}", "[]",
                               "3");
        MainWindow w(quiet_settings());
        emit w.history_list()->itemClicked(w.history_list()->item(1));
        QCOMPARE(w.pages()->currentIndex(), 1);
        // No lesson was opened before the click, so there is no hint to pass on, and the labels
        // for hint and lesson title stay hidden.
        QCOMPARE(w.current_worker()->problem_type_hint(), QString());
        QVERIFY(!w.hint_label()->isVisibleTo(&w));
        QVERIFY(!w.lesson_title_label()->isVisibleTo(&w));
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QVERIFY(w.close());  // no lesson: the window closes
    }

    void language_switch() {
        MainWindow w(quiet_settings());
        w.language_button()->click();
        QCOMPARE(w.settings.language, QStringLiteral("en"));
        // Loading the settings anew shows that the switch was saved at once and not only when the
        // window closes.
        QCOMPARE(AppSettings::load().language, QStringLiteral("en"));
        QCOMPARE(w.language_button()->text(), QStringLiteral("🌐 العربية"));
        QCOMPARE(w.solve_button()->text(), QStringLiteral("🧮 Solve & Explain"));
        QCOMPARE(w.cancel_button()->text(), QStringLiteral("❌ Cancel"));
        QCOMPARE(w.export_button()->text(), QStringLiteral("📹 Export Video"));
        QCOMPARE(w.settings_button()->text(), QStringLiteral("⚙️ Settings"));
        w._go_to_solve();
        w.input()->setPlainText(QStringLiteral("س + 1 = 2"));
        w.solve_button()->click();
        // The texts set during a solve have to follow the new language too, and not only those
        // exchanged at the moment of the switch.
        QCOMPARE(w.solve_button()->text(), QStringLiteral("⏳ Working…"));
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QVERIFY(w.understanding_label()->text().startsWith(QStringLiteral("Type: ")));
        QCOMPARE(row_keys(w).value(0), QStringLiteral("Final Answer"));
        w.language_button()->click();
        QCOMPARE(w.settings.language, QStringLiteral("ar"));
    }

    // Each playback button shows its text whole in the face the application's sheet draws it
    // with, under the program's own application font, before and while the steps play.
    void player_buttons_show_their_texts_whole() {
        const QFont before = QApplication::font();
        // The font applies to the whole application, so the guard puts the old one back even when
        // a check fails and leaves the slot early.
        const auto font_back = qScopeGuard([&] { QApplication::setFont(before); });
        QVERIFY(apply_arabic_font(*qApp));
        MainWindow w(quiet_settings());
        // The window is shown so that style and layout are applied; the button sizes measured
        // below would not be the final ones otherwise.
        w.show();
        Solution sol("x + 1 = 3", "algebra", "quadratic");
        sol.steps = {SolutionStep(1, "x + 1 = 3", "subtract", "1", "", "x = 2")};
        sol.final_answer = "x = 2";
        StepPlayer* player = w.player();
        player->load_solution(sol);
        player->set_enabled(true);
        // Compares the width of the text in the button's own font with the room the style leaves
        // inside frame and padding. A failed check returns only from this lambda; the failure is
        // still recorded, while the test runs on to the playing state.
        const auto check_whole = [&](const QString& when) {
            for (QPushButton* b : player->playback_buttons()) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                const QRect room =
                    b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
                const int needed = b->fontMetrics().horizontalAdvance(b->text());
                QVERIFY2(needed <= room.width(),
                         qPrintable(QStringLiteral("%1: %2 needs %3 px, has %4")
                                        .arg(when, b->text())
                                        .arg(needed)
                                        .arg(room.width())));
            }
        };
        check_whole(QStringLiteral("stopped"));
        // Measured again while playing, because the texts on the buttons can change with the state
        // and a longer one might no longer fit.
        player->play();
        check_whole(QStringLiteral("playing"));
        player->stop();
    }

    void theme_is_always_dark() {
        MainWindow w(quiet_settings());
        // The button has no effect on the theme even when it is clicked directly, which matters
        // because it is hidden but still connected to the window.
        w.theme_button()->click();
        QCOMPARE(w.settings.theme, QStringLiteral("dark"));
        QCOMPARE(w.theme_button()->text(), QStringLiteral("🌙 Dark"));
    }

    void quitting_with_running_threads_does_not_abort() {
        // On the heap, so that the test decides when the window is destroyed and can check what is
        // left afterwards.
        auto* w = new MainWindow(quiet_settings());
        w->_go_to_solve();
        w->input()->setPlainText(QStringLiteral("س² + 5س + 6 = 0"));
        w->solve_button()->click();
        QPointer<SolveWorker> worker = w->current_worker();
        QVERIFY(worker);
        // A lesson window's narration thread, still busy when the program quits.
        auto* lesson = new QDialog(w);
        auto* narration = new SpinThread;
        // The lesson is not closed here, so the close policy has no part in this. Destroying the
        // window alone has to deal with threads further down in its tree.
        narration->setParent(lesson);
        narration->start();
        QPointer<QThread> guarded(narration);
        delete w;  // destroying a running thread would abort the process here
        // The pointer turns null only once the worker is deleted, not when its thread merely ends.
        // Both threads therefore have to stop and also clean up after themselves with no window
        // left to do it.
        QTRY_VERIFY_WITH_TIMEOUT(!worker, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!guarded, 10000);  // asked to stop, ended, deleted itself
    }

    // The program starts without asking the credential store for the API keys. The window's
    // first save leaves the stored key where it is, and the settings dialog, once opened,
    // shows it.
    void stored_key_shows_when_the_settings_open() {
        CountingStore store;
        store.entries.insert(QStringLiteral("deepseek_api_key"), QStringLiteral("sk-stored"));
        platform::set_credential_store(&store);
        // Declared after the store, so it runs before the store is destroyed and no pointer to a
        // dead object stays behind. The window comes later still and is gone by the time the guard
        // runs.
        const auto back = qScopeGuard([] { platform::set_credential_store(nullptr); });
        AppSettings started = AppSettings::load_leaving_keys_in_store();
        started.voice_enabled = false;
        MainWindow w(started);
        // The window has already saved its settings once by now. Neither loading nor that save may
        // have asked for a key, and the check below shows that the save did not overwrite the
        // stored key with an empty one.
        QCOMPARE(store.reads, 0);
        QCOMPARE(store.entries.value(QStringLiteral("deepseek_api_key")), u"sk-stored"_qs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A value no field would hold, so a dialog that did not open can be told from one that
        // opened with an empty field.
        QString shown = QStringLiteral("(no dialog)");
        // Queued before the click, because the click does not return until the modal dialog
        // closes. The call then runs in the dialog's own event loop, reads the field and closes
        // it.
        QTimer::singleShot(0, &w, [&] {
            if (auto* d = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget())) {
                shown = d->deepseek_edit()->text();
                d->reject();
            }
        });
        QTest::mouseClick(w.settings_button(), Qt::LeftButton);
        QCOMPARE(shown, u"sk-stored"_qs);
        // The dialog was left with reject(), so looking at the key must not have changed the
        // stored one.
        QCOMPARE(store.entries.value(QStringLiteral("deepseek_api_key")), u"sk-stored"_qs);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
