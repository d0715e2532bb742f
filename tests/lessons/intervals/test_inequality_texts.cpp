// The inequality lesson's reader and texts, from its worked examples: what a typed
// inequality reads as (one relation, a chain between two bounds, a mixed chain reduced to
// one bound), what it refuses, the interval text, the spoken inequality and interval, the
// nine sentences, the captions, the board's range and its labelled ticks.
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>

#include "lessons/intervals/inequality_board.h"
#include "lessons/intervals/inequality_reader.h"
#include "lessons/intervals/inequality_texts.h"
#include "support/text_cases.h"

using namespace qirvano;
using namespace qirvano::intervals;

namespace {

// The switch has no default, so a value outside the three enumerators ends at the empty string,
// and the description would then begin with a blank.
QString direction_word(Direction d) {
    switch (d) {
        case Direction::Right:
            return QStringLiteral("right");
        case Direction::Left:
            return QStringLiteral("left");
        case Direction::Between:
            return QStringLiteral("between");
    }
    return {};
}

// "left open 4", "between closed -2 open 3", "right open 5 compound", or "none".
QString describe(const QString& typed) {
    // A refused text comes back as an empty result, so the test for it has to stand before the
    // first member is read.
    const auto r = parse_inequality(typed);
    if (!r) return QStringLiteral("none");
    QString out = direction_word(r->direction);
    // nums and open run in parallel: open[i] tells whether the bound nums[i] is left out. "-2 ≤ س
    // < 3" gives the numbers -2 and 3 with false and true. Seventeen digits are enough to tell two
    // different doubles apart, so a bound that is off by its last bit fails the row.
    for (int i = 0; i < r->nums.size(); ++i)
        out += (r->open[i] ? QStringLiteral(" open ") : QStringLiteral(" closed ")) +
               QString::number(r->nums[i], 'g', 17);
    // Set when a chain of two bounds on the same side was reduced to one; without the word, such a
    // row would look just like a single relation.
    if (r->compound) out += QStringLiteral(" compound");
    return out;
}

// For rows that have to read. A text that is refused ends the whole program through qFatal instead
// of failing one row, so refusals are tested through describe.
InequalityRecord record_of(const QString& typed) {
    auto r = parse_inequality(typed);
    if (!r) qFatal("the example does not read");
    return *r;
}

// Writes the ticks with 17 digits, so a tick that has picked up a rounding error shows it in the
// text and no longer matches its row.
QString ticks_text(double xmin, double xmax) {
    QStringList out;
    for (double v : axis_ticks(xmin, xmax)) out << QString::number(v, 'g', 17);
    return out.join(u' ');
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once for each row. The slots share no members, so
// their order does not matter.
class TestInequalityTexts : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a typed text with its description as describe writes it. "none" stands for a
    // refusal, which keeps accepted and refused texts in one table.
    void reading_data() {
        test_support::add_text_columns();
        QTest::newRow("less than four") << "س < 4"
                                        << "left open 4";
        QTest::newRow("at least minus two and a half") << "س ≥ -2.5"
                                                       << "right closed -2.5";
        QTest::newRow("greater, no blanks") << "س>7"
                                            << "right open 7";
        QTest::newRow("at most") << "س ≤ 0"
                                 << "left closed 0";
        QTest::newRow("Arabic-Indic digits") << "س > ٤"
                                             << "right open 4";
        QTest::newRow("between, closed and open") << "-2 ≤ س < 3"
                                                  << "between closed -2 open 3";
        // Equal bounds are a valid range when both are inclusive: the solution is the single point
        // 3.
        QTest::newRow("between equal bounds") << "3 ≤ س ≤ 3"
                                              << "between closed 3 closed 3";
        QTest::newRow("a wide range") << "0 < س < 1000000"
                                      << "between open 0 open 1000000";
        // Both relations put a lower bound on the unknown and both must hold, so the larger number
        // decides: above 3 and above 5 means above 5.
        QTest::newRow("both from below, the larger") << "3 < س > 5"
                                                     << "right open 5 compound";
        QTest::newRow("both from below, the first larger") << "5 ≤ س > 3"
                                                           << "right closed 5 compound";
        // The circle comes from the relation that belongs to the winning number. Here 5 wins and
        // its sign is ≥, so the bound is closed although the 3 is strict.
        QTest::newRow("both from below, closed second") << "3 < س ≥ 5"
                                                        << "right closed 5 compound";
        // With two upper bounds the smaller number decides: below 7 and below 3 means below 3.
        QTest::newRow("both from above, the smaller") << "7 > س < 3"
                                                      << "left open 3 compound";
        QTest::newRow("both from above, the first smaller") << "2 ≥ س < 5"
                                                            << "left closed 2 compound";
        // When the numbers are equal, the strict sign decides: "3 ≤ س" admits 3 but "س > 3" does
        // not, so 3 itself is outside the solution.
        QTest::newRow("equal bounds: the strict relation wins") << "3 ≤ س > 3"
                                                                << "right open 3 compound";
        QTest::newRow("equal bounds from above: the strict wins") << "3 ≥ س < 3"
                                                                  << "left open 3 compound";
        QTest::newRow("equal bounds, both inclusive") << "3 ≤ س ≥ 3"
                                                      << "right closed 3 compound";
        // A chain between two bounds is read with the smaller number first. This one describes the
        // numbers between 3 and 7, yet it is refused instead of being turned round.
        QTest::newRow("two upper bounds from the left") << "7 > س > 3"
                                                        << "none";
        // Nothing lies above 7 and below 3, so the chain is refused and no empty range reaches the
        // board.
        QTest::newRow("reversed range") << "7 < س < 3"
                                        << "none";
        QTest::newRow("reversed inclusive range") << "7 ≤ س ≤ -3"
                                                  << "none";
        // The typographic minus U+2212 reads like the keyboard hyphen.
        QTest::newRow("minus sign") << "س < −4"
                                    << "left open -4";
        // U+200F and U+200E are invisible direction marks that come along with copied text. They
        // must not count as characters of the inequality, even between the sign and the number.
        QTest::newRow("pasted with direction marks") << "\u200Fس < \u200E-2.5\u200F"
                                                     << "left open -2.5";
        // The count of digits decides here: a double could still hold this whole number exactly,
        // since it is below 2^53, about 9.007e15.
        QTest::newRow("a sixteen-digit bound") << "س < 1234567890123456"
                                               << "none";
        QTest::newRow("Latin x") << "x < 4"
                                 << "none";
        QTest::newRow("infinity") << "س < ∞"
                                  << "none";
        // With the number in front the relation is turned to face the unknown: "4 > س" says the
        // same as "س < 4".
        QTest::newRow("number first, one relation") << "4 > س"
                                                    << "left open 4";
        // Take 3 from both sides, 2س > 4, then halve: س > 2.
        QTest::newRow("solved: a term added") << "2س + 3 > 7"
                                              << "right open 2";
        // 3 taken away leaves -2س ≥ 4, and dividing by -2 turns the relation round: س ≤ -2. A
        // solver that kept the sign's direction would answer "right closed -2".
        QTest::newRow("solved: a negative coefficient turns it") << "-2س + 3 ≥ 7"
                                                                 << "left closed -2";
        QTest::newRow("solved: a third") << "3س ≤ 1"
                                         << "left closed 0.33333333333333331";
        // The same steps apply to all three parts: -4 < 2س ≤ 4, then -2 < س ≤ 2. Each end keeps
        // its own kind of circle.
        QTest::newRow("solved: a double inequality") << "-1 < 2س + 3 ≤ 7"
                                                     << "between open -2 closed 2";
        QTest::newRow("relation in words") << "س أكبر من أو يساوي ٥"
                                           << "right closed 5";
        QTest::newRow("two-sign relation") << "س >= 5"
                                           << "right closed 5";
        QTest::newRow("a square") << "س² > 4"
                                  << "none";
        // Each factor has 14 digits, fewer than the refused bound above, but the product is near
        // 1e28, far past the whole numbers a double holds exactly. The limit therefore applies to
        // results as well as to typed numbers.
        QTest::newRow("a number past what is held exactly") << "س < 99999999999999 × 99999999999999"
                                                            << "none";
        QTest::newRow("three relations") << "1 < س < 2 < 3"
                                         << "none";
        QTest::newRow("an exponent") << "س < 1e3"
                                     << "none";
        // Four hundred nines lie beyond the largest double, about 1.8e308, and would become
        // infinity if converted.
        QTest::newRow("a bound too large to be finite") << "س < " + QString(400, u'9') << "none";
        QTest::newRow("empty") << ""
                               << "none";
    }
    // The macro is given the function itself, so the same two text columns serve describe here and
    // the speech functions further down.
    void reading() { QIRVANO_COMPARE_TEXT_ROW(describe); }

    // The outer blanks go, while the Arabic-Indic digit and the inner blanks stay as typed. The
    // stored text is therefore not the normalised form the number was read from.
    void reading_keeps_the_typed_text() {
        QCOMPARE(record_of(QStringLiteral("  س > ٤ ")).inequality, QStringLiteral("س > ٤"));
    }

    // Cuts two examples at each position and reads both pieces, as when a pupil is halfway through
    // typing. No result is compared: the test passes if no cut crashes the reader. The index runs
    // up to the size itself, so the empty and the whole text are included.
    void reading_parts_of_examples() {
        for (const QString& s : {QStringLiteral("-2 ≤ س < 3"), QStringLiteral("س ≥ -2.5")})
            for (int i = 0; i <= s.size(); ++i) {
                (void)parse_inequality(s.left(i));
                (void)parse_inequality(s.mid(i));
            }
    }

    // The bracket follows the circle, round for open and square for closed, and an infinite end
    // takes a round one in each row that has it.
    void interval_texts_data() {
        test_support::add_text_columns();
        QTest::newRow("below, open") << "س < 4"
                                     << "(-∞ ، 4)";
        QTest::newRow("below, closed") << "س ≤ 4"
                                       << "(-∞ ، 4]";
        QTest::newRow("above, closed") << "س ≥ -2.5"
                                       << "[-2.5 ، ∞)";
        QTest::newRow("above, open") << "س > 150"
                                     << "(150 ، ∞)";
        QTest::newRow("between") << "-2 ≤ س < 3"
                                 << "[-2 ، 3)";
        // General number formatting with its default six digits would write 1e+06 here, which a
        // pupil could not match with what was typed.
        QTest::newRow("between, a million written whole") << "0 < س ≤ 1000000"
                                                          << "(0 ، 1000000]";
        // A compound chain reads well enough, as "right open 5 compound", but gives no interval
        // text. The board's caller gets an empty string, not "(5 ، ∞)".
        QTest::newRow("compound: none") << "3 < س > 5"
                                        << "";
    }
    void interval_texts() {
        QIRVANO_COMPARE_TEXT_ROW(
            [](const QString& t) { return _interval_from_data(record_of(t)); });
    }

    // These rows go in as typed, not as a record, so the speech follows the written form,
    // including a chain or an unsolved side.
    void spoken_inequalities_data() {
        test_support::add_text_columns();
        QTest::newRow("less than four") << "س < 4"
                                        << "سين أصغر من أربعة";
        QTest::newRow("a chain") << "-2 ≤ س < 3"
                                 << "سالب اثنان أصغر من أو يساوي سين أصغر من ثلاثة";
        QTest::newRow("no blanks, Arabic-Indic digit") << "س>٤"
                                                       << "سين أكبر من أربعة";
        QTest::newRow("at least") << "س ≥ 0"
                                  << "سين أكبر من أو يساوي صفر";
        // Small whole numbers are said as words, but 150 and the decimal below stay in digits.
        QTest::newRow("150 in digits") << "س < 150"
                                       << "سين أصغر من 150";
        QTest::newRow("a decimal in digits") << "س ≥ -2.5"
                                             << "سين أكبر من أو يساوي -2.5";
        // The parentheses leave no trace in the speech: "-(س + 1)/2" is said as minus, the
        // unknown, plus one, over two.
        QTest::newRow("operations") << "2س - 3 ≤ -(س + 1)/2"
                                    << "اثنان سين ناقص ثلاثة أصغر من أو يساوي سالب سين زائد واحد "
                                       "على اثنان";
        QTest::newRow("in words") << "٢س أكبر من ٦"
                                  << "اثنان سين أكبر من ستة";
    }
    void spoken_inequalities() { QIRVANO_COMPARE_TEXT_ROW(inequality_to_speech); }

    // The spoken interval names its ends only, so open and closed bounds sound the same. The
    // compound row is spoken from its reduced bound 5, although its interval text is empty.
    void spoken_intervals_data() {
        test_support::add_text_columns();
        QTest::newRow("below") << "س < 4"
                               << "من سالب ما لا نهاية إلى أربعة";
        QTest::newRow("above") << "س ≥ -2.5"
                               << "من -2.5 إلى ما لا نهاية";
        QTest::newRow("between") << "-2 ≤ س < 3"
                                 << "من سالب اثنان إلى ثلاثة";
        QTest::newRow("compound") << "3 < س > 5"
                                  << "من خمسة إلى ما لا نهاية";
    }
    void spoken_intervals() {
        QIRVANO_COMPARE_TEXT_ROW([](const QString& t) { return interval_to_speech(record_of(t)); });
    }

    // The sentences come in a fixed order, and the list keeps nine entries even where the last is
    // empty, so a position means the same thing for each kind of inequality.
    void sentences_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sentences");
        // These three do not depend on the numbers. The arrow sentence fits solutions that run on
        // without end; the row with two bounds has another sentence in its place.
        const QString axis = QStringLiteral("نرسم خط الأعداد مع تدريج منتظم.");
        const QString shade = QStringLiteral("نظلل منطقة الحل تدريجيًا على خط الأعداد.");
        const QString arrow = QStringLiteral("نضيف سهمًا نحو اللانهاية لتمثيل استمرار الحل.");
        QTest::newRow("one bound") << "س < 4"
                                   << QStringList{"المتباينة هي سين أصغر من أربعة.",
                                                  axis,
                                                  "نحدد العدد أربعة على خط الأعداد.",
                                                  "نرسم دائرة مفتوحة عند أربعة.",
                                                  "الحل في اتجاه الـيسار.",
                                                  shade,
                                                  arrow,
                                                  "إذن الفترة هي من سالب ما لا نهاية إلى أربعة.",
                                                  ""};
        // Each end gets its own circle in the sentence, closed at -2 and open at 3, and the
        // seventh sentence says that no arrow is needed.
        QTest::newRow("two bounds")
            << "-2 ≤ س < 3"
            << QStringList{"المتباينة هي سالب اثنان أصغر من أو يساوي سين أصغر من ثلاثة.",
                           axis,
                           "نحدد العددين سالب اثنان وثلاثة على خط الأعداد.",
                           "نرسم دائرة مغلقة عند سالب اثنان ودائرة مفتوحة عند ثلاثة.",
                           "الحل بين العددين.",
                           shade,
                           "الحل محصور بين العددين، ولا نحتاج إلى سهم.",
                           "إذن الفترة هي من سالب اثنان إلى ثلاثة.",
                           ""};
        // The first sentence speaks the whole chain as typed, with its 3; from the third on, only
        // the deciding bound 5 is mentioned.
        QTest::newRow("compound") << "3 < س > 5"
                                  << QStringList{"المتباينة هي ثلاثة أصغر من سين أكبر من خمسة.",
                                                 axis,
                                                 "نحدد العدد خمسة على خط الأعداد.",
                                                 "نرسم دائرة مفتوحة عند خمسة.",
                                                 "الحل في اتجاه الـيمين.",
                                                 shade,
                                                 arrow,
                                                 "إذن الفترة هي من خمسة إلى ما لا نهاية.",
                                                 ""};
    }
    void sentences() {
        QFETCH(QString, typed);
        QFETCH(QStringList, sentences);
        QCOMPARE(_build_voice_texts(record_of(typed)), sentences);
    }

