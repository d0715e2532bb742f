// Geometry shapes and descriptive statistics, worked on the numbers found in the text.
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "core/text_helpers.h"
#include "math_engine/printer.h"
#include "math_engine/protocol/limits.h"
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

// What the text asks for. None named means the shape's usual answers (the Part's forms).
struct Asked {
    // Several flags may be set together, since a text can ask for the area and the perimeter at
    // once.
    bool area = false;
    bool perimeter = false;
    bool hypotenuse = false;
    bool arc = false;
    bool volume = false;
    // Lets a shape tell "nothing named" from "something named"; right_triangle falls back to the
    // hypotenuse on the former.
    bool any() const { return area || perimeter || hypotenuse || arc || volume; }
};

// The Arabic side has no closing boundary, so a stem also matches with its endings: "مساح" finds
// "مساحة" and "مساحته". The English side is closed at both ends. Each argument sits in its own
// group, so alternatives such as "perimeter|circumference" can be passed as they are.
QRegularExpression word_rx(const QString& arabic, const QString& english) {
    // An Arabic word with one optional glued prefix or a whole English word.
    return text::unicode_regex(
        QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:ال|بال|لل|و|وال|ل|ب)?(?:%1)|(?<![A-Za-z])(?:%2)(?![A-Za-z])")
            .arg(arabic, english),
        QRegularExpression::CaseInsensitiveOption);
}

// The raw text without harakat and tatweel, so that "مِساحة" reads as "مساحة".
QString plain_text(const QString& raw) {
    // Copies the letters and leaves out the marks, so the result may be shorter than the input and
    // positions in it do not map back to the raw text.
    QString t;
    for (QChar c : raw) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640) continue;
        t += c;
    }
    return t;
}

// Each flag is tested independently on the same stripped text. Because the patterns are stems, a
// measure that is given ("محيطه 20") sets its flag just like one that is asked for;
// side_from_measure allows for that.
Asked asked_quantities(const QString& raw) {
    static const QRegularExpression area = word_rx(QStringLiteral("مساح"), QStringLiteral("area"));
    static const QRegularExpression perimeter =
        word_rx(QStringLiteral("محيط"), QStringLiteral("perimeter|circumference"));
    static const QRegularExpression hypotenuse =
        word_rx(QStringLiteral("وتر"), QStringLiteral("hypotenuse"));
    static const QRegularExpression arc = word_rx(QStringLiteral("قوس"), QStringLiteral("arc"));
    static const QRegularExpression volume =
        word_rx(QStringLiteral("حجم|سعة"), QStringLiteral("volume|capacity"));
    const QString t = plain_text(raw);
    Asked a;
    a.area = t.contains(area);
    a.perimeter = t.contains(perimeter);
    a.hypotenuse = t.contains(hypotenuse);
    a.arc = t.contains(arc);
    a.volume = t.contains(volume);
    return a;
}

// The solid the text names, with its Arabic name, or nothing.
QString named_solid(const QString& raw) {
    struct Solid {
        const char16_t* pattern;
        const char* english;
        const char16_t* name;
    };
    // Rows are tried from top to bottom and the first match is returned, so a text that names both
    // a cube and a sphere is reported as the cube.
    static const Solid solids[] = {
        {u"متوازي (?:ال)?مستطيلات", "cuboid", u"متوازي المستطيلات"},
        {u"مكعب", "cube", u"المكعب"},
        {u"[اأإ]سطوان(?:ة|ه)", "cylinder", u"الأسطوانة"},
        {u"كر(?:ة|ه)", "sphere|ball", u"الكرة"},
        {u"مخروط", "cone", u"المخروط"},
        {u"هرم", "pyramid", u"الهرم"},
        {u"منشور", "prism", u"المنشور"},
    };
    // Built once on first use. Unlike word_rx, the Arabic side also ends at a word boundary, so
    // the letters of "هرم" at the start of a longer word are not taken for a pyramid. The English
    // side accepts a plural s.
    static const QList<QPair<QRegularExpression, QString>> patterns = [] {
        QList<QPair<QRegularExpression, QString>> list;
        for (const Solid& solid : solids)
            list.append({text::unicode_regex(
                             QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:ال|وال|لل|ل)?(?:%1)"
                                            "(?![\\x{0621}-\\x{064A}])|(?<![A-Za-z])(?:%2)s?(?![A-Za-z])")
                                 .arg(QString::fromUtf16(solid.pattern),
                                      QString::fromLatin1(solid.english)),
                             QRegularExpression::CaseInsensitiveOption),
                         QString::fromUtf16(solid.name)});
        return list;
    }();
    const QString t = plain_text(raw);
    for (const auto& [pattern, name] : patterns)
        if (t.contains(pattern)) return name;
    // The empty string is the "no solid" answer, which _solve_geometry tests with isEmpty.
    return {};
}

const QString& supported_shapes() {
    // A function-local static, so the reference handed out stays valid after the call.
    static const QString text = QStringLiteral(
        "يحسب البرنامج مساحة ومحيط المستطيل والمربع والدائرة والمثلث، ووتر المثلث القائم، "
        "ومساحة القطاع الدائري وطول قوسه.");
    return text;
}

Solution not_supported(const Problem& p, const QString& what) {
    return error_solution(p, GEOMETRY,
                          "لا يدعم البرنامج بعد " + what + "؛ " + supported_shapes());
}

// The quantities asked for that the shape does not have, by name ("الحجم", "الوتر" …).
QString unknown_quantity(const Asked& asked, bool area, bool perimeter, bool hypotenuse, bool arc) {
    // The flags say what the calling shape can work out; volume has none, since no shape here has
    // one. The tests run in a fixed order and stop at the first miss, so the refusal names a
    // single quantity even if several are lacking.
    if (asked.volume) return QStringLiteral("الحجم");
    if (asked.hypotenuse && !hypotenuse) return QStringLiteral("الوتر");
    if (asked.arc && !arc) return QStringLiteral("طول القوس");
    if (asked.area && !area) return QStringLiteral("المساحة");
    if (asked.perimeter && !perimeter) return QStringLiteral("المحيط");
    return {};
}

// One labelled value of a final text, and the number it must have.
struct Part {
    // May be empty, when the answer is a bare value without a name.
    QString label;
    QString value;
    // Worked out in plain double arithmetic by the shape, apart from the text in value, so that
    // the two can be compared.
    double expected = 0;
};

