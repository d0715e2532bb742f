// Every lesson window of the catalogue as a pupil meets it on a laptop and on a full-HD screen
// (QIRVANO_SCREEN): opened from its card in the running main window, a negative number, a
// radical, a fraction, zero and a large number typed key by key into its fields, its main
// button pressed and its steps run on. After each, the window must fit the screen, keep every
// control inside it, cut no label or button text, and show no Latin letter, "*", list bracket
// or long float. A picture of each state is saved for a person to look at.
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "core/config.h"
#include "lessons/kit/run_timer.h"
#include "lessons/kit/text_sizes.h"
#include "lessons/lesson_windows.h"
#include "support/catalogue.h"
#include "support/lesson_narration.h"
#include "support/offscreen_screen.h"
#include "support/screenshots.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "ui/lesson_catalogue.h"
#include "ui/lesson_host.h"
#include "ui/main_window.h"

using namespace qirvano;
using test_support::screen_name;
using test_support::type_keys;

namespace {

// What a pupil types into a lesson's first field, each a case of its own. Lessons that read
// a whole equation or question get it in their own words; the others get the bare numbers.
struct Typed {
    QString name;
    QStringList fields;  // one text per field, first field first; "" leaves a field as it is
};

QList<Typed> typed_for(const QString& window_class) {
    const auto rows = [](std::initializer_list<std::pair<const char*, QStringList>> list) {
        QList<Typed> out;
        for (const auto& [name, fields] : list) out.append({QString::fromUtf8(name), fields});
        return out;
    };
    if (window_class == QStringLiteral("TrigonometryDialog"))
        return rows({{"negative", {"جا س = -0.5"}},
                     {"radical", {"ظا س = ±1.546"}},
                     {"zero", {"جتا س = 0"}},
                     {"large", {"ظا س = 1000000"}},
                     {"doubled", {"جا 2س = 0.5"}}});
    if (window_class == QStringLiteral("TrigRatiosDialog"))
        return rows({{"negative", {"-150"}}, {"zero", {"0"}}, {"large", {"1000000"}},
                     {"fraction", {"22.5"}}});
    if (window_class == QStringLiteral("CompoundAnglesDialog"))
        return rows({{"negative", {"جا(30 - 45)"}}, {"sum", {"ظا(60 + 45)"}},
                     {"zero", {"جتا(0 + 0)"}}, {"large", {"جا(1000000 + 30)"}}});
    if (window_class == QStringLiteral("UniqueTrigRatiosDialog"))
        return rows({{"negative", {"جا15 جتا(-24) + جتا15 جا(-24)"}},
                     {"large", {"جا1000000 جتا24 + جتا1000000 جا24"}},
                     {"zero", {"جتا0 جتا0 - جا0 جا0"}},
                     {"fraction", {"(1+ظا20)/(1-ظا20)"}}});
    if (window_class == QStringLiteral("IntervalDialog"))
        return rows({{"negative", {"[-5، 3)"}}, {"radical", {"(-√3، ∞)"}},
                     {"fraction", {"[1/2، 3/4]"}}, {"large", {"(-1000000، 1000000]"}}});
    if (window_class == QStringLiteral("InequalityDialog"))
        return rows({{"negative", {"-2س + 3 > 7"}}, {"fraction", {"س/2 ≤ 3/4"}},
                     {"zero", {"س ≥ 0"}}, {"large", {"س < 1000000"}}});
    if (window_class == QStringLiteral("FractionCalculatorDialog"))
        return rows({{"negative", {"-3/4 + 1/2"}}, {"radical", {"√8/2"}},
                     {"zero", {"0/5"}}, {"large", {"1000000/3"}}});
    if (window_class == QStringLiteral("ExponentsDialog"))
        return rows({{"negative", {"س^-2 × س^5"}}, {"zero", {"س^0"}},
                     {"fraction", {"(س/ص)^3"}}, {"large", {"2^20"}}});
    if (window_class == QStringLiteral("DeterminantsDialog"))
        return rows({{"negative", {"-3", "5", "2", "-7"}}, {"fraction", {"1/2", "3", "4", "5"}},
                     {"zero", {"0", "0", "0", "0"}}, {"large", {"1000000", "2", "3", "4"}}});
    if (window_class == QStringLiteral("DerivativeProductDialog"))
        return rows({{"negative", {"-3س^2 × (س - 1)"}}, {"radical", {"√س × س^2"}},
                     {"large", {"1000000س × س"}}});
    if (window_class == QStringLiteral("CoordinateGeometryDialog"))
        return rows({{"negative", {"(-3، -4)"}}, {"fraction", {"(1/2، 3/4)"}},
                     {"zero", {"(0، 0)"}}, {"large", {"(1000000، 2)"}}});
    if (window_class == QStringLiteral("LinearGraphDialog"))
        return rows({{"negative", {"ارسم ص = -2س + 1 من -3 إلى 3"}},
                     {"fraction", {"ارسم ص = 1/2س من -4 إلى 4"}},
                     {"zero", {"ارسم ص = 0 من -3 إلى 3"}},
                     {"large", {"ارسم ص = 1000000س من -3 إلى 3"}}});
    if (window_class == QStringLiteral("SurfaceAreaDialog"))
        return rows({{"fraction", {"قطاع دائري نصف قطره 3.5 سم وزاويته 45°"}},
                     {"large", {"قطاع دائري نصف قطره 1000000 سم وزاويته 90°"}},
                     {"zero", {"قطاع دائري نصف قطره 0 سم وزاويته 0°"}}});
    return rows({{"negative", {"-7"}}, {"zero", {"0"}}, {"large", {"1000000"}}});
}

// The fields a pupil types into, in the window's reading order (top first, then right first).
QList<QWidget*> fields_of(QDialog* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled()) continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            if (line->isReadOnly() || qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                continue;
            out << w;
        } else if (auto* edit = qobject_cast<QTextEdit*>(w)) {
            if (!edit->isReadOnly()) out << w;
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly()) out << w;
        }
    }
    std::sort(out.begin(), out.end(), [window](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(window, QPoint(a->width(), 0));
        const QPoint pb = b->mapTo(window, QPoint(b->width(), 0));
        if (std::abs(pa.y() - pb.y()) > 8) return pa.y() < pb.y();
        return pa.x() > pb.x();
    });
    return out;
}

