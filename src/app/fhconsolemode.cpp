#include "fhconsolemode.h"

#include "fhsystem.h"
#include "fhasker.h"
#include "fhbatchexport.h"
#include "fhbatchsession.h"
#include "fhbuiltincontent.h"
#include "fhbuildinfo.h"
#include "fhcommandline.h"
#include "fhconsoleprogress.h"
#include "fhconsolestop.h"
#include "fhenumtables.h"
#include "fhimagereaderwriter.h"
#include "fhinputfile.h"
#include "fhlibrarysettings.h"
#include "fhmakerdomain.h"
#include "fhmessagehandlers.h"
#include "fhnativepath.h"
#include "fhprogressstop.h"
#include "fhrunfailure.h"
#include "fhsettingsrepair.h"
#include "fhthreadstart.h"
#include "fhwritejournal.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <signal.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>

namespace {

// The reason is the program's own text, whose line breaks (a project's
// parse error and its "Line 248, Column 3") part words: each becomes a blank.
QString reasonLine(QString why)
{
    why.replace(QLatin1String("\r\n"), QLatin1String(" "));
    why.replace(QLatin1Char('\n'), QLatin1Char(' '));
    why.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return fhOneConsoleLine(why);
}

// The line names the journal's first failure alone; every failure of the
// run goes to the --debug log.
QString firstFailureOnly(const QString &why)
{
    const QString line = fhFirstFailureLine(why, FhWriteJournal::lastRunFailure());
    if (line != why)
        qDebug().noquote() << "Every failure of the run:" << why;
    return line;
}

void reportFailure(const QString &rawInput, int result, const QString &why)
{
    const QString input = fhOneConsoleLine(rawInput);
    const QString reason = why.isEmpty() ? QStringLiteral("result %1").arg(result) : reasonLine(firstFailureOnly(why));
    // A tour that could not be linked is still written, unlinked: no "cannot export".
    if (result == BatchExportLinkFailed)
        std::fprintf(stderr, "halvora: '%s' exported, not linked: %s\n", qPrintable(input), qPrintable(reason));
    else
        std::fprintf(stderr, "halvora: cannot export '%s': %s\n", qPrintable(input), qPrintable(reason));
    std::fflush(stderr);
}

// After a stop: what became of the output, then the usual exit code of a
// process ended by that signal. The output is decided by now: the process
// ends at once, without waiting for its threads to wind down (a job
// engine's KILL follows its TERM closely, on a machine busy with others).
[[noreturn]] int reportStopped(const QString &rawInput, const QString &why)
{
    const FhConsoleStop stop = fhConsoleStop(rawInput, BatchExportCancelled, FhConsoleStopSignals::first(), why,
                                             FhConsoleStopSignals::repeated());
    std::fprintf(stderr, "%s\n", qPrintable(stop.line));
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(stop.exitCode);
}

// A run that returned having committed its output is finished, whenever a
// signal came: what is said and the exit status follow what is on disk.
bool finishedBeforeStop(const QString &rawInput, int result)
{
    const FhConsoleStop stop = fhConsoleStop(rawInput, result, FhConsoleStopSignals::first(), QString());
    if (stop.stopped)
        return false;
    std::fprintf(stderr, "%s\n", qPrintable(stop.line));
    std::fflush(stderr);
    return true;
}

int refuse(const QString &why)
{
    std::fprintf(stderr, "halvora: %s\n", qPrintable(why));
    std::fflush(stderr);
    return 1;
}

// What is wrong with the template of a command line before anything is
// read, or nothing: the help promises exit 0 only when every input was
// exported. (A line that names nothing to export the parser refused.)
QString commandLineFault(const FhCommandLine &line)
{
    if (const QString refused = FhInputFile::refusal(line.templateFile); !refused.isEmpty())
        return QStringLiteral("the template '%1' can't be opened: %2").arg(line.templateFile, refused);
    if (!line.templateFile.isEmpty() && !QFileInfo(line.templateFile).isFile())
        return QStringLiteral("the template '%1' does not exist").arg(line.templateFile);
    return QString();
}

// Why one input of a command line without --createtour cannot be exported,
// or nothing: it is a project, or a photo with a template.
QString inputFault(const QString &input, const FhCommandLine &line)
{
    const QFileInfo info(input);
    if (info.suffix().toLower() == QLatin1String("hlvr") || !line.templateFile.isEmpty())
        return QString(); // the export says what it finds
    if (!info.exists())
        return QStringLiteral("File '%1' does not exist!").arg(input);
    if (info.isDir() || !supportedImageSuffixes().contains(info.suffix().toLower()))
        return QStringLiteral("it is neither a project (.hlvr) nor a photo");
    return QStringLiteral("a photo needs a template (-t template.hlvr)");
}

// The fewest open files a run with one worker thread needs.
constexpr qint64 fewestOpenFiles = 16;

// As the server does: the soft limit on open files is raised to the hard
// one (a shell's 1024, or less, against a machine's million). Returns the
// soft limit now, -1 when it is not known or has none.
qint64 raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // No more than the system allows a process (an unlimited hard limit).
        if (::setrlimit(RLIMIT_NOFILE, &raised) != 0 && limit.rlim_max == RLIM_INFINITY) {
            raised.rlim_cur = 1 << 20;
            ::setrlimit(RLIMIT_NOFILE, &raised);
        }
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? -1 : qint64(limit.rlim_cur);
}

