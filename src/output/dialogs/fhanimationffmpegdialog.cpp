/*
 * Shows the progress of one FFmpeg step in a modal window that does not block the code creating
 * it. install() registers a factory, through which the runner gets the dialog as a
 * FhAnimationFfmpegView and feeds it log text and percentages. Cancelling goes the other way,
 * through the cancelRequested callback. After a failure the dialog runs its own event loop, and
 * closing it no longer requests a cancel.
 */
#include "fhanimationffmpegdialog.h"

#include "fhanimationffmpeg.h"
#include "fhanimationtexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace FhAnimationTexts;

FhAnimationFfmpegDialog::FhAnimationFfmpegDialog(QWidget *parent, const QString &title)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(title, this));
    row->addStretch();
    // Qualified because a plain tr() inside this class would find the dialog's own static
    // function.
    statusLabel = new QLabel(FhAnimationTexts::tr(running), this);
    row->addWidget(statusLabel);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    progressBar->setOrientation(Qt::Horizontal);
    progressBar->setValue(0);
    logView = new QTextEdit(this);
    logView->setReadOnly(true);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    logView->setFont(font);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &FhAnimationFfmpegDialog::reject);
    layout->addLayout(row);
    layout->addWidget(progressBar);
    layout->addWidget(logView);
    layout->addWidget(buttons);
    // Modality has to be set before show(); on a visible window it would not take effect until the
    // window is shown again.
    setModal(true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(150, 200));
    // show() returns at once, unlike exec(), so the step can go on while the window is open.
    show();
}

FhAnimationFfmpegDialog::~FhAnimationFfmpegDialog() = default;

void FhAnimationFfmpegDialog::install()
{
    FhAnimationFfmpeg::setViewFactory([](QWidget *parent, const QString &title) {
        // Without a parent from the run, over the window open then (a render's progress window).
        return std::unique_ptr<FhAnimationFfmpegView>(
            new FhAnimationFfmpegDialog(parent ? parent : QApplication::activeModalWidget(), title));
    });
}

void FhAnimationFfmpegDialog::appendLog(const QString &text)
{
    logView->append(text);
    raise();
}

void FhAnimationFfmpegDialog::setPercent(int percent)
{
    progressBar->setValue(percent);
}

void FhAnimationFfmpegDialog::showFailure(const QString &status, const QString &text)
{
    // Set before exec(), so that the reject() which closes the failed dialog skips
    // cancelRequested.
    m_failed = true;
    statusLabel->setText(status);
    statusLabel->setStyleSheet(QStringLiteral("QLabel {color: red;}"));
    logView->append(text);
    raise();
    // Open until the person has read the log and closes it.
    exec();
}

void FhAnimationFfmpegDialog::reject()
{
    // Cancel, Escape and the close button all stop FFmpeg.
    if (!m_failed && cancelRequested)
        cancelRequested();
    // Hides the window and, after a failure, also ends the exec() in showFailure().
    QDialog::reject();
}
