#pragma once
// One sub-colour of a named skin colour.
// Its stored form is the view HlvConfigSkinExternalizedSubColor (views/).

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

class SkinExternalizedSubColor
{
public:
    QColor color;
    int colorCategory = 0; // SkinColorCategory; 0 the master colour
    QStringList skinElements;
};
