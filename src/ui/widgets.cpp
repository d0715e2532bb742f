/*
 * Builds the small reusable widgets of the window: cards, timeline rows, buttons, chips and
 * key-value rows. Most of their look comes from style sheets, either through object names that the
 * application sheet addresses or through sheets set here on single widgets. TimelineList owns the
 * most involved flow: set_steps creates one StepItem per row, _fit_rows gives each the height its
 * wrapped text needs, a resize of the viewport repeats that, and select marks one row. Clicks
 * travel outward as signals, carrying a step number from the timeline and a title from a lesson
 * card.
 */
#include "ui/widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "core/errors.h"
#include "core/text_helpers.h"
#include "ui/stacked_limits.h"
#include "ui/themes.h"
#include "utils/math_text.h"

namespace qirvano {

namespace {

// A label in a box of fixed size: its size is the box, so laying it out needs no measuring of
// its text. For a colour emoji every measuring decodes the glyph's whole picture again.
class FixedBoxLabel : public QLabel {
public:
    FixedBoxLabel(const QString& text, QSize box, QWidget* parent) : QLabel(text, parent) {
        // Fixing the size sets the minimum and the maximum to the box, which is why both hints
        // below can simply return minimumSize().
        setFixedSize(box);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

}  // namespace

// The ellipsis comes on top of the width: "abcde" at width 3 gives "abc…", four characters in all.
QString _elide(const QString& text, int width) {
    if (text::cp_length(text) <= width) return text;
    return text::cp_mid(text, 0, width) + QStringLiteral("…");
}

// Puts a zero-width space into unbroken runs so that word wrap has somewhere to break. With run 3,
// "abcdefg" breaks after "c" and after "f". run must be at least 1, since it is also a divisor
// here.
QString breakable(const QString& text, int run) {
    QString out;
    // At most one break is added per run characters, so this reserve covers the longest possible
    // result.
    out.reserve(text.size() + text.size() / run);
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        out += c;
        // A space or an existing zero-width space already lets the line break, so the count starts
        // afresh after it.
        if (c.isSpace() || c == QChar(0x200B)) {
            length = 0;
            continue;
        }
        // A surrogate pair is one character; the break never falls between its halves.
        if (c.isHighSurrogate()) continue;
        // No break is added at the end of the text or ahead of a space, where it would serve
        // nothing: "abcdef" with run 3 gets one break, not two. A surrogate pair is counted once,
        // at its second half.
        if (++length >= run && i + 1 < text.size() && !text[i + 1].isSpace()) {
            out += QChar(0x200B);
            length = 0;
        }
    }
    return out;
}

Card::Card(const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    if (!title.isEmpty()) {
        _title = new QLabel(title, this);
        _title->setObjectName(QStringLiteral("CardTitle"));
        // AlignAbsolute keeps the text at the physical right; without it Qt would mirror
        // AlignRight to the left in a right-to-left layout.
        _title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        column->addWidget(_title);
    }
}

void Card::add(QWidget* widget) { layout()->addWidget(widget); }

// QLayout itself has no addLayout. The cast holds because the constructor installs a QVBoxLayout,
// so replacing that layout with another kind would break this method.
void Card::add(QLayout* inner) { static_cast<QVBoxLayout*>(layout())->addLayout(inner); }

// The text takes the spare width through its stretch of 1, and the number badge follows it at the
// end of the row. index is what a click reports, and accent is what TimelineList::select later
// uses for the frame.
StepItem::StepItem(int index_, const QString& text, const QString& color, QWidget* parent)
    : QFrame(parent), index(index_), accent(color) {
    setObjectName(QStringLiteral("StepItem"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->addStretch();
    // A step is read whole: a long one wraps onto further lines, however long its unbroken
    // runs, and its row grows to hold them (TimelineList sizes rows by their width).
    _text = new QLabel(this);
    // The breaks go in last, so that isolated_math receives the text without zero-width spaces
    // inside its formulas.
    set_label_text(_text, breakable(math_text::isolated_math(text)));
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    _text->setMinimumHeight(24);
    row->addWidget(_text, 1);
    _number = new QLabel(QString::number(index), this);
    _number->setAlignment(Qt::AlignCenter);
    // The side of 30 and the 15px radius in the sheet below belong together: half the side makes
    // the badge a circle.
    _number->setFixedSize(30, 30);
    _number->setStyleSheet(QStringLiteral("border-radius: 15px; background: %1; color: #07101F; "
                                          "font-weight: 800; font-size: 14px;")
                               .arg(color));
    row->addWidget(_number);
}

void StepItem::mousePressEvent(QMouseEvent* event) {
    // Directly connected slots run before the base handler, so they must not delete this item on
    // the spot.
    emit clicked(index);
    QFrame::mousePressEvent(event);
}

TimelineList::TimelineList(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _list = new QListWidget(this);
    _list->setFocusPolicy(Qt::NoFocus);
    // The row being played is marked by its own frame; the list's selection would mark a
    // second one.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSpacing(2);
    _list->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; border: none; }"
        // Each row frame has its own padding; the application's list item padding would
        // squeeze the row inside its size hint and clip the number badge.
        "QListWidget::item { padding: 0px; }"
        "QScrollBar:vertical { width: 8px; background: transparent; }"
        "QScrollBar::handle:vertical { background: #2A4070; border-radius: 4px; min-height: 26px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; "
        "}"));
    column->addWidget(_list);
    // A wrapped step is as tall as the width the list gives it: rows are sized again
    // whenever that width changes.
    _list->viewport()->installEventFilter(this);
}

bool TimelineList::eventFilter(QObject* watched, QEvent* event) {
    // Only the viewport's resize matters here, and it is not swallowed: the event goes on to the
    // base class and the viewport still handles it. By then the viewport already has its new
    // width.
    if (watched == _list->viewport() && event->type() == QEvent::Resize) _fit_rows();
    return QWidget::eventFilter(watched, event);
}

// The usable width is the viewport less the list's spacing on both sides: 304px with a spacing of
// 2 leaves 300px. Each row then gets the larger of its plain hint and the height its text needs at
// that width; with no usable width yet, the hint alone decides.
void TimelineList::_fit_rows() {
    const int width = _list->viewport()->width() - 2 * _list->spacing();
    // Row i of the list belongs to _items[i]. Checking both lengths keeps a call during a rebuild
    // in set_steps within bounds, as the list is emptied and filled a step ahead of _items.
    for (int i = 0; i < _items.size() && i < _list->count(); ++i) {
        StepItem* item = _items[i];
        const QSize hint = item->sizeHint();
        const int height = width > 0 && item->hasHeightForWidth()
                               ? std::max(hint.height(), item->heightForWidth(width))
                               : hint.height();
        const QSize size(std::max(width, 0), height);
        // Setting a hint makes the list lay itself out again, which can resize the viewport and
        // lead back here, so unchanged sizes are skipped.
        if (_list->item(i)->sizeHint() != size) _list->item(i)->setSizeHint(size);
    }
}

// Replaces all rows. The list owns the item widgets and _items only points at them, so both are
// cleared together. New rows carry no frame from select until it is called again.
void TimelineList::set_steps(const QList<TimelineRow>& rows) {
    _list->clear();
    _items.clear();
    for (const TimelineRow& r : rows) {
        auto* item = new StepItem(r.step, r.text, r.color);
        // Creating the entry with the list as parent also appends it, which keeps the list in the
        // order of _items.
        auto* entry = new QListWidgetItem(_list);
        _list->setItemWidget(entry, item);
        // The style sheet's padding only counts once the row sits in the list and is polished;
        // a hint taken before that is too short and clips the number badge.
        item->ensurePolished();
        entry->setSizeHint(item->sizeHint());
        // The forwarded number is the row's step value, whereas select expects a position in the
        // list; the two need not be equal.
        connect(item, &StepItem::clicked, this, &TimelineList::step_clicked);
        _items.append(item);
    }
    _fit_rows();
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// A position outside the list, such as -1, scrolls nowhere and leaves each row with the thin
// frame.
void TimelineList::select(int position) {
    _selected = position;
    // The row being played stays in sight.
    if (position >= 0 && position < _list->count())
        _list->scrollToItem(_list->item(position), QAbstractItemView::EnsureVisible);
    // Each row is styled again, not just the new one, because the row marked before has to lose
    // its thick frame.
    for (int i = 0; i < _items.size(); ++i) {
        StepItem* item = _items[i];
        // By object name: a type selector would have to spell the namespace ("qirvano--StepItem")
        // and "StepItem" alone never matches.
        item->setStyleSheet(
            i == position ? QStringLiteral("#StepItem { background: #16233C; border: 3px solid %1; "
                                           "border-radius: 12px; }")
                                .arg(item->accent)
                          : QStringLiteral("#StepItem { background: #121A2E; border: 1px solid %1; "
                                           "border-radius: 12px; }")
                                .arg(item->accent));
    }
}

IconButton::IconButton(const QString& text, const QString& tooltip, QWidget* parent)
    : QPushButton(text, parent) {
    // The 20px radius in the sheet is half of this side and makes the button round; change them
    // together.
    setFixedSize(40, 40);
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "QPushButton { border: none; border-radius: 20px; background: #232C3F; font-size: 16px; }"
        "QPushButton:hover { background: #2E3A4F; }"
        "QPushButton:pressed { background: #4F8CFF; }"));
}

