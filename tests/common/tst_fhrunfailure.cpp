// The sentence a run's edge gives for whatever was thrown in it: the file
// and the cause, through the wrapper a worker's exception arrives in.
#include "fhexception.h"
#include "fhnativepath.h"
#include "fhrunfailure.h"

#include <QException>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace {

// Runs f and hands back whatever it throws. The catch-all takes non-standard types too, such as
// the int 42 of one row. A function that throws nothing gives a null pointer.
std::exception_ptr thrown(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Holds a blank, an umlaut and Japanese letters, so a row with this path also shows that it comes
// back unchanged from its native form inside the exception.
const QString tile = QStringLiteral("/home/a/Büro Tour 日本/proj 2/output/tiles/node1/cf_0/l_1/c_0/tile_0.jpg");

} // namespace

// Both types travel through the test table as QVariant values, which addColumn and QFETCH can only
// do for declared metatypes.
Q_DECLARE_METATYPE(FhRunFailure::Action)
Q_DECLARE_METATYPE(std::function<void()>)

class tst_FhRunFailure : public QObject
{
    Q_OBJECT
private slots:
    void sentence_data()
    {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<FhRunFailure::Action>("action");
        QTest::addColumn<QString>("sentence");
        const std::error_code noSpace = std::make_error_code(std::errc::no_space_on_device);
        // The system's own wording is asked for, so the expected sentence follows the platform's
        // message.
        const QString noSpaceText = QString::fromStdString(noSpace.message());
        // The error code is captured by value because the rows run after this function has
        // returned. The next two rows share this thrower.
        const std::function<void()> fileSystem = [noSpace] {
            throw std::filesystem::filesystem_error("rename", FhNativePath::path(tile), noSpace);
        };
        QTest::newRow("file-system-error-names-its-file")
            << fileSystem << FhRunFailure::Action::Write
            << QStringLiteral("could not write '%1': %2").arg(tile, noSpaceText);
        // Throws what a Qt worker thread passes on: the real exception, held inside a
        // QUnhandledException. The expected sentence equals the row before, so the wrapper must be
        // opened to find file and cause.
        QTest::newRow("worker-thread-wrapper") << std::function<void()>([fileSystem] {
            try {
                fileSystem();
            } catch (...) {
                throw QUnhandledException(std::current_exception());
            }
        }) << FhRunFailure::Action::Write << QStringLiteral("could not write '%1': %2").arg(tile, noSpaceText);
        QTest::newRow("program-exception") << std::function<void()>([] { throw FhException(QStringLiteral("no room")); })
                                           << FhRunFailure::Action::Read
                                           << QStringLiteral("could not read '/p/tour.hlvr': no room");
        // The line feed in the message is expected as a blank, which keeps the sentence on one
        // line.
        QTest::newRow("library-exception")
            << std::function<void()>([] { throw std::runtime_error("bad\nheader"); }) << FhRunFailure::Action::Write
            << QStringLiteral("could not write '/p/tour.hlvr': bad header");
        QTest::newRow("no-memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << FhRunFailure::Action::Publish
                                   << QStringLiteral("could not publish '/p/tour.hlvr': not enough memory");
        QTest::newRow("anything-else") << std::function<void()>([] { throw 42; }) << FhRunFailure::Action::Write
                                       << QStringLiteral("could not write '/p/tour.hlvr': an unknown error");
        // This wrapper holds a null exception pointer, so there is nothing inside to rethrow or
        // describe.
        QTest::newRow("empty-wrapper") << std::function<void()>([] { throw QUnhandledException(); })
                                       << FhRunFailure::Action::Write
                                       << QStringLiteral("could not write '/p/tour.hlvr': an unknown error");
    }
    void sentence()
    {
        QFETCH(std::function<void()>, thrower);
        QFETCH(FhRunFailure::Action, action);
        QFETCH(QString, sentence);
        // The path given here is the fallback: rows whose exception knows no file name it, while
        // the file-system rows must name the tile instead.
        QCOMPARE(FhRunFailure::sentence(thrown(thrower), action, QStringLiteral("/p/tour.hlvr")), sentence);
    }
};

QTEST_GUILESS_MAIN(tst_FhRunFailure)
#include "tst_fhrunfailure.moc"
