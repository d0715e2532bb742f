/*
 * Turns a theme word into one long Qt style sheet and sets it on the application. Control runs
 * from apply_theme to build_qss, which takes its colours from one of two constant palettes through
 * get_theme and writes the rules in a fixed order that decides which of two equally specific rules
 * wins. Text laid over the accent colour is picked by contrast: get_dynamic_text_color proposes a
 * dark and a light candidate, and the luminance functions measure both. The remaining helpers
 * convert between hexadecimal text, channel numbers and hue-lightness-saturation values. Colours
 * enter the arithmetic through hex_to_rgb, which throws ValueError on malformed text.
 */
#include "ui/themes.h"

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/text_helpers.h"

namespace qirvano {

// The installed faces that draw each kind of character, so that no character has to search
// fontconfig's fallbacks (a face missing at the head of the list sends every one of them
// there, and the first window took several times longer to appear): Latin and digits, Arabic
// and the mathematical signs, the pictograms of titles and buttons, the other emoji. The Noto
// Arabic faces come next (their taller lines would not fit the boxes drawn for these), the
// Windows and macOS faces last, for systems without the others.
const QString UI_FONT_FAMILIES = QStringLiteral(
    "\"DejaVu Sans\", \"Noto Sans\", \"Noto Naskh Arabic\", \"Noto Sans Arabic\", "
    "\"Noto Sans Symbols2\", \"Noto Color Emoji\", "
    "\"SF Pro Display\", \"Segoe UI\", \"Roboto\", \"Arial\", sans-serif");

// Both palettes carry the same 27 keys and must go on doing so. build_qss reads them with value(),
// which answers a missing key with an empty string: a plain rule would then lose its colour
// without notice, while a translucent one would throw from hex_to_rgb by way of add_alpha.
const Palette DARK_THEME = {
    {"bg_primary", "#0A0E27"},
    {"bg_secondary", "#141B35"},
    {"bg_tertiary", "#1D2540"},
    {"surface", "#232D4F"},
    {"surface_elevated", "#2A3759"},
    {"border_subtle", "#2E3A5C"},
    {"border_medium", "#3D4A6F"},
    {"border_strong", "#4D5B82"},
    {"text_primary", "#FFFFFF"},
    {"text_secondary", "#B8C5E0"},
    {"text_tertiary", "#8B9AC0"},
    {"text_disabled", "#5A6B8F"},
    {"text_inverse", "#0A0E27"},
    {"accent_primary", "#00D9FF"},
    {"accent_secondary", "#B026FF"},
    {"accent_tertiary", "#00FFD9"},
    {"success", "#39FF14"},
    {"warning", "#FFB800"},
    {"error", "#FF3366"},
    {"info", "#00E5FF"},
    {"op_add", "#00FFD9"},
    {"op_subtract", "#FF3366"},
    {"op_multiply", "#B026FF"},
    {"op_divide", "#FFB800"},
    {"op_simplify", "#00D9FF"},
    {"op_factor", "#B026FF"},
    {"op_expand", "#00FFD9"},
};

// The text roles swap against the dark palette: here text_primary is the near-black and
// text_inverse the white. get_dynamic_text_color relies on this when it names its dark and light
// candidates.
const Palette LIGHT_THEME = {
    {"bg_primary", "#FFFFFF"},
    {"bg_secondary", "#F8F9FC"},
    {"bg_tertiary", "#F0F3F8"},
    {"surface", "#E8ECF4"},
    {"surface_elevated", "#DDE3EF"},
    {"border_subtle", "#E0E5EE"},
    {"border_medium", "#C8D0E0"},
    {"border_strong", "#B0BACC"},
    {"text_primary", "#0F1420"},
    {"text_secondary", "#3F4B5F"},
    {"text_tertiary", "#5F6B7F"},
    {"text_disabled", "#9BA5B8"},
    {"text_inverse", "#FFFFFF"},
    {"accent_primary", "#2563EB"},
    {"accent_secondary", "#7C3AED"},
    {"accent_tertiary", "#0891B2"},
    {"success", "#16A34A"},
    {"warning", "#D97706"},
    {"error", "#DC2626"},
    {"info", "#0284C7"},
    {"op_add", "#0891B2"},
    {"op_subtract", "#DC2626"},
    {"op_multiply", "#7C3AED"},
    {"op_divide", "#D97706"},
    {"op_simplify", "#2563EB"},
    {"op_factor", "#7C3AED"},
    {"op_expand", "#0891B2"},
};

// Strips at most one leading "#", then reads three pairs of digits: "#2563EB" gives 37, 99 and
// 235. Three-digit and eight-digit forms are refused.
std::array<int, 3> hex_to_rgb(const QString& color) {
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString digits = color.startsWith(u'#') ? color.mid(1) : color;
    // The check has to come before the conversions, because toInt without a success flag returns 0
    // on bad digits and a malformed colour would quietly turn into black.
    if (!six.match(digits).hasMatch()) throw ValueError(QStringLiteral("invalid colour: ") + color);
    return {digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
            digits.mid(4, 2).toInt(nullptr, 16)};
}

// Each channel must already lie within 0 to 255. The width of 2 is only a minimum, padded with
// zeros, so 256 would print as "100" and make the colour seven digits long. In range, (0, 217,
// 255) gives "#00d9ff".
QString rgb_to_hex(int r, int g, int b) {
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QChar(u'0'))
        .arg(g, 2, 16, QChar(u'0'))
        .arg(b, 2, 16, QChar(u'0'));
}