// The separators written here are the ones parts_hold splits at; changing one side without the
// other makes the piece count differ and the check fail.
QString joined(const Problem& p, const QList<Part>& parts) {
    QStringList out;
    for (const Part& part : parts)
        out << (part.label.isEmpty() ? part.value : part.label + " = " + part.value);
    return out.join(is_arabic(p) ? QStringLiteral("، ") : QStringLiteral(", "));
}

// Every labelled value of the answer is the number its own formula gives for the inputs,
// recomputed in floating point apart from the exact route that wrote it.
std::optional<bool> parts_hold(const QList<Part>& parts, const QString& answer,
                               double tolerance = 1e-9) {
    // The Latin comma counts as a separator only with a space after it, while the Arabic comma
    // counts alone; the space left behind it is trimmed below.
    static const QRegularExpression separator = text::unicode_regex(QStringLiteral("،|, "));
    const QStringList pieces = answer.split(separator);
    // Values are paired with parts by position, so a different count means the answer cannot be
    // matched and is a definite failure.
    if (pieces.size() != parts.size()) return false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // "المساحة = 12" is cut after its first equals sign to "12"; a bare "5" is used whole.
        const QString value =
            pieces[i].contains(u'=') ? pieces[i].section(u'=', 1).trimmed() : pieces[i].trimmed();
        const auto v = checks::value_of(value);
        // A value that cannot be read as a number leaves the check undecided, which is kept
        // distinct from the false of a wrong value.
        if (!v) return std::nullopt;
        if (!checks::close(*v, parts[i].expected, tolerance)) return false;
    }
    return true;
}

// The quantities of the answer by name, joined as a sentence joins them: "المساحة والمحيط".
QString named(const Problem& p, const QList<Part>& parts, const QString& unnamed) {
    QStringList names;
    // The bare value has no label, so the caller supplies the word that stands for it.
    for (const Part& part : parts) names << (part.label.isEmpty() ? unnamed : part.label);
    // The English labels are capitalised for the answer line and are lowered here because they
    // land in the middle of a sentence.
    if (!is_arabic(p)) return names.join(QStringLiteral(" and ")).toLower();
    return names.join(QStringLiteral(" و"));
}

// Every value of the answer recomputed from its formula; the row says so, or says `said`
// (a relation of the answer to the measures given) when the shape has one to show.
Solution with_check(const Problem& p, Solution solution, const QList<Part>& parts,
                    double tolerance = 1e-9, const QString& said = {}) {
    // Checks final_answer, the text the pupil will see, and not the value strings in parts, so a
    // slip in joining them would show as well.
    const auto holds = parts_hold(parts, solution.final_answer, tolerance);
    const QString names = named(p, parts, is_arabic(p) ? u"الناتج"_qs : u"result"_qs);
    // A definite mismatch wins over everything. Otherwise the shape's own relation in `said` is
    // used, and the general sentence stands in when there is none.
    solution.verification =
        holds && !*holds
            ? pick(p, "لا يوافق " + names + " القانون عند إعادة الحساب",
                   "The " + names + " do not agree with the formula when worked again")
        : !said.isEmpty() ? "✓ " + said
                          : pick(p, "✓ أعيد حساب " + names + " بالقانون من القياسات المعطاة",
                                 "✓ The " + names + " worked again by the formula from the measures");
    // The text and this flag are the starting state; checks::apply comes after them so that
    // nothing here overwrites what it makes of `holds`.
    solution.verification_ok = true;
    checks::apply(solution, holds, QStringLiteral("geometry"));
    return solution;
}

// Both numbers are taken as legs; a text that gives the hypotenuse goes to leg_from_hypotenuse
// before this is reached. Each result is made twice, once through the math engine for the text and
// once in doubles for the check.
Solution right_triangle(const Problem& p, double a_value, double b_value, const Asked& asked) {
    if (const QString missing = unknown_quantity(asked, true, true, true, false); !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " للمثلث القائم");
    const QString a = fl(a_value), b = fl(b_value);
    const math::Expr hypotenuse = math::pythagorean_hypotenuse(a_value, b_value);
    const QString c = ex(hypotenuse);
    // The floating-point twin of the expression above: legs 3 and 4 give 5.
    const double c_value = std::hypot(a_value, b_value);
    const bool ar = is_arabic(p);
    // The hypotenuse is the default when the text names no quantity; naming just the area or the
    // perimeter leaves it out of the answer.
    const bool want_hypotenuse = asked.hypotenuse || !asked.any();
    StepList steps;
    steps.add("start", "draw_shape", ar ? "مثلث قائم الزاوية" : "Right triangle",
              "مثلث بأضلاع " + a + ", " + b);
    // The perimeter needs the third side as well, so the theorem is shown for it even when the
    // hypotenuse itself was not asked for.
    if (want_hypotenuse || asked.perimeter)
        steps.add("show_formula", "show_formula",
                  ar ? "نظرية فيثاغورس: c² = a² + b²" : "Pythagorean theorem: c² = a² + b²",
                  "c² = a² + b²", {}, "c² = " + a + "² + " + b + "² = " + c + "²");
    // The legs' squares add up to the square of the hypotenuse found.
    const bool whole_c = !c.contains(QRegularExpression(QStringLiteral("[^0-9.]")));
    // A hypotenuse written with anything beyond digits and a dot goes in brackets, so that the
    // square covers all of it. Legs 3 and 4 give 3² + 4² = 25 = 5² without brackets; legs 1 and 2
    // need them, since the root of 5 is not a whole number.
    const QString pythagoras = a + "² + " + b + "² = " + fl(a_value * a_value + b_value * b_value) +
                               " = " + (whole_c ? c : "(" + c + ")") + "²";
    QList<Part> parts;
    if (want_hypotenuse && !asked.area && !asked.perimeter) {
        // The hypotenuse alone is the answer as it always was: the bare value.
        steps.add("result", "final_answer", (ar ? "الوتر = " : "Hypotenuse = ") + c, {},
                  "c = " + c);
        // The unlabelled part makes parts_hold compare the whole answer text with c_value, and
        // makes with_check speak of "the result".
        return with_check(p, solved_solution(p, GEOMETRY, steps, c), {{QString(), c, c_value}},
                          1e-9, pythagoras);
    }
    if (want_hypotenuse) {
        // Must be the first part added: the closing sentence below skips it with mid(1).
        parts.append({ar ? u"الوتر"_qs : u"Hypotenuse"_qs, c, c_value});
        steps.add("result", "show_formula", (ar ? "الوتر = " : "Hypotenuse = ") + c, {},
                  "c = " + c);
    }
    if (asked.area) {
        // The triangle is half the rectangle on its legs: 3 × 4 = 12, halved to 6. Dividing by an
        // engine number keeps the value an expression instead of a rounded double.
        const QString area = ex(math::rectangle_area(a_value, b_value) / math::Expr(2));
        parts.append({ar ? u"المساحة"_qs : u"Area"_qs, area, a_value * b_value / 2});
        steps.add("calculate", "show_formula",
                  ar ? "مساحة المثلث القائم = ½ × الضلع الأول × الضلع الثاني = ½ × " + a + " × " +
                           b + " = " + area
                     : "Area of a right triangle = ½ × leg × leg = ½ × " + a + " × " + b + " = " +
                           area,
                  "المساحة = ½ × " + a + " × " + b, "المساحة = " + area);
    }
    if (asked.perimeter) {
        // Half the rectangle's perimeter is the sum of the legs, so legs 3 and 4 give 14 ÷ 2 = 7,
        // and adding the hypotenuse 5 makes 12. The hypotenuse enters as an expression, so a root
        // is not rounded first.
        const QString perimeter =
            ex(math::rectangle_perimeter(a_value, b_value) / math::Expr(2) + hypotenuse);
        parts.append({ar ? u"المحيط"_qs : u"Perimeter"_qs, perimeter, a_value + b_value + c_value});
        steps.add("calculate", "show_formula",
                  (ar ? "المحيط = " : "Perimeter = ") + a + " + " + b + " + " + c + " = " + perimeter,
                  "المحيط = " + a + " + " + b + " + " + c, "المحيط = " + perimeter);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    QString said;
    // With no hypotenuse in the answer `said` stays empty and with_check uses its general
    // sentence. With one, the relation of the squares is shown and the remaining parts are named
    // after it.
    if (want_hypotenuse) {
        said = pythagoras;
        if (parts.size() > 1)
            said += pick(p, "، وأعيد حساب " + named(p, parts.mid(1), {}) + " بالقانون",
                         ", and the " + named(p, parts.mid(1), {}) + " worked again");
    }
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts, 1e-9, said);
}

