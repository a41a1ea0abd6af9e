/*
 * Describes a panorama in one line, joined from a view part and an image part.
 */
#include "qtpanoatom.h"

#include "qtnumber.h"
#include "qtfourcc.h"

QTPanoAtom::QTPanoAtom(quint32 type)
    : QTAtomQT(type, 104)
{
}

QString QTPanoAtom::describe() const
{
    // One arg() call with all values fills the markers in a single pass, so a percent sign in an
    // inserted text is not taken for a marker.
    const QString view = QStringLiteral("PDAT: Pan:(%1 (%2,%3)) Tilt:(%4 (%5,%6)) Fov:(%7 (%8,%9))")
                             .arg(qtNumber(defaultPan()), qtNumber(minimumPan()), qtNumber(maximumPan()),
                                  qtNumber(defaultTilt()), qtNumber(minimumTilt()), qtNumber(maximumTilt()),
                                  qtNumber(defaultFov()), qtNumber(minimumFov()), qtNumber(maximumFov()));
    // The pair after "ref:" is the image index, then the hotspot index.
    const QString image = QStringLiteral(" Image (%1,%2) [%3,%4] PanoType: %5 ref:%6/%7")
                              .arg(QString::number(imageSizeX()), QString::number(imageSizeY()),
                                   QString::number(imageFramesX()), QString::number(imageFramesY()), panoTypeText(),
                                   QString::number(imageRefIndex()), QString::number(hotspotRefIndex()));
    return view + image;
}

QString QTPanoAtom::panoTypeText() const
{
    return fourCCText(panoType());
}
