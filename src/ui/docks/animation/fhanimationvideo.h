#pragma once
// FhAnimationVideo: what playback needs of the node's video panorama. The
// default reaches the editor view (its video time and whether a video is
// there and loaded); a media back end or a test puts its own in place.

#include <QtGlobal>

class FhAnimationVideo
{
public:
    virtual ~FhAnimationVideo() = default;
    virtual bool hasVideo() const = 0;
    virtual bool isLoaded() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual qint64 durationMs() const = 0;
    // Keeps the time and seeks a loaded video there.
    virtual void setTime(double seconds) = 0;
};