// A square comes here with the same number as length and width, so the formulas are shared and
// `square` changes the wording alone.
Solution rectangle(const Problem& p, double l_value, double w_value, const Asked& asked,
                   bool square) {
    const QString shape = square ? QStringLiteral("للمربع") : QStringLiteral("للمستطيل");
    if (const QString missing = unknown_quantity(asked, true, true, false, false); !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " " + shape);
    const QString l = fl(l_value), w = fl(w_value);
    const QString area = ex(math::rectangle_area(l_value, w_value));
    const QString perimeter = ex(math::rectangle_perimeter(l_value, w_value));
    const bool ar = is_arabic(p);
    // With neither quantity named both are given; with one named, the other is left out; with both
    // named, both are given.
    const bool want_area = asked.area || !asked.perimeter;
    const bool want_perimeter = asked.perimeter || !asked.area;
    QList<Part> parts;
    StepList steps;
    if (square)
        steps.add("start", "draw_shape",
                  ar ? "مربع طول ضلعه " + l : "Square of side " + l, "l = " + l);
    else
        steps.add("start", "draw_shape",
                  ar ? "مستطيل طوله " + l + " وعرضه " + w : "Rectangle " + l + "×" + w,
                  "l = " + l + ", w = " + w);
    if (want_area) {
        parts.append({ar ? u"المساحة"_qs : u"Area"_qs, area, l_value * w_value});
        steps.add("calculate", "show_formula",
                  (ar ? "المساحة = " : "Area = ") + l + " × " + w + " = " + area,
                  "المساحة = " + l + " × " + w, "المساحة = " + area);
    }
    if (want_perimeter) {
        parts.append(
            {ar ? u"المحيط"_qs : u"Perimeter"_qs, perimeter, 2 * (l_value + w_value)});
        // The step shows 4 × l for a square although the value came from 2(l + w); with l = w = 5
        // both are 20.
        if (square)
            steps.add("calculate", "show_formula",
                      (ar ? "المحيط = 4 × " : "Perimeter = 4 × ") + l + " = " + perimeter,
                      "المحيط = 4 × " + l, "المحيط = " + perimeter);
        else
            steps.add("calculate", "show_formula",
                      (ar ? "المحيط = 2(" : "Perimeter = 2(") + l + " + " + w + ") = " + perimeter,
                      "المحيط = 2(" + l + " + " + w + ")", "المحيط = " + perimeter);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    // Each value read backwards gives the sides again.
    QStringList backwards;
    // A 4 by 3 rectangle reads 12 ÷ 4 = 3 for the area and 14 ÷ 2 = 4 + 3 for the perimeter. These
    // lines are wording for the pupil; the comparison of values is made in with_check.
    if (want_area)
        backwards << (square ? pick(p, "الجذر التربيعي للمساحة = √" + area + " = " + l,
                                    "square root of the area = √" + area + " = " + l)
                             : pick(p, "المساحة ÷ الطول = " + area + " ÷ " + l + " = " + w,
                                    "area ÷ length = " + area + " ÷ " + l + " = " + w));
    if (want_perimeter)
        backwards << (square ? pick(p, "المحيط ÷ 4 = " + perimeter + " ÷ 4 = " + l,
                                    "perimeter ÷ 4 = " + perimeter + " ÷ 4 = " + l)
                             : pick(p, "المحيط ÷ 2 = " + perimeter + " ÷ 2 = " + l + " + " + w,
                                    "perimeter ÷ 2 = " + perimeter + " ÷ 2 = " + l + " + " + w));
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts, 1e-9,
                      backwards.join(pick(p, u"، "_qs, u", "_qs)));
}

