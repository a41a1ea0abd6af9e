#pragma once
// The timer element kind: a group that is active for a time after it starts.

#include "skinelement.h"
#include "skinelementresizable.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

class SkinElementTimer : public SkinElementResizable
{
public:
    explicit SkinElementTimer(SkinSPtr skin);
    SkinElementTimer(const SkinElementTimer &other) = default;
    ~SkinElementTimer() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    int timeout = 5000;  // ms
    int timerStart = 0;  // SkinTimerStart "loaded"
    int timerRepeat = 0; // SkinTimerRepeat "oneshot"
};
