#pragma once
// FhOutputLiveUpdate: the Output dock's Live Update: the toggle (kept in the
// settings), the edits that ask for a regeneration while the output's page is
// connected to the preview server, and the tick that runs one at most a
// second after the last one ended and keeps the button's icon on what the
// page does. The build itself is the dock's, through build.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class FhOutputOpener;
class FhProgressWidget;
class QAbstractButton;

class FhOutputLiveUpdate : public QObject
{
    Q_OBJECT
public:
    // progress: the dock's progress panel, null once the dock was closed.
    FhOutputLiveUpdate(QAbstractButton *button, FhOutputOpener *opener, const QPointer<FhProgressWidget> *progress,
                       QObject *parent);

    // True when there is an output to regenerate.
    std::function<bool()> ready;
    // One regeneration of the output, true when it was built.
    std::function<bool()> build;

    void toggleAutoGenerate(bool liveUpdate);
    // An edit: regenerates on a coming tick when live update is on and the page is open.
    void autoGenerateOutput();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // One live regeneration when due: not while one runs, not within a
    // second of the last one's end.
    void regenerateLiveOutput();

    QPointer<QAbstractButton> m_liveUpdateButton;
    FhOutputOpener *m_opener = nullptr;
    const QPointer<FhProgressWidget> *m_progress = nullptr;
    bool m_liveUpdatePending = false;
    bool m_liveUpdateRunning = false;
    QElapsedTimer m_liveUpdateClock;
    int m_liveUpdateTimerId = 0;
};
