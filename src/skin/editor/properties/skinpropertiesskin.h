#pragma once
// The "Skin Settings", "Margins" and "Skin Notes" sections: the canvas,
// language and embedded stylesheet of the skin, its margins and notes,
// shown while nothing is selected.

#include "skinpropertiessection.h"

class FhLanguageSelector;
class FhTextEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

class SkinPropertiesSkin : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesSkin(SkinProperties *panel, QWidget *content);
    void showSkin(const SkinModel2SPtr &model);

    QSpinBox *canvasWidth = nullptr, *canvasHeight = nullptr, *canvasGrid = nullptr;
    QSpinBox *marginTop = nullptr, *marginBottom = nullptr, *marginLeft = nullptr, *marginRight = nullptr;
    FhLanguageSelector *language = nullptr;
    QLineEdit *embeddedStylesheet = nullptr;
    QPushButton *stylesheetEdit = nullptr;
    FhTextEdit *skinNotes = nullptr;

private:
    void slotPropertyModified();
};
