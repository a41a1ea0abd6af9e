#pragma once
// FhSpeedClock: the allowance of a speed limit shared by all connections of
// one server. The caller holds the server's lock around take(). Time is kept
// in microseconds so that small pieces at high limits still use up time.

#include <QtGlobal>

class FhSpeedClock
{
public:
    // How many of the available bytes may go out at nowUs under a limit in
    // bytes per second (0 or less: no limit). Time unused for longer than a
    // second is forfeit, so an idle period never lets more than a second's
    // worth of data burst out.
    qint64 take(qint64 nowUs, qint64 available, qint64 limitBytesPerSecond);

    bool isSet() const { return m_set; }
    qint64 lastSendTime() const { return m_last; }

private:
    bool m_set = false;
    qint64 m_last = 0;
};
