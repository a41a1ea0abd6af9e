#pragma once
// An external file of a skin: a file the output copies beside the skin.
// Owned by the skin through a plain pointer.
// Its stored form is the view HlvConfigSkinExternalFile (views/).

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

class HlvConfigSkinExternalFile;

class SkinExternalFile
{
public:
    void save(HlvConfigSkinExternalFile *node) const;
    void load(HlvConfigSkinExternalFile *node);

    int fileType = 0; // SkinExternalFileType: 0 script, 1 stylesheet
    QString url;
};
