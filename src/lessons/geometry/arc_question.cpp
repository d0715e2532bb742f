/*
 * Reads the numbers of an arc question, works out the arc length with 22/7 for π and limits radius
 * and angle.
 */
#include "lessons/geometry/arc_question.h"

#include <algorithm>
#include <cmath>

#include "lessons/geometry/lesson_numbers.h"

namespace qirvano::geometry {

std::optional<QList<double>> question_numbers(const QString& question) {
    QString compact;
    compact.reserve(question.size());
    for (const QChar c : question)
        if (!c.isSpace()) compact += c;
    return signed_numbers_in(compact);
}

double _circumference(double r) { return 2.0 * 22.0 / 7.0 * r; }

double explanation_arc_length(double r, double theta_deg) {
    // For r = 7 and 90° this is 0.25 × 44 = 11.
    return theta_deg / 360.0 * _circumference(r);
}

double clamp_radius(double r) {
    // NaN compares false with both bounds, so std::clamp could not bring it into range.
    if (std::isnan(r)) return 0.0;
    return std::clamp(r, 0.0, MAX_RADIUS);
}

double clamp_angle(double theta_deg) {
    if (std::isnan(theta_deg)) return 0.0;
    return std::clamp(theta_deg, 0.0, 360.0);
}

}  // namespace qirvano::geometry
