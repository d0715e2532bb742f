// Reads what a window shows a pupil as text: every text run its widgets paint (labels, buttons,
// fields, painted boards, rich text), caught by painting the window into a device that records
// text instead of pixels, and the whole of every visible text view and label (also the parts
// scrolled out of sight). Lets a test look for marks a pupil must never see.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace qirvano::test_support {

namespace detail {

// Claims every feature, so that the painter hands it text as text (never as outlines).
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        if (!item.text().trimmed().isEmpty()) texts << item.text();
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : _size(size) {}
    QPaintEngine* paintEngine() const override { return &_engine; }
    QStringList texts() const { return _engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return _size.width();
            case PdmHeight:
                return _size.height();
            case PdmWidthMM:
                return _size.width() * 254 / 960;
            case PdmHeightMM:
                return _size.height() * 254 / 960;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    QSize _size;
    mutable TextRecordingEngine _engine;
};

inline QString plain_text(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

}  // namespace detail

// The text runs the widget and its visible children paint now. A run is a piece of one script
// and direction, so one label may give several runs.
inline QStringList painted_texts(QWidget* widget) {
    detail::TextRecordingDevice device(widget->size());
    widget->render(&device);
    return device.texts();
}

// What the window paints, plus the whole text of every visible label, button, field and text
// view (rich text as the pupil reads it) and the window's title.
inline QStringList visible_texts(QWidget* window) {
    QStringList out = painted_texts(window);
    out << window->windowTitle();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            out << detail::plain_text(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out << button->text();
        else if (auto* field = qobject_cast<QLineEdit*>(w))
            out << field->text() << field->placeholderText();
        else if (auto* view = qobject_cast<QTextEdit*>(w))
            out << view->toPlainText() << view->placeholderText();
    }
    out.removeAll(QString());
    return out;
}

// A letter a pupil must never see: a Latin one, or one of the mathematical alphabets (bold,
// italic, ... "𝒂"), which lie outside the 16-bit range and which Unicode counts as no script's.
inline bool foreign_letter(char32_t c) {
    return QChar::isLetter(c) &&
           (QChar::script(c) == QChar::Script_Latin || (c >= 0x1D400 && c <= 0x1D7FF));
}

// The texts holding a mark a pupil must never see (a foreign letter, "*" and so "**", a square
// bracket of a list), joined by " | ": empty when there is none, and what to mend otherwise.
inline QString foreign_marks(const QStringList& texts) {
    const auto foreign = [](char32_t c) {
        return foreign_letter(c) || c == U'*' || c == U'[' || c == U']';
    };
    QStringList out;
    for (const QString& t : texts) {
        const QList<uint> points = t.toUcs4();
        if (std::any_of(points.begin(), points.end(), foreign) && !out.contains(t)) out << t;
    }
    return out.join(QStringLiteral(" | "));
}

}  // namespace qirvano::test_support