// A measure the text gives as data rather than asks for: a possessive word with its number
// ("محيطه 20", "مساحتها = 24", "وتره 13"). Read as a side, it would give a wrong answer.
std::optional<double> given_measure(const QString& raw, const QString& word) {
    // The possessive ending is required, and it is what separates data from a question: "محيطه 20"
    // matches, while "محيط المستطيل" does not. `word` goes into the pattern as it is, so callers
    // pass the stem as it stands before the ending, for example "مساحت".
    const QRegularExpression measure = text::unicode_regex(
        QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:و|ف)?(?:%1)(?:ه|ها)\\s*"
                       "(?:=|يساوي|تساوي|هو|هي)?\\s*([0-9]+(?:\\.[0-9]+)?)")
            .arg(word));
    // Marks are stripped and digits turned into western ones first, because the pattern looks for
    // 0-9.
    const auto m = measure.match(text::western_digits(plain_text(raw)));
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The numbers of the text without one occurrence of the given measure.
std::vector<double> without_value(std::vector<double> n, double value) {
    // Exact comparison of doubles is meant, as both values are read from the same problem. One
    // occurrence goes, so 20, 20 without 20 still leaves 20; a value that is not found leaves the
    // list as it was.
    const auto it = std::find(n.begin(), n.end(), value);
    if (it != n.end()) n.erase(it);
    return n;
}

// A rectangle or a square given its perimeter or area (and, for a rectangle, one side): the
// missing side, from the formula read backwards, and then what else the text asks.
Solution side_from_measure(const Problem& p, double total, bool perimeter,
                           std::optional<double> side, bool side_is_width, bool square,
                           const Asked& asked) {
    // `total` is the perimeter or the area according to `perimeter`. `side` must hold a value
    // unless `square` is set, since the rectangle branch dereferences it without a test.
    const QString t = fl(total);
    const QString measure = perimeter ? QStringLiteral("المحيط") : QStringLiteral("المساحة");
    double missing_value = 0;
    QString missing_name;
    QString formula, working;
    if (square) {
        missing_name = QStringLiteral("طول الضلع");
        // A square of perimeter 20 has side 20 ÷ 4 = 5; one of area 49 has side √49 = 7.
        missing_value = perimeter ? total / 4 : std::sqrt(total);
        formula = perimeter ? QStringLiteral("المحيط = 4 × طول الضلع")
                            : QStringLiteral("المساحة = طول الضلع × طول الضلع");
        working = perimeter ? "طول الضلع = " + t + " ÷ 4" : "طول الضلع = √" + t;
    } else {
        const QString known = fl(*side);
        missing_name = side_is_width ? QStringLiteral("الطول") : QStringLiteral("العرض");
        // With a known side of 4, perimeter 20 gives 20 ÷ 2 − 4 = 6 and area 24 gives 24 ÷ 4 = 6.
        missing_value = perimeter ? total / 2 - *side : total / *side;
        formula = perimeter ? QStringLiteral("المحيط = 2(الطول + العرض)")
                            : QStringLiteral("المساحة = الطول × العرض");
        working = perimeter ? missing_name + " = " + t + " ÷ 2 - " + known
                            : missing_name + " = " + t + " ÷ " + known;
    }
    // Perimeter 10 with a side of 6 would leave 5 − 6 = −1, so no such rectangle exists. Writing
    // the test as "not greater than zero" also catches NaN, and the finite test catches the
    // infinity from dividing by a zero side.
    if (!(missing_value > 0) || !std::isfinite(missing_value))
        return error_solution(p, GEOMETRY,
                              QStringLiteral("لا يوجد مستطيل بهذه القياسات: ") + measure +
                                  QStringLiteral(" أصغر من أن يتسع للضلع المعطى"));
    const QString missing = fl(missing_value);
    // Puts the found and the given side back in their roles: a given width of 4 and a found 6 make
    // length 6 and width 4, the order in which the steps below print them.
    const double length = square ? missing_value : side_is_width ? missing_value : *side;
    const double width = square ? missing_value : side_is_width ? *side : missing_value;
    StepList steps;
    const QString side_name = side_is_width ? QStringLiteral("العرض") : QStringLiteral("الطول");
    const QString given =
        measure + " = " + t + (square ? QString() : "، " + side_name + " = " + fl(*side));
    const QString told =
        (square ? QStringLiteral("مربع ") : QStringLiteral("مستطيل ")) +
        (perimeter ? QStringLiteral("محيطه ") : QStringLiteral("مساحته ")) + t +
        (square ? QString() : (side_is_width ? " وعرضه " : " وطوله ") + fl(*side));
    steps.add("start", "draw_shape", told, given);
    steps.add("show_formula", "show_formula", formula, formula);
    steps.add("calculate", "show_formula", working + " = " + missing, working,
              missing_name + " = " + missing);
    QList<Part> parts{{missing_name, missing, missing_value}};
    // Adds the other quantity alone. The word for the given measure sets its own flag in `asked`,
    // so without the test on `perimeter` the number the pupil supplied would come back as an
    // answer.
    if (perimeter && asked.area) {
        const QString area = ex(math::rectangle_area(length, width));
        parts.append({QStringLiteral("المساحة"), area, length * width});
        steps.add("calculate", "show_formula",
                  "المساحة = " + fl(length) + " × " + fl(width) + " = " + area,
                  "المساحة = " + fl(length) + " × " + fl(width), "المساحة = " + area);
    } else if (!perimeter && asked.perimeter) {
        const QString around = ex(math::rectangle_perimeter(length, width));
        parts.append({QStringLiteral("المحيط"), around, 2 * (length + width)});
        steps.add("calculate", "show_formula",
                  "المحيط = 2(" + fl(length) + " + " + fl(width) + ") = " + around,
                  "المحيط = 2(" + fl(length) + " + " + fl(width) + ")", "المحيط = " + around);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    Solution solution = with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts);
    // The found side gives back the measure the text gave.
    const double back = perimeter ? 2 * (length + width) : length * width;
    // Replaces the general sentence by the worked relation, such as 2(6 + 4) = 20, and only after
    // the first check passed, so that its message about a mismatch is not covered up.
    if (solution.verification_ok)
        solution.verification = "✓ " + measure + " = " +
                                (perimeter ? (square ? "4 × " + missing
                                                     : "2(" + fl(length) + " + " + fl(width) + ")")
                                           : fl(length) + " × " + fl(width)) +
                                " = " + fl(back);
    // with_check compared the printed side with missing_value; this compares missing_value with
    // the measure given in the text, so an error in the reversed formula is caught as well.
    if (!checks::close(back, total, 1e-9))
        checks::apply(solution, false, QStringLiteral("geometry"));
    return solution;
}

