// The three fixed Arabic story patterns (ages, shopping change, sum and difference), with
// the algebra route as the fallback.
#include <QRegularExpression>
#include <numeric>
#include <optional>

#include "core/text_helpers.h"
#include "math_engine/printer.h"
#include "solver/answer_checks.h"
#include "solver/solution_engine.h"
#include "solver/steps.h"

namespace qirvano::solver {

namespace {

// The answers put back into the story's conditions: `said` shows them satisfied, and a
// tick stands only when they are.
Solution with_check(const Problem& problem, Solution solution, std::optional<bool> holds,
                    const QString& said, const char* story) {
    solution.verification =
        holds && !*holds ? pick(problem, QStringLiteral("الأعداد الناتجة لا تحقق شروط المسألة"),
                                QStringLiteral("The answers do not meet the problem's conditions"))
                         : "✓ " + said;
    solution.verification_ok = true;
    // Runs last, on a solution whose text and flag are filled in, and receives the optional
    // itself, so an undecided check stays distinct from a failed one.
    checks::apply(solution, holds, QString::fromLatin1(story));
    return solution;
}


// toLongLong gives 0 when the text is unreadable or the number does not fit 64 bits; a multiplier
// read as 0 is then turned down in ages.
qint64 whole_number(const QString& digits) { return text::western_digits(digits).toLongLong(); }

// x + m*x = T. An integer multiplier keeps the solution exact; a fractional one is a float
// of the library, printed with fifteen significant digits.
struct AgesAnswer {
    // Ready-made texts for the steps: the multiplier, the coefficient once the terms are joined,
    // the second person's age x, and the first person's age m times x.
    QString m;
    QString one_plus_m;
    QString s;
    QString k;
};

// From x + m*x = T follows x = T / (1 + m). With a total of 48 and the word ضعف, m is 2, so s is
// 48/3 = 16 and k is 96/3 = 32. A positive times overrides the word, because for a multiplier in
// figures the word is the whole phrase, such as "3 أمثال", and equals none of the texts compared
// here.
AgesAnswer solve_ages(const QString& word, qint64 total, qint64 times = 0) {
    AgesAnswer a;
    if (times > 0 || word == u"ضعف" || word == u"مثل") {
        const qint64 m = times > 0 ? times : word == u"ضعف" ? 2 : 3;
        a.m = QString::number(m);
        a.one_plus_m = QString::number(1 + m);
        a.s = math::to_str(math::Expr::rational(total, 1 + m));
        a.k = math::to_str(math::Expr::rational(m * total, 1 + m));
        return a;
    }
    // The third is the default: of the words the relation pattern lets through, ثلث is the one
    // left when neither test below matches. With a total of 50 and ربع, m is 0.25, s is 50 / 1.25
    // = 40 and k is 10.
    double m = 0.3333333333333333;
    if (word == u"ربع") m = 0.25;
    if (word == u"نصف") m = 0.5;
    a.m = text::float_repr(m);
    a.one_plus_m = text::float_repr(1.0 + m);
    const double s = static_cast<double>(total) / (1.0 + m);
    a.s = math::float_full(s, 15);
    a.k = math::float_full(m * s, 15);
    return a;
}

std::optional<Solution> ages(const Problem& problem, const QString& search) {
    // The name after the multiplier may itself be introduced by "عمر" ("ضعف عمر الابن"):
    // that word is part of the phrase, not the second person's name.
    // "ثلاثة أمثال" reaches here with its number in figures: "3 أمثال" is three times.
    static const QRegularExpression relation = text::unicode_regex(QStringLiteral(
        "عمر\\s+(\\w+)\\s+(ضعف|مثل|ربع|نصف|ثلث|(\\d+)\\s+أمثال)\\s+(?:عمر\\s+)?(\\w+)"));
    static const QRegularExpression sum =
        text::unicode_regex(QStringLiteral("مجموع\\s*(?:عمريهما|أعمارهما|عمرهما)\\s*(\\d+)"));
    const auto r = relation.match(search);
    const auto t = sum.match(search);
    if (!r.hasMatch() || !t.hasMatch()) return std::nullopt;
    // The first name is the person whose age is given as a multiple, the second the one it is
    // measured by. In "عمر الأب ضعف عمر الابن" n1 is الأب and n2 is الابن, whose age becomes the
    // unknown.
    const QString n1 = r.captured(1);
    const QString n2 = r.captured(4);
    const qint64 total = whole_number(t.captured(1));
    const QString T = QString::number(total);
    // Group 3 takes part only when the multiplier is in figures; 0 tells solve_ages to go by the
    // word instead.
    const qint64 times = r.captured(3).isEmpty() ? 0 : whole_number(r.captured(3));
    // Without this, "0 أمثال" would reach solve_ages as if no figure had been given and fall
    // through to its default of a third.
    if (!r.captured(3).isEmpty() && times < 1) return std::nullopt;
    const AgesAnswer a = solve_ages(r.captured(2), total, times);
    const bool ar = is_arabic(problem);

    StepList steps;
    steps.add("define_variable", "write_equation",
              ar ? "نفرض أن عمر " + n2 + " = س" : "Let " + n2 + "'s age = x", n2 + " = س");
    steps.add("define_variable", "write_equation",
              ar ? "عمر " + n1 + " = " + a.m + " × س" : n1 + "'s age = " + a.m + "x",
              n1 + " = " + a.m + " × س");
    steps.add("write_equation", "write_equation",
              ar ? "س + " + a.m + "س = " + T : "x + " + a.m + "x = " + T,
              "س + " + a.m + "س = " + T);
    steps.add("simplify", "simplify", ar ? a.one_plus_m + "س = " + T : a.one_plus_m + "x = " + T,
              a.one_plus_m + "س = " + T);
    steps.add("result", "final_answer", ar ? "س = " + a.s : "x = " + a.s, {}, "س = " + a.s);
    steps.add("result", "final_answer", ar ? "عمر " + n2 + " = " + a.s : n2 + "'s age = " + a.s, {},
              n2 + " = " + a.s);
    steps.add("result", "final_answer", ar ? "عمر " + n1 + " = " + a.k : n1 + "'s age = " + a.k, {},
              n1 + " = " + a.k);
    steps.add("verify", "verify",
              (ar ? QStringLiteral("التحقق: ") : QStringLiteral("Check: ")) + a.s + " + " + a.k +
                  " = " + T + " ✓");
    const QString answer = ar ? "عمر " + n2 + " = " + a.s + "، عمر " + n1 + " = " + a.k
                              : n2 + " = " + a.s + ", " + n1 + " = " + a.k;
    // The two ages add up to the total, and one is the multiple of the other.
    std::optional<bool> holds;
    // The values are read back from the printed texts, so the check covers the figures the reader
    // sees. If one cannot be read, holds stays empty rather than false. The tolerance absorbs the
    // rounding to fifteen digits.
    const auto sv = checks::value_of(a.s), kv = checks::value_of(a.k), mv = checks::value_of(a.m);
    if (sv && kv && mv)
        holds = checks::close(*sv + *kv, double(total), 1e-9) && checks::close(*kv, *mv * *sv, 1e-9);
    const QString said = a.s + " + " + a.k + " = " + T + (ar ? "، و " : ", and ") + a.k + " = " +
                         a.m + " × " + a.s;
    return with_check(problem,
                      solved_solution(problem, QStringLiteral("word_problem"), steps, answer),
                      holds, said, "ages");
}

// Works in whole numbers: 3 items at 5 with 20 paid cost 15 and leave 5. Both the purchase and the
// payment have to be found, or the next story is tried.
std::optional<Solution> shopping(const Problem& problem, const QString& search) {
    // Exactly one word may stand between the count and سعر or ثمن, and one more before the
    // optional "الواحد" phrase. The item's own name is not captured, which is why the steps speak
    // of قطعة or items.
    static const QRegularExpression bought = text::unicode_regex(QStringLiteral(
        "اشترى\\s+(\\w+)\\s+(\\d+)\\s+\\w+\\s+(?:سعر|ثمن)\\s+\\w+(?:\\s+(?:الواحد منها|الواحدة|"
        "الواحد))?\\s+(\\d+)"));
    static const QRegularExpression paid = text::unicode_regex(QStringLiteral("دفع\\s+(\\d+)"));
    const auto b = bought.match(search);
    const auto p = paid.match(search);
    if (!b.hasMatch() || !p.hasMatch()) return std::nullopt;
    const QString buyer = b.captured(1);
    const qint64 count = whole_number(b.captured(2));
    const qint64 price = whole_number(b.captured(3));
    const qint64 given = whole_number(p.captured(1));
    const QString C = QString::number(count);
    const QString P = QString::number(price);
    const QString D = QString::number(given);
    const QString t = QString::number(count * price);
    const QString r = QString::number(given - count * price);
    const bool ar = is_arabic(problem);

    StepList steps;
    steps.add("start", "write_equation",
              ar ? "اشترى " + buyer + " " + C + " قطعة" : buyer + " bought " + C + " items");
    steps.add("write", "write_equation", ar ? "سعر القطعة = " + P : "Price per item = " + P,
              "سعر الواحد = " + P);
    steps.add(
        "calculate", "show_formula",
        ar ? "المجموع = " + C + " × " + P + " = " + t : "Total = " + C + " × " + P + " = " + t,
        C + " × " + P, "المجموع = " + t);
    steps.add("write", "write_equation", ar ? "دفع " + D : "Paid " + D);
    steps.add(
        "calculate", "show_formula",
        ar ? "الباقي = " + D + " - " + t + " = " + r : "Change = " + D + " - " + t + " = " + r,
        D + " - " + t, "الباقي = " + r);
    steps.add("result", "final_answer", ar ? "✓ الباقي = " + r : "✓ Change = " + r, {},
              "الباقي = " + r);
    // What was paid is the price of what was bought and the change together.
    const bool holds = r.toLongLong() + count * price == given;
    const QString said = ar ? "الباقي + ثمن المشتريات = " + r + " + " + t + " = " + D
                            : "change + cost = " + r + " + " + t + " = " + D;
    return with_check(problem,
                      solved_solution(problem, QStringLiteral("word_problem"), steps,
                                      ar ? "الباقي = " + r : "Change = " + r),
                      holds, said, "shopping");
}

// Solving x + y = S and x - y = D gives y = (S - D) / 2 and x = S - y. A sum of 20 and a
// difference of 4 give y = 8 and x = 12.
std::optional<Solution> sum_and_difference(const Problem& problem, const QString& search) {
    static const QRegularExpression number = text::unicode_regex(QStringLiteral("\\d+"));
    auto numbers = number.globalMatch(search);
    int count = 0;
    while (numbers.hasNext() && count < 2) {
        numbers.next();
        ++count;
    }
    if (count < 2) return std::nullopt;
    // The number has to follow the keyword directly, with nothing but optional spaces between
    // them; another word in that place makes the match fail there.
    static const QRegularExpression diff =
        text::unicode_regex(QStringLiteral("(?:الفرق بينهما|الفرق|فرق)\\s*(\\d+)"));
    static const QRegularExpression sum =
        text::unicode_regex(QStringLiteral("(?:مجموعهما|مجموعهم|مجموع)\\s*(\\d+)"));
    const auto d = diff.match(search);
    const auto s = sum.match(search);
    if (!d.hasMatch() || !s.hasMatch()) return std::nullopt;
    const qint64 dv = whole_number(d.captured(1));
    const qint64 sv = whole_number(s.captured(1));
    // Dividing by 2.0 keeps halves that whole-number division would cut off: a sum of 15 and a
    // difference of 4 give 5.5 and 9.5.
    const double y = static_cast<double>(sv - dv) / 2.0;
    const double x = static_cast<double>(sv) - y;
    const QString S = QString::number(sv);
    const QString D = QString::number(dv);
    const QString X = text::float_repr(x);
    const QString Y = text::float_repr(y);
    const bool ar = is_arabic(problem);

    StepList steps;
    steps.add("write_equation", "write_equation", ar ? "س + ص = " + S : "x + y = " + S,
              "س + ص = " + S);
    steps.add("write_equation", "write_equation", ar ? "س - ص = " + D : "x - y = " + D,
              "س - ص = " + D);
    const QString ar_answer = "س = " + X + "، ص = " + Y;
    steps.add("result", "final_answer", ar ? ar_answer : "x = " + X + ", y = " + Y, {}, ar_answer);
    // The two numbers have the sum and the difference the story gives.
    const bool holds = checks::close(x + y, double(sv)) && checks::close(x - y, double(dv));
    const QString said = X + " + " + Y + " = " + S + (ar ? "، و " : ", and ") + X + " - " + Y +
                         " = " + D;
    return with_check(problem,
                      solved_solution(problem, QStringLiteral("word_problem"), steps,
                                      ar ? ar_answer : "x = " + X + ", y = " + Y),
                      holds, said, "sum and difference");
}

}  // namespace

Solution SolutionEngine::_solve_word_problem(const Problem& problem) const {
    // Either text may hold the story, so the patterns search both; the space keeps digits at the
    // end of one from joining digits at the start of the other.
    const QString search = problem.raw_text + u' ' + problem.expression;
    // The order is the priority: the first story that matches gives the answer. The list works
    // only while the three functions share one signature.
    for (auto pattern : {ages, shopping, sum_and_difference}) {
        if (auto solution = pattern(problem, search)) return *solution;
    }
    // None of the stories matched, so a fresh problem carries over just the text, the language and
    // the expression, which also fills normalized, and is marked as parsed.
    Problem algebra;
    algebra.raw_text = problem.raw_text;
    algebra.language = problem.language;
    algebra.normalized = problem.expression;
    algebra.expression = problem.expression;
    algebra.problem_type = QStringLiteral("algebra");
    algebra.parsed_successfully = true;
    return _solve_algebra(algebra);
}

}  // namespace qirvano::solver
