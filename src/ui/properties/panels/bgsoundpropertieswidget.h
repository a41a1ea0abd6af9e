#pragma once
// BgSoundPropertiesWidget: edits one background sound - of the current node
// (node mode) or of the whole project (project mode): its file, up to three
// alternative files, level, loop, whether the files are copied into the
// output and, for a node, whether it keeps playing in other nodes. Every
// edit is one controller call; the owner hands it the sound to show with
// showSound() after every change.

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhAudioFileLabelEdit;
class FhDoubleSpinBox;
class FhPanoProjectController;
class FhPanoramaElementPinnedMedia;
class QCheckBox;
class QPushButton;
class QSpinBox;

class BgSoundPropertiesWidget : public QWidget
{
    Q_OBJECT
public:
    BgSoundPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, bool projectMode, QWidget *parent);

    // The sound now shown (null: none), taken from the node or the project.
    void showSound(FhPanoramaElementPinnedMedia *sound);
    FhPanoramaElementPinnedMedia *sound() const { return m_sound; }
    void updateValues();
    void updateEnabled();

    FhAudioFileLabelEdit *soundFile() const { return m_file; }
    FhAudioFileLabelEdit *altFile(int i) const { return m_altFiles.value(i); }
    QPushButton *generateButton(int i) const { return m_generate.value(i); }
    QCheckBox *copyFiles() const { return m_copyFiles; }
    QCheckBox *keepPlaying() const { return m_keepPlaying; }
    FhDoubleSpinBox *level() const { return m_level; }
    QSpinBox *loop() const { return m_loop; }
    QPushButton *levelCopyButton() const { return m_levelCopy; }
    QPushButton *soundCopyButton() const { return m_soundCopy; }
    // Whether the conversion buttons can work; taken at construction.
    bool ffmpegPresent() const { return m_ffmpeg; }

private slots:
    void slotBgSoundEdited();
    void slotAltFileChanged();
    void slotGenerateAltFile();
    void slotMediaFileConverted(int index, QString filename);
    void slotCopyBgSoundToTour();

private:
    void showAltRow(int i, bool open);
    // The field's file in the stored form ("\" separators), empty for none.
    static QString fieldFile(const FhAudioFileLabelEdit *field);
    // The file, else the displayed text ("-" counts as empty).
    static QString fieldValue(const FhAudioFileLabelEdit *field);

    QWeakPointer<FhPanoProjectController> m_controller;
    FhPanoramaElementPinnedMedia *m_sound = nullptr;
    bool m_projectMode = false;
    bool m_ffmpeg = false;
    bool m_updating = false;
    FhAudioFileLabelEdit *m_file = nullptr;
    QList<FhAudioFileLabelEdit *> m_altFiles;
    QList<QPushButton *> m_generate;
    QCheckBox *m_copyFiles = nullptr;
    QCheckBox *m_keepPlaying = nullptr;
    FhDoubleSpinBox *m_level = nullptr;
    QSpinBox *m_loop = nullptr;
    QPushButton *m_levelCopy = nullptr;
    QPushButton *m_soundCopy = nullptr;
};
