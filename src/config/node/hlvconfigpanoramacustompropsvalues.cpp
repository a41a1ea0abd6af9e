/*
 * Fills m_values from the matching child elements at construction; adding, removing and looking up
 * then work on that one list.
 */
#include "hlvconfigpanoramacustompropsvalues.h"

#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

namespace {
const char *const ValueTag = "custompropvalue";
}

HlvConfigPanoramaCustomPropsValues::HlvConfigPanoramaCustomPropsValues(QDomNode node)
    : FhConfigNode(node)
{
    collect(this, ValueTag, m_values);
}

HlvConfigPanoramaCustomPropsValues::~HlvConfigPanoramaCustomPropsValues()
{
    // The list still holds the deleted pointers after this, which is fine only because it is
    // destroyed right afterwards.
    qDeleteAll(m_values);
}

HlvConfigPanoramaCustomPropValue *HlvConfigPanoramaCustomPropsValues::addValue()
{
    return add(this, ValueTag, m_values);
}

void HlvConfigPanoramaCustomPropsValues::removeValue(HlvConfigPanoramaCustomPropValue *value)
{
    remove(this, m_values, value);
}

HlvConfigPanoramaCustomPropValue *HlvConfigPanoramaCustomPropsValues::valueByName(const QString &name) const
{
    return findByText(m_values, "variablename", QString(), name);
}