// A right triangle given its hypotenuse and one leg: the other leg by Pythagoras.
Solution leg_from_hypotenuse(const Problem& p, double hypotenuse, double leg) {
    // Equal lengths are refused too, since the other leg would be zero; a shorter hypotenuse would
    // put a negative number under the root below.
    if (!(hypotenuse > leg))
        return error_solution(p, GEOMETRY,
                              QStringLiteral("الوتر أطول أضلاع المثلث القائم، فلا بد أن يكون "
                                             "أكبر من الساق المعطاة"));
    const QString c = fl(hypotenuse), a = fl(leg);
    // For 13 and 5 the squares leave 169 − 25 = 144, so the other leg is 12. The line after it
    // gets the same length in doubles for the check.
    const QString b = ex(math::pythagorean_leg(hypotenuse, leg));
    const double b_value = std::sqrt(hypotenuse * hypotenuse - leg * leg);
    StepList steps;
    steps.add("start", "draw_shape", QStringLiteral("مثلث قائم الزاوية"),
              "الوتر = " + c + "، الساق = " + a);
    steps.add("show_formula", "show_formula", QStringLiteral("نظرية فيثاغورس: c² = a² + b²"),
              "c² = a² + b²");
    // The square shown is the engine's leg multiplied by itself, not the square of a rounded
    // decimal: hypotenuse 3 and leg 2 show 5 under the root.
    const QString square_of_b = ex(math::pythagorean_leg(hypotenuse, leg) *
                                   math::pythagorean_leg(hypotenuse, leg));
    steps.add("calculate", "show_formula",
              "b² = " + c + "² - " + a + "² = " + square_of_b, "b² = " + c + "² - " + a + "²",
              "b² = " + square_of_b);
    steps.add("calculate", "show_formula", "b = √" + square_of_b + " = " + b,
              "b = √" + square_of_b, "b = " + b);
    const QList<Part> parts{{QStringLiteral("الساق الأخرى"), b, b_value}};
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    Solution solution = with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts);
    // The legs give back the hypotenuse the text gave.
    if (solution.verification_ok)
        solution.verification = "✓ " + a + "² + " + b + "² = " + c + "²";
    // Goes back from the legs to the hypotenuse: 5 and 12 must give 13. It tests b_value itself,
    // which with_check used as the yardstick for the printed leg.
    if (!checks::close(std::hypot(leg, b_value), hypotenuse, 1e-9))
        checks::apply(solution, false, QStringLiteral("geometry"));
    return solution;
}

// "قطر" without "نصف" before it (or "diameter") gives the diameter, not the radius.
bool names_diameter(const QString& raw) {
    // The Arabic phrase for radius contains the word for diameter, so the diameter pattern alone
    // would match both. A text in which the radius is named is read as giving the radius.
    static const QRegularExpression radius =
        word_rx(QStringLiteral("نصف\\s*(?:ال)?قطر"), QStringLiteral("radius"));
    static const QRegularExpression diameter =
        word_rx(QStringLiteral("قطر"), QStringLiteral("diameter"));
    const QString t = plain_text(raw);
    return !t.contains(radius) && t.contains(diameter);
}

Solution circle(const Problem& p, double given, const Asked& asked) {
    if (const QString missing = unknown_quantity(asked, true, true, false, false); !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " للدائرة");
    const bool ar = is_arabic(p);
    const bool diameter = names_diameter(p.raw_text);
    // Everything below works from the radius, so a given diameter of 10 is halved to 5 once, here.
    const double r_value = diameter ? given / 2 : given;
    const QString r = fl(r_value);
    const QString area = ex(math::circle_area(r_value));
    const QString circumference = ex(math::circle_circumference(r_value));
    // With neither quantity named both are given; a single named one is given alone.
    const bool want_area = asked.area || !asked.perimeter;
    const bool want_perimeter = asked.perimeter || !asked.area;
    const double pi = std::numbers::pi;
    QList<Part> parts;
    StepList steps;
    // The halving is written out as a step of its own before the drawing, which already shows the
    // radius.
    if (diameter)
        steps.add("calculate", "show_formula",
                  ar ? "نصف القطر = القطر ÷ 2 = " + fl(given) + " ÷ 2 = " + r
                     : "Radius = diameter ÷ 2 = " + fl(given) + " ÷ 2 = " + r,
                  "r = " + fl(given) + " ÷ 2", "r = " + r);
    steps.add("start", "draw_shape", (ar ? "دائرة نصف قطرها " : "Circle radius ") + r, "r = " + r);
    if (want_area) {
        // The expected value uses π as a double, while the printed one comes from the engine's
        // circle_area; parts_hold brings the two together.
        parts.append({ar ? u"المساحة"_qs : u"Area"_qs, area, pi * r_value * r_value});
        steps.add("calculate", "show_formula",
                  (ar ? "المساحة = π × " : "Area = π × ") + r + "² = " + area,
                  "المساحة = π" + r + "²", "المساحة = " + area);
    }
    if (want_perimeter) {
        parts.append({ar ? u"المحيط"_qs : u"Circumference"_qs, circumference, 2 * pi * r_value});
        steps.add("calculate", "show_formula",
                  (ar ? "المحيط = 2π × " : "Circumference = 2π × ") + r + " = " + circumference,
                  "المحيط = 2π" + r, "المحيط = " + circumference);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts);
}

