// halvora_builtin_skin_tours SKINDIR OUTDIR [--checks] [--part I/N]
// Writes, with the HTML5 writer, one three-node tour per built-in skin found
// below SKINDIR ("skins/*.fhsk", "vrskins/*.fhsk") into OUTDIR/<skin name>/:
// nodes "hall", "room" and "yard" from flat test patterns, linked in a ring
// by node hotspots, with tags, descriptions and a floor plan holding all
// three. A VR skin's tour wears it as its VR skin beside the full tour skin.
// The browser test of the built-in skins opens them. Below OUTDIR/photo/ the
// same tours in the tour skins take the hall's texts from its photo's metadata.
// Below OUTDIR/translated/ they have German and Hebrew catalogues that the
// project holds no language maps for. Below OUTDIR/hostile/ (tour and VR skins) the
// project's texts and a German catalogue hold markup with handlers and scripts. With
// --checks, only the checkers' tours, below OUTDIR/checks/: per skin (and without one) a pair of variants that differ
// in every choice, titled or not, with or without the project's language and with or without
// four catalogues of gettext names (de, pt_BR, sr@latin, zh_TW), the hall holding a hotspot of
// each kind and a looping sound; checks/variants.json lists them. Each tour has its page,
// index.html, from the built-in page template. A run whose build and inputs wrote OUTDIR's tours
// before leaves them (tourstamp.h). With --part I/N, only the tours of every Nth skin from the
// Ith (the tour without a skin, and checks/variants.json listing every variant, in part 0):
// N runs side by side write what one run writes.

#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhhtmlpanorama.h"
#include "fhresources.h"
#include "fhxmltestsupport.h"
#include "scriptlibrariestestsupport.h"
#include "hlvconfigpanorama.h"
#include "htmltemplate.h"
#include "htmltemplatenames.h"
#include "htmltemplaterun.h"
#include "tonetestsupport.h"
#include "tourstamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// An equirectangular picture in two colours with a band at the horizon, so
// the screenshots show which node is open.
QString writePattern(const QString &path, QColor sky, QColor ground, int width = 1024)
{
    const int height = width / 2;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width, height / 2, sky);
    p.fillRect(0, height / 2, width, height / 2, ground);
    for (int x = 0; x < width; x += width / 8)
        p.fillRect(x, height / 2 - height / 32, width / 16, height / 16, QColor(250, 250, 250));
    p.end();
    image.save(path);
    return path;
}

// The same picture carrying an XMP packet whose title and description hold
// markup and a script, as anyone's photo may.
QString writePhoto(const QString &path, QColor sky, QColor ground)
{
    writePattern(path, sky, ground);
    QImage image(path);
    image.setText(QStringLiteral("XML:com.adobe.xmp"),
                  QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                 "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                                 "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">&lt;i&gt;Hall&lt;/i&gt;</rdf:li></rdf:Alt></dc:title>"
                                 "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">&lt;img src=x "
                                 "onerror=\"window.photoScriptRan=true\"&gt;</rdf:li></rdf:Alt></dc:description>"
                                 "</rdf:Description></rdf:RDF></x:xmpmeta>"));
    image.save(path);
    return path;
}

// An empty title leaves the title and description to the picture's metadata.
QString node(const QString &id, const QString &image, const QString &title, const QString &tags, const QString &next,
             int planX)
{
    const QString texts = title.isEmpty() ? QString()
                                          : QStringLiteral("<title>%1</title><description>The %2 of the test tour</description>").arg(title, id);
    return QStringLiteral("<id>%1</id><input><type>auto</type><filename>%2</filename></input>"
                          "<userdata>%3<tags>%4</tags>"
                          "<floorplancoordinates><floorplanid>plan1</floorplanid><x>%6</x><y>200</y></floorplancoordinates></userdata>"
                          "<viewingparameter><pan><start>0</start></pan><tilt><start>0</start></tilt><fov><start>90</start></fov></viewingparameter>"
                          "<hotspots><hotspot><id>to_%5</id><type>point</type><linktype>node</linktype><url>{%5}</url>"
                          "<title>Go to the %5</title><position><pan>0</pan><tilt>-5</tilt></position></hotspot>"
                          "<hotspot><id>info_%1</id><type>point</type><linktype>info</linktype><title>About the %1</title>"
                          "<description>Some words on the %1</description><position><pan>40</pan><tilt>5</tilt></position></hotspot>"
                          "</hotspots>")
        .arg(id, image, texts, tags, next)
        .arg(planX);
}

