#pragma once
// Element kinds with a size of their own that are neither images nor boxes:
// the resizable base and the container, cloner, timer, video, code, vector
// image and Lottie kinds.

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinExternalFile;
class SkinLocalFile;

class SkinElementResizable : public SkinElement
{
public:
    explicit SkinElementResizable(SkinSPtr skin);
    // Copies every field but `aspectRatio`, which the copy starts at 0.
    SkinElementResizable(const SkinElementResizable &other);
    ~SkinElementResizable() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    float pixelWidth() const override;
    float pixelHeight() const override;
    float percentWidth() const override;
    float percentHeight() const override;

    // Stores a size in the width (height) unit; values of 5 or less are
    // ignored unless forced.
    void setWidth(float value, bool force = false);
    void setHeight(float value, bool force = false);
    // Stores a size given in pixels, converted into the element's unit.
    void setWidthPixels(int pixels);
    void setHeightPixels(int pixels);
    // Fits a drawing of aspect ratio `ratio` into `rectangle`, centred on
    // the element's bounding rectangle.
    void fitToAspectRatio(QRect &rectangle, double ratio) const;

    float width = 100; // in widthUnit
    QString widthCSS;
    int widthUnit = 0; // SkinUnit
    bool useWidthCSS = false;
    float height = 20; // in heightUnit
    QString heightCSS;
    int heightUnit = 0;
    float aspectRatio = 0; // kept while resizing with locked proportions; not stored
    bool useHeightCSS = false;
    int imageBorderRadius = 0;
    bool splitImageBorderRadius = false;
    QList<int> imageBorderRadiusSplitValues{-1, -1, -1, -1}; // one per corner
    bool mask = false;
};

// Groups its children; mouse events pass through it.
class SkinElementContainer : public SkinElementResizable
{
public:
    explicit SkinElementContainer(SkinSPtr skin);
    SkinElementContainer(const SkinElementContainer &other) = default;
    ~SkinElementContainer() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
};

// Repeats its child template once per node, table row, translation, hotspot
// or floor plan.
class SkinElementCloner : public SkinElementContainer
{
public:
    explicit SkinElementCloner(SkinSPtr skin);
    SkinElementCloner(const SkinElementCloner &other) = default;
    ~SkinElementCloner() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int clonerDirection = 0; // SkinClonerDirection "horizontal"
    bool clonerInvert = false;
    bool clonerCenter = false;
    bool clonerInvertOrder = false;
    bool clonerAutoSize = false;
    bool clonerTransition = false;
    double clonerTransitionTime = 1.0;
    float clonerRepeat = 1.0f;
    int clonerRepeatUnit = 2; // SkinUnit "rows"
    int clonerSource = 0;     // SkinClonerSource "nodes"
    QStringList clonerFilterTags;
    QString clonerFilterHsSkinId;
    QStringList clonerTableContent;
    bool clonerExpose = false;
    QString clonerExposeDescription;
    bool clonerInheritTags = true;
    bool clonerSkipEmpty = true;
    bool clonerScrollToView = true;
};

class SkinElementTimer : public SkinElementResizable
{
public:
    explicit SkinElementTimer(SkinSPtr skin);
    SkinElementTimer(const SkinElementTimer &other) = default;
    ~SkinElementTimer() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int timeout = 5000;  // ms
    int timerStart = 0;  // SkinTimerStart "loaded"
    int timerRepeat = 0; // SkinTimerRepeat "oneshot"
};

class SkinElementVideo : public SkinElementResizable
{
public:
    explicit SkinElementVideo(SkinSPtr skin);
    SkinElementVideo(const SkinElementVideo &other) = default;
    ~SkinElementVideo() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int videoType = 0; // SkinVideoType "file"
    QString fileOrUrl;
    QString videoId;
    QString posterFile;
    bool autoplay = true;
    bool videoControls = false;
    bool loop = false;
    bool muted = false;
    bool unloadOnHide = true;
};

// An element made of custom code; owns its file records.
class SkinElementCode : public SkinElementResizable
{
public:
    explicit SkinElementCode(SkinSPtr skin);
    // The copy owns new file records with copied content.
    SkinElementCode(const SkinElementCode &other);
    ~SkinElementCode() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The JSON text of the custom properties that the code's header comment
    // declares; empty when it declares none.
    QString propertiesJson() const;
    // Also true for code whose id begins with "_pre_".
    bool isNotInHtml5() const override;

    QString code;
    QString codeFile;
    bool codeFromFile = false;
    QVariantMap codeProps;
    QVariantMap codePropsTypes;
    QVariantMap codePropsDefaults;
    QList<SkinExternalFile *> codeExternalFiles;
    QList<SkinLocalFile *> codeLocalFiles;
};

// A vector image with one SVG document per state and their renderings.
class SkinElementSvg : public SkinElementResizable
{
public:
    explicit SkinElementSvg(SkinSPtr skin);
    SkinElementSvg(const SkinElementSvg &other) = default;
    ~SkinElementSvg() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // Renders the three drawings into the three previews at their natural size.
    void updateImages();

    bool firstFrame = false;
    QString altText;
    QString imageNormalSourceFile;
    QString imageOverSourceFile;
    QString imageActiveSourceFile;
    QByteArray svgNormal;
    QByteArray svgOver;
    QByteArray svgActive;
    QImage renderedNormal;
    QImage renderedOver;
    QImage renderedActive;
};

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
