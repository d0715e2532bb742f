/*
 * Builds two small windows, each a clickable plane above a result label, a hint and a row of
 * buttons. lay_out_lesson() arranges both alike and returns the Clear button, which each dialog
 * then connects to its own reset. Clicks travel from the plane by signal to a slot that turns the
 * coordinates or the line into rich text for the label. Clearing resets the plane and puts the
 * opening instruction back.
 */
#include "lessons/geometry/line_lessons_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "lessons/geometry/lesson_buttons.h"
#include "lessons/geometry/line_equation.h"
#include "lessons/geometry/point_reader.h"
#include "utils/math_text.h"

namespace qirvano::geometry {

namespace {

// Shown both when the window is built and after Clear, so the two states read the same.
const char* const PICKER_FIRST = "👆 اضغط على أي نقطة في المستوى لتحديد إحداثياتها";
const char* const EQUATION_FIRST =
    "✏️ انقر على النقطة الأولى، ثم انقر على النقطة الثانية لرسم المستقيم وعرض معادلته.";

// The plane, the result label, the hint and the row of Clear and Close, in a column.
QPushButton* lay_out_lesson(QDialog* dialog, QWidget* plane, QLabel* result, const QString& hint) {
    // The plane and the result label must exist before this call, and the layout is installed on
    // the dialog itself.
    auto* root = new QVBoxLayout(dialog);
    root->setSpacing(10);
    // The only widget in the column with a stretch, so it takes the height gained when the window
    // grows.
    root->addWidget(plane, 1);
    result->setAlignment(Qt::AlignCenter);
    result->setWordWrap(true);
    // The results carry bold tags and line breaks, so the format is fixed rather than left to Qt's
    // detection.
    result->setTextFormat(Qt::RichText);
    // Room for the two lines of a result from the start, so the plane never jumps under the
    // mouse when the first result arrives.
    result->setMinimumHeight(84);
    root->addWidget(result);
    auto* hint_label = new QLabel(hint, dialog);
    hint_label->setStyleSheet(QStringLiteral("color:#8FA3BD;"));
    hint_label->setWordWrap(true);
    root->addWidget(hint_label);
    auto* row = new QHBoxLayout;
    auto* clear = lesson_button(QStringLiteral("🗑 مسح"), dialog);
    auto* close = lesson_button(QStringLiteral("إغلاق"), dialog, ButtonLook::Primary);
    row->addWidget(clear);
    row->addStretch(1);
    row->addWidget(close);
    root->addLayout(row);
    // Close is wired here because it does the same in both lessons; Clear is returned because its
    // work differs.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return clear;
}

}  // namespace

// No widgets are made here: the plane, label and button pointers stay null until _build_ui() has
// run.
CoordPickerDialog::CoordPickerDialog(QWidget* parent) : LessonDialog(parent, kit::VoiceSettings{}) {}

void CoordPickerDialog::_build_ui() {
    setWindowTitle(QStringLiteral("تحديد إحداثيات النقطة"));
    setMinimumSize(720, 640);
    _plane = new ClickablePlane(this);
    _result = new QLabel(QString::fromUtf8(PICKER_FIRST), this);
    _result->setStyleSheet(QStringLiteral(
        "color:#69F0AE;font-size:16px;font-weight:700;padding:8px;"
        "background:rgba(105,240,174,0.06);border:1px solid rgba(105,240,174,0.25);"
        "border-radius:10px;"));
    // The Clear button is created inside this call, so its connection has to come after it.
    _clear_btn = lay_out_lesson(this, _plane, _result,
                                QStringLiteral("انقر بالزر الأيسر على المستوى؛ سيتم تقريب الإحداثي "
                                               "إلى أقرب نصف وحدة وتظهر قيمة النقطة بالعربية."));
    connect(_plane, &ClickablePlane::point_picked, this, &CoordPickerDialog::_on_point_picked);
    connect(_clear_btn, &QPushButton::clicked, this, &CoordPickerDialog::_on_clear);
}

// The same label goes beside the point on the plane and into the result text, so the two cannot
// differ. The list passed to the plane holds just this one point.
void CoordPickerDialog::_on_point_picked(double x, double y) {
    const QString label = point_label(QStringLiteral("أ"), x, y);
    _plane->set_points({{x, y, label}});
    _result->setText(math_text::isolated_math_html(
        QStringLiteral("📍 إحداثيات النقطة: <b style='color:#FFFFFF;'>") + label +
        QStringLiteral("</b><br>س = <b style='color:#4FC3F7;'>") + math_text::shown_number(x) +
        QStringLiteral("</b> &nbsp;|&nbsp; ص = <b style='color:#B39DDB;'>") +
        math_text::shown_number(y) + QStringLiteral("</b>")));
}

void CoordPickerDialog::_on_clear() {
    _plane->clear_points();
    // The hover mark is separate from the picked points, so it is reset by a call of its own.
    _plane->set_hover(std::nullopt);
    _result->setText(math_text::isolated_math_html(QString::fromUtf8(PICKER_FIRST)));
}

// As with the coordinate window, the members are null until _build_ui() has run.
EquationDialog::EquationDialog(QWidget* parent) : LessonDialog(parent, kit::VoiceSettings{}) {}

void EquationDialog::_build_ui() {
    setWindowTitle(QStringLiteral("حدد المعادلة"));
    setMinimumSize(760, 680);
    _plane = new LineDrawPlane(this);
    _result = new QLabel(QString::fromUtf8(EQUATION_FIRST), this);
    _result->setStyleSheet(QStringLiteral(
        "color:#4FC3F7;font-size:17px;font-weight:700;padding:10px;"
        "background:rgba(79,195,247,0.06);border:1px solid rgba(79,195,247,0.3);"
        "border-radius:10px;"));
    _clear_btn = lay_out_lesson(
        this, _plane, _result,
        QStringLiteral("المعادلة تُحسب من النقطتين المحددتين: الميل = (ص2 - ص1) ÷ (س2 - س1)."));
    // Only a completed line changes the result text. The first click of a pair emits
    // state_changed, which is not connected here, so an earlier equation stays in the label until
    // the second click.
    connect(_plane, &LineDrawPlane::line_drawn, this, &EquationDialog::_on_line_drawn);
    connect(_clear_btn, &QPushButton::clicked, this, &EquationDialog::_on_clear);
}

// For the points (0, 1) and (1, 3) the line arrives with m = 2 and c = 1, and the label shows the
// equation above its slope and intercept.
void EquationDialog::_on_line_drawn(const DrawnLine& line) {
    const QString head = QStringLiteral("📏 معادلة المستقيم: <b style='color:#FFFFFF;'>");
    // A vertical line has neither slope nor y-intercept; its m and c are mere zeros, so the second
    // row is left out.
    if (line.vertical) {
        _result->setText(math_text::isolated_math_html(head + format_equation(0, 0, line.x) +
                                                       QStringLiteral("</b>")));
        return;
    }
    _result->setText(math_text::isolated_math_html(
        head + format_equation(line.m, line.c) +
        QStringLiteral("</b><br>الميل = <b style='color:#69F0AE;'>") +
        math_text::shown_number(line.m) +
        QStringLiteral("</b> &nbsp;|&nbsp; الجزء المقطوع من محور ص = <b "
                       "style='color:#69F0AE;'>") +
        math_text::shown_number(line.c) + QStringLiteral("</b>")));
}

void EquationDialog::_on_clear() {
    // Clearing the plane emits state_changed but not line_drawn, so the label has to be reset
    // here.
    _plane->clear_line();
    _result->setText(math_text::isolated_math_html(QString::fromUtf8(EQUATION_FIRST)));
}

}  // namespace qirvano::geometry
