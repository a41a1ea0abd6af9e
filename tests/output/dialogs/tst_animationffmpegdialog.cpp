// The window of an FFmpeg step: Cancel stops FFmpeg, a failure stays open
// with the log until the person closes it.

#include "../animationtestsupport.h"
#include "fhanimationffmpeg.h"
#include "fhanimationffmpegdialog.h"
#include "fhanimationtexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace AnimationTest;

namespace {

// The window is created inside run(), which gives the tests no pointer to it, so it is looked up
// among the top-level widgets. Null means none is visible; a hidden one does not count.
FhAnimationFfmpegDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<FhAnimationFfmpegDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TstAnimationFfmpegDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FhAnimationFfmpegDialog::install(); }
    // The factory is static, so it is reset once the tests are done.
    void cleanupTestCase() { FhAnimationFfmpeg::setViewFactory(FhAnimationFfmpegViewFactory()); }
    void cancelStopsFfmpeg();
    void failureStaysOpenUntilClosed();
};

// The fake would sleep 30 seconds and exit with 0, so only a working Cancel can give this result
// in under 20.
void TstAnimationFfmpegDialog::cancelStopsFfmpeg()
{
    QTemporaryDir dir;
    FhAnimationFfmpeg ffmpeg(writeFakeFfmpeg(dir.path(), 0, 30));
    QString status;
    // run() blocks until FFmpeg is over, so the click has to be scheduled before the call.
    QTimer::singleShot(500, [&] {
        if (FhAnimationFfmpegDialog *d = openDialog()) {
            // Read before the click, while FFmpeg is still running.
            status = d->statusLabel->text();
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ffmpeg.run(QStringLiteral("Generate Movie:"), {}, FhProgressSPtr()), FhAnimationFfmpeg::Canceled);
    QVERIFY(timer.elapsed() < 20000);
    QCOMPARE(status, QStringLiteral("...running..."));
    QVERIFY(!openDialog());
}

void TstAnimationFfmpegDialog::failureStaysOpenUntilClosed()
{
    QTemporaryDir dir;
    FhAnimationFfmpeg ffmpeg(writeFakeFfmpeg(dir.path(), 1));
    QString status, style, log;
    // Stays at -1 if the poll never sees the failure.
    int progress = -1;
    // Polls until the failure is shown, then closes the window as a person would.
    QTimer poll;
    poll.setInterval(100);
    connect(&poll, &QTimer::timeout, [&] {
        FhAnimationFfmpegDialog *d = openDialog();
        if (!d || d->statusLabel->text() != QStringLiteral("Failed!"))
            return;
        // Everything is copied before reject(), because closing the window lets run() return.
        status = d->statusLabel->text();
        style = d->statusLabel->styleSheet();
        log = d->logView->toPlainText();
        progress = d->progressBar->value();
        poll.stop();
        d->reject();
    });
    poll.start();
    QCOMPARE(ffmpeg.run(QStringLiteral("Generate Movie:"), {}, FhProgressSPtr()), FhAnimationFfmpeg::Failed);
    QCOMPARE(status, QStringLiteral("Failed!"));
    QCOMPARE(style, QStringLiteral("QLabel {color: red;}"));
    QVERIFY(log.contains(QStringLiteral("last words of the fake")));
    // The fake reports 5 of 10 seconds before it fails, and the bar stays at that 50 percent.
    QCOMPARE(progress, 50);
}

// Widgets need a full QApplication.
QTEST_MAIN(TstAnimationFfmpegDialog)
#include "tst_animationffmpegdialog.moc"
