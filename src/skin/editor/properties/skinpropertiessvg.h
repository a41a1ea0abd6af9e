#pragma once
// The "SVG Image" section: the drawings of the three states of an SVG
// element, converting to buttons, the first-frame flag and the alt text.

#include "fhskinimage.h"
#include "skinpropertiessection.h"

class ImageLabel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class SkinPropertiesSvg : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesSvg(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    bool toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames) override;
    // Holds the drawing of the file for the state of the button and shows it.
    void setImageFromFilename(QString fn, QWidget *senderButton);

    ImageLabel *svgPreview[3] = {};
    QToolButton *svgChange[3] = {}, *svgRemoveOver = nullptr, *svgRemovePressed = nullptr, *convertButtonSvg = nullptr;
    QPushButton *svgPick[3] = {};
    QPushButton *svgRefresh[3] = {};
    QCheckBox *svgFirstFrame = nullptr;
    QLineEdit *svgAltText = nullptr;
    // What the user last chose or removed per state: normal, over, pressed.
    FhSkinImage heldImages[3];

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void changeImage();
    void clearImage();
    void convertToButton();
};
