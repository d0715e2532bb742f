// The point field of the plot-a-point lesson: its live re-spacing that keeps the paragraph
// right to left, and the symbol keys that insert "(", "،" and ")".
#pragma once

#include <QObject>
#include <QPushButton>

class QLineEdit;

namespace qirvano::geometry {

// Re-spaces the field on every change of its text (one blank between tokens, the caret kept
// in place) and keeps the right-to-left mark at its start.
class PointFieldFormatter : public QObject {
    Q_OBJECT
public:
    explicit PointFieldFormatter(QLineEdit* field);
    // Applies the formatting once (what every change of the text does).
    void format();

private:
    QLineEdit* _field;
    bool _busy = false;
};

// A key that paints its own symbol (some themes hide punctuation in button texts) and inserts
// it at the field's caret.
class CoordinateSymbolButton : public QPushButton {
    Q_OBJECT
public:
    CoordinateSymbolButton(const QString& symbol, QLineEdit* field, QWidget* parent = nullptr);
    QString symbol() const { return _symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void insert_symbol();

    QString _symbol;
    QLineEdit* _field;
};

}  // namespace qirvano::geometry
