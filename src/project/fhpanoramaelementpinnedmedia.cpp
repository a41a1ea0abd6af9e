/*
 * Copies a pinned medium and moves it to and from its configuration item, with the media kind
 * deciding which settings take part. Videos, images and web elements also read and write click
 * settings and the video rectangle; for sounds these are left untouched. The alternative file
 * lists keep a fixed number of slots, empty ones included. The corners are not stored: they start
 * with a marker tilt, and each copy gets its own records.
 */
#include "fhpanoramaelementpinnedmedia.h"

#include "fhenumtables.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramasounditemvideorect.h"

namespace {
// Corners not yet computed by the editing view carry this tilt.
constexpr double UncomputedCornerTilt = -10000.0;
// Copied corners get this value too; the source's own fov is not carried over.
constexpr double CornerFov = 70.0;

// Fills the slots with empty strings, so that later code may assign by index without growing the
// list.
QStringList emptyAltFiles()
{
    return QStringList(FhPanoramaElementPinnedMedia::AltFileCount, QString());
}

bool hasClickSettings(int kind)
{
    return kind == SoundItemVideo || kind == SoundItemImage || kind == SoundItemWebElement;
}
} // namespace

FhPanoramaElementPinnedMedia::FhPanoramaElementPinnedMedia()
    : m_altFiles(emptyAltFiles()), m_urlSafeAltFiles(emptyAltFiles())
{
    for (int i = 0; i < 4; ++i)
        m_corners.append(FhPanoramaVertexSPtr::create(FhPanoramaVertex{0.0, UncomputedCornerTilt, CornerFov, 0.0}));
}

FhPanoramaElementPinnedMedia::FhPanoramaElementPinnedMedia(const FhPanoramaElementPinnedMedia &other)
    : FhPanoramaElementPinned(other)
{
    copyMediaFields(other);
    // The base copy leaves the corner list empty, so this loop yields exactly the other's corners,
    // as new records. Sharing the pointers would let an edit of one element move the other.
    for (const FhPanoramaVertexSPtr &c : other.m_corners)
        m_corners.append(FhPanoramaVertexSPtr::create(FhPanoramaVertex{c->pan, c->tilt, CornerFov, 0.0}));
}

FhPanoramaElementPinnedMedia::~FhPanoramaElementPinnedMedia() = default;

// Follows the current media kind, so the result can change after setMediaKind or a load; an
// unlisted kind gives PanoramaElementNone.
int FhPanoramaElementPinnedMedia::elementKind() const
{
    switch (m_mediaKind) {
    case SoundItemAudio: return PanoramaElementSound;
    case SoundItemImage: return PanoramaElementImage;
    case SoundItemVideo: return PanoramaElementVideo;
    case SoundItemWebElement: return PanoramaElementWebElement;
    default: return PanoramaElementNone;
    }
}

// Shared by the copy constructor and copyValues; a new media field belongs here as well as in load
// and save. Id, direction, lock and corners are left to the callers.
void FhPanoramaElementPinnedMedia::copyMediaFields(const FhPanoramaElementPinnedMedia &other)
{
    m_filename = other.m_filename;
    m_urlSafeFilename = other.m_urlSafeFilename;
    m_altFiles = other.m_altFiles;
    m_urlSafeAltFiles = other.m_urlSafeAltFiles;
    m_previewFile = other.m_previewFile;
    m_urlSafePreviewFile = other.m_urlSafePreviewFile;
    m_maskFile = other.m_maskFile;
    m_mediaKind = other.m_mediaKind;
    m_external = other.m_external;
    m_copyFile = other.m_copyFile;
    m_mode = other.m_mode;
    m_clickMode = other.m_clickMode;
    m_popBackMode = other.m_popBackMode;
    m_hidePinned = other.m_hidePinned;
    m_handCursor = other.m_handCursor;
    m_loop = other.m_loop;
    m_panSize = other.m_panSize;
    m_tiltSize = other.m_tiltSize;
    m_fieldSize = other.m_fieldSize;
    m_level = other.m_level;
    m_ambientLevel = other.m_ambientLevel;
    m_rotX = other.m_rotX;
    m_rotY = other.m_rotY;
    m_rotZ = other.m_rotZ;
    m_fov = other.m_fov;
    m_stretch = other.m_stretch;
    m_size = other.m_size;
    m_startMutedMobile = other.m_startMutedMobile;
    m_nodeChangeKeep = other.m_nodeChangeKeep;
    m_webContent = other.m_webContent;
}

void FhPanoramaElementPinnedMedia::copyValues(const FhPanoramaElementPinnedMedia &other)
{
    copyPinnedPart(other);
    copyMediaFields(other);
    // The editing view holds on to this element's corner records.
    const int n = int(qMin(m_corners.size(), other.m_corners.size()));
    // Only the common count is copied, because corners() lets callers resize either list: with 4
    // corners here and 2 there, the last two keep their values.
    for (int i = 0; i < n; ++i) {
        m_corners[i]->pan = other.m_corners.at(i)->pan;
        m_corners[i]->tilt = other.m_corners.at(i)->tilt;
    }
}

// All four conditions must hold. The comparison with -1 is exact, so a sound moved to pan -0.5 no
// longer counts, nor does a video with the same id.
bool FhPanoramaElementPinnedMedia::isBackgroundSound() const
{
    return m_mediaKind == SoundItemAudio && m_id == HlvConfigPanoramaSoundItem::BackgroundSoundId
        && m_pan == -1.0 && m_tilt == -1.0;
}

QString FhPanoramaElementPinnedMedia::altFileName(int i) const
{
    // value() returns an empty string for an index outside the list, so no check is needed.
    return m_altFiles.value(i);
}

