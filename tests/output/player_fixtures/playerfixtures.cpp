// halvora_player_fixtures OUTDIR [--large] [--huge]
// Writes the tours that the player's browser tests open, each with the HTML5
// writer from equirectangular test patterns made here:
//   tour/   two nodes as multiresolution cubes (faces 1024, 512, 256; tiles of
//           256): "equi" from the sector pattern, "cube" from the face pattern,
//           linked by node hotspots with target views;
//   faces/  the sector pattern as single-resolution cube faces with previews;
//   media/  two nodes as small cube faces: "m1" with a background sound, a
//           directional sound, a pinned image, a lens flare, a camera clip
//           (pan 0 to 40 over two seconds) and a polygon hotspot to "m2";
//   anim/   two nodes as small cube faces with the animation sequence "Tour"
//           (clips played in random order): "a1" plays "Clip01" (two seconds,
//           the camera still at pan 0, tilt 0, fov 90) with additional tracks
//           for the number variable "level" (0 to 20), the text variable
//           "caption" ("first", from one second "second") and the point
//           hotspot "spot" (pan 0 to 40, tilt 0 to 10), passing on with a
//           cross dissolve; then "Clip02" on "a1" and "Clip03" on "a2";
//   video/  a video panorama: a short equirectangular video made by FFmpeg
//           (red, then blue), over the sector pattern's faces;
//   skin/   two nodes with a skin file holding every kind of skin element
//           (a simple floor plan as its map), written with the skin step:
//           "skin.js", its images, the script libraries, the floor plan's
//           levels under "images/maptiles";
//   vr/     two nodes as single cube faces with WebVR on: the VR images, the
//           WebXR script libraries and a VR skin ("skin_vr.js": a panel with a
//           box, a timer and a distorted node hotspot template "ht_node", a
//           framed box over the hotspot's title); the
//           first node has two point hotspots and a polygon to the second;
//   layers/ two nodes as small cube faces with WebVR on (skin toggle button
//           off) and the vr/ tour's VR skin: "st" a stereo node from an
//           over-under image (top half, the right eye, the sector pattern;
//           bottom half, the left eye, the face pattern); "mk" the sector
//           pattern with a pinned video (pan 0, 30 degrees wide) drawn through
//           a mask that is opaque only in its middle half, and three lens
//           flares of the types 3, 7 and 10 at pan 90, 180 and -90;
//   hotspots/ two nodes without a skin (WebVR on): point hotspots as a labelled
//           marker, a custom image and a custom image placed in 3D, in a text box
//           style;
//   menu/   one node as small cube faces (tilt -30..30, a start fov of 40
//           that may go down to 20 degrees) whose context menu has the
//           projection items, no 'Created with' item and three menu links (an
//           absolute, a relative and a script URL that the player must
//           refuse), with the rubber band at the limits;
//   large/  (with --large) the face pattern, grained, with 4096-pixel faces
//           (levels down to 512, tiles of 510), for bench/player;
//   huge/   (with --huge) the same from a 16384-pixel wide panorama (faces of
//           5120 down to 640), for bench/player.
//   transitions/ two nodes as small cube faces with previews, "t1" (sectors)
//           and "t2" (faces), linked by point hotspots, with a round iris of
//           soft edge 60 px, a zoom to the centre before it and a zoom in
//           after it, and the node change waiting for the preview;
//   transvideo/ a node "s" (sectors) linked to a video panorama "v", with a
//           cross dissolve that waits for the video.
//   vrmedia/ one node with two point hotspots and a VR skin of a cloner over
//           them and a YouTube video with a magenta poster;
//   vrvideo/ three video panoramas with WebVR on, over grey stills: "ve" a stereo
//           over-under video (top red then blue, bottom green then yellow)
//           with an info hotspot at pan -20, "vc" a 3x2 cube video (the face
//           colours of the face pattern, each face in a black bleed border),
//           "vs" a stereo node with two 3x2 cube grids side by side (the left
//           grid in the face colours, the right one all light grey).
// Fields of view are vertical, as the tests measure them. The colours are
// those of resources/player/test/support/patterns.mjs.
// A run whose build and inputs wrote OUTDIR's tours before leaves them (tourstamp.h).

#include "fhhtmlpanorama.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhresources.h"
#include "fhskinimage.h"
#include "fhxmltestsupport.h"
#include "scriptlibrariestestsupport.h"
#include "htmltemplate.h"
#include "tonetestsupport.h"
#include "tourstamp.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinsound.h"
#include "skinvocabulary.h"
#include "skinelementhotspot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>
#include <array>
#include <functional>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;
using Direction = std::array<double, 3>;

// Directions: x right, y up, -z ahead. Eight sectors of longitude between
// -30 and 30 degrees of latitude, four above and four below.
Rgb sectorColour(const Direction &d)
{
    static const Rgb sectors[8] = {{230, 25, 75}, {60, 180, 75}, {255, 225, 25}, {0, 130, 200},
                                   {245, 130, 48}, {145, 30, 180}, {70, 240, 240}, {240, 50, 230}};
    const double l = std::hypot(d[0], d[1], d[2]);
    const double lon = qRadiansToDegrees(std::atan2(d[0], -d[2]));
    const double lat = qRadiansToDegrees(std::asin(d[1] / l));
    static const Rgb caps[2][4] = {{{250, 250, 250}, {200, 230, 250}, {250, 220, 180}, {210, 250, 210}},
                                   {{40, 40, 40}, {110, 40, 40}, {40, 110, 40}, {40, 40, 110}}};
    if (std::abs(lat) > 30)
        return caps[lat > 0 ? 0 : 1][std::min(3, int(std::floor((lon + 180) / 90)))];
    return sectors[std::min(7, int(std::floor((lon + 180) / 45)))];
}

// A colour per cube face, darker per quadrant of the face.
Rgb faceColour(const Direction &d)
{
    static const Rgb faces[6] = {{220, 40, 40}, {40, 200, 40}, {40, 60, 220},
                                 {230, 220, 40}, {40, 220, 220}, {220, 40, 220}};
    static const double quadrant[4] = {1.0, 0.75, 0.55, 0.35};
    const double x = d[0], y = d[1], z = d[2];
    const double ax = std::abs(x), ay = std::abs(y), az = std::abs(z);
    int face;
    double a, b;
    if (az >= ax && az >= ay) {
        face = z < 0 ? 0 : 2;
        a = -x / z;
        b = z < 0 ? y / z : -y / z;
    } else if (ax >= ay) {
        face = x > 0 ? 1 : 3;
        a = z / x;
        b = x > 0 ? -y / x : y / x;
    } else {
        face = y > 0 ? 4 : 5;
        a = y > 0 ? x / y : -x / y;
        b = -z / y;
    }
    const int q = (a < 0 ? 0 : 1) + (b < 0 ? 0 : 2);
    Rgb c = faces[face];
    for (int &v : c)
        v = int(std::lround(v * quadrant[q]));
    return c;
}

