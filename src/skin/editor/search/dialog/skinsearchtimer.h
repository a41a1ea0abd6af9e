#pragma once
// The single-shot timer behind the search window's throttle. The window
// makes a real one; tests hand in one they fire themselves, so a burst of
// typing is tested without waiting on the clock.

#include <QObject>
#include <QTimer>

class SkinSearchTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts (or restarts) the single shot.
    virtual void start() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

signals:
    void timeout();
};
