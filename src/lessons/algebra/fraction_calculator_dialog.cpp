// The fraction calculator lesson window.
#include "lessons/algebra/fraction_calculator_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "lessons/algebra/fraction_entry.h"
#include "lessons/algebra/lesson_styles.h"
#include "lessons/kit/clip_playlist.h"
#include "lessons/kit/text_sizes.h"
#include "ui/theme_utils.h"
#include "utils/math_text.h"

namespace qirvano::algebra {

namespace {

// The voice button moves through these captions in order: preparing while a batch is made, idle
// once it is ready, playing from the first step, and idle again at the end.
const QString kVoiceIdle = QStringLiteral("🔊 شغّل الصوت");
const QString kVoicePreparing = QStringLiteral("⏳ جاري التحضير…");
const QString kVoicePlaying = QStringLiteral("⏹ جاري التشغيل…");
// Each caption names what the next click does, not the present state: kSecondOff offers to add a
// second fraction and kSecondOn offers to remove it.
const QString kSecondOff = QStringLiteral("➕ بسط ومقام آخر");
const QString kSecondOn = QStringLiteral("✖ إزالة الحد الثاني");
const QString kFirstHint =
    QStringLiteral("اكتب البسط، ثم ▼ للمقام، ثم ▶ لكتابة بقية المسألة، ثم اضغط «حلّ واشرح».");
const QString kPrompt = QStringLiteral("اكتب كسرًا لعرض شرح التبسيط خطوة بخطوة.");
// The narration waits this long after its last clip arrives before it starts speaking.
constexpr int kStartDelayMs = 200;

// The frame is returned with a QVBoxLayout already installed. _build_ui() fetches it through
// layout() and a static_cast, so a different layout type here would make those casts invalid.
QFrame* card_frame(QWidget* parent, int spacing) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(spacing);
    return frame;
}

QLabel* card_title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("CardTitle"));
    return label;
}

// The explanation: one centred right-to-left block with a numbered paragraph per step.
QString steps_html(const QList<FractionStep>& steps) {
    // Each explanation is joined in as HTML, so markup inside it takes effect. Numbering starts at
    // 1, and an empty list gives just the empty outer block.
    QString html = QStringLiteral(
        "<div dir='rtl' style='text-align:center;line-height:2.0;background:#0A0A0A;"
        "color:#EDF2FC;padding:16px 20px;border-radius:12px;font-size:18px;'>");
    for (int i = 0; i < steps.size(); ++i) {
        html += QStringLiteral(
                    "<p dir='rtl' style='margin:4px auto 6px auto;text-align:center;font-size:18px;"
                    "line-height:1.9;background:rgba(255,255,255,0.03);border-radius:8px;"
                    "padding:6px 10px;'><b style='color:#FFD54F'>") +
                QString::number(i + 1) + QStringLiteral(".</b> ") + steps[i].explanation +
                QStringLiteral("</p>");
    }
    return html + QStringLiteral("</div>");
}

}  // namespace

// The first string of a pair is the key's face and the second is what gets typed. They differ for
// three keys: the long minus types a plain hyphen, √ types "sqrt(" with its bracket left open for
// the pupil to close, and π types "pi".
const QList<QPair<QString, QString>>& FractionCalculatorDialog::symbol_keys() {
    static const QList<QPair<QString, QString>> table = {
        {"÷", "÷"}, {"×", "×"},     {"+", "+"}, {"−", "-"}, {"=", "="}, {"(", "("},
        {")", ")"}, {"√", "sqrt("}, {"²", "²"}, {"³", "³"}, {"^", "^"}, {"π", "pi"},
        {"±", "±"}, {",", ","},     {"س", "س"}, {"ص", "ص"},
    };
    return table;
}

