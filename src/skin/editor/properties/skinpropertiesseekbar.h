#pragma once
// The "Seekbar" section: the colours and playhead of seek bars and the
// audio or video element they follow.

#include "skinpropertiessection.h"

class FhColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class SkinPropertiesSeekbar : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesSeekbar(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhColorButton *seekbarPlayback = nullptr, *seekbarDownload = nullptr, *seekbarPlayheadColor = nullptr;
    QCheckBox *seekbarPlayhead = nullptr;
    QSpinBox *seekbarPlayheadSize = nullptr;
    QLabel *seekbarPlayheadColorLabel = nullptr, *seekbarPlayheadSizeLabel = nullptr;
    QComboBox *seekbarMedia = nullptr;

private:
    // The media a seek bar can follow: file videos of the skin, the video
    // panorama, the sounds, then the project's pinned audio and video.
    QStringList seekbarMediaIds(const SkinModel2SPtr &model) const;
};
