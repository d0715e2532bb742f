// The coordinate geometry lessons' readers with whatever the pupil types: a point (its label
// and narration), a linear function with its domain (its label), and the numbers of an arc
// question. Each answer is a record of finite numbers whose shown texts hold no "nan" or
// "inf", or nothing (the lesson then shows its Arabic message).
//
// Input: a reader's name and a tab, then its text.
#include <QStringList>
#include <cstdint>

#include "../quiet_log.h"
#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/arc_words.h"
#include "lessons/geometry/line_equation.h"
#include "lessons/geometry/linear_problem.h"
#include "lessons/geometry/point_reader.h"
#include "lessons/geometry/point_sentences.h"
#include "reader_checks.h"

using namespace qirvano;

namespace {

void point(const QString& text) {
    const std::optional<geometry::PlanePoint> p = geometry::_parse_point(text);
    if (!p) return;
    fuzz::require_finite(p->x, "p->x");
    fuzz::require_finite(p->y, "p->y");
    fuzz::require_shown(geometry::point_label(geometry::point_letter(1), p->x, p->y), text);
    fuzz::require_shown(geometry::point_sentences(geometry::point_letter(1), p->x, p->y), text);
}

void linear(const QString& text) {
    const std::optional<geometry::LinearProblem> p = geometry::parse_linear_problem(text);
    if (!p) return;
    for (double v : {p->slope, p->intercept, p->domain_start, p->domain_end})
        fuzz::require_finite(v, "v");
    fuzz::require(p->domain_start <= p->domain_end);
    fuzz::require_shown(geometry::format_equation(p->slope, p->intercept), text);
}

void arc(const QString& text) {
    const std::optional<QList<double>> read = geometry::question_numbers(text);
    if (!read || read->size() < 2) return;
    const QList<double>& numbers = *read;
    const double r = geometry::clamp_radius(numbers[0]);
    const double theta = geometry::clamp_angle(numbers[1]);
    fuzz::require_finite(r, "r");
    fuzz::require_finite(theta, "theta");
    const double length = geometry::explanation_arc_length(r, theta);
    fuzz::require_finite(length, "length");
    fuzz::require_shown(geometry::_fmt_num(length), text);
    fuzz::require_shown(geometry::_ar_approx(length), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet_log();
    if (size > 4096) return 0;
    const auto [reader, text] = fuzz::pick_reader(
        data, size, {QStringLiteral("point"), QStringLiteral("linear"), QStringLiteral("arc")});
    switch (reader) {
        case 0:
            point(text);
            break;
        case 1:
            linear(text);
            break;
        default:
            arc(text);
            break;
    }
    return 0;
}
