// Reading, solving and narrating a 2×2 determinant.
#include "lessons/algebra/determinant_solver.h"

#include "core/errors.h"
#include "core/text_helpers.h"
#include "lessons/algebra/algebra_maths.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/lesson_notation.h"
#include "math_engine/printer.h"
#include "utils/arabic_speech.h"

namespace qirvano::algebra {

using math::Expr;

namespace {

// Turns four typed cells into a solved 2×2 determinant and the sentences that narrate it.
// solve_determinant passes each cell through the problem check, the normaliser and the expression
// reader, then expands the two diagonal products, subtracts them and writes the three cards. The
// arithmetic runs on the Latin letters a, b, c, d, h; display and speech return to Arabic through
// this one table, so a letter the normaliser accepts needs its row here as well. A cell that fails
// leaves as ValueError, and the caller then gets no partly filled solution.
const LetterTable& display_letters() {
    static const LetterTable table = {{u'a', QStringLiteral("أ")},
                                      {u'b', QStringLiteral("ب")},
                                      {u'c', QStringLiteral("ج")},
                                      {u'd', QStringLiteral("د")},
                                      {u'h', QStringLiteral("هـ")}};
    return table;
}

}  // namespace

QString determinant_cell_problem(const QString& cell) {
    return typed_text_problem(
        cell, {},
        QStringLiteral("اكتب في كل خانة عددًا أو حرفًا عربيًا مثل أ أو ب، لا حرفًا لاتينيًا."));
}

QString normalise_determinant_cell(const QString& cell) {
    // "1e3" is one number, never 1 times a letter e.
    QString s = expanded_numbers(plain_typed_signs(cell));
    // The two-character letter first, so that its tatweel does not stay behind.
    static const QList<QPair<QString, QString>> letters = {
        {QStringLiteral("أ"), QStringLiteral("a")}, {QStringLiteral("ا"), QStringLiteral("a")},
        {QStringLiteral("ب"), QStringLiteral("b")}, {QStringLiteral("ج"), QStringLiteral("c")},
        {QStringLiteral("د"), QStringLiteral("d")}, {QStringLiteral("هـ"), QStringLiteral("h")},
        {QStringLiteral("ه"), QStringLiteral("h")}};
    // Both alef spellings become a, so they count as one symbol from here on and are displayed as
    // أ.
    for (const auto& pair : letters) s.replace(pair.first, pair.second);
    s.replace(u'^', QStringLiteral("**"));
    if (s.isEmpty()) throw ValueError(QStringLiteral("خانة فارغة"));
    return s;
}

Expr parse_determinant_cell(const QString& cell) {
    // Checked on the raw text: once normalised, a Latin a and a converted أ could no longer be
    // told apart.
    if (const QString problem = determinant_cell_problem(cell); !problem.isEmpty())
        throw ValueError(problem);
    const QString s = normalise_determinant_cell(cell);
    // Powers in a cell are written with "^"; the robust reader would otherwise take a
    // superscript as well.
    if (has_superscript(s)) throw ValueError(QStringLiteral("superscript in a cell"));
    return lesson_simplify(read_lesson_expr(s));
}

QString determinant_display(const Expr& value) {
    return printed_to_display(math::to_str(value), display_letters());
}

DeterminantSolution solve_determinant(const QStringList& cells) {
    if (cells.size() != 4) throw ValueError(QStringLiteral("يلزم إدخال أربعة عناصر"));
    DeterminantSolution s;
    for (int i = 0; i < 4; ++i)
        s.entries[static_cast<size_t>(i)] = parse_determinant_cell(cells[i]);
    const Expr& a = s.entries[0];
    const Expr& b = s.entries[1];
    const Expr& c = s.entries[2];
    const Expr& d = s.entries[3];
    // With the cells -4, 2, -7, 3 main is -4 × 3 = -12, other is 2 × -7 = -14, and the result is
    // -12 − (-14) = 2.
    s.main = lesson_expand(a * d);
    s.other = lesson_expand(b * c);
    // Both products are already expanded, so like terms can cancel: for أ + ب, ب, -ب, أ - ب this
    // is (a² − b²) − (−b²) = a².
    s.result = lesson_simplify(s.main - s.other);
    auto shown = [](const Expr& e) { return determinant_display(e); };
    // The order is shared with determinant_voice_lines, one sentence per card. The brackets keep a
    // negative factor or product apart from the sign before it.
    s.steps = {
        {QStringLiteral("نضرب القطر الرئيسي"),
         "(" + shown(a) + ") × (" + shown(d) + ") = " + shown(s.main), palette::GREEN},
        {QStringLiteral("نضرب القطر الآخر"),
         "(" + shown(b) + ") × (" + shown(c) + ") = " + shown(s.other), palette::GOLD},
        {QStringLiteral("نطرح الناتجين"),
         QStringLiteral("قيمة المحدد = ") + shown(s.main) + " − (" + shown(s.other) +
             ") = " + shown(s.result),
         palette::PURPLE},
    };
    return s;
}

QString speak_determinant_value(const Expr& value) {
    static const QString minus_word = QStringLiteral("ناقص ");
    QString spoken = arabic_speech::math_to_arabic_speech(ascii_minus(determinant_display(value)));
    // Only a minus at the very start is reworded; one between two terms remains a subtraction.
    if (spoken.startsWith(minus_word))
        spoken = QStringLiteral("سالب ") + spoken.mid(minus_word.size());
    return spoken;
}

QStringList determinant_voice_lines(const DeterminantSolution& s) {
    auto say = [](const Expr& e) { return speak_determinant_value(e); };
    return {
        QStringLiteral("نبدأ مباشرة بالقطر الرئيسي من أعلى اليمين إلى أسفل اليسار. نضرب ") +
            say(s.entries[0]) + QStringLiteral(" في ") + say(s.entries[3]) +
            QStringLiteral("، فنحصل على ") + say(s.main) + QStringLiteral("."),
        QStringLiteral("ثم ننتقل إلى القطر الآخر من أعلى اليسار إلى أسفل اليمين. نضرب ") +
            say(s.entries[1]) + QStringLiteral(" في ") + say(s.entries[2]) +
            QStringLiteral("، فنحصل على ") + say(s.other) + QStringLiteral("."),
        QStringLiteral("وأخيرًا نطرح حاصل ضرب القطر الآخر من حاصل ضرب القطر الرئيسي. نطرح ") +
            say(s.other) + QStringLiteral(" من ") + say(s.main) +
            QStringLiteral("، فتساوي قيمة المحدد ") + say(s.result) + QStringLiteral("."),
    };
}

}  // namespace qirvano::algebra