Solution sector(const Problem& p, const std::vector<double>& n, const Asked& asked) {
    // A sector's "area" and "arc" are its own; its perimeter is not worked here.
    if (const QString missing = unknown_quantity(asked, true, false, false, true); !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " للقطاع الدائري");
    // The numbers are taken by position, radius first and angle in degrees second; the caller
    // makes sure there are at least two.
    const double radius = n[0], degrees = n[1];
    // The formulas ½r²θ and rθ hold for radians. Radius 6 and 60° give θ ≈ 1.0472, area ≈ 18.8496
    // and arc ≈ 6.2832.
    const double theta = degrees * std::numbers::pi / 180.0;
    const double area_v = 0.5 * radius * radius * theta;
    const double arc_v = radius * theta;
    const QString r = print_short(radius), d = print_short(degrees);
    // Rounding happens in these strings alone; area and arc were computed from the full angle, so
    // the rounded θ does not carry its error into them.
    const QString t = print_fixed4(theta), area = print_fixed4(area_v), arc = print_fixed4(arc_v);
    const bool ar = is_arabic(p);
    // With neither area nor arc named both are given, otherwise the named ones.
    const bool want_area = asked.area || !asked.arc;
    const bool want_arc = asked.arc || !asked.area;
    QList<Part> parts;
    StepList steps;
    steps.add("start", "draw_shape",
              ar ? "قطاع دائري نصف قطره " + r + " وزاويته المركزية " + d + "°"
                 : "Circular sector radius " + r + ", central angle " + d + "°",
              "r = " + r + "  θ = " + d + "°");
    steps.add("calculate", "show_formula",
              ar ? "نحوّل الزاوية من درجات إلى راديان: θ = θ° × π ÷ 180"
                 : "Convert degrees to radians: θ = θ° × π ÷ 180",
              "θ = " + d + " × π ÷ 180", "θ = " + t + " راديان");
    if (want_area) {
        parts.append({ar ? u"مساحة القطاع"_qs : u"Sector area"_qs, area, area_v});
        steps.add("show_formula", "show_formula",
                  ar ? "مساحة القطاع = ½ × r² × θ" : "Sector area = ½ × r² × θ",
                  "المساحة = ½ × " + r + "² × " + t, "المساحة = " + area);
    }
    if (want_arc) {
        parts.append({ar ? u"طول القوس"_qs : u"Arc length"_qs, arc, arc_v});
        steps.add("calculate", "show_formula",
                  (ar ? "طول القوس = r × θ = " : "Arc length = r × θ = ") + arc,
                  "القوس = " + r + " × " + t, "القوس = " + arc);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    // The values are written with four decimals.
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts, 1e-4);
}

Solution triangle(const Problem& p, const std::vector<double>& n, const Asked& asked) {
    // A sorted copy, so that sides[2] is the longest whatever order the text uses, while n keeps
    // the typed order for display. The caller guarantees three numbers; further ones are not read.
    std::vector<double> sides{n[0], n[1], n[2]};
    std::sort(sides.begin(), sides.end());
    // The converse of Pythagoras within a small absolute tolerance, because the sides are doubles:
    // 5, 3, 4 sort to 3, 4, 5 and 9 + 16 − 25 = 0.
    const bool right =
        std::fabs(sides[0] * sides[0] + sides[1] * sides[1] - sides[2] * sides[2]) < 1e-9;
    // Area and hypotenuse are available only when the sides make a right angle. For 2, 3, 4 the
    // difference is 4 + 9 − 16 = −3, so a question for the area is refused while the perimeter is
    // still worked out.
    if (const QString missing = unknown_quantity(asked, right, true, right, false);
        !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " لمثلث من أضلاعه الثلاثة إلا إذا كان قائم الزاوية");
    const bool ar = is_arabic(p);
    const QString a = fl(n[0]), b = fl(n[1]), c = fl(n[2]);
    const QString perimeter = fl(n[0] + n[1] + n[2]);
    StepList steps;
    steps.add("start", "draw_shape",
              (ar ? "مثلث أضلاعه " : "Triangle sides ") + a + ", " + b + ", " + c);
    if (right) steps.add("", "explain", ar ? "المثلث قائم الزاوية" : "Right triangle");
    // Covers both a text that asks for the perimeter and one that names no quantity, so the
    // perimeter is the default for three sides.
    if (!asked.area && !asked.hypotenuse) {
        const QString result = ar ? "المحيط = " + perimeter : "Perimeter = " + perimeter;
        steps.add("result", "final_answer",
                  ar ? "محيط المثلث = " + perimeter : "Perimeter = " + perimeter, {}, result);
        return with_check(p, solved_solution(p, GEOMETRY, steps, result),
                          {{QStringLiteral("المحيط"), perimeter, n[0] + n[1] + n[2]}});
    }
    QList<Part> parts;
    if (asked.hypotenuse) {
        // No calculation is needed: a request for the hypotenuse has passed the test above, so the
        // triangle is right-angled and its longest side is the answer.
        parts.append({ar ? u"الوتر"_qs : u"Hypotenuse"_qs, fl(sides[2]), sides[2]});
        steps.add("result", "show_formula",
                  ar ? "الوتر أطول الأضلاع: " + fl(sides[2]) : "The hypotenuse is the longest side: " + fl(sides[2]));
    }
    if (asked.area) {
        const QString legs = fl(sides[0]) + " × " + fl(sides[1]);
        // The sorted order picks the two legs: sides typed as 5, 3, 4 give 3 × 4 ÷ 2 = 6, where
        // the typed order would have multiplied the hypotenuse.
        const QString area = ex(math::rectangle_area(sides[0], sides[1]) / math::Expr(2));
        parts.append({ar ? u"المساحة"_qs : u"Area"_qs, area, sides[0] * sides[1] / 2});
        steps.add("calculate", "show_formula",
                  ar ? "مساحة المثلث القائم = ½ × " + legs + " = " + area
                     : "Area of a right triangle = ½ × " + legs + " = " + area,
                  "المساحة = ½ × " + legs, "المساحة = " + area);
    }
    if (asked.perimeter) {
        parts.append({ar ? u"المحيط"_qs : u"Perimeter"_qs, perimeter, n[0] + n[1] + n[2]});
        steps.add("calculate", "show_formula",
                  (ar ? "المحيط = " : "Perimeter = ") + a + " + " + b + " + " + c + " = " + perimeter,
                  "المحيط = " + a + " + " + b + " + " + c, "المحيط = " + perimeter);
    }
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts);
}

// A triangle given by its base and height: its area is half their product.
Solution base_and_height(const Problem& p, double base_value, double height_value,
                         const Asked& asked) {
    // Base and height do not fix the other two sides, so a perimeter or a hypotenuse is refused. A
    // text that names no quantity passes and gets the area.
    if (const QString missing = unknown_quantity(asked, true, false, false, false);
        !missing.isEmpty())
        return not_supported(p, "حساب " + missing + " لمثلث من قاعدته وارتفاعه");
    const bool ar = is_arabic(p);
    const QString b = fl(base_value), h = fl(height_value);
    // Half the rectangle on the base with the same height: base 6 and height 4 give 24 ÷ 2 = 12.
    const QString area = ex(math::rectangle_area(base_value, height_value) / math::Expr(2));
    StepList steps;
    steps.add("start", "draw_shape",
              ar ? "مثلث قاعدته " + b + " وارتفاعه " + h : "Triangle base " + b + ", height " + h,
              "b = " + b + ", h = " + h);
    steps.add("calculate", "show_formula",
              ar ? "مساحة المثلث = ½ × القاعدة × الارتفاع = ½ × " + b + " × " + h + " = " + area
                 : "Triangle area = ½ × base × height = ½ × " + b + " × " + h + " = " + area,
              "المساحة = ½ × " + b + " × " + h, "المساحة = " + area);
    const QList<Part> parts{{ar ? u"المساحة"_qs : u"Area"_qs, area, base_value * height_value / 2}};
    const QString final_text = joined(p, parts);
    steps.add("result", "final_answer", final_text, {}, final_text);
    return with_check(p, solved_solution(p, GEOMETRY, steps, final_text), parts);
}

