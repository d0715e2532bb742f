// Shared widgets and the board's painted layers: text cutting, rows, tiles, strip layout,
// pulse looks and colour reading.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "core/errors.h"
#include "ui/board_fx.h"
#include "ui/themes.h"
#include "ui/widgets.h"

#include "../support/drawn_text.h"

using namespace qirvano;

namespace {

// The card painted layer by layer straight onto the picture, as it looked before its
// layers were kept: the kept layers must give the same picture at every pulse.
QImage card_drawn_directly(QSize size, QColor accent, double pulse) {
    // The same pixel format is used for the rendered board, so a difference between the two
    // pictures comes from the drawing and not from a conversion.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is inset by one pixel on each side: a 640 by 420 picture gives a card from (1, 1)
    // that is 638 wide and 418 high. The fractions below are taken from this inner width, not from
    // the picture.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    const double w = r.width();
    const BoardPulseLook look = board_pulse_look(pulse);
    QPainterPath shape;
    shape.addRoundedRect(r, 20, 20);
    // Set before the first fill, so that the background, grid and all three glows stay inside the
    // rounded shape.
    p.setClipPath(shape);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0.0, QColor(BG_TOP));
    bg.setColorAt(0.45, QColor(BG_MID));
    bg.setColorAt(1.0, QColor(BG_BOT));
    p.fillRect(r, bg);
    p.setPen(QPen(_col(QString(GRID), 34), 1));
    // The first line lies one whole step in from the edge, at 1 + 44 = 45, and the loop stops
    // short of the right edge, so no grid line falls on the border. Flooring keeps the lines on
    // whole coordinates when the card starts on a fraction.
    for (double x = r.left() + 44; x < r.right(); x += 44)
        p.drawLine(QLineF(std::floor(x), std::floor(r.top()), std::floor(x), std::floor(r.bottom())));
    for (double y = r.top() + 44; y < r.bottom(); y += 44)
        p.drawLine(QLineF(std::floor(r.left()), std::floor(y), std::floor(r.right()), std::floor(y)));
    // Centred on the top edge, 18 percent in from the left. The position is fixed and only the
    // strength follows the pulse, through glow_alpha.
    QRadialGradient glow(QPointF(r.left() + 0.18 * w, r.top()), 0.55 * w);
    glow.setColorAt(0.0, _col(accent, look.glow_alpha));
    glow.setColorAt(1.0, _col(accent, 0));
    p.fillRect(r, glow);
    // The sweep's middle travels from 16 to 84 percent of the width as the pulse goes from 0 to 1.
    // On a 638 wide card that is from about 103 to about 537, and the gradient reaches 140 to
    // either side of it.
    const double s = r.left() + w * (0.16 + 0.68 * pulse);
    QLinearGradient sweep(QPointF(s - 0.22 * w, r.top()), QPointF(s + 0.22 * w, r.bottom()));
    sweep.setColorAt(0.0, _col(accent, 0));
    sweep.setColorAt(0.48, _col(accent, look.sweep_alpha));
    sweep.setColorAt(1.0, _col(accent, 0));
    p.fillRect(r, sweep);
    // Does not depend on the pulse, yet it is painted after the two layers that do. The order
    // counts because the layers are translucent: swapping them changes the blended colours
    // slightly.
    QRadialGradient corner(r.bottomRight(), 0.5 * w);
    corner.setColorAt(0.0, _col(QString("#2A4A8A"), 40));
    corner.setColorAt(1.0, _col(QString("#2A4A8A"), 0));
    p.fillRect(r, corner);
    return image;
}

