/*
 * Turns a record into what the pupil reads and hears: the interval, the narration, the captions
 * and the board's range, besides the fixed HTML of the rules and summary pages. Written text
 * prefers the fraction stored in the record, and speech says that fraction in words. The narration
 * is a list whose positions follow the board's phases, so its order and that of the captions must
 * stay in step. The functions keep no state between calls.
 */
#include "lessons/intervals/inequality_texts.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/text_helpers.h"
#include "lessons/intervals/number_forms.h"
#include "utils/math_text.h"

namespace qirvano::intervals {

namespace {

// A fraction bound is said as it is written: "أربعة على ثلاثة", "سالب واحد على سبعة".
QString spoken_at(const InequalityRecord& record, int i) {
    // QList::value returns an empty string for a missing entry, so records without written forms
    // fall through to the decimal number.
    const QString w = record.written.value(i);
    const qsizetype bar = w.indexOf(u'/');
    if (bar < 0) return inequality_spoken_number(record.nums.value(i));
    // For "-1/7" the bar is at position 2: the sign is split off, the top is the one character
    // after it, and the bottom is what follows the bar.
    const bool negative = w.startsWith(u'-');
    const auto top = read_decimal(w.mid(negative ? 1 : 0, bar - (negative ? 1 : 0)), false);
    const auto bottom = read_decimal(w.mid(bar + 1), false);
    // A fraction with an unreadable part is spoken as its decimal value instead.
    if (!top || !bottom) return inequality_spoken_number(record.nums.value(i));
    return (negative ? QStringLiteral("سالب ") : QString()) + inequality_spoken_number(*top) +
           QStringLiteral(" على ") + inequality_spoken_number(*bottom);
}

// A number without an entry in open counts as excluded, the same default the interval text uses.
QString circle_word(const InequalityRecord& record, int i) {
    return record.open.value(i, true) ? QStringLiteral("دائرة مفتوحة")
                                      : QStringLiteral("دائرة مغلقة");
}

// Right-aligned by its direction: Qt mirrors an explicit "text-align:right" in a
// right-to-left block to the left. Qt's blocks take no line height from their division, so
// each line carries it too.
QString page_division(double line_height, const QString& content) {
    // The content goes in with the last arg call, so percent signs inside it are not taken for
    // place markers.
    return QStringLiteral(
               "<div dir=\"rtl\" style=\"direction:rtl;font-family:'Segoe UI','Tahoma';"
               "line-height:%1;\">%2</div>")
        .arg(line_height)
        .arg(content);
}

// Converts a factor to a percentage: 2.2 becomes "line-height:220%;".
QString line_height_style(double line_height) {
    return QStringLiteral("line-height:%1%;").arg(line_height * 100);
}

// Both sentences begin with a blank because they are joined directly to the full stop of the
// sentence before, and end with one because the solved form follows.
const QString SOLVED_SENTENCE = QStringLiteral(" نحلّها حتى يبقى سين وحده فنجد أن ");
const QString FLIPPED_SENTENCE =
    QStringLiteral(" نحلّها حتى يبقى سين وحده، ونقسم على عدد سالب فتنقلب علامة التباين، فنجد أن ");

}  // namespace

// Prefers the stored form, such as "4/3", over a decimal that could only approximate it.
QString written_number(const InequalityRecord& record, int i) {
    const QString w = record.written.value(i);
    return w.isEmpty() ? short_number(record.nums.value(i)) : w;
}

// Builds the text from the bounds and their circles: an open circle gives a round bracket, a
// closed one a square bracket, and infinity takes a round one. A reduced chain or a record without
// numbers gives empty text.
QString _interval_from_data(const InequalityRecord& record) {
    if (record.compound) return {};
    if (record.nums.size() == 1) {
        const QString n = written_number(record, 0);
        const bool open = record.open.value(0, true);
        // "س < 4" becomes "(-∞ ، 4)", and with "≤" the last bracket is square.
        if (record.direction == Direction::Left)
            return QStringLiteral("(-∞ ، ") + n + (open ? u')' : u']');
        // "س ≥ 2" becomes "[2 ، ∞)".
        return (open ? QStringLiteral("(") : QStringLiteral("[")) + n + QStringLiteral(" ، ∞)");
    }
    // "-2 ≤ س < 3" becomes "[-2 ، 3)"; the brackets are chosen separately for the two ends.
    if (record.nums.size() == 2)
        return (record.open.value(0, true) ? QStringLiteral("(") : QStringLiteral("[")) +
               written_number(record, 0) + QStringLiteral(" ، ") + written_number(record, 1) +
               (record.open.value(1, true) ? u')' : u']');
    return {};
}

// Walks the text once from left to right and collects words. For "2س + 3 > 7" it says the number,
// the letter's name, plus, the number, greater than, and the number. Besides the position, the one
// thing carried along is operand_before, which decides how a minus is read.
QString inequality_to_speech(const QString& text) {
    const QString s = math_text::western_number_text(text);
    QStringList words;
    // A minus sign is a number's sign (or "سالب") after nothing, a relation, an operation or
    // a bracket; elsewhere it subtracts.
    bool operand_before = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        // Gives the end of a run of digits and points, starting at the given position.
        auto number_at = [&](qsizetype from) {
            qsizetype j = from;
            while (j < s.size() && (s[j].isDigit() || s[j] == u'.')) ++j;
            return j;
        };
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A minus belongs to the number only when a digit follows directly and no operand stands
        // before it: in "س > -3" it is a sign, in "س -3" it subtracts.
        if (c.isDigit() ||
            (c == u'-' && !operand_before && i + 1 < s.size() && s[i + 1].isDigit())) {
            const qsizetype end = number_at(c == u'-' ? i + 1 : i);
            const QString digits = s.mid(i, end - i);
            const auto value = read_decimal(digits, false);
            // Digits that cannot be read as a number are kept as written, so nothing is dropped
            // from the sentence.
            words << (value ? inequality_spoken_number(*value) : digits);
            i = end;
            operand_before = true;
            continue;
        }
        // The letter is spoken by its name only when it stands alone; inside an Arabic word it
        // belongs to the word and is handled below.
        if (c == u'س' && !(i > 0 && text::is_arabic_block(s[i - 1])) &&
            !(i + 1 < s.size() && text::is_arabic_block(s[i + 1]))) {
            words << QStringLiteral("سين");
            ++i;
            operand_before = true;
            continue;
        }
        // A word is copied whole. It does not count as an operand, so the minus after a relation
        // in words, as in "أكبر من -3", is still a sign.
        if (text::is_arabic_block(c)) {
            qsizetype j = i;
            while (j < s.size() && text::is_arabic_block(s[j])) ++j;
            words << s.mid(i, j - i);
            i = j;
            operand_before = false;
            continue;
        }
        QString word;
        // False suits relations and operations, after which a minus is a sign. A closing bracket
        // and an unknown character set it to true, since they can end an operand.
        bool operand = false;
        if (c == u'≥')
            word = QStringLiteral("أكبر من أو يساوي");
        else if (c == u'≤')
            word = QStringLiteral("أصغر من أو يساوي");
        else if (c == u'>')
            word = QStringLiteral("أكبر من");
        else if (c == u'<')
            word = QStringLiteral("أصغر من");
        else if (c == u'+')
            word = QStringLiteral("زائد");
        else if (c == u'-')
            word = operand_before ? QStringLiteral("ناقص") : QStringLiteral("سالب");
        else if (c == u'*' || c == u'×' || c == u'·')
            word = QStringLiteral("في");
        else if (c == u'/' || c == u'÷')
            word = QStringLiteral("على");
        else if (c == u'(')
            word = QString();
        else if (c == u')')
            operand = true;
        else
            word = QString(c), operand = true;
        // Brackets add no word, but they still update operand_before.
        if (!word.isEmpty()) words << word;
        operand_before = operand;
        ++i;
    }
    return words.join(u' ').simplified();
}

