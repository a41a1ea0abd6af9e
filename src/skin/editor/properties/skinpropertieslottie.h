#pragma once
// The "Lottie Animation" section: the animation file with a preview frame
// rendered by the toolkit's Lottie player, and how the animation plays.

#include "fhskinimage.h"
#include "skinpropertiessection.h"

#include <QPointer>
#include <QQuickWidget>

class FhAnchorWidget;
class FhColorButton;
class FhDoubleSpinBox;
class FhInfoIcon;
class ImageLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

class SkinPropertiesLottie : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesLottie(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;
    bool toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames) override;

    ImageLabel *lottiePreview = nullptr;
    QToolButton *lottieChange = nullptr;
    QPushButton *lottiePick = nullptr, *lottieRefresh = nullptr;
    QComboBox *lottieHover = nullptr, *lottieScaling = nullptr;
    QCheckBox *lottieAutoPlay = nullptr, *lottieBackwards = nullptr;
    QLabel *lottieLoopLabel = nullptr;
    QSpinBox *lottieLoop = nullptr;
    FhInfoIcon *lottieLoopInfo = nullptr;
    FhDoubleSpinBox *lottieSpeed = nullptr;
    FhAnchorWidget *lottieAlignment = nullptr;
    FhColorButton *lottieBackground = nullptr;
    // The view of the latest chosen animation, rendered once it is ready.
    QPointer<QQuickWidget> lottieView;
    // The animation the user last chose, with its rendered first frame.
    FhSkinImage heldAnimation;

    // Takes the animation from a file, as a pick from the components toolbox does.
    void setLottieFromFilename(QString fn);

private:
    void changeLottie();
    void lottieStatusChanged(QQuickWidget::Status status);
    void slotLottieHoverChanged();
};
