// Display notation of internal mathematics (what the pupil reads) and the re-spacing of typed
// mathematics in input boxes. Stateless; safe to call from any thread; never fails.
#pragma once

#include <QList>
#include <QString>

namespace qirvano::arabic_display {

// A token of typed mathematics as a range of code points, start included, end excluded.
struct MathToken {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const MathToken&, const MathToken&) = default;
};

// How natural notation treats letters beside "*". The board reads Arabic letters as
// variables and sets two multiplied letters apart ("x y"); video frames read only Latin
// letters as variables and keep a dot between two letters ("x·y").
struct MathNotation {
    bool arabic_letters = true;
    bool space_letter_products = true;
};

// Internal mathematics ("2*x**2", "sqrt(x)", "x>=2") in natural notation ("2x²", "√(x)",
// "x≥2"); the letters stay Latin.
QString format_math(const QString& text, MathNotation notation = {});

// Exponents as superscripts and lowercase Latin letters as Arabic letters ("e" and capitals
// stay Latin).
QString to_arabic_vars(const QString& text);

// The display form: natural notation, then Arabic letters. Digits stay Western.
QString to_arabic_math(const QString& text);

// Verification messages are already written for display.
QString arabic_verification(const QString& message);

// A space after each decimal digit that directly precedes one of س ص ع ش or a Latin letter.
QString auto_space_math(const QString& text);

// Separates variable letters typed without a space ("أب" -> "أ ب", "أ²ب" -> "أ² ب").
QString space_gcf_variables(const QString& text);

// The tokens of typed mathematics, in text order.
QList<MathToken> _tokenize_math(const QString& text);

// The tokens joined by single spaces; no leading or trailing space.
QString space_out_math(const QString& text);

// Where a caret at old_pos of old_text belongs in new_text, the re-spaced form of old_text.
// Positions count code points (convert a widget's UTF-16 caret with text::cp_to_utf16_index
// and text::utf16_to_cp_index).
qsizetype _remap_cursor(const QString& old_text, const QString& new_text, qsizetype old_pos);

}  // namespace qirvano::arabic_display
