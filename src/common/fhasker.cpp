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

const char *buttonWord(FhAsker::Button button)
{
    switch (button) {
    case FhAsker::Ok: return "OK";
    case FhAsker::Save: return "Save";
    case FhAsker::SaveAll: return "Save All";
    case FhAsker::Open: return "Open";
    case FhAsker::Yes: return "Yes";
    case FhAsker::YesToAll: return "Yes to All";
    case FhAsker::No: return "No";
    case FhAsker::NoToAll: return "No to All";
    case FhAsker::Abort: return "Abort";
    case FhAsker::Retry: return "Retry";
    case FhAsker::Ignore: return "Ignore";
    case FhAsker::Close: return "Close";
    case FhAsker::Cancel: return "Cancel";
    case FhAsker::Discard: return "Discard";
    case FhAsker::Help: return "Help";
    case FhAsker::Apply: return "Apply";
    case FhAsker::Reset: return "Reset";
    case FhAsker::RestoreDefaults: return "Restore Defaults";
    default: return "no answer";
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
    const Button answer = defaultAnswer(request);
    if (echo) {
        const QByteArray line = echoLine(request, answer).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
    }
    return answer;
}

QString FhAsker::echoLine(const Request &request, Button answer)
{
    const QString word = QLatin1String(iconWord(request.icon));
    // A title that only repeats the kind of message adds nothing.
    const QString title = request.title.simplified();
    QString line = word + QStringLiteral(": ");
    if (!title.isEmpty() && title.compare(word, Qt::CaseInsensitive) != 0)
        line += title + QStringLiteral(": ");
    line += request.text.simplified();
    if (request.icon == Question)
        line += QStringLiteral(" -> ") + buttonText(request, answer);
    return line;
}

QString FhAsker::buttonText(const Request &request, Button button)
{
    for (const auto &label : request.labels)
        if (label.first == button)
            return label.second;
    return QLatin1String(buttonWord(button));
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
