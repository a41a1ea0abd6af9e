/*
 * Holds a video element's settings as plain public fields, which save() and load() carry to and
 * from the skin file.
 */
#pragma once
// The video element kind: a file or a video service, with its playback settings.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinElementVideo : public SkinElementResizable
{
public:
    explicit SkinElementVideo(SkinSPtr skin);
    // Memberwise, so a new field is copied without a change here, while save() and load() each
    // need a line for it.
    SkinElementVideo(const SkinElementVideo &other) = default;
    ~SkinElementVideo() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int videoType = 0; // SkinVideoType "file"
    QString fileOrUrl;
    QString videoId;
    QString posterFile;
    bool autoplay = true;
    bool videoControls = false;
    bool loop = false;
    bool muted = false;
    bool unloadOnHide = true;
};
