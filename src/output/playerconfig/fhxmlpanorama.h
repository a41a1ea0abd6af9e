#pragma once
// FhXmlPanorama: the player configuration writer of one output item. A table
// of virtual operations, each writing one group of elements or copying one
// kind of file, called in a fixed order by write(); the HTML5 writer derives
// from it and replaces some of them. The writer owns its file registry; the
// output item, the template variable map and the image information are the
// caller's and must outlive the writer.

#include "fhanimationclipkeyframe.h"
#include "fhfileregistry.h"
#include "fhxmlbasicpanorama.h"

#include <QMap>
#include <QSharedPointer>
#include <QSize>
#include <QVariantMap>
#include <memory>

class FhXmlNodeImageInfo;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaAnimationClip;
class HlvConfigPanoramaAnimationSequenceElement;
class HlvConfigPanoramaHotspotItem;
class HlvConfigPanoramaOutputItem;
class HlvConfigPanoramaSoundItem;
class FhTranslationsProcessor;
class Skin;
class SkinSound;

class FhXmlPanorama : public FhXmlBasicPanorama
{
public:
    FhXmlPanorama(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *output,
                  QVariantMap *templateVariables, const FhXmlNodeImageInfo *imageInfo = nullptr);

    // Slots shared with the base writer.
    ~FhXmlPanorama() override;
    int write(FhProgressSPtr progress) override;
    void writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress) override;
    void writeInput(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress) override;
    void publishFileList() override;

    // Slots of this writer.
    virtual QString outputFilePath(const QString &relativeName);
    // The same for a file pattern: the output folder's '%' stay letters.
    QString outputFilePattern(const QString &relativePattern);
    virtual QString htmlFilePath(const QString &relativeName);
    virtual void writeHotspotPropertyValues(HlvConfigPanoramaHotspotItem *hotspot, QDomElement element);
    virtual QDomElement writeHotspots(FhPanoramaNodeSPtr node, QDomElement panorama);
    virtual QDomElement writeView(FhPanoramaNodeSPtr node, QDomElement panorama);
    virtual QDomElement writeMedia(FhPanoramaNodeSPtr node, QDomElement panorama);
    virtual void copyMediaFile(QDomElement element, const QString &id, const QString &file,
                               FhPanoramaNodeSPtr node, HlvConfigPanoramaSoundItem *mediaItem);
    virtual void writeSkinSound(QDomElement element, SkinSound *sound);
    virtual void copyAssets();
    virtual void copyTestSound();
    virtual void writeTranslations(QDomElement parent);
    virtual QString cubeFaceFileName(FhPanoramaNodeSPtr node, int face, const QString &pattern = QString(),
                                     const QString &suffix = QString());
    // Absolute target path (the source itself for a web address).
    virtual QString copyOutputFile(const QString &source, const QString &targetName, bool registerFile);
    // The name a file copied into the output folder is given there: folder,
    // then the file name alone of wanted (a URL-safe or stored name, which
    // may hold the author's folders, from the root even) or of the source;
    // the same for the same source, and one of its own for another file.
    QString ownOutputName(const QString &folder, const QString &source, const QString &wanted = QString());
    // False when the source folder (or one below it) is missing or a copy failed.
    virtual bool copyOutputFolder(const QString &sourceFolder, const QString &targetFolder, bool registerFile);
    virtual QDomElement writeAnimationSequences(FhPanoramaNodeSPtr masterNode, QDomElement masterElement);
    virtual QDomElement writeAnimationSettings(FhPanoramaNodeSPtr node, QDomElement panorama);
    virtual void writeMaps(FhPanoramaNodeSPtr masterNode, QDomElement parent);
    virtual void writeCustomProperties(FhPanoramaNodeSPtr node, QDomElement parent);
    virtual void writeVideoSource(const QString &source, const QString &urlSafeName, QDomElement video);
    virtual void writeVideoPanorama(FhPanoramaNodeSPtr node, QDomElement parent, bool withAlternatives);

    // Not virtual.
    void writeAnimationClip(QDomElement parent, HlvConfigPanoramaAnimation *sequence,
                            HlvConfigPanoramaAnimationClip *clip, int next,
                            HlvConfigPanoramaAnimationSequenceElement *element);
    void writeFloorplanPositions(FhPanoramaNodeSPtr node, QDomElement userdata);
    void writeMediaFileReference(HlvConfigPanoramaSoundItem *mediaItem, const QString &fileReference,
                                 const QString &urlSafeName, QDomElement element, const QString &attribute);
    QString clipStartView(FhPanoramaNodeSPtr node, const QString &clipTitle);
    void writeKeyframe(QDomElement clipElement, const FhAnimationClipKeyframe &keyframe,
                       HlvConfigPanoramaAnimationClip *clip);
    void localizeFileReference(const QString &fileReference, const QString &outputPath, const QString &outputFolder);
    void writeTransition(FhPanoramaNodeSPtr node, QDomElement panorama);

    FhFileRegistry &fileRegistry() { return m_fileRegistry; }
    int outputType() const { return m_outputType; }
    bool flatOutput() const { return m_flatOutput; }
    int tileSize() const { return m_tileSize; }
    double tileScale() const { return m_tileScale; }
    bool hotspotsWritten() const { return m_hotspotsWritten; }
    bool mediaWritten() const { return m_mediaWritten; }
    FhTranslationsProcessor &translationsProcessor() { return *m_translations; }

    // Skins of this build and their name prefixes; the media writer writes their sounds.
    QList<QSharedPointer<Skin>> skinDocuments;
    QMap<Skin *, QString> skinPrefixes;

protected:
    // Tile size and tile scale of a node (the output's "tilesize", else the image's own).
    void setNodeTileSize(const FhPanoramaNodeSPtr &node);
    // How the node's image goes out: 2 cube faces, 3 cylinder, 4 flat (0 none).
    int outputTypeOf(const FhPanoramaNodeSPtr &node) const;
    void writeMediaItem(FhPanoramaNodeSPtr node, QDomElement media, HlvConfigPanoramaSoundItem *item);
    // Local video, poster and PDF files of a skin's elements, into the skin's media folder.
    void copySkinElementFiles(Skin *skin);
    void writeNodeMediaPass(FhPanoramaNodeSPtr node, FhPanoramaNodeSPtr owner, QDomElement media, bool ownPass);
    // True when the absolute path lies inside the folder of the output file.
    bool isInsideOutputFolder(const QString &targetPath) const;

    bool m_cacheRemapCube = false;
    bool m_webOutput = false;
    int m_outputType = 0;
    bool m_flatOutput = false;
    HlvConfigPanoramaOutputItem *m_output = nullptr;
    QVariantMap *m_templateVariables = nullptr;
    const FhXmlNodeImageInfo *m_imageInfo = nullptr;
    std::unique_ptr<FhTranslationsProcessor> m_translations;
    int m_tileSize = 0;
    double m_tileScale = 1.0;
    bool m_hotspotsWritten = false;
    bool m_mediaWritten = false;
    bool m_ownBackground = false;
    FhFileRegistry m_fileRegistry;
};
