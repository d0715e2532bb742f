// The numbered explanation: the equation, the reference angle, the quadrants, the rules, the
// further turn of a doubled argument, the division or multiplication, and the answer.
#include "lessons/trigonometry/trig_explanation.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "lessons/trig_common/trig_format.h"

namespace qirvano::trig {

namespace {

// Turns a solved equation into one HTML string of numbered steps. build_detailed_explanation takes
// the equation together with its solution list and collects pieces in reading order, from the
// equation box to the answer box. The list must hold the base solutions first and their copies one
// turn on behind them, because base_count splits it by position. Angles stay those of the argument
// until the scaling step and the answer box divide them by eq.scale. The small helpers only format
// text, and no state outlives a call.
QString deg(double v) { return angle_decimals(v) + QStringLiteral("°"); }

QString coloured(const QString& colour, const QString& html) {
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(colour, html);
}

QString bold(const QString& html) { return QStringLiteral("<b>") + html + QStringLiteral("</b>"); }

// Joins the values with "or", so "±v" shows both of its values while a single value comes out
// alone.
QString values_text(const TrigEquation& eq) {
    QStringList parts;
    for (double v : eq.values) parts << short_form(v);
    return parts.join(QStringLiteral(" أو "));
}

// Looks through the whole list, because "±v" holds both signs and then needs the combined word.
// Zero counts as positive, in line with TrigSolution::positive, and an empty list also reads as
// positive, since neither test finds anything.
QString sign_word(const TrigEquation& eq) {
    const bool any_positive =
        std::any_of(eq.values.begin(), eq.values.end(), [](double v) { return v >= 0; });
    const bool any_negative =
        std::any_of(eq.values.begin(), eq.values.end(), [](double v) { return v < 0; });
    if (any_positive && any_negative) return QStringLiteral("موجبة وسالبة معًا");
    return any_negative ? QStringLiteral("سالبة") : QStringLiteral("موجبة");
}

// Writes out the sum behind a rule, with theta as the reference angle in degrees. For θ = 30, rule
// 2 gives 150, rule 3 gives 210 and rule 4 gives 330; rule 1 is θ itself and needs no sum. A
// number outside 1..3 falls into the 360° − θ case.
QString rule_calculation(int rule, double theta) {
    switch (rule) {
        case 1:
            return deg(theta);
        case 2:
            return QStringLiteral("180° − ") + deg(theta) + QStringLiteral(" = ") +
                   deg(180 - theta);
        case 3:
            return QStringLiteral("180° + ") + deg(theta) + QStringLiteral(" = ") +
                   deg(180 + theta);
        default:
            return QStringLiteral("360° − ") + deg(theta) + QStringLiteral(" = ") +
                   deg(360 - theta);
    }
}

}  // namespace

QString solution_colour(const TrigSolution& s) {
    return QString::fromLatin1(s.positive ? POSITIVE_GREEN : NEGATIVE_ORANGE);
}

QString build_detailed_explanation(const TrigEquation& eq, const QList<TrigSolution>& sols) {
    const QString f = func_short_word(eq.func);
    const QString arg = argument_label(eq);
    // One reference angle serves the whole text: v and -v have the same absolute value, so the
    // angle of the first value also fits the second.
    const double theta = eq.ref;
    // first() must not be called on an empty list, hence the fallback to 0.
    const double first = eq.values.isEmpty() ? 0.0 : eq.values.first();
    // n is 2 only for 2س and stays 1 for a scale of 0.5. So n tells whether further turns exist,
    // while eq.scale tells whether a conversion to س is needed.
    const int n = whole_scale(eq.scale);
    const int base = base_count(static_cast<int>(sols.size()), eq.scale);
    QStringList pieces;

    pieces << QStringLiteral(
                  "<div style=\"border:2px solid #FFD54F; border-radius:12px; padding:10px; "
                  "background:rgba(255,213,79,0.08);\">") +
                  bold(QStringLiteral("المعادلة:")) + QStringLiteral(" ") + f +
                  QStringLiteral(" ") + arg + QStringLiteral(" = ") + values_text(eq) +
                  QStringLiteral("</div><br>");

    // The sign is dropped before the inverse is shown, since θ is the angle of |v|: for a sine of
    // -0.5 the line shows the inverse of 0.5, which is 30°. The sign comes back through the
    // quadrants in the next step.
    pieces << bold(QStringLiteral("1. نحسب الزاوية المرجعية (θ) باستخدام الآلة الحاسبة:")) +
                  QStringLiteral(
                      "<div style=\"background:rgba(79,140,255,0.08); border-radius:10px; "
                      "padding:8px;\">") +
                  func_inverse_symbol(eq.func) + QStringLiteral("(") +
                  short_form(std::fabs(first)) + QStringLiteral(") = ") + deg(theta) +
                  QStringLiteral("<br>إذن ") + QStringLiteral("<b style=\"color:#FFD54F;\">θ = ") +
                  deg(theta) + QStringLiteral("</b></div>");

    // Solutions of the same sign carry the same two quadrants, so numbers repeat; contains keeps
    // one of each and the sort puts them in ascending order. Two solutions of a positive sine give
    // 1, 2 rather than 1, 2, 1, 2.
    QList<int> quadrants;
    for (const TrigSolution& s : sols)
        for (int q : s.quadrants)
            if (!quadrants.contains(q)) quadrants << q;
    std::sort(quadrants.begin(), quadrants.end());
    QStringList quadrant_texts;
    for (int q : quadrants) quadrant_texts << QString::number(q);
    if (all_on_axes(sols)) {
        // 0 is neither positive nor negative, and 90° or 180° lies in no quadrant.
        pieces << bold(QStringLiteral("2. نحدد الأرباع:")) + QStringLiteral("<br>بما أن ") + f +
                      QStringLiteral(" ") + arg + QStringLiteral(" = ") + values_text(eq) +
                      (sols.size() > 1
                           ? QStringLiteral("، فالحلول تقع على محاور الدائرة، على الحدود بين "
                                            "الأرباع لا داخلها.<br>")
                           : QStringLiteral("، فالحل يقع على محور من محاور الدائرة، على الحد "
                                            "بين ربعين لا داخل أحدهما.<br>"));
    } else {
        pieces << bold(QStringLiteral("2. نحدد الأرباع:")) + QStringLiteral("<br>بما أن قيمة ") +
                      f + QStringLiteral(" <b style=\"color:#69F0AE;\">") + sign_word(eq) +
                      QStringLiteral("</b>، إذن الحل في الأرباع: ") +
                      quadrant_texts.join(QStringLiteral("، ")) + QStringLiteral(".<br>");
    }

    QString rules = bold(QStringLiteral("3. نطبق قواعد الأرباع:")) + QStringLiteral("<br>");
    // Only base solutions are written by rule; the copies at the tail belong to step 4. The second
    // bound keeps the index inside the list should base exceed its length.
    for (int i = 0; i < base && i < sols.size(); ++i) {
        const TrigSolution& s = sols[i];
        rules +=
            coloured(solution_colour(s), QStringLiteral("الربع ") + QString::number(s.formula_q) +
                                             QStringLiteral(": ") + arg + QStringLiteral(" = ") +
                                             rule_calculation(s.formula_q, theta)) +
            QStringLiteral("<br>");
    }
    pieces << rules;

    if (n > 1) {
        QString ext = bold(QStringLiteral("4. ") + arg + QStringLiteral(" يمتد من 0° إلى ") +
                           QString::number(360 * n) +
                           QStringLiteral("° لأن س يمتد من 0° إلى 360°، ولذلك يجب إيجاد الحلول "
                                          "الإضافية:")) +
                      QStringLiteral("<br>");
        // A copy is a base angle plus one turn, so the subtraction recovers that base angle: 390
        // is shown as 30° + 360° = 390°. The fixed "+ 360°" text agrees with the subtraction only
        // while n is 2.
        for (qsizetype i = base; i < sols.size(); ++i) {
            const double a = sols[i].angle;
            ext += coloured(QString::fromLatin1(NEGATIVE_ORANGE),
                            deg(a - 360.0 * (n - 1)) + QStringLiteral(" + 360° = ") + deg(a)) +
                   QStringLiteral("<br>");
        }
        pieces << ext;
    }

    // An exact comparison is enough here, because 1, 2 and 0.5 are all represented exactly in a
    // double.
    if (eq.scale != 1) {
        // Division is step 5, since the further turns took number 4; multiplication is step 4,
        // because with n = 1 that section is left out.
        const bool divide = n > 1;
        QString scaled =
            bold(QString::number(divide ? 5 : 4) + QStringLiteral(". بما أن المطلوب س وليس ") +
                 arg + QStringLiteral("، ") +
                 (divide ? QStringLiteral("نقسم جميع قيم ") + arg + QStringLiteral(" على 2")
                         : QStringLiteral("نضرب جميع قيم ") + arg + QStringLiteral(" في 2")) +
                 QStringLiteral(":")) +
            QStringLiteral("<br>");
        // Dividing by eq.scale serves both directions: 390 / 2 = 195 for 2س, and 30 / 0.5 = 60 for
        // س÷2, which matches the "× 2" shown. The angle is written without deg because op already
        // begins with the degree sign.
        for (const TrigSolution& s : sols) {
            const QString op =
                divide ? QStringLiteral("° ÷ ") + QString::number(n) + QStringLiteral(" = ")
                       : QStringLiteral("° × 2 = ");
            scaled += coloured(solution_colour(s), QStringLiteral("س = ") + angle_decimals(s.angle) +
                                                       op + deg(s.angle / eq.scale)) +
                      QStringLiteral("<br>");
        }
        pieces << scaled;
    }

    QStringList answers;
    for (const TrigSolution& s : sols) answers << deg(s.angle / eq.scale);
    // With more than one answer the suffix turns the singular "الحل" into the plural "الحلول", so
    // the two literals have to stay adjacent in the output.
    QString box =
        QStringLiteral(
            "<div style=\"border:2px solid #69F0AE; border-radius:12px; padding:10px; "
            "background:rgba(105,240,174,0.1);\">") +
        QStringLiteral(
            "<span style=\"color:#69F0AE; font-size:18px; font-weight:bold;\">"
            "إذن الحل") +
        (answers.size() > 1 ? QStringLiteral("ول") : QString()) + QStringLiteral(":</span><br>") +
        QStringLiteral("<span style=\"color:#FFFFFF; font-size:17px; font-weight:bold;\">") +
        answers.join(QStringLiteral(" أو ")) + QStringLiteral("</span>");
    if (eq.scale != 1)
        box += QStringLiteral("<br><span style=\"color:#8FA3BD; font-size:13px;\">(لـ س)</span>");
    box += QStringLiteral("</div>");
    pieces << box;
    return pieces.join(QString());
}

}  // namespace qirvano::trig
