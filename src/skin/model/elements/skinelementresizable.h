#pragma once
// The base of element kinds with a size of their own (boxes, images,
// containers, cloners, timers, videos, code, vector images, Lottie).

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinElement;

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
