// What is drawn, not only the string: texts of the layer laid out as a right-to-left
// paragraph, with the glyph order asserted.
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTest>
#include <QTextLayout>

#include "utils/math_text.h"

using namespace qirvano::math_text;

namespace {

// The left edge of the glyph drawn for the code unit at index of the laid-out text.
double glyph_left(const QTextLine& line, int index) {
    // One code unit may draw through more than one run, so the smallest left edge is taken.
    const QList<QGlyphRun> runs = line.glyphRuns(index, 1);
    // Start value far to the right of the 4000-wide line, so the first real edge replaces it; with
    // no glyph it is returned as it is.
    double left = 1e9;
    for (const QGlyphRun& run : runs)
        if (!run.glyphIndexes().isEmpty()) left = std::min(left, run.boundingRect().left());
    return left;
}

// QTextLine is only a handle into its QTextLayout, so the two are kept together. The layout cannot
// be copied, which is why lay_out fills an object owned by the caller.
struct Laid {
    QTextLayout layout;
    QTextLine line;
};

void lay_out(Laid& laid, const QString& text) {
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPixelSize(24);
    laid.layout.setText(text);
    laid.layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    laid.layout.setTextOption(option);
    // Lines can be created only between beginLayout and endLayout, and the text, font and options
    // have to be set before.
    laid.layout.beginLayout();
    laid.line = laid.layout.createLine();
    // Wide enough for a whole sentence at 24 pixels. Only this one line is created, so a piece
    // wrapped beyond it would have no glyph to measure.
    laid.line.setLineWidth(4000);
    laid.layout.endLayout();
}

}  // namespace

class TestMathDirectionLayout : public QObject {
    Q_OBJECT

private slots:
    // Each row: a sentence, and pieces of it that must stand left to right on screen in the
    // order given (each piece found after the previous one in the text).
    void drawn_order_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("left_to_right");
        QTest::newRow("negative answer keeps its sign in front")
            << u"الناتج: -15 − 7 = -22"_qs << QStringList{u"-"_qs, u"15"_qs, u"−"_qs, u"7"_qs};
        QTest::newRow("second negative of the sentence")
            << u"الناتج: 7 = -22"_qs << QStringList{u"7"_qs, u"="_qs, u"-"_qs, u"22"_qs};
        QTest::newRow("minus root three over two in an Arabic equation")
            << u"جا س = -√3/2"_qs << QStringList{u"-"_qs, u"√"_qs, u"3"_qs, u"/"_qs, u"2"_qs};
        QTest::newRow("one over root two")
            << u"جتا 45° = 1/√2"_qs << QStringList{u"1"_qs, u"/"_qs, u"√"_qs, u"2"_qs};
        QTest::newRow("powers in their written order")
            << u"بسّط 3² × 3⁴"_qs << QStringList{u"3²"_qs, u"×"_qs, u"3⁴"_qs};
        QTest::newRow("numerator first")
            << u"بسّط (x - 1)/(x + 2)"_qs << QStringList{u"x - 1"_qs, u"/"_qs, u"x + 2"_qs};
        QTest::newRow("product of brackets in order")
            << u"حلّل (x + 2)·(x + 3)"_qs << QStringList{u"2"_qs, u"·"_qs, u"3"_qs};
        QTest::newRow("negative beside an Arabic letter")
            << u"إذن س = -5"_qs << QStringList{u"-"_qs, u"5"_qs};
        QTest::newRow("negative coordinate of a labelled point")
            << u"أ (-10، 10)"_qs << QStringList{u"-"_qs, u"10"_qs};
        QTest::newRow("points line of the plot-a-point lesson")
            << u"النقاط المضافة: أ(3، -4)"_qs << QStringList{u"-"_qs, u"4"_qs};
        QTest::newRow("inverse function's power keeps its sign in front")
            << u"جتا⁻¹(0.3567)=69.10"_qs << QStringList{u"⁻"_qs, u"¹"_qs};
        // The search for the sign goes past the first 10, so the 10 found after it is the second
        // coordinate.
        QTest::newRow("negative second coordinate")
            << u"ب (10، -10)"_qs << QStringList{u"-"_qs, u"10"_qs};
        // The letter runs right to left, yet its power must stand on its right, in step with the
        // rest of the formula under the root.
        QTest::newRow("root over a bracket, the letter before its power")
            << u"∫ 1/√(1 - س²) دس"_qs
            << QStringList{u"1"_qs, u"/"_qs, u"√"_qs, u"1"_qs, u"س"_qs, u"²"_qs};
        QTest::newRow("negative limit substituted into an Arabic function name")
            << u"نعوض الحدود: ف(-1)"_qs << QStringList{u"-"_qs, u"1"_qs};
        QTest::newRow("negative root first in a list of roots")
            << u"الجذران: -2، 2"_qs << QStringList{u"-"_qs, u"2"_qs};
        QTest::newRow("negative first value of an answer")
            << u"س = -2، 2"_qs << QStringList{u"-"_qs, u"2"_qs};
        QTest::newRow("superscript fraction with its sign")
            << u"الناتج = -¹⁹⁄₁₂"_qs << QStringList{u"-"_qs, u"¹⁹"_qs, u"⁄"_qs, u"₁₂"_qs};
    }
    void drawn_order() {
        QFETCH(QString, sentence);
        QFETCH(QStringList, left_to_right);
        const QString drawn = isolated_math(sentence);
        Laid laid;
        lay_out(laid, drawn);
        qsizetype from = 0;
        double previous = -1e9;
        for (const QString& piece : left_to_right) {
            // Searching from the end of the previous piece tells repeats apart. In the first row
            // the added isolate mark shifts the mathematics by one: - is found at 9, 15 at 10, −
            // at 13 and 7 at 15.
            const qsizetype at = drawn.indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece));
            // Only the first code unit of a piece is measured, so the piece x - 1 is placed by its
            // x.
            const double x = glyph_left(laid.line, int(at));
            QVERIFY2(x > previous, qPrintable(u"\""_qs + piece +
                                              u"\" drawn before the piece "
                                              "left of it"_qs));
            previous = x;
            from = at + piece.size();
        }
    }
};

// Fonts and text layout need a QGuiApplication, created before they are used, so the file has its
// own main. The exit code is what qExec returns, which is nonzero when a test fails.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestMathDirectionLayout test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_math_direction_layout.moc"