// An equirectangular image: column 0 at longitude -180, row 0 at the zenith.
// With grain, every pixel is darkened by up to a fifth by a fixed hash, so
// tiles compress like photographs rather than flat areas.
QString writePattern(const QString &path, int width, const std::function<Rgb(const Direction &)> &colour,
                     bool grain = false)
{
    const int height = width / 2;
    QImage image(width, height, QImage::Format_RGB32);
    // A column's sine and cosine once, not once a row: the same values, so the same pixels.
    std::vector<double> sinLon(static_cast<size_t>(width)), cosLon(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double lon = (x + 0.5) / width * 2 * M_PI - M_PI;
        sinLon[size_t(x)] = std::sin(lon);
        cosLon[size_t(x)] = std::cos(lon);
    }
    for (int y = 0; y < height; ++y) {
        const double lat = M_PI / 2 - (y + 0.5) / height * M_PI;
        const double cosLat = std::cos(lat), sinLat = std::sin(lat);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour({cosLat * sinLon[size_t(x)], sinLat, -cosLat * cosLon[size_t(x)]});
            if (grain) {
                const quint32 h = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u);
                const double k = 0.8 + 0.2 * double((h * 2654435761u) >> 24) / 255.0;
                line[x] = qRgb(int(c[0] * k), int(c[1] * k), int(c[2] * k));
            } else {
                line[x] = qRgb(c[0], c[1], c[2]);
            }
        }
    }
    image.save(path);
    return path;
}

// The videos' encoder runs on one thread: with one a core, libvpx's threads spin over these few
// small frames (13 cores: 9 s of processor for a 0.2 s encode) and decode to the same frames.
// Without bitexact the WebM muxer gives every run random track identifiers and its own
// version tag, so two runs' videos (and the tours' copies of them) would differ byte for byte.

// A short equirectangular video, red for its first half and blue for its second; empty when
// FFmpeg fails.
QString writeVideo(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("color=c=0xdc1e1e:s=256x128:r=10:d=2"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=0x1e3cdc:s=256x128:r=10:d=2"),
                  QStringLiteral("-filter_complex"), QStringLiteral("[0][1]concat=n=2:v=1:a=0,format=yuv420p"), QStringLiteral("-threads"),
                  QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-b:v"), QStringLiteral("200k"),
                  QStringLiteral("-fflags"), QStringLiteral("+bitexact"), path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        QTextStream(stderr) << "ffmpeg failed: " << ffmpeg.readAllStandardError() << '\n';
        return QString();
    }
    return path;
}

// A video of still pictures, each shown for two seconds in turn; empty when FFmpeg fails.
QString writeStillsVideo(const QString &path, const QList<QImage> &pictures)
{
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")};
    QString chain;
    for (int i = 0; i < pictures.size(); ++i) {
        const QString still = path + QStringLiteral(".%1.png").arg(i);
        pictures.at(i).save(still);
        args << QStringLiteral("-loop") << QStringLiteral("1") << QStringLiteral("-framerate") << QStringLiteral("10")
             << QStringLiteral("-t") << QStringLiteral("2") << QStringLiteral("-i") << still;
        chain += QStringLiteral("[%1]").arg(i);
    }
    args << QStringLiteral("-filter_complex") << chain + QStringLiteral("concat=n=%1:v=1:a=0,format=yuv420p").arg(pictures.size())
         << QStringLiteral("-threads") << QStringLiteral("1") << QStringLiteral("-c:v") << QStringLiteral("libvpx") << QStringLiteral("-b:v") << QStringLiteral("400k")
         << QStringLiteral("-fflags") << QStringLiteral("+bitexact") << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        QTextStream(stderr) << "ffmpeg failed: " << ffmpeg.readAllStandardError() << '\n';
        return QString();
    }
    return path;
}

QString node(const QString &id, const QString &image, const QString &body)
{
    return QStringLiteral("<id>%1</id><input><type>auto</type><filename>%2</filename></input>%3").arg(id, image, body);
}

QString levels(std::initializer_list<int> widths)
{
    QString text;
    for (int w : widths)
        text += QStringLiteral("<leveltile><width>%1</width></leveltile>").arg(w);
    return text;
}

// A one-page PDF showing its page number, with a correct cross-reference table.
QString writePdf(const QString &path)
{
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length 31 >>\nstream\nBT /F1 48 Tf 70 80 Td (1) Tj ET\nstream_end",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        QByteArray body = objects.at(i);
        body.replace("stream_end", "endstream");
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
    return path;
}

template<class Kind = SkinElement>
QSharedPointer<Kind> addElement(const SkinElementSPtr &parent, int kind, const QString &id, int x, int y, int w, int h)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    e->id = id;
    e->x = x;
    e->y = y;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->width = w;
        sized->height = h;
    }
    parent->appendChild(e);
    return e.template dynamicCast<Kind>();
}

