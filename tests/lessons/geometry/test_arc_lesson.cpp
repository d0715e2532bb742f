// The arcs and sectors lesson as a pupil uses it: a question typed key by key, the written
// solution and its numbers, the linked boxes, the board, the read-aloud's five button states,
// a short batch, a second press while a batch waits, and silence after the close.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "board_test_support.h"
#include "lesson_test_support.h"
#include "lessons/geometry/arc_question.h"
#include "lessons/geometry/arc_words.h"
#include "lessons/geometry/surface_area_dialog.h"
#include "support/lesson_narration.h"
#include "support/typing.h"
#include "support/visible_texts.h"
#include "utils/math_text.h"

using namespace qirvano;
using namespace qirvano::geometry;
using geometry_test::make_lesson;
using geometry_test::SettingsParent;
using test_support::LessonNarration;
using test_support::type_keys;

namespace {

const QString EXAMPLE =
    QStringLiteral("أوجد طول القوس في قطاع دائري نصف قطره 7 سم وزاويته 45°");
const QString READ_IDLE = QStringLiteral("🔊 قراءة الشرح");
const QString PREPARING = QStringLiteral("⏳ جاري تحضير الصوت…");
const QString PLAYING = QStringLiteral("⏹ جاري التشغيل…");
const QString VOICE_OFF = QStringLiteral("🔇 الصوت معطل (فعّله من الإعدادات)");

struct Lesson {
    LessonNarration fakes;
    SettingsParent parent;
    SurfaceAreaDialog* lesson;
    explicit Lesson(bool voice = true) : parent(voice) {
        lesson = make_lesson<SurfaceAreaDialog>(&parent);
    }
    void ask(const QString& question) {
        lesson->question()->clear();
        type_keys(lesson->question(), question);
    }
    QPushButton* read() const { return lesson->read_button(); }
    kit::RunTimer* delayed_start() const {
        for (kit::RunTimer* t : lesson->findChildren<kit::RunTimer*>())
            if (t->isActive() && t->interval() == 200) return t;
        return nullptr;
    }
};

QString two_decimals(double v) { return QString::number(v, 'f', 2); }

QString all_text(const SurfaceAreaDialog* lesson) { return lesson->explanation()->texts().join(u'\n'); }

}  // namespace

