// An exception escaping an event handler reaches the player as a message, not an abort.
#include "desktop/guarded_application.h"
#include "desktop_suites.h"

#include <QEvent>
#include <QObject>
#include <QTest>
#include <new>
#include <stdexcept>

namespace {

// Throws from event() itself, the place where an ordinary handler's exception would leave a
// widget. The flag picks the kind, so one object covers both an exception with a text and one
// without a useful one.
class Thrower : public QObject {
public:
    bool outOfMemory = false;
    bool event(QEvent*) override {
        if (outOfMemory) throw std::bad_alloc();
        throw std::runtime_error("picture: stream of 600000000 bytes is too long");
    }
};

} // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT
public:
    explicit GuardedApplicationTest(quorl::TGuardedApplication& app) : app_(app) {}

private slots:
    void exceptionsBecomeMessages() {
        QStringList shown;
        app_.showError = [&](const QString& text) { shown << text; };
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent passes through the application object, which has to catch the throw there. The
        // call returns at all, and returns false, because the event counts as not handled.
        QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
        thrower.outOfMemory = true;
        QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
        // A runtime_error shows its own text unchanged; bad_alloc gets a fixed sentence.
        QCOMPARE(shown,
                 QStringList({"picture: stream of 600000000 bytes is too long", "Out of memory."}));
    }

private:
    quorl::TGuardedApplication& app_;
};

int quorl::test::RunGuardedApplicationTests(int argc, char** argv) {
    quorl::TGuardedApplication app(argc, argv);
    GuardedApplicationTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
