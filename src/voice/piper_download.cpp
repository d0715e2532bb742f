/*
 * Builds the repository addresses of an offline voice and downloads its configuration and model as
 * a pair. download_piper_voice checks the address, then has fetch stream each file to a temporary
 * name while a local event loop waits for the reply. The pair must load through PiperVoice::load
 * before move_into_place gives the files their final names. Errors travel as exceptions: fetch
 * throws with the reason, and download_piper_voice removes the temporary files and passes the
 * exception on.
 */
#include "voice/piper_download.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>
#include <stdexcept>

#include "core/errors.h"
#include "core/whole_file.h"
#include "voice/cache.h"
#include "voice/piper.h"
#include "voice/synthesizer.h"

namespace qirvano::voice {

namespace {

bool is_loopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString write_failure_text(const QString& path, const QFile& file, qint64 needed) {
    const WriteFailure kind = judge_write_failure(path, needed);
    // The three values go in through one arg call, so a path that itself contains %2 is not filled
    // in a second time.
    return QStringLiteral("cannot write %1: %2 (%3)")
        .arg(path,
             kind == WriteFailure::DiskFull   ? QStringLiteral("the disk is full")
             : kind == WriteFailure::ReadOnly ? QStringLiteral("the folder refuses writing")
                                              : QStringLiteral("write failed"),
             file.errorString());
}

// One file into tmp_path; throws on any failure, leaving tmp_path for the caller to remove.
void fetch(QNetworkAccessManager& manager, const QUrl& url, const QString& tmp_path,
           const VoiceConfig& config) {
    QFile out(tmp_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw failure(write_failure_text(tmp_path, out, 0));
    QNetworkRequest request(url);
    // Redirects are followed, but not from HTTPS down to plain HTTP; the scheme check in
    // download_piper_voice sees only the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    // Restarted by every sign of life; a connection that stays silent ends long before the
    // whole-download limit.
    QTimer stall;
    stall.setSingleShot(true);
    QString error;
    qint64 received = 0;
    // The reason must be stored before abort(), which ends the reply with a cancellation error of
    // its own and emits finished, quitting the loop. Only the first reason is kept, so a later one
    // cannot hide the cause.
    auto stop = [&](const QString& why) {
        if (error.isEmpty()) error = why;
        reply->abort();
    };
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        stop(QStringLiteral("no complete answer within %1 s").arg(config.download_timeout_s));
    });
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        stop(QStringLiteral("nothing received for %1 s").arg(config.download_stall_timeout_s));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        stall.start();
        const auto length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > config.download_max_bytes)
            stop(QStringLiteral("file larger than %1 bytes").arg(config.download_max_bytes));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        stall.start();
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // Content-Length may be missing or too small, so the bytes are counted as well. With a
        // limit of 100 and 90 received, a chunk of 20 makes 110 and stops the download before that
        // chunk is written; exactly 100 still passes.
        if (received > config.download_max_bytes) {
            stop(QStringLiteral("file larger than %1 bytes").arg(config.download_max_bytes));
            return;
        }
        // Each piece is pushed to the disk at once: a full disk stops the download there.
        if (!write_through(out, chunk)) stop(write_failure_text(tmp_path, out, chunk.size()));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(config.download_timeout_s * 1000);
    // The bare stall.start() calls above reuse the interval set here, while limit is started once
    // and covers the whole download.
    stall.start(config.download_stall_timeout_s * 1000);
    // A reply that has already finished would not emit finished again, and the loop would have
    // nothing to quit it.
    if (!reply->isFinished()) loop.exec();
    limit.stop();
    stall.stop();
    if (error.isEmpty() && reply->error() != QNetworkReply::NoError) error = reply->errorString();
    if (error.isEmpty()) {
        // Redirects have been followed by now, so this is the final answer's status. Anything but
        // 200 is refused, including 206, which carries only part of a file.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) error = QStringLiteral("HTTP status %1").arg(status);
    }
    if (error.isEmpty()) {
        // Bytes still buffered after the last readyRead count against the same size limit.
        const QByteArray rest = reply->readAll();
        if (received + rest.size() > config.download_max_bytes)
            error = QStringLiteral("file larger than %1 bytes").arg(config.download_max_bytes);
        else if (!write_through(out, rest))
            error = write_failure_text(tmp_path, out, rest.size());
        else
            received += rest.size();
    }
    if (error.isEmpty() && out.size() != received)
        error = QStringLiteral("cannot write %1: %2 of %3 bytes reached the disk")
                    .arg(tmp_path)
                    .arg(out.size())
                    .arg(received);
    // The lambdas refer to locals of this call, so they are cut off before those go out of scope;
    // the reply itself is deleted later.
    reply->disconnect(&loop);
    reply->deleteLater();
    out.close();
    if (!error.isEmpty()) throw failure(url.toDisplayString() + QStringLiteral(": ") + error);
}

