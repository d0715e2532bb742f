// The laws-of-exponents lesson window.
#include "lessons/algebra/exponents_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/lesson_styles.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

namespace {

// The header has three states that share this prefix: the opening dash, the refusal and the solved
// question. It ends in a line break, so the coloured span each caller appends sits on its own line
// below the title.
const QString kHeaderTitle = QStringLiteral(
    "<span style='color:#4F8CFF;font-size:16px;font-weight:900;'>رأس السؤال</span><br>");

// The six laws in the table's order, each in its colour.
QString laws_banner_html() {
    // The markup is held as UTF-8 bytes, so it is decoded with fromUtf8, while the colours are
    // plain ASCII and can go through QLatin1String.
    struct Law {
        const char* html;
        const char* colour;
    };
    const Law laws[] = {
        {"س<sup>م</sup> × س<sup>ن</sup> = س<sup>م + ن</sup>", "#4F8CFF"},
        {"س<sup>م</sup> ÷ س<sup>ن</sup> = س<sup>م − ن</sup>", "#FFD54F"},
        {"س⁰ = 1", "#C084FC"},
        {"(س<sup>م</sup>)<sup>ن</sup> = س<sup>م × ن</sup>", "#C084FC"},
        {"(س ص)<sup>ن</sup> = س<sup>ن</sup> ص<sup>ن</sup>", "#69F0AE"},
        {"(س ÷ ص)<sup>ن</sup> = س<sup>ن</sup> ÷ ص<sup>ن</sup>", "#69F0AE"},
    };
    QStringList parts;
    for (const Law& law : laws) {
        const QString style = QStringLiteral("color:") + QLatin1String(law.colour) + u';';
        parts
            << QStringLiteral("<span style='%1'>%2</span>").arg(style, QString::fromUtf8(law.html));
    }
    // Drawn with isolates around the numbers, which rich text honours (a span's dir it does
    // not).
    return math_text::isolated_math_html(parts.join(QStringLiteral("&nbsp;&nbsp; ")));
}

}  // namespace

// The table is built on the first call and lives as long as the program, so the returned reference
// stays valid. _build_ui() numbers its buttons by this order and opens with first(), so the list
// must not be empty.
const QStringList& ExponentsDialog::examples() {
    static const QStringList table = {"س² × س³", "س⁵ ÷ س²", "س⁰", "(س²)³", "(س ص)²", "(س ÷ ص)³"};
    return table;
}

ExponentsDialog::ExponentsDialog(QWidget* parent) : StepCardLesson(parent, EXPONENT_CARDS) {
    setWindowTitle(QStringLiteral("الأسس"));
    resize(1440, 880);
}

