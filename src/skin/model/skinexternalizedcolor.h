#pragma once
// A named colour of a skin, with its sub-colours. Owned by the skin through a
// plain pointer.
// Its stored form is the view HlvConfigSkinExternalizedColor (views/).

#include "skinelement.h"
#include "skinexternalizedsubcolor.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class HlvConfigSkinExternalizedColor;

// A named colour shared by several elements; owns its sub-colours.
class SkinExternalizedColor
{
public:
    SkinExternalizedColor() = default;
    SkinExternalizedColor(const SkinExternalizedColor &other);
    SkinExternalizedColor &operator=(const SkinExternalizedColor &) = delete;
    ~SkinExternalizedColor();

    void save(HlvConfigSkinExternalizedColor *node) const;
    void load(HlvConfigSkinExternalizedColor *node);

    QString title;
    bool withAlpha = false;
    QList<SkinExternalizedSubColor *> subColors;
};