// The skin of the skin/ tour: a red box, a text on blue, a green button that
// opens the node "cube", and one element of every other kind; the colours
// and places are those resources/player/test/skin checks.
QString writeSkinFile(const QString &path, const QString &pdf)
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    const SkinElementSPtr root = skin->root;
    auto box = addElement<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("red_box"), 10, 10, 100, 40);
    box->backgroundColor = QColor(220, 30, 30);
    box->borderWidth = 0;
    auto text = addElement<SkinElementText>(root, SkinKind::Text, QStringLiteral("title_text"), 10, 60, 200, 40);
    text->text = QStringLiteral("Hello");
    text->backgroundColor = QColor(30, 60, 220);
    text->textColor = QColor(255, 255, 255);
    text->borderWidth = 0;
    auto button = addElement<SkinElementButton>(root, SkinKind::Button, QStringLiteral("go_cube"), 10, 110, 80, 40);
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(QColor(30, 200, 60));
    if (button->images.isEmpty())
        button->images.append(FhSkinImageSPtr::create());
    button->images[0]->setImage(picture);
    auto open = SkinElementActionSPtr::create(button);
    open->actionSource = 3;
    open->actionType = 8;
    open->actionValue = QStringLiteral("{cube}");
    button->actions << open;

    auto container = addElement(root, SkinKind::Container, QStringLiteral("box"), 300, 10, 200, 200);
    auto image = addElement<SkinElementImage>(container, SkinKind::Image, QStringLiteral("picture"), 0, 0, 20, 20);
    if (image->images.isEmpty())
        image->images.append(FhSkinImageSPtr::create());
    image->images[0]->setImage(picture.scaled(20, 20));
    addElement(container, SkinKind::NodeImage, QStringLiteral("node_image"), 30, 0, 40, 20);
    auto svg = addElement<SkinElementSvg>(container, SkinKind::Svg, QStringLiteral("vector"), 80, 0, 20, 20);
    svg->svgNormal = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><rect width=\"20\" height=\"20\" fill=\"#ffcc00\"/></svg>";
    addElement(container, SkinKind::External, QStringLiteral("external"), 110, 0, 20, 20);
    auto scroll = addElement(container, SkinKind::Scrollarea, QStringLiteral("scroller"), 0, 30, 100, 50);
    addElement(scroll, SkinKind::Rectangle, QStringLiteral("scrolled"), 0, 0, 100, 200);
    addElement(container, SkinKind::Timer, QStringLiteral("ticker"), 0, 0, 10, 10);
    auto cloner = addElement(container, SkinKind::Cloner, QStringLiteral("nodes_cloner"), 0, 90, 100, 30);
    addElement(cloner, SkinKind::Text, QStringLiteral("node_title"), 0, 0, 100, 30);
    addElement(container, SkinKind::Mark, QStringLiteral("marker"), 120, 30, 10, 10);
    addElement(container, SkinKind::Video, QStringLiteral("video"), 120, 50, 40, 30);
    // The seek bar follows the skin's sound, which the player plays from a decoded buffer.
    auto seekbar = addElement<SkinElementSeekbar>(container, SkinKind::Seekbar, QStringLiteral("seekbar"), 120, 90, 60, 10);
    seekbar->mediaElement = QStringLiteral("click");
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->loop = 1;
    QFile tone(writeTone(QFileInfo(path).dir().filePath(QStringLiteral("click.wav")), 1.5, 660));
    if (tone.open(QIODevice::ReadOnly))
        sound->data = tone.readAll();
    skin->sounds.append(sound);
    auto document = addElement<SkinElementPdf>(container, SkinKind::Pdf, QStringLiteral("document"), 0, 130, 100, 60);
    document->pdfFile = pdf;
    auto lottie = addElement<SkinElementLottie>(container, SkinKind::Lottie, QStringLiteral("animation"), 110, 130, 40, 40);
    lottie->lottieData = R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":40,"h":40,"nm":"a","ddd":0,"assets":[],"layers":[]})";
    auto code = addElement<SkinElementCode>(container, SkinKind::Code, QStringLiteral("code"), 0, 0, 10, 10);
    code->code = QStringLiteral("window.skinCodeRan = true;");
    auto plan = addElement<SkinElementMap>(container, SkinKind::Map, QStringLiteral("floorplan"), 160, 130, 40, 40);
    plan->mapId = QStringLiteral("_firstfloorplan");
    plan->isFloorplan = true;
    plan->simpleFloorplan = true;
    auto hotspot = addElement(root, SkinKind::Hotspot, QStringLiteral("ht_node"), 0, 0, 0, 0);
    auto spot = addElement<SkinElementRectangle>(hotspot, SkinKind::Rectangle, QStringLiteral("ht_node_box"), -8, -8, 16, 16);
    spot->backgroundColor = QColor(0, 255, 0);
    if (skin->save(path, false) != 0)
        return QString();
    return path;
}

// The VR skin of the vr/ tour: a panel holding a box, a timer, and the node
// hotspot template drawn at its own distance.
QString writeVrSkinFile(const QString &path)
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    const SkinElementSPtr root = skin->root;
    auto panel = addElement(root, SkinKind::Container, QStringLiteral("vr_panel"), 300, 450, 200, 100);
    auto box = addElement<SkinElementRectangle>(panel, SkinKind::Rectangle, QStringLiteral("vr_box"), 0, 0, 200, 100);
    box->backgroundColor = QColor(220, 30, 30);
    addElement(root, SkinKind::Timer, QStringLiteral("vr_ticker"), 0, 0, 10, 10);
    auto hotspot = addElement<SkinElementHotspot>(root, SkinKind::Hotspot, QStringLiteral("ht_node"), 0, 0, 0, 0);
    hotspot->distort = true;
    auto inside = addElement(hotspot, SkinKind::Container, QStringLiteral("ht_node_vr"), -50, -50, 100, 100);
    // A framed box and a label: objects with geometries, materials and a texture of their own.
    auto frame = addElement<SkinElementRectangle>(inside, SkinKind::Rectangle, QStringLiteral("ht_node_box"), 0, 0, 100, 70);
    frame->backgroundColor = QColor(40, 40, 200);
    frame->borderWidth = 2;
    auto label = addElement<SkinElementText>(inside, SkinKind::Text, QStringLiteral("ht_node_label"), 0, 70, 100, 30);
    label->text = QStringLiteral("$hs");
    if (skin->save(path, false) != 0)
        return QString();
    return path;
}

// The VR skin of the vrmedia/ tour: a cloner over the node's point hotspots (a
// small box each, along the top of the canvas) and a YouTube video whose poster
// (magenta) fills the middle of the canvas.
QString writeVrMediaSkinFile(const QString &path, const QString &poster)
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    const SkinElementSPtr root = skin->root;
    auto spots = addElement<SkinElementCloner>(root, SkinKind::Cloner, QStringLiteral("spots"), 20, 10, 60, 30);
    spots->clonerSource = 3;
    auto cell = addElement<SkinElementRectangle>(spots, SkinKind::Rectangle, QStringLiteral("spot_box"), 0, 0, 50, 20);
    cell->backgroundColor = QColor(30, 200, 200);
    auto tube = addElement<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("tube"), 200, 150, 400, 300);
    tube->videoType = 2;
    tube->videoId = QStringLiteral("abc&t=30");
    tube->posterFile = poster;
    if (skin->save(path, false) != 0)
        return QString();
    return path;
}

// The cube faces already written for a picture at a face size, by the first tour that
// wrote them: "faces" the faces and their previews, "vr" the VR image, each with its record.
// Many tours show the same two patterns at the same face size: a tour after the first starts
// from those files, which the writer takes over only where their records are the ones this
// tour's picture and settings give, as on a rerun (the faces are named after the picture,
// not the node). Remapping the same pictures again for every tour was most of the run.
QHash<QString, QString> g_writtenFaces;

QStringList facePictures(const QString &projectXml)
{
    static const QRegularExpression input(QStringLiteral("<input><type>auto</type><filename>([^<]+)</filename>"));
    QStringList names;
    for (auto it = input.globalMatch(projectXml); it.hasNext();)
        names.append(QFileInfo(it.next().captured(1)).completeBaseName());
    names.removeDuplicates();
    return names;
}

