/*
 * Converts a media file with FFmpeg in two runs that share one QProcess. convertPressed() checks
 * the names and encodes into a temporary file beside the output; ffmpegFinished() then starts a
 * second run that copies the streams into the final file, and m_pass tells it which run has ended.
 * Only after a good second run is conversionFinished emitted and the dialog accepted. While a run
 * is active, ffmpegOutput() reads the log for progress. Before a running process is killed its
 * signals are disconnected, so that the kill is not handled as a failed conversion.
 */
#include "convertdialog.h"

#include "fhasker.h"
#include "fhfilelineedit.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhproject.h"
#include "fhsettings.h"
#include "fhvideofile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A relative name is placed in the field's base folder; an absolute one is returned as it is,
// since QDir::filePath() ignores the folder then.
QString joined(const FhFileLineEdit *edit)
{
    return QDir(edit->basePath).filePath(QDir::fromNativeSeparators(edit->text()));
}

// The file a path names, for comparing two names of one file: symbolic
// links and "." or ".." resolved where the file exists, else made absolute.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // An output file that does not exist yet has no canonical path, but its folder usually has
    // one. If /a/link leads to /b, then /a/link/x.mp3 becomes /b/x.mp3 and can be compared with an
    // existing input.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath(folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName());
}

bool nonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace

