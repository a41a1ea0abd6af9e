#pragma once
// A sound of a skin. Owned by the skin; its link to the skin is weak.
// Its stored form is the view HlvConfigSkinSound (views/).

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

class Skin;
class SkinZipArchive;
class HlvConfigSkinSound;

// A sound of the skin, owned by the skin; its skin link is weak.
class SkinSound
{
public:
    explicit SkinSound(SkinSPtr skin);
    SkinSound(const SkinSound &other) = default;
    SkinSound &operator=(const SkinSound &other) = default;
    virtual ~SkinSound();

    // Writes the keys; with an archive the bytes go in as "snd_<index>.mp3".
    void save(HlvConfigSkinSound *node, SkinZipArchive *archive, int index) const;

    QString id;
    float level = 1.0f;
    int frame = 0;
    int loop = -1;
    QWeakPointer<Skin> skin;
    QByteArray data; // the sound file's bytes
};