// The keys of the faces a tour writes (empty for a multiresolution tour).
QStringList faceKeys(const QString &projectXml, const QString &outputBody)
{
    static const QRegularExpression size(QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>(\\d+)</tilesize>"));
    const QRegularExpressionMatch single = size.match(outputBody);
    if (!single.hasMatch())
        return {};
    const bool vr = outputBody.contains(QStringLiteral("<webvr><enabled>1</enabled>"));
    QStringList keys;
    for (const QString &picture : facePictures(projectXml)) {
        keys.append(QStringLiteral("faces %1 %2").arg(single.captured(1), picture));
        if (vr)
            keys.append(QStringLiteral("vr %1 %2").arg(single.captured(1), picture));
    }
    return keys;
}

void startFromWrittenFaces(const QString &folder, const QStringList &keys)
{
    for (const QString &key : keys) {
        const auto first = g_writtenFaces.constFind(key);
        if (first == g_writtenFaces.cend())
            continue;
        const QString picture = QRegularExpression::escape(key.section(QLatin1Char(' '), 2));
        const QRegularExpression files(key.startsWith(QLatin1String("vr "))
                                           ? QStringLiteral("^\\.?%1_ovr\\.jpg(\\.record)?$").arg(picture)
                                           : QStringLiteral("^\\.?%1_o_(preview_)?\\d+\\.jpg(\\.record)?$").arg(picture));
        FhTest::startFromWrittenImages(*first, folder, files);
    }
}

// Writes one tour into folder; false (with the errors on stderr) on failure.
bool writeTour(const QString &folder, const QString &projectXml, const QString &outputBody)
{
    QDir(folder).removeRecursively();
    const QStringList keys = faceKeys(projectXml, outputBody);
    startFromWrittenFaces(folder, keys);
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(projectXml, FhProgressSPtr());
    QDomDocument document;
    document.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename><masssimulation>0</masssimulation>%2"
                                       "<html><filename>%1/index.html</filename></html></output>")
                            .arg(folder, outputBody));
    HlvConfigPanoramaOutputHtmlCss output(document.documentElement());
    FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr());
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    QVariantMap variables;
    FhHtmlPanorama writer(project, &output, &variables);
    const int result = writer.write(FhProgressSPtr());
    QTextStream err(stderr);
    for (const QString &error : writer.errors())
        err << folder << ": " << error << '\n';
    if (result != 0 || !writer.errors().isEmpty()) {
        err << folder << ": the writer answered " << result << '\n';
        return false;
    }
    for (const QString &key : keys)
        if (!g_writtenFaces.contains(key))
            g_writtenFaces.insert(key, folder);
    return true;
}

// Keyframe of a clip in the project file; trackId names an additional track.
QString keyframe(int time, double value, const QString &property, const QString &type,
                 const QString &trackId = QString(), const QString &text = QString())
{
    QString k = QStringLiteral("<keyframe><time>%1</time><value>%2</value><property>%3</property><type>%4</type>")
                    .arg(time).arg(value).arg(property, type);
    if (!trackId.isEmpty())
        k += QStringLiteral("<additionaltrackid>%1</additionaltrackid>").arg(trackId);
    if (!text.isEmpty())
        k += QStringLiteral("<valuestring>%1</valuestring>").arg(text);
    return k + QStringLiteral("</keyframe>");
}

// A still camera clip of the given length at pan, tilt 0 and fov 90.
QString stillClip(const QString &title, const QString &nodeId, int length, double pan, const QString &extra = QString())
{
    return QStringLiteral("<clip><title>%1</title><nodeid>%2</nodeid><length>%3</length>").arg(title, nodeId).arg(length)
        + keyframe(0, pan, QStringLiteral("pan"), QStringLiteral("linear")) + keyframe(length, pan, QStringLiteral("pan"), QStringLiteral("linear"))
        + keyframe(0, 0, QStringLiteral("tilt"), QStringLiteral("linear")) + keyframe(0, 90, QStringLiteral("fov"), QStringLiteral("linear"))
        + extra + QStringLiteral("</clip>");
}

// The anim/ tour: camera clips with additional tracks in a random-order sequence.
bool writeAnimationTour(const QString &out, const QString &sectors, const QString &faces, const QString &control)
{
    const QString tracks = QStringLiteral(
        "<additionaltracktitles><value id=\"caption\">Caption</value><value id=\"level\">Level</value>"
        "<value id=\"spot|pan\">HotspotPan</value><value id=\"spot|tilt\">HotspotTilt</value></additionaltracktitles>"
        "<additionaltracktypes><value id=\"caption\">0</value><value id=\"level\">1</value>"
        "<value id=\"spot|pan\">3</value><value id=\"spot|tilt\">3</value></additionaltracktypes>")
        + keyframe(0, 0, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("level"))
        + keyframe(20, 20, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("level"))
        + keyframe(0, 0, QStringLiteral("additional"), QStringLiteral("hold"), QStringLiteral("caption"), QStringLiteral("first"))
        + keyframe(10, 0, QStringLiteral("additional"), QStringLiteral("hold"), QStringLiteral("caption"), QStringLiteral("second"))
        + keyframe(0, 0, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("spot|pan"))
        + keyframe(20, 40, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("spot|pan"))
        + keyframe(0, 0, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("spot|tilt"))
        + keyframe(20, 10, QStringLiteral("additional"), QStringLiteral("linear"), QStringLiteral("spot|tilt"));
    const QString view = QStringLiteral("<viewingparameter><pan><start>0</start></pan><fov><start>90</start></fov></viewingparameter>");
    auto element = [](const QString &nodeId, const QString &clip, const QString &transition) {
        return QStringLiteral("<sequenceelement><nodeid>%1</nodeid><cliptitle>%2</cliptitle><transitiontype>%3</transitiontype>"
                              "</sequenceelement>").arg(nodeId, clip, transition);
    };
    return writeTour(out + QStringLiteral("/anim"),
                     FhXmlTest::tourXml(
                         {node(QStringLiteral("a1"), sectors,
                               view + QStringLiteral("<hotspots><hotspot><id>spot</id><type>point</type><linktype>info</linktype>"
                                                     "<title>A moving spot</title><position><pan>0</pan><tilt>0</tilt></position>"
                                                     "</hotspot></hotspots>")
                                   + stillClip(QStringLiteral("Clip01"), QStringLiteral("a1"), 20, 0, tracks)
                                   + stillClip(QStringLiteral("Clip02"), QStringLiteral("a1"), 10, 90)),
                          node(QStringLiteral("a2"), faces, view + stillClip(QStringLiteral("Clip03"), QStringLiteral("a2"), 10, 0))},
                         QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                        "<animation><title>Tour</title>")
                             + element(QStringLiteral("a1"), QStringLiteral("Clip01"), QStringLiteral("crossdissolve"))
                             + element(QStringLiteral("a1"), QStringLiteral("Clip02"), QStringLiteral("cut"))
                             + element(QStringLiteral("a2"), QStringLiteral("Clip03"), QStringLiteral("wipeleftright"))
                             + QStringLiteral("</animation>")),
                     control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                              "<transition><enabled>1</enabled><transitiontime>1</transitiontime></transition>"
                                              "<autorotate><enabled>0</enabled><clipsrandom>1</clipsrandom>"
                                              "<animsequence>Tour</animsequence></autorotate>"));
}

