#include "utils/screen_text.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "core/text_helpers.h"
#include "utils/arabic_display.h"
#include "utils/shown_number.h"
#include "utils/superscripts.h"

namespace qirvano::screen_text {

namespace {

QRegularExpression rx(const char16_t* pattern) {
    return text::unicode_regex(QString::fromUtf16(pattern));
}

// Latin words the printed mathematics holds, in the notation of an Arabic classroom.
const QHash<QString, QString>& word_forms() {
    static const QHash<QString, QString> forms = {
        {u"sin"_qs, u"جا"_qs},      {u"cos"_qs, u"جتا"_qs},      {u"tan"_qs, u"ظا"_qs},
        {u"cot"_qs, u"ظتا"_qs},     {u"sec"_qs, u"قا"_qs},       {u"csc"_qs, u"قتا"_qs},
        {u"arcsin"_qs, u"جا⁻¹"_qs}, {u"arccos"_qs, u"جتا⁻¹"_qs}, {u"arctan"_qs, u"ظا⁻¹"_qs},
        {u"asin"_qs, u"جا⁻¹"_qs},   {u"acos"_qs, u"جتا⁻¹"_qs},   {u"atan"_qs, u"ظا⁻¹"_qs},
        {u"log"_qs, u"لوهـ"_qs},    {u"ln"_qs, u"لوهـ"_qs},      {u"exp"_qs, u"هـ^"_qs},
        {u"abs"_qs, u"مطلق"_qs},    {u"Abs"_qs, u"مطلق"_qs},     {u"sqrt"_qs, u"√"_qs},
        {u"cbrt"_qs, u"∛"_qs},      {u"integrate"_qs, u"∫"_qs},  {u"pi"_qs, u"π"_qs},
        {u"oo"_qs, u"∞"_qs},        {u"zoo"_qs, u"∞"_qs},        {u"infinity"_qs, u"∞"_qs},
        {u"sinh"_qs, u"جاز"_qs},    {u"cosh"_qs, u"جتاز"_qs},    {u"tanh"_qs, u"ظاز"_qs},
        {u"sign"_qs, u"إشارة"_qs},  {u"nan"_qs, u"غير معرّف"_qs}, {u"undef"_qs, u"غير معرّف"_qs},
    };
    return forms;
}

// "∫_{0}^{3}" as the book writes it, ∫ with the limits small below and above; "lim_{x->1}"
// as "نها (س → 1)".
QString book_limits(const QString& text) {
    static const QRegularExpression integral_limits = rx(uR"(∫_\{([^{}]*)\}\^\{([^{}]*)\})");
    static const QRegularExpression limit_point = rx(uR"(lim_\{([^{}]*)\})");
    static const QRegularExpression numeric = rx(uR"(^-?[0-9.]+$)");
    QString s = text::replace_matches(text, integral_limits, [](const QRegularExpressionMatch& m) {
        const QString lower = m.captured(1).trimmed(), upper = m.captured(2).trimmed();
        if (lower.contains(numeric) && upper.contains(numeric))
            return u"∫"_qs + limits_in_small_figures(lower, upper);
        return u"∫ (من "_qs + lower + u" إلى "_qs + upper + u')';
    });
    return text::replace_matches(s, limit_point, [](const QRegularExpressionMatch& m) {
        return u"نها ("_qs + m.captured(1).trimmed() + u')';
    });
}

QString without_trailing_zeros(const QRegularExpressionMatch& m) {
    QString fraction = m.captured(2);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    return fraction.isEmpty() ? m.captured(1) : m.captured(1) + u'.' + fraction;
}

}  // namespace

QString limits_in_small_figures(const QString& lower, const QString& upper) {
    return utils_detail::to_small_figures(lower, utils_detail::SmallFigures::below) +
           utils_detail::to_small_figures(upper, utils_detail::SmallFigures::above);
}

QList<ShownLimits> shown_limits_in(const QString& text) {
    // A limit is a signed number: figures, and a point only between figures (a full stop
    // after the sign's text is no part of it).
    static const QRegularExpression sign_with_limits =
        rx(uR"(∫(₋?[₀-₉]+(?:\.[₀-₉]+)?)(⁻?[⁰¹²³⁴⁵⁶⁷⁸⁹]+(?:\.[⁰¹²³⁴⁵⁶⁷⁸⁹]+)?))");
    QList<ShownLimits> out;
    for (auto it = sign_with_limits.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.capturedStart(), m.capturedLength(),
                    utils_detail::from_small_figures(m.captured(1)),
                    utils_detail::from_small_figures(m.captured(2))});
    }
    return out;
}

