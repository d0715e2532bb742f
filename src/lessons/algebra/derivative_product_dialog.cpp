// The product-rule lesson window.
#include "lessons/algebra/derivative_product_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/derivative_exponent_button.h"
#include "lessons/algebra/lesson_styles.h"
#include "lessons/algebra/product_rule_board.h"

namespace qirvano::algebra {

// Turns one typed line into a solved derivative and hands it on as cards, spoken lines and board
// stages. _solve reads the line, stores the solution together with the text it came from, and then
// calls _replay. The protected overrides are read-outs of that stored solution and give empty
// values while there is none. A line that cannot be solved leaves the stored pair untouched and
// shows a message instead.
const QStringList& DerivativeProductDialog::examples() {
    static const QStringList table = {"ص = س³(س + 2)²",        "ص = (1 − س²)(س + 2)³",
                                      "ص = (س + 3)²(1 − 2س)³", "ص = س²(1 − 2س)⁻¹",
                                      "ص = 2 ÷ (س − 1)⁴",      "ص = √س(1 + 3س²)²"};
    return table;
}

// No widget is made here: _input and _board stay null until _build_ui has run, so nothing that
// uses them may be called before it.
DerivativeProductDialog::DerivativeProductDialog(QWidget* parent)
    : StepCardLesson(parent, PRODUCT_RULE_CARDS) {
    setWindowTitle(QStringLiteral("تفاضل حاصل ضرب دالتين"));
    resize(1440, 900);
}

void DerivativeProductDialog::_build_ui() {
    _make_controls();
    const QString muted = QString::fromLatin1(palette::MUTED);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(9);
    add_lesson_heading(
        root, this, QStringLiteral("📘 تفاضل حاصل ضرب دالتين — رياضيات ثالث ثانوي"), 24,
        QStringLiteral("نحدد أ وب، نشتق كل دالة، ثم نطبق: دص/دس = أ × دب/دس + ب × دأ/دس"));

    // The five colours fill %1 to %5 in order: blue for أ, gold for ب, violet for the derivatives,
    // orange for the rule and green for the result. A new entry needs both a placeholder and an
    // argument at the same position.
    const QString legend =
        QStringLiteral(
            "<span style='color:%1;'>● أ</span>&nbsp;&nbsp;<span style='color:%2;'>● ب</span>"
            "&nbsp;&nbsp;<span style='color:%3;'>● المشتقات</span>&nbsp;&nbsp;<span "
            "style='color:%4;'>● القانون</span>&nbsp;&nbsp;<span style='color:%5;'>● "
            "النتيجة</span>")
            .arg(QLatin1String(palette::BLUE), QLatin1String(palette::GOLD),
                 QLatin1String(palette::DERIVATIVE_PURPLE), QLatin1String(palette::RULE_ORANGE),
                 QLatin1String(palette::GREEN));
    auto* legend_label = new QLabel(legend, this);
    legend_label->setTextFormat(Qt::RichText);
    legend_label->setAlignment(Qt::AlignCenter);
    legend_label->setStyleSheet(QStringLiteral("font-size:13px;font-weight:800;padding:2px;"));
    root->addWidget(legend_label);

    // The line starts with the first example, so there is something to solve before the pupil
    // types.
    _input = new QLineEdit(examples().first(), this);
    _input->setAlignment(Qt::AlignCenter);
    _input->setMinimumHeight(46);
    _input->setPlaceholderText(QStringLiteral("مثال: ص = س³(س + 2)²"));
    _input->setStyleSheet(QStringLiteral(
        "background:#121D36;border:2px solid #315C9B;border-radius:10px;color:#FFFFFF;"
        "padding:8px;font-size:18px;"));
    connect(_input, &QLineEdit::returnPressed, this, &DerivativeProductDialog::_solve);
    root->addWidget(_input);

    auto* exponent_row = new QHBoxLayout;
    exponent_row->setSpacing(7);
    exponent_row->addWidget(styled_label(QStringLiteral("إدراج الأس:"), muted, 13, 800, this));
    for (const QString& symbol : {QStringLiteral("²"), QStringLiteral("³"), QStringLiteral("⁴")}) {
        auto* b = new DerivativeExponentButton(symbol, this);
        // The symbol is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(b, &QPushButton::clicked, this, [this, symbol] { _insert_exponent(symbol); });
        _exponent_buttons << b;
        exponent_row->addWidget(b);
    }
    exponent_row->addStretch(1);
    root->addLayout(exponent_row);

    auto* examples_row = new QHBoxLayout;
    for (int i = 0; i < examples().size(); ++i) {
        // Labels count from 1 while the table counts from 0, so the button for examples()[0] reads
        // "مثال 1".
        QPushButton* b = lesson_button(QStringLiteral("مثال ") + QString::number(i + 1), this);
        const QString example = examples()[i];
        // An example only fills the input line; the pupil solves it.
        connect(b, &QPushButton::clicked, this, [this, example] { _input->setText(example); });
        _example_buttons << b;
        examples_row->addWidget(b);
    }
    root->addLayout(examples_row);

    QHBoxLayout* control_row = _control_row();
    control_row->addStretch(1);
    root->addLayout(control_row);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    _board = new ProductRuleBoard(this);
    // The stretch factors 3 here and 4 for the panel share the width about 3 to 4, as far as the
    // minimum sizes allow.
    body->addWidget(_board, 3);
    QFrame* panel = lesson_panel(this);
    auto* column = new QVBoxLayout(panel);
    status_label()->setAlignment(Qt::AlignCenter);
    status_label()->setStyleSheet(QStringLiteral("color:%1;font-size:14px;").arg(muted));
    status_label()->setText(QStringLiteral("اكتب أي حاصل ضرب لدالتين، ثم اضغط «حل وشرح متحرك»."));
    column->addWidget(status_label());
    step_panel()->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:#091225;border:1px solid #2E3A4F;border-radius:10px;"
        "color:#DCE7F7;font-size:16px;padding:10px;}"));
    column->addWidget(step_panel());
    body->addWidget(panel, 4);
    // The body is the one item of the root layout with a stretch factor, so extra window height
    // goes to the board and the panel, not to the rows above.
    root->addLayout(body, 1);
}