// The layers/ tour (see the top of the file).
bool writeLayersTour(const QString &folder, const QTemporaryDir &sources, const QString &control, const QString &vrSkinFile)
{
    // Over-under: the loader takes a square equirectangular image as a stereo pair.
    const QString top = writePattern(sources.filePath(QStringLiteral("stereo-top.png")), 1024, sectorColour);
    const QString bottom = writePattern(sources.filePath(QStringLiteral("stereo-bottom.png")), 1024, faceColour);
    QImage pair(1024, 1024, QImage::Format_RGB32);
    {
        QPainter painter(&pair);
        painter.drawImage(0, 0, QImage(top));
        painter.drawImage(0, 512, QImage(bottom));
    }
    const QString stereo = sources.filePath(QStringLiteral("stereo.png"));
    pair.save(stereo);
    const QString sectors = writePattern(sources.filePath(QStringLiteral("layers-sectors.png")), 1024, sectorColour);
    const QString clip = writeVideo(sources.filePath(QStringLiteral("pinned.webm")));
    if (clip.isEmpty())
        return false;
    QImage mask(256, 128, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    for (int y = 0; y < 128; ++y)
        for (int x = 64; x < 192; ++x)
            mask.setPixel(x, y, qRgba(0, 0, 0, 255));
    const QString maskFile = sources.filePath(QStringLiteral("pinned-mask.png"));
    mask.save(maskFile);
    QString flares;
    const std::pair<int, const char *> types[] = {{90, "brightsun"}, {180, "bluespotlight"}, {-90, "genericlensflare2"}};
    for (const auto &[pan, type] : types)
        flares += QStringLiteral("<lensflare><id>flare_%1</id><position><pan>%2</pan><tilt>0</tilt></position>"
                                 "<lensflaretype>%1</lensflaretype><alpha>80</alpha><blinding>0</blinding></lensflare>")
                      .arg(QString::fromLatin1(type))
                      .arg(pan);
    const QString view = QStringLiteral("<viewingparameter><pan><start>20</start></pan><fov><start>90</start></fov></viewingparameter>");
    return writeTour(folder,
                     FhXmlTest::tourXml(
                         {node(QStringLiteral("st"), stereo, view),
                          node(QStringLiteral("mk"), sectors,
                               view
                                   + QStringLiteral("<sounds><sound><id>masked</id><type>video</type><filename>%1</filename>"
                                                    "<maskfile>%2</maskfile><loop>0</loop><position><pan>0</pan><tilt>0</tilt></position>"
                                                    "<videorect><fov>30</fov><dimx>256</dimx><dimy>128</dimy></videorect></sound>%3</sounds>")
                                         .arg(clip, maskFile, flares))},
                         QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")),
                     control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                              "<vrskinfile>%1</vrskinfile><webvr><enabled>1</enabled><toggleskinbutton>0</toggleskinbutton></webvr>")
                                   .arg(vrSkinFile));
}

// The vrvideo/ tour (see the top of the file).
bool writeVrVideoTour(const QString &folder, const QTemporaryDir &sources, const QString &control)
{
    // Over-under frames: top red then blue, bottom green then yellow.
    QList<QImage> pairs;
    for (const auto &[top, bottom] : {std::pair{QColor(220, 30, 30), QColor(30, 220, 30)}, std::pair{QColor(30, 60, 220), QColor(220, 220, 30)}}) {
        QImage frame(256, 256, QImage::Format_RGB32);
        frame.fill(top);
        QPainter(&frame).fillRect(0, 128, 256, 128, bottom);
        pairs.append(frame);
    }
    // Cube frames of 128-pixel cells (front, right, back; left, up, down), each with a black
    // border as wide as the bleed the writer declares (4 pixels).
    static const Rgb faces[6] = {{220, 40, 40}, {40, 200, 40}, {40, 60, 220}, {230, 220, 40}, {40, 220, 220}, {220, 40, 220}};
    QImage cube(384, 256, QImage::Format_RGB32);
    cube.fill(Qt::black);
    {
        QPainter painter(&cube);
        for (int i = 0; i < 6; ++i)
            painter.fillRect((i % 3) * 128 + 4, (i / 3) * 128 + 4, 120, 120, QColor(faces[i][0], faces[i][1], faces[i][2]));
    }
    // Two grids side by side: the face colours, then every face light grey.
    QImage pair(768, 256, QImage::Format_RGB32);
    pair.fill(Qt::black);
    {
        QPainter painter(&pair);
        painter.drawImage(0, 0, cube);
        for (int i = 0; i < 6; ++i)
            painter.fillRect(384 + (i % 3) * 128 + 4, (i / 3) * 128 + 4, 120, 120, QColor(230, 230, 230));
    }
    const QString stereoVideo = writeStillsVideo(sources.filePath(QStringLiteral("vr-stereo.webm")), pairs);
    const QString cubeVideo = writeStillsVideo(sources.filePath(QStringLiteral("vr-cube.webm")), {cube, cube});
    const QString cubePairVideo = writeStillsVideo(sources.filePath(QStringLiteral("vr-cube-pair.webm")), {pair, pair});
    if (stereoVideo.isEmpty() || cubeVideo.isEmpty() || cubePairVideo.isEmpty())
        return false;
    QImage grey(512, 512, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const QString square = sources.filePath(QStringLiteral("vr-video-stereo.png"));
    grey.save(square);
    const QString wide = sources.filePath(QStringLiteral("vr-video-mono.png"));
    grey.copy(0, 0, 512, 256).save(wide);
    const QString view = QStringLiteral("<viewingparameter><pan><start>0</start></pan><fov><start>90</start></fov></viewingparameter>");
    QString stereoNode = node(QStringLiteral("ve"), square,
                              view + QStringLiteral("<hotspots><hotspot><id>spot</id><type>point</type><linktype>info</linktype>"
                                                    "<title>A spot</title><position><pan>-20</pan><tilt>0</tilt></position></hotspot></hotspots>"));
    stereoNode.replace(QStringLiteral("</input>"), QStringLiteral("<videofile>%1</videofile></input>").arg(stereoVideo));
    QString cubeNode = node(QStringLiteral("vc"), wide, view);
    cubeNode.replace(QStringLiteral("</input>"),
                     QStringLiteral("<videofile>%1</videofile><videotype>video3x2</videotype></input>").arg(cubeVideo));
    QString cubePairNode = node(QStringLiteral("vs"), square, view);
    cubePairNode.replace(QStringLiteral("</input>"),
                         QStringLiteral("<videofile>%1</videofile><videotype>video3x2</videotype></input>").arg(cubePairVideo));
    return writeTour(folder,
                     FhXmlTest::tourXml({stereoNode, cubeNode, cubePairNode},
                                        QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")),
                     control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize><webvr><enabled>1</enabled></webvr>"));
}

// A tour of point hotspots drawn without a skin: a labelled plain marker (a title that looks
// like markup, shown as text), a custom image at a fixed screen size linking to the second
// node and a custom image placed in 3D (20 degrees wide) linking to a page; the hotspot text
// box in a style of its own; WebVR on, without a VR skin.
bool writeHotspotTour(const QString &folder, const QString &sectors, const QString &faces, const QString &sources,
                      const QString &control)
{
    // Left half dark, right half grey: neither is a colour of the pattern, and the halves show
    // whether the image is mirrored.
    QImage marker(64, 64, QImage::Format_RGB32);
    marker.fill(QColor(128, 128, 128));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            marker.setPixel(x, y, qRgb(20, 20, 20));
    const QString markerFile = QDir(sources).filePath(QStringLiteral("marker.png"));
    marker.save(markerFile);
    const QString hotspots = QStringLiteral(
        "<hotspots>"
        "<hotspot><id>label1</id><type>point</type><linktype>info</linktype><title>Kitchen &lt;b&gt;&amp;&lt;/b&gt; hall</title>"
        "<position><pan>-30</pan><tilt>-5</tilt></position></hotspot>"
        "<hotspot><id>sign</id><type>point</type><linktype>node</linktype><url>{second}</url><title>To the second room</title>"
        "<customimage>%1</customimage><width>48</width><height>24</height><position><pan>40</pan><tilt>0</tilt></position></hotspot>"
        "<hotspot><id>poster</id><type>point</type><linktype>url</linktype><url>linked.html</url><title>Poster</title>"
        "<customimage>%1</customimage><width>128</width><height>128</height><use3d>1</use3d>"
        "<position><pan>0</pan><tilt>0</tilt><fov>20</fov></position></hotspot>"
        "</hotspots>").arg(markerFile);
    return writeTour(folder,
                     FhXmlTest::tourXml(
                         {node(QStringLiteral("first"), sectors,
                               QStringLiteral("<viewingparameter><pan><start>0</start></pan><fov><start>90</start><min>20</min><minunit>degrees</minunit></fov>"
                                              "</viewingparameter>") + hotspots),
                          node(QStringLiteral("second"), faces, QString())},
                         QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")),
                     control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                              "<hotspottext><width>150</width><height>36</height><textcolor>#ffff00</textcolor>"
                                              "<background>1</background><backgroundcolor>#102030,204</backgroundcolor>"
                                              "<border>1</border><bordercolor>#ff0000</bordercolor><borderradius>6</borderradius>"
                                              "<textwrap>1</textwrap></hotspottext><webvr><enabled>1</enabled></webvr>"));
}

// The context-menu tour (menu/): every context-menu setting away from its default.
bool writeMenuTour(const QString &out, const QString &sectors, const QString &control)
{
    return writeTour(out + QStringLiteral("/menu"),
                     FhXmlTest::singleXml(node(QStringLiteral("menu"), sectors,
                                               QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                                              "<viewingparameter><pan><start>0</start></pan>"
                                                              "<tilt><start>0</start><min>-30</min><max>30</max></tilt>"
                                                              "<fov><start>40</start><min>20</min><minunit>degrees</minunit></fov></viewingparameter>"))),
                     control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                              "<projectionscontext>1</projectionscontext><hideaboutbox>1</hideaboutbox>"
                                              "<rubberband>1</rubberband>"
                                              "<menulink><text>Visit us</text><url>https://example.com/visit?a=1&amp;b=2</url></menulink>"
                                              "<menulink><text>Imprint</text><url>imprint.html</url></menulink>"
                                              "<menulink><text>Bad link</text><url>javascript:alert(1)</url></menulink>"));
}

// The tours with transition settings of their own (the output's transition element).
bool writeTransitionTours(const QString &out, const QString &sectors, const QString &faces, const QString &video,
                          const QString &control)
{
    // Faces large enough for the zooms to 20 degrees.
    const QString small = control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>512</tilesize>");
    const QString view = QStringLiteral("<viewingparameter><pan><start>0</start></pan><tilt><start>0</start></tilt>"
                                        "<fov><start>70</start><min>20</min><minunit>degrees</minunit><max>120</max></fov></viewingparameter>");
    const QString link = QStringLiteral("<hotspots><hotspot><id>%1</id><type>point</type><linktype>node</linktype>"
                                        "<url>{%2}</url><title>Go</title><position><pan>30</pan><tilt>10</tilt></position>"
                                        "</hotspot></hotspots>");
    const QString settings = QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>");
    bool ok = writeTour(out + QStringLiteral("/transitions"),
                        FhXmlTest::tourXml({node(QStringLiteral("t1"), sectors, view + link.arg(QStringLiteral("toT2"), QStringLiteral("t2"))),
                                            node(QStringLiteral("t2"), faces, view + link.arg(QStringLiteral("toT1"), QStringLiteral("t1")))},
                                           settings),
                        small + QStringLiteral("<transition><enabled>1</enabled><transitiontype>irisround</transitiontype>"
                                               "<softedge>60</softedge><transitiontime>1.5</transitiontime>"
                                               "<zoominenabled>6</zoominenabled><zoomoutenabled>2</zoomoutenabled>"
                                               "<zoomoutwait>1</zoomoutwait><zoomfov>40</zoomfov><zoomafterinfov>110</zoomafterinfov>"
                                               "<zoomafteroutfov>30</zoomafteroutfov><zoomspeed>2</zoomspeed>"
                                               "<transitiondelay>previewtrack</transitiondelay></transition>"));
    if (video.isEmpty())
        return false;
    QString videoNode = node(QStringLiteral("v"), sectors, view);
    videoNode.replace(QStringLiteral("</input>"), QStringLiteral("<videofile>%1</videofile></input>").arg(video));
    ok = writeTour(out + QStringLiteral("/transvideo"),
                   FhXmlTest::tourXml({node(QStringLiteral("s"), sectors, view), videoNode}, settings),
                   small + QStringLiteral("<transition><enabled>1</enabled><transitiontype>crossdissolve</transitiontype>"
                                          "<transitiontime>1</transitiontime><transitiondelay>videopano</transitiondelay></transition>"))
        && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // With --part I/N, only every Nth tour from the Ith, so that runs side by
    // side write the set (each with its own stamp; the sources every tour
    // draws from are made by each).
    QStringList options = args;
    int part = 0, parts = 1;
    if (const qsizetype at = options.indexOf(QStringLiteral("--part")); at >= 0) {
        const QStringList share = options.value(at + 1).split(QLatin1Char('/'));
        bool partOk = false, partsOk = false;
        part = share.value(0).toInt(&partOk);
        parts = share.value(1).toInt(&partsOk);
        if (share.size() != 2 || !partOk || !partsOk || parts < 1 || part < 0 || part >= parts)
            parts = 0;
        options.remove(at, std::min<qsizetype>(2, options.size() - at));
    }
    const QStringList folders = options.filter(QRegularExpression(QStringLiteral("^[^-]")));
    if (folders.size() != 1 || parts == 0) {
        QTextStream(stderr) << "usage: halvora_player_fixtures OUTDIR [--large] [--huge] [--part I/N]\n";
        return 2;
    }
    int tourIndex = 0;
    // Whether the next tour is this run's to write.
    const auto mine = [&] { return tourIndex++ % parts == part; };
    const bool large = args.contains(QStringLiteral("--large"));
    const bool huge = args.contains(QStringLiteral("--huge"));
    const QString out = QDir(folders.first()).absolutePath();
    QTemporaryDir settings;
    QTemporaryDir sources;
    FhXmlTest::initEnvironment(settings);
    FhNodeImageBackend::install();
    // The tours stay while this build would write them the same (FFmpeg makes the video).
    const FhTest::TourStamp stamp(parts == 1 ? out : out + QStringLiteral("/.part-%1-of-%2").arg(part).arg(parts), args, {},
                                  {QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))});
    if (stamp.current()) {
        QTextStream(stdout) << "Tours up to date in " << out << '\n';
        return 0;
    }
    stamp.clear();

    const QString sectors = writePattern(sources.filePath(QStringLiteral("sectors.png")), 2048, sectorColour);
    const QString faces = writePattern(sources.filePath(QStringLiteral("faces.png")), 4096, faceColour);

    const QString control = QStringLiteral("<sensitivity>8</sensitivity>");
    const QString tour = FhXmlTest::tourXml(
        {node(QStringLiteral("equi"), sectors,
              QStringLiteral("<userdata><title>Equirectangular node</title><description>A &amp; B</description>"
                             "<information>Info text</information><tags>outdoor|start</tags>"
                             "<customprops><custompropvalue><variablename>rating</variablename><propvalue>5</propvalue></custompropvalue></customprops>"
                             "</userdata>"
                             "<viewingparameter><pan><start>20</start></pan><tilt><start>0</start></tilt>"
                             "<fov><start>90</start><min>30</min><minunit>degrees</minunit><max>120</max></fov></viewingparameter>"
                             "<hotspots>"
                             "<hotspot><id>toCube</id><type>point</type><linktype>node</linktype><url>{cube}</url>"
                             "<target>30/4/80</target><title>Go to the cube</title><position><pan>20</pan><tilt>-10</tilt></position></hotspot>"
                             "<hotspot><id>info1</id><type>point</type><linktype>info</linktype><title>An info hotspot</title>"
                             "<description>Some text</description><position><pan>-60</pan><tilt>5</tilt></position></hotspot>"
                             "<hotspot><id>poly1</id><type>poly</type><title>A polygon</title>"
                             "<polygon><polystring>-10/20|10/20|10/35</polystring></polygon></hotspot>"
                             "</hotspots>")),
         node(QStringLiteral("cube"), faces,
              QStringLiteral("<userdata><title>Cube node</title><tags>indoor</tags></userdata>"
                             "<viewingparameter><pan><start>0</start></pan><tilt><start>0</start><min>-45</min><max>45</max></tilt>"
                             "<fov><start>90</start><max>100</max><minunit>pixels</minunit><minpixels>2</minpixels></fov></viewingparameter>"
                             "<hotspots><hotspot><id>toEqui</id><type>point</type><linktype>node</linktype><url>{equi}</url>"
                             "<target>20/0/90</target><title>Back</title><position><pan>180</pan><tilt>0</tilt></position></hotspot></hotspots>"))},
        QStringLiteral("<projectsettings><fovmode>vertical</fovmode><userdata><title>Test tour</title></userdata></projectsettings>"
                       "<customproperty><variablename>rating</variablename><type>number</type><propertytype>userdata</propertytype>"
                       "<defaultvalue>0</defaultvalue></customproperty>"));
    bool ok = true;
    if (mine())
        ok = writeTour(out + QStringLiteral("/tour"), tour,
                       control + QStringLiteral("<leveltilesize>256</leveltilesize>") + levels({1024, 512, 256}));

    if (mine())
        ok = writeTour(out + QStringLiteral("/faces"),
                       FhXmlTest::singleXml(node(QStringLiteral("equi"), sectors,
                                                 QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                                                "<viewingparameter><pan><start>20</start></pan><fov><start>90</start></fov></viewingparameter>"))),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>512</tilesize>"))
            && ok;

    // Media, a camera clip and a polygon link; small faces keep the tour quick to write.
    const QString tone = writeTone(sources.filePath(QStringLiteral("tone.wav")), 3.0, 440);
    const QString background = writeTone(sources.filePath(QStringLiteral("background.wav")), 3.0, 220);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(250, 250, 250));
    const QString pictureFile = sources.filePath(QStringLiteral("picture.png"));
    picture.save(pictureFile);
    const QString media = QStringLiteral(
        "<sounds><backgroundfile>%1</backgroundfile><backgroundlevel>0.5</backgroundlevel>"
        "<sound><id>tone</id><type>audio</type><filename>%2</filename><mode>3</mode><loop>0</loop>"
        "<pansize>20</pansize><tiltsize>20</tiltsize><fieldsize>40</fieldsize><ambientlevel>0.2</ambientlevel>"
        "<position><pan>90</pan><tilt>0</tilt></position></sound>"
        "<sound><id>picture</id><type>image</type><filename>%3</filename><position><pan>0</pan><tilt>0</tilt></position>"
        "<videorect><fov>20</fov><dimx>64</dimx><dimy>48</dimy></videorect></sound>"
        "<lensflare><id>sun</id><position><pan>-30</pan><tilt>10</tilt></position><lensflaretype>simplelensflare</lensflaretype>"
        "<alpha>80</alpha><blinding>0</blinding></lensflare></sounds>")
                              .arg(background, tone, pictureFile);
    const QString clip = QStringLiteral(
        "<clip><title>Clip01</title><nodeid>m1</nodeid><length>20</length>"
        "<keyframe><time>0</time><value>0</value><property>pan</property><type>linear</type></keyframe>"
        "<keyframe><time>20</time><value>40</value><property>pan</property><type>linear</type></keyframe>"
        "<keyframe><time>0</time><value>0</value><property>tilt</property><type>linear</type></keyframe>"
        "<keyframe><time>20</time><value>10</value><property>tilt</property><type>linear</type></keyframe></clip>");
    if (mine())
        ok = writeTour(out + QStringLiteral("/media"),
                       FhXmlTest::tourXml(
                           {node(QStringLiteral("m1"), sectors,
                                 QStringLiteral("<viewingparameter><pan><start>0</start></pan><fov><start>90</start></fov></viewingparameter>"
                                                "<hotspots><hotspot><id>door</id><type>poly</type><linktype>node</linktype><url>{m2}</url>"
                                                "<title>A door</title><polygon><polystring>-80/-20|-60/-20|-60/20|-80/20</polystring></polygon>"
                                                "</hotspot></hotspots>")
                                     + media + clip),
                            node(QStringLiteral("m2"), faces, QString())},
                           QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                          "<animation><title>Walk</title><sequenceelement><nodeid>m1</nodeid><cliptitle>Clip01</cliptitle>"
                                          "</sequenceelement></animation>")),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"))
            && ok;

    if (mine())
        ok = writeAnimationTour(out, sectors, faces, control) && ok;

    const QString video = writeVideo(sources.filePath(QStringLiteral("pano.webm")));
    ok = !video.isEmpty() && ok;
    if (!video.isEmpty() && mine()) {
        ok = writeTour(out + QStringLiteral("/video"),
                       FhXmlTest::singleXml(node(QStringLiteral("v"), sectors,
                                                 QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                                                "<viewingparameter><fov><start>90</start></fov></viewingparameter>"))
                                                .replace(QStringLiteral("</input>"),
                                                         QStringLiteral("<videofile>%1</videofile></input>").arg(video))),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"))
            && ok;
    }

    if (!FhXmlTest::installScriptLibraries())
        return 1;
    QImage plan(1400, 900, QImage::Format_RGB32);
    plan.fill(QColor(235, 235, 220));
    const QString planFile = sources.filePath(QStringLiteral("plan.png"));
    plan.save(planFile);
    const QString skinFile =
        writeSkinFile(sources.filePath(QStringLiteral("every-element.fhsk")), writePdf(sources.filePath(QStringLiteral("doc.pdf"))));
    ok = !skinFile.isEmpty() && ok;
    if (mine())
        ok = writeTour(out + QStringLiteral("/skin"),
                       FhXmlTest::tourXml(
                           {node(QStringLiteral("equi"), sectors,
                                 QStringLiteral("<userdata><title>Equirectangular node</title><information>Info text</information>"
                                                "<tags>outdoor|start</tags><customprops><custompropvalue><variablename>rating</variablename>"
                                                "<propvalue>5</propvalue></custompropvalue></customprops></userdata>"
                                                "<viewingparameter><pan><start>20</start></pan><fov><start>90</start></fov></viewingparameter>"
                                                "<hotspots><hotspot><id>toCube</id><type>point</type><linktype>node</linktype><url>{cube}</url>"
                                                "<target>30/4/80</target><title>Go to the cube</title><position><pan>20</pan><tilt>-10</tilt></position></hotspot>"
                                                "<hotspot><id>info1</id><type>point</type><linktype>info</linktype><title>An info hotspot</title>"
                                                "<position><pan>-60</pan><tilt>5</tilt></position></hotspot></hotspots>")),
                            node(QStringLiteral("cube"), faces,
                                 QStringLiteral("<userdata><title>Cube node</title></userdata>"
                                                "<hotspots><hotspot><id>toEqui</id><type>point</type><linktype>node</linktype><url>{equi}</url>"
                                                "<target>20/0/90</target><title>Back</title><position><pan>180</pan><tilt>0</tilt></position></hotspot></hotspots>"))},
                           QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                          "<customproperty><variablename>rating</variablename><type>number</type><propertytype>userdata</propertytype>"
                                          "<defaultvalue>0</defaultvalue></customproperty>"
                                          "<floorplans><floorplan><id>plan1</id><type>file</type><floorplantitle>Ground floor</floorplantitle>"
                                          "<floorplanfilename>%1</floorplanfilename><floorplanoutputformat>1</floorplanoutputformat></floorplan></floorplans>")
                               .arg(planFile)),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                                "<skinfile>%1</skinfile><skinMaxInlineSize>100</skinMaxInlineSize>").arg(skinFile))
            && ok;

    if (mine())
        ok = writeHotspotTour(out + QStringLiteral("/hotspots"), sectors, faces, sources.path(), control) && ok;

    const QString vrSkinFile = writeVrSkinFile(sources.filePath(QStringLiteral("vr.fhsk")));
    ok = !vrSkinFile.isEmpty() && ok;
    if (mine())
        ok = writeTour(out + QStringLiteral("/vr"),
                       FhXmlTest::tourXml(
                           {node(QStringLiteral("equi"), sectors,
                                 QStringLiteral("<viewingparameter><pan><start>20</start></pan><fov><start>90</start></fov></viewingparameter>"
                                                "<hotspots><hotspot><id>toCube</id><type>point</type><linktype>node</linktype><url>{cube}</url>"
                                                "<title>Go to the cube</title><position><pan>20</pan><tilt>-10</tilt></position></hotspot>"
                                                "<hotspot><id>info1</id><type>point</type><linktype>info</linktype><title>An info hotspot</title>"
                                                "<position><pan>-60</pan><tilt>5</tilt></position></hotspot>"
                                                "<hotspot><id>door</id><type>poly</type><linktype>node</linktype><url>{cube}</url>"
                                                "<title>A door</title><polygon><polystring>-20/10|0/10|0/25|-20/25</polystring></polygon></hotspot>"
                                                "</hotspots>")),
                            node(QStringLiteral("cube"), faces, QString())},
                           QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                                "<vrskinfile>%1</vrskinfile><webvr><enabled>1</enabled></webvr>").arg(vrSkinFile))
            && ok;
    if (mine())
        ok = writeLayersTour(out + QStringLiteral("/layers"), sources, control, vrSkinFile) && ok;

    if (mine())
        ok = writeMenuTour(out, sectors, control) && ok;
    if (mine())
        ok = writeVrVideoTour(out + QStringLiteral("/vrvideo"), sources, control) && ok;

    QImage magenta(64, 48, QImage::Format_RGB32);
    magenta.fill(QColor(200, 40, 200));
    const QString posterFile = sources.filePath(QStringLiteral("poster.png"));
    magenta.save(posterFile);
    const QString vrMediaSkin = writeVrMediaSkinFile(sources.filePath(QStringLiteral("vrmedia.fhsk")), posterFile);
    ok = !vrMediaSkin.isEmpty() && ok;
    if (mine())
        ok = writeTour(out + QStringLiteral("/vrmedia"),
                       FhXmlTest::tourXml({node(QStringLiteral("m"), sectors,
                                                QStringLiteral("<viewingparameter><pan><start>0</start></pan><fov><start>90</start></fov></viewingparameter>"
                                                               "<hotspots><hotspot><id>north</id><type>point</type><linktype>info</linktype>"
                                                               "<title>North</title><position><pan>-120</pan><tilt>0</tilt></position></hotspot>"
                                                               "<hotspot><id>south</id><type>point</type><linktype>info</linktype>"
                                                               "<title>South</title><position><pan>120</pan><tilt>0</tilt></position></hotspot>"
                                                               "</hotspots>"))},
                                          QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>")),
                       control + QStringLiteral("<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                                "<vrskinfile>%1</vrskinfile><webvr><enabled>1</enabled></webvr>").arg(vrMediaSkin))
            && ok;

    if (large && mine()) {
        const QString grained =
            writePattern(sources.filePath(QStringLiteral("grain.png")), 8192, faceColour, true);
        ok = writeTour(out + QStringLiteral("/large"),
                       FhXmlTest::singleXml(node(QStringLiteral("big"), grained,
                                                 QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                                            "<viewingparameter><fov><start>25</start></fov></viewingparameter>"))),
                       control + levels({4096, 2048, 1024, 512}))
            && ok;
    }
    if (huge && mine()) {
        // JPEG: a PNG of this size takes minutes to write and to read.
        const QString grained =
            writePattern(sources.filePath(QStringLiteral("grain16k.jpg")), 16384, faceColour, true);
        ok = writeTour(out + QStringLiteral("/huge"),
                       FhXmlTest::singleXml(node(QStringLiteral("big"), grained,
                                                 QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>"
                                                                "<viewingparameter><fov><start>25</start></fov></viewingparameter>"))),
                       control + levels({5120, 2560, 1280, 640}))
            && ok;
    }
    if (mine())
        ok = writeTransitionTours(out, sectors, faces, video, control) && ok;
    ok = ok && stamp.store();
    QTextStream(stdout) << (ok ? "Tours written to " : "Tours failed in ") << out << '\n';
    return ok ? 0 : 1;
}