// Decides by direction before counting the numbers, so a reduced chain, which has no written
// interval, is still spoken from its one bound to infinity. Two numbers without a side are read as
// a range.
QString interval_to_speech(const InequalityRecord& record) {
    if (record.direction == Direction::Right && !record.nums.isEmpty())
        return QStringLiteral("من ") + spoken_at(record, 0) + QStringLiteral(" إلى ما لا نهاية");
    if (record.direction == Direction::Left && !record.nums.isEmpty())
        return QStringLiteral("من سالب ما لا نهاية إلى ") + spoken_at(record, 0);
    if (record.nums.size() >= 2)
        return QStringLiteral("من ") + spoken_at(record, 0) + QStringLiteral(" إلى ") +
               spoken_at(record, 1);
    return {};
}

// Gives nine sentences in phase order: entry 0 for phase 1 up to entry 7 for phase 8, then the
// closing sentence, which is empty for typed input. Inserting or moving an entry would shift the
// speech against the drawing.
QStringList _build_voice_texts(const InequalityRecord& record) {
    const bool two = record.nums.size() >= 2;
    const QString n1 = spoken_at(record, 0);
    // With one bound this is the word for a default zero; it is used only where two is true.
    const QString n2 = spoken_at(record, 1);
    QString side;
    switch (record.direction) {
        case Direction::Right:
            side = QStringLiteral("الحل في اتجاه الـيمين.");
            break;
        case Direction::Left:
            side = QStringLiteral("الحل في اتجاه الـيسار.");
            break;
        case Direction::Between:
            side = QStringLiteral("الحل بين العددين.");
            break;
    }
    // The first entry joins up to two sentences: the inequality as typed and, when it had to be
    // solved, the solved form with or without the remark on the turned relation.
    return {
        QStringLiteral("المتباينة هي ") + inequality_to_speech(record.inequality) + u'.' +
            (record.solved.isEmpty() ? QString()
                                     : (record.flipped ? FLIPPED_SENTENCE : SOLVED_SENTENCE) +
                                           inequality_to_speech(record.solved) + u'.'),
        QStringLiteral("نرسم خط الأعداد مع تدريج منتظم."),
        two ? QStringLiteral("نحدد العددين ") + n1 + QStringLiteral(" و") + n2 +
                  QStringLiteral(" على خط الأعداد.")
            : QStringLiteral("نحدد العدد ") + n1 + QStringLiteral(" على خط الأعداد."),
        two ? QStringLiteral("نرسم ") + circle_word(record, 0) + QStringLiteral(" عند ") + n1 +
                  QStringLiteral(" و") + circle_word(record, 1) + QStringLiteral(" عند ") + n2 +
                  u'.'
            : QStringLiteral("نرسم ") + circle_word(record, 0) + QStringLiteral(" عند ") + n1 +
                  u'.',
        side,
        QStringLiteral("نظلل منطقة الحل تدريجيًا على خط الأعداد."),
        record.direction == Direction::Between
            ? QStringLiteral("الحل محصور بين العددين، ولا نحتاج إلى سهم.")
            : QStringLiteral("نضيف سهمًا نحو اللانهاية لتمثيل استمرار الحل."),
        QStringLiteral("إذن الفترة هي ") + interval_to_speech(record) + u'.',
        record.voice,
    };
}

