// The ratios, compound angles and single-ratio windows in the running program, at a laptop
// and a full-HD screen size: each opens from its catalogue card without an error box, right to
// left, takes what a pupil types key by key, narrates with the main window's settings, and
// leaves nothing running after its close.
#include <QAbstractAnimation>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <functional>

#include "core/config.h"
#include "lessons/compound_angles/compound_angles_dialog.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/lesson_windows.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/narrated_line_schedule.h"
#include "lessons/trig_common/painted_text.h"
#include "lessons/trig_ratios/trig_ratios_dialog.h"
#include "lessons/unique_trig_ratios/unique_trig_ratios_dialog.h"
#include "support/catalogue.h"
#include "support/lesson_driving.h"
#include "support/lesson_narration.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

using namespace qirvano;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

using PupilSteps = std::function<void(QDialog*, LessonNarration&)>;

// Clears the field first so that text from an earlier step does not run into the new question,
// then sends the text as key presses, which passes through the field's own input handling.
void type_into(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    type_keys(field, text);
}

// Every part of the window's own layout lies inside it (nothing cut off at the screen's size).
bool fits(QWidget* window) {
    const QRect inside = window->rect();
    // Direct children are enough, because deeper widgets are placed by their own parent. Hidden
    // widgets and separate windows have no place in this layout and are skipped.
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow()) continue;
        if (!inside.contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))) return false;
    }
    return true;
}

// What keeps a card of rules from being read whole: text smaller than the explanation's or
// the program's own, a rule wrapped (and with it a fraction cut), or the card taller than
// its label. Empty when it reads well.
QString unreadable_rules(QLabel* rules, QWidget* explanation) {
    // QFontInfo reports the size in use; QFont::pixelSize() would give -1 for a font set in
    // points.
    const int px = QFontInfo(rules->font()).pixelSize();
    if (px < QFontInfo(explanation->font()).pixelSize() ||
        px < QFontInfo(QApplication::font()).pixelSize())
        return QStringLiteral("rules at %1 px").arg(px);
    // The expected number of rows is the number of breaks plus one, with <br> counted for rich
    // text and newlines for plain text.
    const int rows = static_cast<int>(
        rules->text().count(QStringLiteral("<br>")) + rules->text().count(u'\n') + 1);
    // The label does not tell how it broke its lines, so the same text is laid out again in a
    // document with the label's font and inner width. The margin is set to 0 because the default
    // one would narrow the lines and cause extra wrapping.
    QTextDocument card;
    card.setDocumentMargin(0);
    card.setDefaultFont(rules->font());
    if (rules->textFormat() == Qt::RichText)
        card.setHtml(rules->text());
    else
        card.setPlainText(rules->text());
    card.setTextWidth(rules->contentsRect().width());
    (void)card.size();  // lays the card out
    // Rich text keeps <br> lines inside one block while plain newlines start new blocks, so the
    // lines are summed over the blocks.
    int lines = 0;
    for (QTextBlock b = card.begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
    if (lines != rows) return QStringLiteral("%1 rules on %2 lines").arg(rows).arg(lines);
    if (rules->heightForWidth(rules->width()) > rules->height()) return QStringLiteral("cut");
    return {};
}

}  // namespace

// QtTest stores column values as QVariant, which needs this type declared. The macro must stand at
// global scope, after the unnamed namespace that holds the alias.
Q_DECLARE_METATYPE(PupilSteps)

class TrigLessonsCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    // The registry is one object for the whole process, so the windows are registered when the
    // first known name is absent and not a second time.
    void initTestCase() {
        LessonRegistry& r = LessonRegistry::instance();
        if (!r.contains(QStringLiteral("TrigRatiosDialog"))) register_lesson_windows(r);
    }

    // Each row carries a card title, the expected window title and a function that acts as the
    // pupil in the opened window. A failed check in that function returns from it alone; the
    // surrounding test goes on to close the window.
    void opens_from_its_card_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_title");
        QTest::addColumn<PupilSteps>("steps");
        QTest::newRow("ratios")
            << "النسب المثلثية والزاوية الأساسية" << "النسب المثلثية والزاوية الأساسية"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   // The cast gives null when the card opened some other window, and the check
                   // then stops these steps before the pointer is used.
                   auto* d = qobject_cast<trig_ratios::TrigRatiosDialog*>(dialog);
                   QVERIFY(d);
                   type_into(d->angle_tab().field, QStringLiteral("٤٢٠°"));
                   QTest::keyClick(d->angle_tab().field, Qt::Key_Return);
                   QCOMPARE(d->last_lesson()->result, QStringLiteral("60°"));
                   // The main window's settings have narration on.
                   QVERIFY(d->preparing());
                   // Eight clips belong to this lesson, numbered from 0. After they arrive one has
                   // been played, since the next waits for it to end.
                   for (int i = 0; i < 8; ++i)
                       fakes.worker()->deliver_now(i, QStringLiteral("/n%1.wav").arg(i));
                   fakes.worker()->finish_now();
                   QVERIFY(d->audio_chain());
                   QCOMPARE(fakes.audio()->played().size(), 1);
                   d->tabs()->setCurrentIndex(1);
                   // The second question is typed while the first lesson is still being narrated.
                   // -160 is 200, in the third quadrant with reference 20, so the sine is -sin 20
                   // ≈ -0.3420.
                   type_into(d->ratio_tab().field, QStringLiteral("جا −160"));
                   d->ratio_tab().run->click();
                   QCOMPARE(d->last_lesson()->result,
                            QStringLiteral("جا(−160°) = −جا 20° ≈ −0.3420"));
                   QVERIFY(d->preparing());
               });
        QTest::newRow("compound angles")
            << "الزوايا المركبة" << "الزوايا المركبة"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   auto* d = qobject_cast<compound_angles::CompoundAnglesDialog*>(dialog);
                   QVERIFY(d);
                   QCOMPARE(unreadable_rules(d->rules(), d->steps()), QString());
                   type_into(d->input(), QStringLiteral("جيب تمام (٤٥ − ٣٠)"));
                   d->solve_button()->click();
                   // The panel's text contains direction marks around numbers, which would break a
                   // plain substring search, so they are removed first.
                   QVERIFY(trig::without_isolates(d->steps()->toPlainText())
                               .contains(QStringLiteral("النتيجة الدقيقة: جتا(45 - 30°) = ")));
                   QCOMPARE(d->board()->data()->angle, 15.0);
                   QVERIFY(d->voice_button()->isEnabled());
                   d->voice_button()->click();
                   for (int i = 0; i < 4; ++i)
                       fakes.worker()->deliver_now(i, QStringLiteral("/n%1.wav").arg(i));
                   fakes.worker()->finish_now();
                   test_support::fire_waiting_run_timers(d);
                   QCOMPARE(d->voice_button()->text(), QStringLiteral("⏹ إيقاف الصوت"));
               });
        QTest::newRow("single ratio")
            << "النسب المثلثية بصورة فريدة" << "النسب المثلثية بصورة فريدة"
            << PupilSteps([](QDialog* dialog, LessonNarration& fakes) {
                   auto* d = qobject_cast<unique_ratios::UniqueTrigRatiosDialog*>(dialog);
                   QVERIFY(d);
                   QCOMPARE(unreadable_rules(d->rules(), d->stage_label()), QString());
                   // This is sin 15 cos 24 - cos 15 sin 24 = sin(15 - 24), hence the angle -9 on
                   // the board. The spoken text must contain the word for minus.
                   type_into(d->input(), QStringLiteral("جا ١٥ × جتا ٢٤ − جتا ١٥ × جا ٢٤"));
                   QTest::keyClick(d->input(), Qt::Key_Return);
                   QCOMPARE(d->stage_label()->text(),
                            QStringLiteral("المرحلة 1 من 4 — نقرأ بنية التعبير"));
                   // Three advances lead from stage 1 to stage 4, the last.
                   for (int i = 0; i < 3; ++i) d->_advance_presentation();
                   QCOMPARE(d->board()->data()->angle, -9.0);
                   d->voice_button()->click();
                   QVERIFY(fakes.worker());
                   QVERIFY(fakes.batches.last().first().contains(QStringLiteral("ناقص")));
               });
    }
    // Opens the window through its card in a real main window and does the checks in a callback
    // while the window is open. The narration fakes are declared before the main window, so they
    // are destroyed after it.
    void opens_from_its_card() {
        QFETCH(QString, title);
        QFETCH(QString, window_title);
        QFETCH(PupilSteps, steps);
        LessonNarration fakes;
        MainWindow window{AppSettings{}};
        window.show();
        // Stays false if the callback does not run, so the check at the end fails instead of
        // passing unnoticed.
        bool checked = false;
        const test_support::CardOpening opened =
            test_support::open_from_card(window, title, [&](QDialog* dialog) {
                // QCOMPARE and QVERIFY leave the enclosing function when they fail. The inner
                // lambda confines that return, so the screenshot and the Escape key below still
                // happen and the window is not left open.
                [&] {
                    QCOMPARE(dialog->windowTitle(), window_title);
                    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
                    steps(dialog, fakes);
                    // Lets pending layout work finish before the positions are measured.
                    QCoreApplication::processEvents();
                    QVERIFY(fits(dialog));
                }();
                // The class name includes its namespaces; the part after the last colon is the
                // bare name used for the picture.
                const QString name =
                    QString::fromLatin1(dialog->metaObject()->className()).section(u':', -1);
                test_support::save_screenshot(
                    dialog, QStringLiteral("catalogue_%1_%2").arg(name, test_support::screen_name()));
                QTest::keyClick(dialog, Qt::Key_Escape);
                checked = test_support::nothing_runs(dialog);
            });
        QVERIFY(opened.card_found);
        QVERIFY2(opened.boxes.isEmpty(), qPrintable(opened.boxes.join(u'\n')));
        QVERIFY(checked);
        // Deletion can be left to the event loop, so the check repeats while events are handled
        // until the pointer is cleared or the time runs out.
        QTRY_VERIFY(opened.window.isNull());
    }
};

// Written out in place of QTEST_MAIN because the screen has to be chosen before QApplication is
// constructed, when Qt sets up its platform.
int main(int argc, char** argv) {
    test_support::use_screen_from_environment();
    QApplication app(argc, argv);
    TrigLessonsCatalogueTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_trig_lessons_catalogue.moc"
