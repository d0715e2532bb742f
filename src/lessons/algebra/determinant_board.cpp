// Painting the determinant board.
#include "lessons/algebra/determinant_board.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "lessons/algebra/algebra_palette.h"
#include "lessons/algebra/board_painting.h"
#include "lessons/algebra/determinant_solver.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

namespace {

// The font of the given size, or a smaller one down to 7 points, whose text fits the room:
// a long entry shrinks instead of running out of its cell.
QFont fitted_font(const QString& text, int points, double room) {
    // Tries one point less per pass, measuring in the same bold font the text is painted in. At 7
    // points the loop ends whether or not the text fits.
    QFont font = board_font(points, true);
    while (points > 7 && QFontMetricsF(font).horizontalAdvance(text) > room) {
        --points;
        font = board_font(points, true);
    }
    return font;
}

// Where a centred text stands inside its box once written in the font.
QRectF centred_rect(const QString& text, const QFont& font, const QRectF& box) {
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    // The height is the font's line height, not that of the inked glyphs. A text 40 wide in a box
    // centred on x = 195 starts at 175.
    return QRectF(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
}

}  // namespace

// At this smallest size the value line still fits: its box starts at 306 and is 35 high, ending at
// 341 of 350.
DeterminantBoard::DeterminantBoard(QWidget* parent) : QWidget(parent) { setMinimumSize(390, 350); }

// The one source of the board's geometry, worked out anew from the current widget size.
// paintEvent, written_rects and cell_rects share it, so the reported rectangles follow the
// painting. Without a solution the entry and value parts are left unfilled.
DeterminantBoard::Layout DeterminantBoard::_layout() const {
    Layout l;
    const int w = width(), h = height();
    const int cx = w / 2;
    const int top = 90;
    // A width of 390 gives cells of 85 pixels; from 546 on the cap of 120 holds.
    const int cell_w = std::min(120, static_cast<int>(0.22 * w));
    const int cell_h = 76;
    const int left = cx - cell_w;
    // a top right, b top left, c bottom right, d bottom left.
    l.cells = {QRect(cx, top, cell_w, cell_h), QRect(left, top, cell_w, cell_h),
               QRect(cx, top + cell_h, cell_w, cell_h), QRect(left, top + cell_h, cell_w, cell_h)};
    // With the fixed top and cell height this is 90 + 152 + 30 = 272, whatever the widget's size.
    l.caption_top = top + 2 * cell_h + 30;
    // Near the bottom edge, but never over the caption on a short board.
    l.value_box = QRect(0, std::max(h - 68, l.caption_top + 34), w, 35);
    if (!_shown) return l;
    for (size_t i = 0; i < 4; ++i) {
        const QString& text = _shown->entries[i];
        // The painted frame is inset by 4 on both sides, so a margin of 14 leaves 3 more pixels
        // between text and frame on either side: a cell of 85 has room for 71.
        l.entry_fonts[i] = fitted_font(text, 20, l.cells[i].width() - 14);
        l.entry_rects[i] = centred_rect(text, l.entry_fonts[i], l.cells[i]);
    }
    l.value_text = QStringLiteral("قيمة المحدد = ") + _shown->result;
    l.value_font = fitted_font(l.value_text, 20, w - 24);
    l.value_rect = centred_rect(l.value_text, l.value_font, l.value_box);
    return l;
}

QList<QRectF> DeterminantBoard::written_rects() const {
    QList<QRectF> rects;
    if (!_shown) return rects;
    const Layout l = _layout();
    for (const QRectF& r : l.entry_rects) rects << r;
    // This must match the stage at which paintEvent writes the value. The entries are painted from
    // stage 0, so they are reported without a condition.
    if (_stage >= 3) rects << l.value_rect;
    return rects;
}

QList<QRect> DeterminantBoard::cell_rects() const {
    const Layout l = _layout();
    return {l.cells.begin(), l.cells.end()};
}

// Reads the solution during the call and keeps its display texts, not the pointer. Null clears the
// board, and the stage returns to 0 so a new determinant starts without highlights.
void DeterminantBoard::set_solution(const DeterminantSolution* solution) {
    _stage = 0;
    _shown.reset();
    if (solution) {
        Shown s;
        for (size_t i = 0; i < 4; ++i) s.entries[i] = determinant_display(solution->entries[i]);
        s.result = determinant_display(solution->result);
        _shown = s;
    }
    update();
}

// The stage is a threshold, not a step: going straight to 3 shows both diagonals and the value,
// and a lower number hides them again.
void DeterminantBoard::reveal(int stage) {
    _stage = stage;
    update();
}

void DeterminantBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    paint_board_background(p, rect(), 15);

