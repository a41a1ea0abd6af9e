#pragma once
// FhAudioFileLabelEdit: a sound file field with a play/stop button (created
// here, placed by the panel) that plays the chosen file.

#include "fhfilelabel.h"

#include <QMediaPlayer>

class QAudioOutput;

class FhAudioFileLabelEdit : public FhFileLabelEdit
{
    Q_OBJECT
public:
    FhAudioFileLabelEdit(const QString &text = QString(), QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~FhAudioFileLabelEdit() override;

    void setAudioFile(const QString &path);
    void setDisplayText(const QString &text) override;

    QPushButton *playButton = nullptr;
    // The player, made on first use.
    QMediaPlayer *player();

public slots:
    void playStopAudio();
    void clear();
    void audioStateChanged(QMediaPlayer::PlaybackState state);
    void audioFileChanged();

private:
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};
