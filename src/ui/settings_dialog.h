// The modal settings dialog: five tabs that edit an AppSettings record in place on Save.
#pragma once

#include <QDialog>

#include "core/config.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qirvano {

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Edits `settings` in place; the record must outlive the dialog.
    explicit SettingsDialog(AppSettings& settings, QWidget* parent = nullptr);

    AppSettings& settings;

    // Copies the widgets' values into the record and closes as accepted. A widget still
    // showing the value it was loaded with leaves its setting exactly as it was, so saving an
    // untouched dialog changes nothing (also where a stored value is not one of its items).
    void _save();

    QTabWidget* tabs() const { return _tabs; }
    QComboBox* language_box() const { return _language; }
    QComboBox* theme_box() const { return _theme; }
    QComboBox* level_box() const { return _level; }
    QComboBox* numerals_box() const { return _numerals; }
    QDoubleSpinBox* speed_box() const { return _speed; }
    QComboBox* quality_box() const { return _quality; }
    QComboBox* fps_box() const { return _fps; }
    QComboBox* ai_provider_box() const { return _ai_provider; }
    QLineEdit* deepseek_edit() const { return _deepseek_key; }
    QLineEdit* openai_edit() const { return _openai_key; }
    QLineEdit* model_edit() const { return _model; }
    QCheckBox* voice_check() const { return _voice_enabled; }
    QComboBox* voice_box() const { return _voice; }
    QComboBox* ocr_box() const { return _ocr; }
    QPushButton* save_button() const { return _save_button; }
    QPushButton* cancel_button() const { return _cancel_button; }

private:
    void _load();

    QTabWidget* _tabs = nullptr;
    QComboBox* _language = nullptr;
    QComboBox* _theme = nullptr;
    QComboBox* _level = nullptr;
    QComboBox* _numerals = nullptr;
    QDoubleSpinBox* _speed = nullptr;
    QComboBox* _quality = nullptr;
    QComboBox* _fps = nullptr;
    QComboBox* _ai_provider = nullptr;
    QLineEdit* _deepseek_key = nullptr;
    QLineEdit* _openai_key = nullptr;
    QLineEdit* _model = nullptr;
    QCheckBox* _voice_enabled = nullptr;
    QComboBox* _voice = nullptr;
    QComboBox* _ocr = nullptr;
    QPushButton* _save_button = nullptr;
    QPushButton* _cancel_button = nullptr;

    // What each widget showed right after loading.
    struct Loaded {
        int language = 0, theme = 0, level = 0, quality = 0, fps = 0, ai_provider = 0, ocr = 0,
            voice = 0;
        double speed = 1.0;
        QString deepseek, openai, model;
        bool voice_enabled = true;
    } _loaded;
};

}  // namespace qirvano