QString shown(const QString& input, bool arabic) {
    static const QRegularExpression printed_float = rx(uR"((?<![\w.])([0-9]+)\.([0-9]+)(?![\w.]))");
    static const QRegularExpression star_before_bracket =
        rx(uR"((?<=[0-9A-Za-z)\x{0600}-\x{06FF}π])\*(?=\())");
    static const QRegularExpression star_after_bracket =
        rx(uR"((?<=\))\*(?=[A-Za-z\x{0600}-\x{06FF}(π]))");
    static const QRegularExpression star_beside_pi =
        rx(uR"((?<=[0-9])\*(?=π)|(?<=π)\*(?=[A-Za-z(]))");
    static const QRegularExpression power_of_non_digit = rx(uR"(\*\*(?![0-9]))");
    static const QRegularExpression latin_word = rx(uR"((?<![A-Za-z_])[A-Za-z_]{2,}(?![A-Za-z_]))");
    static const QRegularExpression lone_e = rx(uR"((?<![A-Za-z])[eE](?![A-Za-z]))");
    static const QRegularExpression lone_capital = rx(uR"((?<![A-Za-z])([A-Z])(?![A-Za-z]))");
    static const QRegularExpression comma = rx(uR"(\s*,\s*)");

    // Every number by the one display rule (2.6666666666666665 reads 2.666667, 1e+06 reads
    // 1000000); what the rule leaves as printed keeps no trailing zeros either.
    // The page writes every figure in Western digits, as the answers are: a sentence that
    // spells "٤أجـ" beside "= 1" would mix two scripts in one line.
    QString s = text::replace_matches(math_text::shown_numbers_in(text::western_digits(input)),
                                      printed_float, without_trailing_zeros);
    s = book_limits(s);
    s.remove(u'[');
    s.remove(u']');

    // Words first, so that no letter of a word is read as a variable; a word the table does
    // not know keeps its letters (put aside in the private-use area meanwhile).
    QStringList kept;
    s = text::replace_matches(s, latin_word, [&kept](const QRegularExpressionMatch& m) {
        const QString word = m.captured(0);
        const auto it = word_forms().constFind(word);
        if (it != word_forms().constEnd()) return *it;
        // The differential of a variable: "dx" reads "دس".
        if (word.size() == 2 && word[0] == u'd' && word[1].isLower())
            return u"د"_qs + arabic_display::to_arabic_vars(word.mid(1));
        kept << word;
        return QString(QChar(0xE000 + static_cast<int>(kept.size()) - 1));
    });
    // The cube root the library writes as a power of a whole number is written ∛2, not 2^(1/3).
    static const QRegularExpression cube_root_power =
        rx(uR"((?<![\w.)])([0-9]+)\*\*\(1/3\))");
    s.replace(cube_root_power, QStringLiteral("∛\\1"));
    // The root of a whole number is written as the book writes it, √2, not √(2).
    static const QRegularExpression root_of_whole = rx(uR"(√\(\s*([0-9]+)\s*\))");
    s.replace(root_of_whole, QStringLiteral("√\\1"));
    static const QRegularExpression star_before_root = rx(uR"((?<=[0-9A-Za-z)])\*(?=√))");
    s.remove(star_before_root);
    if (arabic) {
        s = text::replace_matches(s, lone_e,
                                  [](const QRegularExpressionMatch&) { return u"هـ"_qs; });
        s = text::replace_matches(s, lone_capital, [](const QRegularExpressionMatch& m) {
            // The constant of integration is ث in Arabic classrooms; other capitals read as
            // their small letters.
            return m.captured(1) == u"C" ? u"ث"_qs : m.captured(1).toLower();
        });
    }
    // A product after a divisor stays a product: "1 / 2*x" is half of x, which "1 / 2س"
    // would read as one over 2x.
    static const QRegularExpression product_after_divisor =
        rx(uR"((/\s*[0-9.]+)\*(?=[A-Za-z\x{0600}-\x{06FF}(]))");
    s.replace(product_after_divisor, QStringLiteral("\\1 × "));
    // A negative whole exponent the library brackets is raised as a power: x**(-2) reads x⁻².
    static const QRegularExpression negative_power = rx(uR"(\*\*\(\s*-\s*([0-9]+)\s*\))");
    s = text::replace_matches(s, negative_power, [](const QRegularExpressionMatch& m) {
        return utils_detail::to_small_figures(u'-' + m.captured(1),
                                              utils_detail::SmallFigures::above);
    });
    s.replace(power_of_non_digit, QStringLiteral("^"));
    s.replace(star_before_bracket, QString());
    s.replace(star_after_bracket, QString());
    s.replace(star_beside_pi, QString());

    s = arabic_display::to_arabic_math(s);
    // The reader spaces brackets and powers apart ("2( س - 3 )", "س ²"); the page writes them
    // closed up, as the solver's own forms are.
    static const QRegularExpression blank_inside_bracket = rx(uR"((?<=\()\s+|\s+(?=\)))");
    static const QRegularExpression blank_before_power = rx(uR"(\s+(?=[²³⁴⁵⁶⁷⁸⁹¹⁰⁻]))");
    static const QRegularExpression blank_after_function =
        rx(uR"((?<=جا|جتا|ظا|ظتا|قا|قتا|لوهـ|جاز|جتاز|ظاز|مطلق)\s+(?=\())");
    s.remove(blank_inside_bracket);
    s.remove(blank_before_power);
    s.remove(blank_after_function);
    for (qsizetype i = 0; i < kept.size(); ++i) s.replace(QChar(0xE000 + int(i)), kept[i]);
    if (arabic) s.replace(comma, QStringLiteral("، "));
    return s;
}

