/*
 * Takes a typed linear-function problem, reads the equation and its domain, and shows the graph.
 * Each edit of the text passes through _on_auto_space(), which spaces out the mathematics and
 * keeps the caret in place. Draw sends the trimmed text to the parser; a result goes to the plane,
 * which starts its reveal, and to the status line, while a failure only changes the status line.
 * Clear empties the text, the plane and the status together.
 */
#include "lessons/geometry/linear_graph_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "lessons/geometry/lesson_buttons.h"
#include "lessons/geometry/line_equation.h"
#include "lessons/geometry/linear_problem.h"
#include "ui/theme_utils.h"
#include "utils/arabic_display.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

// Reduces a text to its visible characters, so that two texts can be compared regardless of blanks
// and line breaks.
QString without_blanks(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!c.isSpace()) out += c;
    return out;
}

}  // namespace

// The widgets are made in _build_ui(); the slots rely on it having run.
LinearGraphDialog::LinearGraphDialog(QWidget* parent) : LessonDialog(parent, kit::VoiceSettings{}) {}

void LinearGraphDialog::_build_ui() {
    setWindowTitle(QStringLiteral("رسم المستقيم (الدالة الخطية)"));
    setMinimumSize(760, 680);
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    _problem = new QTextEdit(this);
    // Pasted text loses its formatting, so the field holds only the plain characters that the
    // spacing and the parser read.
    _problem->setAcceptRichText(false);
    _problem->setLayoutDirection(Qt::RightToLeft);
    _problem->setPlaceholderText(QStringLiteral("اكتب المسألة هنا…"));
    // Room for a problem of two lines: every pixel more is taken from the grid, which on a
    // laptop screen is what the pupil most needs to read.
    _problem->setFixedHeight(90);
    root->addWidget(_problem);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(12);
    auto* keys = new QVBoxLayout;
    keys->setSpacing(8);
    _le_btn = lesson_button(QStringLiteral("≤"), this);
    _le_btn->setToolTip(QStringLiteral("أصغر من أو يساوي"));
    _ge_btn = lesson_button(QStringLiteral("≥"), this);
    _ge_btn->setToolTip(QStringLiteral("أكبر من أو يساوي"));
    for (QPushButton* key : {_le_btn, _ge_btn}) {
        key->setFixedSize(44, 34);
        key->setStyleSheet(get_inequality_button_style(this));
        keys->addWidget(key);
    }
    tools->addLayout(keys);
    _draw_btn = lesson_button(QStringLiteral("📈 ارسم"), this, ButtonLook::Primary);
    _clear_btn = lesson_button(QStringLiteral("🗑 مسح"), this);
    tools->addWidget(_draw_btn);
    tools->addWidget(_clear_btn);
    auto* examples = new QLabel(this);
    examples->setTextFormat(Qt::RichText);
    examples->setWordWrap(true);
    examples->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors AlignRight to the left edge; AlignAbsolute keeps the
    // text on the right.
    examples->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    examples->setMinimumHeight(84);
    examples->setStyleSheet(QStringLiteral(
        "background:#0E1830;border:1px solid #2E4F83;border-radius:10px;padding:9px 13px;"
        "font-size:14px;font-weight:600;"));
    examples->setText(QStringLiteral(
        "<span style='color:#8FA3BD;'>اكتب المسألة هنا…</span><br><br>"
        "<span style='color:#C7D8F5;'>مثال 1: ارسم الشكل البياني ص=3س لجميع القيم المحصورة من 3 "
        "إلى -3<br>مثال 2: ارسم الشكل البياني للمعادلة ص = -2س حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم "
        "1سم لتمثيل وحدة واحدة على كل من المحورين<br>مثال 3: ارسم الشكل البياني للعلاقة ص = س - 2 "
        "حيث -3 ≤ س ≤ 3 باستخدام مقياس رسم 1سم لتمثيل كل وحدة على محوري الإحداثيات</span>"));
    // The examples take the width the buttons leave over, so they wrap into fewer rows in a wide
    // window.
    tools->addWidget(examples, 1);
    root->addLayout(tools);

    _status = new QLabel(this);
    _status->setWordWrap(true);
    // The messages use colour and bold tags, so text put into them has to be escaped first, as
    // _on_draw() does with the label.
    _status->setTextFormat(Qt::RichText);
    _status->setStyleSheet(QStringLiteral("color:#8FA3BD;font-weight:600;"));
    root->addWidget(_status);

    _plane = new GraphPlane(this);
    // With the only stretch in the column, the plane receives the height gained when the window
    // grows.
    root->addWidget(_plane, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close_btn = lesson_button(QStringLiteral("إغلاق"), this, ButtonLook::Primary);
    bottom->addWidget(close_btn);
    root->addLayout(bottom);

    // textChanged also fires for edits made by code, so the symbol keys get the same spacing as
    // typing, and the slot must guard against its own edit.
    connect(_problem, &QTextEdit::textChanged, this, &LinearGraphDialog::_on_auto_space);
    connect(_le_btn, &QPushButton::clicked, this, [this] { insert_symbol(QStringLiteral("≤")); });
    connect(_ge_btn, &QPushButton::clicked, this, [this] { insert_symbol(QStringLiteral("≥")); });
    connect(_draw_btn, &QPushButton::clicked, this, &LinearGraphDialog::_on_draw);
    connect(_clear_btn, &QPushButton::clicked, this, &LinearGraphDialog::_on_clear);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::accept);
}

