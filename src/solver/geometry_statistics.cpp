// Geometry shapes and descriptive statistics, worked on the numbers found in the text.
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "core/text_helpers.h"
#include "math_engine/printer.h"
#include "math_engine/solver.h"
#include "solver/answer_checks.h"
#include "solver/numbers.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"

namespace qirvano::solver {

namespace {

const QString GEOMETRY = QStringLiteral("geometry");
const QString STATISTICS = QStringLiteral("statistics");

QString fl(double v) { return text::float_repr(v); }
QString ex(const math::Expr& e) { return math::to_str(e); }

Solution fixed_check(Solution solution) {
    solution.verification = QStringLiteral("✓");
    solution.verification_ok = true;
    return solution;
}

Solution pythagorean(const Problem& p, const std::vector<double>& n) {
    const QString a = fl(n[0]), b = fl(n[1]);
    const QString c = ex(math::pythagorean_hypotenuse(n[0], n[1]));
    const bool ar = is_arabic(p);
    StepList steps;
    steps.add("start", "draw_shape", ar ? "مثلث قائم الزاوية" : "Right triangle",
              "مثلث بأضلاع " + a + ", " + b);
    steps.add("show_formula", "show_formula",
              ar ? "نظرية فيثاغورس: c² = a² + b²" : "Pythagorean theorem: c² = a² + b²",
              "c² = a² + b²", {}, "c² = " + a + "² + " + b + "² = " + c + "²");
    steps.add("result", "final_answer", (ar ? "الوتر = " : "Hypotenuse = ") + c, {}, "c = " + c);
    return solved_solution(p, GEOMETRY, steps, c);
}

Solution rectangle(const Problem& p, const std::vector<double>& n) {
    const QString l = fl(n[0]), w = fl(n[1]);
    const QString area = ex(math::rectangle_area(n[0], n[1]));
    const QString perimeter = ex(math::rectangle_perimeter(n[0], n[1]));
    const bool ar = is_arabic(p);
    const QString final_text = ar ? "المساحة = " + area + "، المحيط = " + perimeter
                                  : "Area = " + area + ", Perimeter = " + perimeter;
    StepList steps;
    steps.add("start", "draw_shape",
              ar ? "مستطيل طوله " + l + " وعرضه " + w : "Rectangle " + l + "×" + w,
              "l = " + l + ", w = " + w);
    steps.add("calculate", "show_formula",
              (ar ? "المساحة = " : "Area = ") + l + " × " + w + " = " + area,
              "المساحة = " + l + " × " + w, "المساحة = " + area);
    steps.add("calculate", "show_formula",
              (ar ? "المحيط = 2(" : "Perimeter = 2(") + l + " + " + w + ") = " + perimeter,
              "المحيط = 2(" + l + " + " + w + ")", "المحيط = " + perimeter);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return solved_solution(p, GEOMETRY, steps, final_text);
}

Solution circle(const Problem& p, const std::vector<double>& n) {
    const QString r = fl(n[0]);
    const QString area = ex(math::circle_area(n[0]));
    const QString circumference = ex(math::circle_circumference(n[0]));
    const bool ar = is_arabic(p);
    const QString final_text = ar ? "المساحة = " + area + "، المحيط = " + circumference
                                  : "Area = " + area + ", Circumference = " + circumference;
    StepList steps;
    steps.add("start", "draw_shape", (ar ? "دائرة نصف قطرها " : "Circle radius ") + r, "r = " + r);
    steps.add("calculate", "show_formula",
              (ar ? "المساحة = π × " : "Area = π × ") + r + "² = " + area, "المساحة = π" + r + "²",
              "المساحة = " + area);
    steps.add("calculate", "show_formula",
              (ar ? "المحيط = 2π × " : "Circumference = 2π × ") + r + " = " + circumference,
              "المحيط = 2π" + r, "المحيط = " + circumference);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return solved_solution(p, GEOMETRY, steps, final_text);
}

Solution sector(const Problem& p, const std::vector<double>& n) {
    const double radius = n[0], degrees = n[1];
    const double theta = degrees * std::numbers::pi / 180.0;
    const double area_v = 0.5 * radius * radius * theta;
    const double arc_v = radius * theta;
    const QString r = print_short(radius), d = print_short(degrees);
    const QString t = print_fixed4(theta), area = print_fixed4(area_v), arc = print_fixed4(arc_v);
    const bool ar = is_arabic(p);
    const QString final_text = ar ? "مساحة القطاع = " + area + "، طول القوس = " + arc
                                  : "Sector area = " + area + ", Arc length = " + arc;
    StepList steps;
    steps.add("start", "draw_shape",
              ar ? "قطاع دائري نصف قطره " + r + " وزاويته المركزية " + d + "°"
                 : "Circular sector radius " + r + ", central angle " + d + "°",
              "r = " + r + "  θ = " + d + "°");
    steps.add("calculate", "show_formula",
              ar ? "نحوّل الزاوية من درجات إلى راديان: θ = θ° × π ÷ 180"
                 : "Convert degrees to radians: θ = θ° × π ÷ 180",
              "θ = " + d + " × π ÷ 180", "θ = " + t + " راديان");
    steps.add("show_formula", "show_formula",
              ar ? "مساحة القطاع = ½ × r² × θ" : "Sector area = ½ × r² × θ",
              "المساحة = ½ × " + r + "² × " + t, "المساحة = " + area);
    steps.add("calculate", "show_formula",
              (ar ? "طول القوس = r × θ = " : "Arc length = r × θ = ") + arc,
              "القوس = " + r + " × " + t, "القوس = " + arc);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return solved_solution(p, GEOMETRY, steps, final_text);
}

Solution triangle(const Problem& p, const std::vector<double>& n) {
    const bool ar = is_arabic(p);
    const QString a = fl(n[0]), b = fl(n[1]), c = fl(n[2]);
    const QString perimeter = fl(n[0] + n[1] + n[2]);
    std::vector<double> sides{n[0], n[1], n[2]};
    std::sort(sides.begin(), sides.end());
    StepList steps;
    steps.add("start", "draw_shape",
              (ar ? "مثلث أضلاعه " : "Triangle sides ") + a + ", " + b + ", " + c);
    if (std::fabs(sides[0] * sides[0] + sides[1] * sides[1] - sides[2] * sides[2]) < 1e-9) {
        steps.add("", "explain", ar ? "المثلث قائم الزاوية" : "Right triangle");
    }
    const QString result = ar ? "المحيط = " + perimeter : "Perimeter = " + perimeter;
    steps.add("result", "final_answer",
              ar ? "محيط المثلث = " + perimeter : "Perimeter = " + perimeter, {}, result);
    return solved_solution(p, GEOMETRY, steps, result);
}

// The values of a labelled answer ("المساحة = 25*pi، المحيط = 10*pi", or a bare "5"), in order.
std::vector<double> answer_values(const QString& answer) {
    std::vector<double> out;
    static const QRegularExpression separator = text::unicode_regex(QStringLiteral("،|, "));
    for (const QString& part : answer.split(separator)) {
        const QString value = part.contains(u'=') ? part.section(u'=', 1).trimmed() : part.trimmed();
        if (const auto v = checks::value_of(value)) out.push_back(*v);
    }
    return out;
}

// The shape's answer recomputed from its numbers by the formulas, apart from the solver.
std::optional<bool> shape_holds(const QString& shape, const std::vector<double>& n,
                                const QString& answer) {
    const std::vector<double> v = answer_values(answer);
    const double pi = std::numbers::pi;
    auto is = [](double a, double b) { return checks::close(a, b, 1e-9); };
    if (shape == u"pythagorean" && v.size() == 1) return is(v[0] * v[0], n[0] * n[0] + n[1] * n[1]);
    if (shape == u"rectangle" && v.size() == 2)
        return is(v[0], n[0] * n[1]) && is(v[1], 2 * (n[0] + n[1]));
    if (shape == u"circle" && v.size() == 2)
        return is(v[0], pi * n[0] * n[0]) && is(v[1], 2 * pi * n[0]);
    if (shape == u"sector" && v.size() == 2) {
        const double theta = n[1] * pi / 180;  // written with four decimals
        return checks::close(v[0], 0.5 * n[0] * n[0] * theta, 1e-4) &&
               checks::close(v[1], n[0] * theta, 1e-4);
    }
    if (shape == u"triangle" && v.size() == 1) return is(v[0], n[0] + n[1] + n[2]);
    return std::nullopt;
}

// A right angle named in the text ("مثلث قائم", "right triangle").
bool names_right_angle(const QString& text) {
    static const QRegularExpression right = text::unicode_regex(
        QStringLiteral("قائم|(?<!\\w)right(?!\\w)"), QRegularExpression::CaseInsensitiveOption);
    return text.contains(right);
}

}  // namespace

namespace {

// The figures recomputed from the data by their definitions: the mean, the middle of the
// sorted data, a mode that repeats most, the variance of the whole data and its root.
std::optional<bool> statistics_hold(const std::vector<double>& data,
                                    const math::StatisticsResult& stats) {
    const double n = static_cast<double>(data.size());
    double sum = 0;
    for (double x : data) sum += x;
    const double mean = sum / n;
    std::vector<double> sorted = data;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t k = sorted.size();
    const double median = k % 2 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
    double squares = 0;
    for (double x : data) squares += (x - mean) * (x - mean);
    const double variance = k >= 2 ? squares / n : 0.0;
    auto is = [](double a, double b) { return checks::close(a, b, 1e-9); };
    bool holds = is(stats.mean, mean) && is(stats.median, median) &&
                 is(stats.variance, variance) && is(stats.std_dev, std::sqrt(variance));
    if (stats.mode) {
        const auto count = [&](double v) { return std::count(data.begin(), data.end(), v); };
        const auto most = count(*stats.mode);
        holds = holds && most > 1 &&
                std::all_of(data.begin(), data.end(), [&](double v) { return count(v) <= most; });
    }
    return holds;
}

}  // namespace

Solution SolutionEngine::_solve_geometry(const Problem& problem) const {
    // The expression repeats the raw text's numbers: read together, a shape given fewer
    // numbers than it needs would take the repetition as further sides. The raw text gives
    // them, unless the expression holds more (number words turned into digits).
    const std::vector<double> raw = math::extract_numbers(problem.raw_text);
    const std::vector<double> read = math::extract_numbers(problem.expression);
    const std::vector<double>& n = raw.size() >= read.size() ? raw : read;
    QString sub = problem.sub_type;
    // A right triangle given by two sides is the hypotenuse problem.
    if (sub == u"triangle" && n.size() == 2 && names_right_angle(problem.raw_text))
        sub = QStringLiteral("pythagorean");
    struct Shape {
        const char* name;
        std::size_t needs;
        Solution (*solve)(const Problem&, const std::vector<double>&);
    };
    static const Shape shapes[] = {
        {"pythagorean", 2, pythagorean}, {"rectangle", 2, rectangle}, {"circle", 1, circle},
        {"sector", 2, sector},           {"triangle", 3, triangle},
    };
    for (const auto& shape : shapes) {
        if (sub == QLatin1String(shape.name) && n.size() >= shape.needs) {
            Solution solution = fixed_check(shape.solve(problem, n));
            checks::apply(solution, shape_holds(sub, n, solution.final_answer),
                          QStringLiteral("geometry"));
            return solution;
        }
    }
    return error_solution(problem, GEOMETRY, QStringLiteral("تعذر التعرف على المسألة الهندسية"));
}

Solution SolutionEngine::_solve_statistics(const Problem& problem) const {
    // The expression repeats the raw text's numbers with digits and number words already
    // normalised, so reading both would count every value twice: the expression is the data,
    // the raw text only when the expression holds none.
    std::vector<double> data = math::extract_numbers(problem.expression);
    if (data.empty()) data = math::extract_numbers(problem.raw_text);
    if (data.empty()) {
        return error_solution(problem, STATISTICS, QStringLiteral("لم يتم العثور على أرقام"));
    }
    const math::StatisticsResult stats = math::statistics(data);
    QStringList items;
    for (double v : data) items << fl(v);
    const bool ar = is_arabic(problem);

    StepList steps;
    steps.add("start", "write_equation",
              QString(ar ? "البيانات: [" : "Data: [") + items.join(QStringLiteral(", ")) + "]");
    struct Entry {
        const char* key;
        const char* label;
        std::optional<double> value;
    };
    const Entry entries[] = {
        {"mean", "المتوسط", stats.mean},
        {"median", "الوسيط", stats.median},
        {"mode", "المنوال", stats.mode},
        {"variance", "التباين", stats.variance},
        {"std_dev", "الانحراف المعياري", stats.std_dev},
    };
    QStringList answer;
    for (const auto& e : entries) {
        if (!e.value && e.label == std::string_view("المنوال")) {
            // Every value stands once: the data have no mode, which the pupil is told.
            const QString none = QStringLiteral("لا يوجد منوال");
            steps.add("result", "show_formula", none, {}, none);
            continue;
        }
        if (!e.value) continue;
        const QString line = QString::fromUtf8(e.label) + " = " + fl(*e.value);
        steps.add("result", "show_formula", line, {}, line);
        answer << QString::fromLatin1(e.key) + " = " + fl(*e.value);
    }
    answer << "n = " + QString::number(stats.n);
    Solution solution = fixed_check(
        solved_solution(problem, STATISTICS, steps, answer.join(QStringLiteral(", "))));
    checks::apply(solution, statistics_hold(data, stats), QStringLiteral("statistics"));
    return solution;
}

}  // namespace qirvano::solver
