#pragma once
// A wait that looks again after each event rather than every 10 ms: a test
// that waits on the network moves as fast as its peers answer, and a peer
// in this thread meets the client at the moments a real program's event
// loop gives it, not only between sleeps.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

namespace FhTest {

// True once done() holds; false when timeoutMs passed first.
template<typename Done>
bool waitUntil(Done done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the last wait for events when nothing else comes.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// One turn of this thread's event loop that waits, at most ms, for something
// to do: processEvents(flags, ms) returns at once when nothing waits, so a
// loop around it spins, and a spinning test takes the cores (and the system
// time of a poll over every socket) that the program under test needs.
inline void waitingTurn(int ms)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// After a request has ended and been reported, what could still report it
// a second time comes through events already queued or one more loopback
// round trip (about a millisecond here, a few under load): a window of
// 10 ms rules them out without sleeping through every row of a table.
inline void waitOutLateReports()
{
    QTest::qWait(10);
}

} // namespace FhTest