// The media kind selects the mode: 0 is audio, anything else is video, and a null media counts as
// kind 1. The mode must be set first, as the file filter and the list of formats depend on it.
// Without a node the file name is used unexpanded.
ConvertDialog::ConvertDialog(int index, QString file, FhPanoramaElementPinnedMedia *media, FhPanoramaNodeSPtr node,
                             QWidget *parent)
    : FhDialog(parent), m_index(index), m_media(media), m_node(node)
{
    const int kind = media ? media->mediaKind() : 1;
    m_mode = kind == 0 ? 0 : (kind == 1 ? 1 : 2);
    setWindowTitle(m_mode == 0 ? tr("Convert Audio File") : tr("Convert Video File"));
    const QString filter = m_mode == 0 ? FhSoundFile::fileDialogFilter() : FhVideoFile::videoFilterWithAll();
    const QString input = node ? node->expandFilename(file, true) : file;
    const QFileInfo inputInfo(input);

    auto *grid = new QGridLayout;
    int row = 0;
    m_input = new FhFileLineEdit;
    m_input->setParent(this);
    m_input->basePath = inputInfo.absolutePath();
    m_input->dialogCaption = tr("Input File");
    m_input->fileFilter = filter;
    m_input->setMinimumWidth(300);
    m_input->setText(inputInfo.fileName());
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(m_input);
    inputRow->addWidget(m_input->openButton);
    grid->addWidget(new QLabel(tr("Input File:"), this), row, 0);
    grid->addLayout(inputRow, row++, 1);

    m_output = new FhFileLineEdit;
    m_output->setParent(this);
    // The output normally does not exist yet, unlike the input.
    m_output->existingFileOnly = false;
    m_output->openButton->setText(tr("Select..."));
    m_output->basePath = inputInfo.absolutePath();
    m_output->dialogCaption = tr("Output File");
    m_output->fileFilter = filter;
    m_output->setMinimumWidth(300);
    connect(m_output, &QLineEdit::editingFinished, this, &ConvertDialog::outputFileChanged);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_output);
    outputRow->addWidget(m_output->openButton);
    grid->addWidget(new QLabel(tr("Output File:"), this), row, 0);
    grid->addLayout(outputRow, row++, 1);

    m_format = new QComboBox(this);
    if (m_mode == 0)
        m_format->addItems({QStringLiteral("mp3"), QStringLiteral("ogg")});
    else
        m_format->addItems({QStringLiteral("webm"), QStringLiteral("mp4"), QStringLiteral("ogg")});
    // Connected after the items are added, so the first item becoming current does not call
    // fileFormatChanged().
    connect(m_format, &QComboBox::currentTextChanged, this, &ConvertDialog::fileFormatChanged);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(m_format);
    formatRow->addStretch();
    grid->addWidget(new QLabel(tr("File Format:"), this), row, 0);
    grid->addLayout(formatRow, row++, 1);

    m_videoBitrate = new QSpinBox(this);
    m_videoBitrate->setRange(100, 100000);
    m_videoBitrate->setValue(2000);
    m_videoBitrate->setSingleStep(100);
    m_videoBitrate->setSuffix(tr(" kb/s"));
    // The same test guards the -b:v argument in convertPressed(), so the value is passed only when
    // the user could see it. The spin box is created in either case.
    if (videoBitrateShown()) {
        grid->addWidget(new QLabel(tr("Video Bitrate:"), this), row, 0);
        grid->addWidget(m_videoBitrate, row++, 1);
    } else {
        m_videoBitrate->hide();
    }
    m_audioBitrate = new QSpinBox(this);
    m_audioBitrate->setRange(10, 10000);
    m_audioBitrate->setValue(128);
    m_audioBitrate->setSingleStep(16);
    m_audioBitrate->setSuffix(tr(" kb/s"));
    grid->addWidget(new QLabel(tr("Audio Bitrate:"), this), row, 0);
    grid->addWidget(m_audioBitrate, row++, 1);

    m_progressLabel = new QLabel(tr("Progress:"), this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    m_progress->setOrientation(Qt::Horizontal);
    m_failed = new QLabel(tr("Failed!"), this);
    m_failed->setStyleSheet(QStringLiteral("QLabel {color: red;}"));
    m_details = new QPushButton(tr("Show Details"), this);
    connect(m_details, &QPushButton::pressed, this, &ConvertDialog::showMore);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_failed);
    progressRow->addWidget(m_details);
    grid->addWidget(m_progressLabel, row, 0);
    grid->addLayout(progressRow, row++, 1);
    // The progress row stays hidden until the first conversion starts; the failure label waits for
    // fail().
    for (QWidget *w : {static_cast<QWidget *>(m_progressLabel), static_cast<QWidget *>(m_progress),
                       static_cast<QWidget *>(m_failed), static_cast<QWidget *>(m_details)})
        w->hide();

    m_textLabel = new QLabel(tr("Converter Output:"), this);
    m_text = new QTextEdit(this);
    QFont mono(QStringLiteral("Courier"));
    mono.setStyleHint(QFont::Monospace);
    m_text->setFont(mono);
    m_textLabel->hide();
    m_text->hide();
    grid->addWidget(m_textLabel, row, 0);
    grid->addWidget(m_text, row++, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    m_convert = new QPushButton(tr("Convert"), this);
    buttons->addWidget(cancel);
    buttons->addWidget(m_convert);
    connect(cancel, &QPushButton::pressed, this, &ConvertDialog::reject);
    connect(m_convert, &QPushButton::pressed, this, &ConvertDialog::convertPressed);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Makes the dialog follow its contents, so it grows and shrinks as the details are shown and
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setFixedWidth(600);

    m_process = new QProcess(this);
    // FFmpeg writes its log to standard error. Merging the channels brings it to ffmpegOutput(),
    // which is connected to standard output only.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::errorOccurred, this, &ConvertDialog::ffmpegError);
    connect(m_process, &QProcess::finished, this, &ConvertDialog::ffmpegFinished);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ConvertDialog::ffmpegOutput);
}

ConvertDialog::~ConvertDialog()
{
    // Stops a conversion that is still running.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Otherwise the kill would call ffmpegFinished() on a dialog that is being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(3000);
    }
    // The process is also a child of the dialog; deleting it here removes it from the children, so
    // it is not deleted twice.
    delete m_process;
}

QString ConvertDialog::inputPath() const
{
    return joined(m_input);
}

QString ConvertDialog::outputPath() const
{
    return joined(m_output);
}

void ConvertDialog::startFfmpeg(const QStringList &arguments)
{
    const QString ffmpeg = FhSettings::value(FhSettingKeys::ffmpeg::executable);
    m_process->start(ffmpeg, arguments, QIODevice::ReadWrite);
}

