#pragma once
// The node image element kind: a preview of a tour node, rendered by the
// project's renderer.

#include "skinelementimage.h"
#include "skinelementresizable.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <functional>

class HlvConfigSkinElement;
class SkinZipArchive;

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