// One tour of the checkers' table: what a variant varies, by the name of each choice.
struct Variant
{
    bool titled;     // hotspots and the project titled, or all their titles empty
    bool language;   // the project names its language (English), or names none
    bool catalogues; // German, Brazilian Portuguese, Latin Serbian and Traditional Chinese catalogues
};

// The pairs of complementary variants: each skin wears one pair, so that it meets both
// choices of every dimension, and the four pairs together hold all eight variants, so that
// every two choices of two dimensions meet.
const Variant variantPairs[4][2] = {{{true, true, true}, {false, false, false}},
                                    {{true, true, false}, {false, false, true}},
                                    {{true, false, true}, {false, true, false}},
                                    {{true, false, false}, {false, true, true}}};

QString variantName(const Variant &v)
{
    return QStringLiteral("%1-%2-%3")
        .arg(v.titled ? QStringLiteral("titled") : QStringLiteral("untitled"),
             v.language ? QStringLiteral("language") : QStringLiteral("nolanguage"),
             v.catalogues ? QStringLiteral("catalogues") : QStringLiteral("onelanguage"));
}

// The hall of a variant holds a hotspot of every kind a tour has (a node link, a web link,
// information, a picture, a video and a polygon) and a looping sound; the room and the yard
// link on round the ring. `files` holds the picture and sounds the hotspots name.
QString variantNode(const QString &id, const QString &picture, const QString &title, const QString &next, bool titled,
                    const QString &files, int planX)
{
    const auto named = [&](const QString &text) { return titled ? QStringLiteral("<title>%1</title>").arg(text) : QString(); };
    QString hotspots = QStringLiteral("<hotspot><id>to_%1</id><type>point</type><linktype>node</linktype><url>{%1}</url>%2"
                                      "<position><pan>0</pan><tilt>-5</tilt></position></hotspot>")
                           .arg(next, named(QStringLiteral("Go to the %1").arg(next)));
    QString sounds;
    if (id == QLatin1String("hall")) {
        hotspots += QStringLiteral("<hotspot><id>web_hall</id><type>point</type><linktype>url</linktype><url>https://example.org/house</url>%1"
                                   "<position><pan>20</pan><tilt>-5</tilt></position></hotspot>"
                                   "<hotspot><id>info_hall</id><type>point</type><linktype>info</linktype>%2"
                                   "<description>Some words on the hall</description><position><pan>40</pan><tilt>5</tilt></position></hotspot>"
                                   "<hotspot><id>picture_hall</id><type>point</type><linktype>image</linktype><url>%3/picture.png</url>%4"
                                   "<position><pan>-20</pan><tilt>5</tilt></position></hotspot>"
                                   "<hotspot><id>video_hall</id><type>point</type><linktype>video</linktype><linksubtype>videofile</linksubtype>"
                                   "<url>%3/clip.wav</url>%5<position><pan>-40</pan><tilt>-5</tilt></position></hotspot>"
                                   "<hotspot><id>door_hall</id><type>poly</type><linktype>node</linktype><url>{yard}</url>%6"
                                   "<polygon><polystring>-70/-20|-55/-20|-55/20|-70/20</polystring></polygon></hotspot>")
                        .arg(named(QStringLiteral("The house on the web")), named(QStringLiteral("About the hall")), files,
                             named(QStringLiteral("A picture of the hall")), named(QStringLiteral("A film of the hall")),
                             named(QStringLiteral("The door to the yard")));
        sounds = QStringLiteral("<sounds><sound><id>rain</id><type>audio</type><filename>%1/rain.wav</filename><loop>0</loop>"
                                "<position><pan>-1</pan><tilt>-1</tilt></position></sound></sounds>")
                     .arg(files);
    }
    return QStringLiteral("<id>%1</id><input><type>auto</type><filename>%2</filename></input>"
                          "<userdata><title>%3</title><description>The %1 of the test tour</description><tags>inside</tags>"
                          "<floorplancoordinates><floorplanid>plan1</floorplanid><x>%4</x><y>200</y></floorplancoordinates></userdata>"
                          "<viewingparameter><pan><start>0</start></pan><tilt><start>0</start></tilt><fov><start>90</start></fov></viewingparameter>"
                          "<hotspots>%5</hotspots>%6")
        .arg(id, picture, title)
        .arg(planX)
        .arg(hotspots, sounds);
}

