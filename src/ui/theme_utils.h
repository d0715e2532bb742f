// Small per-button style sheets for lesson keys, in the palette in force for a widget.
#pragma once

#include <QString>

#include "ui/themes.h"

class QWidget;

namespace qirvano {

struct AppSettings;

// A widget that carries the application's settings (the main window does), so that its
// descendants can find the theme in force.
class SettingsHolder {
public:
    virtual ~SettingsHolder() = default;
    virtual const AppSettings& app_settings() const = 0;
};

// The theme of the nearest widget up the parent chain that holds settings, else "dark".
ThemeMode get_current_theme_mode(const QWidget* widget = nullptr);
QString get_symbol_button_style(const QWidget* widget = nullptr);
QString get_operator_button_style(const QWidget* widget = nullptr);
QString get_inequality_button_style(const QWidget* widget = nullptr);
QString get_voice_button_style(const QWidget* widget = nullptr);

}  // namespace qirvano
