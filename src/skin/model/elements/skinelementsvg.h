#pragma once
// The vector image element kind: normal, mouse-over and active drawings.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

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
