/*
 * Holds what describes one medium of any kind in a single class: files, playback, click behaviour,
 * size and rotation. Main, alternative and preview files come in pairs, the name as given and its
 * URL-safe copy. The setters that get a project or a name collection derive the copy along with
 * the name, while the plain URL-safe setters store a ready name unchecked. The media kind steers
 * the fallback for derived names and which settings are loaded and saved.
 */
#pragma once
// A pinned medium of a node: a sound, video, image or web element placed at a
// direction (or the node's background sound, id "_background" at -1/-1).

#include "fhpanoramaelementpinned.h"

#include <QSize>
#include <QStringList>

class FhUrlSafeNames;
class HlvConfigPanoramaSoundItem;

class FhPanoramaElementPinnedMedia : public FhPanoramaElementPinned
{
    Q_OBJECT
public:
    // Always the number of alternative files a medium has.
    static constexpr int AltFileCount = 3;

    FhPanoramaElementPinnedMedia();
    // Gives the copy its own corner records and the same id.
    FhPanoramaElementPinnedMedia(const FhPanoramaElementPinnedMedia &other);
    ~FhPanoramaElementPinnedMedia() override;

    int elementKind() const override;
    // Keeps this element's corner records and overwrites only their pan and tilt.
    void copyValues(const FhPanoramaElementPinnedMedia &other);
    void loadFromConfig(HlvConfigPanoramaSoundItem *cfg);
    void saveToConfig(HlvConfigPanoramaSoundItem *cfg) const;

    bool isBackgroundSound() const;

    // URL-safe name for one of this medium's files.
    QString makeUrlSafeFileName(HlvPanoramaProject *project, const QString &name) const;
    // The same, free among the names already given (completing many at a time).
    QString makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const;

    QString filename() const { return m_filename; }
    // Each setter stores the name and, with a project, derives its URL-safe copy.
    void setFilename(const QString &name, HlvPanoramaProject *project);
    QString urlSafeFilename() const { return m_urlSafeFilename; }
    // A later setFilename with a project replaces this value.
    void setUrlSafeFilename(const QString &name) { m_urlSafeFilename = name; }
    // Has one entry per slot, with an empty string for an unused one, so the size does not tell
    // how many files there are.
    QStringList altFileNames() const { return m_altFiles; }
    QString altFileName(int i) const;
    void setFilenameAt(int i, const QString &name, HlvPanoramaProject *project);
    QStringList urlSafeAltFileNames() const { return m_urlSafeAltFiles; }
    QString urlSafeAltFileName(int i) const;
    void setUrlSafeAltFileName(int i, const QString &name);
    QString previewFilename() const { return m_previewFile; }
    void setPreviewFilename(const QString &name, HlvPanoramaProject *project);
    // Unlike the overload with a project, this one derives the URL-safe copy in every case.
    void setPreviewFilename(const QString &name, const FhUrlSafeNames &names);
    QString urlSafePreviewFilename() const { return m_urlSafePreviewFile; }
    void setUrlSafePreviewFilename(const QString &name) { m_urlSafePreviewFile = name; }
    QString maskFile() const { return m_maskFile; }
    void setMaskFile(const QString &name) { m_maskFile = name; }

    int mediaKind() const { return m_mediaKind; }
    // Does not derive the URL-safe names again, although their fallback depends on the kind, and
    // leaves the click settings as they are.
    void setMediaKind(int v) { m_mediaKind = v; }
    bool isExternal() const { return m_external; }
    // Lasts only while the element is in memory: saving leaves it out and loading sets it to true.
    void setExternal(bool v) { m_external = v; }
    bool copyFile() const { return m_copyFile; }
    void setCopyFile(bool v) { m_copyFile = v; }
    int mode() const { return m_mode; }
    void setMode(int v) { m_mode = v; }
    int clickMode() const { return m_clickMode; }
    void setClickMode(int v) { m_clickMode = v; }
    int popBackMode() const { return m_popBackMode; }
    void setPopBackMode(int v) { m_popBackMode = v; }
    bool hidePinned() const { return m_hidePinned; }
    void setHidePinned(bool v) { m_hidePinned = v; }
    bool handCursor() const { return m_handCursor; }
    void setHandCursor(bool v) { m_handCursor = v; }
    int loop() const { return m_loop; }
    void setLoop(int v) { m_loop = v; }
    double panSize() const { return m_panSize; }
    void setPanSize(double v) { m_panSize = v; }
    double tiltSize() const { return m_tiltSize; }
    void setTiltSize(double v) { m_tiltSize = v; }
    double fieldSize() const { return m_fieldSize; }
    void setFieldSize(double v) { m_fieldSize = v; }
    double level() const { return m_level; }
    void setLevel(double v) { m_level = v; }
    double ambientLevel() const { return m_ambientLevel; }
    void setAmbientLevel(double v) { m_ambientLevel = v; }
    double rotX() const { return m_rotX; }
    void setRotX(double v) { m_rotX = v; }
    double rotY() const { return m_rotY; }
    void setRotY(double v) { m_rotY = v; }
    double rotZ() const { return m_rotZ; }
    void setRotZ(double v) { m_rotZ = v; }
    double fov() const { return m_fov; }
    void setFov(double v) { m_fov = v; }
    double stretch() const { return m_stretch; }
    void setStretch(double v) { m_stretch = v; }
    QSize size() const { return m_size; }
    // Stored as given; the minimum of 1 by 1 is applied only on loading.
    void setSize(const QSize &s) { m_size = s; }
    bool startMutedMobile() const { return m_startMutedMobile; }
    void setStartMutedMobile(bool v) { m_startMutedMobile = v; }
    bool nodeChangeKeep() const { return m_nodeChangeKeep; }
    void setNodeChangeKeep(bool v) { m_nodeChangeKeep = v; }
    QString webContent() const { return m_webContent; }
    void setWebContent(const QString &text) { m_webContent = text; }

private:
    void copyMediaFields(const FhPanoramaElementPinnedMedia &other);
    QString fallbackBase() const;

    QString m_filename;
    QString m_urlSafeFilename;
    // Must keep AltFileCount entries: setFilenameAt checks the index against that constant, not
    // against the list, before it writes.
    QStringList m_altFiles;
    // Each slot belongs to the slot with the same index in m_altFiles.
    QStringList m_urlSafeAltFiles;
    QString m_previewFile;
    QString m_urlSafePreviewFile;
    QString m_maskFile;
    int m_mediaKind = 4;
    bool m_external = true;
    bool m_copyFile = true;
    int m_mode = 0;
    // This and the next three are loaded and saved only for videos, images and web elements.
    int m_clickMode = 0;
    int m_popBackMode = 0;
    bool m_hidePinned = false;
    bool m_handCursor = false;
    int m_loop = 1;
    double m_panSize = 10.0;
    double m_tiltSize = 10.0;
    double m_fieldSize = 90.0;
    double m_level = 1.0;
    double m_ambientLevel = 0.0;
    double m_rotX = 0.0;
    double m_rotY = 0.0;
    double m_rotZ = 0.0;
    // Belongs to the video rectangle, like the rotations, the stretch and the size; m_fieldSize is
    // separate and is loaded for each kind.
    double m_fov = 30.0;
    double m_stretch = 100.0;
    QSize m_size = QSize(100, 100);
    bool m_startMutedMobile = false;
    // The configuration holds a number for this, where -1 leaves the choice to the mode.
    bool m_nodeChangeKeep = false;
    QString m_webContent;
};
