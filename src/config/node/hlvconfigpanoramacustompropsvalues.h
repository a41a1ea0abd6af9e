#pragma once
// The custom property values of a node's user data or of a hotspot
// ("customprops"). Owns the views of its values; a removed value goes to the
// caller.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaCustomPropValue;

class HlvConfigPanoramaCustomPropsValues : public FhConfigNode
{
    Q_OBJECT
public:
    explicit HlvConfigPanoramaCustomPropsValues(QDomNode node);
    ~HlvConfigPanoramaCustomPropsValues() override;

    QList<HlvConfigPanoramaCustomPropValue *> &values() { return m_values; }
    const QList<HlvConfigPanoramaCustomPropValue *> &values() const { return m_values; }
    HlvConfigPanoramaCustomPropValue *addValue();
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeValue(HlvConfigPanoramaCustomPropValue *value);
    // The first value whose variable name equals name exactly; null when none.
    HlvConfigPanoramaCustomPropValue *valueByName(const QString &name) const;

private:
    QList<HlvConfigPanoramaCustomPropValue *> m_values;
};