// The button that carries the window's main action: the styled primary one that is no close.
QPushButton* main_button(QDialog* window) {
    static const QStringList words{"حل", "اعرض", "ارسم", "احسب", "بسّط", "بسط", "طبّق", "شرح",
                                   "أضف", "تحقق", "ابدأ", "رتّب", "رتب", "مثّل", "مثل"};
    QPushButton* found = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window) || !b->isEnabled() || b->text().contains(QStringLiteral("إغلاق")))
            continue;
        const bool primary = b->objectName() == QStringLiteral("PrimaryButton");
        const bool named = std::any_of(words.begin(), words.end(),
                                       [&](const QString& w) { return b->text().contains(w); });
        if (primary && named) return b;
        if (!found && (primary || named)) found = b;
    }
    return found;
}

void type_into(QWidget* field, const QString& text) {
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->clear();
    if (auto* edit = qobject_cast<QTextEdit*>(field)) edit->clear();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
    }
    type_keys(field, text);
}

// The first passage of a document whose own size is below the body size, as "13 px: text";
// empty when there is none. Sizes the document does not set are the widget's.
QString smallest_rich_text(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.text().trimmed().isEmpty()) continue;
            const QTextCharFormat format = f.charFormat();
            double px = -1;
            if (format.hasProperty(QTextFormat::FontPixelSize))
                px = format.intProperty(QTextFormat::FontPixelSize);
            else if (format.hasProperty(QTextFormat::FontPointSize))
                px = format.doubleProperty(QTextFormat::FontPointSize) * 96.0 / 72.0;
            if (px >= 0 && px + 0.01 < kit::BODY_TEXT_PX)
                return QStringLiteral("%1 px: %2").arg(px).arg(f.text().left(40));
        }
    return {};
}

