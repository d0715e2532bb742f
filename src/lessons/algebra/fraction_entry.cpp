// The fraction calculator's entry row.
#include "lessons/algebra/fraction_entry.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "core/text_helpers.h"
#include "ui/lesson_host.h"
#include "utils/arabic_display.h"

namespace qirvano::algebra {

namespace {

QString symbol_or_plus(const QString& text) {
    return FRACTION_OP_SYMS.contains(text) ? text : QStringLiteral("+");
}

// The last character before the caret that is not a blank, or a null character.
QChar before_caret(const QLineEdit* field, int* at = nullptr) {
    // The position is written to the optional output only when a character is found, so a caller
    // that needs it sets a default first.
    const QString text = field->text();
    for (int i = field->cursorPosition() - 1; i >= 0; --i) {
        if (text[i].isSpace()) continue;
        if (at) *at = i;
        return text[i];
    }
    return QChar();
}

// A digit, a letter (π included), a superscript or a closing bracket ends an operand, so a
// product may follow it.
bool ends_an_operand(const QLineEdit* field) {
    // At the start of a field the null character comes back. It is neither a letter nor a bracket,
    // so the answer is no.
    const QChar c = before_caret(field);
    return c.isLetterOrNumber() || c == u')' || c == u']';
}

// A key whose text cannot begin a factor: a sign, a closing bracket, a comma or an exponent.
// Typed straight after the "×" a Space made, it means that blank was only a blank.
bool continues_a_term(const QString& typed) {
    static const QString signs = QStringLiteral("+-−×÷=),^±⁰¹²³⁴⁵⁶⁷⁸⁹");
    // Keys without text, such as the arrows, and input of several characters fail the length test,
    // so the "×" stays for them.
    return typed.size() == 1 && signs.contains(typed[0]);
}

void drop_times_before_caret(QLineEdit* field) {
    int at = -1;
    if (before_caret(field, &at) != u'×') return;
    QString text = field->text();
    const int caret = field->cursorPosition();
    // Removes the sign together with any blanks between it and the caret. In "3 × " with the caret
    // at 4, the sign is at 2, two characters go and "3 " remains.
    text.remove(at, caret - at);
    field->setText(text);
    // setText leaves the caret at the end, so it is put back where the sign stood. The key being
    // handled then types at that place, even with more text behind it.
    field->setCursorPosition(at);
}

}  // namespace

// One arg() call fills both %1 marks, so the normal and the focused border share the colour. The
// sizes are unscaled; _scaled_qss adapts them.
QString CasioFractionEntry::field_qss(const QString& colour) {
    return QStringLiteral(
               "QLineEdit{background:#1A2130;border:1px solid %1;border-radius:8px;padding:4px "
               "8px;font-size:18px;font-weight:600;color:#EDF2FC;selection-background-color:#"
               "4F8CFF;}"
               "QLineEdit:focus{border:2px solid %1;}")
        .arg(colour);
}

CasioFractionEntry::CasioFractionEntry(QWidget* parent) : QWidget(parent) {
    // Mathematics reads left to right inside the right-to-left lesson.
    setLayoutDirection(Qt::LeftToRight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);
    _row = new QHBoxLayout;
    _row->setSpacing(8);
    outer->addLayout(_row);
    // From here on there is at least one block, and no method removes the last one. clear and
    // insert_symbol use block 0 without checking for it.
    _append_block(false);
    _rebuild_row();
}

double CasioFractionEntry::_scale() const {
    // Block 0's denominator keeps the height it was made with, as the lesson host scaled it.
    return _blocks.isEmpty() ? 1.0 : _blocks[0].den->minimumHeight() / 34.0;
}

int CasioFractionEntry::_scaled(int pixels) const {
    // At least one pixel is kept, so a small factor cannot round a size down to nothing. At 1.5, a
    // width of 52 becomes 78.
    return std::max(1, static_cast<int>(std::lround(pixels * _scale())));
}

QString CasioFractionEntry::_scaled_qss(const QString& colour) const {
    const double factor = _scale();
    // The exact comparison works because an unscaled height gives 34 / 34.0, which is precisely
    // 1.0. The style sheet is then used without rewriting.
    return factor == 1.0 ? field_qss(colour) : scale_style_sheet_pixels(field_qss(colour), factor);
}

// Makes a text field that reports to this widget in two ways: keys and focus pass through
// eventFilter, and every text change goes to _respace. Fields added to a row that is already
// scaled take its current factor.
QLineEdit* CasioFractionEntry::_make_field(const QString& colour, const QString& placeholder) {
    auto* f = new QLineEdit(this);
    f->setLayoutDirection(Qt::LeftToRight);
    f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    f->setFocusPolicy(Qt::StrongFocus);
    f->setMinimumHeight(_scaled(34));
    f->setStyleSheet(_scaled_qss(colour));
    f->setPlaceholderText(placeholder);
    f->installEventFilter(this);
    connect(f, &QLineEdit::textChanged, this, [this, f] { _respace(f); });
    return f;
}

// Adds one block, and an operator cell before it unless it is the first, so there is always one
// operator fewer than blocks. The widgets are not placed in the row here; callers run _rebuild_row
// afterwards.
void CasioFractionEntry::_append_block(bool single) {
    const QString number = QString::number(_blocks.size() + 1);
    if (!_blocks.isEmpty()) {
        // The operator sits in a read-only line edit, so it can take focus and arrow keys like the
        // fields while typing cannot alter it. It is not connected to _respace.
        auto* cell = new QLineEdit(QStringLiteral("+"), this);
        cell->setReadOnly(true);
        cell->setAlignment(Qt::AlignCenter);
        cell->setStyleSheet(_scaled_qss(QString::fromLatin1(OP_COLOR)));
        cell->setFixedWidth(_scaled(52));
        cell->setMinimumHeight(_scaled(34));
        cell->setCursor(Qt::PointingHandCursor);
        cell->setFocusPolicy(Qt::StrongFocus);
        cell->setToolTip(QStringLiteral("انقر لتغيير الإشارة بين الكسرين ( + − × ÷ )"));
        cell->installEventFilter(this);
        _ops.append(cell);
    }
    Block b;
    b.box = new QWidget(this);
    auto* column = new QVBoxLayout(b.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    b.num = _make_field(QString::fromLatin1(NUM_COLOR),
                        (single ? QStringLiteral("الحد ") : QStringLiteral("البسط ")) + number);
    b.bar = new QFrame(b.box);
    b.bar->setFrameShape(QFrame::HLine);
    b.bar->setStyleSheet(QStringLiteral("color:#FFD54F;background:#FFD54F;max-height:2px;"));
    b.den = _make_field(QString::fromLatin1(DEN_COLOR), QStringLiteral("المقام ") + number);
    b.num->setParent(b.box);
    b.den->setParent(b.box);
    column->addWidget(b.num);
    column->addWidget(b.bar);
    column->addWidget(b.den);
    _blocks.append(b);
    // The block has to be in the list already, because set_block_single finds it by index.
    set_block_single(static_cast<int>(_blocks.size()) - 1, single);
    // Shown now rather than on the layout's next turn, so the row is whole at once.
    b.box->show();
    if (!_ops.isEmpty()) _ops.last()->show();
}

void CasioFractionEntry::_drop_last_block() {
    // The first block stays, so callers may loop or call without checking.
    if (_blocks.size() <= 1) return;
    Block b = _blocks.takeLast();
    // The pointers are forgotten before the fields go, so the set holds no address of a deleted
    // widget.
    _respacing.remove(b.num);
    _respacing.remove(b.den);
    b.box->hide();
    // Deletion waits for the event loop, because this may run while an event of one of these
    // widgets is still being handled. Hiding takes them off the screen at once.
    b.box->deleteLater();
    if (!_ops.isEmpty()) {
        // The last operator goes with the last block, which keeps the one-fewer rule.
        QLineEdit* cell = _ops.takeLast();
        cell->hide();
        cell->deleteLater();
    }
}

void CasioFractionEntry::_rebuild_row() {
    while (QLayoutItem* item = _row->takeAt(0)) delete item;
    // The loop above deleted only layout items. The blocks and cells belong to their parent
    // widgets and are added again below.
    _row->addStretch(3);
    // Blocks are added from last to first in a left-to-right layout, so block 0 ends up at the
    // right. Three blocks give: block 2, operator 1, block 1, operator 0, block 0. ops[i - 1] thus
    // stays between blocks i - 1 and i.
    for (int i = static_cast<int>(_blocks.size()) - 1; i >= 0; --i) {
        _row->addWidget(_blocks[i].box);
        if (i > 0) _row->addWidget(_ops[i - 1]);
    }
    _row->addStretch(2);
    // Applies the new arrangement now instead of waiting for the next layout event.
    layout()->activate();
}

void CasioFractionEntry::set_block_single(int index, bool single) {
    if (index < 0 || index >= _blocks.size()) return;
    Block& b = _blocks[index];
    // Only the look changes. Text in a hidden denominator is kept, comes back when the block is a
    // fraction again, and is left out by get_values meanwhile.
    b.single = single;
    b.bar->setVisible(!single);
    b.den->setVisible(!single);
    // The lone numerator grows to 70, the sum of two 34-pixel fields and the 2-pixel bar, so both
    // kinds of block have about the same height.
    b.num->setMinimumHeight(_scaled(single ? 70 : 34));
}

bool CasioFractionEntry::block_single(int index) const {
    return index >= 0 && index < _blocks.size() && _blocks[index].single;
}

CasioFractionEntry::Values CasioFractionEntry::get_values() const {
    Values v;
    // An empty denominator is how the engine recognises a single term. A fraction block whose
    // denominator was left blank yields the same value and is computed as one too.
    for (const Block& b : _blocks)
        v.blocks.append({b.num->text(), b.single ? QString() : b.den->text()});
    for (const QLineEdit* cell : _ops) v.ops.append(symbol_or_plus(cell->text()));
    return v;
}

void CasioFractionEntry::set_values(const QList<FractionTerm>& blocks, const QStringList& ops) {
    // The count is held between 1 and MAX_TERMS. Terms beyond the limit are ignored, and an empty
    // list leaves one block with its texts untouched.
    const int wanted = std::clamp(static_cast<int>(blocks.size()), 1, MAX_TERMS);
    while (_blocks.size() < wanted) _append_block(false);
    while (_blocks.size() > wanted) _drop_last_block();
    _rebuild_row();
    for (int i = 0; i < wanted && i < blocks.size(); ++i) {
        // The kind of block follows from the data: no denominator makes it single. The blocks
        // exist by now, so each index is valid.
        set_block_single(i, blocks[i].denominator.isEmpty());
        _blocks[i].num->setText(blocks[i].numerator);
        _blocks[i].den->setText(blocks[i].denominator);
    }
    // Surplus operators are ignored, and cells without a given operator keep their symbol. Unknown
    // symbols become "+".
    for (int i = 0; i < ops.size() && i < _ops.size(); ++i)
        _ops[i]->setText(symbol_or_plus(ops[i]));
}

void CasioFractionEntry::clear() {
    while (_blocks.size() > 1) _drop_last_block();
    _rebuild_row();
    // The remaining block may have been a single term, so it is turned back into an empty
    // fraction.
    set_block_single(0, false);
    _blocks[0].num->clear();
    _blocks[0].den->clear();
    _blocks[0].num->setFocus();
}

bool CasioFractionEntry::_is_text_field(const QLineEdit* field) const {
    for (const Block& b : _blocks)
        if (field == b.num || field == b.den) return true;
    return false;
}

QString CasioFractionEntry::_kind_of(const QLineEdit* field) const {
    for (const Block& b : _blocks) {
        if (field == b.num) return CELL_NUM;
        // The denominator of a single block is hidden, so it is reported as a numerator cell.
        if (field == b.den) return b.single ? CELL_NUM : CELL_DEN;
    }
    // The cast only lets the pointer be compared with the list's non-const entries; nothing is
    // changed through it.
    if (_ops.contains(const_cast<QLineEdit*>(field))) return CELL_OP;
    return CELL_NUM;
}

void CasioFractionEntry::insert_symbol(const QString& text) {
    // Pressing a symbol key may take the focus away, so the last used text field is the target,
    // never an operator cell. It is looked up in the blocks as well, because a dropped field
    // exists until its delayed deletion. Without a usable field, block 0's numerator is taken.
    QLineEdit* field = _last_field && _is_text_field(_last_field) ? _last_field.data() : nullptr;
    if (!field) {
        field = _blocks[0].num;
        _last_field = field;
    }
    // Inserts at the caret, replacing a selection, and the change runs through _respace like typed
    // text.
    field->insert(text);
    field->setFocus();
}

QString CasioFractionEntry::active_cell() const {
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The real focus counts first. If it is elsewhere, such as on a button, the last focused cell
    // decides, then the last text field. Each remembered pointer is checked for still being in the
    // row.
    if (focused && (_is_text_field(focused) || _ops.contains(focused))) return _kind_of(focused);
    if (_focus_cell && (_is_text_field(_focus_cell) || _ops.contains(_focus_cell.data())))
        return _kind_of(_focus_cell);
    if (_last_field && _is_text_field(_last_field)) return _kind_of(_last_field);
    return CELL_NUM;
}

void CasioFractionEntry::set_op(const QString& op) {
    if (!FRACTION_OP_SYMS.contains(op) || _ops.isEmpty()) return;
    // Only the last operator is set, the same one operator_symbol reads. Earlier ones change by
    // clicking or through set_values.
    _ops.last()->setText(op);
    emit cell_changed(CELL_OP);
}

QString CasioFractionEntry::operator_symbol() const {
    return _ops.isEmpty() ? QStringLiteral("+") : symbol_or_plus(_ops.last()->text());
}

void CasioFractionEntry::set_second_enabled(bool enabled) {
    // Enabling only guarantees two blocks, so a longer row stays as it is. Disabling cuts the row
    // back to block 0.
    if (enabled) {
        while (_blocks.size() < 2) _append_block(false);
    } else {
        while (_blocks.size() > 1) _drop_last_block();
    }
    _rebuild_row();
}

void CasioFractionEntry::_add_block(bool single) {
    if (_blocks.size() >= MAX_TERMS) return;
    _append_block(single);
    _rebuild_row();
    // The caret goes to the new block, so typing can continue there at once.
    _blocks.last().num->setFocus();
}

void CasioFractionEntry::_remove_block() {
    if (_blocks.size() <= 1) return;
    _drop_last_block();
    _rebuild_row();
}

QLineEdit* CasioFractionEntry::numerator_field(int block) const {
    return block >= 0 && block < _blocks.size() ? _blocks[block].num : nullptr;
}

QLineEdit* CasioFractionEntry::denominator_field(int block) const {
    return block >= 0 && block < _blocks.size() ? _blocks[block].den : nullptr;
}

QLineEdit* CasioFractionEntry::operator_cell(int index) const {
    return index >= 0 && index < _ops.size() ? _ops[index] : nullptr;
}

void CasioFractionEntry::_respace(QLineEdit* field) {
    // The setText below triggers this method again for the same field. The set marks that nested
    // call, which only reports the change and does not space the text again.
    if (_respacing.contains(field)) {
        emit cell_changed(active_cell());
        return;
    }
    const QString text = field->text();
    const QString spaced = arabic_display::space_out_math(text);
    if (spaced != text) {
        // Qt counts the caret in UTF-16 units, the remapping in code points. The position is
        // converted there and back, which matters once a character takes two units.
        const qsizetype old_cp = text::utf16_to_cp_index(text, field->cursorPosition());
        _respacing.insert(field);
        field->setText(spaced);
        _respacing.remove(field);
        const qsizetype new_cp = arabic_display::_remap_cursor(text, spaced, old_cp);
        const qsizetype at = text::cp_to_utf16_index(spaced, new_cp);
        // Placed after setText, which moved the caret to the end. The limit keeps it within the
        // new text.
        field->setCursorPosition(static_cast<int>(std::min<qsizetype>(at, spaced.size())));
    }
    // When the text was respaced, this is the second signal for one change, and the first one sent
    // with the caret in its final place.
    emit cell_changed(active_cell());
}

QList<QLineEdit*> CasioFractionEntry::_cell_order() const {
    // The reading order used by the arrow keys. A fraction followed by a single term gives
    // numerator 0, denominator 0, operator 0, numerator 1; hidden denominators are skipped.
    QList<QLineEdit*> order;
    for (int i = 0; i < _blocks.size(); ++i) {
        order << _blocks[i].num;
        if (!_blocks[i].single) order << _blocks[i].den;
        if (i < _ops.size()) order << _ops[i];
    }
    return order;
}

void CasioFractionEntry::_move(QLineEdit* from, int step) {
    const QList<QLineEdit*> order = _cell_order();
    const qsizetype at = order.indexOf(from);
    if (at < 0) return;
    const qsizetype to = at + step;
    // The ends do not wrap: stepping before the first or past the last cell does nothing.
    if (to < 0 || to >= order.size()) return;
    QLineEdit* target = order[to];
    target->setFocus();
    target->setCursorPosition(static_cast<int>(target->text().size()));
    // Recorded here too, because a window that is not active gets no focus event straight away,
    // and active_cell would otherwise name the old cell.
    _focus_cell = target;
    if (_is_text_field(target)) _last_field = target;
    emit cell_changed(active_cell());
}

void CasioFractionEntry::_cycle(QLineEdit* cell) {
    const qsizetype at = FRACTION_OP_SYMS.indexOf(symbol_or_plus(cell->text()));
    // The remainder wraps the list of five: "=" at index 4 leads to (4 + 1) % 5 = 0, which is "+".
    cell->setText(FRACTION_OP_SYMS[(at + 1) % FRACTION_OP_SYMS.size()]);
    emit cell_changed(CELL_OP);
}

bool CasioFractionEntry::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return QWidget::eventFilter(watched, event);
    const bool is_cell = _ops.contains(field);
    const bool is_text = _is_text_field(field);
    // Events of other objects, and of cells already dropped from the row, take the default path.
    if (!is_cell && !is_text) return QWidget::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::FocusIn:
            _focus_cell = field;
            if (is_text) _last_field = field;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click arrives as a press followed by a double-click event. Handling both
            // advances the symbol twice, as two separate clicks would. Returning true keeps the
            // line edit from starting a selection.
            if (is_cell) {
                field->setFocus();
                _focus_cell = field;
                _cycle(field);
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The mark lasts for one key press in any cell: it is read and cleared before the key
            // is handled.
            const bool after_space = _provisional_times == field;
            _provisional_times = nullptr;
            // For "3", Space, "-" the field holds a "×" that the minus proves unwanted. It is
            // removed first, and the minus then reaches the field as an ordinary key.
            if (after_space && is_text && continues_a_term(key->text()))
                drop_times_before_caret(field);
            switch (key->key()) {
                case Qt::Key_Space:
                    // An operator cell holds one of the five symbols: Space leaves it be.
                    // In a field it multiplies what stands before the caret; after a sign
                    // or at the start it only separates, as a blank would.
                    if (is_text && ends_an_operand(field)) {
                        field->insert(QStringLiteral("×"));
                        // Set after the insertion, when _respace has already run, so the next key
                        // press can still take the sign back.
                        _provisional_times = field;
                    }
                    emit cell_changed(active_cell());
                    // Space is consumed even when nothing was inserted, so no plain blank is
                    // typed.
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    emit submitted();
                    return true;
                case Qt::Key_Down:
                    _move(field, +1);
                    return true;
                case Qt::Key_Up:
                    _move(field, -1);
                    return true;
                case Qt::Key_Right:
                    // Right leaves the cell only from the end of its text, and Left only from the
                    // start. Elsewhere the line edit moves its own caret.
                    if (field->cursorPosition() >= field->text().size()) {
                        _move(field, +1);
                        return true;
                    }
                    break;
                case Qt::Key_Left:
                    if (field->cursorPosition() == 0) {
                        _move(field, -1);
                        return true;
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qirvano::algebra
