#pragma once
// The Lottie animation element kind: the animation data and its playback settings.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinElementLottie : public SkinElementResizable
{
public:
    explicit SkinElementLottie(SkinSPtr skin);
    // Every field but the preview, which the copy starts without.
    SkinElementLottie(const SkinElementLottie &other);
    ~SkinElementLottie() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    QString lottieSourceFile;
    int lottieHoverAction = 0; // SkinLottieHoverAction "none"
    bool lottieAutoPlay = true;
    int lottieLoop = 1;
    QColor lottieBackground{0, 0, 0, 0};
    bool lottieBackwards = false;
    double lottieSpeed = 1.0;
    int lottieScaling = 1; // SkinScalingMode "min"
    int lottieAlignment = 0;
    QByteArray lottieData; // the animation's JSON file
    QImage lottiePreview;
};
