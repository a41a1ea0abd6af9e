/*
 * Copies a patch's values between elements, moves them to and from its configuration item, and
 * builds two texts from the viewing direction. Copying, loading and saving handle the same twelve
 * fields, so a new field has to be added to all three.
 */
#include "fhpanoramaelementpatch.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramapatchitem.h"

FhPanoramaElementPatch::FhPanoramaElementPatch() = default;

// The base is default-constructed because a QObject cannot be copied; only the patch's own fields
// are taken over.
FhPanoramaElementPatch::FhPanoramaElementPatch(const FhPanoramaElementPatch &other)
    : FhPanoramaElement()
{
    copyValues(other);
}

FhPanoramaElementPatch::~FhPanoramaElementPatch() = default;

int FhPanoramaElementPatch::elementKind() const
{
    return PanoramaElementPatch;
}

void FhPanoramaElementPatch::copyValues(const FhPanoramaElementPatch &other)
{
    m_pan = other.m_pan;
    m_tilt = other.m_tilt;
    m_fov = other.m_fov;
    m_roll = other.m_roll;
    m_aspectRatio = other.m_aspectRatio;
    m_applyAfterLevelling = other.m_applyAfterLevelling;
    m_locked = other.m_locked;
    m_quality = other.m_quality;
    m_filename = other.m_filename;
    m_blurIntensity = other.m_blurIntensity;
    m_patchKind = other.m_patchKind;
    m_lastModified = other.m_lastModified;
}

void FhPanoramaElementPatch::loadFromConfig(HlvConfigPanoramaPatchItem *cfg)
{
    m_pan = cfg->pan();
    m_tilt = cfg->tilt();
    m_fov = cfg->fov();
    m_roll = cfg->roll();
    m_aspectRatio = cfg->aspectRatio();
    m_applyAfterLevelling = cfg->applyAfterLevelling();
    m_locked = cfg->locked();
    m_quality = cfg->quality();
    m_filename = cfg->filename();
    m_patchKind = getEnumProperty(*cfg, QByteArrayLiteral("type"), FhEnumTable::PatchItemType,
                                  QStringLiteral("image"), PatchItemImage);
    m_blurIntensity = cfg->blurIntensity();
    m_lastModified = cfg->lastModified();
}

void FhPanoramaElementPatch::saveToConfig(HlvConfigPanoramaPatchItem *cfg) const
{
    cfg->setPan(m_pan);
    cfg->setTilt(m_tilt);
    cfg->setFov(m_fov);
    cfg->setRoll(m_roll);
    cfg->setAspectRatio(m_aspectRatio);
    cfg->setApplyAfterLevelling(m_applyAfterLevelling);
    cfg->setLocked(m_locked);
    cfg->setQuality(m_quality);
    cfg->setFilename(m_filename);
    setEnumProperty(*cfg, QByteArrayLiteral("type"), FhEnumTable::PatchItemType, m_patchKind);
    cfg->setBlurIntensity(m_blurIntensity);
    cfg->setLastModified(m_lastModified);
}

void FhPanoramaElementPatch::expandPositionPlaceholder()
{
    QString suffix = QStringLiteral("_p%1_t%2_r%3_f%4").arg(m_pan).arg(m_tilt).arg(m_roll).arg(m_fov);
    // Done on the suffix before it is inserted, so the dot of the file extension survives: pan
    // 12.5, tilt -3, roll 0 and fov 90 turn "a$c.jpg" into "a_p12_5_t-3_r0_f90.jpg".
    suffix.replace(QLatin1Char('.'), QLatin1Char('_'));
    suffix.replace(QLatin1Char(','), QLatin1Char('_'));
    // Once expanded, the name no longer follows changes of direction, so the direction must be
    // final by now.
    m_filename.replace(QStringLiteral("$c"), suffix);
}

// Keeps the decimal points, unlike the file name suffix: the same view gives "12.5_-3_0_90".
// Patches that differ only in aspect ratio or kind share a key.
QString FhPanoramaElementPatch::viewKey() const
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(m_pan, 0, 'g', -1)
        .arg(m_tilt, 0, 'g', -1)
        .arg(m_roll, 0, 'g', -1)
        .arg(m_fov, 0, 'g', -1);
}