// _make_controls() comes first because status_label(), step_panel() and _control_row() are used
// below to place and style parts that this method does not create itself.
void ExponentsDialog::_build_ui() {
    _make_controls();
    const QString muted = QString::fromLatin1(palette::MUTED);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(8);
    add_lesson_heading(root, this, QStringLiteral("📈 الأسس وقوانينها — رياضيات الصف الأول الثانوي"),
                       24,
                       QStringLiteral("تعرف على القاعدة المناسبة، ثم طبّقها على الأسس خطوة بخطوة."));

    _banner = new QLabel(laws_banner_html(), this);
    _banner->setTextFormat(Qt::RichText);
    _banner->setAlignment(Qt::AlignCenter);
    _banner->setWordWrap(true);
    _banner->setStyleSheet(QStringLiteral(
        "font-size:14px;font-weight:900;padding:5px;background:#0D1930;border:1px solid "
        "#2E4A73;border-radius:10px;"));
    root->addWidget(_banner);

    _input = new QLineEdit(this);
    _input->setAlignment(Qt::AlignCenter);
    _input->setMinimumHeight(46);
    _input->setStyleSheet(QStringLiteral(
        "background:#121D36;border:2px solid #315C9B;border-radius:10px;color:#FFFFFF;"
        "padding:8px;font-size:19px;font-weight:800;"));
    connect(_input, &QLineEdit::returnPressed, this, &ExponentsDialog::_solve);
    root->addWidget(_input);

    auto* examples_row = new QHBoxLayout;
    examples_row->addStretch(1);
    for (int i = 0; i < examples().size(); ++i) {
        QPushButton* b = lesson_button(QStringLiteral("مثال ") + QString::number(i + 1), this);
        // The text is copied into the click handler, since this local is gone once the loop moves
        // on. The button at index 0 reads as example 1 and carries "س² × س³".
        const QString example = examples()[i];
        connect(b, &QPushButton::clicked, this, [this, example] { _choose(example); });
        _example_buttons << b;
        examples_row->addWidget(b);
    }
    root->addLayout(examples_row);

    root->addLayout(_control_row());

    QFrame* panel = lesson_panel(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(7);
    _header = new QLabel(
        kHeaderTitle + QStringLiteral("<span style='color:#F4F8FF;font-size:21px;'>—</span>"),
        panel);
    _header->setTextFormat(Qt::RichText);
    _header->setAlignment(Qt::AlignCenter);
    _header->setMinimumHeight(70);
    _header->setStyleSheet(QStringLiteral(
        "background:#101D36;border:1px solid #315C9B;border-radius:11px;padding:7px;"));
    column->addWidget(_header);
    status_label()->setStyleSheet(QStringLiteral("color:%1;font-size:14px;").arg(muted));
    status_label()->setText(QStringLiteral("اكتب أي تعبير من قوانين الأسس."));
    column->addWidget(status_label());
    step_panel()->setStyleSheet(QStringLiteral(
        "QTextBrowser{background:#091225;border:1px solid #2E3A4F;border-radius:10px;"
        "color:#DCE7F7;font-size:16px;padding:12px;}"));
    column->addWidget(step_panel());
    root->addWidget(panel, 1);

    // The window opens on a solved example. This has to stay the last step: _choose() writes to
    // the input line, and _solve() writes to the header, the status line and the step panel.
    _choose(examples().first());
}

// Setting the text of a QLineEdit does not emit returnPressed, so the solve is called explicitly.
void ExponentsDialog::_choose(const QString& example) {
    _input->setText(example);
    _solve();
}

// Playback stops before the solution is replaced, so speech from the old question does not run on
// over the new one. A refusal leaves _solution empty, which also makes _has_solution() false and
// empties the results of _cards() and _voice_lines().
void ExponentsDialog::_solve() {
    _stop_voice_playback();
    _solution = solve_exponent_question(_input->text());
    if (!_solution) {
        // The reason is asked for only after solving has failed. An empty reason means none is
        // known, and the panel then shows a general hint with two sample expressions.
        const QString problem = exponent_question_problem(_input->text());
        _header->setText(
            kHeaderTitle +
            QStringLiteral("<span style='color:#FF8A65;font-size:18px;'>تعبير غير مكتمل</span>"));
        _set_panel(QStringLiteral("<p dir='rtl' style='text-align:center;color:#FF8A65;'>") +
                   (problem.isEmpty() ? QStringLiteral("اكتب تعبيرًا من قوانين الأسس، مثل: س² × "
                                                       "س³ أو (س ص)².")
                                      : text::html_escape(problem)) +
                   QStringLiteral("</p>"));
        // The last solution's "solved" line never stands beside a refusal.
        card_timer()->stop();
        _set_status(QStringLiteral("اكتب أي تعبير من قوانين الأسس."));
        return;
    }
    // exponent_math_html() escapes the question and raises its exponents first; the isolates are
    // then added over the finished markup, title included.
    _header->setText(math_text::isolated_math_html(
        kHeaderTitle +
        QStringLiteral("<span style='color:#F4F8FF;font-size:21px;font-weight:800;'>") +
        exponent_math_html(_solution->original) + QStringLiteral("</span>")));
    // The replay comes after _solution is set, because the overrides that supply the cards and the
    // voice lines read from it.
    _replay();
}

StepCards ExponentsDialog::_cards() const { return _solution ? _solution->steps : StepCards{}; }

QStringList ExponentsDialog::_voice_lines() const {
    return _solution ? exponent_voice_lines(*_solution) : QStringList{};
}

// value() yields a default card for an index outside the list, so such an index gives the markup
// of an empty equation instead of an out-of-range access.
QString ExponentsDialog::_card_body(int index) const {
    return exponent_math_html(_cards().value(index).equation);
}

}  // namespace qirvano::algebra
