/*
 * Turns the children of the output element into item views, choosing the class by tag name. The
 * constructor walks the children once in document order, and the destructor deletes whatever the
 * list holds by then.
 */
#include "hlvconfigpanoramaoutput.h"

#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputflash.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputqtvr.h"
#include "hlvconfigpanoramaoutputthumb.h"

HlvConfigPanoramaOutput::HlvConfigPanoramaOutput(QDomNode node)
    : FhConfigNode(node)
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Unrecognised children are skipped, so an index in m_items need not equal the position
        // among the child nodes.
        if (HlvConfigPanoramaOutputItem *item = createItem(n))
            m_items.append(item);
    }
}

HlvConfigPanoramaOutput::~HlvConfigPanoramaOutput()
{
    qDeleteAll(m_items);
}

HlvConfigPanoramaOutputItem *HlvConfigPanoramaOutput::createItem(const QDomNode &element)
{
    // The child walk also meets text and comment nodes, which are no output items.
    if (!element.isElement())
        return nullptr;
    const QString tag = element.nodeName();
    if (tag == QLatin1String("htmlcss"))
        return new HlvConfigPanoramaOutputHtmlCss(element);
    if (tag == QLatin1String("thumb"))
        return new HlvConfigPanoramaOutputThumb(element);
    if (tag == QLatin1String("animation"))
        return new HlvConfigPanoramaOutputAnimation(element);
    if (tag == QLatin1String("flash"))
        return new HlvConfigPanoramaOutputFlash(element);
    if (tag == QLatin1String("qtvr"))
        return new HlvConfigPanoramaOutputQtvr(element);
    return nullptr;
}
