// The program's one long-lived window. This is a small first form: it owns the settings,
// saves them, opens the history database and lists its newest rows.
#pragma once

#include <QMainWindow>

#include "core/config.h"

class QListWidget;

namespace qirvano {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppSettings settings, QWidget* parent = nullptr);

    // Lesson windows read the voice fields through their parent window.
    AppSettings settings;

private:
    void _load_history();

    QListWidget* _history_list = nullptr;
};

}  // namespace qirvano
