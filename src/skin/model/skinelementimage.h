#pragma once
// Bitmap element kinds: images, buttons (normal, mouse-over and active
// pictures) and node images (a preview of a tour node). Each element owns
// its image records; copies get records of their own.

#include "skinelementresizable.h"
#include "skinrecords.h"

#include <QDateTime>
#include <QMap>

class SkinElementImage : public SkinElementResizable
{
public:
    explicit SkinElementImage(SkinSPtr skin);
    // The copy's single image is a new record holding the source's first image.
    SkinElementImage(const SkinElementImage &other);
    // An image made from any sized element: the element and size fields are
    // taken over, the image fields start as in a new image.
    explicit SkinElementImage(const SkinElementResizable &sized);
    ~SkinElementImage() override;
    int kind() const override;

    bool firstFrame = false;
    int imageFormat = 0;
    int quality = 90;
    QString altText;
    bool lazyLoading = false;
    QList<FhSkinImageSPtr> images; // normal (and for buttons over, active)

protected:
    // A new record holding a copy of `source` (an empty one for null).
    static FhSkinImageSPtr copyImage(const FhSkinImageSPtr &source);
};

class SkinElementButton : public SkinElementImage
{
public:
    explicit SkinElementButton(SkinSPtr skin);
    SkinElementButton(const SkinElementButton &other);
    // Converting an image keeps its picture as the normal state.
    explicit SkinElementButton(const SkinElementImage &image);
    // Converting a vector image keeps element and size fields only; the
    // editor's conversion command renders the drawings into the images.
    explicit SkinElementButton(const SkinElementSvg &svg);
    ~SkinElementButton() override;
    int kind() const override;
};

class SkinElementNodeImage : public SkinElementImage
{
public:
    explicit SkinElementNodeImage(SkinSPtr skin);
    // Every field but the thumbnail cache, which the copy starts empty.
    SkinElementNodeImage(const SkinElementNodeImage &other);
    ~SkinElementNodeImage() override;
    int kind() const override;

    // Path of the built-in picture a new node image shows.
    static QString placeholderPath();

    QString nodeImageNodeId;
    int nodeImageThumbnailType = 6;
    int nodeImageView = 0; // SkinNodeImageView "default"
    float nodeImagePan = 0;
    float nodeImageTilt = 0;
    float nodeImageRoll = 0;
    float nodeImageFov = 70;
    QDateTime timestamp;
    QMap<QString, QByteArray> thumbnailCache; // node id to encoded thumbnail; never stored
};
