/*
 * Builds the one autorotation child view when the output is constructed and deletes it on
 * destruction. In between, clearChildren must run before another buildChildren, which overwrites
 * the pointer without deleting.
 */
#include "hlvconfigpanoramaoutputqtvr.h"

HlvConfigPanoramaOutputQtvr::HlvConfigPanoramaOutputQtvr(QDomNode node)
    : HlvConfigPanoramaOutputPlayer(node)
{
    HlvConfigPanoramaOutputQtvr::buildChildren();
}

HlvConfigPanoramaOutputQtvr::~HlvConfigPanoramaOutputQtvr()
{
    HlvConfigPanoramaOutputQtvr::clearChildren();
}

void HlvConfigPanoramaOutputQtvr::clearChildren()
{
    delete m_autorotate;
    m_autorotate = nullptr;
}

void HlvConfigPanoramaOutputQtvr::buildChildren()
{
    // No QObject parent: the output alone deletes it.
    m_autorotate = new HlvConfigPanoramaOutputQtvrAutorotate(child(QByteArrayLiteral("autorotate")));
}
