#pragma once
// FhAnimationRangeDialog: the modal "Render Animation" choice of what an
// animation output renders: all frames, every clip as its own video, one
// clip, or a range in frames, minutes and seconds, or timecode. The caller
// reads the public members after exec() returned Accepted. The widgets are
// the dialog's children; the project is only read.

#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QList>
#include <QPair>

class FhTimecodeEdit;
class QButtonGroup;
class QComboBox;
class QRadioButton;
class QRegularExpressionValidator;
class QSpinBox;

class FhAnimationRangeDialog : public QDialog
{
    Q_OBJECT
public:
    enum Unit { UnitFrame = 0, UnitTime = 1, UnitTimecode = 2 };

    FhAnimationRangeDialog(HlvPanoramaProjectSPtr project, int lastFrame, int frameRate,
                           const QList<QPair<QString, QString>> &clips, QWidget *parent = nullptr);
    ~FhAnimationRangeDialog() override;

    // Frames of a text "MM:SS" or "MM:SS:FF"; an empty text is lastFrame.
    int parseTime(const QString &text) const;
    // The text of a frame; lastFrame gives an empty text.
    QString formatTime(int frame, bool withFrames) const;

    int startFrame = 0;
    int endFrame = 0;
    bool renderRange = false;
    bool renderClip = false;
    bool renderAllClips = false;
    QString clipName;
    QString clipNodeId;

    // The widgets, for the callers' tests.
    QRadioButton *allFramesButton = nullptr;
    QRadioButton *allClipsButton = nullptr;
    QRadioButton *clipButton = nullptr;
    QRadioButton *rangeButton = nullptr;
    QComboBox *clipCombo = nullptr;
    QSpinBox *startSpin = nullptr;
    QSpinBox *endSpin = nullptr;
    FhTimecodeEdit *startTimeEdit = nullptr;
    FhTimecodeEdit *endTimeEdit = nullptr;
    QComboBox *unitCombo = nullptr;

private slots:
    void durationUnitChanged();
    void startFrameChanged();
    void endFrameChanged();
    void startTimeChanged();
    void endTimeChanged();
    void renderClipSelected();
    void renderRangeToggled();

private:
    int unit() const;
    // False (after the warning and a reset of the edit to frame) when the
    // edit's text is not accepted by its validator.
    bool checkInput(FhTimecodeEdit *edit, int frame);

    int lastFrame = 0;
    int frameRate = 24;
    QButtonGroup *m_group = nullptr;
    QRegularExpressionValidator *m_timeValidator = nullptr;
    QRegularExpressionValidator *m_timecodeValidator = nullptr;
};
