#pragma once
// ImageTiling: the output tiler of one node (its six or twelve cube faces, or
// one flat image) or one floor plan, for one output step. It is made from
// one plan (what the tile set is to be, see TilePlan) and keeps it; each run
// below is handed the panorama it tiles and returns what it wrote. Every run
// hands its level images one at a time to the level writer, which cuts a
// level into square tiles (plus an overlap rim) and writes each as an image
// file, many at once on Qt's global thread pool, while the calling thread
// keeps its event loop going. The tiler owns its colour transforms; the
// panoramas and the images handed in are borrowed.

#include "fhfileregistry.h"
#include "fhimage.h"
#include "fhprogress.h"
#include "hlvleveltilesize.h"
#include "tileplan.h"
#include "tilerecord.h"
#include "tilesetnames.h"
#include "tilesetlayout.h"
#include "tilesettings.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <atomic>

class HlvPanorama;
class HlvConfigPanoramaFloorplanItem;
class QThread;
class FhTiledImage;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;
struct TileJob;
struct TileLevelRun;

// Values of the tile file-name placeholders, keyed by letter (see
// expandFilePattern): c face, s side letter, r level index, l level number,
// x column, y row.
using TilePlaceholders = QMap<QChar, QVariant>;
// The six current level images of one eye, f r b l u d.
using CubeLevelImages = std::array<FhImageSPtr, 6>;

// What a run wrote: whether every file it was to write is on disk, and the
// files the tiler could not write since it was made, in the order they
// failed (the reasons are saveErrorText's).
struct TileRunResult
{
    bool written = false;
    QStringList failedFiles;
    explicit operator bool() const { return written; }
};

// What a CubeTileFeed wrote while the faces were rendered: every level of
// these six faces (none when the feed did not keep them), and whether a tile
// of them could not be written.
// The preview strip written on a thread of its own; its result is read
// after the join (the destructor joins too).
class CubePreviewRun
{
public:
    explicit CubePreviewRun(std::function<TileRunResult()> work);
    ~CubePreviewRun();
    CubePreviewRun(const CubePreviewRun &) = delete;
    CubePreviewRun &operator=(const CubePreviewRun &) = delete;
    TileRunResult join();

private:
    void run(const std::function<TileRunResult()> &work);

    TileRunResult m_result;
    std::exception_ptr m_error;
    // The work no thread could be had for, run by join().
    std::function<TileRunResult()> m_work;
    std::thread m_thread;
};

struct FedCubeLevels
{
    CubeLevelImages faces;
    bool failed = false;
    // The preview strip, when the feed started it beside the last tiles.
    std::shared_ptr<CubePreviewRun> strip;
};

// What the tile jobs of one tiler share with it, so that a job writes its
// tile without calling back into the tiler: the files that could not be
// written, and the current colour transform.
//
// Files that could not be written, in the order they failed, with the reason
// each failed for (the system's or the write journal's, taken on the thread
// whose write failed).
class TileFailures
{
public:
    void record(const QString &fileName);
    QStringList files() const;
    // Empty when the file's write gave none.
    QString reason(const QString &fileName) const;

private:
    mutable QMutex m_mutex;
    QStringList m_files;
    QHash<QString, QString> m_reasons;
};

// The current colour transform for the threads that convert tiles: each
// thread converts with its own copy, made in its own Little CMS context from
// the same profile bytes, so tiles convert in parallel without a shared lock.
class TileColourCopies
{
public:
    TileColourCopies() = default;
    TileColourCopies(const TileColourCopies &) = delete;
    TileColourCopies &operator=(const TileColourCopies &) = delete;
    ~TileColourCopies();
    // The profiles (empty: sRGB) and pixel format of the current transform;
    // the copies stay while these stay the same.
    void use(const QByteArray &inputProfile, const QByteArray &outputProfile, unsigned pixelFormat);
    // Converts the pixels with the calling thread's copy.
    void transform(void *pixels, int count);

private:
    struct Copy;
    void clear();
    QMutex m_mutex;
    QHash<QThread *, Copy *> m_copies;
    QByteArray m_inputProfile;
    QByteArray m_outputProfile;
    unsigned m_pixelFormat = 0;
};

