#include "render_engine/text_shape.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace qirvano::render_engine {

namespace {

// Outlines are taken at this pixel size and scaled; large enough that rounded advances do
// not show at 4k.
constexpr int SHAPING_PIXELS = 256;

bool is_isolate(char16_t c) { return c >= 0x2066 && c <= 0x2069; }

bool is_direction_mark(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           is_isolate(c);
}

// Marks and embeddings go; isolates stay when asked, as the text engine honours them
// without drawing anything.
QString without_direction_marks(const QString& text, bool keep_isolates) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!is_direction_mark(c.unicode()) || (keep_isolates && is_isolate(c.unicode())))
            out += c;
    return out;
}

QString glyph_key(const QGlyphRun& run, quint32 index, QPointF position) {
    return run.rawFont().familyName() + u':' + QString::number(index) + u':' +
           QString::number(std::lround(position.x() * 64)) + u':' +
           QString::number(std::lround(position.y() * 64));
}

}  // namespace

int font_size_for(TextKind kind, double size) {
    const double lower = kind == TextKind::Plain ? 20.0 : kind == TextKind::Math ? 24.0 : 22.0;
    return static_cast<int>(std::floor(std::max(size * 48.0, lower)));
}

const QStringList& plain_text_families() {
    static const QStringList families{QStringLiteral("Amiri"),
                                      QStringLiteral("Noto Naskh Arabic"),
                                      QStringLiteral("Noto Sans Arabic"),
                                      QStringLiteral("Traditional Arabic"),
                                      QStringLiteral("Noto Sans"),
                                      QStringLiteral("Segoe UI"),
                                      QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Arial"),
                                      QStringLiteral("Segoe UI Symbol")};
    return families;
}

const QStringList& math_text_families() {
    static const QStringList families{QStringLiteral("Noto Sans"),
                                      QStringLiteral("Segoe UI"),
                                      QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Arial"),
                                      QStringLiteral("Noto Sans Math"),
                                      QStringLiteral("Segoe UI Symbol"),
                                      QStringLiteral("Noto Naskh Arabic"),
                                      QStringLiteral("Noto Sans Arabic"),
                                      QStringLiteral("Amiri")};
    return families;
}

TextShape shape_text(const QString& text, int font_size, Qt::LayoutDirection direction,
                     const QStringList& families) {
    TextShape shape;
    shape.text = without_direction_marks(text, false);
    const QString laid_out = without_direction_marks(text, true);

    QFont font;
    font.setFamilies(families);
    font.setPixelSize(SHAPING_PIXELS);
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextLayout layout(laid_out, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e7);
    layout.endLayout();
    if (!line.isValid()) return shape;

    // Reading order: the glyphs of each character in the text's own order, a glyph shared
    // by several characters (a ligature) placed with the first of them.
    QHash<QString, int> order;
    for (qsizetype i = 0; i < laid_out.size(); ++i) {
        if (laid_out[i].isLowSurrogate()) continue;
        const int length = laid_out[i].isHighSurrogate() ? 2 : 1;
        for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(i), length)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size(); ++g) {
                const QString key = glyph_key(run, indexes[g], positions[g]);
                if (!order.contains(key)) order.insert(key, static_cast<int>(order.size()));
            }
        }
    }

    struct Raw {
        QPainterPath path;
        int order;
    };
    std::vector<Raw> raws;
    QRectF ink;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw_font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < indexes.size(); ++g) {
            QPainterPath path = raw_font.pathForGlyph(indexes[g]);
            if (path.isEmpty()) continue;
            // Joined letters overlap a little; an even-odd fill would punch holes there.
            path.setFillRule(Qt::WindingFill);
            path.translate(positions[g]);
            const QString key = glyph_key(run, indexes[g], positions[g]);
            const int at = order.value(key, static_cast<int>(order.size() + raws.size()));
            ink = ink.isNull() ? path.boundingRect() : ink.united(path.boundingRect());
            raws.push_back({path, at});
        }
    }
    if (raws.empty()) return shape;

    std::stable_sort(raws.begin(), raws.end(),
                     [](const Raw& a, const Raw& b) { return a.order < b.order; });
    const double units = em_units(font_size) / SHAPING_PIXELS;
    QTransform to_units;
    to_units.scale(units, units);
    to_units.translate(-ink.center().x(), -ink.center().y());
    shape.whole.setFillRule(Qt::WindingFill);
    int next = 0;
    for (const Raw& raw : raws) {
        const QPainterPath path = to_units.map(raw.path);
        shape.whole.addPath(path);
        shape.glyphs.push_back({path, next++});
    }
    shape.box = to_units.mapRect(ink);
    return shape;
}

}  // namespace qirvano::render_engine