// What a pupil could not use or read: a window larger than the screen, a control outside the
// window, a button narrower than its label, a label cut short, any Latin letter, "*" or list
// bracket, a float of many decimals.
QStringList faults_of(QDialog* window, const QString& where) {
    QCoreApplication::processEvents();
    QStringList out;
    const QRect screen = window->screen()->availableGeometry();
    if (!screen.contains(window->frameGeometry()))
        out << QStringLiteral("%1: the window (%2×%3) leaves the screen")
                   .arg(where)
                   .arg(window->frameGeometry().width())
                   .arg(window->frameGeometry().height());
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w);
        if (!control) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1: %2 «%3» lies outside the window")
                       .arg(where, QString::fromLatin1(w->metaObject()->className()),
                            qobject_cast<QPushButton*>(w) ? qobject_cast<QPushButton*>(w)->text()
                                                          : QString());
    }
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisibleTo(window) && !b->text().isEmpty() &&
            b->fontMetrics().horizontalAdvance(b->text()) > b->contentsRect().width())
            out << QStringLiteral("%1: button «%2» needs %3 px, has %4")
                       .arg(where, b->text())
                       .arg(b->fontMetrics().horizontalAdvance(b->text()))
                       .arg(b->contentsRect().width());
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty() || !l->pixmap().isNull()) continue;
        const bool rich = l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text());
        const bool cut = l->wordWrap()
                             ? l->heightForWidth(l->width()) > l->height() + 1
                             : !rich && l->fontMetrics().horizontalAdvance(l->text()) >
                                            l->contentsRect().width() + 1;
        if (cut) out << where + QStringLiteral(": label cut: ") + l->text();
    }
    // Every text of the window's own widgets at the body size at least (the rich text inside
    // them may set its own sizes, superscripts among them).
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text() + e->placeholderText();
        else if (auto* t = qobject_cast<QTextEdit*>(w)) text = t->toPlainText();
        if (text.trimmed().isEmpty()) continue;
        const int px = QFontInfo(w->font()).pixelSize();
        if (px < kit::BODY_TEXT_PX)
            out << QStringLiteral("%1: %2 px text: %3").arg(where).arg(px).arg(text.left(40));
    }
    // Rich text sets sizes of its own, which no style sheet reaches: every passage of it the
    // pupil reads is at the body size at least too.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        QString small;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const bool rich = l->textFormat() == Qt::RichText ||
                              (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
            if (!rich) continue;
            QTextDocument doc;
            doc.setHtml(l->text());
            small = smallest_rich_text(doc);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            small = smallest_rich_text(*t->document());
        }
        if (!small.isEmpty()) out << where + QStringLiteral(": rich text at ") + small;
    }
    const QStringList texts = test_support::visible_texts(window);
    // Square brackets are the interval lessons' own notation ("[0 ، ∞)"), no list.
    const QByteArray cls = window->metaObject()->className();
    const bool intervals = cls.endsWith("IntervalDialog") || cls.endsWith("InequalityDialog");
    const auto latin = [](uint c) { return test_support::foreign_letter(c) || c == U'*'; };
    const QString foreign = test_support::foreign_marks(texts);
    if (!intervals && !foreign.isEmpty())
        out << where + QStringLiteral(": not Arabic: ") + foreign;
    for (const QString& t : texts) {
        const QList<uint> points = t.toUcs4();
        if (intervals && std::any_of(points.begin(), points.end(), latin))
            out << where + QStringLiteral(": not Arabic: ") + t;
    }
    static const QRegularExpression long_float(QStringLiteral("\\d\\.\\d{7,}"));
    for (const QString& t : texts)
        if (long_float.match(t).hasMatch()) out << where + QStringLiteral(": long float: ") + t;
    return out;
}

// Runs the window's steps on without waiting: every run-bound timer that waits fires, every
// other timer is made due at once, every animation jumps to its end, a few times over.
void run_steps(QDialog* window) {
    for (int round = 0; round < 12; ++round) {
        bool moved = false;
        for (kit::RunTimer* t : window->findChildren<kit::RunTimer*>())
            if (t->isActive()) {
                t->fire();
                moved = true;
            }
        for (QTimer* t : window->findChildren<QTimer*>())
            if (t->isActive() && t->interval() > 0 && !qobject_cast<kit::RunTimer*>(t)) {
                t->start(0);
                moved = true;
            }
        for (QAbstractAnimation* a : window->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running && a->totalDuration() > 0) {
                a->setCurrentTime(a->totalDuration());
                moved = true;
            }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (!moved) break;
    }
}

