// Palettes, colour arithmetic, the application style sheet and the lesson key styles.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "core/config.h"
#include "core/errors.h"
#include "ui/theme_utils.h"
#include "ui/themes.h"

using namespace qirvano;

namespace {

// Shared by capture and the two tests that install it. A message handler is a plain function with
// no object behind it, so what it collects has to live here, and a test must clear the list before
// installing the handler or it would count messages left by an earlier one.
QStringList g_warnings;
// Keeps warnings and worse, drops debug and info. It passes nothing on to the handler it replaces,
// so while it is installed these messages are seen again only when a failing test prints the
// joined list.
void capture(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // The offscreen platform says it cannot pass size hints on; that is not about styles.
    if (type != QtDebugMsg && type != QtInfoMsg && !msg.contains("propagateSizeHints"))
        g_warnings << msg;
}

// A widget that is also a settings source, so a theme lookup that starts from one of its
// descendants has something to find. The settings are public so that a test can change the theme
// before asking for it.
class HolderWidget : public QWidget, public SettingsHolder {
public:
    AppSettings settings;
    const AppSettings& app_settings() const override { return settings; }
};

}  // namespace

// Qt Test runs the private slots in the order they stand, and a slot named like another plus _data
// fills the table whose rows that other slot is run with. The slots share one application object,
// so a slot that sets the application style sheet must also clear it.
class TestThemes : public QObject {
    Q_OBJECT
private slots:
    // A face missing at the head of the list sends every character through fontconfig's
    // fallback search, which made the first window several times slower to appear.
    void style_sheet_names_an_installed_face_first() {
#if !defined(Q_OS_LINUX)
        // QSKIP leaves the function, so on other systems neither the style sheet nor the font
        // database is looked at.
        QSKIP("the faces named first are the ones a Linux system installs");
#endif
        const QString sheet = build_qss("dark");
        QVERIFY(sheet.contains(QStringLiteral("font-family: ") + UI_FONT_FAMILIES + ";"));
        // hasFamily wants a bare name, while the list is in style sheet form. A list such as "A
        // B", "C" is cut at the first comma, then loses its quotes and outer blanks, which leaves
        // A B.
        const QString first = UI_FONT_FAMILIES.section(u',', 0, 0).remove(u'"').trimmed();
        QVERIFY2(QFontDatabase::hasFamily(first), qPrintable(first));
    }

    // A colour added to one palette has to be added to the other under the same key, and the count
    // here raised with it; otherwise a style built from that key would work in one mode only.
    void palettes_share_27_keys() {
        QCOMPARE(DARK_THEME.size(), 27);
        QCOMPARE(DARK_THEME.keys(), LIGHT_THEME.keys());
        // Addresses are compared, not contents: get_theme must hand out the shared palette itself
        // and not a copy. A mode it does not know, here sepia, gets the light palette, although a
        // widget with no settings above it counts as dark in theme_in_force.
        QCOMPARE(&get_theme("dark"), &DARK_THEME);
        QCOMPARE(&get_theme("sepia"), &LIGHT_THEME);
        QCOMPARE(&get_theme("light"), &LIGHT_THEME);
    }

    void colour_helpers() {
        QCOMPARE(rgb_to_hex(255, 184, 0), QString("#ffb800"));
        // Pairs of hex digits become numbers: 23 is 35, 2D is 45 and 4F is 79. The leading # may
        // be left out, but five digits are refused with an exception instead of being padded.
        QCOMPARE(hex_to_rgb("#232D4F"), (std::array<int, 3>{35, 45, 79}));
        QCOMPARE(hex_to_rgb("00ff10"), (std::array<int, 3>{0, 255, 16}));
        QVERIFY_THROWS_EXCEPTION(ValueError, hex_to_rgb("#12345"));
        QCOMPARE(add_alpha("#232D4F", 0.7), QString("rgba(35, 45, 79, 0.7)"));
        QCOMPARE(add_alpha("#000000", 1.0), QString("rgba(0, 0, 0, 1.0)"));
        // The ratio is (lighter + 0.05) / (darker + 0.05), so white on black gives 1.05 / 0.05 =
        // 21 and a colour on itself gives 1.
        QCOMPARE(calculate_contrast_ratio("#FFFFFF", "#000000"), 21.0);
        QCOMPARE(calculate_contrast_ratio("#4F8CFF", "#4F8CFF"), 1.0);
        // QCOMPARE allows doubles a small relative error, which shrinks to nothing at zero, so
        // black must come out as exactly 0.
        QCOMPARE(calculate_luminance("#000000"), 0.0);
    }

