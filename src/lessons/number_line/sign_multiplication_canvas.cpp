/*
 * Paints a signed multiplication in stages: a row of factor cards, then the sign-rule table, and
 * for the last two stages an equation panel with the product. configure stores the factors and
 * returns to the start stage with the timer stopped; show_stage picks a stage and restarts a
 * shared progress value at 0, which advance_frame raises to 1 on timer ticks. paintEvent reads
 * both: at the start stage progress brings in the cards, at the sign stage it brightens the lit
 * row, and later stages look the same throughout.
 */
#include "lessons/number_line/sign_multiplication_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <algorithm>

#include "lessons/number_line/board_paint.h"
#include "lessons/number_line/motion.h"

namespace qirvano::number_line {

namespace {

// Stages are compared as plain strings. A word outside these four still draws the cards and the
// fully lit table, but no equation panel.
const QString START = QStringLiteral("start");
const QString SIGN = QStringLiteral("sign");
const QString MULTIPLY = QStringLiteral("multiply");
const QString FINISH = QStringLiteral("finish");
// This is the mathematical minus, U+2212, not the ASCII hyphen; sign_token_colour compares against
// it, so a token written with "-" would get the neutral colour.
const QString MINUS = QString(QChar(0x2212));

QColor sign_token_colour(const QString& token) {
    if (token == QStringLiteral("+")) return QColor(QStringLiteral("#37D997"));
    if (token == MINUS) return QColor(QStringLiteral("#FF7185"));
    return QColor(QStringLiteral("#D8E7FA"));
}

long long product_of(const QList<int>& factors) {
    // The product is widened to long long because two int factors can exceed int; even the lowest
    // int squared is 2^62, which fits.
    long long product = 1;
    for (int f : factors) product *= f;
    return product;
}

}  // namespace

SignMultiplicationCanvas::SignMultiplicationCanvas(QWidget* parent) : QWidget(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setMinimumHeight(515);
    _timer = new QTimer(this);
    _timer->setInterval(FRAME_MS);
    connect(_timer, &QTimer::timeout, this, &SignMultiplicationCanvas::advance_frame);
}

void SignMultiplicationCanvas::configure(const QList<int>& factors) {
    // The timer stops first, so no tick left from an earlier stage moves the new progress off 0.
    // At that value card_visibility shows the first card alone.
    _timer->stop();
    _factors = factors;
    _stage = START;
    _progress = 0.0;
    update();
}

void SignMultiplicationCanvas::show_stage(const QString& stage) {
    _stage = stage;
    _progress = 0.0;
    // Starting a QTimer that already runs restarts its interval, so a stage requested in the
    // middle of another begins afresh.
    _timer->start();
    update();
}

void SignMultiplicationCanvas::stop_animation() { _timer->stop(); }

void SignMultiplicationCanvas::rest() { configure(QList<int>(_factors)); }

void SignMultiplicationCanvas::apply_key(const QVariant& key) {
    if (key.isValid()) show_stage(key.toString());
}

void SignMultiplicationCanvas::advance_frame() {
    // Steps of 0.035 reach 0.98 after 28 ticks; the 29th would overshoot to 1.015 and is capped at
    // 1, where the timer stops.
    _progress = std::min(1.0, _progress + STAGE_INCREMENT);
    if (1.0 - _progress < 1e-9) _progress = 1.0;
    if (_progress >= 1.0) _timer->stop();
    update();
}

double SignMultiplicationCanvas::card_visibility(int i) const {
    if (_stage != START) return 1.0;
    const double n = _factors.size();
    // Card i begins to show at progress (i - 1) / n and is complete at i / n, so the first is
    // there from the outset. With three cards at progress 0.5 the values are 1, 1 and 1.5 - 2 + 1
    // = 0.5.
    return std::min(1.0, std::max(0.0, _progress * n - i + 1));
}

void SignMultiplicationCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    prepare_painter(p, this);
    const int w = width();
    const int h = height();
    paint_board_frame(p, w, h);
    centred_text(p, QRectF(16, 34, w - 32, 29), QStringLiteral("نشرح الضرب بالإشارات"),
                 board_font(17, true), QColor(QStringLiteral("#4F8CFF")));
    if (_factors.isEmpty()) {
        centred_text(p, QRectF(16, h / 2.0 - 15, w - 32, 40),
                     QStringLiteral("اكتب مسألة ضرب ثم اضغط «اعرض الشرح». "), board_font(15, false),
                     QColor(QStringLiteral("#9DB2CC")));
        // Leaving here also protects the layout below, which divides by the number of factors.
        return;
    }

