// The settings dialog: what it shows for a record and what Save and Cancel do to it.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include "../support/screenshots.h"
#include "core/config.h"
#include "ui/settings_dialog.h"
#include "ui/themes.h"
#include "voice/tts.h"

// Lets a QVariant hold a whole AppSettings, which the "stored" data column below relies on. The
// macro belongs outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(qirvano::AppSettings)

using namespace qirvano;

// The dialog works on the caller's record: the tests hand it a local AppSettings and read that
// same object after Save or Cancel. The record is declared before the dialog so that it outlives
// it. Most tests never show the dialog; clicking its buttons is enough to set result() and to
// write the record.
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
        QCOMPARE(tabs, (QStringList{"عام", "الأنيميشن", "الذكاء الاصطناعي", "الصوت", "الصور"}));
        // A count of the voices on offer; adding or removing one means changing this number.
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
        // findData searches the stored plain name. Searching by the visible text would miss it,
        // since that text carries direction marks.
        const int i = d.voice_box()->findData(u"sysvoice (SAPI5 - النظام الافتراضي)"_qs);
        QVERIFY(i >= 0);
        // U+200F opens the whole name, then U+202A and U+202C enclose each Latin run. The brackets
        // stay outside the embedding, so "(SAPI5" becomes a bracket followed by the enclosed
        // SAPI5.
        QCOMPARE(d.voice_box()->itemText(i),
                 u"\u200F\u202Asysvoice\u202C (\u202ASAPI5\u202C - النظام الافتراضي)"_qs);
        QCOMPARE(d.layoutDirection(), Qt::RightToLeft);
    }

    void untouched_save_changes_nothing_data() {
        QTest::addColumn<AppSettings>("stored");
        AppSettings defaults;
        QTest::newRow("defaults, 15 frames a second") << defaults;
        // These values test that a box showing a fallback does not write that fallback into the
        // record: 24 frames a second must still be 24 after Save. The blanks around the key and
        // the model name must survive too, although edited fields are trimmed on saving.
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
        // The dialog gets a copy, leaving the fetched record as the reference for the final
        // comparison.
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
        // What is shown is the default voice, but the record keeps its unknown name unless the
        // pupil picks another; untouched_save_changes_nothing covers that half.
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
        // A provider that no row expects, so a Save that leaves the field alone fails in every
        // row.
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
        // Index 1 is English: the stored values run "ar", "en".
        d.language_box()->setCurrentIndex(1);
        // On a box that cannot be edited, setCurrentText does nothing when no item has that text.
        // A renamed label therefore shows up below as a stored value that did not change.
        d.theme_box()->setCurrentText(u"فاتح"_qs);
        d.level_box()->setCurrentText("مدرس");
        d.speed_box()->setValue(1.75);
        d.quality_box()->setCurrentText(u"فائقة الدقة"_qs);
        d.fps_box()->setCurrentText("60");
        d.ai_provider_box()->setCurrentText(u"أوبن إيه آي"_qs);
        // Blanks at either end, and the tab after the second key, must be gone from the saved
        // values: "  ds-key " is stored as "ds-key".
        d.deepseek_edit()->setText("  ds-key ");
        d.openai_edit()->setText(" oa-key\t");
        d.model_edit()->setText(" gpt ");
        d.voice_check()->setChecked(false);
        d.ocr_box()->setCurrentText(u"بادل أو سي آر"_qs);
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
        // Taken before the dialog exists, so the comparison would also catch a change made by
        // merely opening it.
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
        QCOMPARE(d.theme_box()->currentText(), u"فاتح"_qs);
        // The first dialog was filled from the record when it was built, so a second one is needed
        // to see the new theme. Only the second is saved.
        s.theme = "dark";
        SettingsDialog dark(s);
        QCOMPARE(dark.theme_box()->currentText(), u"داكن"_qs);
        dark.theme_box()->setCurrentText(u"فاتح"_qs);
        dark.save_button()->click();
        QCOMPARE(s.theme, QStringLiteral("light"));
    }

    // Every choice is shown by its Arabic name; the stored values stay as they were.
    void choices_show_arabic_names_data() {
        // The number picks the entry in both arrays of the test, boxes and saved, so the three
        // orders must stay the same. Box 2, for example, is the quality box, is read back from
        // video_quality and must end as "4k".
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("language") << 0 << QStringList{"ar", "en"};
        QTest::newRow("theme") << 1 << QStringList{"light", "dark"};
        QTest::newRow("video quality") << 2 << QStringList{"ultra_low", "low", "medium", "high", "4k"};
        QTest::newRow("assistant") << 3 << QStringList{"offline", "deepseek", "openai"};
        QTest::newRow("reading pictures") << 4 << QStringList{"none", "easyocr", "paddleocr"};
    }
    void choices_show_arabic_names() {
        QFETCH(int, box);
        QFETCH(QStringList, stored);
        AppSettings s;
        SettingsDialog d(s);
        QComboBox* boxes[] = {d.language_box(), d.theme_box(), d.quality_box(),
                              d.ai_provider_box(), d.ocr_box()};
        QComboBox* list = boxes[box];
        // Checked before the loop, which uses the same index for the box and for the expected
        // list.
        QCOMPARE(list->count(), stored.size());
        // The underscore is included so that a stored name such as "ultra_low" cannot pass as a
        // label.
        static const QRegularExpression latin(QStringLiteral("[A-Za-z_]"));
        for (int i = 0; i < list->count(); ++i) {
            QVERIFY2(!list->itemText(i).contains(latin), qPrintable(list->itemText(i)));
            QCOMPARE(list->itemData(i).toString(), stored[i]);
        }
        // The last choice, picked by what the pupil reads, saves its stored value.
        list->setCurrentIndex(list->count() - 1);
        d.save_button()->click();
        // Copies of the fields, so the array has to be filled after Save has written the record.
        const QString saved[] = {s.language, s.theme, s.video_quality, s.ai_provider, s.ocr_engine};
        QCOMPARE(saved[box], stored.last());
        // No tab or row label is in Latin letters apart from the voices' own names.
        for (int t = 0; t < d.tabs()->count(); ++t)
            QVERIFY2(!d.tabs()->tabText(t).contains(latin), qPrintable(d.tabs()->tabText(t)));
    }

    // A checked voice box shows a tick: white strokes inside the accent-filled square.
    void checked_box_shows_a_tick() {
        apply_theme(*qApp, QStringLiteral("dark"));
        // The style sheet belongs to the whole application and would reach later tests. The guard
        // clears it even when a failed check returns early.
        const auto plain_again = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        AppSettings s;
        SettingsDialog d(s);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Tab 3 is the voice tab in the order that layout() checks, counting from 0.
        d.tabs()->setCurrentIndex(3);
        QCheckBox* box = d.voice_check();
        // Counts nearly white pixels, those with all three channels above 230. The box's label may
        // add some of its own, so one count proves nothing and the two states are compared.
        const auto light_pixels = [box] {
            const QImage image = box->grab().toImage();
            int light = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    light += c.red() > 230 && c.green() > 230 && c.blue() > 230;
                }
            return light;
        };
        box->setChecked(false);
        const int off = light_pixels();
        box->setChecked(true);
        const int on = light_pixels();
        // The tick must add more than 10 light pixels: with 200 when off, 210 fails and 211
        // passes.
        QVERIFY2(on > off + 10, qPrintable(QStringLiteral("%1 light pixels on, %2 off").arg(on).arg(off)));
        test_support::save_screenshot(&d, QStringLiteral("settings_voice_tab"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
