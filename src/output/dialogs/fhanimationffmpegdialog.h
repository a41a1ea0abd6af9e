#pragma once
// FhAnimationFfmpegDialog: the window of one FFmpeg step of an animation
// export: title, status, progress bar, FFmpeg's log and Cancel. Made by the
// factory that install() gives the FFmpeg runner; the runner owns it for
// the step. A failure keeps it open until the person closes it.

#include "fhanimationffmpegview.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTextEdit;

class FhAnimationFfmpegDialog : public QDialog, public FhAnimationFfmpegView
{
    Q_OBJECT
public:
    FhAnimationFfmpegDialog(QWidget *parent, const QString &title);
    ~FhAnimationFfmpegDialog() override;

    // Lets the FFmpeg runner show its steps in this dialog (window start-up).
    static void install();

    void appendLog(const QString &text) override;
    void setPercent(int percent) override;
    void showFailure(const QString &status, const QString &text) override;

    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QTextEdit *logView = nullptr;

public slots:
    void reject() override;

private:
    bool m_failed = false;
};
