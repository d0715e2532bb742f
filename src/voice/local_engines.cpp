#include "voice/local_engines.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <stdexcept>

#include "platform/system_voice.h"
#include "voice/synthesizer.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qirvano::voice {

EspeakSynthesizer::EspeakSynthesizer(QString program, int timeout_ms)
    : program_(std::move(program)), timeout_ms_(timeout_ms) {}

QStringList EspeakSynthesizer::arguments(const QString& out_path) {
    return {QStringLiteral("-v"), QStringLiteral("ar"), QStringLiteral("-w"), out_path,
            QStringLiteral("--stdin")};
}

QString EspeakSynthesizer::data_folder() const {
    const QDir dir(QFileInfo(program_).absoluteDir().filePath(QStringLiteral("espeak-ng-data")));
    if (!dir.exists() || dir.isEmpty()) return {};
    return dir.absolutePath();
}

void EspeakSynthesizer::synthesize(const QString& sentence, const QString&,
                                   const QString& out_path) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    const QString data = data_folder();
    if (!data.isEmpty()) env.insert(QStringLiteral("ESPEAK_DATA_PATH"), data);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_NO_WINDOW;
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
    process.start(program_, arguments(out_path));
    if (!process.waitForStarted(timeout_ms_))
        throw failure(QStringLiteral("cannot start %1: %2").arg(program_, process.errorString()));
    // The text goes through standard input: an argument has a size limit that the narration
    // of a long expansion passes, and a text that starts with "-" is never read as an option.
    process.write(sentence.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(timeout_ms_)) {
        process.kill();
        process.waitForFinished(2000);
        throw failure(QStringLiteral("no result within %1 s").arg(timeout_ms_ / 1000.0));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed().left(300);
    if (process.exitStatus() != QProcess::NormalExit)
        throw failure(QStringLiteral("espeak-ng crashed"));
    if (process.exitCode() != 0)
        throw failure(QStringLiteral("espeak-ng exited with code %1: %2")
                          .arg(process.exitCode())
                          .arg(output));
}

void SystemVoiceSynthesizer::synthesize(const QString& sentence, const QString&,
                                        const QString& out_path) {
    QString error;
    if (!platform::system_speech_to_file(sentence, out_path, &error)) throw failure(error);
}

}  // namespace qirvano::voice