    void optimal_text_data() {
        QTest::addColumn<QString>("bg");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dark accent takes dark text") << "#00D9FF"
                                                     << "#0A0E27"
                                                     << "#FFFFFF"
                                                     << "#0A0E27";
        // This blue has a luminance of about 0.15. By the WCAG ratio white reaches about 5.2 on it
        // and the dark text about 3.6, so white is expected.
        QTest::newRow("light accent takes white") << "#2563EB"
                                                  << "#0F1420"
                                                  << "#FFFFFF"
                                                  << "#FFFFFF";
        QTest::newRow("tie goes light") << "#777777"
                                        << "#777777"
                                        << "#777777"
                                        << "#777777";
        QTest::newRow("defaults on white") << "#FFFFFF"
                                           << "#000000"
                                           << "#FFFFFF"
                                           << "#000000";
    }
    void optimal_text() {
        QFETCH(QString, bg);
        QFETCH(QString, dark);
        QFETCH(QString, light);
        QFETCH(QString, expected);
        QCOMPARE(get_optimal_text_color(bg, dark, light), expected);
    }

    // The mode decides both the palette the key is looked up in and the dark text on offer:
    // #0A0E27 in dark mode, #0F1420 in light mode. White is the light text in both.
    void dynamic_text_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accent dark") << "accent_primary"
                                     << "dark"
                                     << "#0A0E27";
        QTest::newRow("accent light") << "accent_primary"
                                      << "light"
                                      << "#FFFFFF";
        // An unknown key is no error: the text is chosen for the palette's background. The dark
        // background calls for white, and in the next row the light one calls for the dark text.
        QTest::newRow("missing key dark falls back to bg") << "no_such_key"
                                                           << "dark"
                                                           << "#FFFFFF";
        QTest::newRow("missing key light falls back to bg") << "no_such_key"
                                                            << "light"
                                                            << "#0F1420";
    }
    void dynamic_text() {
        QFETCH(QString, key);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        QCOMPARE(get_dynamic_text_color(key, mode), expected);
    }

    // The expected values fit a factor applied to the HSL lightness, with the channels cut down to
    // whole numbers afterwards, not rounded. Rounding instead would change several of these rows.
    void brightness_data() {
        QTest::addColumn<QString>("color");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("expected");
        // Going to lightness and back is not exact, so a factor of 1 may still lose a step: 51
        // becomes 50 and 102 becomes 101, while 153 survives.
        QTest::newRow("factor one still truncates") << "#336699" << 1.0 << "#326599";
        QTest::newRow("to black") << "#336699" << 0.0 << "#000000";
        // The lightness of #336699 is 0.4; five times that is 2.0, which is held at 1.0 and gives
        // white instead of running over.
        QTest::newRow("held at white") << "#336699" << 5.0 << "#ffffff";
        QTest::newRow("grey darker truncates") << "#808080" << 0.5 << "#404040";
        // Lightness 0.533 times 1.2 is 0.64, which puts the highest channel at 239.6 and the
        // lowest at 86.8. Cut down they are ef and 56. Scaling the channels one by one would have
        // given red 44, not 86.
        QTest::newRow("lighter blue") << "#2563EB" << 1.2 << "#5686ef";
    }
    void brightness() {
        QFETCH(QString, color);
        QFETCH(double, factor);
        QFETCH(QString, expected);
        QCOMPARE(adjust_color_brightness(color, factor), expected);
    }

    // Every rule must be read by Qt's style sheet parser: it warns on what it cannot read.
    void style_sheet_parses_without_warning_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("dark") << "dark";
        QTest::newRow("light") << "light";
    }
    void style_sheet_parses_without_warning() {
        QFETCH(QString, mode);
        const QString qss = build_qss(mode);
        QVERIFY(qss.contains(get_theme(mode)["accent_primary"]));
        QVERIFY(qss.contains("#Board"));
        g_warnings.clear();
        // The handler goes in before the theme is applied, because Qt may complain when the sheet
        // is set, when a widget is polished or when it is painted. Installed later, it would miss
        // the first of these.
        auto* previous = qInstallMessageHandler(capture);
        apply_theme(*qApp, mode);
        QMainWindow window;
        auto* central = new QWidget;
        auto* col = new QVBoxLayout(central);
        // The names stand for the #Name selectors of the sheet. A rule bound to an object name is
        // matched only by a widget carrying that name, so a new named style needs its name added
        // here to be drawn under test.
        for (const char* name : {"Title", "Subtitle", "Caption", "Card", "CardElevated",
                                 "CardTitle", "GlassCard", "Sidebar", "StepItem", "Board"}) {
            auto* l = new QLabel(name);
            l->setObjectName(name);
            col->addWidget(l);
        }
        for (const char* name :
             {"PrimaryButton", "SecondaryButton", "DangerButton", "SuccessButton", "SidebarItem"}) {
            auto* b = new QPushButton(name);
            b->setObjectName(name);
            col->addWidget(b);
        }
        // From here on plain widgets exercise rules that select by class. The combo box, tabs and
        // list get an entry so that their item parts have something to draw.
        col->addWidget(new QLineEdit);
        auto* combo = new QComboBox;
        combo->addItems({"a", "b"});
        col->addWidget(combo);
        col->addWidget(new QSpinBox);
        col->addWidget(new QDoubleSpinBox);
        col->addWidget(new QSlider(Qt::Horizontal));
        col->addWidget(new QScrollBar(Qt::Vertical));
        col->addWidget(new QProgressBar);
        auto* tabs = new QTabWidget;
        tabs->addTab(new QWidget, "t");
        col->addWidget(tabs);
        auto* list = new QListWidget;
        list->addItem("item");
        col->addWidget(list);
        col->addWidget(new QCheckBox("c"));
        col->addWidget(new QRadioButton("r"));
        // The layout has made the widgets children of central, and the window now takes central
        // over. Destroying the window at the end of the function therefore frees them all, and
        // none needs its own delete.
        window.setCentralWidget(central);
        QMenu menu;
        menu.addAction("x");
        menu.addSeparator();
        window.show();
        // The menu is not opened, so it would not be styled by itself. Polishing it by hand makes
        // Qt apply its rules while the handler still listens.
        menu.ensurePolished();
        (void)window.grab();
        // The old handler and an empty sheet are put back before the verdict. QVERIFY2 returns on
        // failure, so anything after it would be skipped and later tests would run with capture
        // and this theme still in place.
        qInstallMessageHandler(previous);
        qApp->setStyleSheet({});
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    // The lookup is tried without a widget, with a widget that has no settings above it, and from
    // a button two levels below a holder. The holder is set to light because dark is what the
    // first two cases fall back to; a dark holder would prove nothing.
    void theme_in_force() {
        QCOMPARE(get_current_theme_mode(), QString("dark"));
        QWidget orphan;
        QCOMPARE(get_current_theme_mode(&orphan), QString("dark"));
        HolderWidget holder;
        holder.settings.theme = "light";
        auto* child = new QWidget(&holder);
        auto* grandchild = new QPushButton(child);
        QCOMPARE(get_current_theme_mode(grandchild), QString("light"));
        // The style builders follow the same lookup: given the grandchild they use the light
        // surface colour, given no widget the dark one.
        const QString style = get_symbol_button_style(grandchild);
        QVERIFY(style.contains(LIGHT_THEME["surface"]));
        QVERIFY(get_symbol_button_style().contains(DARK_THEME["surface"]));
    }

    void button_styles() {
        const QString sym = get_symbol_button_style();
        QVERIFY(sym.contains("font-size: 15px") && sym.contains("border-radius: 6px"));
        // The match includes the line break and the four blanks of indentation, so reformatting
        // the generated sheet breaks this check even when the colours are right. The pair is the
        // dark accent with its dark text, as in optimal_text_data.
        QVERIFY(
            sym.contains("QPushButton:pressed {\n    background: #00D9FF;\n    color: #0A0E27;"));
        const QString op = get_operator_button_style();
        QVERIFY(op.contains("font-size: 18px") && op.contains("font-weight: 800"));
        QVERIFY(op.contains(
            "QPushButton:checked {\n    background: #B026FF;\n    border: 1px solid #B026FF;"));
        QVERIFY(get_inequality_button_style().contains("font-size: 17px"));
        const QString voice = get_voice_button_style();
        QVERIFY(voice.contains("padding: 4px 12px") && voice.contains("background: #1D2540"));
        // Each parses as a widget style sheet without a warning.
        g_warnings.clear();
        auto* previous = qInstallMessageHandler(capture);
        // Each sheet gets a fresh button, so one style cannot hide or colour the next. The parser
        // reads a whole sheet at once, so the pressed and checked rules are covered although the
        // button is in neither state.
        for (const QString& css : {sym, op, get_inequality_button_style(), voice}) {
            QPushButton b("x");
            b.setCheckable(true);
            b.setStyleSheet(css);
            b.show();
            (void)b.grab();
        }
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }
};

// Creates the application object before running the slots. The tests build widgets and use qApp,
// so a main without an application would not do.
QTEST_MAIN(TestThemes)
#include "test_themes.moc"
