// The compound angles lesson window: layout, solving and the read-aloud.
#include "lessons/compound_angles/compound_angles_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <exception>

#include "core/logging_config.h"
#include "lessons/compound_angles/compound_explanation.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/text_sizes.h"
#include "lessons/trig_common/angle_bounds.h"
#include "lessons/trig_common/compound_angle_board.h"
#include "lessons/trig_common/lesson_widgets.h"
#include "lessons/trig_common/read_aloud.h"
#include "ui/lesson_host.h"
#include "ui/theme_utils.h"

namespace qirvano::compound_angles {

namespace {

// Takes a typed compound-angle expression through parsing, a bounds check and solving, then feeds
// the one stored solution to the board, the written explanation and the narration. _solution is
// replaced only after a successful solve, so these three keep describing the same question.
// _build_ui must run before the other steps, because it creates the widgets and the read-aloud
// object they use.
const QString VOICE_IDLE = QStringLiteral("🔊 الشرح الصوتي");


}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its first entry is also the text the input field opens with.
const QStringList& CompoundAnglesDialog::EXAMPLES() {
    static const QStringList examples{QStringLiteral("جا(30+45)"), QStringLiteral("جتا(45+30)"),
                                      QStringLiteral("ظا(45-30)"), QStringLiteral("جا(75-45)")};
    return examples;
}

CompoundAnglesDialog::CompoundAnglesDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, {}, QStringLiteral("edge")}) {}

void CompoundAnglesDialog::_build_ui() {
    setWindowTitle(QStringLiteral("الزوايا المركبة"));
    resize(1440, 920);
    trig::use_window_background(this);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    root->addWidget(trig::centred_label(QStringLiteral("📐 الزوايا المركبة والتطبيقات المثلثية"),
                            QStringLiteral("font-size:24px;font-weight:900;color:#4F8CFF;padding:8px;"),
                            this));
    root->addWidget(trig::centred_label(
        QStringLiteral("نفكك مجموع أو فرق الزاويتين إلى نسبٍ مثلثية معروفة، ثم نحصل على القيمة "
                       "الدقيقة خطوة بخطوة."),
        QStringLiteral("color:#8FA3BD;font-size:14px;"), this));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    _board = new trig::CompoundAngleBoard(this);
    // The stretch factors 3 here and 4 for the panel share the width between them: the board gets
    // about three sevenths of it.
    row->addWidget(_board, 3);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("CompoundPanel"));
    // The selector names the frame by its object name, so the border and background do not spread
    // to the labels and fields inside it. Renaming the object without the sheet would lose the
    // style.
    panel->setStyleSheet(QStringLiteral(
        "#CompoundPanel{background:#0D1930;border:1px solid #2E4A73;border-radius:14px;}"));
    auto* col = new QVBoxLayout(panel);
    col->setSpacing(8);
    // The rules are what the pupil reads again and again: at the explanation's own size on
    // every screen (the host's shrinking for a laptop made them 11 px). Each rule, its
    // fraction with it, still fits one line of the panel there.
    _rules = trig::centred_label(
        rules_html(),
        QStringLiteral("color:#DCE7F7;font-size:15px;padding:8px;background:transparent;"), panel);
    // Set explicitly so that the label does not have to guess from the text whether the rules are
    // mark-up.
    _rules->setTextFormat(Qt::RichText);
    _rules->setProperty(LESSON_TEXT_SIZE_KEPT, true);
    col->addWidget(_rules);

    _input = trig::expression_field(EXAMPLES().first(), panel);
    _input->setPlaceholderText(QStringLiteral("مثال: جا(30+45) أو جتا(45-30)"));
    col->addWidget(_input);
    col->addLayout(trig::example_row(EXAMPLES(), _input, this, panel, _examples));

    auto* actions = new QHBoxLayout;
    _solve_btn = trig::lesson_button(QStringLiteral("🧮 حل وشرح منظم"), panel);
    _solve_btn->setObjectName(QStringLiteral("PrimaryButton"));
    _voice = trig::lesson_button(VOICE_IDLE, panel);
    _voice->setStyleSheet(get_voice_button_style(this));
    _voice->setEnabled(voice().enabled);
    actions->addWidget(_solve_btn, 1);
    actions->addWidget(_voice);
    col->addLayout(actions);

    _steps = trig::rich_panel(
        QStringLiteral("QTextBrowser{background:#091225;border:1px solid #2E3A4F;border-radius:10px;"
                       "color:#DCE7F7;font-size:15px;padding:10px;}"),
        panel);
    _steps->setHtml(kit::readable_html(welcome_html()));
    col->addWidget(_steps, 1);
    row->addWidget(panel, 4);
    root->addLayout(row, 1);

    // Created after _voice, because the button's pointer is handed over here and would still be
    // unset earlier. playlist() and _stop_voice() use _read_aloud without a null test, so they
    // depend on this step.
    _read_aloud = new trig::ReadAloud(new kit::ClipPlaylist(runs(), narration(), clips(),
                                                             make_run_timer(true),
                                                             make_run_timer(true), this),
                                      _voice, VOICE_IDLE, voice().enabled, this);

    connect(_solve_btn, &QPushButton::clicked, this, &CompoundAnglesDialog::_solve);
    connect(_input, &QLineEdit::returnPressed, this, &CompoundAnglesDialog::_solve);
    connect(_voice, &QPushButton::clicked, this, &CompoundAnglesDialog::_play_voice);
}