void move_into_place(const QString& tmp, const QString& target) {
    // With an error code, rename reports failure without throwing its own exception, and the
    // caller gets one that names the target.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) throw failure(QStringLiteral("cannot rename into ") + target);
}

}  // namespace

QUrl piper_voice_url(const QString& base, const QString& voice_id, const QString& suffix) {
    // Group 2 lies inside group 1: ar_JO-kareem-low gives ar_JO, ar, kareem and low for groups 1
    // to 4. The name part takes no hyphen, so the split is unambiguous.
    static const QRegularExpression shape(
        QStringLiteral("^(([a-z]{2,3})_[A-Z]{2})-([A-Za-z0-9_]+)-(x_low|low|medium|high)$"));
    const auto m = shape.match(voice_id);
    if (!m.hasMatch()) throw ValueError(QStringLiteral("not a voice id: ") + voice_id);
    // Trailing slashes are dropped so that a base with or without them gives the same address.
    QString root = base;
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    // One arg call fills all seven places at once; chained calls would take a percent escape in
    // the base, such as %2F, for place %2.
    return QUrl(QStringLiteral("%1/%2/%3/%4/%5/%6%7")
                    .arg(root, m.captured(2), m.captured(1), m.captured(3), m.captured(4), voice_id,
                         suffix));
}

void download_piper_voice(const QString& voice_id, const QString& folder,
                          const VoiceConfig& config) {
    const QUrl model_url =
        piper_voice_url(config.piper_base_url, voice_id, QStringLiteral(".onnx"));
    const QUrl config_url =
        piper_voice_url(config.piper_base_url, voice_id, QStringLiteral(".onnx.json"));
    // Both addresses share the base and the voice id and differ only in the suffix, so checking
    // the model's covers the configuration's too.
    if (!model_url.isValid()) throw failure(QStringLiteral("bad download address"));
    const QString scheme = model_url.scheme();
    if (!(scheme == QLatin1String("https") ||
          (scheme == QLatin1String("http") && is_loopback(model_url.host()))))
        throw failure(QStringLiteral("downloads must use HTTPS"));

    QDir().mkpath(folder);
    const QDir dir(folder);
    const QString model = dir.filePath(voice_id + QStringLiteral(".onnx"));
    const QString json = dir.filePath(voice_id + QStringLiteral(".onnx.json"));
    // The temporary names keep the endings' order so a failed run never looks like a voice.
    const QString model_tmp = temp_path_for(model);
    const QString json_tmp = temp_path_for(json);
    try {
        QNetworkAccessManager manager;
        // The configuration comes first, so when it cannot be fetched the model is not requested
        // at all.
        fetch(manager, config_url, json_tmp, config);
        fetch(manager, model_url, model_tmp, config);
        // Keep only a pair that loads: a truncated or foreign file would fail every sentence.
        PiperVoice::load(model_tmp, json_tmp);
        // The model is renamed last because its presence is what tells
        // PiperSynthesizer::ensure_model that no download is needed; it must not appear before its
        // configuration.
        move_into_place(json_tmp, json);
        move_into_place(model_tmp, model);
    } catch (...) {
        // Removing a name that was never created, or has already been renamed, does nothing, so
        // one handler serves a failure at any step.
        QFile::remove(model_tmp);
        QFile::remove(json_tmp);
        throw;
    }
}

}  // namespace qirvano::voice
