// The compound angles lesson window: the pupil types a ratio of a sum or difference, the window
// shows the rule, the substitution and the exact value, draws the angles on the compound-angle
// board and, on request, reads four sentences aloud as a plain playlist.
#pragma once

#include <QList>
#include <QStringList>
#include <optional>

#include "lessons/compound_angles/compound_question.h"
#include "lessons/kit/lesson_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace qirvano::kit {
class ClipPlaylist;
}
namespace qirvano::trig {
class CompoundAngleBoard;
class ReadAloud;
}

namespace qirvano::compound_angles {

class CompoundAnglesDialog : public kit::LessonDialog {
    Q_OBJECT
public:
    explicit CompoundAnglesDialog(QWidget* parent);

    static const QStringList& EXAMPLES();

    QLabel* rules() const { return _rules; }
    QLineEdit* input() const { return _input; }
    QPushButton* solve_button() const { return _solve_btn; }
    QPushButton* voice_button() const { return _voice; }
    const QList<QPushButton*>& example_buttons() const { return _examples; }
    QTextBrowser* steps() const { return _steps; }
    trig::CompoundAngleBoard* board() const { return _board; }
    kit::ClipPlaylist* playlist() const;
    const std::optional<SolvedQuestion>& solution() const { return _solution; }

    void _solve();
    void _play_voice();
    QStringList _voice_lines() const;

protected:
    void _build_ui() override;

private:
    void _stop_voice();

    std::optional<SolvedQuestion> _solution;
    trig::CompoundAngleBoard* _board = nullptr;
    QLabel* _rules = nullptr;
    QLineEdit* _input = nullptr;
    QPushButton* _solve_btn = nullptr;
    QPushButton* _voice = nullptr;
    QList<QPushButton*> _examples;
    QTextBrowser* _steps = nullptr;
    trig::ReadAloud* _read_aloud = nullptr;
};

}  // namespace qirvano::compound_angles
