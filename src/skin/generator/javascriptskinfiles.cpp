// Files that element emitters hand to the generator: SVG images with their
// PNG renderings, plain or gzip-compressed.

#include "javascriptskin.h"
#include "javascriptskinbase.h"

#include "fhimageencoding.h"
#include "jsgzip.h"
#include "skinfunctions.h"

void JavaScriptSkin::addSvgImage(const QString &name, const QByteArray &data, const QSize &size)
{
    QByteArray svg = gzipDecompress(data);
    const QByteArray png = qimageToPngData(renderSvgImage(svg, size));
    QString pngName = name;
    pngName.replace(QLatin1String(".svgz"), QLatin1String(".png"));
    pngName.replace(QLatin1String(".svg"), QLatin1String(".png"));
    addFile(pngName, png);
    if (svgToPng)
        return;
    if (svgCompress)
        svg = gzipCompress(svg);
    addFile(name, svg);
}

void JavaScriptSkinBase::addSvgImage(const QString &name, const QByteArray &data, const QSize &size)
{
    if (owner)
        owner->addSvgImage(name, data, size);
}

QString JavaScriptSkinBase::outputFolder() const
{
    return owner ? owner->outputFolder : QString();
}