// Only the voice settings, the title and the minimum size are set here; the child widgets are
// created in _build_ui(), so methods that touch them need it to have run.
FractionCalculatorDialog::FractionCalculatorDialog(QWidget* parent)
    : LessonDialog(parent, kit::VoiceSettings{false, QString(), QStringLiteral("edge")}) {
    setWindowTitle(QStringLiteral("الكسور والصيغ الجبرية — آلة حاسبة ذكية"));
    setMinimumSize(880, 780);
}

// The parts are built from top to bottom, then the playlist is wired up, and the focus, cell line
// and term buttons are brought in step with the entry at the very end, when everything those calls
// touch exists.
void FractionCalculatorDialog::_build_ui() {
    auto* root = new QVBoxLayout(this);
    root->setSpacing(10);

    QFrame* input_card = card_frame(this, 8);
    auto* input_column = static_cast<QVBoxLayout*>(input_card->layout());
    input_column->addWidget(
        card_title(QStringLiteral("🧮 آلة حاسبة الكسور الذكية"), input_card));
    _entry = new CasioFractionEntry(input_card);
    connect(_entry, &CasioFractionEntry::submitted, this, &FractionCalculatorDialog::_solve);
    // The slot writes to _cell_line, which is created just below, so the entry must not change its
    // cell between this connection and that creation.
    connect(_entry, &CasioFractionEntry::cell_changed, this,
            &FractionCalculatorDialog::_update_cell_line);
    input_column->addWidget(_entry);
    _cell_line = new QLabel(input_card);
    _cell_line->setTextFormat(Qt::RichText);
    _cell_line->setStyleSheet(QStringLiteral("color:#8FA3BD;font-size:12px;"));
    input_column->addWidget(_cell_line);

    auto* op_row = new QHBoxLayout;
    op_row->setSpacing(6);
    auto* op_label = new QLabel(QStringLiteral("الإشارة بين الكسرين:"), input_card);
    op_label->setStyleSheet(QStringLiteral("color:#FF8A65;font-weight:bold;"));
    op_row->addWidget(op_label);
    // The buttons are stored in the order of FRACTION_OP_SYMS, and _sync_operator_buttons() pairs
    // the two lists by index, so nothing may be skipped or reordered here.
    for (const QString& symbol : FRACTION_OP_SYMS) {
        QPushButton* b = lesson_button(symbol, input_card);
        b->setCheckable(true);
        b->setFixedSize(52, 38);
        b->setStyleSheet(get_operator_button_style(this));
        b->setChecked(symbol == u"+");
        // A click on a checkable button flips its own state first. Clicking "+" while it is
        // already the current sign would therefore leave it unchecked; rereading the sign from the
        // entry puts the check back. setChecked() does not emit clicked, so this cannot loop.
        connect(b, &QPushButton::clicked, this, [this, symbol] {
            _entry->set_op(symbol);
            _sync_operator_buttons();
        });
        _op_buttons << b;
        op_row->addWidget(b);
    }
    op_row->addStretch(1);
    input_column->addLayout(op_row);

    auto* symbol_row = new QHBoxLayout;
    symbol_row->setSpacing(4);
    for (const auto& key : symbol_keys()) {
        QPushButton* b = lesson_button(key.first, input_card);
        b->setFixedSize(40, 34);
        b->setStyleSheet(get_symbol_button_style(this));
        b->setToolTip(QStringLiteral("إدراج ") + key.first);
        // The string is copied for the handler, which runs long after the loop has ended.
        const QString inserted = key.second;
        connect(b, &QPushButton::clicked, this,
                [this, inserted] { _entry->insert_symbol(inserted); });
        _symbol_buttons << b;
        symbol_row->addWidget(b);
    }
    symbol_row->addStretch(1);
    input_column->addLayout(symbol_row);

    auto* action_row = new QHBoxLayout;
    _solve_button = lesson_button(QStringLiteral("🧮 حلّ واشرح"), input_card);
    _solve_button->setObjectName(QStringLiteral("PrimaryButton"));
    _clear_button = lesson_button(QStringLiteral("🗑 مسح"), input_card);
    _swap_button = lesson_button(QStringLiteral("🔁 اقلب الكسر"), input_card);
    _swap_button->setToolTip(QStringLiteral("تبديل بسط الكسر الأول مع مقامه"));
    _second_button = lesson_button(kSecondOff, input_card);
    _second_button->setToolTip(QStringLiteral("إضافة كسر ثانٍ بعد الأول مع إشارة بينهما"));
    _add_button = lesson_button(QStringLiteral("➕ أضف حدًّا"), input_card);
    _add_button->setToolTip(QStringLiteral("إضافة كسر آخر (حتى 5 حدود)"));
    _add_single_button = lesson_button(QStringLiteral("➕ حد فردي"), input_card);
    _add_single_button->setToolTip(QStringLiteral("إضافة حد بسط فقط (بدون مقام)"));
    _remove_button = lesson_button(QStringLiteral("➖ احذف حدًّا"), input_card);
    _remove_button->setToolTip(QStringLiteral("حذف آخر كسر"));
    _counter = new QLabel(QStringLiteral("عدد الحدود: 1 / 5"), input_card);
    _counter->setStyleSheet(QStringLiteral("color:#8FA3BD;font-weight:600;"));
    action_row->addWidget(_counter);
    for (QPushButton* b : {_solve_button, _clear_button, _swap_button, _second_button, _add_button,
                           _add_single_button, _remove_button})
        action_row->addWidget(b);
    action_row->addStretch(1);
    input_column->addLayout(action_row);
    connect(_solve_button, &QPushButton::clicked, this, &FractionCalculatorDialog::_solve);
    connect(_clear_button, &QPushButton::clicked, this, &FractionCalculatorDialog::_clear);
    connect(_swap_button, &QPushButton::clicked, this, &FractionCalculatorDialog::_swap);
    connect(_second_button, &QPushButton::clicked, this, &FractionCalculatorDialog::_toggle_second);
    // The three term buttons share this wrapper: it makes the change in the entry first and
    // refreshes the buttons afterwards, so they show the new count and sign. The click handlers
    // hold their own copies, because this local ends with _build_ui().
    auto change_terms = [this](auto change) {
        change();
        _update_term_buttons();
        _sync_operator_buttons();
    };
    connect(_add_button, &QPushButton::clicked, this,
            [this, change_terms] { change_terms([this] { _entry->_add_block(false); }); });
    // The argument true asks for a term with a numerator only, as the button's tooltip says, while
    // the button above passes false for a full fraction.
    connect(_add_single_button, &QPushButton::clicked, this,
            [this, change_terms] { change_terms([this] { _entry->_add_block(true); }); });
    connect(_remove_button, &QPushButton::clicked, this,
            [this, change_terms] { change_terms([this] { _entry->_remove_block(); }); });
    root->addWidget(input_card);

    _hint = new QLabel(kFirstHint, this);
    _hint->setTextFormat(Qt::PlainText);
    _hint->setWordWrap(true);
    _hint->setStyleSheet(QStringLiteral("color:#8FA3BD;"));
    root->addWidget(_hint);

    QFrame* explanation_card = card_frame(this, 6);
    auto* explanation_column = static_cast<QVBoxLayout*>(explanation_card->layout());
    auto* header = new QHBoxLayout;
    header->addWidget(card_title(QStringLiteral("📚 شرح تبسيط الكسر خطوة بخطوة"), explanation_card));
    header->addStretch(1);
    _voice = lesson_button(kVoiceIdle, explanation_card);
    _voice->setToolTip(QStringLiteral("تشغيل الشرح الصوتي للخطوات"));
    _voice->setStyleSheet(QStringLiteral(
        "QPushButton{background:#232C3F;border:1px solid #2E3A4F;border-radius:8px;padding:4px "
        "12px;font-size:12px;font-weight:600;color:#8FA3BD;}"
        "QPushButton:hover{background:#2E3A4F;border:1px solid #4F8CFF;color:#DCE7F7;}"
        "QPushButton:pressed{background:#4F8CFF;color:#FFFFFF;}"));
    // With narration switched off the button stays visible but disabled, and _play() checks the
    // same setting again.
    _voice->setEnabled(voice().enabled);
    connect(_voice, &QPushButton::clicked, this, &FractionCalculatorDialog::_play);
    header->addWidget(_voice);
    explanation_column->addLayout(header);
    _explanation = new QTextBrowser(explanation_card);
    // With link opening off, a click on an anchor cannot navigate the browser away and replace the
    // explanation.
    _explanation->setOpenLinks(false);
    _explanation->setOpenExternalLinks(false);
    _explanation->setLayoutDirection(Qt::RightToLeft);
    _explanation->setFrameShape(QFrame::NoFrame);
    _explanation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _explanation->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _explanation->setMinimumHeight(280);
    _explanation->setStyleSheet(
        QStringLiteral("QTextBrowser{background:#0A0A0A;border:none;color:#EDF2FC;font-size:18px;"
                       "border-radius:12px;padding:12px;}"));
    explanation_column->addWidget(_explanation);
    root->addWidget(explanation_card, 1);
    // The prompt fills the panel until the first successful solve, and it comes back after Clear.
    _show_prompt(true);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    _close_button = lesson_button(QStringLiteral("إغلاق"), this);
    _close_button->setObjectName(QStringLiteral("PrimaryButton"));
    connect(_close_button, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(_close_button);
    root->addLayout(bottom);

    // The playlist waits for every clip of a solve (or the worker's end, when a sentence made
    // none), starts 200 ms later and plays the clips in order; a missing or unplayable clip is
    // skipped at once.
    _start_timer = make_run_timer(true);
    // The playlist works on the dialog's own run counter, narration and clips, so a run begun or
    // ended by the dialog applies to the playlist's batch as well. It gets two separate timers,
    // the first being the one kept in _start_timer.
    _playlist = new kit::ClipPlaylist(runs(), narration(), clips(), _start_timer,
                                      make_run_timer(true), this);
    _playlist->set_start_delay_ms(kStartDelayMs);
    _playlist->set_missing_clip_ms(0);
    // The reader answers 0.0 for every clip without looking at its path. The window shows no
    // timing, and its step_started handler ignores the arguments it is given.
    _playlist->set_length_reader([](const QString&) { return 0.0; });
    // A finished batch makes the button usable again before the speech starts, so its caption goes
    // from preparing to idle and changes to playing at the first step.
    connect(_playlist, &kit::ClipPlaylist::batch_ready, this, [this](int) {
        if (_playlist->clip_count() == 0) _playlist->clear();  // nothing to say, nothing starts
        _voice_idle();
    });
    // Only the caption changes here; whether the button can be clicked stays as _voice_idle() left
    // it.
    connect(_playlist, &kit::ClipPlaylist::step_started, this,
            [this](int, int, double, bool) { _voice->setText(kVoicePlaying); });
    connect(_playlist, &kit::ClipPlaylist::finished, this, [this](int) { _voice_idle(); });

    // The cell line starts without text, so it is filled directly from the active cell instead of
    // relying on the focus change to emit a signal.
    _entry->numerator_field(0)->setFocus();
    _update_cell_line(_entry->active_cell());
    _update_term_buttons();
}

// The flag decides whether the block carries its own 18px size. After Clear it is false, the style
// slot is filled with nothing, and the size comes from the browser's style. The stored
// _explanation_html is the markup before readable_html() adapts it for display.
void FractionCalculatorDialog::_show_prompt(bool first_content) {
    _explanation_html =
        QStringLiteral("<div dir='rtl' style='text-align:right;color:#8FA3BD;%1'>%2</div>")
            .arg(first_content ? QStringLiteral("font-size:18px;") : QString(), kPrompt);
    _explanation->setHtml(kit::readable_html(_explanation_html));
}

// Anything other than the denominator or operator kind is shown as the numerator, which is the
// default set up first. Entering an operator cell also rereads the current sign into the operator
// buttons.
void FractionCalculatorDialog::_update_cell_line(const QString& kind) {
    QString name = QStringLiteral("بسط الكسر");
    QString colour = QStringLiteral("#4FC3F7");
    if (kind == CasioFractionEntry::CELL_DEN) {
        name = QStringLiteral("مقام الكسر");
        colour = QStringLiteral("#B39DDB");
    } else if (kind == CasioFractionEntry::CELL_OP) {
        name = QStringLiteral("الإشارة بين الكسرين");
        colour = QStringLiteral("#FF8A65");
        _sync_operator_buttons();
    }
    _cell_line->setText(
        QStringLiteral("✍️ الكتابة الآن في: <b style='color:%1'>%2</b> — ▼ "
                       "التالي | "
                       "▶ أيضًا | مفتاح الإدخال = حلّ")
            .arg(colour, name));
}

// The entry holds the sign and the buttons only mirror it. Comparing every button with that one
// value leaves just the matching one checked, or none when the sign is not in FRACTION_OP_SYMS.
void FractionCalculatorDialog::_sync_operator_buttons() {
    const QString current = _entry->operator_symbol();
    for (int i = 0; i < _op_buttons.size(); ++i)
        _op_buttons[i]->setChecked(FRACTION_OP_SYMS[i] == current);
}

// The limits follow the entry's own count: at one term the remove button is off, and at MAX_TERMS
// both add buttons are off. The last call in _build_ui() also replaces the counter's literal
// starting text with real values.
void FractionCalculatorDialog::_update_term_buttons() {
    const int n = _entry->term_count();
    _add_button->setEnabled(n < CasioFractionEntry::MAX_TERMS);
    _add_single_button->setEnabled(n < CasioFractionEntry::MAX_TERMS);
    _remove_button->setEnabled(n > 1);
    _counter->setText(QStringLiteral("عدد الحدود: ") + QString::number(n) + QStringLiteral(" / ") +
                      QString::number(CasioFractionEntry::MAX_TERMS));
}

// The branch depends on the number of terms, not on the caption. One term switches the second
// fraction on; two or more switch it off, so with three terms a click takes the removing branch.
void FractionCalculatorDialog::_toggle_second() {
    if (_entry->term_count() < 2) {
        _entry->set_second_enabled(true);
        _second_button->setText(kSecondOn);
        // Field 1 is asked for only after the second fraction has been enabled, and the removing
        // branch sends the focus back to field 0.
        _entry->numerator_field(1)->setFocus();
    } else {
        _entry->set_second_enabled(false);
        _second_button->setText(kSecondOff);
        _entry->numerator_field(0)->setFocus();
    }
    _update_term_buttons();
    _sync_operator_buttons();
}

// Only the first term is turned over: 3 over 4 becomes 4 over 3, while the other terms and the
// signs are written back as they were read. Nothing is solved here, so the explanation still shows
// the earlier result until the next solve.
void FractionCalculatorDialog::_swap() {
    CasioFractionEntry::Values v = _entry->get_values();
    std::swap(v.blocks[0].numerator, v.blocks[0].denominator);
    _entry->set_values(v.blocks, v.ops);
}

// The entry is read once and the whole calculation works on that copy. The error check comes
// before any member is changed, so a failed attempt touches only the hint line.
void FractionCalculatorDialog::_solve() {
    const CasioFractionEntry::Values v = _entry->get_values();
    const FractionResult r = compute_fraction(v.blocks, v.ops);
    if (!r.ok()) {
        // The explanation, the narration and the entry stay as they were.
        _hint->setText(math_text::isolated_math(QStringLiteral("⚠️ ") + r.error));
        return;
    }
    _steps = r.steps;
    _explanation_html = steps_html(r.steps);
    // The minus of "-¹⁹⁄₁₂" stays in front of the fraction in the right-to-left explanation.
    _explanation->setHtml(kit::readable_html(math_text::isolated_math_html(_explanation_html)));
    // One sentence is taken per step, in step order, so the clips follow the numbered paragraphs.
    // The list has to be complete before _start_narration() hands it over.
    _sentences.clear();
    for (const FractionStep& s : r.steps) _sentences << s.voice;
    _start_narration();

    // An equals sign in the first result with no second result marks an equation to be judged. For
    // example, "1/2 = 2/4" with an empty second part is shown with a tick or a cross instead of as
    // a simplified value.
    if (r.first.contains(u'=') && r.second.isEmpty()) {
        bool wrong = false;
        // The verdict is read from the wording: one step whose explanation contains this phrase is
        // enough for a cross. Changing the phrase in the steps without changing it here would turn
        // a false equation's cross into a tick.
        for (const FractionStep& s : r.steps)
            wrong = wrong || s.explanation.contains(QStringLiteral("غير صحيحة"));
        _hint->setText(
            math_text::isolated_math(QStringLiteral("🧮 المعادلة: ") + r.first + u' ' +
                                     (wrong ? QStringLiteral("✗") : QStringLiteral("✓"))));
    } else {
        // Otherwise the first result is the answer, and a second one is added after a division
        // sign: 3 and 4 read as 3 ÷ 4.
        QString hint = QStringLiteral("✅ الناتج في أبسط صورة: ") + r.first + u' ';
        if (!r.second.isEmpty()) hint += QStringLiteral(" ÷ ") + r.second;
        _hint->setText(math_text::isolated_math(hint));
    }
}

// The run is ended before the entry, steps, sentences and playlist are emptied, so the old batch
// is not still active while its data goes. The buttons and the cell line are then refreshed from
// the cleared entry.
void FractionCalculatorDialog::_clear() {
    // Clear ends the batch in hand: its worker is asked to stop and its clip stops.
    end_run();
    _entry->clear();
    _second_button->setText(kSecondOff);
    _steps.clear();
    _sentences.clear();
    _playlist->clear();
    _voice_idle();
    _show_prompt(false);
    _hint->setText(kFirstHint);
    _entry->numerator_field(0)->setFocus();
    _sync_operator_buttons();
    _update_cell_line(_entry->active_cell());
    _update_term_buttons();
}

// Every path that leaves the preparing or playing state comes through here. The button is enabled
// from the voice setting, not simply set to true, so it stays off when narration is off.
void FractionCalculatorDialog::_voice_idle() {
    _voice->setText(kVoiceIdle);
    _voice->setEnabled(voice().enabled);
}

// The new run begins before the voice setting is checked, so a solve ends the earlier narration
// even when it has nothing of its own to say.
void FractionCalculatorDialog::_start_narration() {
    // A new solve ends the earlier batch, so its clips never land in this one.
    const int run = begin_run();
    _playlist->clear();
    if (!voice().enabled || _sentences.isEmpty()) {
        _voice_idle();
        return;
    }
    // The button is disabled while clips are being made, so a click cannot call for a batch that
    // is not ready. The batch_ready handler enables it again through _voice_idle().
    _voice->setEnabled(false);
    _voice->setText(kVoicePreparing);
    // A false return means the preparation did not start, so the button is reset here; otherwise
    // it could stay disabled under the preparing caption.
    if (!_playlist->prepare(run, _sentences, voice())) _voice_idle();
}

// This replays the clips already held, under the current run, without preparing them again. With
// no clips, as before the first solve or after Clear, the click does nothing.
void FractionCalculatorDialog::_play() {
    if (!voice().enabled || _playlist->clip_count() == 0) return;
    _playlist->play(current_run());
}

}  // namespace qirvano::algebra
