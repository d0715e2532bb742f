#include "ui/stacked_limits.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QCache>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

#include "render_engine/text_shape.h"
#include "utils/screen_text.h"

namespace qirvano {

namespace {

constexpr double SIGN_SCALE = 1.3;

// The pictures used lately, the one unused longest going first: every board of a solution is
// built at once, and a pupil's session solves one integral after another, so a store without
// an end would hold every picture of the session.
QMutex& kept_lock() {
    static QMutex lock;
    return lock;
}
QCache<QString, QString>& kept_pictures() {
    static QCache<QString, QString> kept(STACKED_LIMITS_PICTURES_KEPT);
    return kept;
}

// The picture as an image tag that carries its own data, so that a board's HTML stays whole
// wherever it is shown (either view of the player, a saved frame).
QString picture_tag(const QString& lower, const QString& upper, int pixel_size,
                    const QColor& color) {
    const qreal ratio = std::max<qreal>(qApp ? qApp->devicePixelRatio() : 1.0, 1.0);
    const QString key = lower + u'|' + upper + u'|' + QString::number(pixel_size) + u'|' +
                        color.name(QColor::HexArgb) + u'|' + QString::number(ratio);
    QMutexLocker locked(&kept_lock());
    QCache<QString, QString>& kept = kept_pictures();
    // Used again, it counts as used lately: the pictures of the board being played stay while
    // those of solutions long closed go.
    if (const QString* found = kept.object(key)) return *found;
    // A little larger than the text, as the video's sign is, so that the limits at three fifths
    // of its size read as well as the text's own exponents.
    const QImage picture = render_engine::integral_sign_picture(
        lower, upper, qRound(pixel_size * SIGN_SCALE), color, ratio);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QSizeF size = picture.deviceIndependentSize();
    const QString tag = QStringLiteral(
                            "<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\" "
                            "style=\"vertical-align: middle\">")
                            .arg(QString::fromLatin1(png.toBase64()))
                            .arg(qRound(size.width()))
                            .arg(qRound(size.height()));
    kept.insert(key, new QString(tag));
    return tag;
}

}  // namespace

int stacked_limits_pictures_kept() {
    QMutexLocker locked(&kept_lock());
    return static_cast<int>(kept_pictures().count());
}

QString with_stacked_limits_html(const QString& html, int pixel_size, const QColor& color) {
    const QList<screen_text::ShownLimits> found = screen_text::shown_limits_in(html);
    if (found.isEmpty()) return html;
    QString out;
    qsizetype at = 0;
    for (const screen_text::ShownLimits& limits : found) {
        out += html.mid(at, limits.start - at);
        out += picture_tag(limits.lower, limits.upper, pixel_size, color);
        at = limits.start + limits.length;
    }
    return out + html.mid(at);
}

void set_label_text(QLabel* label, const QString& text) {
    if (screen_text::shown_limits_in(text).isEmpty()) {
        label->setTextFormat(Qt::AutoText);
        label->setText(text);
        return;
    }
    label->ensurePolished();
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    label->setTextFormat(Qt::RichText);
    label->setText(with_stacked_limits_html(html, label->fontInfo().pixelSize(),
                                            label->palette().color(label->foregroundRole())));
}

}  // namespace qirvano