void ConvertDialog::convertPressed()
{
    if (m_process->state() != QProcess::NotRunning)
        return;
    // Reset before the start, because ffmpegError() may set it again before start() returns.
    m_startError = false;
    if (m_input->text().isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("Select an input file, first."));
        return;
    }
    if (m_output->text().isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("Select an output file, first."));
        return;
    }
    // A name without any dot gets the chosen format: "out" with mp3 becomes "out.mp3".
    if (!m_output->text().contains(QLatin1Char('.')))
        m_output->setText(m_output->text() + QLatin1Char('.') + m_format->currentText());
    // Compared as files, not as texts: a second name of the input would
    // otherwise let the second run overwrite it.
    if (m_input->text() == m_output->text() || resolvedPath(inputPath()) == resolvedPath(outputPath())) {
        FhAsker::warning(tr("Warning"), tr("Your output file must be different from your input file!"));
        return;
    }
    // The temporary file lies in the output folder and keeps the suffix, from which FFmpeg derives
    // the container. The base ends at the first dot: "tour.v2.mp3" gives "tour__temp.mp3".
    const QFileInfo out(outputPath());
    const QString fileName = out.fileName();
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    const QString suffix = fileName.section(QLatin1Char('.'), -1);
    m_tempPath = QDir::toNativeSeparators(out.absolutePath() + QLatin1Char('/') + base + QStringLiteral("__temp.")
                                          + suffix);

    // With -y FFmpeg overwrites an existing file; without it, it would ask and wait for an answer
    // that nobody gives.
    QStringList args{QStringLiteral("-i"), QDir::toNativeSeparators(QFileInfo(inputPath()).absoluteFilePath()),
                     QStringLiteral("-y")};
    const QString format = m_format->currentText();
    // Only audio mode names a codec. For video FFmpeg picks its default for the container.
    if (m_mode == 0) {
        if (format == QLatin1String("ogg"))
            args << QStringLiteral("-acodec") << QStringLiteral("libvorbis");
        else if (format == QLatin1String("mp3"))
            args << QStringLiteral("-acodec") << QStringLiteral("libmp3lame");
    }
    args << QStringLiteral("-b:a") << QStringLiteral("%1k").arg(m_audioBitrate->value());
    if (videoBitrateShown())
        args << QStringLiteral("-b:v") << QStringLiteral("%1k").arg(m_videoBitrate->value());
    args << m_tempPath;

    m_pass = 0;
    m_progress->setValue(0);
    startFfmpeg(args);
    m_progressLabel->show();
    m_progress->show();
    m_details->show();
    m_failed->hide();
    // If the start has already failed, the text holds the error message and must not be cleared.
    if (!m_startError)
        m_text->clear();
    m_convert->setEnabled(false);
}

// Enables the Convert button again so the user can change the settings and retry; convertPressed()
// brings the progress bar back and hides the failure label.
void ConvertDialog::fail()
{
    m_progress->hide();
    m_failed->show();
    m_convert->setEnabled(true);
}

void ConvertDialog::ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // A run counts only when FFmpeg says so and left a file: a failing
    // FFmpeg may still leave a partial one behind.
    const bool ranWell = exitStatus == QProcess::NormalExit && exitCode == 0;
    const QString finalPath = outputPath();
    // End of the second run: the temporary file has served its purpose whatever the result. The
    // signal goes out before accept(), so receivers run while the dialog still exists.
    if (m_pass == 1) {
        QFile::remove(m_tempPath);
        if (ranWell && nonEmptyFile(finalPath)) {
            emit conversionFinished(m_index, finalPath);
            accept();
        } else {
            fail();
        }
        return;
    }
    if (ranWell && nonEmptyFile(m_tempPath)) {
        // The second run copies audio and video without encoding them again; faststart moves the
        // index of an MP4 file to its beginning, so playback can start before the whole file is
        // loaded.
        const QStringList args{QStringLiteral("-i"),      m_tempPath,
                               QStringLiteral("-y"),      QStringLiteral("-movflags"),
                               QStringLiteral("faststart"), QStringLiteral("-acodec"),
                               QStringLiteral("copy"),    QStringLiteral("-vcodec"),
                               QStringLiteral("copy"),    QDir::toNativeSeparators(QFileInfo(finalPath).absoluteFilePath())};
        // Must be set before the start, since the next finished signal is judged by it.
        m_pass = 1;
        startFfmpeg(args);
        return;
    }
    QFile::remove(m_tempPath);
    fail();
}