class ImageTiling
{
public:
    // Display types.
    enum DisplayType { DisplayMap = 1, DisplayCube = 2, DisplayCylinder = 3, DisplayFlat = 4 };
    // Preview types of the preview strip.
    enum PreviewType { PreviewNone = 0, PreviewGrayscale = 1, PreviewColor = 2, PreviewSepia = 3, PreviewBlur = 4 };
    // Letters of the cube faces in face order.
    static constexpr char faceLetters[] = "frblud";
    // Edge of every floor-plan tile.
    static constexpr int mapTileSize = 256;
    // First level number of floor-plan tiles.
    static constexpr int mapLevelOffset = 7;
    // The map level number of level index i of n (0 the full size): the
    // coarsest is the first past mapLevelOffset, the full size the last.
    static constexpr int mapLevelNumber(int n, int i) { return mapLevelOffset + n - 1 - i; }
    // Column and row offset of the map tiles of level number l: 2^(l - 1).
    static constexpr int mapTileOffset(int l) { return l >= 1 ? (1 << (l - 1)) : 0; }
    // The levels of a floor plan's tiles, full size first. The tiler writes
    // these; the configuration counts them and places pins on the finest, so
    // a pin stands where the tiles draw its pixel.
    static QList<QSize> mapLevels(const QSize &full);
    // The columns and rows of tiles of each of mapLevels(full), in the same
    // order: the grid the tiler cuts each level into, which the page's map
    // is given so that it asks for no tile that was never written.
    static QList<QSize> mapLevelTiles(const QSize &full);
    // Degrees of the map per pixel of the plan at full size: the finest
    // level is shown at zoom mapLevelOffset + levels - 1, where a tile of
    // mapTileSize pixels spans 360 / 2^zoom degrees.
    static double mapDegreesPerPixel(const QSize &full);

    // Tiles the plan: its tile size (the stored one as TilePlan::ofOutput
    // took it), the levels from the full size and the explicit widths; the
    // installed tile settings unless the caller passes its own.
    explicit ImageTiling(const TilePlan &plan, const TileSettings &settings = TileSettings::current());
    virtual ~ImageTiling();
    ImageTiling(const ImageTiling &) = delete;
    ImageTiling &operator=(const ImageTiling &) = delete;

    // ---- settings -------------------------------------------------------------
    // The plan as the tiler keeps it (a floor plan's run puts in its own
    // tile settings), and the layout it writes: tile size, levels, the
    // levels to preload and predecode, the preview strip's face.
    const TilePlan &plan() const { return m_plan; }
    const TileSetLayout &layout() const { return m_layout; }
    // The layout a plan gives, for a writer that checks it before tiling.
    static TileSetLayout layoutOf(const TilePlan &plan);
    // Display type of a panorama type: flat panoramas, and cylinders shown
    // without distortion, are flat; everything else is shown as a cube.
    static int displayTypeFor(int panoramaType, bool noDistortion);

    // ---- placeholders and colour ----------------------------------------------
    // Sets c ("1", "1l", ...) and s ("r", "rl", ...) for a face index 0..11.
    static void setFacePlaceholders(TilePlaceholders &values, int faceIndex);
    // What the progress shows while a level's tiles are written; face -1
    // for a level that is not a cube face's.
    static QString savingLevelText(int levelIndex, int faceIndex);
    // Whether pixels of the image are converted to sRGB when written: the
    // setting is on and the image carries a profile that is not sRGB.
    bool convertsToSrgb(const FhImageSPtr &image) const;
    // Makes the transform the tile jobs convert with for level images of
    // this one's profile and depth, when their tiles are converted; false
    // when they are written as they are. Called before any tile job of them
    // runs.
    bool prepareTileConversion(const FhImageSPtr &image);
    // Whether the last prepared conversion made a transform, and the bytes of
    // the profile converted tiles carry.
    bool hasColorTransform() const { return m_colorTransform != nullptr; }
    QByteArray outputProfileData() const { return m_outputProfileData; }

