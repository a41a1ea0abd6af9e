#pragma once
// A local file of a skin: a file packed into the skin archive. Owned by the
// skin through a plain pointer.
// Its stored form is the view HlvConfigSkinLocalFile (views/).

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

class SkinZipArchive;
class HlvConfigSkinLocalFile;

class SkinLocalFile
{
public:
    // With an archive the bytes become an entry "__cb_<count>.<suffix>";
    // without one they are stored as base64 text.
    void save(HlvConfigSkinLocalFile *node, SkinZipArchive *archive) const;
    void load(HlvConfigSkinLocalFile *node, SkinZipArchive *archive);
    // Writes the bytes into `folder` under `fileName` (subfolders created).
    // A name that would leave the folder is refused: returns the path
    // written, or an empty text (with `error` set) when nothing was written.
    QString saveToFolder(const QString &folder, QString *error = nullptr) const;

    QString fileName;
    QByteArray data;
};