// A narrated lesson waits for its clips: every worker delivers a clip for each of its
// sentences and ends, and each clip then plays to its end, the steps running on between.
void narrate_to_the_end(test_support::LessonNarration& fakes, QDialog* window) {
    for (qsizetype w = 0; w < fakes.workers.size(); ++w) {
        test_support::FakeNarrationWorker* worker = fakes.workers[w];
        if (!worker || worker->property("tour_done").toBool()) continue;
        worker->setProperty("tour_done", true);
        const qsizetype count = fakes.batches.value(w).size();
        for (qsizetype i = 0; i < count; ++i)
            worker->deliver_now(static_cast<int>(i), QStringLiteral("/tour/clip%1.wav").arg(i));
        worker->finish_now();
    }
    for (int i = 0; i < 40; ++i) {
        if (test_support::FakeNarrationAudio* audio = fakes.audio()) audio->end_clip();
        run_steps(window);
    }
}

}  // namespace

class TestLessonTour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        LessonRegistry& r = LessonRegistry::instance();
        if (!r.contains(QStringLiteral("TrigonometryDialog"))) register_lesson_windows(r);
    }

    void every_window_as_a_pupil_meets_it_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("window_class");
        for (const LessonEntry& e : lesson_catalogue())
            if (!e.window_class.isEmpty())
                QTest::newRow(qPrintable(e.window_class)) << e.title << e.window_class;
    }
    void every_window_as_a_pupil_meets_it() {
        QFETCH(QString, title);
        QFETCH(QString, window_class);
        test_support::LessonNarration fakes;
        AppSettings settings;
        settings.voice_enabled = false;
        MainWindow main_window(settings);
        main_window.resize(QGuiApplication::primaryScreen()->availableSize());
        main_window.show();

        QStringList faults;
        QStringList boxes;
        // A message box inside the lesson is read and closed, so that the tour goes on.
        QTimer boxes_watch;
        boxes_watch.setInterval(20);
        connect(&boxes_watch, &QTimer::timeout, this, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->done(0);
            }
        });
        boxes_watch.start();

        const QString tag = screen_name();
        const auto with_window = [&](QDialog* window) {
            test_support::save_screenshot(window, window_class + QStringLiteral("_open_") + tag);
            faults << faults_of(window, QStringLiteral("open"));
            for (const Typed& typed : typed_for(window_class)) {
                QList<QWidget*> fields = fields_of(window);
                // A first page without fields (a lesson's rules) is left by its own button.
                if (fields.isEmpty())
                    if (QPushButton* start = main_button(window)) {
                        QTest::mouseClick(start, Qt::LeftButton);
                        run_steps(window);
                        fields = fields_of(window);
                    }
                for (qsizetype i = 0; i < typed.fields.size() && i < fields.size(); ++i)
                    if (!typed.fields[i].isEmpty()) type_into(fields[i], typed.fields[i]);
                // Pressed with the mouse, as a pupil does: the field loses the focus first and
                // settles what was typed into it.
                if (QPushButton* go = main_button(window))
                    QTest::mouseClick(go, Qt::LeftButton);
                else if (!fields.isEmpty())
                    QTest::keyClick(fields.first(), Qt::Key_Return);
                run_steps(window);
                narrate_to_the_end(fakes, window);
                test_support::save_screenshot(window,
                                              window_class + u'_' + typed.name + u'_' + tag);
                faults << faults_of(window, typed.name);
            }
            window->reject();
        };
        const test_support::CardOpening opened =
            test_support::open_from_card(main_window, title, with_window);
        QVERIFY(opened.card_found);
        QVERIFY2(opened.boxes.isEmpty(), qPrintable(opened.boxes.join(u'\n')));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

// A screen of the size QIRVANO_SCREEN names ("1366x768").
int main(int argc, char** argv) {
    test_support::OffscreenScreen screen;
    QApplication app(argc, argv);
    TestLessonTour test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_lesson_tour.moc"
