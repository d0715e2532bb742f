// The solve page as a pupil uses it: problems of every kind typed into the real main window one
// key at a time, solved with the real Solve button, and everything the page then shows read
// back: the answer, and no Latin letter, "*", "**" or list bracket anywhere for an Arabic
// problem (cards, timeline, status, every board of the player).
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "../support/drawn_text.h"
#include "../support/typing.h"
#include "ui/main_window.h"
#include "ui/step_player.h"
#include "ui/widgets.h"

using namespace qirvano;

namespace {

AppSettings quiet_settings() {
    AppSettings s;
    s.voice_enabled = false;
    return s;
}

QString plain(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// What a label shows as text: a rich-text label's text without its markup.
QString label_reads(const QLabel* label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return test_support::read_as_shown(rich ? plain(label->text()) : label->text());
}

// Every text of the page that the pupil reads after a solve, each with where it stands.
QList<std::pair<QString, QString>> page_texts(MainWindow& w) {
    QList<std::pair<QString, QString>> out;
    out.append({"status", label_reads(w.status_label())});
    out.append({"status bar", w.statusBar()->currentMessage()});
    out.append({"understanding card", label_reads(w.understanding_label())});
    for (int i = 0; i < w.solution_rows()->count(); ++i)
        if (auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(i)->widget())) {
            out.append({"solution card key", row->key_label()->text()});
            out.append({"solution card value", label_reads(row->value_label())});
        }
    for (StepItem* item : w.timeline()->items())
        out.append({"timeline", label_reads(item->text_label())});
    StepPlayer* p = w.player();
    for (int i = 0; i < p->frames().size(); ++i) {
        out.append({QStringLiteral("board %1").arg(i), plain(p->frames()[i].equation)});
        out.append({QStringLiteral("strip %1").arg(i), p->frames()[i].explanation});
    }
    out.append({"counter", p->counter_label()->text()});
    out.append({"badge", p->badge_label()->text()});
    return out;
}

QString answer_shown(MainWindow& w) {
    if (w.solution_rows()->count() == 0) return {};
    auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(0)->widget());
    return row ? test_support::read_as_shown(row->value_label()->text()) : QString();
}

// Types the problem key by key on the solve page and presses the solve button; fails the test
// unless a solution comes back.
void solve_typed(MainWindow& w, const QString& typed) {
    w._go_to_solve();
    test_support::type_keys(w.input(), typed);
    w.solve_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
    QVERIFY2(w.current_package()->status == u"ready", qPrintable(w.current_package()->message));
}

}  // namespace

