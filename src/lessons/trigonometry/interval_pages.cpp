// Rows of the four examples' native pages.
#include "lessons/trigonometry/interval_pages.h"

#include "lessons/trig_common/trig_format.h"

namespace qirvano::trig {

namespace {

// Turns a solved example into page rows: title and question first, then numbered steps whose
// wording is fixed for that example. interval_native_rows picks the wording by the equation's key
// and gives an empty list for an equation shown as rich text, so a caller has to use the rich page
// in that case. The typed question, the kept angles and the answers come from the IntervalSolved
// passed in, while the reference angles are part of the fixed text. The helpers fill PageRow and
// FormulaPart values and hold no state.
PageRow row(PageRow::Kind kind, const QStringList& lines, const QList<FormulaPart>& parts = {}) {
    PageRow r;
    r.kind = kind;
    r.lines = lines;
    r.parts = parts;
    return r;
}

// Has a kind of its own, apart from a math part holding "=", so that the page builder can give the
// sign between two fractions a larger size. The colour stays at the default of FormulaPart.
FormulaPart big_equals() {
    FormulaPart p;
    p.kind = FormulaPart::Kind::big_equals;
    p.text = QStringLiteral("=");
    return p;
}

// The lead belongs to an answer and is dropped with it: "س = " followed by the no-answer sentence
// would read as nonsense.
QString answer_line(const IntervalSolved& s, const QString& lead) {
    const QString answers = interval_answer_text(s);
    return answers.isEmpty() ? interval_no_answer_text() : lead + answers;
}

}  // namespace

// Leaves text empty, since a fraction is drawn from its numerator and denominator.
FormulaPart fraction_part(const QString& numerator, const QString& denominator,
                          const QString& colour) {
    FormulaPart p;
    p.kind = FormulaPart::Kind::fraction;
    p.numerator = numerator;
    p.denominator = denominator;
    p.colour = colour;
    return p;
}

// The counterpart of fraction_part: the text is one piece on the line, and numerator and
// denominator stay empty.
FormulaPart math_part(const QString& text, const QString& colour) {
    FormulaPart p;
    p.kind = FormulaPart::Kind::math;
    p.text = text;
    p.colour = colour;
    return p;
}

QList<PageRow> interval_native_rows(const IntervalSolved& s) {
    const IntervalPage kind = interval_page_kind(s.key);
    // The test comes before a row is made, so a rich-text equation gets no title or question here;
    // interval_page_html writes its own.
    if (kind == IntervalPage::rich) return {};
    const QString green = QString::fromLatin1(PAGE_GREEN);
    QList<PageRow> rows{row(PageRow::Kind::title, {QStringLiteral("إيجاد قيمة س من الفترة")}),
                        row(PageRow::Kind::question, {QStringLiteral("السؤال: ") + s.field})};

    // The tangent page divides by جتا س before it divides by 2, one step more than the other
    // pages, so it is built whole here and returned. Its reference angle is written with two
    // decimals, 26.57°, while the answers are written in whole degrees.
    if (kind == IntervalPage::tangent) {
        rows << row(PageRow::Kind::step, {QStringLiteral("1. نقسم طرفي المعادلة على جتا س:")})
             << row(PageRow::Kind::formula, {},
                    {fraction_part(QStringLiteral("2 جا س"), QStringLiteral("جتا س")), big_equals(),
                     fraction_part(QStringLiteral("جتا س"), QStringLiteral("جتا س"))})
             << row(PageRow::Kind::note,
                    {QStringLiteral("جا س ÷ جتا س = ظا س     ،     جتا س ÷ جتا س = 1")})
             << row(PageRow::Kind::result, {QStringLiteral("إذن:  2 ظا س = 1")})
             << row(PageRow::Kind::step, {QStringLiteral("2. نقسم الطرفين على 2:")})
             << row(PageRow::Kind::formula, {},
                    {math_part(QStringLiteral("ظا س ="), green),
                     fraction_part(QStringLiteral("1"), QStringLiteral("2"), green),
                     math_part(QStringLiteral("= 0.5"), green)})
             << row(PageRow::Kind::final_text,
                    {QStringLiteral("3. ظا⁻¹ للقيمة يعطينا الزاوية المرجعية 26.57°، والحل بين 0° "
                                    "و360° هو:"),
                     answer_line(s, QStringLiteral("س = "))});
        return rows;
    }

    // The test compares the key, with its spaces gone and "/" turned into "÷", and not the text as
    // typed. The strings must match those in interval_page_kind letter for letter.
    if (s.key == QStringLiteral("2جاس=1")) {
        rows << row(PageRow::Kind::step, {QStringLiteral("1. نقسم طرفي المعادلة على 2:")})
             << row(PageRow::Kind::formula, {},
                    {fraction_part(QStringLiteral("2 جا س"), QStringLiteral("2")),
                     math_part(QStringLiteral("=")),
                     fraction_part(QStringLiteral("1"), QStringLiteral("2"))})
             << row(PageRow::Kind::result, {QStringLiteral("فتصبح:  جا س = 0.5")})
             << row(PageRow::Kind::note,
                    {QStringLiteral("2. جا⁻¹(0.5) = 30°، إذن الزاوية المرجعية 30°.")})
             << row(PageRow::Kind::final_text,
                    {answer_line(s, QStringLiteral("3. نرسم الحلين داخل الفترة: س = "))});
    } else if (s.key == QStringLiteral("جتا(س÷2)=1÷√2")) {
        // The one example that loses a solution to the interval. Half-angles 45° and 315° both
        // have the cosine 0.7071, but 315° × 2 = 630° passes 360°, so the note explains why 45°
        // alone is doubled, to 90°.
        rows << row(PageRow::Kind::step,
                    {QStringLiteral("1. نكتب الطرف الأيمن في صورة بسط ومقام:")})
             << row(PageRow::Kind::formula, {},
                    {math_part(QStringLiteral("جتا(س÷2)")), math_part(QStringLiteral("=")),
                     fraction_part(QStringLiteral("1"), QStringLiteral("√2"))})
             << row(PageRow::Kind::result, {QStringLiteral("أي: جتا(س÷2) = 0.7071")})
             << row(PageRow::Kind::note,
                    {QStringLiteral("2. جتا⁻¹(0.7071) = 45°، إذن الزاوية المرجعية 45°.")})
             << row(PageRow::Kind::final_text,
                    {QStringLiteral("3. ملاحظة مهمة: بما أن 0° ≤ س ≤ 360°، فإن س÷2 محصورة بين 0° "
                                    "و180°؛ لذلك لا نأخذ 315° لزاوية س÷2."),
                     QStringLiteral("نضرب الزاوية المقبولة في 2: س÷2 = 45°  ⇒  س = 45° × 2 = 90°."),
                     answer_line(s, QStringLiteral("الحل داخل الفترة: س = "))});
    } else {
        // Reached by the remaining key of the "other" kind, 2جا(س÷2)=1. A key newly given that
        // kind in interval_page_kind would land here too and get this example's wording, so it
        // needs a branch of its own.
        QStringList products;
        // kept[i] and answers[i] belong to the same solution, as solve_interval appends to both
        // lists together. For this example the pairs are 30° with 60° and 150° with 300°.
        for (qsizetype i = 0; i < s.kept.size(); ++i)
            products << QStringLiteral("س÷2 = ") + angle_decimals(s.kept[i].angle, 0) +
                            QStringLiteral("° ⇒ س = ") + angle_decimals(s.kept[i].angle, 0) +
                            QStringLiteral("° × 2 = ") + angle_decimals(s.answers[i], 0) +
                            QStringLiteral("°");
        rows << row(PageRow::Kind::step, {QStringLiteral("1. نقسم طرفي المعادلة على 2:")})
             << row(PageRow::Kind::formula, {},
                    {fraction_part(QStringLiteral("2 جا(س÷2)"), QStringLiteral("2")),
                     math_part(QStringLiteral("=")),
                     fraction_part(QStringLiteral("1"), QStringLiteral("2"))})
             << row(PageRow::Kind::result, {QStringLiteral("فتصبح:  جا(س÷2) = 0.5")})
             << row(PageRow::Kind::note,
                    {QStringLiteral("2. جا⁻¹(0.5) = 30°، إذن الزاوية المرجعية 30°.")})
             << row(PageRow::Kind::final_text,
                    {QStringLiteral("3. لأن المعطى س÷2، نضرب كل قيمة في 2: ") +
                         products.join(QStringLiteral(" ، ")) + QStringLiteral("."),
                     answer_line(s, QStringLiteral("الحل داخل الفترة: س = "))});
    }
    return rows;
}

}  // namespace qirvano::trig
