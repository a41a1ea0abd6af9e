#pragma once
// The "Node Image" section: the tour node a node image previews, its
// projection and the view (default, target or a specific one).

#include "skinpropertiessection.h"

class FhDoubleSpinBox;
class FhTourNodesCombobox;
class QComboBox;
class QLabel;
class QSlider;

class SkinPropertiesNodeImage : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesNodeImage(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhTourNodesCombobox *nodeImageNode = nullptr;
    QComboBox *nodeImageProjection = nullptr, *nodeImageView = nullptr;
    FhDoubleSpinBox *nodeImagePan = nullptr, *nodeImageTilt = nullptr, *nodeImageRoll = nullptr,
                    *nodeImageFov = nullptr;
    QSlider *nodeImagePanSlider = nullptr, *nodeImageTiltSlider = nullptr, *nodeImageRollSlider = nullptr,
            *nodeImageFovSlider = nullptr;
    QLabel *nodeImageFovMaxLabel = nullptr;

private:
    void slotNodeImageEnableControls();
};