// One run of the batch export; whatever it throws past its own edges ends
// that run, not the program: its guards have put the previous files back.
int guardedExport(const QString &file, QString *why, const std::function<int()> &run)
{
    try {
        return run();
    } catch (...) {
        *why = FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Write, file);
        return BatchExportOutputFailed;
    }
}

// A name given as bytes that are no UTF-8 reaches Qt changed, and no file
// is found by it: such an argument is named by its bytes and refused.
QString unrepresentableArgument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (!FhNativePath::isRepresentable(bytes))
            return QStringLiteral("the name '%1' is not valid UTF-8; rename the file to use it")
                .arg(FhNativePath::escaped(bytes));
    }
    return QString();
}

// For as long as it lives, gives the memory the run has freed back to the
// system twice a second. The node road's threads allocate and free a
// node's working buffers in arenas of their own, which the C library keeps
// with the small records left between them: a long export's peak grew by
// that kept memory, not by what it used.
class FreedMemoryGiveBack
{
public:
    FreedMemoryGiveBack()
    {
        try {
            m_thread = std::thread([this] {
                std::unique_lock<std::mutex> lock(m_mutex);
                while (!m_wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_stop; }))
                    giveFreedMemoryBack();
            });
        } catch (const std::system_error &) {
            // No thread to be had (a process at its limit): the run goes on
            // and keeps its freed memory, which this only gives back early.
        }
    }
    ~FreedMemoryGiveBack()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    FreedMemoryGiveBack(const FreedMemoryGiveBack &) = delete;
    FreedMemoryGiveBack &operator=(const FreedMemoryGiveBack &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// Qt's own work on large pictures (converting, smooth scaling) runs on its
// global pool, which hands work to a thread it could not start and then
// waits for it for ever. Its threads are all started before anything is
// read and kept for the whole run, so that it never starts one later; false
// when the system refused one (Qt says so only in a warning).
std::atomic<bool> g_poolThreadRefused{false};

void watchThreadStarts(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error")))
        g_poolThreadRefused = true;
}

bool startQtPoolThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const QtMessageHandler previous = qInstallMessageHandler(watchThreadStarts);
    // Each holds its thread until all are asked for: the pool makes a new
    // one for each. (Shared: after a refusal they are not waited for.)
    const auto gate = std::make_shared<QSemaphore>();
    const auto done = std::make_shared<QSemaphore>();
    int asked = 0;
    while (asked < pool->maxThreadCount() && !g_poolThreadRefused) {
        pool->start([gate, done] {
            gate->acquire();
            done->release();
        });
        ++asked;
    }
    qInstallMessageHandler(previous);
    gate->release(asked);
    if (g_poolThreadRefused)
        return false;
    // (Not the pool's waitForDone(), which ends its threads.)
    done->acquire(asked);
    return true;
}

