#pragma once
// Bitmap element kinds: images, buttons (normal, mouse-over and active
// pictures) and node images (a preview of a tour node). Each element owns
// its image records; copies get records of their own.

#include "skinelementresizable.h"
#include "skinrecords.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <functional>

// What a node image asks of the project to render its preview.
struct SkinNodePreviewRequest {
    QString nodeId;
    int thumbnailType = 0;
    int width = 0;  // whole pixels
    int height = 0;
    bool useDefaultView = true; // the node's own default view replaces the angles
    float pan = 0;
    float tilt = 0;
    float roll = 0;
    float fov = 70;
};

struct SkinNodePreview {
    enum Status {
        NoProject,   // the owner is no project: the preview stays null
        NoNodeImage, // no such node, or the node has no image: the built-in picture
        Rendered,
    };
    Status status = NoProject;
    QImage image;
};

using SkinNodePreviewRenderer = std::function<SkinNodePreview(QObject *owner, const SkinNodePreviewRequest &)>;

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
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
    // With `precise`, a transparent pixel of the normal image is no hit.
    bool hitTest(int x, int y, bool precise, SkinElementSPtr scope) const override;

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
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
};

class SkinElementNodeImage : public SkinElementImage
{
public:
    explicit SkinElementNodeImage(SkinSPtr skin);
    // Every field but the thumbnail cache, which the copy starts empty.
    SkinElementNodeImage(const SkinElementNodeImage &other);
    ~SkinElementNodeImage() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // Path of the built-in picture a new node image shows.
    static QString placeholderPath();
    // The built-in picture itself (decoded once).
    static QImage placeholderImage();

    // Renders the node into the normal image (a PNG to be), or shows the
    // built-in picture when there is no node id, no such node or no node
    // image; without a project the image is null. Empties the cache.
    void updatePreview();

    // Replaces the project lookup of SkinProjectNodePreview (tools and tests
    // install their own); an empty function restores it. The renderer gets
    // the skin's owner, which may be anything but is never null.
    static void setPreviewRenderer(SkinNodePreviewRenderer renderer);

    QString nodeImageNodeId;
    int nodeImageThumbnailType = 6;
    int nodeImageView = 0; // SkinNodeImageView "default"
    float nodeImagePan = 0;
    float nodeImageTilt = 0;
    float nodeImageRoll = 0;
    float nodeImageFov = 70;
    QDateTime timestamp;
    QMap<QString, QByteArray> thumbnailCache; // node id to encoded thumbnail; never stored
    // Node id to the digest of the record the cached thumbnail was made
    // from: an entry counts only while its node's record is the same.
    QMap<QString, QByteArray> thumbnailRecords;
};
