/*
 * Passes messages and questions to an installed handler, or answers them itself when there is
 * none. ask() and askText() are the two ways in; the other helpers build a request and go through
 * one of them. Both copy the handler and the echo flag from one mutex-guarded state and go on
 * after the lock is released. Without a handler the request is recorded, a default answer is
 * worked out and, with echo on, one line goes to stderr.
 */
#include "fhasker.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {
struct AskerState {
    QMutex mutex;
    FhAsker::Handler handler;
    FhAsker::TextHandler textHandler;
    QList<FhAsker::Request> recorded;
    QList<FhAsker::TextRequest> recordedText;
    bool echo = false;
};

AskerState &state()
{
    // Built on the first call, which C++ makes thread-safe, so the mutex exists before anyone can
    // lock it.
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

// The kind, the title unless it only repeats the kind (it adds nothing then),
// and the text on one line.
QString echoStart(const QString &word, const QString &title, const QString &text)
{
    const QString shownTitle = title.simplified();
    QString line = word + QStringLiteral(": ");
    if (!shownTitle.isEmpty() && shownTitle.compare(word, Qt::CaseInsensitive) != 0)
        line += shownTitle + QStringLiteral(": ");
    return line + text.simplified();
}

void printLine(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}
} // namespace

FhAsker::Button FhAsker::defaultAnswer(const Request &request)
{
    // An explicit default is returned without a look at the offered buttons.
    if (request.defaultButton != NoButton)
        return request.defaultButton;
    // Accepting buttons first, as a message box would place the focus.
    static const Button order[] = {Ok, Yes, Save, Open, Apply, YesToAll, SaveAll, Retry, Ignore,
                                   Close, No, NoToAll, Cancel, Abort, Discard};
    // With no default set, Yes and No give Yes, and No and Cancel give No. Help, Reset and
    // RestoreDefaults are not in the order, so a request with only those ends at NoButton.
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
        // The lock covers only the copying and recording. QMutex is not recursive, so a handler
        // called under it would deadlock as soon as it asked something itself or changed the
        // handler.
        QMutexLocker lock(&state().mutex);
        handler = state().handler;
        echo = state().echo;
        if (!handler)
            state().recorded.append(request);
    }
    if (handler)
        return handler(request);
    const Button answer = defaultAnswer(request);
    if (echo)
        printLine(echoLine(request, answer));
    return answer;
}

QString FhAsker::defaultText(const TextRequest &request)
{
    if (request.items.isEmpty())
        return request.text;
    // An index outside the list falls back to the first item: current 5 with three items gives
    // item 0.
    return request.items.value(request.current, request.items.first());
}

bool FhAsker::askText(const TextRequest &request, QString &answer)
{
    TextHandler handler;
    bool echo = false;
    {
        QMutexLocker lock(&state().mutex);
        handler = state().textHandler;
        echo = state().echo;
        if (!handler)
            state().recordedText.append(request);
    }
    if (handler)
        return handler(request, answer);
    // The caller gets the default text but also false, so an unattended text question counts as
    // not confirmed.
    answer = defaultText(request);
    if (echo)
        printLine(echoLine(request, false, answer));
    return false;
}

QString FhAsker::getText(const QString &title, const QString &label, const QString &text, bool *ok)
{
    QString answer;
    const bool confirmed = askText({title, label, text, {}, 0}, answer);
    if (ok)
        *ok = confirmed;
    // An empty result can be a confirmed empty text or a cancelled question; only ok tells them
    // apart.
    return confirmed ? answer : QString();
}

double FhAsker::getNumber(const QString &title, const QString &label, double value, double minimum,
                          double maximum, int decimals, bool *ok, double step)
{
    // 17 significant digits bring a double back unchanged when the text is parsed again, so
    // confirming the untouched field does not alter the value.
    TextRequest request{title, label, QString::number(value, 'g', 17), {}, 0};
    request.number = true;
    request.minimum = minimum;
    request.maximum = maximum;
    request.decimals = decimals;
    request.step = step;
    QString answer;
    bool confirmed = askText(request, answer);
    bool valid = false;
    const double typed = answer.toDouble(&valid);
    // An answer the field could not give is no answer.
    confirmed = confirmed && valid && typed >= minimum && typed <= maximum;
    if (ok)
        *ok = confirmed;
    return confirmed ? typed : value;
}

QString FhAsker::echoLine(const Request &request, Button answer)
{
    QString line = echoStart(QLatin1String(iconWord(request.icon)), request.title, request.text);
    // Only a question shows its answer; for the other kinds the line ends with the text.
    if (request.icon == Question)
        line += QStringLiteral(" -> ") + buttonText(request, answer);
    return line;
}

QString FhAsker::echoLine(const TextRequest &request, bool confirmed, const QString &answer)
{
    // Without confirmation the line says Cancel, even when answer already holds the default text.
    return echoStart(QLatin1String(iconWord(Question)), request.title, request.label) + QStringLiteral(" -> ")
           + (confirmed ? answer.simplified() : QLatin1String(buttonWord(Cancel)));
}

QString FhAsker::buttonText(const Request &request, Button button)
{
    // A label given with the request replaces the standard word, and the first entry for a button
    // wins.
    for (const auto &label : request.labels)
        if (label.first == button)
            return label.second;
    return QLatin1String(buttonWord(button));
}

FhAsker::Button FhAsker::information(const QString &title, const QString &text)
{
    // Ok is the only button and also the default, so without a handler the call returns Ok.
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
    // An empty handler switches back to recording and default answers. A call to ask() that has
    // already taken its copy still runs the old handler after this returns.
    QMutexLocker lock(&state().mutex);
    state().handler = std::move(handler);
}

bool FhAsker::hasHandler()
{
    QMutexLocker lock(&state().mutex);
    return bool(state().handler);
}

void FhAsker::setTextHandler(TextHandler handler)
{
    QMutexLocker lock(&state().mutex);
    state().textHandler = std::move(handler);
}

bool FhAsker::hasTextHandler()
{
    QMutexLocker lock(&state().mutex);
    return bool(state().textHandler);
}

void FhAsker::setEchoToStderr(bool echo)
{
    QMutexLocker lock(&state().mutex);
    state().echo = echo;
}

QList<FhAsker::Request> FhAsker::recorded()
{
    // The list is returned by value, so the caller can read it unlocked while other threads go on
    // recording.
    QMutexLocker lock(&state().mutex);
    return state().recorded;
}

QList<FhAsker::TextRequest> FhAsker::recordedText()
{
    QMutexLocker lock(&state().mutex);
    return state().recordedText;
}

void FhAsker::clearRecorded()
{
    // Both lists are emptied under one lock; the handlers and the echo flag stay as they are.
    QMutexLocker lock(&state().mutex);
    state().recorded.clear();
    state().recordedText.clear();
}

bool FhAsker::serviceError(const QString &title, const QString &text, const QString &details, bool offerSignIn)
{
    Request request;
    request.icon = NoIcon;
    request.title = title;
    request.text = text;
    request.details = details;
    // Yes stands for the sign-in and is relabelled below; without the offer there is only Ok.
    request.buttons = offerSignIn ? Yes : Ok;
    if (offerSignIn)
        request.labels = {{Yes, QCoreApplication::translate("FhAsker", "Grant Access")}};
    // True needs both the offer and a Yes, so a plain error message returns false whatever the
    // handler answers.
    return ask(request) == Yes && offerSignIn;
}
