// Mathematics placed in right-to-left text for drawing keeps its reading order: each run of
// it is wrapped in a left-to-right isolate (U+2066 ... U+2069), which QLabel, Qt's rich text,
// QPainter and the video's text shaping all honour. The isolates are for drawing only: they
// never go into stored texts, the history, narration or the algebra library (strip them with
// without_isolates where a drawn text comes back). Stateless; any thread.
#pragma once

#include <QString>

namespace qirvano::math_text {

inline constexpr char16_t LRI = 0x2066;
inline constexpr char16_t RLI = 0x2067;
inline constexpr char16_t FSI = 0x2068;
inline constexpr char16_t PDI = 0x2069;
inline constexpr char16_t LRM = 0x200E;

// The whole text as one left-to-right unit: a file path, a number, an expression in Latin
// letters.
QString isolated(const QString& text);

// Each number of the text as one unit, the order of the expression left to the paragraph:
// a signed number ("-5", "−0.25"), with its superscripts, degree or percent sign ("5²",
// "-70°"), a radical of a number ("√3", "-√(2)"), a fraction of such numbers ("1/√2",
// "-3/4", "¹⁹⁄₁₂"). "-5" never shows as "5-", "√3" never as "3√".
QString isolated_numbers(const QString& text);

// Mathematics inside a sentence, ready for right-to-left drawing. A run of mathematics
// without Arabic letters ("-15 − 7 = -22", "3² × 3⁴", "(x² - 1)/(x - 1)", "[2, 3]") is one
// left-to-right unit; mathematics written with Arabic letters or function names
// ("2س + 3 = 7", "جا 30° = 0.5") keeps the right-to-left order of the paragraph, with each of
// its numbers isolated as isolated_numbers does. Text already inside an isolate is kept.
QString isolated_math(const QString& text);

// The same for Qt rich text: only the text between tags is read (entities count as the
// characters they stand for), runs may span inline tags such as <sup> and <b>, and block
// tags (<p>, <br>, <div>, <tr>, <td>, <li>, headings) end a run.
QString isolated_math_html(const QString& html);

// The text without what drawing added: isolates (LRI, RLI, FSI, PDI) and left-to-right marks.
QString without_isolates(QString text);

}  // namespace qirvano::math_text
