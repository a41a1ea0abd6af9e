#pragma once
// The image patches of a node's input ("patch" inside "input"). Owns the
// views of its patch items; remove-all detaches them without deleting.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaPatchItem;

class HlvConfigPanoramaPatch : public FhConfigNode
{
    Q_OBJECT
public:
    explicit HlvConfigPanoramaPatch(QDomNode node);
    ~HlvConfigPanoramaPatch() override;

    QList<HlvConfigPanoramaPatchItem *> &patchItems() { return m_patchItems; }
    const QList<HlvConfigPanoramaPatchItem *> &patchItems() const { return m_patchItems; }
    HlvConfigPanoramaPatchItem *addPatchItem();
    // Detaches every patch item; the views leave the list but are not deleted.
    void removeAllPatchItems();

private:
    QList<HlvConfigPanoramaPatchItem *> m_patchItems;
};
