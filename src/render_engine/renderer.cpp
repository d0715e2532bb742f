#include "render_engine/renderer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QThread>
#include <QDateTime>
#include <chrono>
#include <exception>
#include <mutex>

#include "core/errors.h"
#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/whole_file.h"
#include "render_engine/frame_encoder.h"
#include "render_engine/frame_painter.h"
#include "render_engine/scenes.h"
#include "render_engine/video_file.h"

namespace qirvano::render_engine {

namespace {

// Renders share the render folder's names and the machine's encoder: one at a time.
std::timed_mutex& render_mutex() {
    static std::timed_mutex m;
    return m;
}

// Takes the render lock; a thread asked to stop while another render holds it gives up.
bool lock_render(std::unique_lock<std::timed_mutex>& lock) {
    QThread* thread = QThread::currentThread();
    while (!lock.try_lock_for(std::chrono::milliseconds(50)))
        if (thread->isInterruptionRequested()) return false;
    return true;
}

// Enough bytes that a folder on a nearly full drive fails the probe rather than the encode.
constexpr qint64 PROBE_BYTES = 64 * 1024;

// Why nothing can be written into the folder, or empty when a file can be made, filled and
// flushed there. A read-only or full drive is found before any frame is drawn.
QString unwritable_reason(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write_probe_XXXXXX")));
    if (!probe.open()) return probe.errorString();
    const QByteArray block(PROBE_BYTES, '\0');
    if (!write_through(probe, block)) return probe.errorString();
    return {};
}

// Work files of a render cut short by a crash carry the temporary name; a live render
// writes its file every moment, so only files untouched for this long are left over.
constexpr qint64 LEFTOVER_AGE_S = 15 * 60;

void remove_leftover_work_files(const QString& work_dir) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList files = QDir(work_dir).entryInfoList(
        {QStringLiteral("render_??????.mp4")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files)
        if (file.lastModified().toUTC().secsTo(now) > LEFTOVER_AGE_S)
            QFile::remove(file.absoluteFilePath());
}

QString md5_hex(const QString& text, int digits) {
    return QString::fromLatin1(
               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex())
        .left(digits);
}

// A name as the log shows it: control characters written out, so no name can forge a line.
QString logged_name(const QString& name) {
    QString out;
    for (QChar c : name)
        out += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'))
                   : QString(c);
    return u'"' + out + u'"';
}

void make_folder(const QString& folder) {
    if (!QDir().mkpath(folder)) throw ValueError(QStringLiteral("Cannot create ") + folder);
}

// Draws every frame of the scene into the encoder; false when the encoder gave up. A
// render thread asked to stop (its window closed, the program quits) stops between frames.
bool feed_frames(const Scene& scene, QSize size, int fps, FrameEncoder& encoder) {
    FramePainter painter(scene, size, QColor(BACKGROUND));
    const qint64 frames = frame_count(scene.clock(), fps);
    QThread* thread = QThread::currentThread();
    for (qint64 k = 0; k < frames; ++k) {
        if (thread->isInterruptionRequested())
            throw ValueError(QStringLiteral("The render was interrupted"));
        if (!encoder.push(painter.frame_at(frame_time_us(k, fps)))) return false;
    }
    return true;
}

std::optional<QString> render_locked(const AnimationPlan& plan, const QString& language,
                                     const QString& quality_name, std::optional<int> fps_override,
                                     const std::optional<QString>& output_name,
                                     const RenderSetup& setup) {
    // Text is shaped and painted with the application's font machinery, which needs the
    // GUI application object (not its event loop).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ValueError(QStringLiteral("Text cannot be drawn without a QGuiApplication"));
    const QString render_dir = setup.render_dir.isEmpty() ? paths::render_dir() : setup.render_dir;
    const QString work_dir =
        setup.work_dir.isEmpty() ? paths::animation_media_dir() : setup.work_dir;
    make_folder(render_dir);
    make_folder(work_dir);

    const Quality quality = quality_entry(quality_name);
    const int fps = resolved_fps(quality, fps_override);
    if (fps <= 0) throw ValueError(QStringLiteral("The frame rate must be positive"));
    const QSize size(frame_width(quality.height), quality.height);

    if (output_name && !output_name->isEmpty() && !is_plain_name(*output_name)) {
        LOGGER.error(QStringLiteral("Refusing the output name %1: only letters, digits, \"_\" "
                                    "and \"-\" make a video name")
                         .arg(logged_name(*output_name)));
        return std::nullopt;
    }
    const QString name = video_name(plan, output_name, quality.height, fps);
    const QString destination = QDir(render_dir).filePath(name + QStringLiteral(".mp4"));
    if (output_name == CURRENT_SOLUTION && mp4_is_complete(destination)) {
        LOGGER.info(QStringLiteral("Reusing cached animation %1").arg(destination));
        return destination;
    }
    for (const QString& folder : {render_dir, work_dir}) {
        if (const QString why = unwritable_reason(folder); !why.isEmpty()) {
            LOGGER.error(QStringLiteral("Cannot write the video into %1: %2").arg(folder, why));
            return std::nullopt;
        }
    }
    remove_leftover_work_files(work_dir);

    const Scene scene = build_scene_class(plan, language).construct();

    const QString program = paths::find_ffmpeg(setup.ffmpeg_program);
    if (program.isEmpty()) throw ValueError(QStringLiteral("The ffmpeg program was not found"));
    // A fresh file of our own: nothing older in the work folder can pass for this render.
    QTemporaryFile video(QDir(work_dir).filePath(QStringLiteral("render_XXXXXX.mp4")));
    if (!video.open()) throw ValueError(QStringLiteral("Cannot create a file in ") + work_dir);
    video.close();

    FrameEncoder encoder(program, size, fps, video.fileName());
    if (setup.encoder_started) setup.encoder_started(encoder.arguments());
    QString error;
    if (!encoder.start(&error)) throw ValueError(error);
    const bool fed = feed_frames(scene, size, fps, encoder);
    if (!encoder.finish(&error) || !fed)
        throw ValueError(QStringLiteral("ffmpeg failed: ") + error);
    if (!mp4_is_complete(video.fileName())) {
        LOGGER.error(QStringLiteral("The render produced no MP4 file in %1").arg(work_dir));
        return std::nullopt;
    }
    place_video(video.fileName(), destination);
    LOGGER.info(QStringLiteral("Rendered %1 -> %2").arg(name, destination));
    return destination;
}

}  // namespace

bool is_plain_name(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-') return false;
    return true;
}

QString plan_digest_text(const AnimationPlan& plan, int height, int fps) {
    // A JSON list of texts: no value, whatever it holds, can run into the next one.
    QJsonArray fields{SCENE_VERSION, QString::number(height), QString::number(fps)};
    for (const AnimationCommand& c : plan.commands) {
        fields.append(c.command);
        fields.append(c.target);
        fields.append(c.value);
        fields.append(text::float_repr(c.duration));
        fields.append(text::float_repr(c.wait));
    }
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

QString video_name(const AnimationPlan& plan, const std::optional<QString>& output_name, int height,
                   int fps) {
    if (output_name == CURRENT_SOLUTION)
        return QStringLiteral("sol_") + md5_hex(plan_digest_text(plan, height, fps), 10);
    if (output_name && !output_name->isEmpty()) return *output_name;
    return QStringLiteral("render_") + md5_hex(text::float_repr(plan.total_duration), 8);
}

std::optional<QString> render_plan(const AnimationPlan& plan, const QString& language,
                                   const QString& quality, std::optional<int> fps,
                                   const std::optional<QString>& output_name,
                                   const RenderSetup& setup) {
    std::unique_lock lock(render_mutex(), std::defer_lock);
    if (!lock_render(lock)) {
        LOGGER.info(QStringLiteral("Render stopped before it began"));
        return std::nullopt;
    }
    try {
        return render_locked(plan, language, quality, fps, output_name, setup);
    } catch (const std::exception& e) {
        LOGGER.exception(QStringLiteral("Animation render failed"), e);
        return std::nullopt;
    }
}

std::optional<QString> render_from_plan_to(const AnimationPlan& plan, const QString& language,
                                           const QString& quality,
                                           const std::optional<QString>& output_name) {
    const QString name = output_name && !output_name->isEmpty()
                             ? *output_name
                             : QStringLiteral("render_%1")
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    return render_plan(plan, language, quality, std::nullopt, name);
}

}  // namespace qirvano::render_engine
