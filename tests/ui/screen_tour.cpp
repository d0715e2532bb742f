// Walks the real main window through what a pupil sees and saves a picture of the whole screen
// at each stop: the catalogue, a solved word problem, a playing step, a message box and the
// settings dialog. Run under a real X display (scripts/screenshots starts one per size).
// Usage: screen_tour <output folder> <width> <height>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <utility>

#include "../support/typing.h"
#include "main/startup.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/step_player.h"

using namespace qirvano;

namespace {

void shoot(const QString& folder, const QString& name) {
    QTest::qWait(600);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!screen.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Shoots the modal window that the action opens, then closes it.
void shoot_modal(const QString& folder, const QString& name, const std::function<void()>& action) {
    QTimer::singleShot(50, [folder, name] {
        QTimer::singleShot(900, [folder, name] {
            shoot(folder, name);
            if (QWidget* w = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
                else w->close();
            }
        });
    });
    action();
}

}  // namespace

int main(int argc, char** argv) {
    QirvanoApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: screen_tour <folder> <width> <height>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int width = QString::fromLocal8Bit(argv[2]).toInt();
    const int height = QString::fromLocal8Bit(argv[3]).toInt();
    QDir().mkpath(folder);
    apply_arabic_font(app);
    apply_right_to_left(app);
    register_record_metatypes();

    AppSettings settings;
    settings.voice_enabled = false;  // the pictures need no sound
    MainWindow window(settings);
    const auto fill_screen = [&] { window.setGeometry(0, 0, width, height); };
    fill_screen();
    window.show();
    shoot(folder, QStringLiteral("catalogue"));

    window._go_to_solve();
    fill_screen();  // no window manager maximises under a bare X server
    test_support::type_keys(window.input(), u"عمر الأب ضعف عمر الابن ومجموع عمريهما 30"_qs);
    window.solve_button()->click();
    for (int waited = 0; !window.current_package() && waited < 60000; waited += 50)
        QTest::qWait(50);
    window.player()->stop();
    shoot(folder, QStringLiteral("word_problem"));

    window.player()->jump_to_step(3);
    window.player()->play();
    QTest::qWait(1500);
    shoot(folder, QStringLiteral("playing_step"));
    window.player()->toggle_play();

    // Problems of the solve page itself: answered, refused, and one far wider than the page.
    const std::pair<const char*, QString> problems[] = {
        {"solved_system", u"س + ص = 10 ، س - ص = 4"_qs},
        {"geometry_area", u"مساحة مثلث قائم الزاوية ضلعاه 6 و 8"_qs},
        {"refused_solid", u"حجم مكعب طول ضلعه 3"_qs},
        {"unknown_cancels", u"س + 1 = س + 2"_qs},
        {"arabic_function_derivative", u"مشتقة جا(س) × س^2"_qs},
        {"quadratic", u"س^2 - 5س + 6 = 0"_qs},
        {"definite_integral", u"تكامل 2س من 0 إلى 3"_qs},
        {"cubic_in_steps", u"س^3 - 6س^2 + 11س - 6 = 0"_qs},
        {"biquadratic_in_steps", u"س^4 - 5س^2 + 4 = 0"_qs},
        {"latin_letters", u"x^2 - 4 = 0"_qs},
        {"inequality_refused", u"2س + 3 > 7"_qs},
        {"after_400_digits", u"1"_qs + QString(399, u'7')},
    };
    for (const auto& [name, text] : problems) {
        window.input()->clear();
        window.input()->setPlainText(text);
        window.solve_button()->click();
        for (int waited = 0; !window.solve_button()->isEnabled() && waited < 60000; waited += 50)
            QTest::qWait(50);
        QTest::qWait(50);
        window.player()->stop();
        fill_screen();
        shoot(folder, QString::fromLatin1(name));
    }

    window.input()->clear();
    shoot_modal(folder, QStringLiteral("message_box"), [&] { window.solve_button()->click(); });
    shoot_modal(folder, QStringLiteral("settings_dialog"),
                [&] { window.settings_button()->click(); });
    return 0;
}
