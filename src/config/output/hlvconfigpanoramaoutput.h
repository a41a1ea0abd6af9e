#pragma once
// The output element of the master node: the list of output items in document
// order. The list owns its item views; the project controller's commands add,
// remove and replace items in it.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaOutputItem;

class HlvConfigPanoramaOutput : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(googleAccountId, setGoogleAccountId, "googleaccountid", "")
    HLV_PROPERTY_STRING(placeIdCache, setPlaceIdCache, "placeidcache", "")
public:
    explicit HlvConfigPanoramaOutput(QDomNode node);
    ~HlvConfigPanoramaOutput() override;

    QList<HlvConfigPanoramaOutputItem *> &items() { return m_items; }
    const QList<HlvConfigPanoramaOutputItem *> &items() const { return m_items; }

    // The output view of the element's kind ("htmlcss", "thumb", "animation",
    // "flash", "qtvr"), with no parent; null for any other element.
    static HlvConfigPanoramaOutputItem *createItem(const QDomNode &element);

private:
    QList<HlvConfigPanoramaOutputItem *> m_items;
};
