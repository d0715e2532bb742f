#include "render_engine/text_shape.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "utils/screen_text.h"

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

// The limits are drawn at this share of the text's size, this far from the sign, with this
// much air beside a limit wider than the sign (all at the shaping size).
constexpr int LIMIT_PIXELS = SHAPING_PIXELS * 3 / 5;
constexpr double LIMIT_GAP = SHAPING_PIXELS * 0.08;
constexpr double LIMIT_AIR = SHAPING_PIXELS * 0.12;
constexpr double SIGN_STRETCH = 1.35;

struct Limits {
    qsizetype sign = 0;  // the sign's place in the text as laid out
    QString lower;
    QString upper;
};

// The text without its limits, each sign's limits put aside. A group that is not closed
// keeps its texts in the line (nothing of it is lost), without the markers.
QString without_limits(const QString& text, std::vector<Limits>* limits) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == LOWER_LIMIT) {
            const qsizetype upper = text.indexOf(UPPER_LIMIT, i + 1);
            const qsizetype end = upper < 0 ? -1 : text.indexOf(LIMITS_END, upper + 1);
            if (end > 0 && !out.isEmpty()) {
                limits->push_back({out.size() - 1, text.mid(i + 1, upper - i - 1),
                                   text.mid(upper + 1, end - upper - 1)});
                i = end;
            }
            continue;
        }
        if (c == UPPER_LIMIT || c == LIMITS_END) continue;
        out += c;
    }
    return out;
}

struct Raw {
    QPainterPath path;
    double order;
};

// One character's glyphs in a laid-out line: their ink box and their first reading place.
struct Marked {
    QRectF ink;
    double order = 0.0;
    std::vector<std::size_t> raws;  // its glyphs among the line's
};

struct Line {
    std::vector<Raw> raws;  // layout pixels, y down
    QRectF ink;
    std::vector<Marked> marked;  // one for each character asked about
};

Line lay_out(const QString& laid_out, int pixels, Qt::LayoutDirection direction,
             const QStringList& families, const std::vector<qsizetype>& asked) {
    Line out;
    out.marked.resize(asked.size());
    if (laid_out.isEmpty()) return out;
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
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
    if (!line.isValid()) return out;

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
    QHash<QString, std::size_t> asked_glyphs;  // glyph key to the asked character
    for (std::size_t k = 0; k < asked.size(); ++k) {
        Marked& m = out.marked[k];
        m.order = std::numeric_limits<double>::max();
        for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(asked[k]), 1)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size(); ++g) {
                const QString key = glyph_key(run, indexes[g], positions[g]);
                asked_glyphs.insert(key, k);
                m.order = std::min<double>(m.order, order.value(key));
            }
        }
        if (m.order == std::numeric_limits<double>::max()) m.order = 0.0;
    }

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
            const int at = order.value(key, static_cast<int>(order.size() + out.raws.size()));
            out.ink = out.ink.isNull() ? path.boundingRect() : out.ink.united(path.boundingRect());
            if (const auto it = asked_glyphs.constFind(key); it != asked_glyphs.constEnd()) {
                Marked& m = out.marked[*it];
                m.ink = m.ink.isNull() ? path.boundingRect() : m.ink.united(path.boundingRect());
                m.raws.push_back(out.raws.size());
            }
            out.raws.push_back({path, static_cast<double>(at)});
        }
    }
    return out;
}

}  // namespace

