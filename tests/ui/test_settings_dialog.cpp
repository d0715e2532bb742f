// The settings dialog: what it shows for a record and what Save and Cancel do to it.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/config.h"
#include "ui/settings_dialog.h"
#include "voice/tts.h"

Q_DECLARE_METATYPE(qirvano::AppSettings)

using namespace qirvano;

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void layout() {
        AppSettings s;
        SettingsDialog d(s);
        QCOMPARE(d.windowTitle(), QStringLiteral("الإعدادات"));
        QCOMPARE(d.minimumWidth(), 520);
        QStringList tabs;
        for (int i = 0; i < d.tabs()->count(); ++i) tabs << d.tabs()->tabText(i);
        QCOMPARE(tabs, (QStringList{"عام", "الأنيميشن", "الذكاء الاصطناعي", "الصوت", "OCR"}));
        QCOMPARE(d.voice_box()->count(), 20);
        QCOMPARE(d.save_button()->objectName(), QStringLiteral("PrimaryButton"));
        QCOMPARE(d.deepseek_edit()->echoMode(), QLineEdit::Password);
        QCOMPARE(d.fps_box()->currentText(), QStringLiteral("30"));  // 15 is not an item
        QCOMPARE(d.numerals_box()->currentText(), QStringLiteral("تلقائي"));
    }

    // Mixed Arabic and Latin voice names keep their order right to left: a right-to-left mark
    // first and each Latin run embedded left to right; the plain name stays the stored value.
    void voice_names_keep_their_order() {
        AppSettings s;
        SettingsDialog d(s);
        const int i = d.voice_box()->findData(u"sysvoice (SAPI5 - النظام الافتراضي)"_qs);
        QVERIFY(i >= 0);
        QCOMPARE(d.voice_box()->itemText(i),
                 u"\u200F\u202Asysvoice\u202C (\u202ASAPI5\u202C - النظام الافتراضي)"_qs);
        QCOMPARE(d.layoutDirection(), Qt::RightToLeft);
    }

    void untouched_save_changes_nothing_data() {
        QTest::addColumn<AppSettings>("stored");
        AppSettings defaults;
        QTest::newRow("defaults, 15 frames a second") << defaults;
        AppSettings odd;
        odd.theme = "blue";
        odd.language = "fr";
        odd.video_fps = 24;
        odd.animation_speed = 3.0;
        odd.explanation_level = "خبير";
        odd.voice_name = "صوت قديم";
        odd.voice_provider = "piper";
        odd.deepseek_api_key = "  key  ";
        odd.ai_model = " model ";
        QTest::newRow("values that are not items") << odd;
    }
    void untouched_save_changes_nothing() {
        QFETCH(AppSettings, stored);
        AppSettings s = stored;
        SettingsDialog d(s);
        d.save_button()->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(s == stored);
    }

    void unknown_voice_shows_the_default() {
        AppSettings s;
        s.voice_name = "صوت قديم";
        SettingsDialog d(s);
        QCOMPARE(d.voice_box()->currentData().toString(), voice::DEFAULT_VOICE_DISPLAY);
    }

    void chosen_voice_sets_its_engine_data() {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("provider");
        QTest::newRow("system voice") << "sysvoice (SAPI5 - النظام الافتراضي)"
                                      << "sysvoice";
        QTest::newRow("espeak") << "eSpeak NG - العربية (تركيب صوتي)"
                                << "espeak";
        QTest::newRow("online") << "أ. شاكر (مصر)"
                                << "edge";
    }
    void chosen_voice_sets_its_engine() {
        QFETCH(QString, voice);
        QFETCH(QString, provider);
        AppSettings s;
        s.voice_provider = "none yet";
        SettingsDialog d(s);
        d.voice_box()->setCurrentIndex(d.voice_box()->findData(voice));
        d.save_button()->click();
        QCOMPARE(s.voice_name, voice);
        QCOMPARE(s.voice_provider, provider);
    }

    void edited_values_are_saved() {
        AppSettings s;
        SettingsDialog d(s);
        d.language_box()->setCurrentIndex(1);
        d.theme_box()->setCurrentText("Light");
        d.level_box()->setCurrentText("مدرس");
        d.speed_box()->setValue(1.75);
        d.quality_box()->setCurrentText("4k");
        d.fps_box()->setCurrentText("60");
        d.ai_provider_box()->setCurrentText("openai");
        d.deepseek_edit()->setText("  ds-key ");
        d.openai_edit()->setText(" oa-key\t");
        d.model_edit()->setText(" gpt ");
        d.voice_check()->setChecked(false);
        d.ocr_box()->setCurrentText("paddleocr");
        d.save_button()->click();
        QCOMPARE(s.language, QStringLiteral("en"));
        QCOMPARE(s.theme, QStringLiteral("light"));
        QCOMPARE(s.explanation_level, QStringLiteral("مدرس"));
        QCOMPARE(s.animation_speed, 1.75);
        QCOMPARE(s.video_quality, QStringLiteral("4k"));
        QCOMPARE(s.video_fps, 60);
        QCOMPARE(s.ai_provider, QStringLiteral("openai"));
        QCOMPARE(s.deepseek_api_key, QStringLiteral("ds-key"));
        QCOMPARE(s.openai_api_key, QStringLiteral("oa-key"));
        QCOMPARE(s.ai_model, QStringLiteral("gpt"));
        QCOMPARE(s.voice_enabled, false);
        QCOMPARE(s.ocr_engine, QStringLiteral("paddleocr"));
    }

    void cancel_leaves_the_record() {
        AppSettings s;
        const AppSettings before = s;
        SettingsDialog d(s);
        d.fps_box()->setCurrentText("60");
        d.model_edit()->setText("other");
        d.cancel_button()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(s == before);
    }

    void theme_other_than_dark_shows_light() {
        AppSettings s;
        s.theme = "light";
        SettingsDialog d(s);
        QCOMPARE(d.theme_box()->currentText(), QStringLiteral("Light"));
        s.theme = "dark";
        SettingsDialog dark(s);
        QCOMPARE(dark.theme_box()->currentText(), QStringLiteral("Dark"));
        dark.theme_box()->setCurrentText("Light");
        dark.save_button()->click();
        QCOMPARE(s.theme, QStringLiteral("light"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
