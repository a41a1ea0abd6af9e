#include "fhconsolestop.h"

#include "fhbatchexport.h"
#include "fhpanoramaexporttexts.h"

#include "fhprogressstop.h"

#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <csignal>
#include <cstring>
#include <signal.h>
#include <algorithm>
#include <vector>

namespace {
std::atomic<int> g_firstSignal{0};
std::atomic<int> g_repeated{0};

// Async-signal-safe: atomics only.
void noteStopSignal(int signal)
{
    int none = 0;
    if (g_firstSignal.compare_exchange_strong(none, signal))
        fhStopAllProgress();
    else
        g_repeated.fetch_add(1);
}
} // namespace

std::vector<int> FhConsoleStopSignals::handled()
{
    std::vector<int> caught = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
    caught.push_back(SIGSTKFLT);
#endif
    std::sort(caught.begin(), caught.end());
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        caught.push_back(signal);
    return caught;
}

QString FhConsoleStopSignals::names()
{
    QStringList names;
    for (int signal : handled())
        if (signal < SIGRTMIN)
            names.append(fhSignalName(signal));
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and the real-time signals");
}

void FhConsoleStopSignals::install()
{
    const std::vector<int> caught = handled();
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    // Each waits for the handler of another: one count each.
    sigemptyset(&action.sa_mask);
    for (int signal : caught)
        sigaddset(&action.sa_mask, signal);
    // No SA_RESETHAND: a second signal must not take the default action
    // half way through the roll-back.
    action.sa_flags = SA_RESTART;
    for (int signal : caught)
        sigaction(signal, &action, nullptr);
}

int FhConsoleStopSignals::first()
{
    return g_firstSignal.load();
}

int FhConsoleStopSignals::repeated()
{
    return g_repeated.load();
}

QString fhOneConsoleLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return text;
}

QString fhFirstFailureLine(const QString &why, const QString &journalFailure)
{
    const qsizetype at = journalFailure.isEmpty() ? -1 : why.indexOf(journalFailure);
    if (at < 0 || why.left(at).contains(QLatin1String("; ")))
        return why;
    // The count of the failures after the first goes with it.
    QString more;
    const QStringList many = FhPanoramaExportTexts::tr(FhPanoramaExportTexts::moreFailures).split(QLatin1String("%1"));
    const QRegularExpression counted(
        QRegularExpression::escape(many.value(0)) + QLatin1String("\\d+") + QRegularExpression::escape(many.value(1))
        + QLatin1Char('|') + QRegularExpression::escape(FhPanoramaExportTexts::tr(FhPanoramaExportTexts::oneMoreFailure)));
    if (const QRegularExpressionMatch match = counted.match(why, at + journalFailure.size()); match.hasMatch())
        more = match.captured();
    for (const char *sentence : {FhPanoramaExportTexts::previousKept, FhPanoramaExportTexts::previousNotRestored}) {
        const QString text = FhPanoramaExportTexts::tr(sentence);
        const qsizetype arg = text.indexOf(QLatin1String("%1"));
        const qsizetype kept = arg < 0 ? -1 : why.lastIndexOf(text.left(arg));
        if (kept > at && why.endsWith(text.mid(arg + 2)))
            return journalFailure + more + QStringLiteral("; ") + why.mid(kept);
    }
    return journalFailure + more;
}

QString fhWithOutcome(const QString &failure, const QString &why)
{
    for (const char *sentence : {FhPanoramaExportTexts::previousKept, FhPanoramaExportTexts::previousNotRestored}) {
        const QString text = FhPanoramaExportTexts::tr(sentence);
        const qsizetype arg = text.indexOf(QLatin1String("%1"));
        const qsizetype kept = arg < 0 ? -1 : why.lastIndexOf(text.left(arg));
        if (kept >= 0 && why.endsWith(text.mid(arg + 2)))
            return failure + QStringLiteral("; ") + why.mid(kept);
    }
    return failure + QStringLiteral("; nothing of the output was changed");
}

QString fhSignalName(int signal)
{
    if (signal >= SIGRTMIN && signal <= SIGRTMAX)
        return signal == SIGRTMIN ? QStringLiteral("SIGRTMIN") : QStringLiteral("SIGRTMIN+%1").arg(signal - SIGRTMIN);
    if (const char *name = ::sigabbrev_np(signal))
        return QStringLiteral("SIG") + QLatin1String(name);
    return QStringLiteral("signal %1").arg(signal);
}

FhConsoleStop fhConsoleStop(const QString &input, int result, int signal, const QString &why, int repeated)
{
    FhConsoleStop stop;
    // These results come only after the write journal committed: the new
    // output is in place, whatever the signal stopped afterwards.
    if (result == BatchExportOk || result == BatchExportLinkFailed) {
        stop.line = QStringLiteral("halvora: '%1': %2 came after the output was complete; the new output is in place")
                        .arg(fhOneConsoleLine(input), fhSignalName(signal));
        return stop;
    }
    stop.stopped = true;
    stop.exitCode = 128 + signal;
    const QString also = repeated <= 0 ? QString()
                         : repeated == 1
                             ? QStringLiteral(" (one more stop signal came while it stopped)")
                             : QStringLiteral(" (%1 more stop signals came while it stopped)").arg(repeated);
    stop.line = QStringLiteral("halvora: '%1' stopped by %2%3: %4")
                    .arg(fhOneConsoleLine(input), fhSignalName(signal), also,
                         why.isEmpty() ? QStringLiteral("nothing of the output was changed") : fhOneConsoleLine(why));
    return stop;
}
