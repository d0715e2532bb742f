// The input row of the fraction calculator: one to five blocks side by side, each a fraction
// (numerator over a bar over denominator) or a single term, with a clickable operator cell
// between neighbours. Block 0 is the rightmost, in reading order; new blocks go on the left.
// The arrows move between cells, Space types "×", Enter submits, and typed mathematics is
// re-spaced as the pupil types.
#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "lessons/algebra/fraction_engine.h"

class QFrame;
class QHBoxLayout;
class QLineEdit;

namespace qirvano::algebra {

class CasioFractionEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int MAX_TERMS = 5;
    static inline const QString CELL_NUM = QStringLiteral("num");
    static inline const QString CELL_DEN = QStringLiteral("den");
    static inline const QString CELL_OP = QStringLiteral("op");

    // Every field's style sheet, in the field's colour.
    static QString field_qss(const QString& colour);

    explicit CasioFractionEntry(QWidget* parent = nullptr);

    struct Values {
        QList<FractionTerm> blocks;  // a single-term block gives an empty denominator
        QStringList ops;             // one per gap; a text outside the five symbols reads "+"
    };
    Values get_values() const;
    // Makes the row as many blocks as given (1 to 5), each a single term exactly when its
    // denominator text is empty, with the given operators where cells exist.
    void set_values(const QList<FractionTerm>& blocks, const QStringList& ops = {});
    // Back to one empty fraction block, its numerator focused.
    void clear();
    // Inserts at the caret of the text field last focused (block 0's numerator when there is
    // none) and focuses it.
    void insert_symbol(const QString& text);
    // "num", "den" or "op" for the field that has, or last had, the focus.
    QString active_cell() const;
    // Sets the last operator cell (the one before the newest term); nothing with one block.
    void set_op(const QString& op);
    // The last cell's operator; "+" with one block.
    QString operator_symbol() const;
    void set_second_enabled(bool enabled);
    bool second_enabled() const { return term_count() >= 2; }
    int term_count() const { return static_cast<int>(_blocks.size()); }
    void set_block_single(int index, bool single);
    bool block_single(int index) const;

    // Used by the lesson's term buttons: nothing at five blocks, or at one block.
    void _add_block(bool single = false);
    void _remove_block();

    // The fields, for the lesson and for tests.
    QLineEdit* numerator_field(int block) const;
    QLineEdit* denominator_field(int block) const;
    QLineEdit* operator_cell(int index) const;

signals:
    void submitted();
    void cell_changed(const QString& kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Block {
        QLineEdit* num = nullptr;
        QLineEdit* den = nullptr;
        QFrame* bar = nullptr;
        QWidget* box = nullptr;
        bool single = false;
    };

    // Blocks made after the lesson host scaled the window for a small screen take the same
    // scale as the first one.
    double _scale() const;
    int _scaled(int pixels) const;
    QString _scaled_qss(const QString& colour) const;
    QLineEdit* _make_field(const QString& colour, const QString& placeholder);
    void _append_block(bool single);
    void _drop_last_block();
    void _rebuild_row();
    void _respace(QLineEdit* field);
    // The cells in moving order: each block's numerator, its denominator (fractions only)
    // and the cell after it.
    QList<QLineEdit*> _cell_order() const;
    void _move(QLineEdit* from, int step);
    void _cycle(QLineEdit* cell);
    bool _is_text_field(const QLineEdit* field) const;
    QString _kind_of(const QLineEdit* field) const;

    QList<Block> _blocks;
    QList<QLineEdit*> _ops;
    QPointer<QLineEdit> _last_field;  // the numerator or denominator last focused
    QPointer<QLineEdit> _focus_cell;  // any own field or cell last focused
    QSet<QLineEdit*> _respacing;
    // The field whose last key was a Space that typed "×"; a sign typed next takes its place.
    QPointer<QLineEdit> _provisional_times;
    QHBoxLayout* _row = nullptr;
};

}  // namespace qirvano::algebra
