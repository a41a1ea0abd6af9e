/*
 * Turns an asynchronous QProcess into a blocking call: run resets the outcome and log of the last
 * step, starts the program and spins a local event loop until a slot sets m_ended and quits it.
 * The finished, error and cancel slots decide the outcome between them, and a cancel is not turned
 * into a failure by the signals its kill sets off. Each output chunk is parsed, then added to the
 * log that failure texts quote. Runs cannot be nested on one object, because process, loop and
 * view are members.
 */
#include "fhanimationffmpeg.h"

#include "fhanimationtexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

using namespace FhAnimationTexts;

namespace {

// A function-local static exists from its first use, so the factory can be installed whatever the
// order of static initialisation. All runners share it.
FhAnimationFfmpegViewFactory &viewFactory()
{
    static FhAnimationFfmpegViewFactory factory;
    return factory;
}

// The log keeps this much of FFmpeg's output; the last lines are what a
// failure report needs.
constexpr int logLimit = 256 * 1024;
// How often the progress sink's cancel flag is read.
constexpr int cancelPollMs = 50;

int twoDigits(const QString &text, int from)
{
    bool ok = false;
    const int v = text.mid(from, 2).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

FhAnimationFfmpeg::FhAnimationFfmpeg(const QString &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // FFmpeg reads keys from its input; give it none so it never waits.
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::errorOccurred, this, &FhAnimationFfmpeg::ffmpegError);
    connect(m_process, &QProcess::finished, this, &FhAnimationFfmpeg::ffmpegFinished);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &FhAnimationFfmpeg::ffmpegOutput);
}

FhAnimationFfmpeg::~FhAnimationFfmpeg()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void FhAnimationFfmpeg::setViewFactory(FhAnimationFfmpegViewFactory factory)
{
    viewFactory() = std::move(factory);
}

// The fields are read at the fixed places 0, 3, 6 and 9. Example: 01:02:03.45 gives 3600000 +
// 120000 + 3000 + 450 = 3723450.
int FhAnimationFfmpeg::timeToMilliseconds(const QString &text)
{
    return twoDigits(text, 0) * 3600000 + twoDigits(text, 3) * 60000 + twoDigits(text, 6) * 1000
        + twoDigits(text, 9) * 10;
}

FhAnimationFfmpeg::Outcome FhAnimationFfmpeg::run(const QString &title, const QStringList &arguments,
                                                  FhProgressSPtr progress, QWidget *parent)
{
    // Duration and frame rate are not reset here: they keep the values last read until new output
    // replaces them.
    m_progress = progress;
    m_outcome = Finished;
    m_ended = false;
    m_exitCode = 0;
    m_percent = 0;
    m_status.clear();
    m_failureText.clear();
    m_log.clear();
    m_view.reset();
    // Only a widget application shows a window; console mode keeps to the sink.
    const QCoreApplication *app = QCoreApplication::instance();
    if (viewFactory() && app && app->inherits("QApplication")) {
        m_view = viewFactory()(parent, title);
        if (m_view)
            m_view->cancelRequested = [this] { ffmpegCancelled(); };
    }
    if (m_progress) {
        m_progress->setLabel(title);
        m_progress->setMaximum(100);
        m_progress->setValue(0);
        m_progress->start();
    }

    QEventLoop loop;
    // The slots end the wait through this pointer. It must be null again before loop goes out of
    // scope, or a late signal would quit a destroyed loop.
    m_loop = &loop;
    QTimer poll;
    poll.setInterval(cancelPollMs);
    connect(&poll, &QTimer::timeout, this, [this] {
        if (m_progress && m_progress->isCanceled())
            ffmpegCancelled();
    });
    poll.start();
    m_process->start(m_program, arguments, QIODevice::ReadWrite);
    // A start can fail inside start itself, so m_ended may already be set; exec would then wait
    // for a quit that has already passed.
    if (!m_ended)
        loop.exec();
    m_loop = nullptr;
    poll.stop();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    ffmpegOutput();
    if (m_outcome == Failed) {
        if (m_progress)
            m_progress->setError(m_failureText);
        if (m_view)
            m_view->showFailure(m_status, m_failureText);
    }
    m_view.reset();
    return m_outcome;
}

