// What the pupil hears against what the solve page shows, for each kind of statistics and
// geometry problem (and the other kinds beside them) typed into the real main window: the step
// list's words and numbers in each step's narration, the answer row's in the closing narration
// and on the video's board, and nothing a voice would read in another language or pass over.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "app/solve_worker.h"
#include "core/config.h"
#include "main/startup.h"
#include "../support/drawn_text.h"
#include "../support/typing.h"
#include "ui/main_window.h"
#include "ui/step_player.h"
#include "ui/widgets.h"
#include "utils/arabic_speech.h"

using namespace qirvano;
using test_support::read_as_shown;

namespace {

AppSettings quiet_settings() {
    AppSettings s;
    s.voice_enabled = false;  // the sentences are made all the same; no clips are needed
    return s;
}

// What a voice would not read as Arabic: Latin letters, and any sign other than the blanks,
// digits and punctuation it passes over.
QStringList unreadable_for_a_voice(const QString& heard) {
    QStringList found;
    for (const QChar c : heard) {
        const bool arabic = c.unicode() >= 0x0600 && c.unicode() <= 0x06FF;
        const bool plain = c.isSpace() || (c >= u'0' && c <= u'9') || c == u':' || c == u'—';
        if (!arabic && !plain && !found.contains(QString(c))) found << QString(c);
    }
    return found;
}

// The words of a shown text that the narration must say too: runs of two Arabic letters and
// more. A letter alone is read by its name, and so are the letters of a product ("أجـ") and
// of an integral's differential ("دس").
QStringList shown_words(const QString& shown) {
    static const QRegularExpression word(QStringLiteral(
        "(?<![\\x{0621}-\\x{065F}])[\\x{0621}-\\x{063A}\\x{0641}-\\x{065F}]{2,}(?![\\x{0621}-\\x{065F}])"));
    static const QRegularExpression differential(QStringLiteral("^د[سصعط]$"));
    QStringList words;
    for (auto it = word.globalMatch(shown); it.hasNext();) {
        const QString w = it.next().captured(0);
        if (shown.contains(u'∫') && w.contains(differential)) continue;
        words << w;
    }
    return words;
}

// The numbers of a shown text, in Western digits.
QStringList shown_numbers(const QString& shown) {
    QString western = shown;
    for (QChar& c : western)
        if (c.digitValue() >= 0 && c.isDigit()) c = QChar(u'0' + c.digitValue());
    static const QRegularExpression number(QStringLiteral("[0-9]+(?:\\.[0-9]+)?"));
    QStringList numbers;
    for (auto it = number.globalMatch(western); it.hasNext();) numbers << it.next().captured(0);
    return numbers;
}

// Whether the narration says the number as the screen writes it: in words, or by its digits
// where the reader keeps them (from 100 up, and right before "في").
bool says_number(const QString& heard, const QString& number) {
    const QString words = arabic_speech::int_to_arabic_words(number.toDouble());
    // Two before a letter is said in the form that agrees with it ("2س": "اثنين سينْ").
    return heard.contains(words) || heard.contains(number) ||
           (number == u"2" && heard.contains(QStringLiteral("اثنين")));
}

// Every word and number of the shown text is heard; the problems found, empty when none.
QStringList missing_in(const QString& heard, const QString& shown) {
    QStringList missing;
    for (const QString& w : shown_words(shown))
        if (!heard.contains(w)) missing << w;
    for (const QString& n : shown_numbers(shown))
        if (!says_number(heard, n)) missing << n;
    return missing;
}

// Types the problem key by key on the solve page and presses "solve"; whether a package came.
bool solve_typed(MainWindow& w, const QString& typed) {
    w._go_to_solve();
    test_support::type_keys(w.input(), typed);
    w.solve_button()->click();
    return QTest::qWaitFor([&w] { return w.current_package().has_value(); }, 60000);
}

QString row_value(MainWindow& w, const QString& key) {
    for (int i = 0; i < w.solution_rows()->count(); ++i)
        if (auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(i)->widget()))
            if (row->key_label()->text() == key) return read_as_shown(row->value_label()->text());
    return {};
}

}  // namespace

class TestNarrationTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    void heard_as_shown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("type");
        QTest::newRow("statistics with a mode")
            << u"احسب المتوسط والوسيط للأعداد 2, 4, 4, 5, 7"_qs << "statistics";
        QTest::newRow("statistics without a mode")
            << u"الانحراف المعياري للأعداد 1, 2, 3, 4"_qs << "statistics";
        QTest::newRow("statistics of negative values")
            << u"احسب المتوسط والوسيط للأعداد -2, -4, -6"_qs << "statistics";
        QTest::newRow("circle area") << u"مساحة دائرة نصف قطرها 3"_qs << "geometry";
        QTest::newRow("circle perimeter") << u"محيط دائرة نصف قطرها 2.5"_qs << "geometry";
        QTest::newRow("rectangle") << u"مساحة مستطيل طوله 4 وعرضه 3"_qs << "geometry";
        QTest::newRow("triangle") << u"محيط مثلث أضلاعه 3 و 4 و 5"_qs << "geometry";
        QTest::newRow("right triangle") << u"وتر مثلث قائم الزاوية ضلعاه 3 و 4"_qs << "geometry";
        QTest::newRow("sector") << u"مساحة قطاع دائري نصف قطره 5 وزاويته 60"_qs << "geometry";
        QTest::newRow("quadratic equation") << u"س² - 5س + 6 = 0"_qs << "algebra";
        QTest::newRow("linear equation") << u"2س + 3 = 11"_qs << "algebra";
        QTest::newRow("derivative") << u"مشتقة س³ + 2س"_qs << "calculus";
        QTest::newRow("definite integral") << u"تكامل من 0 إلى 3 س²"_qs << "calculus";
        QTest::newRow("limit") << u"نهاية (س² - 1)/(س - 1) عندما س تقترب من 1"_qs << "calculus";
        QTest::newRow("system of two equations") << u"2س + ص = 5، س - ص = 1"_qs << "algebra";
        QTest::newRow("factoring") << u"حلل س² + 5س + 6"_qs << "algebra";
        QTest::newRow("ages story") << u"عمر أحمد ضعف عمر علي ومجموع عمريهما 36"_qs << "word_problem";
        QTest::newRow("square of a sum") << u"بسط (س + 1)²"_qs << "algebra";
    }
    void heard_as_shown() {
        QFETCH(QString, typed);
        QFETCH(QString, type);
        MainWindow w(quiet_settings());
        QVERIFY(solve_typed(w, typed));
        const SolvePackage& package = *w.current_package();
        QVERIFY2(package.solution && package.solution->solved, qPrintable(package.message));
        QCOMPARE(package.solution->problem_type, type);
        const QList<BoardFrame>& frames = w.player()->frames();
        QVERIFY(!frames.isEmpty());

        // Each narrated step says the words and numbers its row of the step list shows.
        int narrated = 0;
        for (StepItem* item : w.timeline()->items()) {
            const auto first = std::find_if(frames.begin(), frames.end(), [item](const BoardFrame& f) {
                return f.step_index == item->index && !f.voice_text.isEmpty();
            });
            // A row of words alone (a statistics problem's data) is heard as well.
            QVERIFY2(first != frames.end(),
                     qPrintable(QStringLiteral("step %1 shows «%2» and is never heard")
                                    .arg(item->index)
                                    .arg(read_as_shown(item->text_label()->text()))));
            ++narrated;
            const QString shown = read_as_shown(item->text_label()->text());
            const QStringList missing = missing_in(first->voice_text, shown);
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("step %1 shows «%2», says «%3»; not said: %4")
                                                       .arg(item->index)
                                                       .arg(shown, first->voice_text,
                                                            missing.join(u' '))));
        }
        QVERIFY(narrated >= 1);

        // The closing narration says the answer and the verification as their rows show them
        // (a factoring or a simple equation ends on its last step instead).
        const BoardFrame& closing = frames.last();
        const QString answer = row_value(w, QStringLiteral("الإجابة النهائية"));
        const QString verdict = row_value(w, QStringLiteral("التحقق"));
        for (const QString& shown : {answer, verdict}) {
            if (!closing.is_final || closing.phase != u"final" || closing.op_type != u"final")
                break;
            const QStringList missing = missing_in(closing.voice_text, shown);
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the page shows «%1», the closing says «%2»; not said: %3")
                                                       .arg(shown, closing.voice_text,
                                                            missing.join(u' '))));
        }

        // Nothing is heard in another language, nor a sign a voice spells out.
        for (const BoardFrame& f : frames) {
            const QStringList odd = unreadable_for_a_voice(f.voice_text);
            QVERIFY2(odd.isEmpty(), qPrintable(QStringLiteral("«%1» holds %2")
                                                   .arg(f.voice_text, odd.join(u' '))));
        }

        // The video's answer and its narration name the statistics as the page does.
        if (type == u"statistics") {
            QVERIFY(package.animation_plan);
            const auto it = std::find_if(package.animation_plan->commands.begin(),
                                         package.animation_plan->commands.end(),
                                         [](const AnimationCommand& c) {
                                             return c.command == u"FINAL_ANSWER";
                                         });
            QVERIFY(it != package.animation_plan->commands.end());
            QCOMPARE(read_as_shown(it->value), answer);
            QCOMPARE(read_as_shown(it->voice_text), answer);
        }
    }

    // Stepping through with the player's "next" button, no card says a line twice ("المتوسط =
    // 4.4" as the step's equation and again as its words).
    void each_card_reads_once_data() { heard_as_shown_data(); }
    void each_card_reads_once() {
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        QVERIFY(solve_typed(w, typed));
        StepPlayer* player = w.player();
        QPushButton* next = player->playback_buttons()[2];
        QCOMPARE(next->toolTip(), QStringLiteral("الخطوة التالية"));
        int seen = -1;
        while (player->current_frame() != seen) {
            seen = player->current_frame();
            player->_finish_transition();
            QStringList lines;
            for (const QString& line : read_as_shown(player->visible_view()->toPlainText())
                                           .split(u'\n', Qt::SkipEmptyParts))
                if (!line.trimmed().isEmpty()) lines << line.trimmed();
            for (qsizetype i = 1; i < lines.size(); ++i)
                QVERIFY2(lines[i] != lines[i - 1],
                         qPrintable(QStringLiteral("step %1 reads «%2» twice")
                                        .arg(player->frames()[seen].step_index)
                                        .arg(lines[i])));
            next->click();
        }
    }
};

QTEST_MAIN(TestNarrationTexts)
#include "test_narration_texts.moc"