    const int n = _factors.size();
    const double gap = 18;
    // Cards shrink when many share the row: five on a canvas 650 wide get 540 / 5 - 18 = 90 each,
    // the row takes 5 * 90 + 4 * 18 = 522, and it starts at 64.
    const double card_w = std::min(126.0, (w - 110.0) / n - gap);
    const double card_h = 88;
    const double top = 88;
    const double row_left = (w - (n * card_w + (n - 1) * gap)) / 2.0;
    for (int i = 0; i < n; ++i) {
        const double vis = card_visibility(i);
        if (vis <= 0) continue;
        // The first factor takes the rightmost slot.
        const double x = row_left + (n - 1 - i) * (card_w + gap);
        const double cx = x + card_w / 2;
        const QColor colour(factor_colour(_factors[i]));

        QColor inner = colour;
        // Visibility scales the glow alone: at 0.5 its alpha is 55, while the card and its number
        // are painted in full as soon as visibility is above 0.
        inner.setAlpha(static_cast<int>(110 * vis));
        QColor outer = colour;
        outer.setAlpha(0);
        QRadialGradient gradient(QPointF(cx, top + 40), 58);
        gradient.setColorAt(0.0, inner);
        gradient.setColorAt(1.0, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QPointF(cx, top + 42), 56, 56);

        p.setPen(QPen(colour, 3));
        p.setBrush(QColor(QStringLiteral("#152644")));
        p.drawRoundedRect(QRectF(x, top, card_w, card_h), 14, 14);
        _draw_signed_value(p, QRectF(x, top + 8, card_w, 45), _factors[i]);

        // The next factor stands to the left, so the "×" goes into the gap on this card's left
        // side; the last card has none.
        if (i + 1 < n)
            centred_text(p, QRectF(x - gap, top + 22, gap, 38), QStringLiteral("×"),
                         board_font(22, true), QColor(QStringLiteral("#B8CBE5")));
    }

    if (_stage == START) return;
    const int first = _factors.value(0);
    const int second = n > 1 ? _factors.value(1) : 0;
    // The table compares two signs, so the first two factors choose its row, but a zero anywhere
    // in the list turns the highlight off.
    const bool no_zero =
        std::none_of(_factors.begin(), _factors.end(), [](int f) { return f == 0; });
    // The highlight grows with progress during the sign stage and stays at full strength in the
    // stages after it.
    _sign_rule_table(p, 190, 154, first, second, no_zero, _stage == SIGN ? _progress : 1.0);
    if (_stage == MULTIPLY) _equation_panel(p, 358, 108, QStringLiteral("ناتج الضرب"), false);
    if (_stage == FINISH) _equation_panel(p, 358, 108, QStringLiteral("الحل النهائي"), true);
}

void SignMultiplicationCanvas::_draw_signed_value(QPainter& p, const QRectF& band,
                                                  int value) const {
    const QFont font = board_font(25, true);
    const QFontMetricsF metrics(font);
    // The value is widened before it is negated, since the lowest int has no positive counterpart
    // in int.
    const QString digits = QString::number(value < 0 ? -static_cast<long long>(value) : value);
    const QString sign = value < 0 ? MINUS : value > 0 ? QStringLiteral("+") : QString();
    const double digits_w = metrics.horizontalAdvance(digits);
    // The width includes a 3-pixel gap, taken off again when the sign is drawn. Digits 28 wide and
    // a sign 14 wide occupy 45 and are centred as one block. Drawing them in separate boxes keeps
    // bidirectional text layout from moving the sign.
    const double sign_w = sign.isEmpty() ? 0 : metrics.horizontalAdvance(sign) + 3;
    const double x = band.center().x() - (digits_w + sign_w) / 2;
    p.setFont(font);
    p.setPen(QColor(QStringLiteral("#F2F8FF")));
    p.drawText(QRectF(x, band.top(), digits_w, band.height()), Qt::AlignCenter, digits);
    if (!sign.isEmpty()) {
        p.setPen(QColor(factor_colour(value)));
        p.drawText(QRectF(x + digits_w + 3, band.top(), sign_w - 3, band.height()), Qt::AlignCenter,
                   sign);
    }
}

