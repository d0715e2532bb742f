// Board HTML: action sentences, equation drawing, value and span colouring, card captions.
#include <QtTest>

#include "ui/board_html.h"
#include "../support/visible_texts.h"

using namespace qirvano;

// Checks the HTML of the board from the bottom up: first the helpers that make action sentences,
// wrap equations, find spans and colour them, then whole boards built from a BoardRequest. QtTest
// calls each function ending in _data first and runs its partner once per row, so the column names
// there must match the QFETCH names. Helper results are compared as exact strings, while whole
// boards are mostly searched for fragments that must or must not occur. Lists of Span travel
// through the data tables as QVariant, which is why the type is declared to the metatype system
// here.
Q_DECLARE_METATYPE(QList<qirvano::Span>)

class TestBoardHtml : public QObject {
    Q_OBJECT
private slots:
    void action_text_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("identify with value") << "identify"
                                             << "أ، ب"
                                             << "نحدد المعاملات أ، ب";
        // Here the value would end the sentence, so an empty one must not leave a trailing space.
        QTest::newRow("identify empty value trims end") << "identify"
                                                        << ""
                                                        << "نحدد المعاملات";
        // Here the value stands inside the sentence, so an empty one must leave a single space
        // between its neighbours.
        QTest::newRow("subtract empty value closes gap") << "subtract"
                                                         << ""
                                                         << "نطرح من طرفي المعادلة";
        QTest::newRow("value outer spaces removed") << "add"
                                                    << "  3 "
                                                    << "نضيف 3 إلى طرفي المعادلة";
        // A known operation without a sentence gives the same empty text as an unknown one, so
        // callers cannot tell the two apart from this result.
        QTest::newRow("operation without sentence") << "start"
                                                    << "3"
                                                    << "";
        QTest::newRow("unknown operation") << "teleport"
                                           << "3"
                                           << "";
        QTest::newRow("fixed sentence") << "final"
                                        << ""
                                        << "الإجابة النهائية";
    }
    void action_text() {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(_op_action_text(op, value), expected);
    }

    void tables() {
        // The sizes pin the tables: adding or removing an operation fails here until the count is
        // changed on purpose.
        QCOMPARE(OP_COLORS.size(), 26);
        QCOMPARE(OP_ACTIONS.size(), 18);
        // An operation missing from the tables still gets a neutral colour and a bullet.
        QCOMPARE(op_color("nonsense"), QString("#E6ECF5"));
        QCOMPARE(op_badge_symbol("nonsense"), QString("•"));
        QCOMPARE(op_label("default"), QString());
        QCOMPARE(VALUE_HIGHLIGHT_OPS.size(), 7);
    }

    // A step's badge and label are read like every other text on the board: no Latin letter,
    // no letter of the mathematical alphabets.
    void badges_are_arabic() {
        for (auto it = OP_SYMBOLS.begin(); it != OP_SYMBOLS.end(); ++it) {
            // The walk follows the keys of OP_SYMBOLS, so a label is checked here when its
            // operation also has a symbol there.
            const QString foreign = test_support::foreign_marks({it.value(), op_label(it.key())});
            QVERIFY2(foreign.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + foreign));
        }
    }

    void rtl_equation_data() {
        QTest::addColumn<QString>("eq");
        QTest::addColumn<QString>("html");
        // Outer spaces go, and only the left side is wrapped; the equals sign and the right side
        // stay outside the span.
        QTest::newRow("with equals") << " س + 2 = 5 "
                                     << "<span dir=\"ltr\">س + 2</span> = 5";
        QTest::newRow("split at first equals") << "a=b=c"
                                               << "<span dir=\"ltr\">a</span> = b=c";
        // Without an equals sign there is no side to wrap, so the text is only escaped, the
        // apostrophe included.
        QTest::newRow("no equals escaped") << "x < 'y'"
                                           << "x &lt; &#x27;y&#x27;";
    }
    void rtl_equation() {
        QFETCH(QString, eq);
        QFETCH(QString, html);
        QCOMPARE(_rtl_equation_html(eq), html);
    }

    void value_highlight_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The template is filled for the value first, and the finished span is then put into the
        // place left in each row's expected text.
        const QString c = "<span style=\"color:#FF0000; font-weight:800;\">%1</span>";
        // The 2 of 12 belongs to a longer number and stays plain; only the 2 standing alone is
        // coloured.
        QTest::newRow("standalone only") << "12 + 2 = 14"
                                         << "2" << QString("12 + %1 = 14").arg(c.arg("2"));
        QTest::newRow("empty value unchanged") << "12 + 2"
                                               << ""
                                               << "12 + 2";
        QTest::newRow("inside ltr span text")
            << "<span dir=\"ltr\">س + 4</span> = 8"
            << "4" << QString("<span dir=\"ltr\">س + %1</span> = 8").arg(c.arg("4"));
        // A value must colour text only: the 4 of a colour in a style attribute stays put.
        QTest::newRow("never inside attributes")
            << "<span style=\"color:#4FC3F7; font-weight:800;\">س</span> + 4"
            << "4"
            << QString("<span style=\"color:#4FC3F7; font-weight:800;\">س</span> + %1")
                   .arg(c.arg("4"));
        // The digits 27 here are part of an escaped apostrophe; a span inside the reference would
        // break it.
        QTest::newRow("never inside a character reference") << "&#x27;"
                                                            << "27"
                                                            << "&#x27;";
        // The same digits right after the closing semicolon are ordinary text, so the reference
        // must end the skipping exactly there.
        QTest::newRow("after a character reference")
            << "&#x27;27"
            << "27" << QString("&#x27;%1").arg(c.arg("27"));
        // The text is already escaped but the value arrives raw, so the value has to be escaped
        // before the search, and the whole reference is coloured as one piece.
        QTest::newRow("escaped value") << "x &lt; 3"
                                       << "<" << QString("x %1 3").arg(c.arg("&lt;"));
    }
    void value_highlight() {
        QFETCH(QString, html);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(_highlight_value_html(html, value, "#FF0000"), expected);
    }

    void positions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Span>>("spans");
        QTest::addColumn<QString>("expected");
        const QString a = "<span style=\"color:#A; font-weight:800;\">%1</span>";
        const QString b = "<span style=\"color:#B; font-weight:800;\">%1</span>";
        QTest::newRow("no spans escapes") << "a<b" << QList<Span>{} << "a&lt;b";
        // A span is a start, a length and a colour: start 1 and length 2 cover "bc".
        QTest::newRow("one span") << "abcdef" << QList<Span>{{1, 2, "#A"}}
                                  << QString("a%1def").arg(a.arg("bc"));
        // Spans may arrive in any order; the one at 0 is drawn before the one at 4 although it is
        // listed second.
        QTest::newRow("sorted by start") << "abcdef" << QList<Span>{{4, 1, "#B"}, {0, 1, "#A"}}
                                         << QString("%1bcd%2f").arg(a.arg("a"), b.arg("e"));
        // Both spans start at 1. The first listed keeps "bc" and the longer one is dropped whole,
        // so "d" stays plain.
        QTest::newRow("same start first wins")
            << "abcdef" << QList<Span>{{1, 2, "#A"}, {1, 3, "#B"}}
            << QString("a%1def").arg(a.arg("bc"));
        // The second span lies within characters 0 to 3, already coloured, so it is dropped and
        // not nested.
        QTest::newRow("inside earlier dropped")
            << "abcdef" << QList<Span>{{0, 4, "#A"}, {1, 1, "#B"}}
            << QString("%1ef").arg(a.arg("abcd"));
        // Each script letter takes two UTF-16 units, so the second one is character 2 but starts
        // at unit 3. Using the start as a QString index would hit the wrong place.
        QTest::newRow("counts characters not units")
            << "𝒂x𝒃y" << QList<Span>{{2, 1, "#A"}} << QString("𝒂x%1y").arg(a.arg("𝒃"));
    }
    void positions() {
        QFETCH(QString, text);
        QFETCH(QList<Span>, spans);
        QFETCH(QString, expected);
        QCOMPARE(_highlight_positions_html(text, spans), expected);
    }

    void bracket_spans_are_plain_search() {
        // The 4 inside 14 counts here, at 1, along with the one at 5, unlike the value colouring,
        // which skips digits of a longer number.
        const QList<Span> four = _bracket_spans("14 + 4", "4", "#F");
        QCOMPARE(four, (QList<Span>{{1, 1, "#F"}, {5, 1, "#F"}}));
        // The bracket is 7 characters long, so the second match starts at 7, exactly where the
        // first one ends.
        const QList<Span> br = _bracket_spans("(س + 2)(س + 2)", "(س + 2)", "#F");
        QCOMPARE(br, (QList<Span>{{0, 7, "#F"}, {7, 7, "#F"}}));
    }

    void factor_lesson_spans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Span>>("expected");
        const QStringList outer{"#4FC3F7", "#FF8A65", "#69F0AE"};
        // The coloured factors are the letters in front of each bracket, at 0 and 12; the common
        // bracket itself gets no span from this helper.
        QTest::newRow("outer factors")
            << "س·(س + 2) + ص·(س + 2)" << QList<Span>{{0, 1, "#4FC3F7"}, {12, 1, "#FF8A65"}};
        // The second bracket opens at 7, so its two terms stand at 8 and 12.
        QTest::newRow("quotient terms")
            << "(س + 2)(س + ص)" << QList<Span>{{8, 1, "#4FC3F7"}, {12, 1, "#FF8A65"}};
        // Only the outer-factor pattern matches here ("2)" after the sign); the quotient is not
        // read.
        QTest::newRow("quotient needs bracket then paren")
            << "(س + 2)·(س + ص)" << QList<Span>{{5, 2, "#4FC3F7"}};
    }
    void factor_lesson_spans() {
        QFETCH(QString, text);
        QFETCH(QList<Span>, expected);
        // Colours are handed out in the order the factors stand in the text; with two factors the
        // third colour is left over.
        QCOMPARE(_factor_lesson_spans(text, "(س + 2)", {"#4FC3F7", "#FF8A65", "#69F0AE"}),
                 expected);
    }

    void empty_board_is_container_alone() {
        // A default request has neither history nor a current equation, so not even an empty card
        // may appear.
        const QString html = _build_board_html({});
        QVERIFY(html.startsWith(
            "<div dir=\"rtl\" style=\"direction:rtl; line-height:1.2; "
            "font-family:'Segoe UI','Tahoma','Arial'; padding:6px 12px 12px 12px;\">"));
        QCOMPARE(html.count("<div"), 1);
        QVERIFY(html.endsWith("</div>"));
    }

    void card_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("is_final");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The operation named final and the is_final flag are separate: without the flag the step
        // is drawn as an ordinary card with its action sentence and its label.
        QTest::newRow("final op not final shows action in apply")
            << "final" << false << "apply" << 2 << 4
            << QStringList{"▸ الإجابة النهائية ◂", "· الإجابة النهائية"} << QStringList{};
        QTest::newRow("final op action in before")
            << "final" << false << "before" << 2 << 4 << QStringList{"▸ الإجابة النهائية ◂"}
            << QStringList{};
        // Same request as the rows above except for the phase, which alone decides that the action
        // sentence is hidden.
        QTest::newRow("no action in commit phase")
            << "final" << false << "commit" << 2 << 4 << QStringList{} << QStringList{"▸"};
        // With the flag set the card carries its own ticked title, so the action, the label and a
        // second tick must all be gone.
        QTest::newRow("final card no action no label, one tick")
            << "final" << true << "apply" << 5 << 4
            << QStringList{">✓ الإجابة<", "#69F0AE", "32px", "rgba(10,40,25,0.85)"}
            << QStringList{"▸", "· الإجابة النهائية", "✓ ✓"};
        // The count is wrapped left to right because the board runs right to left and could
        // otherwise show the two numbers swapped.
        QTest::newRow("step of total ltr caption")
            << "add" << false << "before" << 3 << 7
            << QStringList{"<span dir=\"ltr\">3/7</span>", "+ "} << QStringList{};
        // A total of zero means the step number stands alone, with no slash after it.
        QTest::newRow("total zero caption alone")
            << "add" << false << "before" << 3 << 0 << QStringList{"+ 3 · إضافة"}
            << QStringList{"3/"};
        // Step 0 takes the word for the problem where other steps show their number.
        QTest::newRow("step zero is the problem")
            << "start" << false << "problem" << 0 << 0
            << QStringList{"• المسألة · البداية", ">المسألة</span>"} << QStringList{"▸"};
        QTest::newRow("phase chip")
            << "subtract" << false << "result" << 1 << 2
            << QStringList{"font-size:9px; color:#FF5D73", "الناتج بعد التبسيط"} << QStringList{};
        // The chip is recognised by its font size, here and in the row above. If that size
        // changes, both rows must follow, or this one would pass without checking anything.
        QTest::newRow("no phase no chip")
            << "subtract" << false << "" << 1 << 2 << QStringList{} << QStringList{"font-size:9px"};
    }
    void card() {
        QFETCH(QString, op);
        QFETCH(bool, is_final);
        QFETCH(QString, phase);
        QFETCH(int, step);
        QFETCH(int, total);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        BoardRequest r;
        r.current_eq = "س = 4";
        r.op_type = op;
        r.is_final = is_final;
        r.phase = phase;
        r.current_step = step;
        r.total_steps = total;
        const QString html = _build_board_html(r);
        // The failure message carries the whole HTML, since the missing fragment alone would not
        // show what was drawn instead.
        for (const QString& p : present) QVERIFY2(html.contains(p), qPrintable(p + " in " + html));
        for (const QString& a : absent) QVERIFY2(!html.contains(a), qPrintable(a + " in " + html));
    }

    void card_colours_value_and_escapes() {
        BoardRequest r;
        r.current_eq = "12 + 2 = 14";
        r.op_type = "subtract";
        r.op_value = "2";
        r.current_explanation = "line1\n'quoted'";
        const QString html = _build_board_html(r);
        // Two spans close after the 2: the colour and then the left-to-right side. The 2 of 12
        // stays plain.
        QVERIFY(html.contains(
            "12 + <span style=\"color:#FF5D73; font-weight:800;\">2</span></span> = 14"));
        QVERIFY(html.contains("&#x27;quoted&#x27;"));
        // Without a tint the border takes the operation's colour with 66 appended; the tint set
        // next replaces that colour and thickens the border to 2px.
        QVERIFY(html.contains("border:1px solid #FF5D7366"));
        r.tint = "#123456";
        QVERIFY(_build_board_html(r).contains("border:2px solid #123456"));
        // A non-highlight operation leaves the value alone.
        r.op_type = "explain";
        // The search includes the 2 itself, so bold text elsewhere on the card does not count. The
        // tint from the step before is still set.
        QVERIFY(!_build_board_html(r).contains("font-weight:800;\">2<"));
    }

    void history_rows() {
        BoardRequest r;
        // The first row has no tint and takes the colour of its operation; the second has an
        // unknown operation but its own tint.
        r.history = {{1, "add", "3", "س = 5", "ignored explanation", ""},
                     {2, "mystery", "", "ص = 1", "", "#ABCDEF"}};
        const QString html = _build_board_html(r);
        QVERIFY(html.contains("border:1px solid #4FC3F730"));
        QVERIFY(html.contains("+ 1 · إضافة"));
        // An unknown operation has no label, so the caption ends right after the number, with no
        // dot.
        QVERIFY(html.contains(">• 2</span>"));
        QVERIFY(html.contains("border:1px solid #ABCDEF30"));
        QVERIFY(!html.contains("ignored explanation"));
        QVERIFY(html.indexOf("س = 5") < 0);  // drawn as equation HTML with its ltr side
        // Rows keep the order of the history list, the earlier step above the later one.
        QVERIFY(html.indexOf("<span dir=\"ltr\">س</span> = 5") <
                html.indexOf("<span dir=\"ltr\">ص</span> = 1"));
    }

    void solution_wide_spans_colour_rows() {
        BoardRequest r;
        r.colouring.bracket_ar = "(س + 2)";
        r.colouring.bracket_color = "#FFD54F";
        // The row's value is empty, so the colour can only come from the colouring set for the
        // whole solution.
        r.history = {{1, "factor", "", "3·(س + 2)", "", ""}};
        const QString html = _build_board_html(r);
        QVERIFY(html.contains("3·<span style=\"color:#FFD54F; font-weight:800;\">(س + 2)</span>"));
        // The row has no equals sign, so no left side is wrapped.
        QVERIFY(!html.contains("dir=\"ltr\""));
    }
};

// The macro supplies main; the moc file is included after it because the Q_OBJECT class is defined
// in this source and not in a header.
QTEST_MAIN(TestBoardHtml)
#include "test_board_html.moc"
