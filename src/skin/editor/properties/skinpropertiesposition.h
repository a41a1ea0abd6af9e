#pragma once
// The "Position" section: the id of the selected elements, their position
// and size in pixels, percent or CSS with the unit changes, the anchor,
// the aspect lock and the reset of a picture's size.

#include "skinpropertiessection.h"

class FhAnchorWidget;
class FhClickLabel;
class FhDoubleSpinBox;
class FhWarningIcon;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class ResetLabel;
class SkinElementResizable;

class SkinPropertiesPosition : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesPosition(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    void applyMask(quint64 mask) override;

    QLineEdit *elementId = nullptr;
    FhWarningIcon *idWarning = nullptr;
    ResetLabel *positionLabel = nullptr;
    QLabel *hotspotPositionNote = nullptr; // shown for hotspot templates only
    FhClickLabel *xLabel = nullptr, *yLabel = nullptr;
    FhDoubleSpinBox *posX = nullptr, *posY = nullptr, *width = nullptr, *height = nullptr;
    QLineEdit *posXCss = nullptr, *posYCss = nullptr, *widthCss = nullptr, *heightCss = nullptr;
    QComboBox *xUnit = nullptr, *yUnit = nullptr, *widthUnit = nullptr, *heightUnit = nullptr;
    FhAnchorWidget *anchor = nullptr;
    QPushButton *lockAspect = nullptr;
    QPushButton *resetSize = nullptr, *resetSizeHalf = nullptr;
    QList<QWidget *> sizeRowWidgets;
    QSpacerItem *sizeSpacer = nullptr;
    QGridLayout *positionGrid = nullptr;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void setVisibilityPositionDimensionFields();
    void setAspectRatioForModElement(SkinElementResizable *modifiedElement);
    void slotLockAspectRatio();
    void generateUniqueId();
    void slotUnitChanged();
    void unitChanged(QComboBox *combo);
    // The natural size of the selected pictures, or half of it.
    void resetImageSize();

    // The mask of the shown selection, whose size rows may be hidden.
    quint64 m_mask = 0;
};