void FhAnimationFfmpeg::cancel()
{
    ffmpegCancelled();
}

void FhAnimationFfmpeg::parseOutput(const QString &text)
{
    static const QString durationKey = QStringLiteral("Duration: ");
    static const QString timeKey = QStringLiteral(" time=");
    static const QString fpsKey = QStringLiteral(" fps,");
    int at = text.indexOf(durationKey);
    if (at >= 0) {
        m_durationMs = timeToMilliseconds(text.mid(at + durationKey.size(), 11));
        m_durationSeen = true;
    }
    at = text.indexOf(timeKey);
    // Without a duration there is no percentage, which also keeps the division from zero. 30000 ms
    // of 120000 ms gives 25.
    if (at >= 0 && m_durationMs > 0) {
        const int t = timeToMilliseconds(text.mid(at + timeKey.size(), 11));
        m_percent = int(float(t) / float(m_durationMs) * 100.0f);
        if (m_view)
            m_view->setPercent(m_percent);
        if (m_progress)
            m_progress->setValue(m_percent);
    }
    at = text.indexOf(fpsKey);
    if (at >= 0) {
        const QString head = text.left(at);
        bool ok = false;
        // The rate is the text between the last comma and the key: "1920x1080, 29.97 fps," gives
        // 29.97.
        const double v = head.mid(head.lastIndexOf(QLatin1Char(',')) + 1).trimmed().toDouble(&ok);
        m_fps = ok ? v : 0.0;
        m_fpsSeen = true;
    }
}

QString FhAnimationFfmpeg::lastLines(int count) const
{
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]+"));
    QStringList lines = m_log.split(lineEnd, Qt::SkipEmptyParts);
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1Char('\n'));
}

void FhAnimationFfmpeg::ffmpegOutput()
{
    const QString text = QString::fromUtf8(m_process->readAll());
    if (text.isEmpty())
        return;
    parseOutput(text);
    m_log += text;
    // Cutting to half the limit leaves room to grow, so a long run does not trim the log again at
    // every chunk.
    if (m_log.size() > logLimit)
        m_log = m_log.right(logLimit / 2);
    if (m_view)
        m_view->appendLog(text);
}

void FhAnimationFfmpeg::fail(const QString &status, const QString &text)
{
    // Until the step has ended, a later failure replaces an earlier one: a bad exit code's report
    // overwrites that of an unknown error.
    if (m_ended)
        return;
    m_outcome = Failed;
    m_status = status;
    m_failureText = text;
}

void FhAnimationFfmpeg::ffmpegFinished(int exitCode, QProcess::ExitStatus status)
{
    // The rest of the output must be in the log first, since lastLines quotes it below.
    ffmpegOutput();
    m_exitCode = exitCode;
    if (m_outcome != Canceled) {
        if (status == QProcess::CrashExit)
            fail(tr(error), tr(crashed) + QLatin1Char('\n') + lastLines());
        else if (exitCode != 0)
            fail(tr(failed), tr(exitFailed).arg(exitCode).arg(lastLines()));
    }
    m_ended = true;
    if (m_loop)
        m_loop->quit();
}

void FhAnimationFfmpeg::ffmpegError(QProcess::ProcessError processError)
{
    if (m_outcome == Canceled || m_ended)
        return;
    switch (processError) {
    case QProcess::FailedToStart:
        fail(tr(error), tr(failedToStart));
        // No finished signal follows a failed start.
        m_ended = true;
        if (m_loop)
            m_loop->quit();
        return;
    case QProcess::Crashed:
        // The finished signal that follows reports it.
        return;
    default:
        fail(tr(error), tr(unknownError) + QLatin1Char('\n') + lastLines());
        // m_ended stays false, so the loop runs on until the finished signal arrives.
        m_process->terminate();
        return;
    }
}

void FhAnimationFfmpeg::ffmpegCancelled()
{
    if (m_ended)
        return;
    // Set before the kill, so that the crash reported for a killed process is not taken for a
    // failure.
    m_outcome = Canceled;
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
    m_ended = true;
    if (m_loop)
        m_loop->quit();
}
