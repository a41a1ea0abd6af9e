// The application's last edge: an exception thrown in an event handler that
// no run caught is said in one sentence and the application goes on, its
// windows and their projects with it.
#include "fhapplication.h"
#include "fhasker.h"
#include "fhnativepath.h"

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

QList<FhAsker::Request> g_asked;

// A receiver whose handler throws what it was given.
class Thrower : public QObject
{
public:
    std::function<void()> thrower;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            thrower();
        return QObject::event(e);
    }
};

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

class TestApplicationNet : public QObject
{
    Q_OBJECT
private slots:
    void init() { g_asked.clear(); }

    void uncaughtExceptionIsOneSentence_data()
    {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QString>("text");
        const QString tile = QStringLiteral("/home/a/Büro Tour 日本/proj 2/output/tiles/tile_0.jpg");
        const std::error_code code = std::make_error_code(std::errc::illegal_byte_sequence);
        QTest::newRow("file-system-error") << std::function<void()>([tile, code] {
            throw std::filesystem::filesystem_error("rename", FhNativePath::path(tile), code);
        }) << QStringLiteral("the action was stopped at '%1': %2").arg(tile, QString::fromStdString(code.message()));
        QTest::newRow("library-error") << std::function<void()>([] { throw std::runtime_error("no room"); })
                                       << QStringLiteral("the action was stopped: no room");
        QTest::newRow("anything") << std::function<void()>([] { throw 3; })
                                  << QStringLiteral("the action was stopped: an unknown error");
    }
    void uncaughtExceptionIsOneSentence()
    {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QString, text);
        Thrower receiver;
        receiver.thrower = thrower;
        // Posted, as the event loop delivers a click or a timer.
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QTRY_COMPARE(g_asked.size(), 1);
        QCOMPARE(g_asked.first().icon, FhAsker::Critical);
        QCOMPARE(g_asked.first().text, text);
        // The application goes on delivering.
        bool delivered = false;
        QTimer::singleShot(0, this, [&delivered] { delivered = true; });
        QTRY_VERIFY(delivered);
    }
};

int main(int argc, char **argv)
{
    FhApplication app(argc, argv);
    FhAsker::setHandler([](const FhAsker::Request &request) {
        g_asked.append(request);
        return FhAsker::Ok;
    });
    TestApplicationNet test;
    const int result = QTest::qExec(&test, argc, argv);
    FhAsker::setHandler({});
    return result;
}

#include "tst_applicationnet.moc"