// A VR skin goes with the full tour skin beside it, as a tour uses it.
// `photoTexts`: the nodes take their texts from their pictures, as a new node does.
// The tours below one folder are made from the same pictures, and the skin shapes no face:
// each, VR or not, starts from the nodes' faces of the first one written there (with their
// records), which the writer takes over only where their records are the ones this tour's
// pictures and settings give, as for a rerun. Remapping the same three pictures again for
// every skin was most of the run. (Only the faces: a skin without a map writes no map tiles.)
bool writeTour(const QString &folder, const QString &projectXml, const QString &skinFile, const QString &vrSkinFile = QString(),
               bool photoTexts = false)
{
    static QHash<QString, QString> firstOfFolder;
    const QString vr = vrSkinFile.isEmpty() ? QString()
                                            : QStringLiteral("<vrskinfile>%1</vrskinfile><webvr><enabled>1</enabled></webvr>").arg(vrSkinFile);
    QDir(folder).removeRecursively();
    const QString group = QFileInfo(folder).absolutePath() + (vr.isEmpty() ? QStringLiteral(" tour") : QStringLiteral(" vr"));
    if (const auto first = firstOfFolder.constFind(group); first != firstOfFolder.cend()) {
        static const QRegularExpression face(QStringLiteral("^\\.?(hall|room|yard)_o"));
        FhTest::startFromWrittenImages(*first, folder, face);
    }
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(projectXml, FhProgressSPtr());
    QDomDocument document;
    document.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename><masssimulation>0</masssimulation>"
                                       "<sensitivity>8</sensitivity><leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                       "<skinfile>%2</skinfile>%3<html><filename>%1/index.html</filename></html></output>")
                            .arg(folder, skinFile, vr));
    HlvConfigPanoramaOutputHtmlCss output(document.documentElement());
    FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr());
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    if (photoTexts) {
        for (int i = 0; i < project->nodeCount(); ++i)
            project->nodeAt(i)->importImageMetadata();
    }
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
    // The page as an export writes it, from the built-in page template.
    builtinHtmlTemplates();
    HtmlTemplateRunRequest request;
    request.templateFile = HtmlTemplateNames::builtinFolder + QLatin1Char('/') + HtmlTemplateNames::pageTemplate;
    request.templateFolder = htmlTemplateDir(HtmlTemplateNames::html5Folder).absolutePath();
    request.templateRoot = htmlTemplateDir(QString()).absolutePath();
    request.pageFilePath = folder + QStringLiteral("/index.html");
    request.variables = variables;
    request.outputFolders.append(folder);
    request.project = project;
    request.config = project->masterNode()->config();
    request.output = &output;
    const HtmlTemplateRunResult page = HtmlTemplateRun::run(request);
    if (page.code != HtmlTemplateRun::Ok) {
        err << folder << ": the page template answered " << page.code << ": " << page.errors.join(QStringLiteral("; ")) << '\n';
        return false;
    }
    firstOfFolder.insert(group, folder);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // With --checks only the checkers' tours, else all the others: two runs side by side.
    QStringList options = args.mid(2);
    const bool checks = options.removeAll(QStringLiteral("--checks")) > 0;
    int part = 0, parts = 1;
    if (options.size() == 2 && options.at(0) == QLatin1String("--part")) {
        const QStringList share = options.at(1).split(QLatin1Char('/'));
        bool partOk = share.size() == 2, partsOk = partOk;
        if (partOk) {
            part = share.at(0).toInt(&partOk);
            parts = share.at(1).toInt(&partsOk);
        }
        if (partOk && partsOk && parts > 0 && part >= 0 && part < parts)
            options.clear();
    }
    if (args.size() < 2 || !options.isEmpty()) {
        QTextStream(stderr) << "usage: halvora_builtin_skin_tours SKINDIR OUTDIR [--checks] [--part I/N]\n";
        return 2;
    }
    const auto mine = [&](int skinIndex) { return skinIndex % parts == part; };
    const QDir skins(args.at(0));
    const QString out = QDir(args.at(1)).absolutePath();
    QTemporaryDir settings;
    QTemporaryDir sources;
    FhXmlTest::initEnvironment(settings);
    FhNodeImageBackend::install();
    if (!FhXmlTest::installScriptLibraries())
        return 1;
    // Each run's tours stay while this build would write them the same: once per build for
    // every program that reads them.
    // Each part keeps its own stamp.
    const QString written = checks ? out + QStringLiteral("/checks") : out;
    const FhTest::TourStamp stamp(parts == 1 ? written : written + QStringLiteral("/.part-%1-of-%2").arg(part).arg(parts), args,
                                  {skins.absolutePath()});
    if (stamp.current()) {
        QTextStream(stdout) << "Tours up to date in " << out << '\n';
        return 0;
    }
    stamp.clear();

    const QString hall = writePattern(sources.filePath(QStringLiteral("hall.png")), QColor(60, 110, 200), QColor(90, 70, 50));
    const QString room = writePattern(sources.filePath(QStringLiteral("room.png")), QColor(200, 80, 60), QColor(60, 60, 60));
    const QString yard = writePattern(sources.filePath(QStringLiteral("yard.png")), QColor(120, 200, 230), QColor(70, 140, 60));
    QImage plan(800, 400, QImage::Format_RGB32);
    plan.fill(QColor(235, 235, 220));
    const QString planFile = sources.filePath(QStringLiteral("plan.png"));
    plan.save(planFile);
    const QString photo = writePhoto(sources.filePath(QStringLiteral("photo.png")), QColor(60, 110, 200), QColor(90, 70, 50));
    const QString masterXml = QStringLiteral(
                                  "<projectsettings><language>en</language><fovmode>vertical</fovmode><userdata><title>Test tour</title></userdata></projectsettings>"
                                  "<floorplans><floorplan><id>plan1</id><type>file</type><floorplantitle>Ground floor</floorplantitle>"
                                  "<floorplanfilename>%1</floorplanfilename><floorplanoutputformat>1</floorplanoutputformat></floorplan></floorplans>")
                                  .arg(planFile);
    const auto tourOf = [&](const QString &hallPicture, const QString &hallTitle) {
        return FhXmlTest::tourXml(
            {node(QStringLiteral("hall"), hallPicture, hallTitle, QStringLiteral("inside|start"), QStringLiteral("room"), 150),
             node(QStringLiteral("room"), room, QStringLiteral("Living room"), QStringLiteral("inside"), QStringLiteral("yard"), 400),
             node(QStringLiteral("yard"), yard, QStringLiteral("Back yard"), QStringLiteral("outside"), QStringLiteral("hall"), 650)},
            masterXml);
    };
    const QString tour = tourOf(hall, QStringLiteral("Entrance hall"));
    // Below "translated": German and Hebrew catalogues whose language maps the project never stored.
    // Apart from the pictures: a project without a file finds "translations" beside them.
    QTemporaryDir catalogues;
    const QString translations = catalogues.filePath(QStringLiteral("translations"));
    QDir().mkpath(translations);
    const auto writeText = [](const QString &path, const QString &text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    };
    const QString header = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: %1\\n\"\n\n");
    const QList<QPair<QString, QStringList>> texts = {{QStringLiteral("Entrance hall"), {QStringLiteral("Eingangshalle"), QStringLiteral("אולם הכניסה")}},
                                                      {QStringLiteral("Living room"), {QStringLiteral("Wohnzimmer"), QStringLiteral("סלון")}},
                                                      {QStringLiteral("Back yard"), {QStringLiteral("Hinterhof"), QStringLiteral("חצר אחורית")}}};
    QString pot = header.arg(QString()), de = header.arg(QStringLiteral("de")), he = header.arg(QStringLiteral("he"));
    for (const auto &[text, translated] : texts) {
        pot += QStringLiteral("msgid \"%1\"\nmsgstr \"\"\n\n").arg(text);
        de += QStringLiteral("msgid \"%1\"\nmsgstr \"%2\"\n\n").arg(text, translated.at(0));
        he += QStringLiteral("msgid \"%1\"\nmsgstr \"%2\"\n\n").arg(text, translated.at(1));
    }
    writeText(translations + QStringLiteral("/tour.pot"), pot);
    writeText(translations + QStringLiteral("/de.po"), de);
    writeText(translations + QStringLiteral("/he.po"), he);
    QString translatedTour = tour;
    translatedTour.replace(QStringLiteral("<projectsettings>"),
                           QStringLiteral("<projectsettings><translationspath>%1</translationspath>").arg(translations));
    // The hall's texts from its photo, in every tour skin, below "photo".
    const QString photoTour = tourOf(photo, QString());
    // Below "hostile": every text of the project, and a German catalogue, as pasted from another
    // page: formatting, a picture whose error handler, a link and a script each note the source.
    const auto hostile = [](const QString &source) {
        return QStringLiteral("<b>Mark %1</b> <i>kept</i> <a href=\"https://example.org/\">link</a> "
                              "<a href=\"javascript:(window.ran=window.ran||[]).push('link %1')\">bad</a>"
                              "<img src=\"x\" alt=\"%1\" onerror=\"(window.ran=window.ran||[]).push(this.alt)\">"
                              "<script>(window.ran=window.ran||[]).push('script %1')</script>"
                              "<span onmouseover=\"(window.ran=window.ran||[]).push('over %1')\" style=\"color:red;background:url(x)\">!</span>")
            .arg(source);
    };
    QString hostileTour = tour;
    hostileTour.replace(QStringLiteral("<title>Test tour</title>"), QStringLiteral("<title>%1</title>").arg(hostile(QStringLiteral("project")).toHtmlEscaped()))
        .replace(QStringLiteral("<title>Entrance hall</title><description>The hall of the test tour</description>"),
                 QStringLiteral("<title>%1</title><description>%2</description><information>%3</information>")
                     .arg(hostile(QStringLiteral("title")).toHtmlEscaped(), hostile(QStringLiteral("description")).toHtmlEscaped(),
                          hostile(QStringLiteral("userdata")).toHtmlEscaped()))
        .replace(QStringLiteral("<title>About the hall</title><description>Some words on the hall</description>"),
                 QStringLiteral("<title>%1</title><description>%2</description>")
                     .arg(hostile(QStringLiteral("hotspot")).toHtmlEscaped(), hostile(QStringLiteral("hotspotdescription")).toHtmlEscaped()));
    const QString hostileTranslations = catalogues.filePath(QStringLiteral("hostile"));
    QDir().mkpath(hostileTranslations);
    const auto poText = [](QString text) { return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")); };
    writeText(hostileTranslations + QStringLiteral("/tour.pot"), header.arg(QString()) + QStringLiteral("msgid \"Back yard\"\nmsgstr \"\"\n"));
    writeText(hostileTranslations + QStringLiteral("/de.po"),
              header.arg(QStringLiteral("de")) + QStringLiteral("msgid \"Back yard\"\nmsgstr \"%1\"\n").arg(poText(hostile(QStringLiteral("po")))));
    hostileTour.replace(QStringLiteral("<projectsettings>"),
                        QStringLiteral("<projectsettings><translationspath>%1</translationspath>").arg(hostileTranslations));

    // Below "checks" (with --checks): the checkers' tours, one pair of variants per skin (and the
    // tour without a skin, whose hotspots the player draws), listed with what they vary in
    // checks/variants.json.
    QTemporaryDir media;
    const QString files = media.path();
    writeTone(media.filePath(QStringLiteral("rain.wav")), 4, 440, 2000);
    writeTone(media.filePath(QStringLiteral("clip.wav")), 3, 440, 2000);
    // Filled: an unfilled picture holds whatever the memory held, and the tours would differ run to run.
    QImage picture(QSize(64, 48), QImage::Format_RGB32);
    picture.fill(QColor(180, 150, 90));
    picture.save(media.filePath(QStringLiteral("picture.png")));
    const QString checkTexts = catalogues.filePath(QStringLiteral("checks"));
    QDir().mkpath(checkTexts);
    {
        const QList<QPair<QString, QStringList>> words = {
            {QStringLiteral("Entrance hall"), {QStringLiteral("Eingangshalle"), QStringLiteral("Hall de entrada"), QStringLiteral("Ulazni hol"), QStringLiteral("入口大廳")}},
            {QStringLiteral("Living room"), {QStringLiteral("Wohnzimmer"), QStringLiteral("Sala de estar"), QStringLiteral("Dnevna soba"), QStringLiteral("客廳")}},
            {QStringLiteral("Back yard"), {QStringLiteral("Hinterhof"), QStringLiteral("Quintal"), QStringLiteral("Dvorište"), QStringLiteral("後院")}}};
        const QStringList names{QStringLiteral("de"), QStringLiteral("pt_BR"), QStringLiteral("sr@latin"), QStringLiteral("zh_TW")};
        QString pot = header.arg(QString());
        for (const auto &[text, translated] : words)
            pot += QStringLiteral("msgid \"%1\"\nmsgstr \"\"\n\n").arg(text);
        writeText(checkTexts + QStringLiteral("/tour.pot"), pot);
        for (int i = 0; i < names.size(); ++i) {
            QString po = header.arg(names.at(i));
            for (const auto &[text, translated] : words)
                po += QStringLiteral("msgid \"%1\"\nmsgstr \"%2\"\n\n").arg(text, translated.at(i));
            writeText(checkTexts + QLatin1Char('/') + names.at(i) + QStringLiteral(".po"), po);
        }
    }
    // Small pictures: the checkers read the page, not the panorama.
    const QString smallHall = writePattern(media.filePath(QStringLiteral("hall.png")), QColor(60, 110, 200), QColor(90, 70, 50), 256);
    const QString smallRoom = writePattern(media.filePath(QStringLiteral("room.png")), QColor(200, 80, 60), QColor(60, 60, 60), 256);
    const QString smallYard = writePattern(media.filePath(QStringLiteral("yard.png")), QColor(120, 200, 230), QColor(70, 140, 60), 256);
    const auto variantTour = [&](const Variant &v) {
        QString master = masterXml;
        master.replace(QStringLiteral("<language>en</language>"), v.language ? QStringLiteral("<language>en</language>") : QString());
        if (!v.titled)
            master.replace(QStringLiteral("<userdata><title>Test tour</title></userdata>"), QString());
        if (v.catalogues)
            master.replace(QStringLiteral("<projectsettings>"), QStringLiteral("<projectsettings><translationspath>%1</translationspath>").arg(checkTexts));
        return FhXmlTest::tourXml({variantNode(QStringLiteral("hall"), smallHall, QStringLiteral("Entrance hall"), QStringLiteral("room"), v.titled, files, 150),
                                   variantNode(QStringLiteral("room"), smallRoom, QStringLiteral("Living room"), QStringLiteral("yard"), v.titled, files, 400),
                                   variantNode(QStringLiteral("yard"), smallYard, QStringLiteral("Back yard"), QStringLiteral("hall"), v.titled, files, 650)},
                                  master);
    };
    QJsonArray variants;
    // Every part lists every variant; it writes those of its own skins.
    const auto writeVariants = [&](const QString &skinName, const QString &skinFile, const QString &vrSkinFile, int pair, bool write) {
        bool written = true;
        for (const Variant &v : variantPairs[pair % 4]) {
            const QString name = skinName + QLatin1Char('-') + variantName(v);
            const QString folder = out + QStringLiteral("/checks/") + name;
            if (write)
                written = writeTour(folder, variantTour(v), skinFile, vrSkinFile) && written;
            variants.append(QJsonObject{{QStringLiteral("folder"), name}, {QStringLiteral("skin"), skinName},
                                        {QStringLiteral("variant"), variantName(v)}, {QStringLiteral("titled"), v.titled},
                                        {QStringLiteral("language"), v.language}, {QStringLiteral("catalogues"), v.catalogues}});
        }
        return written;
    };

    bool ok = !checks || writeVariants(QStringLiteral("none"), QString(), QString(), 0, part == 0);
    int pairs = 1;
    int count = 0;
    for (const QString &kind : {QStringLiteral("skins"), QStringLiteral("vrskins")}) {
        const QDir folder(skins.filePath(kind));
        for (const QFileInfo &skin : folder.entryInfoList({QStringLiteral("*.fhsk")}, QDir::Files, QDir::Name)) {
            const QString folderName = out + QLatin1Char('/') + skin.completeBaseName();
            const QString hostileFolder = out + QStringLiteral("/hostile/") + skin.completeBaseName();
            // A failed write of an earlier skin stays failed (the choice of run is bracketed).
            const bool write = mine(count);
            ok = (checks || !write
                  || (kind == QLatin1String("vrskins")
                          ? writeTour(folderName, tour, skins.filePath(QStringLiteral("skins/venis.fhsk")), skin.absoluteFilePath())
                                && writeTour(hostileFolder, hostileTour, skins.filePath(QStringLiteral("skins/venis.fhsk")), skin.absoluteFilePath())
                          : writeTour(folderName, tour, skin.absoluteFilePath())
                                && writeTour(hostileFolder, hostileTour, skin.absoluteFilePath())
                                && writeTour(out + QStringLiteral("/photo/") + skin.completeBaseName(), photoTour, skin.absoluteFilePath(),
                                             QString(), true)
                                && writeTour(out + QStringLiteral("/translated/") + skin.completeBaseName(), translatedTour,
                                             skin.absoluteFilePath())))
                && ok;
            const int pair = pairs++;
            ok = (!checks
                  || (kind == QLatin1String("vrskins")
                          ? writeVariants(skin.completeBaseName(), skins.filePath(QStringLiteral("skins/venis.fhsk")), skin.absoluteFilePath(), pair,
                                          write)
                          : writeVariants(skin.completeBaseName(), skin.absoluteFilePath(), QString(), pair, write)))
                && ok;
            ++count;
        }
    }
    if (checks && part == 0) {
        QFile list(out + QStringLiteral("/checks/variants.json"));
        ok = list.open(QIODevice::WriteOnly | QIODevice::Truncate) && list.write(QJsonDocument(variants).toJson()) > 0 && ok;
    }
    if (count == 0) {
        QTextStream(stderr) << "no skins below " << skins.absolutePath() << '\n';
        ok = false;
    }
    ok = ok && stamp.store();
    QTextStream(stdout) << (ok ? "Tours written to " : "Tours failed in ") << out << '\n';
    return ok ? 0 : 1;
}
