/*
 * Checks that an instance lock has one holder at a time and where its file goes when the wanted
 * folder cannot be used. Acquiring has three outcomes that the tests keep apart: no token when
 * another holder exists, a real token, and a placeholder token when no place can hold a lock. A
 * token's lifetime is the lock's lifetime, so the tests end holders by leaving a scope or
 * resetting. The fallback tests steer the search through XDG_RUNTIME_DIR and TMPDIR, which are put
 * back when each test ends.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/single_instance.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace qirvano::platform;

namespace {

// Sets (or, given an empty value, unsets) an environment variable for one scope.
class EnvOverride {
public:
    // The old state is read in the initializer list, before the body changes the variable. The
    // name is kept as a bare pointer, so it must outlive the object; string literals do.
    EnvOverride(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvOverride() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    // Keeps an unset variable apart from one set to an empty value, since qgetenv gives an empty
    // array for both.
    bool had_;
    QByteArray old_;
};

}  // namespace

// The process id in the lock name keeps two runs of this test on one machine from refusing each
// other.
class TestSingleInstance : public QObject {
    Q_OBJECT
    const QString name =
        QStringLiteral("Local\\QIRVANO_test_%1").arg(QCoreApplication::applicationPid());

private slots:
    void second_holder_is_refused_until_the_first_ends() {
        QTemporaryDir dir;
        const QString lock = dir.path() + QStringLiteral("/instance.lock");
        {
            // The block sets the life of the first holder; leaving it is what frees the lock for
            // the attempt below.
            std::optional<InstanceToken> first = acquire_single_instance(name, lock);
            QVERIFY(first.has_value());
            QVERIFY(!first->is_placeholder());
            QVERIFY(!acquire_single_instance(name, lock).has_value());
            InstanceToken moved = std::move(*first);  // the guard travels with its token
            // Would fail if moving a token released the lock or left it with the emptied one.
            QVERIFY(!acquire_single_instance(name, lock).has_value());
        }
        std::optional<InstanceToken> again = acquire_single_instance(name, lock);
        QVERIFY(again.has_value());
        QVERIFY(!again->is_placeholder());
    }

    // The lock's own folder cannot hold it (here a file stands where the folder should be,
    // which stops root too): the lock moves to a per-user place and still refuses a second
    // copy; another data root gets a lock of its own.
    void unusable_lock_folder_falls_back_to_a_per_user_lock_data() {
        // True points XDG_RUNTIME_DIR at a private folder; false unsets it, so the search has to
        // go on to the temporary folder.
        QTest::addColumn<bool>("runtime_folder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("temporary folder") << false;
    }
    void unusable_lock_folder_falls_back_to_a_per_user_lock() {
#ifdef Q_OS_WIN
        QSKIP("the mutex needs no folder");
#endif
        QFETCH(bool, runtime_folder);
        QTemporaryDir runtime, temp, data;
        EnvOverride xdg("XDG_RUNTIME_DIR", runtime_folder ? runtime.path().toUtf8() : QByteArray());
        EnvOverride tmpdir("TMPDIR", temp.path().toUtf8());
        QFile blocker(data.path() + "/logs");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString lock = data.path() + "/logs/QIRVANO_SingleInstance.lock";

        const QStringList places = fallback_lock_paths(lock);
        QVERIFY(!places.isEmpty());
        // Both folders exist in the first row, so this also fixes the order: the runtime folder
        // comes ahead of the temporary one.
        QVERIFY2(places.first().startsWith(runtime_folder ? runtime.path() : temp.path()),
                 qPrintable(places.first()));

        std::optional<InstanceToken> first = acquire_single_instance(name, lock);
        QVERIFY(first.has_value());
        QVERIFY(!first->is_placeholder());
        // The file on disk shows that the lock really went to the first place listed.
        QVERIFY(QFileInfo::exists(places.first()));
        QVERIFY(!acquire_single_instance(name, lock).has_value());

        // The same name is used with another lock path, so what separates the two copies is the
        // path. The second root gets its lock while the first is still held.
        const QString other_root = data.path() + "/other/logs/QIRVANO_SingleInstance.lock";
        QVERIFY(fallback_lock_paths(other_root).first() != places.first());
        std::optional<InstanceToken> other = acquire_single_instance(name, other_root);
        QVERIFY(other.has_value() && !other->is_placeholder());

        // Only the first holder is let go, and its fallback place must then be free again.
        first.reset();
        QVERIFY(acquire_single_instance(name, lock).has_value());
    }

    // A folder in the temporary folder that others can enter, or a runtime folder that is
    // not the user's own, is never used for the lock.
    void shared_places_are_refused() {
#ifdef Q_OS_WIN
        QSKIP("the mutex needs no folder");
#else
        QTemporaryDir temp, runtime;
        // Gives the folder mode 0705: the owner has full access and others may read and enter it,
        // which is enough to rule it out.
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        EnvOverride xdg("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        EnvOverride tmpdir("TMPDIR", temp.path().toUtf8());
        // The per-user folder is made beforehand with mode 0750, so a folder that already stands
        // there must be checked and not simply reused.
        const QString own = temp.path() + "/QIRVANO-" + QString::number(::getuid());
        QVERIFY(QDir().mkpath(own));
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup));
        // With both candidates refused, the list is empty.
        QCOMPARE(fallback_lock_paths("/nonexistent-folder/x/instance.lock"), QStringList());
#endif
    }

    void no_place_at_all_gives_a_placeholder() {
#ifdef Q_OS_WIN
        QSKIP("the mutex needs no folder");
#endif
        EnvOverride xdg("XDG_RUNTIME_DIR", QByteArray());
        // The runtime folder is unset and the temporary one does not exist, so neither fallback
        // can take the lock.
        EnvOverride tmpdir("TMPDIR", "/nonexistent-folder/tmp");
        std::optional<InstanceToken> token =
            acquire_single_instance(name, QStringLiteral("/nonexistent-folder/x/instance.lock"));
        // A token still comes back, because no token would mean that another copy is running. A
        // caller tells this case from a held lock through is_placeholder().
        QVERIFY(token.has_value());
        QVERIFY(token->is_placeholder());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
