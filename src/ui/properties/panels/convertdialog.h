#pragma once
// ConvertDialog: converts one sound or video file into another format with
// the external FFmpeg (the setting "ffmpeg/executable") and hands the result
// to the panel that opened it. Two runs: the first converts into a temporary
// file beside the output, the second copies its streams into the output with
// "faststart" so players can start before the whole file has arrived.

#include "fhanimationffmpeg.h"
#include "fhdialog.h"
#include "fhpanoramanode.h"

#include <QProcess>

class FhFileLineEdit;
class FhPanoramaElementPinnedMedia;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextEdit;

// Milliseconds of an FFmpeg time stamp hh:mm:ss.xx; the same reading as the
// animation export's.
inline int ffmpegTimecodeToMilliseconds(const QString &text)
{
    return FhAnimationFfmpeg::timeToMilliseconds(text);
}

class ConvertDialog : public FhDialog
{
    Q_OBJECT
public:
    ConvertDialog(int index, QString file, FhPanoramaElementPinnedMedia *media, FhPanoramaNodeSPtr node,
                  QWidget *parent);
    ~ConvertDialog() override;

    FhFileLineEdit *inputEdit() const { return m_input; }
    FhFileLineEdit *outputEdit() const { return m_output; }
    QComboBox *formatCombo() const { return m_format; }
    QSpinBox *videoBitrate() const { return m_videoBitrate; }
    QSpinBox *audioBitrate() const { return m_audioBitrate; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *failedLabel() const { return m_failed; }
    QTextEdit *outputText() const { return m_text; }
    QPushButton *convertButton() const { return m_convert; }
    QPushButton *detailsButton() const { return m_details; }
    QProcess *process() const { return m_process; }
    int duration() const { return m_duration; }
    bool isAudioMode() const { return m_mode == 0; }

public slots:
    void reject() override;

signals:
    void conversionFinished(int index, QString filename);

private slots:
    void convertPressed();
    void outputFileChanged();
    void fileFormatChanged(QString format);
    void ffmpegError(QProcess::ProcessError error);
    void ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void ffmpegOutput();
    void showMore();

private:
    QString inputPath() const;
    QString outputPath() const;
    void startFfmpeg(const QStringList &arguments);
    void fail();
    bool videoBitrateShown() const { return m_mode == 1; }

    int m_index = 0;
    FhPanoramaElementPinnedMedia *m_media = nullptr;
    FhPanoramaNodeSPtr m_node;
    // 0 audio, 1 video with bitrate, 2 video without bitrate (image or web element).
    int m_mode = 1;
    FhFileLineEdit *m_input = nullptr;
    FhFileLineEdit *m_output = nullptr;
    QComboBox *m_format = nullptr;
    QSpinBox *m_videoBitrate = nullptr;
    QSpinBox *m_audioBitrate = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_failed = nullptr;
    QPushButton *m_details = nullptr;
    QLabel *m_textLabel = nullptr;
    QTextEdit *m_text = nullptr;
    QPushButton *m_convert = nullptr;
    QProcess *m_process = nullptr;
    QString m_tempPath;
    int m_pass = 0;
    int m_duration = 0;
    bool m_startError = false;
};
