#include "fhaudiofilelabeledit.h"
#include "fhinputfile.h"
#include "fhwidgetresources.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace {
const QString playIcon = QStringLiteral(":/images/media_play.png");
const QString stopIcon = QStringLiteral(":/images/media_stop.png");
} // namespace

FhAudioFileLabelEdit::FhAudioFileLabelEdit(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : FhFileLabelEdit(text, parent, flags, false)
{
    initWidgetResources();
    playButton = new QPushButton(QIcon(playIcon), QString());
    playButton->setEnabled(false);
    connect(playButton, &QPushButton::clicked, this, &FhAudioFileLabelEdit::playStopAudio);
    connect(this, &FhFileLabelEdit::editingFinished, this, &FhAudioFileLabelEdit::audioFileChanged);
    connect(this, &FhFileLabelEdit::fileDropped, this, &FhAudioFileLabelEdit::audioFileChanged);
}

FhAudioFileLabelEdit::~FhAudioFileLabelEdit()
{
    if (playButton && !playButton->parent())
        delete playButton;
}

void FhAudioFileLabelEdit::setAudioFile(const QString &path)
{
    setFile(path);
    audioFileChanged();
}

void FhAudioFileLabelEdit::setDisplayText(const QString &text)
{
    FhFileLabelEdit::setDisplayText(text);
    audioFileChanged();
}

QMediaPlayer *FhAudioFileLabelEdit::player()
{
    // Made on first play: panels hold many sound fields, and a media
    // pipeline per field costs start-up time (and on systems with an
    // incomplete media back end, more than that).
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, &FhAudioFileLabelEdit::audioStateChanged);
    }
    return m_player;
}

void FhAudioFileLabelEdit::playStopAudio()
{
    player();
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->stop();
        return;
    }
    m_player->setSource(QUrl::fromLocalFile(absoluteFileName()));
    m_player->play();
}

void FhAudioFileLabelEdit::clear()
{
    setFile(QString());
    audioFileChanged();
}

void FhAudioFileLabelEdit::audioStateChanged(QMediaPlayer::PlaybackState state)
{
    playButton->setIcon(QIcon(state == QMediaPlayer::PlayingState ? stopIcon : playIcon));
}

void FhAudioFileLabelEdit::audioFileChanged()
{
    if (!playButton)
        return;
    // A named pipe or a device is not handed to the player, which would
    // wait on it; the button says why it does not play.
    const QString refused = filePath.isEmpty() ? QString() : FhInputFile::refusal(absoluteFileName());
    playButton->setEnabled(!filePath.isEmpty() && QFileInfo::exists(absoluteFileName()) && refused.isEmpty());
    playButton->setToolTip(refused.isEmpty() ? QString() : tr("Can't be played: %1").arg(refused));
}
