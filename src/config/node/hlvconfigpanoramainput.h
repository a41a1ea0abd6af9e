#pragma once
// The source of a tour node: single file, six cube faces or a video, with its
// size, levelling and video settings. Owns its patch child view and the views
// of its alternative videos.

#include "fhenumtables.h"
#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaAltFile;
class HlvConfigPanoramaPatch;

class HlvConfigPanoramaInput : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
    HLV_PROPERTY_STRING(filenameFront, setFilenameFront, "filenamefront", "")
    HLV_PROPERTY_STRING(filenameRight, setFilenameRight, "filenameright", "")
    HLV_PROPERTY_STRING(filenameBack, setFilenameBack, "filenameback", "")
    HLV_PROPERTY_STRING(filenameLeft, setFilenameLeft, "filenameleft", "")
    HLV_PROPERTY_STRING(filenameTop, setFilenameTop, "filenametop", "")
    HLV_PROPERTY_STRING(filenameBottom, setFilenameBottom, "filenamebottom", "")
    HLV_PROPERTY_BOOL(stereoLR, setStereoLR, "stereolr", true)
    HLV_PROPERTY_DOUBLE(hFov, setHFov, "hfov", 360.0)
    HLV_PROPERTY_INT(width, setWidth, "width", 0)
    HLV_PROPERTY_INT(height, setHeight, "height", 0)
    HLV_PROPERTY_INT(tileSize, setTileSize, "tilesize", 0)
    HLV_PROPERTY_DOUBLE(levelPitch, setLevelPitch, "levelpitch", 0.0)
    HLV_PROPERTY_DOUBLE(levelRoll, setLevelRoll, "levelroll", 0.0)
    HLV_PROPERTY_DATETIME(levelTimestamp, setLevelTimestamp, "leveltimestamp", HLV_EPOCH)
    HLV_PROPERTY_STRING(videoFile, setVideoFile, "videofile", "")
    HLV_PROPERTY_STRING(urlSafeVideoFile, setUrlSafeVideoFile, "urlsafevideofile", "")
    // Projection of the video; a missing element reads 1 (equirectangular).
    HLV_PROPERTY_CUSTOM_INT(videoType, setVideoType)
    HLV_PROPERTY_DOUBLE(videoLevel, setVideoLevel, "videolevel", 1.0)
    HLV_PROPERTY_BOOL(startOnLoad, setStartOnLoad, "startonload", true)
    HLV_PROPERTY_BOOL(startMutedMobile, setStartMutedMobile, "startmutedmobile", false)
    HLV_PROPERTY_STRING(nextNodeId, setNextNodeId, "nextnodeid", "")
    HLV_PROPERTY_STRING(targetView, setTargetView, "targetview", "")
public:
    using InputType = ::InputType;

    // Text of the exception raised for a cube face outside 0 to 5.
    static const char *const IllegalCubeFaceText;

    explicit HlvConfigPanoramaInput(QDomNode node);
    ~HlvConfigPanoramaInput() override;

    // The "type" keyword as an InputType; empty, unknown texts and "unknown" read 1 (auto).
    InputType inputType() const;
    // Codes 0 to 10 store their keyword; any other code leaves "type" as it is.
    void setInputType(int code);

    // Faces 0 front, 1 right, 2 back, 3 left, 4 top, 5 bottom; any other
    // face throws std::out_of_range carrying IllegalCubeFaceText.
    QString cubeFaceFileName(int face) const;
    void setCubeFaceFileName(int face, const QString &name);

    HlvConfigPanoramaPatch *patch() const { return m_patch; }

    QList<HlvConfigPanoramaAltFile *> &altVideos() { return m_altVideos; }
    const QList<HlvConfigPanoramaAltFile *> &altVideos() const { return m_altVideos; }
    QList<HlvConfigPanoramaAltFile *> &urlSafeAltVideos() { return m_urlSafeAltVideos; }
    const QList<HlvConfigPanoramaAltFile *> &urlSafeAltVideos() const { return m_urlSafeAltVideos; }
    // The file name of item i; empty beyond the list.
    QString altVideoFileName(int i) const;
    QString urlSafeAltVideoFileName(int i) const;
    // Extends the list with empty items up to i, then writes item i (i >= 0).
    void setAltVideoFileName(int i, const QString &name);
    void setUrlSafeAltVideoFileName(int i, const QString &name);
    void addAltVideo(const QString &fileName);
    void addUrlSafeAltVideo(const QString &fileName);
    // Detaches item i; the view is not deleted (the input keeps it as child).
    // A negative index does nothing.
    void removeAltVideo(int i);
    void removeUrlSafeAltVideo(int i);

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaPatch *m_patch = nullptr;
    QList<HlvConfigPanoramaAltFile *> m_altVideos;
    QList<HlvConfigPanoramaAltFile *> m_urlSafeAltVideos;
};
