#pragma once
// Seek bars of videos and sounds: the bar draws the played and the loaded
// parts of its media as a gradient on its own background, with an optional
// round playhead, and seeks where it is clicked, touched or dragged. It binds
// to its media by id at run time (a media node the player knows, else one of
// the player's buffer-source sounds) and rebinds after every node change.

#include "jsskinelementrectangle.h"

class SkinElementSeekbar;

class JsSkinElementSeekbar : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList elementProperties() const override;
    QStringList isActiveCode() const override;
    void eventHandlerCode() override;
    void activeChangeCode() override;

private:
    const SkinElementSeekbar *seekbar() const;
    // The playhead's side: the larger of its size and the bar's height.
    double playheadSide() const;
    // Half the playhead's side, rounded half up.
    int playheadHalf() const;
    // The playhead's left when the bar is at its start.
    int playheadRest() const;
    int radius() const;
    QStringList seekCode() const;
    QStringList connectCode() const;
    QStringList updatePlaybackCode() const;
    QStringList playheadStyleCode() const;
};
