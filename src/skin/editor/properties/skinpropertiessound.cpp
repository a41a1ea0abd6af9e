/*
 * Edits the selected sound of the skin and plays a preview of it. An edit copies the sound,
 * changes one field and hands the old and the new sound to the controller. A preview writes the
 * sound's bytes to a temporary file that the player opens by URL, and m_soundFile also marks that
 * a preview is under way. Stopping and reaching the end both lead to slotSoundStateChanged, which
 * resets the icon and deletes the file.
 */
#include "skinpropertiessound.h"

#include "skinproperties.h"

#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skinpropertiescontrols.h"
#include "skinsound.h"

#include <QAudioOutput>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// Returned by reference to a function-local static, so setSoundStarter replaces the starter for
// all instances, and the default exists before its first use.
SkinPropertiesSound::SoundStarter &soundStarter()
{
    static SkinPropertiesSound::SoundStarter starter = [](QMediaPlayer *player, const QUrl &file) {
        player->setSource(file);
        player->play();
    };
    return starter;
}

} // namespace

using namespace SkinPropertiesControls;

// An empty function restores the default; stored as it is, it would throw std::bad_function_call
// at the next preview.
void SkinPropertiesSound::setSoundStarter(SoundStarter starter)
{
    soundStarter() = starter ? std::move(starter) : SoundStarter([](QMediaPlayer *player, const QUrl &file) {
        player->setSource(file);
        player->play();
    });
}

SkinPropertiesSound::SkinPropertiesSound(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    QGridLayout *g = gridOf(c);
    soundId = new QLineEdit(c);
    soundLevel = doubleSpin(0, 1, 3, 0.1, c);
    soundLoop = intSpin(-1, 1000, 1, c);
    soundPreview = plainButton(QString(), c);
    soundPreview->setIcon(QIcon(QStringLiteral(":/images/media_play.png")));
    auto row = [&](int r, const QString &label, QWidget *w, QWidget *extra = nullptr) {
        g->addWidget(new QLabel(label, c), r, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(w);
        if (extra)
            h->addWidget(extra);
        h->addStretch();
        g->addLayout(h, r, 1);
    };
    row(0, tr("ID:"), soundId);
    row(1, tr("Level:"), soundLevel);
    row(2, tr("Loop:"), soundLoop, new FhInfoIcon(tr("Use 0 for endless and -1 to avoid automatic start."),
                                                   QString(), QString(), c));
    row(3, tr("Preview:"), soundPreview);
    connect(soundId, &QLineEdit::textEdited, this, &SkinPropertiesSound::slotPropertyModified);
    connect(soundLevel, &QDoubleSpinBox::valueChanged, this, &SkinPropertiesSound::slotPropertyModified);
    connect(soundLoop, &QSpinBox::valueChanged, this, &SkinPropertiesSound::slotPropertyModified);
    connect(soundPreview, &QPushButton::clicked, this, &SkinPropertiesSound::slotPlayStopSkinSound);

    // Player and output get no parent, so the destructor has to delete them.
    m_player = new QMediaPlayer;
    m_audio = new QAudioOutput;
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &SkinPropertiesSound::slotSoundStateChanged);
}

SkinPropertiesSound::~SkinPropertiesSound()
{
    // The source is released and the file deleted while the player still exists; the player then
    // goes before the output it plays into.
    stopSoundPreview();
    delete m_player;
    delete m_audio;
}

void SkinPropertiesSound::showSound(SkinSound *sound)
{
    setTextIfDiffers(soundId, sound->id);
    setSpinValueRounded(soundLevel, sound->level);
    soundLoop->setValue(sound->loop);
}

// The spin boxes also emit valueChanged when showSound sets them, which filling() holds back. The
// id uses textEdited, which only typing by the user triggers.
void SkinPropertiesSound::slotPropertyModified()
{
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !model->selectedElements.isEmpty())
        return;
    SkinSound *sound = model->selectedSound;
    if (!sound || model->containerOpened)
        return;
    QObject *s = sender();
    // The selected sound stays untouched, so the controller receives both states and the id of the
    // one field that differs.
    auto *copy = new SkinSound(model);
    *copy = *sound;
    PropertiesElements id;
    if (s == soundId) {
        copy->id = soundId->text();
        id = SoundId;
    } else if (s == soundLevel) {
        copy->level = float(soundLevel->value());
        id = SoundLevel;
    } else if (s == soundLoop) {
        copy->loop = soundLoop->value();
        id = SoundLoop;
    } else {
        // The copy is freed here on the paths that do not hand it to the controller.
        delete copy;
        return;
    }
    if (const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef())
        controller->slotModifySound(sound, copy, id);
    else
        delete copy;
}

QString SkinPropertiesSound::soundPreviewFile() const
{
    return m_soundFile ? m_soundFile->fileName() : QString();
}

void SkinPropertiesSound::stopSoundPreview()
{
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    delete m_soundFile;
    m_soundFile = nullptr;
}

void SkinPropertiesSound::slotPlayStopSkinSound()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // The file is tested too, because the player may still be loading and not yet report
    // PlayingState; a second click then stops instead of starting another preview.
    if (m_player->playbackState() == QMediaPlayer::PlayingState || m_soundFile) {
        m_player->stop();
        // stop() emits no state change when the player is already stopped, so the cleanup is
        // called directly. If the signal did come, this second pass deletes a null pointer, which
        // does nothing.
        slotSoundStateChanged(m_player->playbackState());
        return;
    }
    SkinSound *sound = model->selectedSound;
    if (!sound)
        return;
    // A private file per preview: a fixed name in the shared folder could
    // be planted by someone else or clash with another window.
    m_soundFile = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/Halvora_TempSkinSound_XXXXXX.mp3"));
    // A short write, for example on a full disk, counts as a failure just like -1, so no truncated
    // sound is played.
    if (!m_soundFile->open() || m_soundFile->write(sound->data) != sound->data.size()) {
        delete m_soundFile;
        m_soundFile = nullptr;
        return;
    }
    // The player opens the file by name and would miss bytes still in this object's buffer.
    m_soundFile->flush();
    soundPreview->setIcon(QIcon(QStringLiteral(":/images/media_stop.png")));
    soundStarter()(m_player, QUrl::fromLocalFile(m_soundFile->fileName()));
}

void SkinPropertiesSound::slotSoundStateChanged(QMediaPlayer::PlaybackState)
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        soundPreview->setIcon(QIcon(QStringLiteral(":/images/media_stop.png")));
        return;
    }
    soundPreview->setIcon(QIcon(QStringLiteral(":/images/media_play.png")));
    // The player lets go of the file before the QTemporaryFile is deleted, which also removes it
    // from disk.
    m_player->setSource(QUrl());
    delete m_soundFile;
    m_soundFile = nullptr;
}
