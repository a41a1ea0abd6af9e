#pragma once
// The "Appearance" section: scaling about a centre, angle, visibility,
// alpha, the hand cursor and the masking of the selected elements.

#include "skinpropertiessection.h"

class FhAnchorWidget;
class FhDoubleSpinBox;
class QCheckBox;
class QLabel;
class ResetLabel;

class SkinPropertiesAppearance : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesAppearance(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    void applyMask(quint64 mask) override;

    ResetLabel *scalingLabel = nullptr, *angleLabel = nullptr, *alphaLabel = nullptr;
    FhDoubleSpinBox *scaleX = nullptr, *scaleY = nullptr, *angle = nullptr, *alpha = nullptr;
    FhAnchorWidget *center = nullptr;
    QCheckBox *visible = nullptr, *handCursor = nullptr, *masking = nullptr;
    QLabel *maskingLabel = nullptr;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
};
