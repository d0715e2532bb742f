// The two colour palettes, readable-text colour arithmetic and the application style sheet.
#pragma once

#include <QMap>
#include <QString>
#include <array>

class QApplication;

namespace qirvano {

// "dark" or "light"; any other word reads as light where a palette is chosen.
using ThemeMode = QString;
// Palette key to a colour written "#" and six upper-case hexadecimal digits.
using Palette = QMap<QString, QString>;

// The style sheet's font families, first choice first, as CSS writes them.
extern const QString UI_FONT_FAMILIES;

// The body size of the style sheet: every widget's text unless it says otherwise.
inline constexpr int UI_BODY_TEXT_PX = 14;

extern const Palette DARK_THEME;
extern const Palette LIGHT_THEME;

// Red, green and blue of six hexadecimal digits after an optional "#"; ValueError otherwise.
std::array<int, 3> hex_to_rgb(const QString& color);
// "#" and two lower-case hexadecimal digits per channel.
QString rgb_to_hex(int r, int g, int b);
// Relative luminance (W3C), 0.0 to 1.0.
double calculate_luminance(const QString& color);
// (lighter + 0.05) / (darker + 0.05), 1.0 to 21.0.
double calculate_contrast_ratio(const QString& a, const QString& b);
// The candidate of higher contrast; ties go to the light one.
QString get_optimal_text_color(const QString& background,
                               const QString& dark_text = QStringLiteral("#000000"),
                               const QString& light_text = QStringLiteral("#FFFFFF"));
// Lightness scaled by the factor in hue-lightness-saturation space, held within 0 to 1.
QString adjust_color_brightness(const QString& color, double factor);
// "rgba(r, g, b, alpha)".
QString add_alpha(const QString& color, double alpha);

const Palette& get_theme(const ThemeMode& mode = QStringLiteral("dark"));
// A readable text colour for the palette's background of that key (bg_primary when missing).
QString get_dynamic_text_color(const QString& background_key,
                               const ThemeMode& mode = QStringLiteral("dark"));
// The whole application style sheet, built anew from the palette.
QString build_qss(const ThemeMode& mode = QStringLiteral("dark"));
// Sets the style sheet of that palette on the application; nothing when it is already set.
void apply_theme(QApplication& app, const ThemeMode& mode = QStringLiteral("dark"));

}  // namespace qirvano