QString FhPanoramaElementPinnedMedia::urlSafeAltFileName(int i) const
{
    return m_urlSafeAltFiles.value(i);
}

void FhPanoramaElementPinnedMedia::setUrlSafeAltFileName(int i, const QString &name)
{
    if (i >= 0 && i < m_urlSafeAltFiles.size())
        m_urlSafeAltFiles[i] = name;
}

void FhPanoramaElementPinnedMedia::loadFromConfig(HlvConfigPanoramaSoundItem *cfg)
{
    // Must be set before the click settings are read, since hasClickSettings goes by the new kind.
    m_mediaKind = cfg->itemType();
    m_locked = cfg->locked();
    loadDirection(cfg->position());
    m_filename = cfg->filename();
    m_urlSafeFilename = cfg->urlSafefilename();
    m_id = cfg->id();
    m_mode = cfg->mode();
    int keep = cfg->nodeChangeKeep();
    // -1 leaves the choice to the mode: mode 1 means keep, any other mode does not. So -1 with
    // mode 1 gives true, while 0 with mode 1 gives false. Saving writes 0 or 1, which makes the
    // choice explicit.
    if (keep == -1)
        keep = cfg->mode() == 1 ? 1 : 0;
    m_nodeChangeKeep = keep != 0;
    m_panSize = cfg->panSize();
    m_tiltSize = cfg->tiltSize();
    m_fieldSize = cfg->fieldSize();
    m_ambientLevel = cfg->ambientLevel();
    m_startMutedMobile = cfg->startMutedMobile();
    m_level = cfg->level();
    m_loop = cfg->loop();
    m_external = true;
    // Older files said "external" where newer ones say "copyfile".
    m_copyFile = cfg->getInt(QByteArrayLiteral("copyfile"), 1) != 0
        || cfg->getInt(QByteArrayLiteral("external"), 1) == 0;

    if (hasClickSettings(m_mediaKind)) {
        m_clickMode = cfg->clickMode();
        m_popBackMode = cfg->popBackMode();
        m_hidePinned = cfg->hidePinned();
        m_handCursor = cfg->handCursor();
        if (HlvConfigPanoramaSoundItemVideoRect *rect = cfg->videoRect()) {
            m_rotX = rect->rotX();
            m_rotY = rect->rotY();
            m_rotZ = rect->rotZ();
            m_fov = rect->fov();
            m_stretch = rect->stretch();
            const int w = rect->dimX();
            const int h = rect->dimY();
            // Keeps the size at least 1 by 1: a stored 0 by 200 becomes 1 by 200.
            m_size = QSize(w > 0 ? w : 1, h > 0 ? h : 1);
        }
    }

    // Reset first, because the loop skips empty entries and would otherwise leave names from an
    // earlier load.
    m_altFiles = emptyAltFiles();
    m_urlSafeAltFiles = emptyAltFiles();
    for (int i = 0; i < AltFileCount; ++i) {
        const QString alt = cfg->altFileName(i);
        if (!alt.isEmpty())
            m_altFiles[i] = alt;
        const QString safe = cfg->urlSafeAltFileName(i);
        if (!safe.isEmpty())
            m_urlSafeAltFiles[i] = safe;
    }

    m_previewFile = cfg->previewfile();
    m_maskFile = cfg->maskFile();
    m_urlSafePreviewFile = cfg->urlSafePreviewfile();
    m_webContent = cfg->webContent();
}

void FhPanoramaElementPinnedMedia::saveToConfig(HlvConfigPanoramaSoundItem *cfg) const
{
    cfg->setItemType(m_mediaKind);
    cfg->setId(m_id);
    cfg->setFilename(m_filename);
    cfg->setUrlSafefilename(m_urlSafeFilename);
    cfg->setMode(m_mode);
    cfg->setNodeChangeKeep(m_nodeChangeKeep ? 1 : 0);
    cfg->setLocked(m_locked);
    saveDirection(cfg->position());
    cfg->setPanSize(m_panSize);
    cfg->setTiltSize(m_tiltSize);
    cfg->setFieldSize(m_fieldSize);
    cfg->setAmbientLevel(m_ambientLevel);
    cfg->setStartMutedMobile(m_startMutedMobile);
    cfg->setLevel(m_level);
    cfg->setLoop(m_loop);
    cfg->setCopyfile(m_copyFile);
    if (hasClickSettings(m_mediaKind)) {
        cfg->setClickMode(m_clickMode);
        cfg->setPopBackMode(m_popBackMode);
        cfg->setHidePinned(m_hidePinned);
        cfg->setHandCursor(m_handCursor);
        if (HlvConfigPanoramaSoundItemVideoRect *rect = cfg->videoRect()) {
            rect->setRotX(m_rotX);
            rect->setRotY(m_rotY);
            rect->setRotZ(m_rotZ);
            rect->setFov(m_fov);
            rect->setStretch(m_stretch);
            rect->setDimX(m_size.width());
            rect->setDimY(m_size.height());
        }
    }
    // The names are added one after another rather than set by slot, so the old ones go first.
    // Empty slots are skipped: "a.mp4", empty and "c.mp4" make two added entries.
    cfg->removeAllAltFiles();
    for (int i = 0; i < AltFileCount; ++i) {
        if (!m_altFiles.value(i).isEmpty())
            cfg->addAltFile(m_altFiles.at(i));
        if (!m_urlSafeAltFiles.value(i).isEmpty())
            cfg->addUrlSafeAltFile(m_urlSafeAltFiles.at(i));
    }
    cfg->setPreviewfile(m_previewFile);
    cfg->setMaskFile(m_maskFile);
    cfg->setUrlSafePreviewfile(m_urlSafePreviewFile);
    cfg->setWebContent(m_webContent);
}
