#pragma once
// FhHtmlPanorama: the writer of an HTML5 tour. The player configuration
// writer with some operations replaced, so that beside the document it
// writes the files a web player needs (tiles or cube faces with previews,
// the player script, the skin and VR skin scripts with their images, the
// script libraries and map images the skin asks for, media, assets, WebXR
// extras) and publishes the template variables of the output's page. The caller owns the writer, the output item and the
// template variable map; the writer only points at them.

#include "fhhtmlskinwriter.h"
#include "fhpixelrelease.h"
#include "fhxmlpanorama.h"
#include "htmltemplatedocument.h"
#include "tileplan.h"
#include "tilesetlayout.h"

#include <QByteArray>
#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSize>
#include <QStringList>

#include <vector>

class HlvConfigPanoramaOutputHtmlCss;
class HlvPanoramaProject;
class ImageTiling;
class SkinExternalFile;
class SkinModel2;

class FhHtmlPanorama : public FhXmlPanorama
{
public:
    FhHtmlPanorama(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputHtmlCss *output,
                   QVariantMap *templateVariables);
    ~FhHtmlPanorama() override;

    // What write() returns for settings refused before anything is written.
    static constexpr int SettingsRefused = 3;

    // 0 written; 1 project gone; SettingsRefused (with the reason in errors());
    // otherwise the base writer's code (-1 cancelled or no nodes).
    int write(FhProgressSPtr progress) override;
    // Empty when the output can be written, else why not: a file name pattern
    // that gives two nodes, faces, levels, tiles or smaller copies the same
    // file, or a level too small to be written (FhHtmlSettingsCheck). Touches
    // no file.
    QString refusedSettings();
    void writePanorama(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress) override;
    void writeInput(FhPanoramaNodeSPtr node, QDomElement panorama, FhProgressSPtr progress) override;
    void writePlayerFiles(FhProgressSPtr progress) override;
    void publishFileList() override;
    QDomElement writeHotspots(FhPanoramaNodeSPtr node, QDomElement panorama) override;
    QDomElement writeMedia(FhPanoramaNodeSPtr node, QDomElement panorama) override;
    void copyMediaFile(QDomElement element, const QString &id, const QString &file, FhPanoramaNodeSPtr node,
                       HlvConfigPanoramaSoundItem *mediaItem) override;
    void writeSkinSound(QDomElement element, SkinSound *sound) override;
    void copyAssets() override;
    void copyTestSound() override;
    void writeSkin(FhPanoramaNodeSPtr node, FhProgressSPtr progress) override;
    void writeVrFiles(FhProgressSPtr progress) override;

    // ---- skin and VR skin (FhHtmlSkinWriter) ----
    bool loadSkin(const QString &path, QSharedPointer<SkinModel2> &document, bool vr);
    bool readSkins(const FhPanoramaNodeSPtr &node);
    void applySkinColors(const QSharedPointer<Skin> &document, bool vr);

    // ---- script libraries and template variables of the skin (FhHtmlSkinLibraries) ----
    void writeSkinLibraries(FhProgressSPtr progress, const QString &skinScriptPath, const QSharedPointer<Skin> &document);

    // ---- maps and floor plans (FhHtmlMaps) ----
    void resolveMapElements(const QSharedPointer<Skin> &document);

    // ---- player settings of every node (FhHtmlPlayerSettings) ----
    void writePlayerSettings(QDomElement panorama, FhPanoramaNodeSPtr node);
    // Starts the read of the start node's picture for the page's preview.
    void startPreviewRead();
    // Once nothing else reads the start node's picture (every node's
    // pictures are written, or the last node is the start node and only the
    // preview reads it): the page's preview, drawn on a thread of its own
    // from the level the start node's tiles kept. Started once.
    // remapThreads: the threads its remap runs on (0: every core).
    void startPreviewDrawing(int remapThreads = 0);
    // Waits for a preview drawn since and lets it go: the level it was
    // drawn from is not the one the tiles kept. It may be started again.
    void dropPreviewDrawing();
    // Whether nothing but the page's preview reads a node's picture once the
    // last node's tiles are written (the preview may then be drawn beside
    // the rest of the build).
    bool onlyPreviewReadsPictures() const;
    // The page's preview drawn since (nothing when none is), for the page
    // made after the writer; the writer waits for one nobody took.
    HtmlTemplateDocument::PreviewAhead takePreviewAhead() { return std::move(m_previewAhead); }
    // Set by an export that makes the page after the writer: the preview's
    // read then starts once the last node is written (see startPreviewRead).
    bool readPreviewAhead = false;

    // ---- input element, levels and tiles ----
    // The input element of a tile set, from the layout the tiler wrote.
    QDomElement writeMultiresInput(FhPanoramaNodeSPtr node, QDomElement panorama, const TileSetLayout &layout);
    QDomElement writeCubeInput(FhPanoramaNodeSPtr node, QDomElement panorama);
    // The node's whole tile plan: the output item's settings, the node's
    // levels and where its tiles go; sets the input mode and the cube face
    // edge the node is tiled in.
    TilePlan multiresPlan(FhPanoramaNodeSPtr node);
    // Registers every tile file the node's tiler writes, and its record.
    void registerTileFiles(FhPanoramaNodeSPtr node, const ImageTiling &tiler);
    // Rebuilds the node's tiles and preview strip when they are stale, and
    // returns the panorama it tiled from: the node's own, or faces rendered
    // for the tiles alone.
    QSharedPointer<HlvPanorama> writeTileImages(FhPanoramaNodeSPtr node, FhProgressSPtr progress,
                                                ImageTiling &tiler);
    // The node's tile plan in an input mode (the output's explicit level
    // widths, else automatic levels); the cube face edge it is made for, and
    // the size whose proportion the level heights follow.
    TilePlan tilePlan(const FhPanoramaNodeSPtr &node, int inputMode, int *cubeFaceSize, QSize *base) const;