void DerivativeProductDialog::_insert_exponent(const QString& symbol) {
    // QLineEdit leaves the caret after the inserted symbol; with the focus given back, typing goes
    // on from there.
    _input->insert(symbol);
    _input->setFocus();
}

void DerivativeProductDialog::_solve() {
    std::optional<DerivativeSolution> solved = solve_derivative_product(_input->text());
    if (!solved) {
        // The earlier solution stays for replay and the voice button; a narration run in
        // progress goes on below the message.
        card_timer()->stop();
        // A specific reason is shown when one is found; an empty string selects the general hint
        // with a sample function. The reason is escaped because it is placed inside HTML.
        const QString problem = derivative_question_problem(_input->text());
        _set_panel(QStringLiteral("<p dir='rtl' style='text-align:center;color:#FF8A65;'>") +
                   (problem.isEmpty()
                        ? QStringLiteral("تعذر قراءة الدالة. اكتب مثلًا: ص = س³(س + 2)²")
                        : text::html_escape(problem)) +
                   QStringLiteral("</p>"));
        return;
    }
    // The solution and its text change together and before _replay; otherwise _solution_is_stale
    // would compare the line with the text of another solution.
    _solution = std::move(solved);
    _solved_text = _input->text();
    _replay();
}

bool DerivativeProductDialog::_solution_is_stale() const {
    // The comparison is exact, so even an added space makes the solution stale, and restoring the
    // old text makes it current again. Without a solution the answer is false.
    return _solution && _input->text() != _solved_text;
}

StepCards DerivativeProductDialog::_cards() const {
    return _solution ? _solution->steps : StepCards{};
}

QStringList DerivativeProductDialog::_voice_lines() const {
    return _solution ? derivative_voice_lines(*_solution) : QStringList{};
}

QString DerivativeProductDialog::_card_body(int index) const {
    return _solution ? derivative_card_body(*_solution, index) : QString();
}

void DerivativeProductDialog::_board_show_solution() {
    // The pointer leads into the dialog's own _solution, which the next successful _solve
    // overwrites; null stands for no solution.
    _board->set_solution(_solution ? &*_solution : nullptr);
}

void DerivativeProductDialog::_board_reveal(int card) {
    // Card numbers and board stages are counted separately, and the match between them depends on
    // the kind of solution, so the index is translated first.
    if (_solution) _board->reveal(derivative_board_stage(_solution->kind, card));
}

}  // namespace qirvano::algebra
