#pragma once
// The "Scroll Area" section: the inner size of scroll areas with its units,
// the alignment of their content and the look of their scroll bars.

#include "skinpropertiessection.h"

class FhAnchorWidget;
class FhColorButton;
class FhDoubleSpinBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class SkinPropertiesScrollArea : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesScrollArea(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhDoubleSpinBox *scrollInnerWidth = nullptr, *scrollInnerHeight = nullptr;
    QLineEdit *scrollInnerWidthCss = nullptr, *scrollInnerHeightCss = nullptr;
    QComboBox *scrollInnerWidthUnit = nullptr, *scrollInnerHeightUnit = nullptr;
    FhAnchorWidget *scrollAlignment = nullptr;
    QComboBox *scrollHorizontal = nullptr, *scrollVertical = nullptr;
    FhColorButton *scrollForeground = nullptr, *scrollBackground = nullptr, *scrollCorner = nullptr;
    QSpinBox *scrollbarWidth = nullptr;

private:
    void scrollUnitChanged(QComboBox *combo);
};
