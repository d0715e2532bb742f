// Runs a program as an unprivileged user, so tests of unwritable files mean the same under
// root (CI) as for a pupil's account: root writes through any permission bits.
#pragma once

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace test_support {

// The user and group the tests drop to when they run as root.
constexpr unsigned UNPRIVILEGED_ID = 65534;

inline bool running_as_root() {
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Permission bits hold for this process: it is not root.
inline bool permissions_hold() { return !running_as_root(); }

// Sets the process up to run program with args as an unprivileged user when this process is
// root (through setpriv), or as it is otherwise. False when root has no way to drop rights.
inline bool set_unprivileged_command(QProcess& process, const QString& program,
                                     const QStringList& args = {}) {
    if (!running_as_root()) {
        process.setProgram(program);
        process.setArguments(args);
        return true;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) return false;
    const QString id = QString::number(UNPRIVILEGED_ID);
    process.setProgram(setpriv);
    process.setArguments(
        QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                    QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
        args);
    return true;
}

// Gives a folder tree to the unprivileged user when this process is root, so the program
// started through set_unprivileged_command can use it. True when nothing needed doing.
inline bool give_to_unprivileged(const QString& root) {
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    return true;
#else
    if (!running_as_root()) return true;
    bool ok = ::chown(QFile::encodeName(root).constData(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) == 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) ==
                 0 &&
             ok;
    return ok;
#endif
}

// Runs one test function of this test program again ("name" or "name:data tag") as the
// unprivileged user, in a fresh folder of that user that TMPDIR, HOME and LOCALAPPDATA point
// to. The child's exit code (255 for a crash), or -1 when it could not run; its output goes
// to output.
inline int rerun_unprivileged(const QString& function, QByteArray* output) {
    QTemporaryDir home;
    if (!home.isValid() || !give_to_unprivileged(home.path())) return -1;
    QProcess child;
    if (!set_unprivileged_command(child, QCoreApplication::applicationFilePath(), {function}))
        return -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TMPDIR", "HOME", "LOCALAPPDATA"})
        env.insert(QString::fromLatin1(name), home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    if (!child.waitForStarted(30000)) return -1;
    const bool finished = child.waitForFinished(240000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    if (output) *output = child.readAll();
    return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 255;
}

}  // namespace test_support
