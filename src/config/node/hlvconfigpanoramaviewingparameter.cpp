/*
 * Holds the view limits and projections of a node, with four child views that are built together
 * and cleared together. The constructor and destructor use the same build and clear methods that
 * are open to callers, so a rebuild means clearing first and then building. Projections are
 * converted between number and keyword through the shared projection table, each getter with its
 * own fallback.
 */
#include "hlvconfigpanoramaviewingparameter.h"

#include "fhenumtables.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigviewlist.h"

using namespace HlvConfigViewList;

HlvConfigPanoramaViewingparameter::HlvConfigPanoramaViewingparameter(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigPanoramaViewingparameter::buildChildren();
}

HlvConfigPanoramaViewingparameter::~HlvConfigPanoramaViewingparameter()
{
    HlvConfigPanoramaViewingparameter::clearChildren();
}

int HlvConfigPanoramaViewingparameter::projection() const
{
    return getEnumProperty(*this, QByteArrayLiteral("projection"), FhEnumTable::Projection,
                           QStringLiteral("rectilinear"), ProjectionRectilinear);
}

void HlvConfigPanoramaViewingparameter::setProjection(int value)
{
    setEnumProperty(*this, QByteArrayLiteral("projection"), FhEnumTable::Projection, value);
}

int HlvConfigPanoramaViewingparameter::flyInProjection() const
{
    // "stereographic" is no keyword of the table (it has "stereo"), so a
    // missing element reads the fallback.
    return getEnumProperty(*this, QByteArrayLiteral("flyinprojection"), FhEnumTable::Projection,
                           QStringLiteral("stereographic"), ProjectionStereo);
}

void HlvConfigPanoramaViewingparameter::setFlyInProjection(int value)
{
    setEnumProperty(*this, QByteArrayLiteral("flyinprojection"), FhEnumTable::Projection, value);
}

void HlvConfigPanoramaViewingparameter::clearChildren()
{
    // Each pointer is nulled after the delete, so the accessors return null until the next build
    // and a repeated clear does nothing.
    delete m_pan;
    m_pan = nullptr;
    delete m_tilt;
    m_tilt = nullptr;
    delete m_fov;
    m_fov = nullptr;
    delete m_flyInStart;
    m_flyInStart = nullptr;
}

void HlvConfigPanoramaViewingparameter::buildChildren()
{
    m_pan = fixedChild<HlvConfigMinMaxDefault>(this, "pan");
    // Pan and tilt share one class, so the numbers that tell them apart are passed in here on
    // every build.
    m_pan->setDefaults(0.0, 360.0, 0.0);
    m_tilt = fixedChild<HlvConfigMinMaxDefault>(this, "tilt");
    m_tilt->setDefaults(-90.0, 90.0, 0.0);
    m_fov = fixedChild<HlvConfigFovMinMaxDefault>(this, "fov");
    m_fov->setDefaults(5.0, 140.0, 100.0);
    // Needs no setDefaults() call, as its class declares its own fallback values.
    m_flyInStart = fixedChild<HlvConfigPanoramaPositionFlyIn>(this, "flyinstart");
}
