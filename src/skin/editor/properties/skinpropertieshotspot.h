#pragma once
// The "Hotspot Template" section: 3D distortion of hotspot templates and
// their custom image element.

#include "skinpropertiessection.h"

class FhDoubleSpinBox;
class QCheckBox;
class QPushButton;

class SkinPropertiesHotspot : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesHotspot(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    QCheckBox *hotspotDistort = nullptr;
    FhDoubleSpinBox *hotspotDistance = nullptr;
    QPushButton *hotspotAddImage = nullptr;

private:
    void addHotspotCustImgElement();
};
