// Reads the text a pupil typed (Arabic, English or plain mathematics) into a Problem: the
// language, the normalised text, the variables, the expression the solver works on and,
// where the text shows it, a calculus sub-type, integral limits or a word problem.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "arabic_nlp/variables.h"
#include "models/records.h"

namespace qirvano::arabic_nlp {

// Messages of the reader.
inline constexpr char16_t kEmptyInputMessage[] = u"لم يتم إدخال أي مسألة";
inline constexpr char16_t kUnreadablePrefix[] = u"تعذر فهم التعبير: ";
inline constexpr char16_t kTooLongMessage[] = u"المسألة طويلة جدا (الحد الأقصى 1000 حرف)";
inline constexpr char16_t kBadLimitsPrefix[] = u"تعذر فهم حدود التكامل: ";
// Longest text, in code points, that the reader accepts.
inline constexpr qsizetype kMaxInputLength = 1000;

class ArabicMathParser {
public:
    // Never throws: a text it cannot read gives a Problem with parsed_successfully false
    // and an Arabic error.
    Problem parse(const QString& text, const QString& problem_type_hint = {}) const;
};

// The stages of parse, each on its own.
// "en" only when the letters of English words outnumber the Arabic characters; variables,
// function names and the operation words the tutor reads are mathematics, not English.
QString detect_language(const QString& text);
QString normalize_text(const QString& text);
QString replace_number_words(const QString& text);
// The Arabic names of functions as the page writes them (جا، جتا، ظا، ظتا، قا، قتا، جا⁻¹،
// لوهـ، جذر) turned into the names the maths layer reads, wherever they stand before an
// operand: a bracket, a number or a single letter. "لو" or "جذر" before a word is Arabic.
// هـ as the base of a power is the constant e (E).
QString replace_function_names(const QString& text);
QString replace_operators(const QString& text);
QString _strip_instruction_variables(const QString& text);
// Instruction words that only say what to do (حلل, انشر, ق.م.أ, factor ...).
QString _strip_instruction_words(const QString& text);
VariableReplacement replace_variables(const QString& text);
QString calculus_hint(const QString& normalized);
QString strip_narration(const QString& text);
// The text without the labels that end in a colon before its mathematics.
QString _strip_leading_labels(const QString& text);
bool _looks_like_word_problem(const QString& normalized, const QString& stripped);
QString insert_implicit_multiplication(const QString& text);

// Reading an expression with the computer algebra library is the maths layer's job; it
// registers its reader here (a function that returns the printed expression or throws).
using ExpressionReader = std::function<QString(const QString&)>;
void set_expression_reader(ExpressionReader reader);
// The expression read by the registered reader. Throws ValueError with an Arabic message
// when it cannot be read or no reader is registered.
QString parse_expression(const QString& text);

// Token forms used by narration stripping and the operator stage.
QString _normalize_hamza(const QString& word);
QString _strip_ignorable_prefix(const QString& word);
QStringList _apply_prefixes(const QString& word);
QString _remove_shadda(const QString& word);
QString _strip_trailing_punct(const QString& word);
QString _strip_object_pronoun(const QString& word);

const QStringList& ignorable_prefixes();
const QSet<QString>& cleanup_words();
const QSet<QString>& narration_nouns();

}  // namespace qirvano::arabic_nlp