QString shown_answer(const QString& answer, const QString& problem_type, bool arabic) {
    if (!(arabic && problem_type == u"statistics")) return shown(answer, arabic);
    static const QList<std::pair<QString, QString>> names = {
        {u"mean"_qs, u"الوسط الحسابي"_qs},
        {u"median"_qs, u"الوسيط"_qs},
        {u"mode"_qs, u"المنوال"_qs},
        {u"variance"_qs, u"التباين"_qs},
        {u"std_dev"_qs, u"الانحراف المعياري"_qs},
        {u"n"_qs, u"عدد القيم"_qs},
    };
    QHash<QString, QString> values;
    for (const QString& item : answer.split(QStringLiteral(", "))) {
        const qsizetype eq = item.indexOf(QStringLiteral(" = "));
        const QString key = eq > 0 ? item.left(eq).trimmed() : QString();
        // An answer that is not the statistics record is shown as written, never cut down
        // to the names this table knows.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&key](const auto& entry) { return entry.first == key; });
        if (!known) return shown(answer, arabic);
        values.insert(key, item.mid(eq + 3).trimmed());
    }
    QStringList parts;
    for (const auto& [key, name] : names) {
        if (values.contains(key))
            parts << name + QStringLiteral(" = ") + shown(values.value(key), arabic);
        else if (key == u"mode" && values.contains(QStringLiteral("mean")))
            parts << QStringLiteral("لا يوجد منوال");
    }
    return parts.join(QStringLiteral("، "));
}

QString shown_verification(const QString& verification, bool passed, bool arabic) {
    QString text = verification.trimmed();
    // The flag decides the mark: a check that did not hold never shows a tick, whatever
    // its words begin with.
    if (text.startsWith(u'✓') || text.startsWith(u'✗')) text = text.mid(1).trimmed();
    const QString mark = passed ? QStringLiteral("✓") : QStringLiteral("✗");
    return text.isEmpty() ? mark : mark + u' ' + shown(text, arabic);
}

QString type_name(const QString& problem_type, bool english) {
    static const QHash<QString, std::pair<QString, QString>> names = {
        {u"algebra"_qs, {u"جبر"_qs, u"Algebra"_qs}},
        {u"calculus"_qs, {u"تفاضل وتكامل"_qs, u"Calculus"_qs}},
        {u"geometry"_qs, {u"هندسة"_qs, u"Geometry"_qs}},
        {u"statistics"_qs, {u"إحصاء"_qs, u"Statistics"_qs}},
        {u"trigonometry"_qs, {u"حساب المثلثات"_qs, u"Trigonometry"_qs}},
        {u"linear_algebra"_qs, {u"جبر خطي"_qs, u"Linear algebra"_qs}},
        {u"word_problem"_qs, {u"مسألة لفظية"_qs, u"Word problem"_qs}},
    };
    const auto it = names.constFind(problem_type);
    if (it == names.constEnd()) return english ? problem_type : QStringLiteral("مسألة");
    return english ? it->second : it->first;
}

QString bidi_ordered(const QString& text) {
    // A Latin run: Latin letters and digits with the blanks, hyphens, dots and slashes between
    // them.
    static const QRegularExpression latin_run =
        rx(uR"([A-Za-z0-9](?:[A-Za-z0-9 .\-/]*[A-Za-z0-9])?)");
    QString plain = text;
    plain.remove(QChar(0x200F));
    plain.remove(QChar(0x202A));
    plain.remove(QChar(0x202C));
    return QChar(0x200F) +
           text::replace_matches(plain, latin_run, [](const QRegularExpressionMatch& m) {
               return QChar(0x202A) + m.captured(0) + QChar(0x202C);
           });
}

QString shown_error(const QString& message, const QString& typed_text) {
    static const QString unreadable = QStringLiteral("تعذر تحليل التعبير: ");
    if (message.startsWith(unreadable) && !typed_text.trimmed().isEmpty())
        return unreadable + typed_text.trimmed();
    return shown(message, true);
}

}  // namespace qirvano::screen_text
