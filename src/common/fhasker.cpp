#include "fhasker.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {
struct AskerState {
    QMutex mutex;
    FhAsker::Handler handler;
    QList<FhAsker::Request> recorded;
    bool echo = false;
};

AskerState &state()
{
    static AskerState s;
    return s;
}

const char *iconWord(FhAsker::Icon icon)
{
    switch (icon) {
    case FhAsker::Warning: return "Warning";
    case FhAsker::Critical: return "Error";
    case FhAsker::Question: return "Question";
    default: return "Info";
    }
}
} // namespace

FhAsker::Button FhAsker::defaultAnswer(const Request &request)
{
    if (request.defaultButton != NoButton)
        return request.defaultButton;
    // Accepting buttons first, as a message box would place the focus.
    static const Button order[] = {Ok, Yes, Save, Open, Apply, YesToAll, SaveAll, Retry, Ignore,
                                   Close, No, NoToAll, Cancel, Abort, Discard};
    for (Button b : order) {
        if (request.buttons.testFlag(b))
            return b;
    }
    return NoButton;
}

FhAsker::Button FhAsker::ask(const Request &request)
{
    Handler handler;
    bool echo = false;
    {
        QMutexLocker lock(&state().mutex);
        handler = state().handler;
        echo = state().echo;
        if (!handler)
            state().recorded.append(request);
    }
    if (handler)
        return handler(request);
    if (echo) {
        const QByteArray line = QStringLiteral("%1: %2%3")
                                    .arg(QLatin1String(iconWord(request.icon)),
                                         request.title.isEmpty() ? QString() : request.title + QStringLiteral(": "),
                                         request.text)
                                    .toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    return defaultAnswer(request);
}

FhAsker::Button FhAsker::information(const QString &title, const QString &text)
{
    return ask({Information, title, text, Ok, Ok, {}});
}

FhAsker::Button FhAsker::warning(const QString &title, const QString &text)
{
    return ask({Warning, title, text, Ok, Ok, {}});
}

FhAsker::Button FhAsker::critical(const QString &title, const QString &text)
{
    return ask({Critical, title, text, Ok, Ok, {}});
}

FhAsker::Button FhAsker::question(const QString &title, const QString &text, Buttons buttons,
                                  Button defaultButton)
{
    return ask({Question, title, text, buttons, defaultButton, {}});
}

void FhAsker::setHandler(Handler handler)
{
    QMutexLocker lock(&state().mutex);
    state().handler = std::move(handler);
}

bool FhAsker::hasHandler()
{
    QMutexLocker lock(&state().mutex);
    return bool(state().handler);
}

void FhAsker::setEchoToStderr(bool echo)
{
    QMutexLocker lock(&state().mutex);
    state().echo = echo;
}

QList<FhAsker::Request> FhAsker::recorded()
{
    QMutexLocker lock(&state().mutex);
    return state().recorded;
}

void FhAsker::clearRecorded()
{
    QMutexLocker lock(&state().mutex);
    state().recorded.clear();
}