QString limits_in_one_line(const QString& text) {
    std::vector<Limits> limits;
    const QString line = without_limits(text, &limits);
    QString out;
    qsizetype at = 0;
    for (const Limits& l : limits) {
        out += line.mid(at, l.sign + 1 - at);
        out += screen_text::limits_in_small_figures(l.lower, l.upper);
        at = l.sign + 1;
    }
    return out + line.mid(at);
}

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
    shape.text = limits_in_one_line(without_direction_marks(text, false));
    std::vector<Limits> limits;
    const QString laid_out = without_limits(without_direction_marks(text, true), &limits);

    std::vector<qsizetype> signs;
    for (const Limits& l : limits) signs.push_back(l.sign);
    Line line = lay_out(laid_out, SHAPING_PIXELS, direction, families, signs);
    if (line.raws.empty()) return shape;

    for (std::size_t k = 0; k < limits.size(); ++k) {
        if (line.marked[k].ink.isNull()) continue;
        // A text face's sign is about a letter high; with limits the book draws it taller,
        // reaching from the lower limit's line to the upper one's.
        {
            const QPointF middle = line.marked[k].ink.center();
            QTransform taller;
            taller.translate(middle.x(), middle.y());
            taller.scale(1.0, SIGN_STRETCH);
            taller.translate(-middle.x(), -middle.y());
            for (const std::size_t r : line.marked[k].raws)
                line.raws[r].path = taller.map(line.raws[r].path);
            line.marked[k].ink = taller.mapRect(line.marked[k].ink);
        }
        const QRectF sign = line.marked[k].ink;
        Line lower = lay_out(limits[k].lower, LIMIT_PIXELS, Qt::LeftToRight, families, {});
        Line upper = lay_out(limits[k].upper, LIMIT_PIXELS, Qt::LeftToRight, families, {});
        // A limit wider than the sign pushes the text on either side apart, so that it never
        // runs into the integrand or what stands before the sign.
        const double room = std::max(lower.ink.width(), upper.ink.width());
        const double extra = room > sign.width() ? room - sign.width() + LIMIT_AIR : 0.0;
        const double middle = sign.center().x();
        if (extra > 0.0) {
            for (Raw& raw : line.raws) {
                const double x = raw.path.boundingRect().center().x();
                if (std::abs(x - middle) < 0.5) continue;
                raw.path.translate(x < middle ? -extra / 2 : extra / 2, 0.0);
            }
            for (Marked& other : line.marked) {
                const double x = other.ink.center().x();
                if (!other.ink.isNull() && std::abs(x - middle) >= 0.5)
                    other.ink.translate(x < middle ? -extra / 2 : extra / 2, 0.0);
            }
        }
        // Reading order: the sign, its lower limit, its upper limit, then what follows.
        const double pieces = static_cast<double>(lower.raws.size() + upper.raws.size()) + 1.0;
        double next = 1.0;
        auto stand = [&](Line& limit, double dy) {
            const QPointF shift(middle - limit.ink.center().x(), dy);
            for (Raw& raw : limit.raws) {
                raw.path.translate(shift);
                raw.order = line.marked[k].order + next++ / pieces;
                line.raws.push_back(std::move(raw));
            }
        };
        if (!lower.raws.empty()) stand(lower, sign.bottom() + LIMIT_GAP - lower.ink.top());
        if (!upper.raws.empty()) stand(upper, sign.top() - LIMIT_GAP - upper.ink.bottom());
    }

    QRectF ink;
    for (const Raw& raw : line.raws)
        ink = ink.isNull() ? raw.path.boundingRect() : ink.united(raw.path.boundingRect());
    std::stable_sort(line.raws.begin(), line.raws.end(),
                     [](const Raw& a, const Raw& b) { return a.order < b.order; });
    const double units = em_units(font_size) / SHAPING_PIXELS;
    QTransform to_units;
    to_units.scale(units, units);
    to_units.translate(-ink.center().x(), -ink.center().y());
    shape.whole.setFillRule(Qt::WindingFill);
    int next = 0;
    for (const Raw& raw : line.raws) {
        const QPainterPath path = to_units.map(raw.path);
        shape.whole.addPath(path);
        shape.glyphs.push_back({path, next++});
    }
    shape.box = to_units.mapRect(ink);
    return shape;
}

QImage integral_sign_picture(const QString& lower, const QString& upper, int pixel_size,
                             const QColor& color, qreal device_pixel_ratio) {
    // At font size 48 a scene unit is one em.
    const TextShape shape =
        shape_text(QString(u'∫') + LOWER_LIMIT + lower + UPPER_LIMIT + upper + LIMITS_END, 48,
                   Qt::LeftToRight, math_text_families());
    const double ratio = device_pixel_ratio > 0.0 ? device_pixel_ratio : 1.0;
    const double scale = std::max(pixel_size, 1) * ratio;
    // A little air, so that antialiased edges are not cut.
    const double air = std::ceil(0.06 * scale);
    QImage image(QSize(static_cast<int>(std::ceil(shape.box.width() * scale + 2 * air)),
                       static_cast<int>(std::ceil(shape.box.height() * scale + 2 * air))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(image.width() / 2.0, image.height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(-shape.box.center());
        painter.fillPath(shape.whole, color);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace qirvano::render_engine
