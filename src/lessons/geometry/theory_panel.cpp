/*
 * Builds the worked arc-length solution as one column of labels and fraction rows inside a scroll
 * area. The placeholder and the explanation each empty the column first and then append to the
 * same layout, so the order of the calls is the order in which the pupil reads. Numbers are turned
 * into text once per explanation and passed down as strings, which the fraction widgets measure to
 * find their width. Reading the texts back walks the same layout, so it reports what was added
 * last and not the widgets still waiting for deletion.
 */
#include "lessons/geometry/theory_panel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/arc_words.h"

namespace qirvano::geometry {

namespace {

QFont panel_font(double point_size, bool bold) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(point_size);
    f.setBold(bold);
    return f;
}

// The parent owns the label. Right-to-left is the default for the Arabic sentences; fractions and
// operators pass LeftToRight so that a minus or a multiplication sign keeps its place beside the
// digits.
QLabel* panel_label(const QString& text, const QString& color, double point_size, bool bold,
                    QWidget* parent, Qt::LayoutDirection direction = Qt::RightToLeft) {
    auto* label = new QLabel(text, parent);
    label->setFont(panel_font(point_size, bold));
    label->setStyleSheet(QStringLiteral("color:") + color + QStringLiteral(";background:transparent;"));
    label->setAlignment(Qt::AlignCenter);
    label->setLayoutDirection(direction);
    return label;
}

const QString TEXT = QStringLiteral("#DCE7F7");

}  // namespace

_StackedFraction::_StackedFraction(const QString& numerator, const QString& denominator,
                                   QWidget* parent)
    : QWidget(parent) {
    // This must be the same size and weight as the two labels below, since the fixed width is
    // measured with it.
    const QFont font = panel_font(12, true);
    const QFontMetrics metrics(font);
    // The wider of the two texts decides, with 11 px to spare on each side and never less than 70
    // px: a text of 60 px gives 82, one of 40 px gives 62 and so stays at 70.
    const int width = std::max({70, metrics.horizontalAdvance(numerator) + 22,
                                metrics.horizontalAdvance(denominator) + 22});
    setFixedSize(width, 48);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = panel_label(numerator, QStringLiteral("#4FC3F7"), 12, true, this, Qt::LeftToRight);
    auto* bar = new QFrame(this);
    bar->setFixedHeight(2);
    bar->setStyleSheet(QStringLiteral("background:#E87A00;border:none;"));
    auto* bottom =
        panel_label(denominator, QStringLiteral("#B39DDB"), 12, true, this, Qt::LeftToRight);
    column->addWidget(top);
    column->addWidget(bar);
    column->addWidget(bottom);
}

// _layout is constructed on _page, so _page must stay declared before it in the class. The scroll
// area takes ownership of the page in setWidget, after the page has its layout.
TheoryExplanationPanel::TheoryExplanationPanel(QWidget* parent)
    : QScrollArea(parent), _page(new QWidget), _layout(new QVBoxLayout(_page)) {
    setWidgetResizable(true);
    setMinimumWidth(380);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral(
        "QScrollArea{background:#0E1830;border:1px solid #2E3A4F;border-radius:12px;}"
        "QScrollBar:vertical{background:transparent;width:10px;}"
        "QScrollBar::handle:vertical{background:#38527A;border-radius:5px;}"));
    // The equation rows set no direction of their own and inherit this one, which mirrors their
    // grid columns.
    _page->setLayoutDirection(Qt::RightToLeft);
    _page->setStyleSheet(QStringLiteral("background:#0E1830;"));
    _layout->setContentsMargins(16, 14, 16, 14);
    _layout->setSpacing(7);
    setWidget(_page);
    show_placeholder();
}

