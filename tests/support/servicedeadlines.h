#pragma once
// The service client's limits made short for a test: a stalled transfer
// ends after stallMs, a whole answer after answerMs, an asked second of
// Retry-After lasts msPerSecond. The rules stay the program's; only the
// waits are a test's. The limits come back when the guard goes.

#include "fhserviceclient.h"

class ShortServiceDeadlines
{
public:
    explicit ShortServiceDeadlines(int stallMs, int answerMs = 3000, int msPerSecond = 10)
        : m_saved(FhServiceClientSettings::current())
    {
        FhServiceClientSettings settings = m_saved;
        settings.stallMs = stallMs;
        settings.answerMs = answerMs;
        settings.retryAfterMsPerSecond = msPerSecond;
        FhServiceClientSettings::setCurrent(settings);
    }
    ~ShortServiceDeadlines() { FhServiceClientSettings::setCurrent(m_saved); }
    ShortServiceDeadlines(const ShortServiceDeadlines &) = delete;
    ShortServiceDeadlines &operator=(const ShortServiceDeadlines &) = delete;

private:
    FhServiceClientSettings m_saved;
};