class TestSolvePageTyped : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    void typed_problems_show_arabic_answers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        auto row = [](const char* name, const QString& typed, const QString& answer) {
            QTest::newRow(name) << typed << answer;
        };
        row("linear equation", u"2س + 3 = 11"_qs, u"س = 4"_qs);
        row("quadratic equation", u"حل المعادلة س² - ٥س + ٦ = ٠"_qs, u"س = 2، 3"_qs);
        row("derivative", u"مشتقة س^3 + 2س"_qs, u"3س² + 2"_qs);
        row("derivative of a named function", u"أوجد مشتقة ق(س) = س^3 + 2س"_qs, u"3س² + 2"_qs);
        row("derivative of sine", u"مشتقة sin(س)"_qs, u"جتا(س)"_qs);
        row("derivative asked with the verb", u"اشتق جتا(س)"_qs, u"-جا(س)"_qs);
        row("definite integral", u"تكامل 2س من 0 إلى 3"_qs, u"9"_qs);
        row("indefinite integral", u"اوجد تكامل ٣س²"_qs, u"س³ + ث"_qs);
        row("integral of a reciprocal", u"تكامل 1/س"_qs, u"لوهـ(س) + ث"_qs);
        row("limit", u"نهاية (س^2-1)/(س-1) عندما س->1"_qs, u"2"_qs);
        row("limit at infinity", u"نهاية ١/س عندما س تؤول إلى ∞"_qs, u"0"_qs);
        row("circle", u"دائرة نصف قطرها 5"_qs, u"المساحة = 25π، المحيط = 10π"_qs);
        row("circle, area asked", u"مساحة دائرة نصف قطرها 5"_qs, u"المساحة = 25π"_qs);
        row("rectangle", u"مستطيل طوله ١٢ وعرضه ٥"_qs, u"المساحة = 60، المحيط = 34"_qs);
        row("right triangle", u"مثلث قائم ساقاه ٦ و ٨ اوجد الوتر"_qs, u"10"_qs);
        row("sector", u"قطاع دائري نصف قطره 6 وزاويته 60"_qs,
            u"مساحة القطاع = 18.8496، طول القوس = 6.2832"_qs);
        row("statistics", u"الوسط الحسابي للأعداد 2، 4، 6"_qs,
            u"الوسط الحسابي = 4، الوسيط = 4، لا يوجد منوال، التباين = 2.666667، "
            u"الانحراف المعياري = 1.632993، عدد القيم = 3"_qs);
        // The problem box spaces a typed "-2" as "- 2": the values keep their signs.
        row("statistics of negative values", u"احسب المتوسط للأعداد -2, -4, -6"_qs,
            u"الوسط الحسابي = -4، الوسيط = -4، لا يوجد منوال، التباين = 2.666667، "
            u"الانحراف المعياري = 1.632993، عدد القيم = 3"_qs);
        row("statistics with the minus sign and the Arabic comma",
            u"الوسط الحسابي للأعداد −1، 3، 4"_qs,
            u"الوسط الحسابي = 2، الوسيط = 3، لا يوجد منوال، التباين = 4.666667، "
            u"الانحراف المعياري = 2.160247، عدد القيم = 3"_qs);
        row("ages", u"عمر الأب ضعف عمر الابن ومجموع عمريهما 30"_qs,
            u"عمر الابن = 10، عمر الأب = 20"_qs);
        row("ages, three times", u"عمر الأب ثلاثة أمثال عمر الابن ومجموع عمريهما 48"_qs,
            u"عمر الابن = 12، عمر الأب = 36"_qs);
        row("ages, times in figures", u"عمر الأب ٤ أمثال عمر الابن ومجموع عمريهما ٥٠"_qs,
            u"عمر الابن = 10، عمر الأب = 40"_qs);
        row("shopping change", u"اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20"_qs,
            u"الباقي = 5"_qs);
        row("shopping, the price of one named by the thing",
            u"اشترى علي 4 كتب سعر الكتاب 12 ريالا ودفع 50"_qs, u"الباقي = 2"_qs);
        row("sum and difference", u"عددان مجموعهما 20 والفرق بينهما 4"_qs, u"س = 12، ص = 8"_qs);
        row("expansion", u"انشر 4(س + 2)"_qs, u"4س + 8"_qs);
        row("fraction that no decimal ends", u"3س = 1"_qs, u"س = 1/3"_qs);
        row("common factor", u"حلل 4س + 8"_qs, u"4(س + 2)"_qs);
        row("difference of two squares", u"حلل س^2 - 9"_qs, u"(س - 3)(س + 3)"_qs);
        row("trinomial without a lesson", u"حلل س^2 + 5س + 6"_qs, u"(س + 2)(س + 3)"_qs);
        row("grouping without a lesson", u"حلل س ص + س ع + 2 ص + 2 ع"_qs, u"(ص + ع)(س + 2)"_qs);
        row("fraction to simplify", u"بسّط (س^2 - 1)/(س - 1)"_qs, u"س + 1"_qs);
        row("fraction to reduce", u"اختصر (س^2 - 1)/(س - 1)"_qs, u"س + 1"_qs);
        row("highest common factor", u"أوجد ق.م.أ للحدود 4س² و 6س"_qs, u"2س"_qs);
        row("system of two equations", u"س + ص = 10 ، س - ص = 4"_qs, u"س = 7، ص = 3"_qs);
        row("system joined by wa", u"حل 2س + 3ص = 12 و 3س - 2ص = 5"_qs, u"س = 3، ص = 2"_qs);
        row("rectangle's width from its perimeter", u"مستطيل محيطه 20 وطوله 6 أوجد عرضه"_qs,
            u"العرض = 4"_qs);
        row("rectangle's length from its area", u"مستطيل مساحته ٢٤ وعرضه ٤ أوجد طوله"_qs,
            u"الطول = 6"_qs);
        row("rectangle's area from its perimeter", u"مستطيل محيطه 30 وعرضه 5 أوجد مساحته"_qs,
            u"الطول = 10، المساحة = 50"_qs);
        row("square's side from its perimeter", u"مربع محيطه 20"_qs, u"طول الضلع = 5"_qs);
        row("leg from the hypotenuse", u"مثلث قائم وتره 13 وأحد ساقيه 5"_qs,
            u"الساق الأخرى = 12"_qs);
        row("area of a right triangle", u"مساحة مثلث قائم الزاوية ضلعاه 6 و 8"_qs,
            u"المساحة = 24"_qs);
        row("derivative of the Arabic sine", u"مشتقة جا(س) × س^2"_qs, u"س²جتا(س) + 2س جا(س)"_qs);
        row("definite integral up to pi", u"تكامل من 0 إلى π للدالة جا(س)"_qs, u"2"_qs);
        row("definite integral from a limit with the Arabic decimal separator",
            u"تكامل س^2 من ٠٫٥ إلى ١"_qs, u"0.291667"_qs);
        row("definite integral from a negative limit", u"تكامل (3س^2 + 2س) من -1 إلى 1"_qs,
            u"2"_qs);
        row("difference of cubes", u"حلل س^3 - 1"_qs, u"(س - 1)(س² + س + 1)"_qs);
        row("square of a difference", u"انشر (2س - 1)^2"_qs, u"4س² - 4س + 1"_qs);
        row("like terms without a bracket", u"بسط 3س + 2س - س"_qs, u"4س"_qs);
    }
    // What no row of a solution may write: a sum with a bare negative term ("+ -1"), a
    // square of a bare negative number (-3² reads -9), a bracket that is not there.
    void typed_problems_write_sound_mathematics_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("square of a difference") << u"انشر (2س - 1)^2"_qs;
        QTest::newRow("square of x minus a number") << u"(س - 3)^2"_qs;
        QTest::newRow("like terms without a bracket") << u"بسط 3س + 2س - س"_qs;
    }
    void typed_problems_write_sound_mathematics() {
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        static const QRegularExpression unsound(QStringLiteral("\\+ -|(?<![\\w)])-[0-9]+²|القوس"));
        for (const auto& [where, text] : page_texts(w))
            QVERIFY2(!text.contains(unsound), qPrintable(where + u": "_qs + text));
    }

    void typed_problems_show_arabic_answers() {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(answer_shown(w), answer);
        // Every answer was checked, and held.
        const Solution& solution = *w.current_package()->solution;
        if (!solution.verification.isEmpty()) {
            QVERIFY2(solution.verification_ok, qPrintable(solution.verification));
            auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(1)->widget());
            QVERIFY(row->value_label()->text().startsWith(u"✓"_qs));
            QVERIFY(!row->value_label()->text().startsWith(u"✓ ✓"_qs));
        }
        static const QRegularExpression foreign(QStringLiteral("[A-Za-z*\\[\\]]"));
        for (const auto& [where, text] : page_texts(w))
            QVERIFY2(!text.contains(foreign),
                     qPrintable(where + QStringLiteral(": ") + QString(text).replace(u'\n', u'|')));
    }

    // A definite integral as it is asked: the card names the integral with its limits, and the
    // card, the step list and every board draw the limits above and below the sign, as the
    // video does, never in small figures beside it.
    void definite_integral_limits_stand_stacked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("integral");  // what the card reads beside the sign
        QTest::newRow("Western digits") << u"تكامل 2س من 0 إلى 3"_qs << u"2س دس"_qs;
        QTest::newRow("Arabic-Indic digits") << u"تكامل ٢س من ٠ إلى ٣"_qs << u"2س دس"_qs;
        QTest::newRow("decimal limits") << u"تكامل س من 0.5 إلى 1.5"_qs << u"س دس"_qs;
        QTest::newRow("asked with a verb") << u"احسب تكامل س^2 من 1 إلى 2"_qs << u"س² دس"_qs;
        QTest::newRow("negative lower limit")
            << u"تكامل (3س^2 + 2س) من -1 إلى 1"_qs << u"(3س² + 2س) دس"_qs;
    }
    void definite_integral_limits_stand_stacked() {
        QFETCH(QString, typed);
        QFETCH(QString, integral);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;

        static const QRegularExpression small_limits(QStringLiteral("∫[₀-₉₋.]+[⁰¹²³⁴⁵⁶⁷⁸⁹⁻.]+"));
        static const QRegularExpression picture(
            QStringLiteral("<img src=\"data:image/png;base64,([^\"]+)\" width=\"(\\d+)\" "
                           "height=\"(\\d+)\""));
        // Each picture of the html: the limits stand above and below the sign, so the picture
        // is taller than two lines of the text around it and has ink at its top and bottom.
        auto stacked_pictures = [&](const QString& html, int text_pixels) {
            int count = 0;
            for (auto it = picture.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QImage image =
                    QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()));
                if (image.isNull() || m.captured(3).toInt() < 2 * text_pixels) return -1;
                auto ink_in_rows = [&](int from, int to) {
                    for (int y = from; y < to; ++y)
                        for (int x = 0; x < image.width(); ++x)
                            if (qAlpha(image.pixel(x, y)) > 128) return true;
                    return false;
                };
                const int fifth = image.height() / 5;
                if (!ink_in_rows(0, fifth) || !ink_in_rows(image.height() - fifth, image.height()))
                    return -1;
                ++count;
            }
            return count;
        };

        QLabel* card = w.understanding_label();
        QCOMPARE(stacked_pictures(card->text(), card->fontInfo().pixelSize()), 1);
        const QString card_reads = label_reads(card);
        QVERIFY2(card_reads.contains(integral), qPrintable(card_reads));
        QVERIFY2(!card_reads.contains(small_limits), qPrintable(card_reads));

        for (StepItem* item : w.timeline()->items())
            QVERIFY(!label_reads(item->text_label()).contains(small_limits));

        int boards_with_the_integral = 0;
        for (const BoardFrame& frame : w.player()->frames()) {
            QVERIFY(!plain(frame.equation).contains(small_limits));
            const int pictures = stacked_pictures(frame.equation, 16);
            QVERIFY(pictures >= 0);
            boards_with_the_integral += pictures > 0;
        }
        QVERIFY(boards_with_the_integral > 0);
    }

    // A factorising lesson ends on the answer the card gives: when what is left in the bracket
    // factorises further, the lesson goes on to factorise it.
    void factorising_ends_on_the_answer_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("difference of squares left in the bracket") << u"حلل ٢س² - ٨"_qs;
        QTest::newRow("a letter taken out") << u"حلل س^3 - س"_qs;
        QTest::newRow("perfect square left in the bracket") << u"حلل 3س^2 + 6س + 3"_qs;
        QTest::newRow("nothing left to factorise") << u"حلل 4س + 8"_qs;
    }
    void factorising_ends_on_the_answer() {
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        auto compact = [](QString text) {
            text.remove(u' ');
            text.remove(u'·');
            return text;
        };
        const QString answer = compact(answer_shown(w));
        QVERIFY(!answer.isEmpty());
        const QList<StepItem*> rows = w.timeline()->items();
        QVERIFY(!rows.isEmpty());
        const QString last_row = compact(label_reads(rows.last()->text_label()));
        QVERIFY2(last_row.endsWith(answer), qPrintable(last_row + u" / "_qs + answer));
        const QStringList board =
            test_support::read_as_shown(plain(w.player()->frames().last().equation)).split(u'\n');
        QVERIFY2(std::any_of(board.begin(), board.end(),
                             [&](const QString& line) { return compact(line) == answer; }),
                 qPrintable(board.join(u'|')));
    }

    // The board names the power rule for a power of the variable only: a product, a chain or
    // the exponential is differentiated by other rules.
    void power_rule_named_for_powers_only_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("power_rule");
        QTest::newRow("polynomial") << u"مشتقة ٥س³ - ٢س + ٧"_qs << true;
        QTest::newRow("reciprocal") << u"مشتقة 1/س"_qs << true;
        QTest::newRow("exponential") << u"مشتقة هـ^س"_qs << false;
        QTest::newRow("power of a bracket") << u"مشتقة (2س + 1)^3"_qs << false;
        QTest::newRow("product") << u"مشتقة س جا(س)"_qs << false;
    }
    void power_rule_named_for_powers_only() {
        QFETCH(QString, typed);
        QFETCH(bool, power_rule);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        const QString last_board = plain(w.player()->frames().last().equation);
        QCOMPARE(last_board.contains(u"قاعدة القوة"_qs), power_rule);
    }

    // The expansion lesson squares the two terms of a sum: each squaring step is named for what
    // it does there, on the board, in the history rows and in the player's badge, never as the
    // derivative's power rule (its name and its d/dx sign).
    void expansion_lesson_names_its_squares_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("sum with a number") << u"(س + 3)^2"_qs << u"س² + 6س + 9"_qs;
        QTest::newRow("difference, square sign") << u"(2س - 1)²"_qs << u"4س² - 4س + 1"_qs;
        QTest::newRow("Arabic-Indic digits") << u"(٣س + ٢)^٢"_qs << u"9س² + 12س + 4"_qs;
    }
    void expansion_lesson_names_its_squares() {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        MainWindow w(quiet_settings());
        w._on_lesson_clicked(u"المفكوك"_qs);
        QCOMPARE(w.current_lesson(), u"expand"_qs);
        test_support::type_keys(w.input(), typed);
        w.solve_button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.current_package().has_value(), 60000);
        QVERIFY2(w.current_package()->status == u"ready", qPrintable(w.current_package()->message));
        QCOMPARE(answer_shown(w).remove(u' '), QString(answer).remove(u' '));

        StepPlayer* p = w.player();
        int squaring_frames = 0;
        for (int i = 0; i < p->frames().size(); ++i) {
            const QString board = plain(p->frames()[i].equation);
            for (const QString& foreign : {u"قاعدة القوة"_qs, u"𝒅"_qs, u"d/dx"_qs, u"المعاملات"_qs})
                QVERIFY2(!board.contains(foreign), qPrintable(u"board %1: "_qs.arg(i) + board));
            p->_show_frame(i);
            const QString badge = p->badge_label()->text();
            QVERIFY2(!badge.contains(u"قاعدة القوة"_qs) && !badge.contains(u"𝒅"_qs),
                     qPrintable(badge));
            if (badge.contains(u"تربيع حد"_qs)) ++squaring_frames;
        }
        // Both squares are shown as squares (each has its own frames).
        QVERIFY2(squaring_frames >= 2, qPrintable(QString::number(squaring_frames)));
        const QString last = plain(p->frames().last().equation);
        QCOMPARE(last.count(u"تربيع حد"_qs), 2);
    }

    // The card writes the problem as the program read it, in the page's notation: a product
    // after a divisor stays a product, brackets and powers closed up.
    void card_writes_the_problem_as_read_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expression");
        QTest::newRow("half of x") << u"1/2 س + 1/3 = 1"_qs << u"1 / 2 × س + 1 / 3 = 1"_qs;
        QTest::newRow("bracket") << u"2(س - 3) = 10"_qs << u"2(س - 3) = 10"_qs;
        QTest::newRow("power in words") << u"س تربيع ناقص ٩ يساوي صفر"_qs << u"س² - 9 = 0"_qs;
    }
    void card_writes_the_problem_as_read() {
        QFETCH(QString, typed);
        QFETCH(QString, expression);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        const QString card = label_reads(w.understanding_label());
        QVERIFY2(card.endsWith(u": "_qs + expression), qPrintable(card));
    }

    // A limit the pupil wrote with π stays π on the page, never 3.141593.
    void limit_written_with_pi_stays_pi_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("up to pi") << u"تكامل جا(س) من 0 إلى π"_qs;
        QTest::newRow("up to half pi") << u"تكامل جتا(س) من 0 إلى π/2"_qs;
    }
    void limit_written_with_pi_stays_pi() {
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        for (const auto& [where, text] : page_texts(w))
            QVERIFY2(!text.contains(u"3.14"_qs), qPrintable(where + u": "_qs + text));
        QVERIFY(label_reads(w.understanding_label()).contains(u"π"_qs));
    }

    // Mathematics typed in Latin letters is read as the pupil reads the page, in Arabic: the
    // step list, the answer and the check are those of the same problem in Arabic letters.
    void latin_letters_give_the_arabic_solution_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("arabic");  // the same problem typed in Arabic letters
        QTest::newRow("quadratic") << u"x^2 - 4 = 0"_qs << u"س^2 - 4 = 0"_qs;
        QTest::newRow("linear") << u"2x + 3 = 7"_qs << u"2س + 3 = 7"_qs;
        QTest::newRow("mean asked in English words")
            << u"mean of 2, 4, 6"_qs << u"الوسط الحسابي للأعداد 2، 4، 6"_qs;
        QTest::newRow("derivative operator") << u"d/dx x^3"_qs << u"مشتقة س^3"_qs;
        QTest::newRow("cubic with an instruction")
            << u"Solve x^3 - 6x^2 + 11x - 6 = 0"_qs << u"حل س^3 - 6س^2 + 11س - 6 = 0"_qs;
        QTest::newRow("definite integral")
            << u"integrate x^2 from 0 to 2"_qs << u"تكامل س^2 من 0 إلى 2"_qs;
        QTest::newRow("system") << u"x + y = 10, x - y = 4"_qs << u"س + ص = 10 ، س - ص = 4"_qs;
        QTest::newRow("factorising") << u"factor x^2 - 9"_qs << u"حلل س^2 - 9"_qs;
        QTest::newRow("limit asked in English words")
            << u"limit of (x^2 - 4)/(x - 2) as x->2"_qs << u"نهاية (س^2 - 4)/(س - 2) عندما س->2"_qs;
        QTest::newRow("limit") << u"lim (x^2 - 1)/(x - 1) x->1"_qs
                               << u"نهاية (س^2-1)/(س-1) عندما س->1"_qs;
    }
    void latin_letters_give_the_arabic_solution() {
        QFETCH(QString, typed);
        QFETCH(QString, arabic);
        auto solution_texts = [&](const QString& problem) {
            MainWindow w(quiet_settings());
            solve_typed(w, problem);
            QStringList out;
            if (QTest::currentTestFailed()) return out;
            for (int i = 0; i < w.solution_rows()->count(); ++i)
                if (auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(i)->widget()))
                    out << row->key_label()->text() + u": "_qs + label_reads(row->value_label());
            for (StepItem* item : w.timeline()->items()) out << label_reads(item->text_label());
            return out;
        };
        const QStringList latin = solution_texts(typed);
        if (QTest::currentTestFailed()) return;
        const QStringList twin = solution_texts(arabic);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(latin, twin);
        static const QRegularExpression foreign(QStringLiteral("[A-Za-z*\\[\\]]"));
        for (const QString& text : latin) QVERIFY2(!text.contains(foreign), qPrintable(text));
    }

    // An equation of degree three or four is solved in explained steps that end on the answer
    // the card gives, every root of it checked.
    void higher_degree_equations_in_steps_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("step");  // what one of the steps says
        QTest::newRow("three whole roots") << u"س^3 - 6س^2 + 11س - 6 = 0"_qs << u"س = 1، 2، 3"_qs
                                           << u"نقسم على (س - 1) فيبقى س² - 5س + 6"_qs;
        QTest::newRow("biquadratic")
            << u"س^4 - 5س^2 + 4 = 0"_qs << u"س = -2، -1، 1، 2"_qs << u"نضع ص = س²"_qs;
        QTest::newRow("a repeated root")
            << u"س^3 - 3س + 2 = 0"_qs << u"س = -2، 1"_qs << u"وس = 1 حل مكرر"_qs;
        QTest::newRow("irrational roots")
            << u"س^3 - 2س^2 - 2س + 4 = 0"_qs << u"س = -√2، √2، 2"_qs << u"بالقانون العام"_qs;
        QTest::newRow("Arabic-Indic digits, terms on both sides")
            << u"س³ = ٧س - ٦"_qs << u"س = -3، 1، 2"_qs << u"ننقل الحدود كلها إلى طرف واحد"_qs;
        QTest::newRow("common power taken out")
            << u"س^3 - 4س = 0"_qs << u"س = -2، 0، 2"_qs << u"نُخرج س عاملًا مشتركًا"_qs;
        QTest::newRow("a rational root") << u"2س^3 - س^2 - 2س + 1 = 0"_qs << u"س = -1، 1/2، 1"_qs
                                         << u"نجرّب قواسم الحد الثابت"_qs;
        QTest::newRow("no real root left") << u"س^3 - 1 = 0"_qs << u"س = 1"_qs << u"المميز سالب"_qs;
        QTest::newRow("no rational root") << u"س^3 - 2 = 0"_qs << u"س = ∛2"_qs
                                          << u"ليس للعامل س³ - 2 جذر نسبي"_qs;
        QTest::newRow("biquadratic with no real square")
            << u"س^4 + 3س^2 - 4 = 0"_qs << u"س = -1، 1"_qs << u"لا حل حقيقي لها"_qs;
    }
    void higher_degree_equations_in_steps() {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QString, step);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(answer_shown(w), answer);
        const Solution& solution = *w.current_package()->solution;
        QVERIFY2(solution.verification_ok, qPrintable(solution.verification));
        QStringList rows;
        for (StepItem* item : w.timeline()->items()) rows << label_reads(item->text_label());
        QVERIFY(rows.size() >= 3);
        QVERIFY2(rows.join(u'|').contains(step), qPrintable(rows.join(u'|')));
        QVERIFY2(rows.last().endsWith(answer) || rows.last().contains(answer + u"، و"_qs),
                 qPrintable(rows.last()));
        static const QRegularExpression foreign(QStringLiteral("[A-Za-z*\\[\\]]"));
        for (const auto& [where, text] : page_texts(w))
            QVERIFY2(!text.contains(foreign), qPrintable(where + u": "_qs + text));
    }

    // Six decimals of a fraction that no decimal ends are near it, not equal to it.
    void rounded_value_is_said_to_be_near() {
        MainWindow w(quiet_settings());
        solve_typed(w, u"7س = 22"_qs);
        if (QTest::currentTestFailed()) return;
        QStringList rows;
        for (StepItem* item : w.timeline()->items()) rows << label_reads(item->text_label());
        const QString all = rows.join(u'|');
        QVERIFY2(all.contains(u"≈ 3.142857"_qs), qPrintable(all));
        QVERIFY2(!all.contains(u"= 3.142857"_qs), qPrintable(all));
        QCOMPARE(answer_shown(w), u"س = 22/7"_qs);
    }

    // The answer the solution closes with stands once on the last board: framed, not also as
    // the row of a step that only stated it.
    void answer_shows_once_on_the_last_board_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quadratic roots") << u"س^2 - 5س + 6 = 0"_qs;
        QTest::newRow("definite integral") << u"تكامل 2س من 0 إلى 3"_qs;
        QTest::newRow("cubic") << u"س^3 - 6س^2 + 11س - 6 = 0"_qs;
    }
    void answer_shows_once_on_the_last_board() {
        QFETCH(QString, typed);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        const QString answer = answer_shown(w);
        QVERIFY(!answer.isEmpty());
        const QList<BoardFrame>& frames = w.player()->frames();
        QVERIFY(!frames.isEmpty());
        QVERIFY(frames.last().is_final);
        const QString board = test_support::read_as_shown(plain(frames.last().equation));
        QVERIFY2(board.count(answer) == 1,
                 qPrintable(answer + u" in: "_qs + QString(board).replace(u'\n', u'|')));
    }
};

QTEST_MAIN(TestSolvePageTyped)
#include "test_solve_page_typed.moc"