void SignMultiplicationCanvas::_draw_coloured_equation(QPainter& p,
                                                       const QList<ColouredToken>& tokens,
                                                       double top, double height, const QFont& font,
                                                       double gap) const {
    const QFontMetricsF metrics(font);
    // There is one gap fewer than there are tokens; the max keeps an empty list from giving a
    // negative width.
    double total = gap * std::max<qsizetype>(0, tokens.size() - 1);
    QList<double> widths;
    for (const ColouredToken& t : tokens) {
        widths << metrics.horizontalAdvance(t.text);
        total += widths.last();
    }
    // The first token stands rightmost; the line is centred on the canvas.
    double cursor = (width() + total) / 2;
    p.setFont(font);
    // The cursor holds the right edge still free. Widths 20 and 10 with gap 7 total 37, so on a
    // canvas 437 wide it starts at 237: the first token covers 217 to 237 and the second 200 to
    // 210.
    for (int i = 0; i < tokens.size(); ++i) {
        cursor -= widths[i];
        p.setPen(QColor(tokens[i].colour));
        p.drawText(QRectF(cursor, top, widths[i], height), Qt::AlignCenter, tokens[i].text);
        cursor -= gap;
    }
}

void SignMultiplicationCanvas::_sign_rule_table(QPainter& p, double top, double height, int first,
                                                int second, bool highlight, double pulse) const {
    const double panel_w = std::min(width() - 80.0, 590.0);
    const double panel_x = (width() - panel_w) / 2;
    const QColor cyan(QStringLiteral("#55C8FF"));
    p.setPen(QPen(cyan, 2.5));
    p.setBrush(QColor(QStringLiteral("#122340")));
    p.drawRoundedRect(QRectF(panel_x, top, panel_w, height), 16, 16);
    centred_text(p, QRectF(panel_x, top + 8, panel_w, 28), QStringLiteral("قاعدة ضرب الإشارات"),
                 board_font(18, true), cyan);

    const QString plus = QStringLiteral("+");
    // The row order has to match the indices returned by sign_rule_row; reordering one without the
    // other would light the wrong rule.
    const QString rows[4][3] = {
        {plus, plus, plus}, {MINUS, MINUS, plus}, {plus, MINUS, MINUS}, {MINUS, plus, MINUS}};
    // A factor below zero gives "−", any other "+".
    const int active = highlight ? sign_rule_row(first < 0 ? -1 : 1, second < 0 ? -1 : 1) : -1;
    const double row_w = std::min(345.0, panel_w - 40);
    const double row_x = (width() - row_w) / 2;
    const QFont font = board_font(17, true);
    for (int k = 0; k < 4; ++k) {
        const QRectF row(row_x, top + 41 + 27 * k, row_w, 25);
        // Without a highlight active is -1, which matches no row. As pulse goes from 0 to 1 the
        // lit border grows from 1.5 to 3 and the fill alpha from 75 to 205.
        if (k == active) {
            p.setPen(QPen(QColor(QStringLiteral("#55D7FF")), 1.5 + 1.5 * pulse));
            p.setBrush(rgba(30, 104, 128, static_cast<int>(75 + 130 * pulse)));
        } else {
            p.setPen(QPen(QColor(QStringLiteral("#2A4269")), 1.5));
            p.setBrush(QColor(QStringLiteral("#162846")));
        }
        p.drawRoundedRect(row, 7, 7);
        QList<ColouredToken> tokens;
        // Tokens carry their colour as text, so the QColor is turned into its "#rrggbb" name here
        // and parsed again when drawn.
        for (const QString& t :
             {rows[k][0], QStringLiteral("×"), rows[k][1], QStringLiteral("="), rows[k][2]})
            tokens << ColouredToken{t, sign_token_colour(t).name()};
        _draw_coloured_equation(p, tokens, row.top(), row.height(), font, 14);
    }
}

void SignMultiplicationCanvas::_equation_panel(QPainter& p, double top, double height,
                                               const QString& heading, bool large) const {
    // The product is needed here for the colour of the frame and heading; the tokens multiply the
    // same list themselves, so the figure shown and its colour agree.
    const long long product = product_of(_factors);
    const QColor colour(factor_colour(product));
    const double panel_w = std::min(width() - 80.0, 650.0);
    const double panel_x = (width() - panel_w) / 2;
    p.setPen(QPen(colour, 2.5));
    p.setBrush(QColor(QStringLiteral("#122340")));
    p.drawRoundedRect(QRectF(panel_x, top, panel_w, height), 16, 16);
    centred_text(p, QRectF(panel_x, top + 12, panel_w, 28), heading, board_font(18, true), colour);
    _draw_coloured_equation(p, coloured_equation_tokens(_factors), top + 50, 38,
                            board_font(large ? 27 : 22, true), 7);
}

}  // namespace qirvano::number_line
