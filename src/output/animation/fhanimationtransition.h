#pragma once
// FhAnimationTransition: draws the incoming view of an animation transition
// over the outgoing one (cross dissolve, dip to colour, iris, wipes) at a
// progress from 0 to 1. Stateless; the images belong to the caller.

#include "fhimage.h"

#include <QColor>
#include <QImage>

class QPainter;
class HlvConfigPanoramaOutputTransition;

class FhAnimationTransition
{
public:
    struct Settings
    {
        int type = 1;          // TransitionType code
        QColor color = QColor(0, 0, 0, 255);
        int softEdge = 0;      // pixels
        int randomWipe = 0;    // 1 to 4: direction of "wiperandom"
    };

    static Settings settingsOf(const HlvConfigPanoramaOutputTransition *transition, int randomWipe);

    // frame becomes incoming drawn over outgoing, at the depth of outgoing.
    static void blendTransition(const Settings &settings, FhImageSPtr incoming, FhImageSPtr outgoing, double p,
                                FhImageSPtr frame);
    // The same on 8-bit images: outgoing is drawn on in place.
    static void blend(const Settings &settings, const QImage &incoming, QImage &outgoing, double p);

    // Each rewrites the alpha of every pixel of incoming, draws it over the
    // painter's image and ends the painter.
    static void irisRectangle(double p, QPainter *painter, QImage *incoming, int softEdge);
    static void irisRound(double p, QPainter *painter, QImage *incoming, int softEdge);
    static void wipeLeftRight(double p, QPainter *painter, QImage *incoming, int softEdge);
    static void wipeRightLeft(double p, QPainter *painter, QImage *incoming, int softEdge);
    static void wipeTopBottom(double p, QPainter *painter, QImage *incoming, int softEdge);
    static void wipeBottomTop(double p, QPainter *painter, QImage *incoming, int softEdge);
};