// A run stopped for want of a thread or memory fails with that reason; the
// inputs after it are not begun.
int reportLack(const QString &rawInput, const QString &why)
{
    const QString line = fhWithOutcome(fhFirstLack(), why);
    std::fprintf(stderr, "halvora: cannot export '%s': %s\n", qPrintable(fhOneConsoleLine(rawInput)),
                 qPrintable(reasonLine(line)));
    std::fflush(stderr);
    return 1;
}

int runConsoleOrThrow(int argc, char **argv)
{
    // A terminal's Ctrl-C, a closed terminal, a scheduler's time limit: the
    // run stops where it polls its progress, puts back what it replaced and
    // says so. Caught from the start: a stop that comes while the program
    // starts is a stop before anything was written, and is said as one.
    FhConsoleStopSignals::install();
    // A thread the system refuses, or memory it will not give, stops the
    // run as a stop signal does; the run then says so and fails.
    fhSetLackStopsWork(true);
    // Before any thread starts: the thread count follows the descriptors.
    const qint64 openFiles = raiseOpenFileLimit();
    // Every thread's event dispatcher is Qt's own: GLib's ends the process
    // (SIGTRAP) when a thread finds no descriptor for its wakeup.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(FhBuildInfo::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(FhMakerDomain::domain));
    QCoreApplication::setApplicationName(QString::fromLatin1(FhBuildInfo::applicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(FhBuildInfo::version));
    if (hasUserConfigFolder())
        FhSettingsRepair::repairNativeSettings();
    else
        FhSettingsRepair::storeNowhere();
    FhLibrarySettings::apply();
    // Qt's pool of worker threads takes the count the descriptors carry too.
    QThreadPool::globalInstance()->setMaxThreadCount(idealThreadCount());
    if (!startQtPoolThreads()) {
        // The pool holds work no thread will run: the process cannot wait
        // for it at its end either.
        std::fprintf(stderr, "halvora: %s; nothing was read or written\n",
                     qPrintable(FhThreadStart::refusedText(EAGAIN)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    qInstallMessageHandler(silentMessageHandler);
    // Nobody is there to see a message box: every text the core raises
    // through the asker goes to standard error, one line each.
    FhAsker::setEchoToStderr(true);
#ifdef SIGXFSZ
    // Under a file-size limit a write then fails with an error the outputs
    // report, instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (openFiles >= 0 && openFiles < fewestOpenFiles)
        return refuse(QStringLiteral("only %1 files may be open at once (ulimit -n), and a run needs %2: raise the "
                                     "limit to export")
                          .arg(openFiles)
                          .arg(fewestOpenFiles));
    skinVocabularyTables();
    initEnumTables();
    // A template names a built-in skin by its file name alone, and a VR output
    // needs the script libraries beside the templates: a first run without a
    // window installs the built-in content as a window start does.
    // A home that filled while it installed is said; its run reads the
    // program's own copy.
    const FhInstallReport installed = installBuiltinContent(QString::fromLatin1(FhBuildInfo::buildRevision));
    if (const QString said = installed.sentence(); !said.isEmpty()) {
        std::fprintf(stderr, "halvora: %s\n", qPrintable(fhOneConsoleLine(said)));
        std::fflush(stderr);
    }

    const FhCommandLine line = FhCommandLine::parse(app.arguments().mid(1), FhCommandLine::ConsoleMode,
                                                    supportedImageSuffixes(), installLogFileMessageHandler);
    if (const QString refused = unrepresentableArgument(argc, argv); !refused.isEmpty())
        return refuse(refused);
    if (!line.error.isEmpty()) {
        refuse(line.error);
        std::fputs(FhCommandLine::usage(), stderr);
        return 1;
    }
    // An option that does nothing here is said, not silently taken.
    for (const QString &notice : line.notices)
        std::fprintf(stderr, "halvora: %s\n", qPrintable(notice));
    std::fflush(stderr);
    if (const QString fault = commandLineFault(line); !fault.isEmpty())
        return refuse(fault);
    // Photos the template would export into one place: refused before any is written.
    if (!(line.batchFlags & BatchCreateTour) && !line.templateFile.isEmpty())
        if (const QString clash = batchOutputClash(line.templateFile, line.inputs); !clash.isEmpty())
            return refuse(clash);
    // Progress on a terminal only; a pipe or a file gets the failure lines
    // alone, through a sink that draws nothing but still tells the writers
    // of a stop.
    FhProgressSPtr outputProgress = FhConsoleProgress::forStandardError();
    if (!outputProgress)
        outputProgress.reset(new FhConsoleProgress([](const QByteArray &) {}));
    const FreedMemoryGiveBack giveBack;
    int failures = 0;
    // The log of --debug keeps the model's teardown lines.
    const bool fastExit = !line.debugLog;
    if (line.batchFlags & BatchCreateTour) {
        qDebug() << "Export Tour: Template " << line.templateFile;
        QString why;
        if (fastExit)
            FhBatchSession::leaveNextProjectToExit();
        const int result = guardedExport(line.templateFile, &why, [&] {
            return runBatchExport(line.templateFile, {}, line.inputs, line.batchFlags | BatchNoGui, outputProgress,
                                  &why);
        });
        qDebug() << "Result:" << result;
        if (FhConsoleStopSignals::first() && !finishedBeforeStop(line.inputs.join(QStringLiteral(", ")), result))
            return reportStopped(line.inputs.join(QStringLiteral(", ")), why);
        if (result != BatchExportOk && !fhFirstLack().isEmpty())
            return reportLack(line.inputs.join(QStringLiteral(", ")), why);
        if (result != BatchExportOk) {
            // Never empty here: a tour without photos is refused above.
            reportFailure(line.inputs.join(QStringLiteral(", ")), result, why);
            ++failures;
        }
        return failures ? 1 : 0;
    }

    for (const QString &input : line.inputs) {
        const QString suffix = QFileInfo(input).suffix().toLower();
        QString why;
        // Inputs after a stop are not begun.
        if (FhConsoleStopSignals::first())
            return reportStopped(input, QString());
        if (!fhFirstLack().isEmpty())
            return reportLack(input, QString());
        if (fastExit && &input == &line.inputs.constLast())
            FhBatchSession::leaveNextProjectToExit();
        if (const QString fault = inputFault(input, line); !fault.isEmpty()) {
            reportFailure(input, BatchExportOpenFailed, fault);
            ++failures;
        } else if (suffix == QLatin1String("hlvr")) {
            qDebug() << "Export All: " << input;
            // A stored project is exported as it is: no other batch flag applies.
            const int result = guardedExport(
                input, &why, [&] { return runBatchExport(input, {}, {}, BatchNoGui, outputProgress, &why); });
            if (FhConsoleStopSignals::first() && !finishedBeforeStop(input, result))
                return reportStopped(input, why);
            if (result != BatchExportOk && !fhFirstLack().isEmpty())
                return reportLack(input, why);
            if (result != BatchExportOk) {
                reportFailure(input, result, why);
                ++failures;
            }
        } else if (!line.templateFile.isEmpty()) {
            qDebug() << "Export All : Template " << line.templateFile;
            const int result = guardedExport(input, &why, [&] {
                return runBatchExport(line.templateFile, {}, {input}, line.batchFlags | BatchNoGui, outputProgress,
                                      &why);
            });
            if (FhConsoleStopSignals::first() && !finishedBeforeStop(input, result))
                return reportStopped(input, why);
            if (result != BatchExportOk && !fhFirstLack().isEmpty())
                return reportLack(input, why);
            if (result != BatchExportOk) {
                // The other inputs are exported all the same; the run still fails.
                reportFailure(input, result, why);
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}

} // namespace

int runConsoleMode(int argc, char **argv)
{
    // Each export guards its own files; what throws outside them (Qt
    // unpacking a resource when memory is refused, a library's own throw)
    // ends the program with its reason and exit 1, not with an abort.
    try {
        return runConsoleOrThrow(argc, argv);
    } catch (const std::bad_alloc &) {
        // What unwound is given back: the sentence has the memory it needs.
        std::fprintf(stderr, "halvora: %s\n", qPrintable(FhRunFailure::notEnoughMemory()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "halvora: %s\n", e.what());
    }
    std::fflush(stderr);
    return 1;
}
