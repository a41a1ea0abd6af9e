#pragma once
// FhAnimationFfmpeg: runs the FFmpeg executable for one step of an
// animation export (frame extraction or encoding) and waits for it while
// the event loop runs: merged output logged and read for duration,
// progress and frame rate; exit code 0 is the only success. Reports to a
// view when the GUI installed a factory, else to the progress sink. Owns
// its process; one runner serves all steps of a run.

#include "fhanimationffmpegview.h"
#include "fhprogress.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

class QEventLoop;

class FhAnimationFfmpeg : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Finished, Failed, Canceled };

    explicit FhAnimationFfmpeg(const QString &program, QObject *parent = nullptr);
    ~FhAnimationFfmpeg() override;

    // Runs the program with the arguments until it ends or is cancelled
    // (by the view or the progress sink). A failure's text goes to the
    // sink's error and failureText().
    Outcome run(const QString &title, const QStringList &arguments, FhProgressSPtr progress,
                QWidget *parent = nullptr);
    void cancel();

    // Reads one chunk of FFmpeg's output.
    void parseOutput(const QString &text);

    int durationMs() const { return m_durationMs; }
    bool durationSeen() const { return m_durationSeen; }
    double fps() const { return m_fps; }
    bool fpsSeen() const { return m_fpsSeen; }
    int percent() const { return m_percent; }
    int exitCode() const { return m_exitCode; }
    QString failureText() const { return m_failureText; }
    QString log() const { return m_log; }
    // The last non-empty lines of the output (FFmpeg ends progress lines with CR).
    QString lastLines(int count = 12) const;

    // Milliseconds of a text of the form hh:mm:ss.cc; fields that are not
    // numbers count 0.
    static int timeToMilliseconds(const QString &text);
    // The window start-up's factory; an empty one restores the sink road.
    static void setViewFactory(FhAnimationFfmpegViewFactory factory);

private slots:
    void ffmpegFinished(int exitCode, QProcess::ExitStatus status);
    void ffmpegError(QProcess::ProcessError error);
    void ffmpegOutput();
    void ffmpegCancelled();

private:
    void fail(const QString &status, const QString &text);

    QString m_program;
    QProcess *m_process = nullptr;
    QEventLoop *m_loop = nullptr;
    std::unique_ptr<FhAnimationFfmpegView> m_view;
    FhProgressSPtr m_progress;
    Outcome m_outcome = Finished;
    bool m_ended = false;
    int m_durationMs = 0;
    bool m_durationSeen = false;
    double m_fps = 0.0;
    bool m_fpsSeen = false;
    int m_percent = 0;
    int m_exitCode = 0;
    QString m_status;
    QString m_failureText;
    QString m_log;
};
