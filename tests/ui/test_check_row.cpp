// The check row of the solve page as a pupil reads it: each kind of problem typed into the real
// main window one key at a time and solved with the real button; the row under the answer says
// what was checked, in Arabic, and never shows a tick that repeats the answer or claims a
// check that was not made.
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include "../support/drawn_text.h"
#include "../support/solving.h"
#include "ui/main_window.h"
#include "ui/step_player.h"
#include "ui/widgets.h"

using namespace qirvano;
using test_support::quiet_settings;
using test_support::solve_typed;

namespace {

QString row_value(MainWindow& w, int index) {
    if (w.solution_rows()->count() <= index) return {};
    auto* row = qobject_cast<InfoRow*>(w.solution_rows()->itemAt(index)->widget());
    return row ? test_support::read_as_shown(row->value_label()->text()) : QString();
}

}  // namespace

class TestCheckRow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { register_record_metatypes(); }

    // typed -> what the check row under the answer reads.
    void check_row_says_what_was_checked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("check");
        auto row = [](const char* name, const QString& typed, const QString& check) {
            QTest::newRow(name) << typed << check;
        };
        // Factorising: the factors multiplied out, never the factorised form again.
        row("trinomial", u"حلل س^2 - 5س + 6"_qs, u"✓ بضرب العوامل نحصل على المقدار الأصلي"_qs);
        row("common factor", u"حلل 4س + 8"_qs, u"✓ بضرب العوامل نحصل على المقدار الأصلي"_qs);
        row("difference of two squares", u"حلل س^2 - 9"_qs,
            u"✓ بضرب العوامل نحصل على المقدار الأصلي"_qs);
        row("grouping", u"حلل س ص + س ع + 2 ص + 2 ع"_qs,
            u"✓ بضرب العوامل نحصل على المقدار الأصلي"_qs);
        row("difference of cubes", u"حلل س^3 - 1"_qs,
            u"✓ بضرب العوامل نحصل على المقدار الأصلي"_qs);
        row("highest common factor", u"أوجد ق.م.أ للحدود 4س² و 6س"_qs,
            u"✓ 2س يقسم كل حد، ولا عامل مشترك بين نواتج القسمة"_qs);
        // Expanding and simplifying: no brackets are claimed where none were typed.
        row("expansion", u"انشر 4(س + 2)"_qs, u"✓ الناتج يساوي المقدار الأصلي"_qs);
        row("plain arithmetic", u"بسط ٣ + ٤ × ٢"_qs, u"✓ الناتج يساوي المقدار الأصلي"_qs);
        row("like terms", u"بسط 2س + 3س"_qs, u"✓ الناتج يساوي المقدار الأصلي"_qs);
        row("fraction", u"بسّط (س^2 - 1)/(س - 1)"_qs,
            u"✓ بضرب الناتج في المقام نحصل على البسط"_qs);
        // Calculus: how the answer was taken back.
        row("derivative", u"مشتقة س^3 + 2س"_qs,
            u"✓ تكامل المشتقة يعيد الدالة الأصلية (بفارق ثابت)"_qs);
        row("indefinite integral", u"اوجد تكامل ٣س²"_qs,
            u"✓ مشتقة الناتج هي الدالة تحت إشارة التكامل"_qs);
        row("definite integral", u"تكامل 2س من 0 إلى 3"_qs,
            u"✓ مشتقة الدالة الأصلية هي الدالة نفسها، والحساب العددي للتكامل يعطي القيمة نفسها"_qs);
        row("limit at a point", u"نهاية (س^2-1)/(س-1) عندما س->1"_qs,
            u"✓ قيم الدالة تقترب من 2 كلما اقتربت س من 1"_qs);
        row("limit at infinity", u"نهاية ١/س عندما س تؤول إلى ∞"_qs,
            u"✓ قيم الدالة تقترب من 0 كلما كبرت س"_qs);
        row("limit without bound", u"نهاية 1/س^2 عندما س->0"_qs,
            u"✓ قيم الدالة تكبر بلا حدود كلما اقتربت س من 0"_qs);
        row("limit falling without bound", u"نهاية -1/س^2 عندما س->0"_qs,
            u"✓ قيم الدالة تصغر بلا حدود كلما اقتربت س من 0"_qs);
        row("limit from one side only", u"نهاية 1/س عندما س->0"_qs,
            u"✗ هذه النهاية من جهة اليمين فقط: قيم الدالة لا تكبر بلا حدود كلما اقتربت س من 0 "
            u"من جهة اليسار، فلا توجد نهاية من الجهتين"_qs);
        row("limit of a root at the end of its domain", u"نهاية √س عندما س->0"_qs,
            u"✓ قيم الدالة تقترب من 0 كلما اقتربت س من 0"_qs);
        // Geometry: the relation the answer meets, or what was worked again.
        row("circle", u"دائرة نصف قطرها 5"_qs,
            u"✓ أعيد حساب المساحة والمحيط بالقانون من القياسات المعطاة"_qs);
        row("rectangle", u"مستطيل طوله ١٢ وعرضه ٥"_qs,
            u"✓ المساحة ÷ الطول = 60 ÷ 12 = 5، المحيط ÷ 2 = 34 ÷ 2 = 12 + 5"_qs);
        row("square", u"مربع طول ضلعه 5"_qs,
            u"✓ الجذر التربيعي للمساحة = √25 = 5، المحيط ÷ 4 = 20 ÷ 4 = 5"_qs);
        row("hypotenuse", u"مثلث قائم ساقاه ٦ و ٨ اوجد الوتر"_qs, u"✓ 6² + 8² = 100 = 10²"_qs);
        row("hypotenuse that is a root", u"مثلث قائم ساقاه 4 و 5"_qs,
            u"✓ 4² + 5² = 41 = (√41)²"_qs);
        row("sector", u"قطاع دائري نصف قطره 6 وزاويته 60"_qs,
            u"✓ أعيد حساب مساحة القطاع وطول القوس بالقانون من القياسات المعطاة"_qs);
        row("triangle from its sides", u"مثلث أضلاعه 3 و 4 و 6"_qs,
            u"✓ أعيد حساب المحيط بالقانون من القياسات المعطاة"_qs);
        row("triangle from base and height", u"مثلث قاعدته 6 وارتفاعه 4"_qs,
            u"✓ أعيد حساب المساحة بالقانون من القياسات المعطاة"_qs);
        row("rectangle's width from its perimeter", u"مستطيل محيطه 20 وطوله 6 أوجد عرضه"_qs,
            u"✓ المحيط = 2(6 + 4) = 20"_qs);
        row("leg from the hypotenuse", u"مثلث قائم وتره 13 وأحد ساقيه 5"_qs,
            u"✓ 5² + 12² = 13²"_qs);
        row("statistics", u"الوسط الحسابي للأعداد 2، 4، 6"_qs,
            u"✓ مجموع القيم ÷ عددها = 12 ÷ 3 = 4، وأعيد حساب بقية القيم من البيانات"_qs);
        // Word problems: the answers put back into the story.
        row("ages", u"عمر الأب ضعف عمر الابن ومجموع عمريهما 30"_qs,
            u"✓ 10 + 20 = 30، و 20 = 2 × 10"_qs);
        row("shopping change", u"اشترى الطالب 3 أقلام سعر القلم الواحد 5 ودفع 20"_qs,
            u"✓ الباقي + ثمن المشتريات = 5 + 15 = 20"_qs);
        row("sum and difference", u"عددان مجموعهما 20 والفرق بينهما 4"_qs,
            u"✓ 12 + 8 = 20، و 12 - 8 = 4"_qs);
        // Equations and systems: the answer put back into what was typed.
        row("linear equation", u"2س + 3 = 11"_qs, u"✓ بالتعويض بالحل في المعادلة يتساوى طرفاها"_qs);
        row("quadratic equation", u"حل المعادلة س² - ٥س + ٦ = ٠"_qs,
            u"✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها"_qs);
        row("cubic equation", u"س^3 - 6س^2 + 11س - 6 = 0"_qs,
            u"✓ بالتعويض بكل حل في المعادلة يتساوى طرفاها"_qs);
        row("system", u"س + ص = 10 ، س - ص = 4"_qs, u"✓ القيم تحقق جميع معادلات النظام"_qs);
    }
    void check_row_says_what_was_checked() {
        QFETCH(QString, typed);
        QFETCH(QString, check);
        MainWindow w(quiet_settings());
        solve_typed(w, typed);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(row_value(w, 1), check);
        // A tick on the row only for a check that held.
        QCOMPARE(w.current_package()->solution->verification_ok, check.startsWith(u'✓'));
        // The player's closing board, where there is one, bears the same mark.
        const BoardFrame& closing = w.player()->frames().last();
        if (closing.is_final && !closing.explanation.isEmpty())
            QVERIFY2(closing.explanation.startsWith(check.front()),
                     qPrintable(closing.explanation));
        // The row is no copy of the answer above it.
        QVERIFY(row_value(w, 1) != u"✓ "_qs + row_value(w, 0));
    }
};

QTEST_MAIN(TestCheckRow)
#include "test_check_row.moc"