// The largest difference of one colour channel over the card, away from its rounded corners
// and its border.
int card_difference(const QImage& a, const QImage& b) {
    // The margin of 24 clears the corner radius of 20 plus the inset of 1. The reference picture
    // has no border, so comparing closer to the edge would report differences that are not errors.
    // Both pictures must be the same size; with 48 pixels or fewer on a side nothing is compared
    // and the result is 0.
    int worst = 0;
    for (int y = 24; y < a.height() - 24; ++y)
        for (int x = 24; x < a.width() - 24; ++x) {
            const QColor c = a.pixelColor(x, y), d = b.pixelColor(x, y);
            worst = std::max({worst, std::abs(c.red() - d.red()), std::abs(c.green() - d.green()),
                              std::abs(c.blue() - d.blue())});
        }
    return worst;
}

}  // namespace

// Widgets are tested mostly without being shown, by reading their state, style sheets and signals.
// Geometry and pulse looks are plain functions checked against numbers, and the board is compared
// pixel by pixel with card_drawn_directly.
class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    // The width is the number of characters kept, and the ellipsis comes on top of it: 61 letters
    // at width 60 give 60 letters plus the ellipsis, 61 characters in all.
    void elide_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exactly 60 kept") << QString(60, 'a') << 60 << QString(60, 'a');
        QTest::newRow("61 cut to 60 and ellipsis")
            << QString(61, 'a') << 60 << QString(60, 'a') + "…";
        QTest::newRow("default width 90") << QString(91, 'b') << 90 << QString(90, 'b') + "…";
        // These mathematical letters take two UTF-16 units each, so the text has a QString length
        // of 6 but counts as 3 and fits. Cutting by units in the next row would split a letter in
        // half.
        QTest::newRow("characters not units") << QString("𝒂𝒃𝒄") << 3 << QString("𝒂𝒃𝒄");
        QTest::newRow("cut between characters") << QString("𝒂𝒃𝒄") << 2 << QString("𝒂𝒃…");
    }
    void elide() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(_elide(text, width), expected);
    }

    // Without a title no label is made at all, so title_label may be null and callers have to
    // check it. With one, the label takes a place in the layout: title, added label and nested row
    // make 3, the row counting as one item.
    void card_title() {
        Card plain;
        QVERIFY(!plain.title_label());
        QCOMPARE(plain.findChildren<QLabel*>().size(), 0);
        Card titled("العنوان");
        QCOMPARE(titled.title_label()->objectName(), QString("CardTitle"));
        QCOMPARE(titled.objectName(), QString("Card"));
        titled.add(new QLabel("x"));
        titled.add(new QHBoxLayout);
        QCOMPARE(titled.layout()->count(), 3);
    }

    void timeline_rows_and_selection() {
        TimelineList t;
        QSignalSpy clicked(&t, &TimelineList::step_clicked);
        t.select(0);  // before any rows: nothing to draw, nothing breaks
        // A step is its number, its text and an optional colour. The second one leaves the colour
        // out and gets the default blue, which is checked below.
        t.set_steps({{4, QString(70, 'x'), "#FF0000"}, {7, "second"}});
        QCOMPARE(t.items().size(), 2);
        QCOMPARE(t.list()->count(), 2);
        // A long step is shown whole, to be read on the row itself.
        QCOMPARE(test_support::read_as_shown(t.items()[0]->text_label()->text()), QString(70, 'x'));
        QCOMPARE(t.items()[1]->accent, QString("#4F8CFF"));
        QCOMPARE(t.items()[1]->number_label()->text(), QString("7"));
        // Selection shows as a 3 pixel border in the row's own accent, against 1 pixel on the
        // others.
        t.select(1);
        QVERIFY(t.items()[1]->styleSheet().contains("3px solid #4F8CFF"));
        QVERIFY(t.items()[0]->styleSheet().contains("1px solid #FF0000"));
        // A position past the last row is accepted and leaves no row marked. It is remembered, as
        // the last check shows: neither the click nor emptying the list changes it.
        t.select(5);
        for (StepItem* item : t.items()) QVERIFY(item->styleSheet().contains("1px solid"));
        // A row answers to the right button as well, unlike LessonCard, which ignores it.
        QTest::mouseClick(t.items()[1], Qt::RightButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), 7);  // the step number, not the position
        t.set_steps({});
        QCOMPARE(t.list()->count(), 0);
        QCOMPARE(t.selected(), 5);
    }

    // Under the application style sheet (which pads list items) a row must still get the
    // whole height it asks for, or its number badge is cut off.
    void timeline_rows_keep_their_height() {
        // The sheet is set before the list exists so that the rows are measured with its padding.
        // It belongs to the application, so it is cleared again at the end for the slots that
        // follow.
        qApp->setStyleSheet(build_qss());
        TimelineList list;
        list.resize(600, 800);
        list.show();
        list.set_steps({{1, QStringLiteral("نطرح 3 من الطرفين.")},
                        {2, QStringLiteral("نبسّط الطرف الذي فيه س، فتتحول المعادلة إلى 2*س = "
                                           "11 - 3 ثم نكمل الشرح في سطر ثانٍ طويل")}});
        // Showing and filling the list only queues layout work. Without handling the events here
        // the rows could still have the heights they were created with.
        QApplication::processEvents();
        const auto rows = list.findChildren<StepItem*>();
        // Guards the loop below, which would pass without checking anything if no row were found.
        QCOMPARE(rows.size(), 2);
        for (StepItem* row : rows) QVERIFY(row->height() >= row->minimumSizeHint().height());
        qApp->setStyleSheet(QString());
    }

    void lesson_card_data() {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("desc_shown");
        QTest::addColumn<QString>("order");
        // A description made of blanks counts as none. The order label shows an arrow for 0 and
        // pads to two digits otherwise, so 7 becomes 07 and 27 stays.
        QTest::newRow("blank description hidden, zero arrow") << "   " << 0 << false << "↙";
        QTest::newRow("description shown, two digits") << "شرح" << 7 << true << "07";
        QTest::newRow("two digit number") << "" << 27 << false << "27";
    }
    void lesson_card() {
        QFETCH(QString, desc);
        QFETCH(int, number);
        QFETCH(bool, desc_shown);
        QFETCH(QString, order);
        LessonCard card("📐", "الدرس", desc, "#4FC3F7", number);
        // isHidden tells whether the label itself was hidden. isVisible would be false in every
        // row, because the card is not on screen.
        QCOMPARE(card.desc_label()->isHidden(), !desc_shown);
        QCOMPARE(card.order_label()->text(), order);
        // The accent #4FC3F7 written as decimal channels: 4F is 79, C3 is 195 and F7 is 247.
        QVERIFY(card.styleSheet().contains("rgba(79,195,247,0.38)"));
    }

    void lesson_card_clicks() {
        LessonCard card("📐", "الدرس");
        // The size fixes what counts as inside: x = 10 is on the card, while the release at x =
        // 400 is 100 past its right edge. A click needs a left press and a release that is still
        // over the card.
        card.resize(300, 110);
        QSignalSpy clicked(&card, &LessonCard::clicked);
        QTest::mouseClick(&card, Qt::RightButton);
        QCOMPARE(clicked.size(), 0);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(400, 10));  // pointer left the card
        QCOMPARE(clicked.size(), 0);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), QString("الدرس"));
        // The accent has to be given as hex digits. A colour name is refused with an exception,
        // where _col would quietly fall back to the default blue.
        QVERIFY_THROWS_EXCEPTION(ValueError, LessonCard("x", "y", "", "blue"));
    }

    void chip_info_icon() {
        Chip chip("جاهز");
        QVERIFY(chip.styleSheet().contains("#3DDC8422"));
        InfoRow row("النوع", "algebra");
        QVERIFY(row.value_label()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The value comes first in the layout, before its caption, so code that walks the row by
        // position must not expect the caption at 0.
        QCOMPARE(row.layout()->itemAt(0)->widget(), row.value_label());
        IconButton icon("⚙", "الإعدادات");
        QCOMPARE(icon.size(), QSize(40, 40));
        QCOMPARE(icon.toolTip(), QString("الإعدادات"));
    }

    // Text that is no colour, or an invalid QColor, turns into the default blue instead of
    // failing. The alpha is held to 0..255 and still applies to the fallback, as the last line
    // shows with 10.
    void colour_reading() {
        QCOMPARE(_col(QString("not a colour")), QColor("#4F8CFF"));
        QCOMPARE(_col(QString("#102030"), 300).alpha(), 255);
        QCOMPARE(_col(QString("#102030"), -5).alpha(), 0);
        QCOMPARE(_col(QColor(), 10), QColor(0x4F, 0x8C, 0xFF, 10));
    }

    // The two ends of the pulse are pinned: glow 44 to 90, border 110 to 180, dots 150 to 220 and
    // dot radius 2.4 to 3.9. Values in between are not checked here.
    void pulse_looks() {
        const BoardPulseLook rest = board_pulse_look(0.0);
        QCOMPARE(rest.glow_alpha, 44);
        QCOMPARE(rest.border_alpha, 110);
        QCOMPARE(rest.dot_alpha, 150);
        QCOMPARE(rest.dot_radius, 2.4);
        const BoardPulseLook peak = board_pulse_look(1.0);
        QCOMPARE(peak.glow_alpha, 90);
        QCOMPARE(peak.border_alpha, 180);
        QCOMPARE(peak.dot_alpha, 220);
        QCOMPARE(peak.dot_radius, 3.9);
    }

    void board_pulse_state() {
        AnimatedBoard board;
        QCOMPARE(board.accent(), QColor("#4F8CFF"));
        board.set_accent(QString("garbage"));
        QCOMPARE(board.accent(), QColor("#4F8CFF"));
        // The animation value is half the pulse on the way up: 0.25 gives 0.5, and 0.5 gives the
        // full 1.0. Tests that want a given pulse therefore pass half of it.
        board._on_pulse_value(0.25);
        QCOMPARE(board.pulse(), 0.5);
        // A value that is not a number is dropped and the previous pulse stays, so it cannot reach
        // the gradient positions.
        board._on_pulse_value(QVariant(QString("nan")));
        QCOMPARE(board.pulse(), 0.5);
        board.start_pulse();
        QVERIFY(board.pulsing());
        // Stopping also returns the pulse to 0, so the board is left in its resting look and not
        // frozen halfway.
        board.stop_pulse();
        QVERIFY(!board.pulsing());
        QCOMPARE(board.pulse(), 0.0);
    }

    void board_keeps_its_still_layers_data() {
        QTest::addColumn<double>("pulse");
        QTest::newRow("at rest") << 0.0;
        QTest::newRow("a quarter") << 0.25;
        QTest::newRow("at its brightest") << 1.0;
    }
    void board_keeps_its_still_layers() {
        QFETCH(double, pulse);
        AnimatedBoard board;
        board.resize(640, 420);
        board.set_accent(QString("#FF5D73"));
        auto frame = [&] {
            QImage image(board.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            // Only DrawChildren is passed, which leaves out the window background. Otherwise the
            // area around the card would be filled, while the reference picture is transparent
            // there.
            board.render(&p, {}, {}, QWidget::DrawChildren);
            return image;
        };
        // The pulse runs: every frame shows the card as drawn layer by layer, and the still
        // layers are drawn once.
        for (const double v : {0.1, 0.3, 0.45}) {
            board._on_pulse_value(v / 2.0);
            QVERIFY(card_difference(frame(), card_drawn_directly(board.size(), board.accent(),
                                                                 board.pulse())) <= 3);
        }
        board._on_pulse_value(pulse / 2.0);
        const QImage shown = frame();
        QVERIFY2(card_difference(shown, card_drawn_directly(board.size(), board.accent(),
                                                            pulse)) <= 3,
                 qPrintable(QString::number(card_difference(
                     shown, card_drawn_directly(board.size(), board.accent(), pulse)))));
        // Four frames at different pulses have cost one build. The resize and the accent set
        // before the first frame cost none, so the layers are built when drawn, not when a
        // property changes.
        QCOMPARE(board.layer_builds(), 1);
        // A new size or a new accent draws them again, once.
        board.resize(700, 420);
        // Two frames after one resize: the first rebuilds the layers, the second must reuse them,
        // so the count goes up by one.
        frame();
        frame();
        QCOMPARE(board.layer_builds(), 2);
        board.set_accent(QString("#69F0AE"));
        frame();
        QCOMPARE(board.layer_builds(), 3);
        QVERIFY(card_difference(frame(), card_drawn_directly(board.size(), board.accent(),
                                                             pulse)) <= 3);
    }

    void strip_geometry_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("first_left");
        // A lone pill sits in the middle: 212 / 2 - 22 / 2 = 95. The gap is still reported,
        // although there is nothing to separate.
        QTest::newRow("one pill centred") << 212 << 1 << 22.0 << 18.0 << 95.0;
        // Three pills and two gaps take 3 * 22 + 2 * 18 = 102. Centred on 206 they end at 257, so
        // the first pill, the rightmost, starts at 257 - 22 = 235.
        QTest::newRow("wide gap capped at 18") << 412 << 3 << 22.0 << 18.0 << 235.0;
        // With 6 kept free on either side 100 remain. Five gaps of 4 leave 80 for six pills, 13.33
        // each, and the first starts at 106 - 13.33 = 92.67.
        QTest::newRow("narrow shrinks with gap 4")
            << 112 << 6 << 13.333333333333334 << 4.0 << 92.66666666666667;
        // Here only (50 - 20) / 6 = 5 would fit, so the size is held at 10 and the row is wider
        // than the strip. The first pill still ends 6 short of the right edge, at 56, so the start
        // of the lesson stays in view.
        QTest::newRow("never below 10") << 62 << 6 << 10.0 << 4.0 << 46.0;
    }
    void strip_geometry() {
        QFETCH(int, width);
        QFETCH(int, n);
        QFETCH(double, d);
        QFETCH(double, gap);
        QFETCH(double, first_left);
        // The name has to be qualified: inside the class it would mean this test slot, which hides
        // the free function.
        const StripGeometry g = qirvano::strip_geometry(width, n);
        QCOMPARE(g.d, d);
        QCOMPARE(g.gap, gap);
        // Checked before first() is called, which must not be used on an empty list.
        QCOMPARE(g.lefts.size(), n);
        QCOMPARE(g.lefts.first(), first_left);
        for (int i = 1; i < n; ++i) QVERIFY(g.lefts[i] < g.lefts[i - 1]);  // right to left
        QVERIFY(qirvano::strip_geometry(width, 0).lefts.isEmpty());
    }

    void strip_current_slides_once() {
        StepStrip strip;
        strip.set_steps({{"1", "#FF0000"}, {"2", "#00FF00"}});
        // A marker of -1 means that no step is current. Setting steps does not choose one.
        QCOMPARE(strip.marker(), -1.0);
        strip.set_current(1);
        QVERIFY(strip.sliding());
        strip._on_slide_value(0.4);
        // Asking again for the step that is already current must not restart the slide, or
        // repeated updates would keep throwing the marker back.
        strip.set_current(1);  // already current: the slide keeps its place
        QCOMPARE(strip.marker(), 0.4);
        // Emptying the strip forgets the current step, whereas TimelineList keeps its selection.
        // The height stays 38 even with nothing to show.
        strip.set_steps({});
        QCOMPARE(strip.current(), -1);
        QCOMPARE(strip.height(), 38);
    }
};

// The widgets and the pictures drawn here need an application object, which this macro creates
// before the slots run.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