// The turned relation is tested first because it is the more specific message; a record needing no
// solving gets the ordinary caption for phase 1.
QString _reading_caption(const InequalityRecord& record) {
    if (record.flipped)
        return QStringLiteral("نحلّ المتباينة: القسمة على عدد سالب تقلب علامة التباين");
    if (!record.solved.isEmpty()) return QStringLiteral("نحلّ المتباينة حتى يبقى س وحده");
    return _animation_caption(1);
}

QString _animation_caption(int phase) {
    // Built on the first call and reused; the order is that of phases 1 to 8.
    static const QStringList captions = {
        QStringLiteral("نقرأ المتباينة"),       QStringLiteral("نرسم خط الأعداد"),
        QStringLiteral("نحدّد الأعداد المعطاة"), QStringLiteral("نرسم الدوائر المناسبة"),
        QStringLiteral("نحدّد اتجاه الحل"),      QStringLiteral("نظلّل منطقة الحل"),
        QStringLiteral("نوضّح امتداد الحل"),     QStringLiteral("الفترة الناتجة"),
    };
    // Numbers outside the range are held at the ends, so phase 0 gives the first caption and 9 the
    // last, and the index stays within the list.
    return captions[std::clamp(phase, 1, 8) - 1];
}

QString _rules_html() {
    const QString cell = QStringLiteral("padding:10px;border:1px solid #2E3A4F;");
    const QString shaded = QStringLiteral("background-color:#1B2540;");
    struct Row {
        // Cells in reading order, the first at the right of the table.
        QString first, second, third;
    };
    // The signs are written as HTML entities, since a bare "<" would be taken for the start of a
    // tag.
    const QList<Row> rows = {
        {QStringLiteral(
             "<b style=\"color:#4FC3F7;\">&gt;</b> أو <b style=\"color:#4FC3F7;\">&lt;</b>"),
         QStringLiteral("الطرف غير مشمول"),
         QStringLiteral("<span style=\"color:#FF8A65;\">دائرة مفتوحة</span>")},
        {QStringLiteral("<b style=\"color:#69F0AE;\">≥</b> أو <b style=\"color:#69F0AE;\">≤</b>"),
         QStringLiteral("الطرف مشمول"),
         QStringLiteral("<span style=\"color:#69F0AE;\">دائرة مغلقة</span>")},
        {QStringLiteral("أكبر من"), QStringLiteral("اتجاه الحل إلى اليمين"),
         QStringLiteral("<span style=\"color:#B39DDB;\">→</span>")},
        {QStringLiteral("أصغر من"), QStringLiteral("اتجاه الحل إلى اليسار"),
         QStringLiteral("<span style=\"color:#B39DDB;\">←</span>")},
        {QStringLiteral("بين عددين"), QStringLiteral("نظلّل المنطقة بينهما"), QStringLiteral("—")},
        {QStringLiteral("اللانهاية ∞"), QStringLiteral("نستخدم سهمًا"),
         QStringLiteral("<span style=\"color:#B39DDB;\">→</span>")},
    };
    QString table = QStringLiteral(
        "<table dir=\"rtl\" width=\"100%\" "
        "style=\"width:100%;border-collapse:collapse;margin-top:16px;\">");
    for (int i = 0; i < rows.size(); ++i) {
        // Rows 0, 2 and 4 are shaded. The line height is added to the cell itself, where Qt's rich
        // text honours it.
        const QString style = (i % 2 == 0 ? cell + shaded : cell) + line_height_style(2.2);
        table += QStringLiteral("<tr>");
        // Qt's rich text lays table columns out left to right whatever the direction: the
        // cells go in from the left so that the first one stands at the right.
        for (const QString& c : {rows[i].third, rows[i].second, rows[i].first})
            table += QStringLiteral("<td style=\"%1\">%2</td>").arg(style, c);
        table += QStringLiteral("</tr>");
    }
    table += QStringLiteral("</table>");
    return page_division(
        2.2,
        QStringLiteral("<h2 style=\"color:#4F8CFF;text-align:center;\">كيف نقرأ المتباينة؟</h2>") +
            table);
}