    // ---- single-resolution cube faces ----
    void writeCubeFaces(FhPanoramaNodeSPtr node, FhProgressSPtr progress);
    // True when the faces on disk cannot be reused.
    bool cubeFacesNeedUpdate(FhPanoramaNodeSPtr node);
    // What makes one single-resolution face, its smaller copies and its
    // preview, and whether its kept record says otherwise.
    QByteArray cubeFaceRecord(FhPanoramaNodeSPtr node, int face);
    bool cubeFaceNeedsUpdate(FhPanoramaNodeSPtr node, int face);
    // Relative name of face `face` of the smaller copy k; empty for a k out of range.
    QString altCubeFaceFileName(FhPanoramaNodeSPtr node, int k, int face);
    // JPEG quality of a face (0 to 5): its own, or with raw false the item's
    // quality where it has none of its own.
    int cubeFaceQuality(int face, bool raw) const;

    // Preview mode of the output: 0 none, 1 grey, 2 colour, 3 sepia, 4 blur.
    int previewMode() const;
    // Names the file of a node whose picture failed to load; false then.
    bool reportUnloadedNode(const FhPanoramaNode &node);
    // Field of view in degrees of single-resolution faces of the current tile
    // size T: a face of T pixels spans what a 90-degree face of T + 10 would.
    double cubeFaceFov() const;
    // Cube-face edge for tiling set by multiresPlan.
    int cubeFaceSize() const { return m_cubeFaceSize; }
    int inputMode() const { return m_inputMode; }

    QStringList externalCss;
    QStringList externalJs;

    // The hidden records this run keeps of the files it made (the tile
    // records of nodes and floor plans), which are never registered; the
    // output's list of what it made holds them beside the registered files.
    QStringList madeRecords() const { return m_madeRecords; }
    // The configuration file write() wrote; empty before.
    QString configurationPath() const { return m_configurationPath; }

    // The player runtime's source and script (FhHtmlPlayerFiles).
    static QString playerSourcePath();
    static QByteArray playerScriptBytes(const QString &runtimeText);
    static QByteArray playerScriptBytes(const QByteArray &runtimeBytes);

private:
    HtmlTemplateDocument::PreviewAhead m_previewAhead;
    friend class FhHtmlMaps;
    friend class FhHtmlPlayerFiles;
    friend class FhHtmlPlayerSettings;
    friend class FhHtmlSettingsCheck;
    friend class FhHtmlSkinLibraries;
    friend class FhHtmlSkinWriter;
    friend class FhHtmlVrFiles;

    // One single-resolution file of a node: its absolute path, the pattern
    // it comes from and the smaller copy it is (-1 a face or its preview).
    struct FaceFile
    {
        QString path;
        QString pattern;
        int copy = -1;
    };
    QList<FaceFile> singleResFiles(const FhPanoramaNodeSPtr &node);
    // Output type of the node in this writer: cylinders go out as cube
    // faces unless they are shown without distortion.
    int htmlOutputType(const FhPanoramaNodeSPtr &node) const;
    static int inputModeFor(int outputType) { return outputType == 4 ? 4 : (outputType == 3 ? 3 : 2); }
    // Takes the files for the node; false, with the error, when this run has
    // one of them for another node already (a pattern that names them alike
    // on this file system), so that node's files are never reused or replaced.
    bool claimFiles(const FhPanoramaNodeSPtr &node, const QStringList &files);
    bool isStereo(const FhPanoramaNodeSPtr &node) const;
    int faceCount(const FhPanoramaNodeSPtr &node) const { return isStereo(node) ? 12 : 6; }
    void appendPreview(QDomElement input, bool strip);
    // A token for the page's cache-busting query: a digest of what the run
    // wrote (the configuration, the skin scripts and every registered file)
    // with the creation times left out, so it changes only with the tour.
    QString contentToken(const QString &configurationText, const QString &configurationPath);
    // The start node's images and view as a configuration of their own (its root,
    // the start node, and that node's input, view, fly-in and smaller inputs): the
    // page hands it to the player, which asks for the start view's tiles at once
    // rather than after the configuration has come in. Empty without a start node.
    QString startExcerpt() const;
    // The language the page's lang states: the project's as a language tag, else (the C
    // locale, none) the tour skin's, else without a skin English (the player's texts); empty
    // where a skin names none.
    QString pageLanguage() const;

    HlvConfigPanoramaOutputHtmlCss *m_html = nullptr;
    int m_cubeFaceSize = 0;
    int m_inputMode = 2;
    // Which node (a number in m_ownerIds; -1 for none) each file this run
    // writes is for, by the file's number in m_fileRegistry: a tour names
    // many tiles, each kept once.
    std::vector<qint32> m_fileOwners;
    QStringList m_ownerIds;
    QHash<QString, qint32> m_ownerNumbers;
    FhHtmlSkinWriter m_skins{*this};
    QStringList m_madeRecords;
    QString m_configurationPath;
    // The faces of a node's tiles, let go of while the build goes on.
    FhPixelRelease m_pixelRelease;
};