    // ---- the level writer -----------------------------------------------------
    // Writes every tile of one level image. `values` holds every placeholder
    // but x and y; `faces` the eye's six current level images when cube faces
    // are tiled (borders then come from the neighbouring faces), else null;
    // `input` the panorama whose level it is (a full cylinder wraps its side
    // rims), if any. Not written when a tile could not be (the progress sink
    // gets the error).
    TileRunResult writeLevelTiles(FhImageSPtr levelImage, const QString &pattern, int quality,
                                  const TilePlaceholders &values, FhProgressSPtr progress, int levelIndex,
                                  const CubeLevelImages *faces, int faceIndex, int xOffset, int yOffset,
                                  const HlvPanorama *input = nullptr);
    // The arguments of one writeLevelTiles call.
    struct LevelTileSet
    {
        FhImageSPtr levelImage;
        QString pattern;
        int quality = 90;
        TilePlaceholders values;
        int levelIndex = 0;
        const CubeLevelImages *faces = nullptr;
        int faceIndex = 0;
        int xOffset = 0;
        int yOffset = 0;
    };
    // The tile job of one tile set, as the level writer runs it: the plan's
    // cut and colour, the set's image and names, the run it reports to.
    TileJob tileJob(const LevelTileSet &set, bool useColorTransform, TileLevelRun &run, std::atomic<int> *setFailed,
                    QMutex *transformMutex, const HlvPanorama *input = nullptr);

    // ---- level runs -------------------------------------------------------------
    // All tile levels of the panorama's cube faces and the preview strip.
    // Not written when a file could not be written or the faces are empty.
    // Only the preview strip is written when a CubeTileFeed already wrote
    // every level for exactly these faces (`fed`); without writePreview the
    // strip is left as it is (its record says it is current).
    TileRunResult tileCube(const HlvPanorama &input, FhProgressSPtr progress, FhProgressSPtr levelProgress,
                           const FedCubeLevels &fed = {}, bool writePreview = true);
    // The last level index tileCube writes (-1: none).
    int lastCubeLevel() const;
    // The image of one face for a level w wide, the level before being
    // `current`: a pyramid level of the face of exactly that size, or
    // `current` scaled down (on the calling thread alone with onThisThread, for faces
    // scaled side by side).
    static FhImageSPtr cubeLevelImage(const FhTiledImageSPtr &face, const FhImageSPtr &current, int w,
                                      FhProgressSPtr levelProgress, bool onThisThread = false);
    // The levels of a flat panorama; without regenerate only embedded levels.
    TileRunResult tileMultiresLevels(const HlvPanorama &input, FhProgressSPtr progress, FhProgressSPtr levelProgress,
                                     bool regenerate);
    // The preview strip: the six faces, small, top to bottom in one image.
    // mayWrite, when given, is asked once the strip is made and before its
    // file is touched: false leaves the file as it is (written false).
    TileRunResult writeCubePreview(const HlvPanorama &input, FhProgressSPtr progress, FhProgressSPtr levelProgress,
                                   const std::function<bool()> &mayWrite = {});
    // Edge of one preview face: the smallest level's width divided by the
    // preview resolution, rounded up to a multiple of 16.
    int previewFaceSize() const;
    // The narrowest cube level that can be written: one pixel, and with a
    // preview strip one whose preview face is not empty.
    static int smallestCubeLevelWidth(int previewType, int previewResolution);
    bool isLevelPreloaded(int levelIndex) const;
    bool isLevelPredecoded(int levelIndex) const;

