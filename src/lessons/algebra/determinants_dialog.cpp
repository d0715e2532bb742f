// The determinants lesson window.
#include "lessons/algebra/determinants_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/errors.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/determinant_board.h"
#include "lessons/algebra/draw_pad.h"
#include "lessons/algebra/lesson_styles.h"

namespace qirvano::algebra {

// Builds the lesson window and ties the four typed cells to the solver, the board and the step
// cards. Pressing Enter in a cell or choosing an example leads to _solve, which stores the outcome
// in _solution and then calls the inherited _replay; a failed reading clears _solution and the
// board instead. The overrides at the end hand cards, narration and board stages to the base class
// from that one stored solution, so these cannot drift apart. Examples, _cells and the solver
// share the order a, b, c, d, and a change to it must be made in all three.
const QList<QPair<QString, QStringList>>& DeterminantsDialog::examples() {
    static const QList<QPair<QString, QStringList>> table = {
        {QStringLiteral("مثال عددي"), {"-4", "2", "-7", "3"}},
        {QStringLiteral("مثال رمزي"), {"أ + ب", "ب", "-ب", "أ - ب"}},
        {QStringLiteral("مثال آخر"), {"2", "5", "1", "-3"}},
    };
    return table;
}

DeterminantsDialog::DeterminantsDialog(QWidget* parent)
    : StepCardLesson(parent, DETERMINANT_CARDS) {
    // Only the title and size are set here. _cells, _board and _pad stay null until _build_ui has
    // run, so nothing may load or solve an example before that.
    setWindowTitle(QStringLiteral("المحددات"));
    resize(1450, 880);
}

void DeterminantsDialog::_build_ui() {
    // Comes first because the layout code below fetches the buttons, the status label and the step
    // panel through accessors.
    _make_controls();
    const QString muted = QString::fromLatin1(palette::MUTED);
    const QString blue = QString::fromLatin1(palette::BLUE);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(9);
    add_lesson_heading(
        root, this, QStringLiteral("🔲 المحددات — رياضيات ثالث ثانوي"), 25,
        QStringLiteral("للمحدد ٢×٢: نضرب القطر الرئيسي، ثم نطرح منه حاصل ضرب القطر الآخر."));

    auto* examples_row = new QHBoxLayout;
    for (const auto& example : examples()) {
        QPushButton* b = lesson_button(example.first, this);
        // The click handler captures this list by value, so it keeps its own entries after the
        // loop has moved on.
        const QStringList entries = example.second;
        connect(b, &QPushButton::clicked, this, [this, entries] { _load_example(entries); });
        _example_buttons << b;
        examples_row->addWidget(b);
    }
    examples_row->addStretch(1);
    root->addLayout(examples_row);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    _board = new DeterminantBoard(this);
    body->addWidget(_board, 4);

    QFrame* controls = lesson_panel(this);
    auto* controls_column = new QVBoxLayout(controls);
    controls_column->addWidget(
        styled_label(QStringLiteral("اكتب عناصر المحدد"), blue, 17, 900, controls));
    controls_column->addWidget(styled_label(
        QStringLiteral("اكتب الأعداد أو الرموز، مثل: أ + ب أو -3"), muted, 12, 400, controls));

    auto* matrix_row = new QHBoxLayout;
    auto bar = [controls] {
        auto* l = new QLabel(QStringLiteral("|"), controls);
        l->setStyleSheet(QStringLiteral("color:#E6ECF5;font-size:80px;font-weight:200;"));
        return l;
    };
    auto* grid_box = new QWidget(controls);
    // Fixed to left-to-right so that column 0 is the left one even in a right-to-left window; a
    // mirrored grid would swap a with b and c with d.
    grid_box->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(grid_box);
    grid->setSpacing(7);
    grid->setContentsMargins(0, 0, 0, 0);
    // a top right, b top left, c bottom right, d bottom left: where the board draws them.
    const int rows[] = {0, 0, 1, 1};
    // Read with rows by the same index: i = 0, the entry a, goes to row 0, column 1, and i = 3,
    // the entry d, to row 1, column 0.
    const int columns[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QLineEdit(grid_box);
        cell->setAlignment(Qt::AlignCenter);
        cell->setMinimumSize(94, 45);
        cell->setStyleSheet(QStringLiteral(
            "background:#101D36;border:2px solid #315C9B;border-radius:9px;color:#FFFFFF;"
            "font-size:18px;font-weight:800;"));
        connect(cell, &QLineEdit::returnPressed, this, &DeterminantsDialog::_solve);
        grid->addWidget(cell, rows[i], columns[i]);
        _cells[static_cast<size_t>(i)] = cell;
    }
    matrix_row->addStretch(1);
    matrix_row->addWidget(bar());
    matrix_row->addWidget(grid_box);
    matrix_row->addWidget(bar());
    matrix_row->addStretch(1);
    controls_column->addLayout(matrix_row);

    auto* actions = new QHBoxLayout;
    actions->addWidget(solve_button());
    actions->addWidget(replay_button());
    controls_column->addLayout(actions);
    auto* voice_row = new QHBoxLayout;
    voice_row->addWidget(voice_button());
    voice_row->addWidget(pause_button());
    voice_row->addWidget(stop_button());
    controls_column->addLayout(voice_row);
    status_label()->setStyleSheet(QStringLiteral("color:%1;font-size:13px;").arg(muted));
    status_label()->setText(QStringLiteral("اكتب المحدد ثم اختر «حل وشرح متحرك». "));
    controls_column->addWidget(status_label());
    controls_column->addStretch(1);
    body->addWidget(controls, 3);

    QFrame* steps_frame = lesson_panel(this);
    auto* steps_column = new QVBoxLayout(steps_frame);
    steps_column->addWidget(
        styled_label(QStringLiteral("الشرح خطوة بخطوة"), blue, 16, 900, steps_frame));
    steps_column->addWidget(step_panel());
    body->addWidget(steps_frame, 4);
    // The stretch of 1 gives spare height to the body; the drawing panel is added without a
    // stretch.
    root->addLayout(body, 1);

    QFrame* drawing = lesson_panel(this);
    auto* drawing_column = new QVBoxLayout(drawing);
    drawing_column->addWidget(styled_label(QStringLiteral("✍️ مساحة الرسم"),
                                           QString::fromLatin1(palette::GOLD), 15, 900, drawing));
    _pad = new DrawPad(drawing);
    drawing_column->addWidget(_pad);
    QPushButton* clear = lesson_button(QStringLiteral("🗑 مسح الرسم"), drawing);
    connect(clear, &QPushButton::clicked, _pad, &DrawPad::clear);
    drawing_column->addWidget(clear, 0, Qt::AlignLeft);
    root->addWidget(drawing);

    // Has to stay last, since it writes into _cells and solves, which uses the board, the step
    // panel and the status label. The window therefore opens with the first example solved.
    _load_example(examples().first().second);
}

void DeterminantsDialog::_load_example(const QStringList& entries) {
    // Bounded on both sides: a list of fewer than four entries leaves the remaining cells as they
    // were, and entries past the fourth are ignored.
    for (int i = 0; i < 4 && i < entries.size(); ++i)
        _cells[static_cast<size_t>(i)]->setText(entries[i]);
    _solve();
}

void DeterminantsDialog::_solve() {
    // Stopped before _solution changes, so that narration of the previous determinant does not run
    // on over the new one or over an error message.
    _stop_voice_playback();
    QStringList texts;
    for (QLineEdit* cell : _cells) texts << cell->text();
    try {
        _solution = solve_determinant(texts);
    } catch (const ValueError&) {
        // The throw happens before the assignment, so the previous solution is still stored.
        // Without this reset the cards and the voice would go on explaining a determinant that is
        // no longer in the cells.
        _solution.reset();
        _board->set_solution(nullptr);
        _set_panel(QStringLiteral(
            "<p dir='rtl' style='text-align:center;color:#FF8A65;'>تعذر قراءة أحد العناصر. اكتب "
            "عددًا أو رمزًا جبريًا صحيحًا في كل خانة.</p>"));
        // A reason the pupil can mend (a Latin letter, a number too long) is said.
        QString reason = QStringLiteral("تحقق من العناصر الأربعة ثم حاول مرة أخرى.");
        // The first cell in the order a, b, c, d that has such a reason decides the message; if
        // none has one, the general request above stays.
        for (const QString& text : texts)
            if (const QString problem = determinant_cell_problem(text); !problem.isEmpty()) {
                reason = problem;
                break;
            }
        _set_status(reason);
        return;
    }
    // Reached only with a fresh _solution, which the overrides below read.
    _replay();
}

StepCards DeterminantsDialog::_cards() const { return _solution ? _solution->steps : StepCards{}; }

QStringList DeterminantsDialog::_voice_lines() const {
    return _solution ? determinant_voice_lines(*_solution) : QStringList{};
}

void DeterminantsDialog::_board_show_solution() {
    // The board's fields hold its own display strings and no pointer to the solution, so this
    // address is needed only during the call.
    _board->set_solution(_solution ? &*_solution : nullptr);
}

// Cards count from 0 and board stages from 1: card 0 lights the main diagonal at stage 1, and card
// 2 brings the value at stage 3.
void DeterminantsDialog::_board_reveal(int card) { _board->reveal(card + 1); }

}  // namespace qirvano::algebra