Chip::Chip(const QString& text, const QString& color, QWidget* parent) : QFrame(parent) {
    setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %2; "
                                 "border-radius: 8px;")
                      .arg(color + QStringLiteral("22"), color));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->addStretch();
    _label = new QLabel(text, this);
    _label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(color));
    _label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    row->addWidget(_label);
}

InfoRow::InfoRow(const QString& key, const QString& value, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    // The value can hold zero-width spaces from breakable, and since it is selectable, text copied
    // from it may contain them.
    _value = new QLabel(breakable(math_text::isolated_math(value)), this);
    _value->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _value->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    _value->setWordWrap(true);
    _value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(_value, 1);
    _key = new QLabel(key, this);
    _key->setStyleSheet(QStringLiteral("color: #8FA3BD;"));
    _key->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    row->addWidget(_key);
}

LessonCard::LessonCard(const QString& emoji, const QString& title_, const QString& desc,
                       const QString& accent, int number, QWidget* parent)
    : QFrame(parent), title(title_) {
    static const QRegularExpression hex6(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // This is stricter than hex_to_rgb, which also accepts digits without "#": the accent is
    // pasted unchanged into the style sheets below, where the sign is required.
    if (!hex6.match(accent).hasMatch())
        throw ValueError(QStringLiteral("invalid accent colour: ") + accent);
    const auto rgb = hex_to_rgb(accent);
    const QString rgbs = QStringLiteral("%1,%2,%3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
    // The alpha is passed as text and pasted in as written: accent "#00D9FF" with "0.18" gives
    // "rgba(0,217,255,0.18)".
    auto rgba = [&](const char* alpha) {
        return QStringLiteral("rgba(%1,%2)").arg(rgbs, QLatin1String(alpha));
    };

    setObjectName(QStringLiteral("LessonCard"));
    setCursor(Qt::PointingHandCursor);
    // With the Fixed vertical policy the card takes the height its content asks for, held between
    // these two limits, so a long description cannot stretch it.
    setMinimumHeight(108);
    setMaximumHeight(118);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 13, 16, 13);
    row->setSpacing(12);

    _icon = new FixedBoxLabel(emoji, QSize(54, 54), this);
    _icon->setAlignment(Qt::AlignCenter);
    _icon->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; "
                                        "border-radius: 16px; font-size: 25px;")
                             .arg(rgba("0.18"), rgba("0.68")));
    row->addWidget(_icon);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("LessonCardTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setStyleSheet(QStringLiteral("color:#F7FBFF; font-size:17px; font-weight:800;"));
    column->addWidget(_title);
    _desc = new QLabel(desc, this);
    _desc->setObjectName(QStringLiteral("LessonCardDesc"));
    _desc->setWordWrap(true);
    _desc->setAlignment(Qt::AlignCenter);
    _desc->setStyleSheet(QStringLiteral("color:#AFC4E0; font-size:13px;"));
    // A hidden label takes no room in the layout, so a card without a description centres its
    // title alone.
    _desc->setVisible(!desc.trimmed().isEmpty());
    column->addWidget(_desc);
    row->addLayout(column, 1);

    // Zero stands for a card without a number and shows an arrow; others are padded to two digits,
    // 7 as "07" and 12 as "12".
    _order = new FixedBoxLabel(
        number == 0 ? QStringLiteral("↙") : QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')),
        QSize(54, 34), this);
    _order->setAlignment(Qt::AlignCenter);
    _order->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; "
                                         "border-radius: 10px; font-size: 13px; font-weight: 800;")
                              .arg(accent, rgba("0.10"), rgba("0.40")));
    row->addWidget(_order);

    const QString grad = QStringLiteral(
        "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:0.5 rgba(30,42,58,0.98), "
        "stop:1 rgba(20,28,40,0.95))");
    // Selecting by object name keeps the frame off the child labels, which an unqualified sheet
    // would reach as well. The pressed rule stands last so that it wins over the hover rule while
    // the pointer is on the card.
    setStyleSheet(QStringLiteral(
                      "#LessonCard { background: %1; border: 1px solid %2; border-radius: 16px; }\n"
                      "#LessonCard:hover { background: %3; border: 2px solid %4; }\n"
                      "#LessonCard:pressed { background: qlineargradient(x1:0, y1:0, x2:1, "
                      "y2:1, stop:0 %5, stop:1 %6); border: 2px solid %7; }\n")
                      .arg(grad.arg(QStringLiteral("rgba(26,33,48,0.95)")), rgba("0.38"),
                           grad.arg(rgba("0.15")), accent, rgba("0.3"), rgba("0.2"), rgba("0.9")));
}

void LessonCard::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts on release and only inside the card, so dragging off before letting go
    // cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(title);
    QFrame::mouseReleaseEvent(event);
}

}  // namespace qirvano
