// Narration lines: the equation, the reference angle, the quadrants, one or two lines per
// base solution, the further turn, the division or multiplication, and the answer.
#include "lessons/trigonometry/trig_narration.h"

#include <QList>
#include <algorithm>
#include <cmath>

#include "lessons/trigonometry/trig_number_words.h"

namespace qirvano::trig {

namespace {

// Builds the spoken solution as a list of sentences, working out the solutions itself from the
// equation. The lines follow the order of the solving steps, and their number depends on the rules
// used, the further turns and the scale. A change that adds, drops or splits a line therefore also
// shifts what any line-for-line mirror of the list expects. Angles remain those of the argument
// until the scaling lines and the final answer divide them by eq.scale.
const QString DEGREE = QStringLiteral(" دَرَجَة");

}  // namespace

// Works on the typed text, not on the scale. Brackets go first, so "(س÷2)" and "س÷2" read alike.
// The divisor itself is not checked: the wording relies on the reader accepting no quotient but
// س÷2. An empty argument falls through to plain س.
QString spoken_argument(const QString& arg) {
    QString bare = arg;
    bare.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    if (bare == QStringLiteral("2س")) return QStringLiteral("اثْنَا سِينْ");
    if (bare.startsWith(QStringLiteral("س")) &&
        (bare.contains(QStringLiteral("÷")) || bare.contains(QLatin1Char('/'))))
        return QStringLiteral("سِينْ عَلَى اثْنَيْنِ");
    return QStringLiteral("سِينْ");
}

QStringList build_voice_solution(const TrigEquation& eq) {
    const QList<TrigSolution> sols = solutions_for(eq);
    const QString f = func_spoken(eq.func);
    const QString a = spoken_argument(eq.arg);
    const double first = eq.values.isEmpty() ? 0.0 : eq.values.first();
    const QString theta = degree_to_arabic_obj(eq.ref);
    const int n = whole_scale(eq.scale);
    const int base = base_count(static_cast<int>(sols.size()), eq.scale);
    QStringList lines;

    lines << QStringLiteral("الْمُعَادَلَة: ") + f + QStringLiteral(" ") + a +
                 QStringLiteral(" يُسَاوِي ") + number_to_arabic(first) + QStringLiteral(".");
    // The reference angle belongs to |v|, so a sine of -0.5 is read here as the inverse of 0.5,
    // giving 30.
    lines << QStringLiteral("نَحْسِبُ الزَّاوِيَةَ الْمَرْجِعِيَّةَ: ") + f + QStringLiteral(" أُسْ سَالِب وَاحِدٌ لِـ") +
                 number_to_arabic(std::fabs(first)) + QStringLiteral(" يُسَاوِي ") + theta + DEGREE +
                 QStringLiteral(".");

    QList<int> quadrants;
    for (const TrigSolution& s : sols)
        for (int q : s.quadrants)
            if (!quadrants.contains(q)) quadrants << q;
    std::sort(quadrants.begin(), quadrants.end());
    QStringList quadrant_words;
    for (int q : quadrants) quadrant_words << QStringLiteral("الرُّبْعِ ") + QUADRANTS_AR(q);
    // Both cases add exactly one line, so the choice between axes and quadrants leaves the
    // position of later lines unchanged.
    if (all_on_axes(sols))
        lines << (sols.size() > 1
                      ? QStringLiteral("تَقَعُ الْحُلُولُ عَلَى مَحَاوِرِ الدَّائِرَةِ، عَلَى الْحُدُودِ بَيْنَ الْأَرْبَاعِ.")
                      : QStringLiteral("يَقَعُ الْحَلُّ عَلَى مِحْوَرٍ مِنْ مَحَاوِرِ الدَّائِرَةِ، بَيْنَ رُبْعَيْنِ."));
    else
        lines << QStringLiteral("قِيمَةُ ") + f + QStringLiteral(" ") +
                     (first >= 0 ? QStringLiteral("مُوجَبَة") : QStringLiteral("سَالِبَة")) +
                     QStringLiteral(" لِذَلِكَ الْحَلُّ فِي ") +
                     quadrant_words.join(QStringLiteral(" وَ")) + QStringLiteral(".");

    for (int i = 0; i < base && i < sols.size(); ++i) {
        const TrigSolution& s = sols[i];
        const QString head =
            QStringLiteral("الرُّبْعُ ") + QUADRANTS_AR(s.formula_q) + QStringLiteral(": ") + a;
        // Rule 1 has no sum to speak, as the angle is θ itself, so it takes one line where the
        // other rules take two. A sine of 0.5 (30 and 150) thus gives 3 opening lines, 1 + 2 rule
        // lines and the answer: 7 in all.
        if (s.formula_q == 1) {
            lines << head + QStringLiteral(" يُسَاوِي ") + theta + DEGREE + QStringLiteral(".");
            continue;
        }
        // Any rule other than 2 and 3 is spoken as 360 minus θ, since rule 1 has already left the
        // loop.
        const QString rule = s.formula_q == 2 ? QStringLiteral(" يُسَاوِي مِائَةً وَثَمَانِينَ دَرَجَة نَاقِص ")
                             : s.formula_q == 3
                                 ? QStringLiteral(" يُسَاوِي مِائَةً وَثَمَانِينَ دَرَجَة زَائِد ")
                                 : QStringLiteral(" يُسَاوِي ثَلَاثَمِائَةٍ وَسِتِّينَ دَرَجَة نَاقِص ");
        // The sentence runs on into the next line, which speaks the result, so this one ends
        // without a full stop.
        lines << head + rule + theta + DEGREE;
        lines << QStringLiteral("يُسَاوِي ") + degree_to_arabic_obj(s.angle) + DEGREE +
                     QStringLiteral(".");
    }

    if (n > 1) {
        lines << QStringLiteral("بِمَا أَنَّ ") + a + QStringLiteral(" يَمْتَدُّ مِنْ صِفْرٍ إِلَى ") +
                     degree_to_arabic_obj(360.0 * n) +
                     QStringLiteral(" دَرَجَة، نُضِيفُ 360 دَرَجَة لِلْحُلُولِ الْأَسَاسِيَّةِ:");
        // Starts after the base solutions. Taking the extra turn off again gives the base angle to
        // speak: 390 is read as 30 plus 360 equals 390.
        for (qsizetype i = base; i < sols.size(); ++i) {
            const double angle = sols[i].angle;
            lines << degree_to_arabic_obj(angle - 360.0 * (n - 1)) +
                         QStringLiteral(" زَائِد 360 يُسَاوِي ") + degree_to_arabic_obj(angle) + DEGREE +
                         QStringLiteral(".");
        }
    }

    if (eq.scale != 1) {
        const bool divide = n > 1;
        lines << (divide ? QStringLiteral("بِمَا أَنَّ الْمَطْلُوبَ سِينْ نَقْسِمُ الْحُلُولَ عَلَى اثْنَيْنِ:")
                         : QStringLiteral("بِمَا أَنَّ الْمَطْلُوبَ سِينْ نَضْرِبُ الْحُلُولَ فِي اثْنَيْنِ:"));
        // The wording follows n but the arithmetic is one division: 390 / 2 = 195, and 30 / 0.5 =
        // 60 is spoken as times two.
        for (const TrigSolution& s : sols) {
            lines << QStringLiteral("سِينْ يُسَاوِي ") + degree_to_arabic_obj(s.angle) + DEGREE +
                         (divide ? QStringLiteral(" عَلَى اثْنَيْنِ") : QStringLiteral(" فِي اثْنَيْنِ")) +
                         QStringLiteral(" يُسَاوِي ") + degree_to_arabic_obj(s.angle / eq.scale) +
                         DEGREE + QStringLiteral(".");
        }
    }

    QStringList answers;
    // The closing list uses the nominative reading, unlike the sums above, where the angle follows
    // "equals" and takes the accusative.
    for (const TrigSolution& s : sols) answers << degree_to_arabic(s.angle / eq.scale) + DEGREE;
    lines << QStringLiteral("إِذَنْ الْحَلُّ النِّهَائِي: ") + answers.join(QStringLiteral(" أَوْ ")) +
                 QStringLiteral(".");
    return lines;
}

}  // namespace qirvano::trig