    // ---- the tile set on disk: names, record, probe -----------------------------
    // The readers below that take a panorama count its faces (twelve for a
    // stereo pair, else six); without one a cube has six.
    //
    // The names of the files the plan and layout give, in this tiler's
    // addressing (TileSetNames).
    TileSetNames names(const HlvPanorama *input) const;
    // True when the probed tiles and the preview strip on disk are not older
    // than the reference time and fit the current settings (TileSetProbe).
    bool isPreviewCacheValid(const HlvPanorama *input, const QDateTime &referenceTime, bool quick);
    // A tile run leaves this marker beside its first tile until every tile
    // is written; the probe refuses a set that carries it, so a run that
    // failed (a full disk) or was killed is redone in full next time instead
    // of leaving a mix of old and missing tiles. Empty without levels.
    QString incompleteMarkerName() const;
    // Leaves the marker of incompleteMarkerName() (the start of a run).
    void markIncomplete() const;
    // What made a node's tiles (or a floor plan's), kept in one small hidden
    // file (TileRecordFile keeps its format and the file on disk; the
    // functions below that only read or write it ask it). The record covers
    // the whole node: each source file (its name as seen from the record,
    // size, time to the millisecond and a digest of its first and last
    // 64 KiB), every level and face written, the layout
    // (level sizes, tile size), the settings that shape the tiles and,
    // apart, those that shape the preview strip, the panorama's shape, plus
    // the caller's lines. Tiles are reused only when the record of the run
    // that wrote them is the one the current sources and settings give; a
    // set written without a record is rebuilt once.
    TileRecordFile recordFile() const;
    QString tileRecordName() const;
    QByteArray tileRecord(const HlvPanorama *input, const QStringList &sourceFiles,
                          const QStringList &callerLines = {}) const;
    // The record on disk; empty when there is none.
    QByteArray keptTileRecord() const;
    // The whole kept record is `record`.
    bool isTileRecordCurrent(const QByteArray &record) const;
    // The tiles of the kept record are those `record` describes, and all on
    // disk, from a run that finished.
    bool areTilesCurrent(const HlvPanorama *input, const QByteArray &kept, const QByteArray &record) const;
    // The same for the preview strip (true when the settings write none).
    bool isPreviewCurrent(const QByteArray &kept, const QByteArray &record) const;
    // Written once every file of a run is on disk; false when it could not be.
    bool writeTileRecord(const QByteArray &record) const;
    // Removes the record (through the write journal) before a run rewrites
    // the files, so that a run that does not finish leaves none.
    void dropTileRecord() const;
    // Removes, through the write journal, the files the kept record names
    // that `record` no longer has (tiles of an earlier layout), and the
    // folders they leave empty. Returns how many files were removed.
    int removeStaleFiles(const QByteArray &kept, const QByteArray &record) const;
    // Every tile the level runs write for the current layout.
    QStringList writtenTileFiles(const HlvPanorama *input) const;
    // Whether the level runs write a preview strip.
    bool writesPreview() const;
    // Adds the name of every tile (and of the preview strip) the settings
    // give to the registry under the category; touches no file.
    bool registerTileFiles(FhFileRegistry &registry, const QString &category, const HlvPanorama *input) const;

    // ---- results ----------------------------------------------------------------
    // The message of a file that could not be written, with the reason its
    // write failed for (the system's, or the write journal's).
    QString saveErrorText(const QString &fileName) const;
    // One message for the files of one run that could not be written: how
    // many, and the first of them with its reason.
    QString saveErrorText(const QStringList &fileNames) const;

protected:
    // Tiles the plan with exactly this tile size and these level sizes
    // (largest first), for a tiler whose sizes no output stores (a floor
    // plan's, from its picture); the plan's full size, level widths and tile
    // size are not read. Map tile addressing: map level numbers from
    // mapLevelOffset and offsets, every tile full size.
    ImageTiling(const TilePlan &plan, const TileSetLayout &cut, const TileSettings &settings, bool mapTileAddressing = false);
    void recordFailedFile(const QString &fileName);
    // The result of a run that did (or did not) write everything.
    TileRunResult result(bool written) const;
    // Files that could not be written since the tiler was made.
    QStringList failedFiles() const;

private:
    // Converts pixels to the output profile with the calling thread's own
    // copy of the current transform.
    void transformPixels(void *pixels, int count);
    // Rebuilds the colour transform from the image's profile to the output
    // profile (sRGB when the bytes are empty); false when none can be made.
    bool createColorTransform(FhImageSPtr image, const QByteArray &outputProfileBytes);
    void clearColorTransform();
    // The layout of the tile size and levels, with what follows from the plan.
    void setLayout(int tileSize, QList<QSize> levels);
    // Writes the tiles of several level images as one parallel run, so small
    // levels and faces keep every core busy instead of each waiting for the
    // last tile of the one before. Sets whose images carry different colour
    // profiles run one after the other. The progress sink counts the tiles
    // of all sets; its label is the first set's.
    bool writeLevelTileSets(const QList<LevelTileSet> &sets, FhProgressSPtr progress, const HlvPanorama *input);
    // Name of the preview strip.
    QString previewFileName() const;
    int faceCountForDisplay(const HlvPanorama *input) const;

    TilePlan m_plan;
    TileSetLayout m_layout;
    bool m_convertToSrgb = true;
    // Floor-plan tiles: map level numbers and offsets, every tile full size.
    const bool m_mapTileAddressing = false;
    QByteArray m_outputProfileData;
    void *m_colorTransform = nullptr;
    // The profiles the current transform converts between, the tiler's own.
    void *inputProfile = nullptr;
    void *outputProfile = nullptr;
    // The tile jobs' copies of the current transform, and the files no job could write.
    TileColourCopies m_colourCopies;
    TileFailures m_failures;
};
