#pragma once
// The image element kind, the base of buttons and node images. Each element
// owns its image records; copies get records of their own.

#include "fhskinimage.h"
#include "skinelementresizable.h"
#include "skinnodepreview.h"
#include "skinnodepreviewrequest.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <functional>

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