// Taking an item out of the layout leaves its widget a visible child of the page, and deleteLater
// only acts once control is back in the event loop. Hiding the widget at once keeps old text from
// showing under the new. Spacers and stretches have no widget, so only their item is deleted.
void TheoryExplanationPanel::clear_page() {
    while (QLayoutItem* item = _layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void TheoryExplanationPanel::add_label(const QString& text, const QString& color,
                                       double point_size, bool bold, bool wrap) {
    QLabel* label = panel_label(text, color, point_size, bold, _page);
    label->setWordWrap(wrap);
    _layout->addWidget(label);
}

void TheoryExplanationPanel::show_placeholder() {
    clear_page();
    // The free height is split 1 to 2 around the text: of 300 spare pixels, 100 go above it and
    // 200 below.
    _layout->addStretch(1);
    add_label(QStringLiteral("✍️"), TEXT, 26, false);
    add_label(QStringLiteral("اكتب سؤالك في الخانة أعلاه ثم اضغط «توليد الشرح»،\nأو ارسم القوس "
                             "في اللوحة ليُولَّد الشرح تلقائيًا."),
              QStringLiteral("#8FA3BD"), 14, true, true);
    _layout->addStretch(2);
}

// The page runs right to left, so grid column 0 is the rightmost. Filling the columns from tail to
// label therefore shows the law from left to right: label, first fraction, middle, second
// fraction, tail.
void TheoryExplanationPanel::add_equation_row(const QString& label, const QString& numerator1,
                                              const QString& denominator1,
                                              const QString& middle, const QString& numerator2,
                                              const QString& denominator2, const QString& tail,
                                              const QString& background) {
    auto* row = new QFrame(_page);
    // The style is tied to this object name because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the border around each label and fraction bar in the row too.
    row->setObjectName(QStringLiteral("TheoryEquationCard"));
    row->setStyleSheet(QStringLiteral("QFrame#TheoryEquationCard{background:") + background +
                       QStringLiteral(";border:1px solid #203252;border-radius:9px;}"));
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(12, 4, 12, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    // The empty outer columns 0 and 6 share the spare width equally, which keeps the equation in
    // the middle of its card.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(6, 1);
    const QString white = QStringLiteral("#F4F8FF");
    // The substituted tail ("× 1234.5678 = 3499.5") grows with the pupil's numbers: it may
    // take two lines, so that the row never grows wider than its panel.
    QLabel* tail_label = panel_label(tail, white, 13, true, row);
    tail_label->setWordWrap(true);
    grid->addWidget(tail_label, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(new _StackedFraction(numerator2, denominator2, row), 0, 2, 2, 1,
                    Qt::AlignCenter);
    grid->addWidget(panel_label(middle, white, 13, true, row, Qt::LeftToRight), 0, 3, 2, 1,
                    Qt::AlignCenter);
    grid->addWidget(new _StackedFraction(numerator1, denominator1, row), 0, 4, 2, 1,
                    Qt::AlignCenter);
    grid->addWidget(panel_label(label, white, 14, true, row), 0, 5, 2, 1, Qt::AlignCenter);
    _layout->addWidget(row);
}

// The length is computed from the numbers passed in, not from their formatted texts. For radius 7
// and angle 90 the law gives 90 ÷ 360 × 2 × 22/7 × 7 = 11, and the second equation row then ends
// in "× 7 = 11".
void TheoryExplanationPanel::show_explanation(double r, double theta_deg,
                                              const QString& question) {
    clear_page();
    const QString rs = _fmt_num(r);
    const QString ts = _fmt_num(theta_deg);
    const QString ls = _fmt_num(explanation_arc_length(r, theta_deg));
    // A question of blanks alone counts as empty and gets the general title.
    const QString asked = question.trimmed();
    add_label(QStringLiteral("📐 السؤال: ") +
                  (asked.isEmpty() ? QStringLiteral("أوجد طول القوس في قطاع دائري") : asked),
              QStringLiteral("#4F8CFF"), 15, true, true);
    add_label(QStringLiteral("١) المعطيات: نصف القطر = ") + rs + QStringLiteral(" سم، الزاوية = ") +
                  ts + QStringLiteral("°."),
              TEXT, 14, true, true);
    _layout->addSpacing(2);
    add_label(QStringLiteral("٢) القانون"), QStringLiteral("#4FC3F7"), 15, true);
    add_equation_row(QStringLiteral("طول القوس"), QStringLiteral("الزاوية"),
                     QStringLiteral("360"), QStringLiteral("× 2 ×"), QStringLiteral("22"),
                     QStringLiteral("7"), QStringLiteral("نصف القطر ×"),
                     QStringLiteral("#13213C"));
    _layout->addSpacing(2);
    add_label(QStringLiteral("٣) نعوّض ونحسب"), QStringLiteral("#FFB020"), 15, true);
    add_equation_row(QStringLiteral("طول القوس"), ts, QStringLiteral("360"),
                     QStringLiteral("× 2 ×"), QStringLiteral("22"), QStringLiteral("7"),
                     QStringLiteral("× ") + rs + QStringLiteral(" = ") + ls,
                     QStringLiteral("#0B1830"));
    auto* answer = panel_label(QStringLiteral("الإجابة: طول القوس = ") + ls + QStringLiteral(" سم"),
                               QStringLiteral("#16C6D8"), 18, true, _page);
    // A new style sheet replaces the one panel_label has set, so the text colour has to be given
    // again here.
    answer->setStyleSheet(QStringLiteral(
        "color:#16C6D8;background:#0B2639;border:2px solid #0E9AA7;border-radius:10px;"
        "padding:8px;"));
    answer->setWordWrap(true);
    _layout->addWidget(answer);
    // Takes up the height left over, so that a short solution stays at the top instead of
    // spreading over the panel.
    _layout->addStretch(1);
    // The scroll position outlives the old content; without this a new solution could open halfway
    // down.
    verticalScrollBar()->setValue(0);
}

// Gives one entry per label or equation row and skips spacing. A row's labels are joined in the
// order they were created, not as they appear on screen: for radius 7 and angle 90 the entry
// begins "× 7 = 11 22 7 × 2 × 90 360" and ends with the row's label.
QStringList TheoryExplanationPanel::texts() const {
    QStringList out;
    for (int i = 0; i < _layout->count(); ++i) {
        QWidget* w = _layout->itemAt(i)->widget();
        if (!w) continue;
        // Labels are tested first, because a plain label has no child labels and would come out as
        // an empty string below.
        if (auto* label = qobject_cast<QLabel*>(w)) {
            out << label->text();
            continue;
        }
        QStringList parts;
        for (QLabel* label : w->findChildren<QLabel*>()) parts << label->text();
        out << parts.join(u' ');
    }
    return out;
}

}  // namespace qirvano::geometry
