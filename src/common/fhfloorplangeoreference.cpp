#include "fhfloorplangeoreference.h"

#include "fhgeometry.h"
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

FhGeoPosition FhFloorplanGeoReference::centre() const
{
    return FhGeoPosition(latitude.toDouble(), longitude.toDouble(), FhGeoPosition::unknownAltitude);
}