void LinearGraphDialog::insert_symbol(const QString& symbol) {
    // The cursor returned is a copy, yet inserting through it edits the document itself, at the
    // caret or in place of a selection.
    _problem->textCursor().insertText(symbol);
    // Clicking the key can take the focus from the text; it is given back so that typing goes on
    // after the symbol.
    _problem->setFocus();
}

// Rewrites the text only when the spaced form adds length or changes a visible character. If "a
// b" came back as "a b", the visible characters would match and the length would drop from 4 to 3,
// so the typed text would stay.
void LinearGraphDialog::_on_auto_space() {
    if (_spacing) return;
    const QString text = _problem->toPlainText();
    const QString spaced = arabic_display::space_out_math(text);
    // A text that only lost or gained no blanks stays as typed, so a deleted blank is not put
    // back and a line break stays.
    if (spaced == text ||
        (without_blanks(spaced) == without_blanks(text) && spaced.size() <= text.size()))
        return;
    // setPlainText() below emits textChanged and so calls this slot again; the flag makes that
    // inner call return at once.
    _spacing = true;
    // Read before the text is replaced, since setPlainText() moves the caret to the start.
    const int caret = _problem->textCursor().position();
    // QTextCursor counts UTF-16 units while the mapping is given code points, so the position is
    // converted on the way in and back again below. The two counts differ after a character such
    // as an emoji, which takes two units.
    const qsizetype mapped =
        arabic_display::_remap_cursor(text, spaced, text::utf16_to_cp_index(text, caret));
    _problem->setPlainText(spaced);
    QTextCursor cursor = _problem->textCursor();
    // Capped at the new length, because a position past the end of the document is refused by
    // QTextCursor.
    cursor.setPosition(std::min(static_cast<int>(text::cp_to_utf16_index(spaced, mapped)),
                                static_cast<int>(spaced.size())));
    // The edited cursor is only a copy; the visible caret moves when it is set back.
    _problem->setTextCursor(cursor);
    _spacing = false;
}

// Both failures return before the plane is touched, so a graph drawn earlier stays beside the
// warning.
void LinearGraphDialog::_on_draw() {
    const QString text = _problem->toPlainText().trimmed();
    if (text.isEmpty()) {
        _status->setText(math_text::isolated_math_html(
            QStringLiteral("⚠️ الرجاء كتابة المسألة أولًا.")));
        return;
    }
    const auto problem = parse_linear_problem(text);
    if (!problem) {
        _status->setText(
            math_text::isolated_math_html(QStringLiteral("⚠️ لم أتمكن من قراءة المعادلة — تأكد "
                                                         "من كتابة ص = ... (مثل: ص = 3س).")));
        return;
    }
    // One text serves the plane and the status line. The plane receives it as it is; the status
    // line is rich text and gets it escaped.
    const QString label = format_equation(problem->slope, problem->intercept);
    _plane->set_line(problem->slope, problem->intercept, problem->domain_start,
                     problem->domain_end, label);
    _status->setText(math_text::isolated_math_html(
        QStringLiteral("✅ المعادلة: <b style='color:#4FC3F7;'>") + text::html_escape(label) +
        QStringLiteral("</b><br>المجال: من س = <b style='color:#FFD54F;'>") +
        math_text::shown_number(problem->domain_start) +
        QStringLiteral("</b> إلى س = <b style='color:#FFD54F;'>") +
        math_text::shown_number(problem->domain_end) + QStringLiteral("</b>")));
}

// Clearing the plane does not reach the status line, which would go on describing a line no longer
// shown, so it is emptied as well.
void LinearGraphDialog::_on_clear() {
    _problem->clear();
    _plane->clear_line();
    _status->clear();
}

}  // namespace qirvano::geometry
