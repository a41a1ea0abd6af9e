#pragma once
// Every fuzz target answers the asker's questions and messages with their
// defaults through a handler, as a window would answer them: without one the
// asker keeps each request for the console's summary, so over a run of a
// million inputs that list grows without end (some hundred bytes an input)
// and charges its growth to whichever input makes it reallocate.

#include "fhasker.h"

namespace FuzzAsker {

inline void answerWithDefaults()
{
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    FhAsker::setTextHandler([](const FhAsker::TextRequest &request, QString &answer) {
        answer = FhAsker::defaultText(request);
        return false;
    });
}

} // namespace FuzzAsker