    void captions() {
        const QStringList expected = {
            "نقرأ المتباينة",  "نرسم خط الأعداد", "نحدّد الأعداد المعطاة", "نرسم الدوائر المناسبة",
            "نحدّد اتجاه الحل", "نظلّل منطقة الحل", "نوضّح امتداد الحل",     "الفترة الناتجة"};
        // Phases count from 1 and the list from 0, hence the minus one.
        for (int phase = 1; phase <= 8; ++phase)
            QCOMPARE(_animation_caption(phase), expected[phase - 1]);
        // A phase outside 1 to 8 takes the nearest caption: 0 gives the first and 12 the last.
        QCOMPARE(_animation_caption(0), expected.first());
        QCOMPARE(_animation_caption(12), expected.last());
    }

    // With one bound the board spans 16 units, 5 beyond the bound on the empty side and 11 along
    // the solution: 4 gives 4 - 11 = -7 and 4 + 5 = 9. With two bounds it adds 5 on each side.
    void board_ranges_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("xmin");
        QTest::addColumn<double>("xmax");
        QTest::addColumn<QString>("ticks");
        QTest::newRow("less than four")
            << "س < 4" << -7.0 << 9.0 << "-7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7 8 9";
        // The ends need not be whole, but the ticks are: from -7.5 to 8.5 they run from -7 to 8.
        QTest::newRow("at least minus two and a half")
            << "س ≥ -2.5" << -7.5 << 8.5 << "-7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7 8";
        QTest::newRow("between") << "-2 ≤ س < 3" << -7.0 << 8.0
                                 << "-7 -6 -5 -4 -3 -2 -1 0 1 2 3 4 5 6 7 8";
        // The ticks are multiples of the step, not counted from the left end: the first one past
        // -5 is 0.
        QTest::newRow("a wide range: one tick in 100000")
            << "0 < س < 1000000" << -5.0 << 1000005.0
            << "0 100000 200000 300000 400000 500000 600000 700000 800000 900000 1000000";
        // From -5 to 16 there are 22 whole numbers, one too many, so the step becomes 2 and the
        // first tick is -4, not -5.
        QTest::newRow("22 whole numbers: every second")
            << "0 < س < 11" << -5.0 << 16.0 << "-4 -2 0 2 4 6 8 10 12 14 16";
    }
    void board_ranges() {
        QFETCH(QString, typed);
        QFETCH(double, xmin);
        QFETCH(double, xmax);
        QFETCH(QString, ticks);
        const QPair<double, double> range = board_range(record_of(typed));
        QCOMPARE(range.first, xmin);
        QCOMPARE(range.second, xmax);
        QCOMPARE(ticks_text(xmin, xmax), ticks);
    }

    void ticks_stay_few() {
        // Exactly 21 whole numbers, the most that still get a tick each.
        QCOMPARE(axis_ticks(-10, 10).size(), 21);
        const double big = std::numeric_limits<double>::max();
        // At this size adding 5 or 11 changes nothing, so both ends are the same double. A loop
        // that advanced by adding 1 would never move on from there.
        QCOMPARE(axis_ticks(1e300 - 5, 1e300 + 11).size(), 1);
        // The width of this range overflows to infinity, so a step taken from it directly would
        // give ticks that are not finite.
        const QList<double> widest = axis_ticks(-big, big);
        QVERIFY(!widest.isEmpty() && widest.size() <= 21);
        for (double v : widest) QVERIFY(std::isfinite(v));
        // The fixed seed repeats the same 2000 ranges in each run, so a failure can be reproduced.
        QRandomGenerator random(13);
        for (int i = 0; i < 2000; ++i) {
            // The powers of ten run from 0 to 11, drawn separately for position and width, which
            // mixes narrow ranges far from zero with wide ones around it.
            const double lo = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(12));
            const double hi = lo + random.generateDouble() * std::pow(10.0, random.bounded(12));
            const QList<double> ticks = axis_ticks(lo, hi);
            QVERIFY2(ticks.size() <= 21, qPrintable(QStringLiteral("%1..%2").arg(lo).arg(hi)));
            // An empty list is accepted only if both ends have the same whole part, as with 0.2
            // and 0.7. If the whole parts differ, as with 0.7 and 1.2, a whole number lies between
            // them and needs a tick.
            QVERIFY(!ticks.isEmpty() || std::trunc(lo) == std::trunc(hi));
        }
    }

    void pages() {
        const QString rules = _rules_html();
        QVERIFY(rules.contains(QStringLiteral("كيف نقرأ المتباينة؟")));
        // The counts match exact strings: a row written with attributes would not be counted here,
        // while the list items below are counted only if they have some.
        QCOMPARE(rules.count(QStringLiteral("<tr>")), 6);
        QCOMPARE(rules.count(QStringLiteral("background-color:#1B2540;")), 9);
        QVERIFY(rules.contains(QStringLiteral("line-height:2.2;")));
        const QString summary = _summary_html();
        QVERIFY(summary.contains(QStringLiteral("📋 ملخص القواعد")));
        QCOMPARE(summary.count(QStringLiteral("<li ")), 6);
        QVERIFY(summary.contains(QStringLiteral("اكتب سؤالاً في المربع أعلاه ثم اضغط زر اعرض.")));
    }
};

// Builds a main without an application object, which is enough for plain functions on text and
// numbers. A slot that makes a widget would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(TestInequalityTexts)
#include "test_inequality_texts.moc"
