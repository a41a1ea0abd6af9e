#pragma once
// OutputAnimationPropertiesWidget: the Properties dock's panel for an
// animation (video) output: the shared "Transitions" section, then the
// sequence, frame size and rate, motion blur, frame format and video file.

#include "outputpropertieswidget.h"

class FhWarningIcon;
class HlvConfigPanoramaOutputAnimation;
class QLineEdit;
class QSlider;

class OutputAnimationPropertiesWidget : public OutputPropertiesWidget
{
    Q_OBJECT
public:
    OutputAnimationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~OutputAnimationPropertiesWidget() override;

    // The frame formats offered: the writable image suffixes without the
    // high-dynamic-range and large-document ones.
    static QStringList frameSuffixes();

public slots:
    void activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput) override;
    void updateOutput() override;

protected:
    void createWidgets() override;
    void setOutput(HlvConfigPanoramaOutputItem *output) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void outputEdited() override;

private slots:
    void updateControls();
    void sizeChanged();
    void fixSize();
    void enableMotionBlurToggled();
    void generateVideoToggled();
    void formatChanged();
    void fileChanged();

private:
    void fillSequenceList();

    QPointer<HlvConfigPanoramaOutputAnimation> m_anim;
    bool m_ffmpeg = false;
    QComboBox *m_sequence = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    FhWarningIcon *m_sizeWarning = nullptr;
    QSpinBox *m_frameRate = nullptr;
    QCheckBox *m_oversampling = nullptr;
    QCheckBox *m_motionBlur = nullptr;
    QLabel *m_samplesLabel = nullptr;
    QSpinBox *m_samples = nullptr;
    QLabel *m_shutterLabel = nullptr;
    QSpinBox *m_shutter = nullptr;
    QComboBox *m_format = nullptr;
    QLabel *m_qualityLabel = nullptr;
    QLabel *m_low = nullptr;
    QLabel *m_high = nullptr;
    QSpinBox *m_quality = nullptr;
    QSlider *m_qualitySlider = nullptr;
    QLineEdit *m_file = nullptr;
    QCheckBox *m_generate = nullptr;
    QLabel *m_videoQualityLabel = nullptr;
    QComboBox *m_videoQuality = nullptr;
    QCheckBox *m_deleteFrames = nullptr;
};