// A right angle named in the text ("مثلث قائم", "right triangle").
bool names_right_angle(const QString& text) {
    // The Arabic stem may stand anywhere in a word, which lets the article and endings through;
    // the English word must stand alone, so "bright" does not count.
    static const QRegularExpression right = text::unicode_regex(
        QStringLiteral("قائم|(?<!\\w)right(?!\\w)"), QRegularExpression::CaseInsensitiveOption);
    return text.contains(right);
}

bool names_base_and_height(const QString& raw) {
    // Two spellings are needed because the final letter changes before a possessive ending:
    // "قاعدة" but "قاعدته".
    static const QRegularExpression base =
        word_rx(QStringLiteral("قاعدت|قاعدة"), QStringLiteral("base"));
    static const QRegularExpression height =
        word_rx(QStringLiteral("ارتفاع"), QStringLiteral("height"));
    const QString t = plain_text(raw);
    // Both words are required, since two numbers with a base alone do not say what the second one
    // measures.
    return t.contains(base) && t.contains(height);
}

bool names_square(const QString& raw) {
    // Closed by a word boundary on both sides, so longer forms such as "مربعات" are not taken for
    // the shape.
    static const QRegularExpression square = text::unicode_regex(
        QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:ال|لل|ل)?مربع(?![\\x{0621}-\\x{064A}])|"
                       "(?<![A-Za-z])square(?![A-Za-z])"),
        QRegularExpression::CaseInsensitiveOption);
    return plain_text(raw).contains(square);
}

}  // namespace

namespace {

// The figures recomputed from the data by their definitions: the mean, the middle of the
// sorted data, a mode that repeats most, the variance of the whole data and its root.
std::optional<bool> statistics_hold(const std::vector<double>& data,
                                    const math::StatisticsResult& stats) {
    // The data must not be empty, because the mean divides by their count; _solve_statistics
    // returns before this when there are none.
    const double n = static_cast<double>(data.size());
    double sum = 0;
    for (double x : data) sum += x;
    const double mean = sum / n;
    std::vector<double> sorted = data;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t k = sorted.size();
    // An odd count has one middle value; an even count averages the two around the middle, so 1,
    // 2, 3, 4 gives (2 + 3) ÷ 2 = 2.5.
    const double median = k % 2 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
    double squares = 0;
    for (double x : data) squares += (x - mean) * (x - mean);
    // Divides by n, not by n − 1: for 2, 4, 6 the mean is 4, the squares add up to 8 and the
    // variance is 8 ÷ 3. A single value has variance 0.
    const double variance = k >= 2 ? squares / n : 0.0;
    auto is = [](double a, double b) { return checks::close(a, b, 1e-9); };
    bool holds = is(stats.mean, mean) && is(stats.median, median) &&
                 is(stats.variance, variance) && is(stats.std_dev, std::sqrt(variance));
    // A mode must occur more than once and no value may occur more often. With a tie, as in 1, 1,
    // 2, 2, either value is accepted. When no mode is reported, this part is not tested.
    if (stats.mode) {
        const auto count = [&](double v) { return std::count(data.begin(), data.end(), v); };
        const auto most = count(*stats.mode);
        holds = holds && most > 1 &&
                std::all_of(data.begin(), data.end(), [&](double v) { return count(v) <= most; });
    }
    return holds;
}

}  // namespace