QString _summary_html() {
    struct Item {
        // Holds UTF-8 bytes, hence the fromUtf8 call below; the colour is plain ASCII.
        const char* emoji;
        QString term;
        const char* colour;
        QString rest;
    };
    const QList<Item> items = {
        {"🔵", QStringLiteral("دائرة مفتوحة"), "#FF8A65",
         QStringLiteral(" = العدد غير مشمول في الفترة")},
        {"🟢", QStringLiteral("دائرة مغلقة"), "#69F0AE",
         QStringLiteral(" = العدد مشمول في الفترة")},
        {"➡️", QStringLiteral("يمين"), "#B39DDB", QStringLiteral(" = أعداد أكبر")},
        {"⬅️", QStringLiteral("يسار"), "#B39DDB", QStringLiteral(" = أعداد أصغر")},
        {"↔️", QStringLiteral("بين نقطتين"), "#4FC3F7", QStringLiteral(" = فترة محددة")},
        {"🏹", QStringLiteral("السهم"), "#B39DDB",
         QStringLiteral(" = استمرار الحل نحو اللانهاية")},
    };
    QString list = QStringLiteral("<ul style=\"list-style-type:none;padding:0;margin:0;\">");
    // The multi-argument arg call replaces its markers in one pass, so the percent sign in the
    // line height cannot disturb the later ones.
    for (const Item& item : items)
        list += QStringLiteral("<li style=\"%1\">%2 <b style=\"color:%3;\">%4</b>%5</li>")
                    .arg(line_height_style(2.5), QString::fromUtf8(item.emoji),
                         QLatin1String(item.colour), item.term, item.rest);
    list += QStringLiteral("</ul>");
    return page_division(
        2.5, QStringLiteral("<h2 style=\"color:#69F0AE;text-align:center;\">📋 ملخص القواعد</h2>") +
                 list +
                 QStringLiteral("<p style=\"color:#8FA3BD;margin-top:20px;\">اكتب سؤالاً في "
                                "المربع أعلاه ثم اضغط زر اعرض.</p>"));
}

// Chooses the number line's ends from the bounds, with more room on the side where the solutions
// run on to infinity. With one bound the line is always 16 units long.
QPair<double, double> board_range(const InequalityRecord& record) {
    // Returning here also protects the dereferences below, which need at least one number. The
    // range is the board's own starting range.
    if (record.nums.isEmpty()) return {-10.0, 10.0};
    // Uses the smallest and largest number, so the result does not depend on the order in the
    // list.
    const auto [mn, mx] = std::minmax_element(record.nums.begin(), record.nums.end());
    switch (record.direction) {
        case Direction::Right:
            // "س > 4" gives -1 to 15.
            return {*mn - 5, *mx + 11};
        case Direction::Left:
            // "س < 4" gives -7 to 9.
            return {*mn - 11, *mx + 5};
        case Direction::Between:
            break;
    }
    // Two bounds get the same margin on both sides: -2 and 3 give -7 to 8.
    return {*mn - 5, *mx + 5};
}

}  // namespace qirvano::intervals
