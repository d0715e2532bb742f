#include <QTemporaryDir>
#include <QTest>

#include "platform/single_instance.h"

using namespace qirvano::platform;

class TestSingleInstance : public QObject {
    Q_OBJECT
    const QString name =
        QStringLiteral("Local\\QIRVANO_test_%1").arg(QCoreApplication::applicationPid());

private slots:
    void second_holder_is_refused_until_the_first_ends() {
        QTemporaryDir dir;
        const QString lock = dir.path() + QStringLiteral("/instance.lock");
        {
            std::optional<InstanceToken> first = acquire_single_instance(name, lock);
            QVERIFY(first.has_value());
            QVERIFY(!first->is_placeholder());
            QVERIFY(!acquire_single_instance(name, lock).has_value());
            InstanceToken moved = std::move(*first);  // the guard travels with its token
            QVERIFY(!acquire_single_instance(name, lock).has_value());
        }
        std::optional<InstanceToken> again = acquire_single_instance(name, lock);
        QVERIFY(again.has_value());
        QVERIFY(!again->is_placeholder());
    }

    void no_guard_possible_gives_a_placeholder() {
#ifdef Q_OS_WIN
        QSKIP("the mutex needs no folder");
#endif
        std::optional<InstanceToken> token =
            acquire_single_instance(name, QStringLiteral("/nonexistent-folder/x/instance.lock"));
        QVERIFY(token.has_value());
        QVERIFY(token->is_placeholder());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
