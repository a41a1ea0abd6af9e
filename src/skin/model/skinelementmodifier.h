#pragma once
// A modifier of a skin element: a property that follows the view. Owned by its element.
// Its stored form is the view HlvConfigSkinElementModifier (views/).

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElement;
class HlvConfigSkinElementModifier;

class SkinElementModifier;
using SkinElementModifierSPtr = QSharedPointer<SkinElementModifier>;

// A continuous link from a viewer quantity to an element property.
class SkinElementModifier
{
public:
    explicit SkinElementModifier(SkinElementSPtr element);

    void save(HlvConfigSkinElementModifier *node) const;
    void load(HlvConfigSkinElementModifier *node);

    int modifierType = 0;   // SkinModifierType; 0 is never stored
    int modifierSource = 0; // SkinModifierSource
    float offset = 0;
    float factor = 1.0f;
    QWeakPointer<SkinElement> element;
};
