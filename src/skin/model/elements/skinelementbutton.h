#pragma once
// The button element kind: normal, mouse-over and active pictures.

#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <functional>

class HlvConfigSkinElement;
class SkinZipArchive;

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
