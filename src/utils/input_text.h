// What a pupil types or pastes, made ready for a reader: invisible direction and joining
// controls removed, numbers read whatever their digit script. Stateless; any thread.
#pragma once

#include <QString>
#include <optional>

#include "core/text_helpers.h"

namespace qirvano::math_text {

// True for the invisible controls that carry no mathematics (direction marks, embeddings,
// isolates, zero-width joiners, the byte-order mark).
using text::is_invisible_control;

// The text without those controls. Pasted text often carries them around numbers; a reader
// that meets one sees a letter that is not there.
QString clean_input(const QString& text);

// Digits of every script as Western digits, the minus sign U+2212 as "-", the Arabic decimal
// separator (U+066B) as "."; the Arabic thousands separator (U+066C) is dropped. Controls are
// removed first. Other characters unchanged.
QString western_number_text(const QString& text);

// Why a number field's text is not a number the window can use.
enum class NumberError {
    none,
    empty,         // nothing but blanks
    not_a_number,  // letters, two points, a lone sign...
    not_finite,    // "1e999": no double holds it
    too_long,      // more digits than the field's bound
};

// What a field may hold.
struct NumberRules {
    bool decimals = true;        // "2.5" allowed
    bool negative = true;        // "-3" allowed
    bool exponent_form = true;   // "1.5e3" read as one number
    int max_digits = 15;         // digits before the exponent; more is too_long
};

struct NumberReading {
    std::optional<double> value;
    NumberError error = NumberError::none;
    explicit operator bool() const { return value.has_value(); }
};

// One number as a pupil writes it in a field: blanks around it allowed, any digit script,
// "-" or U+2212, "." or U+066B, an optional exponent ("2e3", "2E-3"). Never fails silently:
// a refused text says why.
NumberReading read_number(const QString& text, const NumberRules& rules = {});

// The exponent-form pattern ("1e999", "2.5E-3") as it stands inside a longer expression in
// Western digits: a digit run with an optional fraction, "e" or "E", an optional sign and a
// digit run, with no letter or digit glued on either side.
const QString& exponent_form_pattern();

// Every exponent-form number of an expression (Western digits) written as a plain decimal
// ("3e2" -> "300", "2.5e-3" -> "0.0025"), so that a reader never takes its "e" for a letter.
// None when one of them is not finite or needs more than max_digits digits written out.
std::optional<QString> expand_exponent_forms(const QString& text, int max_digits = 400);

}  // namespace qirvano::math_text
