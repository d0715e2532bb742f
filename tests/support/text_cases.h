// Test tables whose rows map one text to the text a function makes of it.
#pragma once

#include <QString>
#include <QTest>

namespace qirvano::test_support {

// The two columns of such a table: "input" and "expected".
inline void add_text_columns() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
}

}  // namespace qirvano::test_support

// Compares what fn makes of the current row's input with the row's expected text. A macro, so
// that a failure points at the test's own line and ends the test function there.
#define QIRVANO_COMPARE_TEXT_ROW(fn)   \
    do {                               \
        QFETCH(QString, input);        \
        QFETCH(QString, expected);     \
        QCOMPARE(fn(input), expected); \
    } while (false)
