// What a pupil sees of a text, not its string: the text laid out as the right-to-left
// paragraph of a label, and the left edges of pieces of it on screen.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace qirvano::test_support {

// The plain text a label shows: rich text's tags and entities read as the label reads them.
inline QString shown_plain(const QString& label_text) {
    if (!label_text.contains(u'<')) return label_text;
    QTextDocument document;
    document.setHtml(label_text);
    return document.toPlainText();
}

// True when the pieces, each found in the text after the previous one, stand on screen from
// left to right in the order given, once the text is laid out as one right-to-left line.
inline bool drawn_left_to_right(const QString& text, const QStringList& pieces) {
    QTextLayout layout(text);
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPixelSize(24);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    double previous = -1e12;
    qsizetype from = 0;
    for (const QString& piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        if (at < 0) return false;
        from = at + piece.size();
        double left = 1e12;
        for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(at), 1))
            if (!run.glyphIndexes().isEmpty()) left = std::min(left, run.boundingRect().left());
        if (!(left > previous)) return false;
        previous = left;
    }
    return true;
}

}  // namespace qirvano::test_support
