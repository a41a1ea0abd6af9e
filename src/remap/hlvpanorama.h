#pragma once
// HlvPanorama: the decoded panorama image of one tour node: one full image
// (equirectangular, cylindrical or flat) or six cube faces, each an
// out-of-core tiled image, plus the second eye of a stereo panorama. The node
// owns it through a shared pointer; the loaders fill it, the viewer, the
// remap engine and the output writers read it. It takes no locks: the tiled
// images guard their own pixels.

#include "fhprogress.h"
#include "fhtiledimage.h"
#include "hlvpanoramafaceslots.h"
#include "xfmremapparameters.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <array>

class XfmRemapContext;
class HlvPanorama;
using HlvPanoramaSPtr = QSharedPointer<HlvPanorama>;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;

// A view as the clamping sees it; the fourth value is left alone.
struct HlvPanoramaView
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 90.0;
    double extra = 0.0;
};

class HlvPanorama : public QObject
{
    Q_OBJECT
public:
    enum Type { TypeNone = 0, TypeEquirectangular = 1, TypeCubeFaces = 2, TypeCylindrical = 3, TypeFlat = 4 };
    static constexpr int FaceSlots = 12;

    explicit HlvPanorama(QObject *parent = nullptr);
    ~HlvPanorama() override;

    double cylinderHfov = 360.0;
    bool loading = false;
    bool decoded = false;
    bool complete = false;
    bool stereo = false;
    bool primaryFirst = false;
    FhTiledImageSPtr secondaryImage;
    HlvPanoramaFaceSlots faces;
    std::array<FhImageSPtr, FaceSlots> faceCompanions;
    std::array<QByteArray, FaceSlots> faceData;
    QDateTime imageTime;
    bool extraFlag = false;
    // Cube faces rendered straight from an equirectangular file keep the
    // source's pyramid level the preview strip is made from (the level the
    // strip of the loaded source is made from); null otherwise.
    QImage previewSource;
    // The projection of that level (equirectangular or cylindrical).
    int previewSourceType = 1;
    // The source level a band-wise render was asked to keep
    // (StreamedSource::keptLevel), without a pyramid; null when none.
    FhTiledImageSPtr keptSource;
    int keptSourceLevel = 0;

    int panoramaType() const { return m_panoramaType; }
    void setPanoramaType(int type) { m_panoramaType = type; }
    int stereoFormat() const { return m_stereoFormat; }
    // Stores the layout id and sets stereo from its table row.
    void setStereoFormat(int format);

    // The current image: the main image (types 1, 3, 4) or face 0 (type 2).
    FhImageSPtr image() const;
    // The main image whatever the type.
    FhTiledImageSPtr primaryImage() const { return m_image; }
    void setPrimaryImage(FhTiledImageSPtr image) { m_image = image; }
    int imageFormat() const;
    bool isNull() const;
    bool isDirty() const;
    int loadState() const;
    bool isFullyLoaded() const;
    QDateTime imageFileTime() const;

    void buildPyramids(FhProgressSPtr progress);
    void reset();
    void newCubeFaceImages();

    // Adjusts the view to what the panorama covers.
    void clampViews(HlvPanoramaView &view, HlvPanoramaView minView, HlvPanoramaView maxView, double aspect,
                    bool fitWidth) const;

    // Renders the panorama into the destinations of the parameters.
    // 0 done, 2 unknown destination projection, 10 cancelled, 12 source face
    // unusable, 99 no usable image.
    int remapPanorama(FhProgressSPtr progress, const XfmRemapParameters &parameters);
    // The source width a remap with these parameters into a destination of
    // this size reads (the pyramid level it takes is the smallest at least
    // that wide); 0 when they make no remap.
    unsigned neededSourceWidth(const XfmRemapParameters &parameters, QSize destination) const;
    // Replaces the cube faces' image by an equirectangular rendering of them
    // (also the second eye of a stereo cube); 1001 when an image cannot be made.
    int convertCubeToEquirectangular(FhProgressSPtr progress, int width, float levelPitch, float levelRoll);
    // Runs the context's blocks on all cores (or as many as the calling
    // thread's RemapWidth allows), reporting to the progress sink.
    static void runRemapThreads(FhProgressSPtr progress, XfmRemapContext *context);
    // The threads the remaps started on this thread run on while it lives:
    // a picture drawn beside other work keeps its sampling caches (one a
    // thread, each of fresh memory) few.
    class RemapWidth
    {
    public:
        explicit RemapWidth(int threads);
        ~RemapWidth();
        RemapWidth(const RemapWidth &) = delete;
        RemapWidth &operator=(const RemapWidth &) = delete;
        // The threads a remap on this thread runs on now.
        static int threads();

    private:
        int m_previous;
    };

    // The one placeholder panorama shown when no node is current.
    static HlvPanoramaSPtr emptyPanorama();

public slots:
    void unload();

signals:
    void imageUpdated();
    void imageInvalid();

private:
    void clampView(HlvPanoramaView &view, HlvPanoramaView min, HlvPanoramaView max, double aspect,
                   bool fitWidth) const;
    int faceCount() const { return stereo ? 12 : 6; }

    int m_panoramaType = TypeNone;
    int m_stereoFormat = 0;
    FhTiledImageSPtr m_image;
};

// Converts a field of view between fov modes (degrees).
double convertFov(double fov, int projection, double factor);