    p.setPen(QColor(palette::BLUE));
    p.setFont(board_font(18, true));
    p.drawText(QRect(12, 18, w - 24, 34), Qt::AlignCenter, QStringLiteral("سبورة المحدد المتحركة"));

    // Returning here also protects the code below, which reads _shown without testing it again.
    if (!_shown) {
        p.setPen(QColor(palette::MUTED));
        p.setFont(board_font(14, false));
        p.drawText(QRect(18, 45, w - 36, h - 45 - 18), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("أدخل عناصر المحدد ثم اختر «حل وشرح»"));
        return;
    }

    const Layout layout = _layout();
    const std::array<QRect, 4>& cells = layout.cells;
    const int cx = w / 2;
    const int top = cells[0].top();
    const int cell_w = cells[0].width();
    const int cell_h = cells[0].height();
    const int left = cx - cell_w;

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#E6ECF5")));
    // The bars stand 18 pixels outside the cells and reach 6 beyond them above and below, here
    // from 84 to 248.
    const int bar_top = top - 6, bar_bottom = top + 2 * cell_h + 6;
    p.drawRect(QRect(left - 18 - 2, bar_top, 4, bar_bottom - bar_top));
    p.drawRect(QRect(cx + cell_w + 18 - 2, bar_top, 4, bar_bottom - bar_top));

    const QColor green(palette::GREEN), gold(palette::GOLD), plain(QStringLiteral("#203254"));
    for (size_t i = 0; i < 4; ++i) {
        // Cells 0 and 3 hold أ and د, cells 1 and 2 hold ب and ج. The green border stays when
        // stage 2 adds the gold one.
        const bool main_diagonal = i == 0 || i == 3;
        QColor border = plain;
        if (main_diagonal && _stage >= 1) border = green;
        if (!main_diagonal && _stage >= 2) border = gold;
        p.setPen(QPen(border, 2));
        p.setBrush(QColor(QStringLiteral("#101D36")));
        p.drawRoundedRect(QRectF(cells[i]).adjusted(4, 4, -4, -4), 9, 9);
        p.setPen(QColor(QStringLiteral("#FFFFFF")));
        p.setFont(layout.entry_fonts[i]);
        p.drawText(cells[i], Qt::AlignCenter, math_text::isolated_math(_shown->entries[i]));
    }

    auto dashed = [&p](const QColor& c, const QRect& from, const QRect& to) {
        QPen pen(c, 3);
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(from.center(), to.center());
    };
    // The lines come after the cells because the cells' filled boxes would otherwise cover them.
    if (_stage >= 1) dashed(green, cells[0], cells[3]);
    if (_stage >= 2) dashed(gold, cells[1], cells[2]);

    const int caption_top = layout.caption_top;
    if (_stage >= 1) {
        // One caption shows at a time, replaced as the stage rises. For أ = 2, ب = 3, ج = 1, د = 4
        // the captions stand for 8, then 3, then 8 − 3 = 5; the value written below comes from the
        // solution and is not computed here.
        QString caption = QStringLiteral("القطر الرئيسي: أ × د");
        QColor colour = green;
        if (_stage == 2) {
            caption = QStringLiteral("القطر الآخر: ب × ج");
            colour = gold;
        } else if (_stage >= 3) {
            caption = QStringLiteral("نطرح: أ × د − ب × ج");
            colour = QColor(palette::PURPLE);
        }
        p.setPen(colour);
        p.setFont(board_font(15, true));
        p.drawText(QRect(0, caption_top, w, 34), Qt::AlignCenter, caption);
    }
    if (_stage >= 3) {
        p.setPen(green);
        p.setFont(layout.value_font);
        p.drawText(layout.value_box, Qt::AlignCenter, math_text::isolated_math(layout.value_text));
    }
}

}  // namespace qirvano::algebra
