#pragma once
// One sound, pinned video, pinned image or web element of a node; the same
// view wraps the project's background sound. Owns its position and video
// rectangle child views and the views of its alternative files.

#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaAltFile;
class HlvConfigPanoramaPosition;
class HlvConfigPanoramaSoundItemVideoRect;

class HlvConfigPanoramaSoundItem : public FhConfigNode
{
    Q_OBJECT
    // SoundItemType: 0 audio, 1 video, 2 image, 3 webelement, 4 unknown (also when missing).
    HLV_PROPERTY_CUSTOM_INT(itemType, setItemType)
    HLV_PROPERTY_CUSTOM_INT(clickMode, setClickMode)
    HLV_PROPERTY_CUSTOM_INT(popBackMode, setPopBackMode)
    HLV_PROPERTY_BOOL(hidePinned, setHidePinned, "hidepinned", false)
    HLV_PROPERTY_BOOL(handCursor, setHandCursor, "handcursor", false)
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
    HLV_PROPERTY_STRING(urlSafefilename, setUrlSafefilename, "urlsafefilename", "")
    HLV_PROPERTY_BOOL(external, setExternal, "external", true)
    HLV_PROPERTY_BOOL(copyfile, setCopyfile, "copyfile", true)
    HLV_PROPERTY_INT(mode, setMode, "mode", 0)
    HLV_PROPERTY_INT(loop, setLoop, "loop", 1)
    HLV_PROPERTY_DOUBLE(panSize, setPanSize, "pansize", 0.0)
    HLV_PROPERTY_DOUBLE(tiltSize, setTiltSize, "tiltsize", 0.0)
    HLV_PROPERTY_DOUBLE(fieldSize, setFieldSize, "fieldsize", 90.0)
    HLV_PROPERTY_DOUBLE(level, setLevel, "level", 1.0)
    HLV_PROPERTY_DOUBLE(ambientLevel, setAmbientLevel, "ambientlevel", 0.0)
    HLV_PROPERTY_BOOL(startMutedMobile, setStartMutedMobile, "startmutedmobile", false)
    // Default from the current id: 1 for the background sound, else -1.
    HLV_PROPERTY_CUSTOM_INT(nodeChangeKeep, setNodeChangeKeep)
    HLV_PROPERTY_BOOL(locked, setLocked, "locked", false)
    HLV_PROPERTY_STRING(previewfile, setPreviewfile, "previewfile", "")
    HLV_PROPERTY_STRING(urlSafePreviewfile, setUrlSafePreviewfile, "urlsafepreviewfile", "")
    HLV_PROPERTY_STRING(webContent, setWebContent, "webcontent", "")
    HLV_PROPERTY_STRING(maskFile, setMaskFile, "maskfile", "")
public:
    // The id that marks a node's background sound.
    static const QString BackgroundSoundId;

    explicit HlvConfigPanoramaSoundItem(QDomNode node);
    ~HlvConfigPanoramaSoundItem() override;

    HlvConfigPanoramaPosition *position() const { return m_position; }
    HlvConfigPanoramaSoundItemVideoRect *videoRect() const { return m_videoRect; }

    QList<HlvConfigPanoramaAltFile *> &altFiles() { return m_altFiles; }
    const QList<HlvConfigPanoramaAltFile *> &altFiles() const { return m_altFiles; }
    QList<HlvConfigPanoramaAltFile *> &urlSafeAltFiles() { return m_urlSafeAltFiles; }
    const QList<HlvConfigPanoramaAltFile *> &urlSafeAltFiles() const { return m_urlSafeAltFiles; }
    // The file name of item i; empty beyond the list.
    QString altFileName(int i) const;
    QString urlSafeAltFileName(int i) const;
    void addAltFile(const QString &fileName);
    void addUrlSafeAltFile(const QString &fileName);
    // Removes the elements of both lists and deletes their views.
    void removeAllAltFiles();

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaPosition *m_position = nullptr;
    HlvConfigPanoramaSoundItemVideoRect *m_videoRect = nullptr;
    QList<HlvConfigPanoramaAltFile *> m_altFiles;
    QList<HlvConfigPanoramaAltFile *> m_urlSafeAltFiles;
};
