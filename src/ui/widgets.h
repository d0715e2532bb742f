// The small reusable widgets of the main window: titled card, step timeline and its rows,
// icon button, colour chip, key and value row, and the catalogue's lesson tile.
#pragma once

#include <QFrame>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QLabel;
class QLayout;
class QListWidget;
class QMouseEvent;

namespace qirvano {

// The text unchanged up to `width` characters, else its first `width` characters and "…".
QString _elide(const QString& text, int width = 90);

// A text for a word-wrapped label with a break opportunity (U+200B) after every `run`
// characters of an unbroken run, so that a 400-digit number wraps inside its label instead
// of widening the page. For drawing only: stored and compared texts never carry it.
QString breakable(const QString& text, int run = 12);

class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(const QString& title = {}, QWidget* parent = nullptr);
    void add(QWidget* widget);
    void add(QLayout* layout);
    QLabel* title_label() const { return _title; }

private:
    QLabel* _title = nullptr;
};

class StepItem : public QFrame {
    Q_OBJECT
public:
    StepItem(int index, const QString& text, const QString& color = QStringLiteral("#4F8CFF"),
             QWidget* parent = nullptr);
    int index;
    QString accent;
    QLabel* text_label() const { return _text; }
    QLabel* number_label() const { return _number; }

signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* _text;
    QLabel* _number;
};

// One row of the step timeline: step number, text and optionally a colour.
struct TimelineRow {
    int step = 0;
    QString text;
    QString color = QStringLiteral("#4F8CFF");
};

class TimelineList : public QWidget {
    Q_OBJECT
public:
    explicit TimelineList(QWidget* parent = nullptr);
    void set_steps(const QList<TimelineRow>& rows);
    void select(int position);
    const QList<StepItem*>& items() const { return _items; }
    int selected() const { return _selected; }
    QListWidget* list() const { return _list; }

signals:
    void step_clicked(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fit_rows();
    QListWidget* _list;
    QList<StepItem*> _items;
    int _selected = -1;
};

class IconButton : public QPushButton {
    Q_OBJECT
public:
    IconButton(const QString& text, const QString& tooltip = {}, QWidget* parent = nullptr);
};

class Chip : public QFrame {
    Q_OBJECT
public:
    Chip(const QString& text, const QString& color = QStringLiteral("#3DDC84"),
         QWidget* parent = nullptr);
    QLabel* label() const { return _label; }

private:
    QLabel* _label;
};

class InfoRow : public QWidget {
    Q_OBJECT
public:
    InfoRow(const QString& key, const QString& value, QWidget* parent = nullptr);
    QLabel* key_label() const { return _key; }
    QLabel* value_label() const { return _value; }

private:
    QLabel* _key;
    QLabel* _value;
};

class LessonCard : public QFrame {
    Q_OBJECT
public:
    // The accent is "#" and six hexadecimal digits (ValueError otherwise).
    LessonCard(const QString& emoji, const QString& title, const QString& desc = {},
               const QString& accent = QStringLiteral("#4F8CFF"), int number = 0,
               QWidget* parent = nullptr);
    QString title;
    QLabel* icon_label() const { return _icon; }
    QLabel* title_label() const { return _title; }
    QLabel* desc_label() const { return _desc; }
    QLabel* order_label() const { return _order; }

signals:
    void clicked(const QString& title);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* _icon;
    QLabel* _title;
    QLabel* _desc;
    QLabel* _order;
};

}  // namespace qirvano
