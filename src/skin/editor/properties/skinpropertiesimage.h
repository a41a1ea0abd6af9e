#pragma once
// The "Image" section: the pictures of image elements and buttons chosen
// from files or the components toolbox, and how they are written out.

#include "fhskinimage.h"
#include "skinpropertiessection.h"

class ImageLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

class SkinPropertiesImage : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesImage(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    void applyMask(quint64 mask) override;
    bool toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames) override;
    // Holds the picture of the file for the state of the button and shows it.
    void setImageFromFilename(QString fn, QWidget *senderButton);

    QLabel *imageNormalLabel = nullptr, *imageOverLabel = nullptr, *imagePressedLabel = nullptr;
    ImageLabel *imageNormal = nullptr, *imageOver = nullptr, *imagePressed = nullptr;
    QToolButton *imageChange[3] = {}, *imageRemoveOver = nullptr, *imageRemovePressed = nullptr,
                *convertButtonImage = nullptr;
    QPushButton *imagePick[3] = {};
    QPushButton *imageRefresh[3] = {};
    QComboBox *imageFormat = nullptr;
    QSpinBox *imageQuality = nullptr;
    QSlider *imageQualitySlider = nullptr;
    QLabel *imageQualityLabel = nullptr, *imageQualityLow = nullptr, *imageQualityHigh = nullptr;
    QLineEdit *imageAltText = nullptr;
    QCheckBox *imageLazyLoading = nullptr;
    QList<QWidget *> imageRows[4]; // normal, over, pressed, convert
    // What the user last chose or removed per state: normal, over, pressed.
    FhSkinImage heldImages[3];

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void changeImage();
    void clearImage();
    void convertToButton();
    static void loadImageFile(QString fn, QImage &img);
};
