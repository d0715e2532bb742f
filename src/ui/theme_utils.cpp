/*
 * Builds the Qt style sheets of the app's small buttons from the colours of the theme in force.
 * Each public style function takes a widget, finds the theme mode by walking up from it, and fills
 * a CSS template with that palette's entries. The symbol, operator and inequality keys share one
 * template and differ only in a small set of options; the voice button has its own. The result is
 * a plain string with the colours written in, so it must be built and set again after a theme
 * change.
 */
#include "ui/theme_utils.h"

#include <QWidget>

#include "core/config.h"

namespace qirvano {

// The nearest settings holder wins, starting with the widget itself, so the answer depends on the
// widget already having its parent.
ThemeMode get_current_theme_mode(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* holder = dynamic_cast<const SettingsHolder*>(w))
            return holder->app_settings().theme;
    }
    // Reached for a null widget too, since the loop then never runs.
    return QStringLiteral("dark");
}

namespace {

// The defaults are the symbol key's look; the `_key` fields hold palette entry names, not colours.
struct KeyLook {
    QString font_size = QStringLiteral("15px");
    QString font_weight = QStringLiteral("700");
    QString hover_border_key = QStringLiteral("accent_primary");
    QString pressed_key = QStringLiteral("accent_primary");
    bool checkable = false;
};

QString key_style(const QWidget* widget, const KeyLook& look) {
    const Palette& t = get_theme(get_current_theme_mode(widget));
    QString css = QStringLiteral(
                      "QPushButton {\n    background: %1;\n    border: 1px solid %2;\n"
                      "    border-radius: 6px;\n    padding: 2px;\n    font-size: %3;\n"
                      "    font-weight: %4;\n    color: %5;\n}\n"
                      "QPushButton:hover {\n    background: %6;\n    border-color: %7;\n"
                      "    color: %5;\n}\n"
                      "QPushButton:pressed {\n    background: %8;\n    color: %9;\n}\n")
                      .arg(t["surface"], t["border_medium"], look.font_size, look.font_weight,
                           t["text_primary"], t["surface_elevated"], t[look.hover_border_key],
                           t[look.pressed_key], t["text_inverse"]);
    // Placed last because, at equal specificity, the later rule wins: a checked key keeps its fill
    // while hovered.
    if (look.checkable)
        css += QStringLiteral(
                   "QPushButton:checked {\n    background: %1;\n    border: 1px solid %1;\n"
                   "    color: %2;\n}\n")
                   .arg(t[look.pressed_key], t["text_inverse"]);
    return css;
}

}  // namespace

QString get_symbol_button_style(const QWidget* widget) { return key_style(widget, {}); }

QString get_operator_button_style(const QWidget* widget) {
    KeyLook look;
    look.font_size = QStringLiteral("18px");
    look.font_weight = QStringLiteral("800");
    look.hover_border_key = QStringLiteral("accent_secondary");
    look.pressed_key = QStringLiteral("accent_secondary");
    // Adds the `:checked` rule, which reuses `pressed_key`, so a checked operator is filled with
    // `accent_secondary`.
    look.checkable = true;
    return key_style(widget, look);
}

QString get_inequality_button_style(const QWidget* widget) {
    KeyLook look;
    look.font_size = QStringLiteral("17px");
    return key_style(widget, look);
}

QString get_voice_button_style(const QWidget* widget) {
    const Palette& t = get_theme(get_current_theme_mode(widget));
    // `%5` is both the hover border and the pressed fill, here `accent_primary`.
    return QStringLiteral(
               "QPushButton {\n    background: %1;\n    border: 1px solid %2;\n"
               "    border-radius: 8px;\n    padding: 4px 12px;\n    font-size: 12px;\n"
               "    font-weight: 600;\n    color: %3;\n}\n"
               "QPushButton:hover {\n    background: %4;\n    border-color: %5;\n"
               "    color: %3;\n}\n"
               "QPushButton:pressed {\n    background: %5;\n    color: %6;\n}\n")
        .arg(t["bg_tertiary"], t["border_medium"], t["text_primary"], t["surface"],
             t["accent_primary"], t["text_inverse"]);
}

}  // namespace qirvano
