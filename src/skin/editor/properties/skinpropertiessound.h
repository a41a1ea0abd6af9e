#pragma once
// The "Sound" section: the id, level and loop of the selected skin sound,
// and its preview, played from a private temporary copy.

#include "skinpropertiessection.h"

#include <QMediaPlayer>
#include <functional>

class FhDoubleSpinBox;
class QAudioOutput;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTemporaryFile;
class SkinSound;

class SkinPropertiesSound : public SkinPropertiesSection
{
    Q_OBJECT
public:
    // How a sound preview is started; the default hands the file to the player.
    using SoundStarter = std::function<void(QMediaPlayer *player, const QUrl &file)>;
    static void setSoundStarter(SoundStarter starter);

    SkinPropertiesSound(SkinProperties *panel, QWidget *content);
    ~SkinPropertiesSound() override;
    void showSound(SkinSound *sound);
    // The temporary file of the preview, empty while none plays.
    QString soundPreviewFile() const;
    QMediaPlayer *soundPlayer() const { return m_player; }

    QLineEdit *soundId = nullptr;
    FhDoubleSpinBox *soundLevel = nullptr;
    QSpinBox *soundLoop = nullptr;
    QPushButton *soundPreview = nullptr;

private:
    void slotPropertyModified();
    void slotPlayStopSkinSound();
    void slotSoundStateChanged(QMediaPlayer::PlaybackState state);
    void stopSoundPreview();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QTemporaryFile *m_soundFile = nullptr;
};