// Undoes the sRGB encoding of each channel before weighting it, since encoded values are not
// proportional to light. The three weights add up to 1, so white gives 1.0 and black 0.0.
double calculate_luminance(const QString& color) {
    const auto rgb = hex_to_rgb(color);
    double lin[3];
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        // The short linear piece serves channel values 0 to 10 (10 / 255 is about 0.0392); from 11
        // upward the power curve applies.
        lin[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
}

// The order of the arguments does not matter, because max and min sort the two luminances. Black
// on white gives 1.05 / 0.05 = 21, and a colour on itself gives 1.
double calculate_contrast_ratio(const QString& a, const QString& b) {
    const double la = calculate_luminance(a);
    const double lb = calculate_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Runs three colours through hex_to_rgb, so a malformed background or candidate ends in ValueError
// rather than in a default.
QString get_optimal_text_color(const QString& background, const QString& dark_text,
                               const QString& light_text) {
    return calculate_contrast_ratio(background, dark_text) >
                   calculate_contrast_ratio(background, light_text)
               ? dark_text
               : light_text;
}

namespace {

// Floating remainder with the sign of the divisor, as the hue arithmetic expects.
double py_mod1(double x) {
    // fmod keeps the sign of x, so -0.25 comes back as -0.25 and needs the added 1 to become 0.75.
    double r = std::fmod(x, 1.0);
    if (r < 0) r += 1.0;
    return r;
}

// Takes channels from 0 to 1 and returns through the last three references; the hue is a fraction
// of a full turn, not degrees. For example (1.0, 0.2, 0.4) has lightness 0.6, saturation 0.8 / (2
// - 1.2) = 1 and hue -0.25 / 6, which wraps to about 0.958.
void rgb_to_hls(double r, double g, double b, double& h, double& l, double& s) {
    const double maxc = std::max({r, g, b});
    const double minc = std::min({r, g, b});
    const double sumc = maxc + minc;
    const double rangec = maxc - minc;
    l = sumc / 2.0;
    // Greys must leave here: their range is zero and the divisions below would fail. Black and
    // white are among them, so neither divisor of the saturation can be zero further down. The
    // zero saturation tells hls_to_rgb to ignore the hue.
    if (minc == maxc) {
        h = 0.0;
        s = 0.0;
        return;
    }
    // The widest range possible at a given lightness is the sum of the extremes in the darker half
    // and 2 minus that sum in the lighter half; dividing by it keeps the saturation within 0 to 1.
    s = l <= 0.5 ? rangec / sumc : rangec / (2.0 - maxc - minc);
    const double rc = (maxc - r) / rangec;
    const double gc = (maxc - g) / rangec;
    const double bc = (maxc - b) / rangec;
    if (r == maxc)
        h = bc - gc;
    else if (g == maxc)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    // The largest channel chose a base of 0, 2 or 4 sixths of the turn. With red largest and blue
    // above green the value is negative, so it has to be wrapped and not merely divided.
    h = py_mod1(h / 6.0);
}

// Gives one channel's value at its own hue: it climbs from m1 to m2 over the first sixth of the
// turn, stays at m2 up to one half, falls back until two thirds and rests at m1 for the remainder.
double hls_value(double m1, double m2, double hue) {
    hue = py_mod1(hue);
    if (hue < 1.0 / 6.0) return m1 + (m2 - m1) * hue * 6.0;
    if (hue < 0.5) return m2;
    if (hue < 2.0 / 3.0) return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
    return m1;
}

// Inverse of rgb_to_hls. m2 is the largest channel and m1 the smallest; the three channels read
// the same curve a third of a turn apart. Lightness 0.6 with saturation 1 gives m2 = 1 and m1 =
// 0.2, and at hue 0.958 the channels come back as 1.0, 0.2 and 0.4.
void hls_to_rgb(double h, double l, double s, double& r, double& g, double& b) {
    if (s == 0.0) {
        r = g = b = l;
        return;
    }
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - (l * s);
    const double m1 = 2.0 * l - m2;
    r = hls_value(m1, m2, h + 1.0 / 3.0);
    g = hls_value(m1, m2, h);
    b = hls_value(m1, m2, h - 1.0 / 3.0);
}

}  // namespace

// A factor above 1 lightens and one below 1 darkens, with hue and saturation left alone. Black
// stays black under any finite factor, since its lightness is zero.
QString adjust_color_brightness(const QString& color, double factor) {
    const auto rgb = hex_to_rgb(color);
    double h, l, s;
    rgb_to_hls(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, h, l, s);
    // The clamp keeps the channels within the range rgb_to_hex needs; without it a large factor
    // would push them past 255.
    l = std::clamp(l * factor, 0.0, 1.0);
    double r, g, b;
    hls_to_rgb(h, l, s, r, g, b);
    // The casts cut the fraction off instead of rounding: "#818181" at factor 0.5 gives 64.5 per
    // channel, hence "#404040".
    return rgb_to_hex(static_cast<int>(r * 255), static_cast<int>(g * 255),
                      static_cast<int>(b * 255));
}

// The alpha is written as given, with no range check, so callers pass 0 to 1. For "#232D4F" the
// first three numbers are 35, 45 and 79.
QString add_alpha(const QString& color, double alpha) {
    const auto rgb = hex_to_rgb(color);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(rgb[0])
        .arg(rgb[1])
        .arg(rgb[2])
        .arg(text::float_repr(alpha));
}

// The word is compared exactly, case included. The reference points at a constant that lives as
// long as the program, so callers may keep it; the palettes are built during start-up, so
// initialisers of globals in other source files must not count on them.
const Palette& get_theme(const ThemeMode& mode) {
    return mode == QStringLiteral("dark") ? DARK_THEME : LIGHT_THEME;
}

QString get_dynamic_text_color(const QString& background_key, const ThemeMode& mode) {
    const Palette& t = get_theme(mode);
    const QString bg = t.value(background_key, t.value(QStringLiteral("bg_primary")));
    const bool dark = mode == QStringLiteral("dark");
    const bool light = mode == QStringLiteral("light");
    // The dark candidate is text_primary in the light palette and text_inverse in the dark one,
    // and the light candidate the reverse. On accent_primary the dark theme picks its near-black
    // (contrast about 11.2 against 1.7 for white), and the light theme picks white (about 5.2
    // against 3.6).
    const QString dark_candidate = light ? t["text_primary"] : t["text_inverse"];
    const QString light_candidate = dark ? t["text_primary"] : t["text_inverse"];
    return get_optimal_text_color(bg, dark_candidate, light_candidate);
}

// The helpers c and a fetch a palette colour plain or translucent, and rule appends one block to
// q. Since Qt lets the later of two equally specific rules win, moving a rule can change the look
// even when its text stays the same.
QString build_qss(const ThemeMode& mode) {
    const Palette& t = get_theme(mode);
    // Measured against accent_primary once and reused for selected entries and pressed buttons, so
    // changing that one colour can flip their text between dark and light.
    const QString on_accent = get_dynamic_text_color(QStringLiteral("accent_primary"), mode);
    auto c = [&](const char* key) { return t.value(QString::fromLatin1(key)); };
    auto a = [&](const char* key, double alpha) { return add_alpha(c(key), alpha); };

    QString q;
    auto rule = [&q](const QString& selector, const QString& body) {
        // The body is pasted as it stands, so each caller supplies the indentation, the semicolons
        // and the final line break.
        q += selector + QStringLiteral(" {\n") + body + QStringLiteral("}\n\n");
    };
    // The first place is the end height of the gradient line: "1" runs it corner to corner, for
    // buttons, and "0" straight across, for bars. The other two are the start and end colours.
    const QString grad =
        QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:%1, stop:0 %2, stop:1 %3)");
    // The entries of the sidebar and of the tab bar light up alike when hovered and chosen.
    auto entry_states = [&](const QString& hovered, const QString& chosen) {
        rule(hovered,
             QString("    background: %1;\n    color: %2;\n").arg(c("surface"), c("text_primary")));
        // The chosen rule must follow the hovered one. Both selectors weigh the same, so an entry
        // that is chosen and under the pointer keeps its accent fill only because this rule is
        // later.
        rule(chosen, QString("    background: %1;\n    color: %2;\n    font-weight: 700;\n")
                         .arg(c("accent_primary"), on_accent));
    };

    // Present faces first: a missing one makes every character search fontconfig's fallbacks.
    rule("*", QStringLiteral("    font-family: %1;\n").arg(UI_FONT_FAMILIES));
    // The transparent rule for every widget stands before the windows' own: of two type rules
    // the later wins, and a transparent main window would be drawn black.
    rule("QWidget", QString("    color: %1;\n    font-size: %2px;\n    background: transparent;\n")
                        .arg(c("text_primary"))
                        .arg(UI_BODY_TEXT_PX));
    rule("QMainWindow, QDialog",
         QString("    background: %1;\n    color: %2;\n").arg(c("bg_primary"), c("text_primary")));
    rule("QLabel",
         QString("    color: %1;\n    background: transparent;\n").arg(c("text_primary")));
    // Selectors with "#" match a widget's object name, which the widget classes set with
    // setObjectName. They outweigh type selectors such as QLabel wherever they stand, but renaming
    // on one side only drops the styling without an error.
    rule("#Title",
         QString("    font-size: 28px;\n    font-weight: 800;\n    letter-spacing: 0.5px;\n"
                 "    color: %1;\n")
             .arg(c("text_primary")));
    rule("#Subtitle", QString("    color: %1;\n    font-size: 14px;\n    font-weight: 500;\n")
                          .arg(c("text_secondary")));
    rule("#Caption", QString("    color: %1;\n    font-size: 12px;\n").arg(c("text_tertiary")));
    rule("#Card",
         QString("    background: %1;\n    border: 1px solid %2;\n    border-radius: 16px;\n"
                 "    padding: 16px;\n")
             .arg(c("bg_secondary"), c("border_subtle")));
    rule("#CardElevated",
         QString("    background: %1;\n    border: 1px solid %2;\n    border-radius: 16px;\n"
                 "    padding: 20px;\n")
             .arg(c("surface_elevated"), c("border_medium")));
    rule("#CardTitle", QString("    font-size: 16px;\n    font-weight: 700;\n    color: %1;\n"
                               "    letter-spacing: 0.3px;\n")
                           .arg(c("accent_primary")));
    rule("#GlassCard", QString("    background: %1;\n    border: 1px solid %2;\n"
                               "    border-radius: 20px;\n    padding: 24px;\n")
                           .arg(a("surface", 0.7), a("border_medium", 0.3)));
    rule("QLineEdit, QTextEdit, QPlainTextEdit",
         QString("    background: %1;\n    border: 2px solid %2;\n    border-radius: 12px;\n"
                 "    padding: 12px 16px;\n    color: %3;\n    font-size: 15px;\n"
                 "    selection-background-color: %4;\n    selection-color: %5;\n")
             .arg(c("bg_tertiary"), c("border_subtle"), c("text_primary"), c("accent_primary"),
                  on_accent));
    // The border is as wide as in the unfocused rule, 2px, so the text does not shift when focus
    // arrives.
    rule("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus",
         QString("    border: 2px solid %1;\n").arg(c("accent_primary")));
    rule("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled",
         QString("    background: %1;\n    color: %2;\n    border-color: %3;\n")
             .arg(c("surface"), c("text_disabled"), c("border_subtle")));
    rule("QComboBox", QString("    background: %1;\n    border: 2px solid %2;\n"
                              "    border-radius: 12px;\n    padding: 10px 16px;\n    color: %3;\n"
                              "    font-size: 14px;\n")
                          .arg(c("bg_tertiary"), c("border_subtle"), c("text_primary")));
    rule("QComboBox:hover", QString("    border-color: %1;\n").arg(c("accent_primary")));
    rule("QComboBox:focus", QString("    border: 2px solid %1;\n").arg(c("accent_primary")));
    rule("QComboBox::drop-down", "    border: none;\n    width: 30px;\n");
    // Only the top border has a colour; the transparent sides of 5px each make the triangle 10px
    // wide and 6px high, pointing down.
    rule("QComboBox::down-arrow",
         QString("    image: none;\n    border-left: 5px solid transparent;\n"
                 "    border-right: 5px solid transparent;\n    border-top: 6px solid %1;\n"
                 // An empty box, so that the borders alone draw the triangle whole.
                 "    width: 0px;\n    height: 0px;\n"
                 "    margin-right: 12px;\n")
             .arg(c("text_secondary")));
    // The drop-down list is a view inside the combo box, so it needs its own selector and takes
    // nothing from the QListWidget rules.
    rule("QComboBox QAbstractItemView",
         QString("    background: %1;\n    border: 1px solid %2;\n    border-radius: 12px;\n"
                 "    padding: 8px;\n    selection-background-color: %3;\n"
                 "    selection-color: %4;\n    outline: none;\n")
             .arg(c("surface_elevated"), c("border_medium"), c("accent_primary"), on_accent));
    rule("QSpinBox, QDoubleSpinBox",
         QString("    background: %1;\n    border: 2px solid %2;\n    border-radius: 12px;\n"
                 "    padding: 10px 16px;\n    color: %3;\n")
             .arg(c("bg_tertiary"), c("border_subtle"), c("text_primary")));
    rule("QSpinBox:focus, QDoubleSpinBox:focus",
         QString("    border-color: %1;\n").arg(c("accent_primary")));
    rule("QPushButton",
         QString("    background: %1;\n    border: 2px solid %2;\n    border-radius: 12px;\n"
                 "    padding: 12px 24px;\n    color: %3;\n    font-size: 15px;\n"
                 "    font-weight: 600;\n    letter-spacing: 0.3px;\n")
             .arg(c("surface"), c("border_medium"), c("text_primary")));
    rule("QPushButton:hover", QString("    background: %1;\n    border-color: %2;\n")
                                  .arg(c("surface_elevated"), c("accent_primary")));
    // The %1 marker appears twice and arg fills both, so the border takes the fill's colour while
    // keeping its 2px, and the button does not change size when pressed.
    rule("QPushButton:pressed",
         QString("    background: %1;\n    color: %2;\n    border-color: %1;\n")
             .arg(c("accent_primary"), on_accent));
    rule("QPushButton:disabled",
         QString("    background: %1;\n    color: %2;\n    border-color: %3;\n")
             .arg(c("surface"), c("text_disabled"), c("border_subtle")));
    // Dropping the border is made up for in height: 14px of padding equals the ordinary button's
    // 12px plus its 2px border, so both kinds line up in a row.
    rule("#PrimaryButton",
         QString("    background: %1;\n    color: %2;\n    border: none;\n    font-weight: 700;\n"
                 "    padding: 14px 28px;\n")
             .arg(grad.arg("1", c("accent_primary"), c("accent_secondary")), on_accent));
    // Hovering swaps the two ends of the gradient.
    rule("#PrimaryButton:hover",
         QString("    background: %1;\n")
             .arg(grad.arg("1", c("accent_secondary"), c("accent_primary"))));
    rule("#PrimaryButton:pressed", QString("    background: %1;\n").arg(c("accent_secondary")));
    rule("#SecondaryButton",
         QString("    background: transparent;\n    border: 2px solid %1;\n    color: %1;\n")
             .arg(c("accent_primary")));
    rule("#SecondaryButton:hover", QString("    background: %1;\n").arg(a("accent_primary", 0.1)));
    rule("#SecondaryButton:pressed",
         QString("    background: %1;\n").arg(a("accent_primary", 0.2)));
    for (const char* kind : {"Danger", "Success"}) {
        // Wrapping the word in QByteArray compares the characters; comparing two char pointers
        // with == would compare addresses.
        const char* key = QByteArray(kind) == "Danger" ? "error" : "success";
        const QString sel = QStringLiteral("#%1Button").arg(QLatin1String(kind));
        rule(sel,
             QString("    color: %1;\n    border: 2px solid %1;\n    background: transparent;\n")
                 .arg(c(key)));
        rule(sel + ":hover", QString("    background: %1;\n").arg(a(key, 0.1)));
        // A pressed button is normally hovered as well, so this rule has to come after the hover
        // rule to be seen.
        rule(sel + ":pressed",
             QString("    background: %1;\n    color: %2;\n").arg(c(key), on_accent));
    }
    rule("#Sidebar", QString("    background: %1;\n    border-left: 1px solid %2;\n")
                         .arg(c("bg_secondary"), c("border_subtle")));
    rule("#SidebarItem",
         QString("    background: transparent;\n    border: none;\n    text-align: right;\n"
                 "    padding: 14px 16px;\n    border-radius: 12px;\n    color: %1;\n"
                 "    font-size: 15px;\n    font-weight: 500;\n")
             .arg(c("text_secondary")));
    // The chosen half matches only entries that are checkable buttons, since :checked is never
    // true for others.
    entry_states("#SidebarItem:hover", "#SidebarItem:checked");
    // TimelineList puts a sheet of its own on its list, and a widget's own sheet wins over this
    // one wherever both set the same property.
    rule("QListWidget", QString("    background: %1;\n    border: 1px solid %2;\n"
                                "    border-radius: 12px;\n    padding: 8px;\n")
                            .arg(c("bg_tertiary"), c("border_subtle")));
    rule("QListWidget::item",
         QString("    padding: 12px;\n    border-radius: 8px;\n    color: %1;\n")
             .arg(c("text_primary")));
    rule("QListWidget::item:hover", QString("    background: %1;\n").arg(c("surface")));
    rule("QListWidget::item:selected",
         QString("    background: %1;\n    color: %2;\n").arg(c("accent_primary"), on_accent));
    rule("QSlider::groove:horizontal",
         QString("    height: 8px;\n    background: %1;\n    border-radius: 4px;\n")
             .arg(c("border_medium")));
    // The negative margin lets the handle stand out over the groove: (20 - 8) / 2 = 6px above and
    // below. The three heights and margins have to change together.
    rule("QSlider::handle:horizontal",
         QString("    width: 20px;\n    height: 20px;\n    margin: -6px 0;\n    background: %1;\n"
                 "    border-radius: 10px;\n    border: 2px solid %2;\n")
             .arg(c("accent_primary"), c("bg_primary")));
    rule("QSlider::handle:horizontal:hover",
         QString("    background: %1;\n").arg(c("accent_secondary")));
    rule("QSlider::sub-page:horizontal",
         QString("    background: %1;\n    border-radius: 4px;\n")
             .arg(grad.arg("0", c("accent_primary"), c("accent_secondary"))));
    // One rule serves both directions: the width sets the thickness of a vertical bar and the
    // height that of a horizontal one.
    rule("QScrollBar:vertical, QScrollBar:horizontal",
         "    background: transparent;\n    width: 12px;\n    height: 12px;\n    margin: 0;\n");
    // The minimum length keeps the handle large enough to grab when the content is very long.
    rule("QScrollBar::handle:vertical",
         QString("    background: %1;\n    border-radius: 6px;\n    min-height: 30px;\n")
             .arg(c("border_strong")));
    rule("QScrollBar::handle:horizontal",
         QString("    background: %1;\n    border-radius: 6px;\n    min-width: 30px;\n")
             .arg(c("border_strong")));
    rule("QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover",
         QString("    background: %1;\n").arg(c("accent_primary")));
    // Zero height takes away the arrow buttons at the ends of a vertical bar.
    rule("QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical",
         "    height: 0;\n    border: none;\n");
    rule("QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical",
         "    background: transparent;\n");
    rule("QProgressBar", QString("    background: %1;\n    border: none;\n    border-radius: 8px;\n"
                                 "    height: 16px;\n    text-align: center;\n")
                             .arg(c("border_subtle")));
    rule("QProgressBar::chunk",
         QString("    background: %1;\n    border-radius: 8px;\n")
             .arg(grad.arg("0", c("accent_primary"), c("accent_secondary"))));
    rule("QTabWidget::pane", QString("    background: %1;\n    border: 1px solid %2;\n"
                                     "    border-radius: 12px;\n    padding: 8px;\n")
                                 .arg(c("bg_secondary"), c("border_subtle")));
    rule("QTabBar::tab",
         QString("    background: transparent;\n    color: %1;\n    padding: 12px 24px;\n"
                 "    border-radius: 8px;\n    margin-right: 4px;\n    font-weight: 500;\n")
             .arg(c("text_secondary")));
    entry_states("QTabBar::tab:hover", "QTabBar::tab:selected");
    // Rows handled by TimelineList::select get their own #StepItem sheet, which overrides the
    // background, border and radius here and also the hover border below. That sheet sets no
    // padding, so the 12px given here still counts towards the row's height.
    rule("#StepItem", QString("    background: %1;\n    border: 2px solid %2;\n"
                              "    border-radius: 12px;\n    padding: 12px;\n")
                          .arg(c("surface"), c("border_subtle")));
    rule("#StepItem:hover", QString("    border: 2px solid %1;\n").arg(c("accent_primary")));
    rule("#Board",
         QString("    background: %1;\n    border-radius: 20px;\n    border: 1px solid %2;\n")
             .arg(c("bg_secondary"), c("border_medium")));
    rule("QToolTip",
         QString("    background: %1;\n    color: %2;\n    border: 1px solid %3;\n"
                 "    border-radius: 8px;\n    padding: 8px 12px;\n    font-size: 13px;\n")
             .arg(c("surface_elevated"), c("text_primary"), c("border_medium")));
    rule("QMenu",
         QString("    background: %1;\n    border: 1px solid %2;\n    border-radius: 12px;\n"
                 "    padding: 8px;\n")
             .arg(c("surface_elevated"), c("border_medium")));
    rule("QMenu::item",
         QString("    padding: 10px 24px;\n    border-radius: 8px;\n    color: %1;\n")
             .arg(c("text_primary")));
    rule("QMenu::item:selected",
         QString("    background: %1;\n    color: %2;\n").arg(c("accent_primary"), on_accent));
    rule("QMenu::separator",
         QString("    height: 1px;\n    background: %1;\n    margin: 8px 12px;\n")
             .arg(c("border_subtle")));
    for (const char* kind : {"QCheckBox", "QRadioButton"}) {
        const QString sel = QString::fromLatin1(kind);
        // The radio button's 10px is half the 20px indicator, for a round look; the check box gets
        // a rounded square.
        const QString radius = sel == "QCheckBox" ? "6px" : "10px";
        rule(sel, QString("    color: %1;\n    spacing: 8px;\n").arg(c("text_primary")));
        rule(sel + "::indicator",
             QString("    width: 20px;\n    height: 20px;\n    border: 2px solid %1;\n"
                     "    border-radius: %2;\n    background: %3;\n")
                 .arg(c("border_medium"), radius, c("bg_tertiary")));
        rule(sel + "::indicator:hover",
             QString("    border-color: %1;\n").arg(c("accent_primary")));
        // No tick image is given, so the accent fill alone shows the checked state. Standing after
        // the hover rule, it also holds while the pointer is over the box.
        rule(sel + "::indicator:checked",
             QString("    background: %1;\n    border-color: %1;\n").arg(c("accent_primary")));
    }
    return q;
}

void apply_theme(QApplication& app, const ThemeMode& mode) {
    // Setting a style sheet re-polishes every widget there is, even when the sheet is the same.
    const QString sheet = build_qss(mode);
    // The comparison works because build_qss gives identical text for the same mode; anything
    // variable in the sheet, such as a counter, would bring the costly re-polish back on each
    // call.
    if (app.styleSheet() != sheet) app.setStyleSheet(sheet);
}

}  // namespace qirvano