class ArcLessonTest : public QObject {
    Q_OBJECT
private slots:
    void the_worked_example() {
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("مساحات السطوح — الأقواس والقطاعات"));
        QCOMPARE(d->minimumSize(), QSize(1280, 900));
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()),
                 QStringLiteral("📍 انقر على المركز والنقطتين أ و ب، أو أدخل القيم"));
        l.ask(QStringLiteral("طريقة كتابة السؤال: مثال: ") + EXAMPLE);
        d->generate_button()->click();
        const QStringList texts = d->explanation()->texts();
        QCOMPARE(texts[0], QStringLiteral("📐 السؤال: طريقة كتابة السؤال: مثال: ") + EXAMPLE);
        QCOMPARE(texts[1], QStringLiteral("١) المعطيات: نصف القطر = 7 سم، الزاوية = 45°."));
        QVERIFY(texts.join(u'\n').contains(QStringLiteral("45 360")));
        QVERIFY(texts.join(u'\n').contains(QStringLiteral("× 7 = 5.5")));
        QCOMPARE(texts.last(), QStringLiteral("الإجابة: طول القوس = 5.5 سم"));
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()),
                 QStringLiteral("📄 تم توليد الشرح للقيم: نق = 7 سم، θ = 45°"));
        // The pupil's own sector is drawn beside its explanation.
        QVERIFY(d->plane()->center());
        QCOMPARE(d->plane()->radius(), 7.0);
        QCOMPARE(d->plane()->theta_deg(), 45.0);

        d->apply_button()->click();
        QCOMPARE(d->plane()->radius(), 7.0);
        QCOMPARE(d->plane()->theta_deg(), 45.0);
        QCOMPARE(d->spin_r()->text(), QStringLiteral("7.00"));
        QCOMPARE(d->spin_theta()->text(), QStringLiteral("45.00"));
        QCOMPARE(d->spin_len()->text(), QStringLiteral("5.50"));
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()),
                 QStringLiteral("📥 طُبّقت القيم من السؤال: نق = 7 سم، θ = 45°"));
        // The next change of a box brings back the area line.
        d->spin_theta()->stepUp();
        d->spin_theta()->stepDown();
        QVERIFY(qirvano::math_text::without_isolates(d->result()->text())
                    .contains(QStringLiteral("= ½ نق² θ = 19.24")));
        geometry_test::shot(d, QStringLiteral("lesson_arc_45"));
        delete d;
    }

    void numbers_of_the_question() {
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        l.ask(QStringLiteral("نصف قطره 8"));
        d->generate_button()->click();  // one number: the boxes' values
        QVERIFY(qirvano::math_text::without_isolates(d->result()->text())
                    .contains(QStringLiteral("نق = 3 سم، θ = 90°")));
        d->apply_button()->click();  // one number: it is r, with θ = 90
        QCOMPARE(d->plane()->radius(), 8.0);
        QCOMPARE(d->plane()->theta_deg(), 90.0);

        // A radius past the r box is refused with its reason: the box and the board would
        // show two different radii.
        const QString bound = QStringLiteral(
            "⚠️ نصف القطر في هذا الدرس من 0.1 إلى 12 سم؛ اكتب "
            "نصف "
            "قطر في هذا المدى.");
        l.ask(QStringLiteral("نصف قطره 7 45"));
        d->apply_button()->click();  // one number, 745
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), bound);
        QCOMPARE(d->plane()->radius(), 8.0);

        l.ask(QStringLiteral("نصف قطره ١٢ وزاويته ٤٠٠"));
        d->apply_button()->click();
        QCOMPARE(d->plane()->radius(), 12.0);
        QCOMPARE(d->spin_r()->value(), 12.0);
        QCOMPARE(d->plane()->theta_deg(), 360.0);
        l.ask(QStringLiteral("نصف قطره 14 وزاويته 60"));
        d->apply_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), bound);
        QCOMPARE(d->plane()->radius(), d->spin_r()->value());

        // A negative or enormous radius is kept as the board keeps it.
        l.ask(QStringLiteral("نصف قطره -7 وزاويته 45"));
        d->generate_button()->click();
        QVERIFY(qirvano::math_text::without_isolates(d->result()->text())
                    .contains(QStringLiteral("نق = 0 سم")));
        // A number no double holds is refused with a message, never skipped without a word.
        const QString unreadable = QStringLiteral(
            "⚠️ في السؤال عدد لا يمكن قراءته: طويل جدًا أو لا نهائي. اكتب القيم بأرقام "
            "أقل، "
            "مثل: نصف قطره 7 وزاويته 45.");
        for (const QString& question :
             {QString(400, u'9') + QStringLiteral(" نصف قطره 5 وزاويته 60"),
              QStringLiteral("نصف قطره 1e999 وزاويته 60")}) {
            l.ask(question);
            d->generate_button()->click();
            QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), unreadable);
            d->apply_button()->click();
            QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), unreadable);
        }
        l.ask(QStringLiteral("نصف قطره 99999999999 وزاويته 60"));
        d->apply_button()->click();
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), bound);
        // Pasted with direction marks, the worked example reads as typed.
        d->question()->clear();
        QApplication::clipboard()->setText(
            QStringLiteral("\u200Fنصف قطره \u200E7\u200E سم وزاويته ٤٥°\u200F"));
        d->question()->setFocus();
        QTest::keyClick(d->question(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(d->question()->toPlainText().contains(QChar(0x200E)));
        d->apply_button()->click();
        QCOMPARE(d->plane()->radius(), 7.0);
        QCOMPARE(d->plane()->theta_deg(), 45.0);

        // An empty question takes the values into its text.
        d->question()->clear();
        d->plane()->clear_geometry();
        d->generate_button()->click();
        QCOMPARE(d->question()->toPlainText(),
                 QStringLiteral("أوجد طول القوس في قطاع دائري نصف قطره 3 وزاويته 90"));
        delete d;
    }

    // A question typed and explained is drawn with its own numbers and read aloud with them,
    // never with the boxes' first values; one the board cannot hold is explained and said
    // as such, and read with its own numbers too.
    void a_typed_question_is_drawn_and_read_with_its_numbers_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("theta");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("result");
        QTest::newRow("a decimal radius")
            << u"قطاع دائري نصف قطره 3.5 سم وزاويته 45°"_qs << 3.5 << 45.0 << true
            << u"📄 تم توليد الشرح للقيم: نق = 3.5 سم، θ = 45°"_qs;
        QTest::newRow("Arabic-Indic digits")
            << u"أوجد طول القوس في قطاع دائري نصف قطره ١٠ سم وزاويته ١٢٠°"_qs << 10.0 << 120.0
            << true << u"📄 تم توليد الشرح للقيم: نق = 10 سم، θ = 120°"_qs;
        QTest::newRow("a radius past the board")
            << u"قطاع دائري نصف قطره 14 سم وزاويته 60°"_qs << 14.0 << 60.0 << false
            << u"📄 تم توليد الشرح للقيم: نق = 14 سم، θ = 60° — ويُرسم القطاع لنصف قطر من 0.1 "
               "إلى 12 سم"_qs;
        QTest::newRow("a zero angle")
            << u"قطاع دائري نصف قطره 5 سم وزاويته 0°"_qs << 5.0 << 0.0 << false
            << u"📄 تم توليد الشرح للقيم: نق = 5 سم، θ = 0° — لا قطاع يُرسم لزاوية صفر"_qs;
    }
    void a_typed_question_is_drawn_and_read_with_its_numbers() {
        QFETCH(QString, question);
        QFETCH(double, r);
        QFETCH(double, theta);
        QFETCH(bool, drawn);
        QFETCH(QString, result);
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        d->show();
        // A sector already on the board is never left beside another question's explanation.
        l.ask(u"نصف قطره 5 وزاويته 60"_qs);
        QTest::mouseClick(d->generate_button(), Qt::LeftButton);
        QVERIFY(d->plane()->center());
        l.ask(question);
        QTest::mouseClick(d->generate_button(), Qt::LeftButton);
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), result);
        QVERIFY(all_text(d).contains(QStringLiteral("نصف القطر = ") + _fmt_num(r) +
                                     QStringLiteral(" سم")));
        QCOMPARE(bool(d->plane()->center()), drawn);
        if (drawn) {
            QCOMPARE(d->plane()->radius(), r);
            QCOMPARE(d->plane()->theta_deg(), theta);
            QCOMPARE(d->spin_r()->value(), r);
            QCOMPARE(d->spin_theta()->value(), theta);
        }
        if (drawn) {
            // Drawn at a size the pupil can read: the circle fills at least a third of the
            // shorter side of the figure's room.
            const QRectF room = d->plane()->figure_area();
            QVERIFY2(2 * r * d->plane()->scale() >= std::min(room.width(), room.height()) / 3,
                     qPrintable(QString::number(r * d->plane()->scale())));
        }
        geometry_test::shot(d, QStringLiteral("lesson_arc_typed_") + QTest::currentDataTag());
        QTest::mouseClick(l.read(), Qt::LeftButton);
        QCOMPARE(l.fakes.batches.last(),
                 build_voice_steps(r, theta, explanation_arc_length(r, theta)));
        delete d;
    }

    void no_number_for_apply_shows_a_box() {
        Lesson l;
        QString seen;
        QTimer::singleShot(0, l.lesson, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->windowTitle() + u'|' + box->text();
                box->accept();
            }
        });
        l.ask(QStringLiteral("أوجد طول القوس"));
        l.lesson->apply_button()->click();
        QCOMPARE(seen, QStringLiteral("تنبيه|اكتب السؤال مع القيم أولاً (مثال: نصف قطره 7 وزاويته "
                                      "45)، ثم اضغط تطبيق."));
        QVERIFY(!l.lesson->plane()->center());
        delete l.lesson;
    }

    void linked_boxes_and_the_board() {
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        // With the board empty only the boxes and the result line change.
        d->spin_r()->setValue(4);
        QCOMPARE(d->spin_len()->text(), QStringLiteral("6.28"));
        QVERIFY(!d->plane()->center());
        // L = 90 with r = 3: θ stops at 360, L stays 90.
        d->spin_r()->setValue(3);
        d->spin_len()->setValue(90);
        QCOMPARE(d->spin_theta()->value(), 360.0);
        QCOMPARE(d->spin_len()->value(), 90.0);

        // Typed into the angle box key by key, with a drawn sector the board follows.
        d->draw_button()->click();
        QVERIFY(d->plane()->center());
        d->spin_theta()->selectAll();
        type_keys(d->spin_theta(), QStringLiteral("270"));
        QCOMPARE(d->spin_theta()->value(), 270.0);
        QCOMPARE(d->plane()->theta_deg(), 270.0);
        geometry_test::shot(d, QStringLiteral("lesson_arc_270"));

        // The manual switch locks the boxes and the draw button.
        d->manual()->setChecked(false);
        QVERIFY(!d->spin_r()->isEnabled() && !d->draw_button()->isEnabled());
        d->manual()->setChecked(true);
        QVERIFY(d->spin_r()->isEnabled());

        // Clear: the boxes return, the result line is "—", the panel keeps its text.
        d->generate_button()->click();
        const QString panel = all_text(d);
        d->clear_button()->click();
        QCOMPARE(d->spin_r()->text(), QStringLiteral("3.00"));
        QCOMPARE(d->spin_theta()->text(), QStringLiteral("90.00"));
        QCOMPARE(d->spin_len()->text(), QStringLiteral("4.71"));
        QCOMPARE(qirvano::math_text::without_isolates(d->result()->text()), QStringLiteral("—"));
        QCOMPARE(all_text(d), panel);
        delete d;
    }

    // The window names the radius نق and the arc length ل, as the board does; the area formula
    // reads ½ نق² θ. Nothing the window shows holds a Latin letter, at rest, after a drawing
    // and after a written explanation.
    void every_visible_text_is_arabic() {
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        d->resize(1440, 1040);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QStringList captions;
        for (QLabel* label : d->findChildren<QLabel*>()) captions << label->text();
        QVERIFY(captions.contains(QStringLiteral("نصف القطر نق")));
        QVERIFY(captions.contains(QStringLiteral("طول القوس ل")));
        QCOMPARE(test_support::foreign_marks(test_support::visible_texts(d)), QString());
        geometry_test::shot(d, QStringLiteral("lesson_arc_at_rest"));

        d->draw_button()->click();
        const QString result = qirvano::math_text::without_isolates(d->result()->text());
        for (const QString& part : {QStringLiteral("نق = 3"), QStringLiteral("θ = 90"),
                                    QStringLiteral("ل = 4.71"), QStringLiteral("½ نق² θ = 7.07")})
            QVERIFY2(result.contains(part), qPrintable(result));
        QCOMPARE(test_support::foreign_marks(test_support::visible_texts(d)), QString());

        l.ask(EXAMPLE);
        d->apply_button()->click();
        QCOMPARE(test_support::foreign_marks(test_support::visible_texts(d)), QString());
        geometry_test::shot(d, QStringLiteral("lesson_arc_arabic_letters"));
        delete d;
    }

    void the_board_rebuilds_the_explanation() {
        Lesson l;
        SurfaceAreaDialog* d = l.lesson;
        d->show();
        SurfacePlane* board = d->plane();
        l.ask(QStringLiteral("سؤالي: نصف قطره 7 وزاويته 45"));
        auto click = [&](QPointF p) {
            QTest::mouseClick(board, Qt::LeftButton, {}, board->to_pixel(p).toPoint());
        };
        click({0, 0});
        click({4, 0});
        click({0, 6});
        QCOMPARE(d->spin_theta()->text(), two_decimals(board->theta_deg()));
        QVERIFY(all_text(d).startsWith(QStringLiteral("📐 السؤال: سؤالي: نصف قطره 7 وزاويته 45")));
        QVERIFY(all_text(d).contains(QStringLiteral("نصف القطر = ") + _fmt_num(board->radius()) +
                                     QStringLiteral(" سم")));
        // A card typed into with a comma and Arabic-Indic digits.
        (void)board->grab();
        QTest::mouseClick(board, Qt::LeftButton, {},
                          board->label_rects().value(QStringLiteral("r")).center().toPoint());
        QLineEdit* editor = board->editor();
        QVERIFY(editor && editor->isVisible());
        type_keys(editor, QStringLiteral("٥,٥"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(board->radius(), 5.5);
        QCOMPARE(d->spin_r()->text(), QStringLiteral("5.50"));
        QVERIFY(all_text(d).contains(QStringLiteral("نصف القطر = 5.5 سم")));
        // Dragging ب rebuilds it at every move.
        geometry_test::drag(board, board->to_pixel(*board->point_b()),
                            board->to_pixel(QPointF(-5.5, 0.01)));
        QVERIFY(all_text(d).contains(QStringLiteral("الزاوية = 180°")) ||
                all_text(d).contains(QStringLiteral("الزاوية = 179.")));
        delete d;
    }

    void the_read_aloud_button_states() {
        Lesson off(false);
        off.read()->click();
        QCOMPARE(off.read()->text(), VOICE_OFF);
        QVERIFY(off.read()->isEnabled());
        QVERIFY(!off.fakes.worker());
        delete off.lesson;

        Lesson l;
        QCOMPARE(l.read()->text(), READ_IDLE);
        l.read()->click();
        QCOMPARE(l.read()->text(), PREPARING);
        QVERIFY(!l.read()->isEnabled());
        // After Clear the boxes are spoken: r = 3, θ = 90, about 4.7.
        const QStringList spoken = l.fakes.batches.last();
        QCOMPARE(spoken.size(), 3);
        QVERIFY(spoken[1].contains(QStringLiteral("ثَلاثَةً سَنْتِيمِتْرَاتٍ")));
        QVERIFY(spoken[2].contains(QStringLiteral("تَقْرِيبًا أَرْبَعَةً فَاصِلَةَ سَبْعَةً")));
        for (int i = 0; i < 3; ++i)
            l.fakes.worker()->deliver_now(i, QStringLiteral("/clip%1.wav").arg(i));
        QCOMPARE(l.read()->text(), READ_IDLE);  // ready
        QVERIFY(l.read()->isEnabled());
        QVERIFY(l.delayed_start());
        l.delayed_start()->fire();
        QCOMPARE(l.read()->text(), PLAYING);  // playing
        QVERIFY(l.read()->isEnabled());
        QCOMPARE(l.fakes.audio()->source, QStringLiteral("/clip0.wav"));
        l.fakes.audio()->end_clip();
        l.fakes.audio()->end_clip();
        l.fakes.audio()->end_clip();
        QCOMPARE(l.read()->text(), READ_IDLE);  // idle again
        QCOMPARE(l.fakes.audio()->played(),
                 (QStringList{"/clip0.wav", "/clip1.wav", "/clip2.wav"}));

        // A press while it plays stops it and prepares anew.
        l.read()->click();
        for (int i = 0; i < 3; ++i)
            l.fakes.worker()->deliver_now(i, QStringLiteral("/again%1.wav").arg(i));
        l.delayed_start()->fire();
        const int before = l.fakes.audio()->log.size();
        l.read()->click();
        QCOMPARE(l.fakes.audio()->log.mid(before).first(), QStringLiteral("stop"));
        QCOMPARE(l.read()->text(), PREPARING);
        delete l.lesson;
    }

    void a_short_batch_still_plays() {
        Lesson l;
        l.read()->click();
        l.fakes.worker()->deliver_now(0, QStringLiteral("/a.wav"));
        l.fakes.worker()->deliver_now(2, QStringLiteral("/c.wav"));
        QCOMPARE(l.read()->text(), PREPARING);
        l.fakes.worker()->finish_now();
        QCOMPARE(l.read()->text(), READ_IDLE);
        QVERIFY(l.read()->isEnabled());
        l.delayed_start()->fire();
        l.fakes.audio()->end_clip();
        // The missing second clip is skipped.
        for (kit::RunTimer* t : l.lesson->findChildren<kit::RunTimer*>())
            if (t->isActive()) t->fire();
        QCOMPARE(l.fakes.audio()->source, QStringLiteral("/c.wav"));
        l.fakes.audio()->end_clip();
        QCOMPARE(l.read()->text(), READ_IDLE);
        delete l.lesson;
    }

    void a_second_press_while_a_batch_waits() {
        Lesson l;
        l.read()->click();
        for (int i = 0; i < 3; ++i)
            l.fakes.worker()->deliver_now(i, QStringLiteral("/first%1.wav").arg(i));
        kit::RunTimer* first_start = l.delayed_start();
        QVERIFY(first_start);
        l.read()->click();  // in Ready, before the first start fires
        auto* second = l.fakes.worker();
        second->finish_on_interruption = false;
        second->deliver_now(0, QStringLiteral("/second0.wav"));
        first_start->fire();  // the first batch's start, late
        QVERIFY(!l.fakes.audio() || l.fakes.audio()->played().isEmpty());
        QCOMPARE(l.read()->text(), PREPARING);
        second->release();
        delete l.lesson;
    }

    void nothing_is_heard_after_the_close_data() { geometry_test::add_close_roads(); }
    void nothing_is_heard_after_the_close() {
        QFETCH(bool, escape);
        Lesson l;
        l.lesson->show();
        l.read()->click();
        auto* worker = l.fakes.worker();
        worker->finish_on_interruption = false;
        for (int i = 0; i < 3; ++i) worker->deliver_now(i, QStringLiteral("/c%1.wav").arg(i));
        kit::RunTimer* start = l.delayed_start();
        QVERIFY(start);
        if (escape)
            QTest::keyClick(l.lesson, Qt::Key_Escape);
        else
            l.lesson->findChildren<QPushButton*>().last()->click();  // "إغلاق"
        QVERIFY(l.lesson->is_closed());
        start->fire();  // a delayed start that fires anyway
        worker->deliver_now(0, QStringLiteral("/late.wav"));
        QVERIFY(!l.fakes.audio() || l.fakes.audio()->played().isEmpty());
        QVERIFY(geometry_test::nothing_runs(l.lesson));
        worker->release();
        delete l.lesson;
    }
};

QTEST_MAIN(ArcLessonTest)
#include "test_arc_lesson.moc"
