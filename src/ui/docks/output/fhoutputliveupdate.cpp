#include "fhoutputliveupdate.h"
#include "fhsettings.h"

#include "fhoutputopener.h"
#include "fhprogresswidget.h"

#include <QAbstractButton>
#include <QTimerEvent>

FhOutputLiveUpdate::FhOutputLiveUpdate(QAbstractButton *button, FhOutputOpener *opener,
                                       const QPointer<FhProgressWidget> *progress, QObject *parent)
    : QObject(parent), m_liveUpdateButton(button), m_opener(opener), m_progress(progress)
{
}

void FhOutputLiveUpdate::toggleAutoGenerate(bool liveUpdate)
{
    FhSettings::setValue(FhSettingKeys::output::liveupdate, liveUpdate);
    if (liveUpdate) {
        // The icon follows on the first tick, once it is known whether a page is connected.
        if (m_liveUpdateTimerId == 0)
            m_liveUpdateTimerId = startTimer(100, Qt::CoarseTimer);
        return;
    }
    if (m_liveUpdateTimerId != 0) {
        killTimer(m_liveUpdateTimerId);
        m_liveUpdateTimerId = 0;
    }
    if (*m_progress)
        (*m_progress)->hide();
    if (m_liveUpdateButton)
        m_liveUpdateButton->setIcon(QIcon(QStringLiteral(":/images/liveupdate_off.png")));
}

void FhOutputLiveUpdate::autoGenerateOutput()
{
    if (FhSettings::value(FhSettingKeys::output::liveupdate) && m_opener->isLivePageOpen())
        m_liveUpdatePending = true;
}

void FhOutputLiveUpdate::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_liveUpdateTimerId) {
        QObject::timerEvent(event);
        return;
    }
    if (!ready || !ready())
        return;
    if (m_liveUpdatePending)
        regenerateLiveOutput();
    if (*m_progress) {
        const FhProgressSPtr progress = (*m_progress)->progress();
        if (progress && (progress->isCanceled() || progress->fraction() != 0.0))
            (*m_progress)->hide();
    }
    if (m_liveUpdateButton)
        m_liveUpdateButton->setIcon(QIcon(m_opener->isLivePageOpen() ? QStringLiteral(":/images/liveupdate_on.png")
                                                           : QStringLiteral(":/images/liveupdate_lost.png")));
}

void FhOutputLiveUpdate::regenerateLiveOutput()
{
    if (m_liveUpdateRunning)
        return;
    // Runs are at least a second apart, counted from the end of the last one;
    // the pending mark stays for the tick after the pause.
    if (m_liveUpdateClock.isValid() && m_liveUpdateClock.elapsed() <= 999)
        return;
    if (!ready || !ready() || !build)
        return;
    m_liveUpdatePending = false;
    m_liveUpdateRunning = true;
    try {
        build();
    } catch (...) {
        // A failed preview build must not take the window down; the next edit tries again.
    }
    m_liveUpdateClock.start();
    m_liveUpdateRunning = false;
}
