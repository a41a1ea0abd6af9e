#pragma once
// The "Node Marker" section: the tour node or tag a marker stands for and
// the elements cloned for its normal and active looks.

#include "skinpropertiessection.h"

class FhTourNodesCombobox;
class FhWarningIcon;
class QComboBox;

class SkinPropertiesMarker : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesMarker(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhTourNodesCombobox *markerNode = nullptr;
    QComboBox *markerNormalClone = nullptr, *markerActiveClone = nullptr;
    FhWarningIcon *markerNormalWarning = nullptr, *markerActiveWarning = nullptr;

private:
    QStringList m_markerCloneIds;
};
