/*
 * Works out the HTML page's file name, either stored or derived from the output's configuration
 * name.
 */
#include "hlvconfigpanoramaoutputhtml.h"

#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigviewlist.h"
#include <algorithm>

HlvConfigPanoramaOutputHtml::HlvConfigPanoramaOutputHtml(QDomNode node)
    : FhConfigNode(node)
{
}

bool HlvConfigPanoramaOutputHtml::isFilenameStored() const
{
    // Presence of the element decides, so an empty filename element still counts as stored.
    return !element().firstChildElement(QStringLiteral("filename")).isNull();
}

QString HlvConfigPanoramaOutputHtml::filename() const
{
    if (isFilenameStored())
        return FhConfigNode::getString(QByteArrayLiteral("filename"), QString::fromLatin1(defaultFilename));
    // The parent is the output's element, whose own filename names the configuration.
    const QString configuration = node().parentNode().firstChildElement(QStringLiteral("filename")).text();
    if (configuration.isEmpty())
        return QString::fromLatin1(defaultFilename);
    // Slashes of either kind, as the stored names have them.
    const qsizetype slash = std::max(configuration.lastIndexOf(QLatin1Char('/')), configuration.lastIndexOf(QLatin1Char('\\')));
    // "tour/pano.xml" gives "tour/index.html"; without a slash, -1 + 1 keeps nothing and leaves
    // "index.html".
    return configuration.left(slash + 1) + QLatin1String(pageName);
}

HlvConfigPanoramaOutputHtml::~HlvConfigPanoramaOutputHtml() = default;