// Picks the shape function from sub_type, the count of numbers and the words in the text. The
// order matters: solids and volume are refused first, then measures given as data are handled, and
// only then are numbers taken by position as sides. Moved later, a given perimeter would be used
// as a length.
Solution SolutionEngine::_solve_geometry(const Problem& problem) const {
    // The expression repeats the raw text's numbers: read together, a shape given fewer
    // numbers than it needs would take the repetition as further sides. The raw text gives
    // them, unless the expression holds more (number words turned into digits).
    const std::vector<double> raw = math::extract_numbers(problem.raw_text);
    const std::vector<double> read = math::extract_numbers(problem.expression);
    const bool square = names_square(problem.raw_text);
    // "مربع" and "مكعب" are read as powers in the expression; their 2 and 3 are no lengths.
    const std::vector<double>& n = raw.size() >= read.size() || square ? raw : read;
    // Refused before any arithmetic, so the shape functions can count on finite input.
    for (double v : n)
        if (!std::isfinite(v))
            return error_solution(problem, GEOMETRY,
                                  QString::fromUtf8(math_protocol::kNotFiniteMessage));
    const Asked asked = asked_quantities(problem.raw_text);
    // Tested before the volume flag, so "the volume of a cube" is answered with the name of the
    // solid; the next test catches a volume asked for without one.
    if (const QString solid = named_solid(problem.raw_text); !solid.isEmpty())
        return not_supported(problem, "مسائل المجسمات مثل " + solid + " (الحجم ومساحة السطح)");
    if (asked.volume) return not_supported(problem, QStringLiteral("حساب الحجم"));

    const QString& sub = problem.sub_type;
    const bool triangle_named = sub == u"pythagorean" || sub == u"triangle";
    // Must come before the right_triangle calls below: with hypotenuse 13 and leg 5 those would
    // treat both as legs. Exactly two numbers are required, so that one is left once the
    // hypotenuse is taken out.
    if (triangle_named && names_right_angle(problem.raw_text) && n.size() == 2) {
        // without_value removes at most one of the two numbers, so the list still holds one and
        // front() is valid.
        if (const auto c = given_measure(problem.raw_text, QStringLiteral("وتر")))
            return leg_from_hypotenuse(problem, *c, without_value(n, *c).front());
    }
    if (sub == u"rectangle") {
        const auto around = given_measure(problem.raw_text, QStringLiteral("محيط"));
        const auto inside = given_measure(problem.raw_text, QStringLiteral("مساحت"));
        if (around || inside) {
            const double total = around ? *around : *inside;
            // The measure itself must leave the list, or it would be counted among the sides.
            const std::vector<double> rest = without_value(n, total);
            // The given side is taken as the width when the possessive word for width is followed
            // directly by a digit, as in "عرضه 4"; otherwise it is passed on as the length.
            static const QRegularExpression width_given = text::unicode_regex(
                QStringLiteral("(?<![\\x{0621}-\\x{064A}])(?:و)?عرض(?:ه|ها)\\s*[0-9]"));
            // Comes before the count of remaining numbers, because a square is fixed by its
            // perimeter or area alone.
            if (square)
                return side_from_measure(problem, total, bool(around), std::nullopt, false, true,
                                         asked);
            // One remaining number is the known side. With none or several the measure cannot be
            // reversed this way, and the text goes on to the ordinary rectangle branch.
            if (rest.size() == 1)
                return side_from_measure(
                    problem, total, bool(around), rest.front(),
                    text::western_digits(plain_text(problem.raw_text)).contains(width_given),
                    false, asked);
        }
    }
    if (sub == u"pythagorean" && n.size() >= 2) return right_triangle(problem, n[0], n[1], asked);
    // Two numbers are legs when a right angle is named, and base and height when those words
    // appear; a text with both goes the first way. Three or more numbers are read as sides.
    if (sub == u"triangle") {
        // A right triangle given by two sides is the hypotenuse problem.
        if (n.size() == 2 && names_right_angle(problem.raw_text))
            return right_triangle(problem, n[0], n[1], asked);
        if (n.size() == 2 && names_base_and_height(problem.raw_text))
            return base_and_height(problem, n[0], n[1], asked);
        if (n.size() >= 3) return triangle(problem, n, asked);
    }
    if (sub == u"rectangle") {
        // One number is enough for a square and is passed as both sides; any further numbers are
        // not read.
        if (square && !n.empty()) return rectangle(problem, n[0], n[0], asked, true);
        if (n.size() >= 2) return rectangle(problem, n[0], n[1], asked, false);
    }
    if (sub == u"circle" && !n.empty()) return circle(problem, n[0], asked);
    if (sub == u"sector" && n.size() >= 2) return sector(problem, n, asked);
    // Also reached by a recognised shape with too few numbers, such as a rectangle with one side
    // and no perimeter or area.
    return error_solution(problem, GEOMETRY, QStringLiteral("تعذر التعرف على المسألة الهندسية"));
}

namespace {

// The values of a data list with their signs: the problem box spaces a typed "-2" as "- 2", and
// a list holds no subtraction, so a minus before a figure is that value's sign.
std::vector<double> data_values(const QString& text) {
    // Matches a minus, ASCII or U+2212, together with the spaces up to the next digit. The
    // lookahead leaves the digit in place, and \p{Nd} covers Arabic-Indic digits as well.
    static const QRegularExpression sign =
        text::unicode_regex(QStringLiteral("[-\\x{2212}]\\s*(?=\\p{Nd})"));
    // Works on a copy and writes one ASCII minus tight against the figure, so "3, - 2" becomes "3,
    // -2" before the numbers are read.
    return math::extract_numbers(QString(text).replace(sign, QStringLiteral("-")));
}

}  // namespace

// Reads the data, lets math::statistics compute the figures, writes one step and one answer entry
// for each figure present, then has statistics_hold work them out again from the same data.
Solution SolutionEngine::_solve_statistics(const Problem& problem) const {
    // The expression repeats the raw text's numbers with digits and number words already
    // normalised, so reading both would count every value twice: the expression is the data,
    // the raw text only when the expression holds none.
    std::vector<double> data = data_values(problem.expression);
    if (data.empty()) data = data_values(problem.raw_text);
    // Must come before the statistics call and the check, which divides by the number of values.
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
    // Each figure has two names: `key` goes into the final answer and `label` into the step shown
    // to the pupil. `value` is empty when the figure does not exist for the data.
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
        // Compares the characters of the label, not the pointers, and so depends on the text in
        // the table above: renaming the mode there without changing it here would drop the
        // message.
        if (!e.value && e.label == std::string_view("المنوال")) {
            // Every value stands once: the data have no mode, which the pupil is told.
            const QString none = QStringLiteral("لا يوجد منوال");
            steps.add("result", "show_formula", none, {}, none);
            continue;
        }
        // Any other missing figure is left out of both the steps and the answer.
        if (!e.value) continue;
        const QString line = QString::fromUtf8(e.label) + " = " + fl(*e.value);
        steps.add("result", "show_formula", line, {}, line);
        answer << QString::fromLatin1(e.key) + " = " + fl(*e.value);
    }
    // The count closes the answer line without a step of its own.
    answer << "n = " + QString::number(stats.n);
    Solution solution =
        solved_solution(problem, STATISTICS, steps, answer.join(QStringLiteral(", ")));
    // The mean the pupil can work again by hand; the other figures are recomputed from the
    // data by their definitions.
    double sum = 0;
    // Added up again from the data for the sentence: 2, 4, 6 reads as 12 ÷ 3 = 4, with the mean
    // itself taken from the result being checked.
    for (double v : data) sum += v;
    const QString mean_again =
        fl(sum) + " ÷ " + QString::number(stats.n) + " = " + fl(stats.mean);
    const auto holds = statistics_hold(data, stats);
    // The failure wording is chosen only for a definite false from statistics_hold.
    solution.verification =
        holds && !*holds
            ? pick(problem, QStringLiteral("القيم لا توافق إعادة حسابها من البيانات"),
                   QStringLiteral("The figures do not agree with the data when worked again"))
            : pick(problem,
                   "✓ مجموع القيم ÷ عددها = " + mean_again +
                       "، وأعيد حساب بقية القيم من البيانات",
                   "✓ Sum of the values ÷ their count = " + mean_again +
                       ", and the other figures worked again from the data");
    // Set before checks::apply, as in with_check, so that the outcome of the recomputation is
    // applied last.
    solution.verification_ok = true;
    checks::apply(solution, holds, QStringLiteral("statistics"));
    return solution;
}

}  // namespace qirvano::solver