// Runs from the solve button, from Enter in the field, and from _play_voice when there is no
// solution yet. Unreadable text, an angle out of bounds and a failed calculation all end as a
// message in problem, and a single exit below shows it.
void CompoundAnglesDialog::_solve() {
    const std::optional<CompoundQuestion> q = _parse_question(_input->text());
    QString problem;
    if (!q)
        problem = example_message();
    else if (!trig::angle_in_bounds(q->a) || !trig::angle_in_bounds(q->b))
        problem = trig::angle_bound_message();
    std::optional<SolvedQuestion> solved;
    if (problem.isEmpty()) {
        try {
            // The namespace is spelled out because the member _solve hides the free function of
            // the same name; an unqualified call would look up the member, which takes no
            // argument.
            solved = compound_angles::_solve(*q);
        } catch (const std::exception& e) {
            // The technical reason goes to the log, while the pupil sees the general failure
            // message. An exception not derived from std::exception would pass through.
            LOGGER.warning(QStringLiteral("Compound angle value failed: %1").arg(QString::fromUtf8(e.what())));
            problem = failure_message();
        }
    }
    if (!solved) {
        // The previous solution, board and narration stay as they were.
        _steps->setHtml(kit::readable_html(message_html(problem)));
        return;
    }
    // The narration of an earlier question stops: it would speak of what is no longer shown.
    _stop_voice();
    _solution = solved;
    // The board and the explanation are both drawn from the stored solution, so it must be
    // assigned before these two lines.
    _board->set_data(_solution->board_record());
    _steps->setHtml(kit::readable_html(explanation_html(*_solution)));
}

kit::ClipPlaylist* CompoundAnglesDialog::playlist() const { return _read_aloud->playlist(); }

// An empty list means there is nothing to read, and _play_voice takes it as the signal to stop.
QStringList CompoundAnglesDialog::_voice_lines() const {
    if (!_solution) return {};
    return voice_lines(*_solution);
}

// Works as a switch: a press during playback stops it, and the next press starts again from the
// first line. If the solve made here fails, _solution is still empty, the list of lines is empty
// and nothing starts.
void CompoundAnglesDialog::_play_voice() {
    if (!_solution) _solve();
    const QStringList lines = _voice_lines();
    if (lines.isEmpty() || !voice().enabled) return;
    if (_read_aloud->playing()) {
        _stop_voice();
        return;
    }
    // A fresh run number is taken for each start, which separates this reading from one stopped
    // earlier.
    _read_aloud->start(begin_run(), lines, voice());
}

// Both calls are needed: end_run closes the dialog's run, and stop tells the read-aloud object,
// which answers playing() for itself. _solve calls this whether or not anything is being read.
void CompoundAnglesDialog::_stop_voice() {
    end_run();
    _read_aloud->stop();
}

}  // namespace qirvano::compound_angles