// Replaces the log with a message and opens the details so that it is seen. A crash is also
// reported through finished with CrashExit, which ffmpegFinished() treats as a failed run.
void ConvertDialog::ffmpegError(QProcess::ProcessError error)
{
    m_startError = true;
    switch (error) {
    case QProcess::FailedToStart:
        m_text->setText(tr("FFmpeg failed to start!\nEither the FFmpeg executable file is missing, or you may have "
                           "insufficient permissions to invoke the program."));
        break;
    case QProcess::Crashed: m_text->setText(tr("FFmpeg has crashed!")); break;
    default: m_text->setText(tr("An unknown error occurred!")); break;
    }
    m_process->terminate();
    if (m_text->isHidden()) {
        m_textLabel->show();
        m_text->show();
        m_details->setText(tr("Hide Details"));
    }
}

void ConvertDialog::ffmpegOutput()
{
    const QString chunk = QString::fromUtf8(m_process->readAllStandardOutput());
    const QString durationKey = QStringLiteral("Duration: ");
    const QString timeKey = QStringLiteral(" time=");
    int at = chunk.indexOf(durationKey);
    // The duration is printed near the start and the times follow in later chunks, so it is kept
    // in a member. Eleven characters cover a time such as 00:03:20.00.
    if (at >= 0)
        m_duration = ffmpegTimecodeToMilliseconds(chunk.mid(at + durationKey.size(), 11));
    at = chunk.indexOf(timeKey);
    if (at >= 0) {
        const int t = ffmpegTimecodeToMilliseconds(chunk.mid(at + timeKey.size(), 11));
        // Until a duration is known the bar stays where it is, which also avoids dividing by zero.
        // A time of 50000 in a duration of 200000 sets 25.
        if (m_duration != 0)
            m_progress->setValue(int(float(t) / float(m_duration) * 100.0f));
    }
    // The user may have clicked into the text, and insertPlainText() writes at the cursor.
    m_text->moveCursor(QTextCursor::End);
    m_text->insertPlainText(chunk);
}

void ConvertDialog::showMore()
{
    const bool show = m_text->isHidden();
    m_textLabel->setVisible(show);
    m_text->setVisible(show);
    m_details->setText(show ? tr("Hide Details") : tr("Show Details"));
}

void ConvertDialog::fileFormatChanged(QString format)
{
    const QString text = m_output->text();
    if (text.isEmpty())
        return;
    // Replaces what follows the last dot: "out.mp3" becomes "out.ogg", and "out" without a dot has
    // the suffix appended.
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    m_output->setText(dot < 0 ? text + QLatin1Char('.') + format : text.left(dot + 1) + format);
}

// Counterpart of fileFormatChanged(): a typed suffix selects the format. The two do not chase each
// other, because setText() does not emit editingFinished. An unknown suffix gives -1 and leaves
// the format alone.
void ConvertDialog::outputFileChanged()
{
    const QString text = m_output->text();
    if (text.isEmpty())
        return;
    const QString suffix = text.section(QLatin1Char('.'), -1);
    const int i = m_format->findText(suffix, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        m_format->setCurrentIndex(i);
}

// Also reached with the Escape key. A running conversion is stopped only after the user confirms,
// with Cancel as the preset answer; any other answer keeps both dialog and process going.
void ConvertDialog::reject()
{
    if (m_process->state() != QProcess::NotRunning) {
        const FhAsker::Button answer = FhAsker::question(tr("Warning"), tr("Do you really want to abort the conversion?"),
                                                         FhAsker::Buttons(FhAsker::Cancel) | FhAsker::Ok,
                                                         FhAsker::Cancel);
        if (answer != FhAsker::Ok)
            return;
        // Disconnected first, so the kill does not run ffmpegFinished() and show a failure. The
        // wait lets the process release the temporary file before it is removed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(3000);
        QFile::remove(m_tempPath);
    }
    FhDialog::reject();
}
