/*
 * Builds a right-to-left tabbed form over a settings record owned by the caller and writes back
 * only what the user changed. The constructor makes the widgets, wires the buttons and ends with
 * _load, which fills the widgets from the record and then notes in _loaded what each of them
 * shows. _save compares the widgets with that note and copies the differing ones into the record
 * before it closes the dialog. Cancel goes straight to reject, so the record stays untouched.
 */
#include "ui/settings_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "utils/screen_text.h"
#include "voice/tts.h"

namespace qirvano {

namespace {

// The text of each item is also its data, so select_text and currentData work on these lists just
// as on the named ones.
QComboBox* make_list(const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    for (const QString& item : items) box->addItem(item, item);
    return box;
}

// A list that shows each choice by its Arabic name and keeps the stored value as its data.
QComboBox* make_named_list(const QList<QPair<QString, QString>>& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    for (const auto& [name, value] : items) box->addItem(name, value);
    return box;
}

// The item whose stored value equals the value; the first item when none does.
void select_text(QComboBox* box, const QString& value) {
    // findData gives -1 for a value that no item holds. A stored rate of 24 looks for "24" among
    // "30" and "60", finds nothing and shows the first item, "30".
    const int i = box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

// The tick of a checked box: the theme fills the square with its accent colour, which alone
// does not read as "on". Drawn once into a picture the style sheet can name.
QString tick_picture() {
    // A static local runs this lambda once per process, so later dialogs reuse the same file. An
    // empty result after a failed save is kept too, and the drawing is not tried again.
    static const QString path = [] {
        // The process id in the name keeps two running instances from writing to the same file.
        const QString file = QDir(QDir::tempPath())
                                 .filePath(QStringLiteral("qirvano-tick-%1.png")
                                               .arg(QCoreApplication::applicationPid()));
        QPixmap tick(40, 40);
        tick.fill(Qt::transparent);
        QPainter painter(&tick);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The pen is 6 wide with round ends, so the stroke reaches 3 beyond each point: from 6 to
        // 34 across and from 8 to 32 down, which stays inside the 40 by 40 picture.
        painter.drawPolyline(QPolygonF({QPointF(9, 21), QPointF(17, 29), QPointF(31, 11)}));
        // Painting has to end before save reads the pixmap; otherwise the painter would stay
        // active on it until the lambda returns.
        painter.end();
        // The empty string tells the caller that there is no picture to name in a style sheet.
        return tick.save(file, "PNG") ? file : QString();
    }();
    return path;
}

// Hands the new page's layout back through the form argument. The constructor passes the same
// pointer for each tab, so a tab's rows must be added before the next call moves the pointer on.
QWidget* form_tab(QTabWidget* tabs, const QString& name, QFormLayout*& form) {
    auto* page = new QWidget(tabs);
    form = new QFormLayout(page);
    tabs->addTab(page, name);
    return page;
}

}  // namespace

// The widgets must all exist before _load runs at the end, because it writes to them without
// checking for null.
SettingsDialog::SettingsDialog(AppSettings& settings_, QWidget* parent)
    : QDialog(parent), settings(settings_) {
    setWindowTitle(QStringLiteral("الإعدادات"));
    setMinimumWidth(520);
    setLayoutDirection(Qt::RightToLeft);

    auto* root = new QVBoxLayout(this);
    _tabs = new QTabWidget(this);
    root->addWidget(_tabs);

    QFormLayout* form = nullptr;
    QWidget* page = form_tab(_tabs, QStringLiteral("عام"), form);
    // The order of these two items matters: _load and _save both treat index 0 as "ar" and the
    // other index as "en".
    _language = make_named_list({{QStringLiteral("العربية"), QStringLiteral("ar")},
                                 {QStringLiteral("الإنجليزية"), QStringLiteral("en")}},
                                page);
    // _load picks the theme by place, 0 for light and 1 for dark, so a new or moved item here
    // needs a change there as well. _save reads the item's data and does not depend on the order.
    _theme = make_named_list({{QStringLiteral("فاتح"), QStringLiteral("light")},
                              {QStringLiteral("داكن"), QStringLiteral("dark")}},
                             page);
    // The Arabic words are the stored values themselves. Rewording one changes what is saved, and
    // a record that holds the old word would then fall back to the first item.
    _level = make_list({QStringLiteral("مبتدئ"), QStringLiteral("متوسط"), QStringLiteral("متقدم"),
                        QStringLiteral("مدرس")},
                       page);
    _numerals = make_list(
        {QStringLiteral("تلقائي"), QStringLiteral("عربية (٠-٩)"), QStringLiteral("إنجليزية (0-9)")},
        page);
    form->addRow(QStringLiteral("اللغة"), _language);
    form->addRow(QStringLiteral("المظهر"), _theme);
    form->addRow(QStringLiteral("مستوى الشرح"), _level);
    form->addRow(QStringLiteral("الأرقام"), _numerals);

    page = form_tab(_tabs, QStringLiteral("الأنيميشن"), form);
    _speed = new QDoubleSpinBox(page);
    // _load clamps the stored speed to these same bounds; the two places must be changed together.
    _speed->setRange(0.5, 2.0);
    _speed->setSingleStep(0.25);
    // The box rounds its value to two places, so a stored 1.333 shows as 1.33. _loaded takes the
    // rounded figure from the box, so an untouched save still leaves 1.333 in the record.
    _speed->setDecimals(2);
    _quality = make_named_list({{QStringLiteral("منخفضة جدًا"), QStringLiteral("ultra_low")},
                                {QStringLiteral("منخفضة"), QStringLiteral("low")},
                                {QStringLiteral("متوسطة"), QStringLiteral("medium")},
                                {QStringLiteral("عالية"), QStringLiteral("high")},
                                {QStringLiteral("فائقة الدقة"), QStringLiteral("4k")}},
                               page);
    _fps = make_list({QStringLiteral("30"), QStringLiteral("60")}, page);
    form->addRow(QStringLiteral("سرعة الأنيميشن"), _speed);
    form->addRow(QStringLiteral("جودة الفيديو"), _quality);
    form->addRow(QStringLiteral("إطارات في الثانية"), _fps);

    page = form_tab(_tabs, QStringLiteral("الذكاء الاصطناعي"), form);
    _ai_provider = make_named_list({{QStringLiteral("بدون إنترنت"), QStringLiteral("offline")},
                                    {QStringLiteral("ديب سيك"), QStringLiteral("deepseek")},
                                    {QStringLiteral("أوبن إيه آي"), QStringLiteral("openai")}},
                                   page);
    _deepseek_key = new QLineEdit(page);
    // Password mode masks only what is drawn; text() still gives the real characters, which _load
    // and _save compare and store.
    _deepseek_key->setEchoMode(QLineEdit::Password);
    _openai_key = new QLineEdit(page);
    _openai_key->setEchoMode(QLineEdit::Password);
    _model = new QLineEdit(page);
    form->addRow(QStringLiteral("مزود الذكاء الاصطناعي"), _ai_provider);
    form->addRow(QStringLiteral("مفتاح ديب سيك"), _deepseek_key);
    form->addRow(QStringLiteral("مفتاح أوبن إيه آي"), _openai_key);
    form->addRow(QStringLiteral("النموذج"), _model);

    page = form_tab(_tabs, QStringLiteral("الصوت"), form);
    _voice_enabled = new QCheckBox(QStringLiteral("تفعيل الصوت"), page);
    // Without a picture the rule is left out, and a checked box keeps the look it has from the
    // theme.
    if (const QString tick = tick_picture(); !tick.isEmpty())
        _voice_enabled->setStyleSheet(
            QStringLiteral("QCheckBox::indicator:checked { image: url(%1); }").arg(tick));
    // Voice names mix Arabic and Latin: shown with direction marks so that they keep their
    // order right to left, the plain name kept as the item's data (what the setting stores).
    _voice = new QComboBox(page);
    _voice->setEditable(false);
    for (const QString& name : voice::VOICE_NAMES)
        _voice->addItem(screen_text::bidi_ordered(name), name);
    auto* hint = new QLabel(
        screen_text::bidi_ordered(QStringLiteral("اختر صوتاً: أونلاين (netvoice)، أو كريم/كريم") +
                                  QChar(0x200E) +
                                  QStringLiteral(" Piper بدون إنترنت، أو eSpeak NG، أو صوت النظام.")),
        page);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #8FA3BD;"));
    form->addRow(_voice_enabled);
    form->addRow(QStringLiteral("الصوت"), _voice);
    form->addRow(hint);

    page = form_tab(_tabs, QStringLiteral("الصور"), form);
    _ocr = make_named_list({{QStringLiteral("بدون"), QStringLiteral("none")},
                            {QStringLiteral("إيزي أو سي آر"), QStringLiteral("easyocr")},
                            {QStringLiteral("بادل أو سي آر"), QStringLiteral("paddleocr")}},
                           page);
    form->addRow(QStringLiteral("محرك قراءة النص من الصور"), _ocr);

    auto* buttons = new QHBoxLayout();
    // The stretch comes first and takes the spare width, which in this right-to-left row pushes
    // both buttons to the left edge.
    buttons->addStretch();
    _cancel_button = new QPushButton(QStringLiteral("إلغاء"), this);
    _save_button = new QPushButton(QStringLiteral("حفظ"), this);
    _save_button->setObjectName(QStringLiteral("PrimaryButton"));
    buttons->addWidget(_cancel_button);
    buttons->addWidget(_save_button);
    root->addLayout(buttons);
    connect(_cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save_button, &QPushButton::clicked, this, &SettingsDialog::_save);

    // Every tab shows its whole name: the dialog is at least as wide as the tab row.
    _tabs->tabBar()->setExpanding(false);
    // No scroll arrows either: the tab row's least width is that of all its tabs.
    _tabs->setUsesScrollButtons(false);
    ensurePolished();  // the style sheet's tab padding counts
    // A tab row of 600 gives a least width of 648, while one of 400 gives 448 and so stays at 520.
    // The tabs must all be added by now, or the row would be measured too short.
    setMinimumWidth(std::max(520, _tabs->tabBar()->sizeHint().width() + 48));

    _load();
}

// Works in two passes: first every setting is put into its widget, with a fallback where the
// widget cannot show it, then the widgets are read back into _loaded.
void SettingsDialog::_load() {
    // Anything other than "ar" shows as English, and in the next line anything other than "dark"
    // shows as light.
    _language->setCurrentIndex(settings.language == u"ar" ? 0 : 1);
    _theme->setCurrentIndex(settings.theme == u"dark" ? 1 : 0);
    select_text(_level, settings.explanation_level);
    select_text(_quality, settings.video_quality);
    select_text(_fps, QString::number(settings.video_fps));
    select_text(_ai_provider, settings.ai_provider);
    select_text(_ocr, settings.ocr_engine);
    // A stored 3.0 shows as 2.0, and 2.0 is also what _loaded notes, so the record keeps 3.0
    // unless the user moves the box.
    _speed->setValue(std::clamp(settings.animation_speed, 0.5, 2.0));
    _deepseek_key->setText(settings.deepseek_api_key);
    _openai_key->setText(settings.openai_api_key);
    _model->setText(settings.ai_model);
    _voice_enabled->setChecked(settings.voice_enabled);
    // An empty name stands for the default voice. A name that the list lacks gets the same default
    // below, and if even that is missing the first entry is chosen instead of index -1.
    const QString wanted =
        settings.voice_name.isEmpty() ? voice::DEFAULT_VOICE_DISPLAY : settings.voice_name;
    int voice_index = _voice->findData(wanted);
    if (voice_index < 0) voice_index = _voice->findData(voice::DEFAULT_VOICE_DISPLAY);
    _voice->setCurrentIndex(std::max(voice_index, 0));

    // Read from the widgets and not from the record, since a clamped or fallback value differs
    // from the stored one and would otherwise look like a change made by the user.
    _loaded.language = _language->currentIndex();
    _loaded.theme = _theme->currentIndex();
    _loaded.level = _level->currentIndex();
    _loaded.quality = _quality->currentIndex();
    _loaded.fps = _fps->currentIndex();
    _loaded.ai_provider = _ai_provider->currentIndex();
    _loaded.ocr = _ocr->currentIndex();
    _loaded.voice = _voice->currentIndex();
    _loaded.speed = _speed->value();
    _loaded.deepseek = _deepseek_key->text();
    _loaded.openai = _openai_key->text();
    _loaded.model = _model->text();
    _loaded.voice_enabled = _voice_enabled->isChecked();
}

void SettingsDialog::_save() {
    if (_language->currentIndex() != _loaded.language)
        settings.language =
            _language->currentIndex() == 0 ? QStringLiteral("ar") : QStringLiteral("en");
    if (_theme->currentIndex() != _loaded.theme)
        settings.theme = _theme->currentData().toString();
    if (_level->currentIndex() != _loaded.level)
        settings.explanation_level = _level->currentData().toString();
    if (_quality->currentIndex() != _loaded.quality)
        settings.video_quality = _quality->currentData().toString();
    // The list holds the rate as text, so it is turned back into the number that _load had made
    // into a string.
    if (_fps->currentIndex() != _loaded.fps)
        settings.video_fps = _fps->currentData().toString().toInt();
    if (_ai_provider->currentIndex() != _loaded.ai_provider)
        settings.ai_provider = _ai_provider->currentData().toString();
    if (_ocr->currentIndex() != _loaded.ocr) settings.ocr_engine = _ocr->currentData().toString();
    // Comparing doubles exactly is sound here: both sides came from value() of the same box, so
    // they differ only when the box was changed.
    if (_speed->value() != _loaded.speed) settings.animation_speed = _speed->value();
    // The raw texts are compared and trimming happens only on a change, so a stored key with
    // spaces around it is left alone until it is edited.
    if (_deepseek_key->text() != _loaded.deepseek)
        settings.deepseek_api_key = _deepseek_key->text().trimmed();
    if (_openai_key->text() != _loaded.openai)
        settings.openai_api_key = _openai_key->text().trimmed();
    if (_model->text() != _loaded.model) settings.ai_model = _model->text().trimmed();
    if (_voice_enabled->isChecked() != _loaded.voice_enabled)
        settings.voice_enabled = _voice_enabled->isChecked();
    if (_voice->currentIndex() != _loaded.voice) {
        settings.voice_name = _voice->currentData().toString();
        // The provider follows from the chosen voice, so both are written together; a name that
        // resolve_voice does not know gets "edge".
        const auto entry = voice::resolve_voice(settings.voice_name);
        settings.voice_provider = entry ? entry->engine : QStringLiteral("edge");
    }
    // Closing comes last, so whoever sees the dialog accepted already finds the record updated.
    accept();
}

}  // namespace qirvano
