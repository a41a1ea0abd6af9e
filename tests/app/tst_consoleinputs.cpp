#include "consoletestsupport.h"

#include <QRegularExpression>
#include <QSettings>

// What console runs make of their inputs: missing, hostile, damaged or odd
// pictures, face sets and the tiles made of them.
class tst_ConsoleInputs : public ConsoleTest
{
    Q_OBJECT

private slots:
    void init() { setUpTest(); }

    void missingImageIsNamed()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "a.jpg", "gone.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("gone.jpg")), qPrintable(r.err));
        QVERIFY(!QFile::exists(work(QStringLiteral("output/index.html"))));
    }

    // Two outputs that write one file: the run is refused before anything is
    // written, naming both outputs and the file.
    void outputsWritingOneFileAreRefused_data()
    {
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QString>("refusal"); // %1: the working folder
        QTest::newRow("same-configuration")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"
                              "<htmlcss><filename>output/pano.xml</filename>"
                              "<html><filename>output/other.html</filename></html></htmlcss>")
            << QStringLiteral("Web output 1 (output/pano.xml) and Web output 2 (output/pano.xml) both write the "
                              "file '%1/output/pano.xml'.");
        // A page whose name is not stored goes beside its configuration: the
        // second output names the first one's page itself.
        QTest::newRow("same-page")
            << QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"
                              "<htmlcss><filename>output2/pano.xml</filename>"
                              "<html><filename>output/index.html</filename></html></htmlcss>")
            << QStringLiteral("Web output 1 (output/pano.xml) and Web output 2 (output2/pano.xml) both write the "
                              "file '%1/output/index.html'.");
    }

    void outputsWritingOneFileAreRefused()
    {
        QFETCH(QString, outputs);
        QFETCH(QString, refusal);
        writeTemplateWithOutputs(outputs);
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(refusal.arg(work())), qPrintable(r.err));
        QVERIFY2(lines.first().contains(QStringLiteral("room.jpg")), qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
        QCOMPARE(filesBelow(QStringLiteral("output2")), QStringList());
    }

    // An animation output with nothing to render, or a video with no FFmpeg
    // to encode it, is refused before any picture is read: one line, no frame.
    void animationThatCannotBeMadeIsRefused_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty-sequence") << QStringLiteral("<animation><title>A</title></animation>") << false
                                        << QStringLiteral("The sequence for this animation output is empty. First, add "
                                                          "a clip to the animation sequence.");
        QTest::newRow("video-without-ffmpeg")
            << QStringLiteral("<animation><title>A</title><sequenceelement><nodeid>node1</nodeid>"
                              "<cliptitle>P</cliptitle></sequenceelement></animation>")
            << true
            << QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's settings in order "
                              "to generate a video.");
    }

    void animationThatCannotBeMadeIsRefused()
    {
        QFETCH(QString, sequence);
        QFETCH(bool, movie);
        QFETCH(QString, refusal);
        writeFile(QStringLiteral("template.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><type>auto</type></input>\n"
                                 "    <clip><title>P</title><length>10</length></clip>%1\n"
                                 "    <output><animation><animation>A</animation><filename>anim/frame.jpg</filename>"
                                 "<framerate>10</framerate><generatemovie>%2</generatemovie>"
                                 "<html><enabled>0</enabled></html></animation></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(sequence)
                      .arg(movie ? 1 : 0)
                      .toUtf8());
        makeImage(QStringLiteral("room.jpg"), qRgb(10, 20, 30));
        const Run r = run({"--cli", "-t", "template.hlvr", "room.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(refusal), qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("anim")), QStringList());
    }

    void autolinkLinksTheNodes()
    {
        writeTemplate();
        makeGeoImage(QStringLiteral("a.jpg"), 47.0000, 8.0000);
        makeGeoImage(QStringLiteral("b.jpg"), 47.0001, 8.0000);
        makeGeoImage(QStringLiteral("c.jpg"), 47.0002, 8.0001);
        const Run r = run({"--cli", "--createtour", "--createprojectfile", "--autolink", "-t", "template.hlvr",
                           "a.jpg", "b.jpg", "c.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomDocument doc = readXml(work(QStringLiteral("tour.hlvr")));
        const QDomElement tour = doc.documentElement().firstChildElement(QStringLiteral("tour"));
        QVERIFY(!tour.isNull());
        QSet<QString> linked;
        int links = 0;
        for (QDomElement pano = tour.firstChildElement(QStringLiteral("panorama")); !pano.isNull();
             pano = pano.nextSiblingElement(QStringLiteral("panorama"))) {
            const QString id = pano.firstChildElement(QStringLiteral("id")).text();
            const QDomNodeList urls = pano.elementsByTagName(QStringLiteral("url"));
            for (int i = 0; i < urls.size(); ++i) {
                const QString url = urls.at(i).toElement().text();
                if (url.startsWith(QLatin1Char('{'))) {
                    ++links;
                    linked.insert(id);
                    linked.insert(url.mid(1, url.size() - 2));
                }
            }
        }
        QVERIFY2(links >= 2, qPrintable(doc.toString()));
        QCOMPARE(linked.size(), 3);
    }

    // A stored project and the same text as a template: refused by the
    // reader's depth limit within moments, one line naming the line.
    void depthBombIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("project") << QStringList{"--cli", "bomb.hlvr"};
        QTest::newRow("template") << QStringList{"--cli", "-t", "bomb.hlvr", "a.jpg"};
        QTest::newRow("tour-template") << QStringList{"--cli", "--createtour", "-t", "bomb.hlvr", "a.jpg", "b.jpg"};
    }

    void depthBombIsRefused()
    {
        QFETCH(QStringList, args);
        writeFile(QStringLiteral("bomb.hlvr"),
                  "<halvoraconfig>\n<panorama>\n" + QByteArray("<userdata>").repeated(200000));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        makeImage(QStringLiteral("b.jpg"), qRgb(3, 2, 1));
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("nested too deeply (line 3)")), qPrintable(r.err));
    }

    // The core's warning reaches standard error, and the run that could not
    // link as asked fails with the reason, not as an export that failed.
    void autolinkWithoutGpsSaysWhy()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(1, 2, 3));
        makeImage(QStringLiteral("b.jpg"), qRgb(3, 2, 1));
        const Run r = run({"--cli", "--createtour", "--autolink", "-t", "template.hlvr", "a.jpg", "b.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.contains(QStringLiteral("Warning: Your tour nodes need GPS data for automatic linking to work!")),
                 qPrintable(r.err));
        // The tour is written, unlinked, and the last line says so.
        QVERIFY2(lines.last().endsWith(QStringLiteral("exported, not linked: no GPS data")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("cannot export")), qPrintable(r.err));
        QVERIFY(QFile::exists(work(QStringLiteral("output/index.html"))));
    }

    // Files a stranger could hand over: each fails its node in a line that
    // names it, quickly and without filling memory.
    void hostileImageIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(90, 80, 70));
        QByteArray jpeg;
        {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, "JPEG");
        }
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, "PNG");
        }
        QByteArray huge = jpeg;
        const qsizetype sof = huge.indexOf(QByteArray("\xff\xc0", 2));
        for (int i : {5, 7}) {
            huge[sof + i] = char(0xfd); // 65000 = 0xfde8
            huge[sof + i + 1] = char(0xe8);
        }
        // A TIFF header whose only directory claims 10^6 x 10^6 pixels.
        auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
        auto le32 = [&](quint32 v) { return le16(quint16(v & 0xffff)) + le16(quint16(v >> 16)); };
        auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
            return le16(tag) + le16(type) + le32(count) + (type == 3 ? le16(quint16(value)) + le16(0) : le32(value));
        };
        QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(8);
        tiff += entry(256, 4, 1, 1000000) + entry(257, 4, 1, 1000000) + entry(258, 3, 1, 8) + entry(259, 3, 1, 1)
            + entry(262, 3, 1, 1) + entry(273, 4, 1, 200) + entry(278, 4, 1, 1000000) + entry(279, 4, 1, 16);
        tiff += le32(0) + QByteArray(64, '\0');
        // A PSD header with 56 channels of 300000 x 300000.
        auto be16 = [](quint16 v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
        auto be32 = [&](quint32 v) { return be16(quint16(v >> 16)) + be16(quint16(v & 0xffff)); };
        const QByteArray psd = QByteArray("8BPS") + be16(2) + QByteArray(6, '\0') + be16(56) + be32(300000)
            + be32(300000) + be16(8) + be16(3) + be32(0) + be32(0) + be32(0) + be16(0) + QByteArray(32, '\0');
        QTest::newRow("jpeg-truncated") << "cut.jpg" << jpeg.left(jpeg.size() / 2);
        QTest::newRow("jpeg-claims-65000-square") << "huge.jpg" << huge;
        QTest::newRow("jpeg-garbage") << "noise.jpg" << QByteArray("\xff\xd8\xff\xe0 not really a jpeg");
        QTest::newRow("png-truncated") << "cut.png" << png.left(png.size() / 2);
        QTest::newRow("tiff-million-square") << "huge.tif" << tiff;
        QTest::newRow("psd-56-channels") << "huge.psd" << psd;
        QTest::newRow("exr-garbage") << "noise.exr" << QByteArray("v/1\x01\x02\0\0\0 garbage");
        // 409 bytes whose header claims 48132 x 4 uncompressed pixels (1.1 MB).
        QTest::newRow("exr-claims-more-than-its-bytes") << "claims.exr" << HandMadeExr::bytes(48132, 4, 0, 1, 0);
        QTest::newRow("empty-file") << "empty.jpg" << QByteArray();
    }

    void hostileImageIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("good.jpg"), qRgb(1, 2, 3));
        writeFile(name, bytes);
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "good.jpg", name});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(name), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("Corrupt JPEG data")), qPrintable(r.err));
    }

    // A JPEG panorama whose header reads but whose data is cut off is read
    // only while its tiles are written; the run still fails as a failed load,
    // with the same line.
    void cutPanoramaFailsAsALoad()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QByteArray jpeg = patternJpeg();
        writeFile(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 3));
        const Run r = run({"--cli", "-t", "template.hlvr", "cut.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("the image '"))
                     && lines.last().contains(QStringLiteral("cut.jpg' could not be loaded")),
                 qPrintable(r.err));
    }

    // A project written before version 7 is migrated on the console as in
    // the window: its user data goes to the project, its field of view
    // mode to the project settings, and views without a start or maximum
    // field of view get those of that version. As the window's Generate
    // does, a hotspot without a link type takes the one its address gives,
    // and with it its skin id, and a transition without a start of the zoom
    // after it gets the one the output panel fills in.
    void olderProjectIsMigratedAsInTheWindow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fovMode");
        QTest::addColumn<QString>("startFov");
        QTest::addColumn<QString>("maxFov");
        QTest::addColumn<QString>("skinId");
        QTest::addColumn<QString>("zoomAfterIn");
        QTest::newRow("version-6-is-migrated") << "6.2.1" << "Old Tour" << "1" << "70" << "120" << "ht_info" << "120";
        QTest::newRow("version-7-is-read-as-it-is") << "7.0.7" << "" << "2" << "100" << "140" << "ht_info" << "120";
    }

    void olderProjectIsMigratedAsInTheWindow()
    {
        QFETCH(QString, version);
        QFETCH(QString, title);
        QFETCH(QString, fovMode);
        QFETCH(QString, startFov);
        QFETCH(QString, maxFov);
        QFETCH(QString, skinId);
        QFETCH(QString, zoomAfterIn);
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        writeFile(QStringLiteral("old.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"%1\" rev=\"17000\">\n"
                                 "  <panorama><id>node1</id><input><filename>a.jpg</filename></input>\n"
                                 "    <userdata><title>Old Tour</title><author>Me</author></userdata>\n"
                                 "    <viewingparameter><fov><start></start></fov></viewingparameter>\n"
                                 "    <hotspots><hotspot><type>point</type><id>Point01</id><title>Look</title>"
                                 "</hotspot></hotspots>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename>"
                                 "<fovmode>horizontal</fovmode><transition><zoomfov>20</zoomfov></transition>"
                                 "</htmlcss></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(version)
                      .toUtf8());
        const Run r = run({"--cli", "old.hlvr"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QDomElement root = readXml(work(QStringLiteral("output/pano.xml"))).documentElement();
        const QDomElement view = root.firstChildElement(QStringLiteral("view"));
        QCOMPARE(root.firstChildElement(QStringLiteral("projectuserdata")).attribute(QStringLiteral("title")), title);
        QCOMPARE(view.attribute(QStringLiteral("fovmode")), fovMode);
        QCOMPARE(view.firstChildElement(QStringLiteral("start")).attribute(QStringLiteral("fov")), startFov);
        QCOMPARE(view.firstChildElement(QStringLiteral("max")).attribute(QStringLiteral("fov")), maxFov);
        const QDomElement hotspot =
            root.firstChildElement(QStringLiteral("hotspots")).firstChildElement(QStringLiteral("hotspot"));
        QCOMPARE(hotspot.attribute(QStringLiteral("id")), QStringLiteral("Point01"));
        QCOMPARE(hotspot.attribute(QStringLiteral("skinid")), skinId);
        const QDomElement transition = root.firstChildElement(QStringLiteral("transition"));
        QCOMPARE(transition.attribute(QStringLiteral("zoomafterinfov")), zoomAfterIn);
        QCOMPARE(transition.attribute(QStringLiteral("zoomafteroutfov")), QStringLiteral("20"));
    }

    // A panorama of blue at half alpha, straight or premultiplied: composed
    // once over the tiles' black, it comes out as half its blue.
    void halfTransparentPixelsKeepTheirWeight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("imageFormat");
        QTest::newRow("png-straight") << "half.png" << QByteArray("PNG") << int(QImage::Format_ARGB32);
        QTest::newRow("tiff-straight") << "half.tif" << QByteArray("TIFF") << int(QImage::Format_ARGB32);
        QTest::newRow("tiff-premultiplied") << "half.tif" << QByteArray("TIFF")
                                            << int(QImage::Format_ARGB32_Premultiplied);
    }

    void halfTransparentPixelsKeepTheirWeight()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, imageFormat);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QImage pixels(512, 256, QImage::Format_ARGB32);
        pixels.fill(qRgba(0, 0, 255, 128));
        QVERIFY(pixels.convertToFormat(QImage::Format(imageFormat)).save(work(name), format.constData()));
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        int tiles = 0;
        for (const QString &file : filesBelow(QStringLiteral("output/tiles"))) {
            const QImage tile(work(QStringLiteral("output/tiles/") + file));
            if (tile.isNull())
                continue;
            ++tiles;
            const QRgb seen = tile.pixel(tile.width() / 2, tile.height() / 2);
            QVERIFY2(std::abs(qBlue(seen) - 128) <= 8 && qRed(seen) <= 8 && qGreen(seen) <= 8,
                     qPrintable(QStringLiteral("%1 shows %2").arg(file, QColor(seen).name())));
        }
        QVERIFY(tiles >= 6);
    }

    // A cube-faces node whose top face is not square is refused, naming the
    // face and its size, rather than tiled in its own shape.
    void nonSquareCubeFaceIsRefused()
    {
        static const char *const keys[6] = {"front", "right", "back", "left", "top", "bottom"};
        QString input = QStringLiteral("<type>cubefaces</type>");
        for (int i = 0; i < 6; ++i) {
            QImage face(512, i == 4 ? 300 : 512, QImage::Format_RGB32);
            face.fill(qRgb(40 * i, 100, 200));
            const QString name = QStringLiteral("%1.jpg").arg(QLatin1String(keys[i]));
            QVERIFY(face.save(work(name), "JPEG"));
            input += QStringLiteral("<filename%1>%2</filename%1>").arg(QLatin1String(keys[i]), name);
        }
        writeFile(QStringLiteral("cube.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input>%1</input>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>\n"
                                 "  </panorama>\n</halvoraconfig>\n")
                      .arg(input)
                      .toUtf8());
        const Run r = run({"--cli", "cube.hlvr"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("top cube face"))
                     && lines.last().contains(QStringLiteral("top.jpg")) && lines.last().contains(QStringLiteral("512 x 300")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // The page's preview drawn beside the last node's tiles, once nothing
    // else reads the pictures, is the one drawn after the VR pictures.
    void previewBesideTheTilesIsTheOneDrawnAfter_data()
    {
        QTest::addColumn<QStringList>("photos");
        QTest::newRow("start-node-is-the-last") << QStringList{QStringLiteral("a.jpg")};
        QTest::newRow("tour-with-the-start-node-first")
            << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    }

    void previewBesideTheTilesIsTheOneDrawnAfter()
    {
        QFETCH(QStringList, photos);
        // Large beside the small page, so the preview comes of a level the
        // tiles keep of the picture.
        for (int i = 0; i < photos.size(); ++i)
            writeFile(photos[i], patternJpeg(QSize(2048 - 512 * i, 1024 - 256 * i)));
        QList<QByteArray> previews;
        for (const QString &vr : {QString(), QStringLiteral("<webvr><enabled>1</enabled></webvr>")}) {
            const QString folder = vr.isEmpty() ? QStringLiteral("plain") : QStringLiteral("vr");
            writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>%1/pano.xml</filename><windowwidth>200</windowwidth>"
                                                    "<windowheight>150</windowheight>%2</htmlcss>")
                                         .arg(folder, vr));
            QStringList args{QStringLiteral("--cli")};
            if (photos.size() > 1)
                args << QStringLiteral("--createtour");
            const Run r = run(args + QStringList{QStringLiteral("-t"), QStringLiteral("template.hlvr")} + photos);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            QFile preview(work(folder + QStringLiteral("/preview.jpg")));
            QVERIFY2(preview.open(QIODevice::ReadOnly), qPrintable(folder));
            previews.append(preview.readAll());
            QCOMPARE(QImage::fromData(previews.last()).size(), QSize(200, 150));
        }
        QVERIFY(previews[0] == previews[1]);
    }

    // A wide-gamut picture: the page's preview picture is converted to sRGB
    // as the tiles are, not left in the input's values.
    void previewIsConvertedLikeTheTiles_data()
    {
        QTest::addColumn<int>("space");
        QTest::newRow("adobe-rgb") << int(QColorSpace::AdobeRgb);
        QTest::newRow("prophoto-rgb") << int(QColorSpace::ProPhotoRgb);
    }

    void previewIsConvertedLikeTheTiles()
    {
        QFETCH(int, space);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QColor raw(120, 200, 60);
        QImage pixels(1024, 512, QImage::Format_RGB32);
        pixels.fill(raw);
        pixels.setColorSpace(QColorSpace(QColorSpace::NamedColorSpace(space)));
        QVERIFY(pixels.save(work(QStringLiteral("wide.jpg")), "JPEG", 95));
        const QColor expected =
            pixels.colorSpace().transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(raw);
        const auto off = [](const QColor &a, const QColor &b) {
            return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
        };
        QVERIFY(off(raw, expected) >= 20);
        const Run r = run({"--cli", "-t", "template.hlvr", "wide.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QImage preview(work(QStringLiteral("output/preview.jpg")));
        QVERIFY(!preview.isNull());
        const QColor seen = preview.pixelColor(preview.width() / 2, preview.height() / 2);
        QVERIFY2(off(seen, expected) <= 12,
                 qPrintable(QStringLiteral("preview %1, sRGB %2").arg(seen.name(), expected.name())));
        const QImage tile(work(QStringLiteral("output/tiles/node1/cf_0/l_0/c_0/tile_0.jpg")));
        QVERIFY(!tile.isNull());
        const QColor tileSeen = tile.pixelColor(tile.width() / 2, tile.height() / 2);
        QVERIFY2(off(seen, tileSeen) <= 12, qPrintable(QStringLiteral("preview %1, tile %2").arg(seen.name(), tileSeen.name())));
    }

    // Each refusal says which kind it is, in the one line that names the file.
    void refusalSaysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(90, 80, 70));
        const auto encoded = [&](const char *format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            pixels.save(&buffer, format);
            return bytes;
        };
        QByteArray huge = encoded("JPEG");
        const qsizetype sof = huge.indexOf(QByteArray("\xff\xc0", 2));
        for (int i : {5, 7}) {
            huge[sof + i] = char(0xfd); // 65000 = 0xfde8
            huge[sof + i + 1] = char(0xe8);
        }
        const QByteArray png = encoded("PNG");
        const QByteArray tiff = encoded("TIFF");
        QTest::newRow("empty") << "empty.jpg" << QByteArray() << "the file is empty";
        QTest::newRow("cmyk-jpeg") << "print.jpg" << cmykJpeg() << "CMYK JPEG files are not supported";
        QTest::newRow("folder") << "x.jpg" << QByteArray("<folder>") << "is a folder";
        QTest::newRow("not-readable") << "locked.jpg" << encoded("JPEG") << "the file cannot be read";
        QTest::newRow("random-bytes") << "noise.jpg" << QByteArray("\x13\x37 random bytes, no picture at all")
                                      << "is no JPEG file";
        QTest::newRow("png-named-jpg") << "png.jpg" << png << "is a PNG file";
        QTest::newRow("size-claim") << "huge.jpg" << huge << "65000 x 65000";
        QTest::newRow("png-cut-off") << "cut.png" << png.left(png.size() / 2) << "cut off";
        QTest::newRow("tiff-cut-off") << "cut.tif" << tiff.left(tiff.size() / 2) << "cut off";
        QTest::newRow("video") << "walk.mp4" << (QByteArray("\0\0\0\x18", 4) + "ftypmp42" + QByteArray(64, '\0'))
                               << "video";
    }

    void refusalSaysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        if (bytes == "<folder>")
            QVERIFY(QDir(work()).mkpath(name));
        else
            writeFile(name, bytes);
        if (name == QLatin1String("locked.jpg")) {
            QVERIFY(QFile::setPermissions(work(name), QFileDevice::Permissions()));
            // Permissions do not hold for the superuser.
            if (QFile(work(name)).open(QIODevice::ReadOnly))
                QSKIP("files without read permission are readable here");
        }
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.last().contains(name) && lines.last().contains(why), qPrintable(r.err));
    }

    // A node whose photo is the project file itself is refused with why,
    // not only that it could not be loaded.
    void projectFileAsPhotoSaysWhy()
    {
        writeFile(QStringLiteral("project.hlvr"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                  "  <panorama><id>node1</id><input><filename>project.hlvr</filename></input>\n"
                  "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output></panorama>\n"
                  "</halvoraconfig>\n");
        const Run r = runWithin(60000, {"--cli", "project.hlvr"});
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("project.hlvr'"))
                     && lines.last().contains(QStringLiteral("it is no picture of a kind this program reads")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // A patch whose picture cannot be read fails the run as a photo that
    // cannot be read does: one line names the patch's file, its node and
    // why, and nothing is written.
    void unreadablePatchFailsTheRun_data()
    {
        QTest::addColumn<QString>("patch"); // "project.hlvr": the project file itself
        QTest::addColumn<QString>("kind");  // "fifo", "missing" or "file"
        QTest::addColumn<QString>("why");
        QTest::newRow("missing-file") << "gone.png" << "missing" << "the file does not exist";
        QTest::newRow("named-pipe") << "pipe.png" << "fifo" << "it is a named pipe, not a regular file";
        QTest::newRow("the-project-file") << "project.hlvr" << "file" << "it is no picture of a kind this program reads";
    }

    void unreadablePatchFailsTheRun()
    {
        QFETCH(QString, patch);
        QFETCH(QString, kind);
        QFETCH(QString, why);
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        if (kind == QLatin1String("fifo")) {
            QProcess mkfifo;
            mkfifo.start(QStringLiteral("mkfifo"), {work(patch)});
            QVERIFY(mkfifo.waitForFinished(10000) && mkfifo.exitCode() == 0);
        }
        writeFile(QStringLiteral("project.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                 "  <panorama><id>node1</id><input><filename>a.jpg</filename><type>auto</type>\n"
                                 "    <patch><imagepatch><type>image</type><filename>%1</filename></imagepatch></patch></input>\n"
                                 "    <userdata><title>Hall</title></userdata>\n"
                                 "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output></panorama>\n"
                                 "</halvoraconfig>\n")
                      .arg(work(patch))
                      .toUtf8());
        const Run r = runWithin(60000, {"--cli", "project.hlvr"});
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QStringLiteral("The image patch '%1'").arg(work(patch)))
                     && lines.last().contains(QStringLiteral("of node 'Hall'")) && lines.last().contains(why),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // An input that is no regular file is refused by its kind before anything
    // opens it: opening a named pipe waits for a writer that never comes, so
    // a run that is not over in a minute has failed.
    void specialFileIsRefused_data()
    {
        QTest::addColumn<QString>("special"); // made as a named pipe unless it names a device
        QTest::addColumn<QString>("project"); // the project file to write, "" for none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("why");
        const QString pipe = QStringLiteral("it is a named pipe, not a regular file");
        QTest::newRow("photo-with-template") << "pipe.jpg" << "" << QStringList{"-t", "template.hlvr", "pipe.jpg"} << pipe;
        QTest::newRow("photo-of-a-project")
            << "FIFO" << "project.hlvr" << QStringList{"project.hlvr"} << pipe;
        QTest::newRow("tiff-photo") << "pipe.tif" << "" << QStringList{"-t", "template.hlvr", "pipe.tif"} << pipe;
        QTest::newRow("template") << "pipe.hlvr" << "" << QStringList{"-t", "pipe.hlvr", "a.jpg"} << pipe;
        QTest::newRow("project") << "pipe.hlvr" << "" << QStringList{"pipe.hlvr"} << pipe;
        QTest::newRow("skin") << "pipe.fhsk" << "skin.hlvr" << QStringList{"-t", "skin.hlvr", "a.jpg"} << pipe;
        QTest::newRow("device-as-photo")
            << "/dev/zero" << "" << QStringList{"-t", "template.hlvr", "/dev/zero"} << "it is a device, not a regular file";
    }

    void specialFileIsRefused()
    {
        QFETCH(QString, special);
        QFETCH(QString, project);
        QFETCH(QStringList, args);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        if (!special.startsWith(QLatin1Char('/'))) {
            QProcess mkfifo;
            mkfifo.start(QStringLiteral("mkfifo"), {work(special)});
            QVERIFY(mkfifo.waitForFinished(10000) && mkfifo.exitCode() == 0);
        } else if (!QFileInfo::exists(special)) {
            QSKIP("no such device here");
        }
        if (project == QLatin1String("project.hlvr"))
            writeFile(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                               "  <panorama><id>node1</id><input><filename>FIFO</filename></input>\n"
                               "    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output></panorama>\n"
                               "</halvoraconfig>\n");
        if (project == QLatin1String("skin.hlvr")) {
            writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename><skinfile>%1</skinfile>"
                                                    "</htmlcss>")
                                         .arg(work(special)));
            QVERIFY(QFile::rename(work(QStringLiteral("template.hlvr")), work(project)));
        }
        const Run r = runWithin(60000, QStringList{"--cli"} + args);
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty() && lines.last().contains(QFileInfo(special).fileName()) && lines.last().contains(why),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // Inputs damaged as a fuzzer damages them: each refusal is one line that
    // names the file and what is wrong with it (no codec's lines of its own,
    // no generic "can't be opened!", no blame on the tile writer); a picture
    // whose only fault is in its metadata exports without a word.
    void damagedInputSaysOneLine_data()
    {
        using namespace FuzzMadeInputs;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("why");
        const QImage equirect = pattern(128, 64);
        const QByteArray psd = photoshop(equirect, 1);
        const QByteArray exr = openExr(32, 16);
        QByteArray exrBadAttribute = exr;
        QtTestMovies::put32(exrBadAttribute, 24, 0xffffffffu); // the size of "channels"
        QByteArray tiffNoDirectory = encoded(equirect, "TIFF");
        QtTestMovies::put32(tiffNoDirectory, 4, 0); // little-endian alike
        const QByteArray movie = cubeMovie();
        const QByteArray brokenXmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF></x:xmpmeta>";
        QTest::newRow("photoshop-cut-in-header") << "cut.psd" << psd.left(20) << 1 << "cut off after 20 bytes";
        QTest::newRow("openexr-cut-in-header") << "cut.exr" << exr.left(30) << 1 << "cut off after 30 bytes";
        QTest::newRow("openexr-attribute-size") << "bad.exr" << exrBadAttribute << 1 << "OpenEXR header is damaged";
        QTest::newRow("tiff-without-directory") << "bad.tif" << tiffNoDirectory << 1 << "TIFF file is damaged";
        QTest::newRow("jpeg-with-broken-xmp") << "xmp.jpg" << withXmp(encoded(equirect, "JPEG"), brokenXmp) << 0
                                              << QString();
        QTest::newRow("quicktime-cut") << "cut.mov" << movie.left(movie.size() / 2) << 1 << "The movie is damaged";
        // Faces that are not square would be tiled in their own shape under
        // the cube's square levels.
        QTest::newRow("quicktime-wide-faces") << "wide.mov" << cubeMovie(QSize(1100, 300)) << 1 << "1100 x 300 pixels";
        QTest::newRow("quicktime-tall-faces") << "tall.mov" << cubeMovie(QSize(300, 1100)) << 1 << "300 x 1100 pixels";
        QByteArray kro = QByteArray("KRO\x01", 4) + QtTestMovies::be32(4) + QtTestMovies::be32(2)
                         + QByteArray("\0\0\0\x08\0\0\0\x02", 8) + QByteArray(16, '\x40');
        QTest::newRow("kro-cut-in-header") << "cut.kro" << kro.left(12) << 1 << "cut off after 12 bytes";
        QTest::newRow("kro-two-channels") << "two.kro" << kro << 1 << "neither three nor four channels";
        // A line break in a file name is no second line.
        QTest::newRow("name-with-line-break") << "two\nlines.jpg" << QByteArray() << 1 << "the file is empty";
    }

    void damagedInputSaysOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QFETCH(QString, why);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        writeFile(name, bytes);
        const Run r = run({"--cli", "-t", "template.hlvr", name});
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        const QStringList lines = stderrLines(r);
        if (why.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(r.err));
            return;
        }
        const QString shown = QString(name).replace(QLatin1Char('\n'), QLatin1Char('?'));
        QVERIFY2(lines.size() == 1 && lines.first().contains(shown) && lines.first().contains(why), qPrintable(r.err));
        QVERIFY2(!lines.first().contains(QLatin1String("can't be opened!"))
                     && !lines.first().contains(QLatin1String("Could not write")),
                 qPrintable(r.err));
        // Refused before anything is written.
        QVERIFY(exitCode == 0 || !QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // A JPEG whose entropy data the codec reports as damaged still exports,
    // but standard error names the file and the codec's reason.
    void damagedJpegDataIsWarnedAbout()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QByteArray jpeg = patternJpeg();
        // A restart marker the file never announced, in the middle of its scan.
        const qsizetype middle = jpeg.indexOf(QByteArray("\xff\xda", 2)) + (jpeg.size() - jpeg.indexOf(QByteArray("\xff\xda", 2))) / 2;
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        writeFile(QStringLiteral("damaged.jpg"), jpeg);
        const Run r = run({"--cli", "-t", "template.hlvr", "damaged.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("damaged.jpg")) && r.err.contains(QStringLiteral("damaged data"))
                     && r.err.contains(QStringLiteral("Corrupt JPEG data")),
                 qPrintable(r.err));
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
    }

    // The same of a JPEG of that size.
    static QByteArray damagedJpeg(const QSize &size)
    {
        QByteArray jpeg = patternJpeg(size);
        const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const qsizetype middle = scan + (jpeg.size() - scan) / 2;
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        return jpeg;
    }

    // Every road that decodes a node's file says the damage once, whichever
    // node of a tour it is: the start node (loaded, for the preview too),
    // a node whose faces are rendered straight from the file while its
    // tiles are written, one loaded whole whose faces are held.
    void damagedJpegDataIsWarnedAboutOnEveryRoad_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("nodes");
        const QSize wide(1024, 512);
        QTest::newRow("single-node") << QStringList{"damaged.jpg"} << "damaged.jpg" << wide << 1;
        QTest::newRow("start-node-of-tour") << QStringList{"damaged.jpg", "good.jpg"} << "damaged.jpg" << wide << 2;
        QTest::newRow("second-node-streamed") << QStringList{"good.jpg", "damaged.jpg"} << "damaged.jpg" << wide << 2;
        QTest::newRow("third-node-streamed") << QStringList{"good.jpg", "other.jpg", "damaged.jpg"} << "damaged.jpg"
                                             << wide << 3;
        // Not 2:1: loaded whole, its faces held.
        QTest::newRow("second-node-held") << QStringList{"good.jpg", "damaged.jpg"} << "damaged.jpg"
                                          << QSize(1024, 400) << 2;
        // A face of a cube-face set other than the first.
        QTest::newRow("face-of-a-cube") << QStringList{"good.jpg", "room_0.jpg", "room_1.jpg", "room_2.jpg",
                                                       "room_3.jpg", "room_4.jpg", "room_5.jpg"}
                                        << "room_3.jpg" << QSize(256, 256) << 2;
    }

    void damagedJpegDataIsWarnedAboutOnEveryRoad()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, damaged);
        QFETCH(QSize, size);
        QFETCH(int, nodes);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        for (const QString &input : std::as_const(inputs))
            writeFile(input, patternJpeg(size));
        writeFile(damaged, damagedJpeg(size));
        makeImage(QStringLiteral("good.jpg"), qRgb(90, 100, 110));
        makeImage(QStringLiteral("other.jpg"), qRgb(10, 100, 210));
        const Run r = run(QStringList{"--cli", "--createtour", "-t", "template.hlvr"} + inputs);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.err.count(QStringLiteral("has damaged data")), 1);
        const QStringList lines = stderrLines(r);
        const auto said = std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
            return line.contains(QStringLiteral("has damaged data"));
        });
        QVERIFY2(said->contains(damaged) && said->contains(QStringLiteral("Corrupt JPEG data")), qPrintable(r.err));
        // Every node is exported (a single one is no tour).
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
        if (nodes > 1)
            QCOMPARE(readXml(work(QStringLiteral("output/pano.xml")))
                         .documentElement()
                         .elementsByTagName(QStringLiteral("panorama"))
                         .size(),
                     nodes);
    }

    // A budget (the stored "general/memory") below what the streamed road of
    // a picture holds at once is said at the start of the run, with the
    // picture, the least budget it needs and the budget; the run goes on.
    void budgetBelowThePicturesFloorIsSaid_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<bool>("said");
        // Below the program alone.
        QTest::newRow("far-below-the-floor") << 32 << true;
        QTest::newRow("above-the-floor") << 4000 << false;
    }

    void budgetBelowThePicturesFloorIsSaid()
    {
        QFETCH(int, budget);
        QFETCH(bool, said);
        {
            // As QSettings writes it: a hand-written "[general]" section is
            // read as the file's top level.
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("general/memory"), budget);
        }
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        makeImage(QStringLiteral("good.jpg"), qRgb(90, 100, 110));
        // The second node's faces are rendered from its file band by band.
        writeFile(QStringLiteral("pano.jpg"), patternJpeg(QSize(1024, 512)));
        const Run r = run({"--cli", "--createtour", "-t", "template.hlvr", "good.jpg", "pano.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
        const QStringList lines = stderrLines(r);
        const QRegularExpression sentence(
            QStringLiteral("^Warning: The picture 'pano\\.jpg' needs a memory budget of at least (\\d+) MiB; the "
                           "budget is %1 MiB, so the run will use about \\1 MiB$")
                .arg(budget));
        // Once for the picture (the small first node, 32 MiB being below the
        // program alone, has a line of its own).
        const QStringList saying = lines.filter(QStringLiteral("The picture 'pano.jpg' needs a memory budget"));
        QVERIFY2(saying.size() == (said ? 1 : 0), qPrintable(r.err));
        if (!said)
            QVERIFY2(lines.filter(QStringLiteral("needs a memory budget")).isEmpty(), qPrintable(r.err));
        if (said) {
            const QRegularExpressionMatch match = sentence.match(saying.first());
            QVERIFY2(match.hasMatch(), qPrintable(saying.first()));
            // The program's share at least.
            QVERIFY(match.captured(1).toInt() > 85);
        }
    }

    // A node whose input holds only its video (a project written outside the
    // window, or its still emptied) is exported as the window shows it: a
    // panorama of the video, its poster the first frame, made beside the
    // video as the window makes one (and used again by the next run). A
    // video that is no file gets no poster: the run refuses, naming the node.
    void videoNodeWithoutStill_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("exported");
        QTest::newRow("video-alone") << "<videofile>v.mp4</videofile>" << true;
        QTest::newRow("still-emptied") << "<filename></filename><videofile>v.mp4</videofile>" << true;
        QTest::newRow("video-address") << "<videofile>https://media.example/v.mp4</videofile>" << false;
    }

    void videoNodeWithoutStill()
    {
        QFETCH(QString, input);
        QFETCH(bool, exported);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            QSKIP("FFmpeg is not installed");
        {
            QSettings settings(sandbox->path() + QStringLiteral("/config/FernhollowSoftware/Halvora.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("ffmpeg/executable"), ffmpeg);
        }
        // Two seconds of a red frame beside a blue one, 256 x 128.
        QProcess make;
        make.setWorkingDirectory(work());
        // On one encoder thread (the same frames): on two cores its pool spins over these few small frames.
        make.start(ffmpeg, {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=128x128:r=5:d=2", "-f",
                            "lavfi", "-i", "color=c=blue:s=128x128:r=5:d=2", "-filter_complex", "hstack",
                            "-pix_fmt", "yuv420p", "-threads", "1", "v.mp4"});
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
        writeFile(QStringLiteral("tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" "
                                 "rev=\"20014\"><panorama><id>node1</id><input><type>equirectangular</type>%1"
                                 "</input><userdata><title>Lobby</title></userdata><output><htmlcss><filename>"
                                 "output/pano.xml</filename></htmlcss></output></panorama></halvoraconfig>\n")
                      .arg(input)
                      .toUtf8());
        const Run r = run({"--cli", "tour.hlvr"});
        if (!exported) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral("The node 'Lobby' has the video 'https://media.example/v.mp4' but "
                                                   "no still picture, and no poster can be made of it")),
                     qPrintable(r.err));
            QVERIFY(!QFileInfo::exists(work(QStringLiteral("output/pano.xml"))));
            return;
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The poster is the first frame: red on the left, blue on the right.
        const QImage poster(work(QStringLiteral("v-01.tif")));
        QCOMPARE(poster.size(), QSize(256, 128));
        QVERIFY(qRed(poster.pixel(32, 64)) > 200 && qBlue(poster.pixel(32, 64)) < 60);
        QVERIFY(qBlue(poster.pixel(224, 64)) > 200 && qRed(poster.pixel(224, 64)) < 60);
        // The video and the tiles of its panorama.
        QVERIFY(QFileInfo::exists(work(QStringLiteral("output/videos/v.mp4"))));
        QVERIFY(!QDir(work(QStringLiteral("output/tiles/node1"))).isEmpty());
        QFile xml(work(QStringLiteral("output/pano.xml")));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QByteArray config = xml.readAll();
        QVERIFY2(config.contains("<video ") && config.contains("width=\"64\""), config.constData());
        // The next run takes the poster made.
        const Run again = run({"--cli", "tour.hlvr"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QVERIFY(!QFileInfo::exists(work(QStringLiteral("v-02.tif"))));
    }

    // Six cube-face files of one set given to the tour road make one node
    // of that cube, as when they are dropped on the window.
    void faceSetBecomesOneNode()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QList<QRgb> colours = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220),
                                     qRgb(220, 220, 30), qRgb(30, 220, 220), qRgb(220, 30, 220)};
        QStringList args{"--cli", "--createtour", "--createprojectfile", "-t", "template.hlvr"};
        for (int i = 0; i < 6; ++i) {
            QImage face(256, 256, QImage::Format_RGB32);
            face.fill(colours.at(i));
            const QString name = QStringLiteral("room_%1.jpg").arg(i);
            QVERIFY(face.save(work(name), "JPEG", 95));
            args << name;
        }
        makeImage(QStringLiteral("hall.jpg"), qRgb(128, 128, 128));
        args << QStringLiteral("hall.jpg");
        const Run r = run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(inputFileNames(readXml(work(QStringLiteral("tour.hlvr")))), (QStringList{"room_0.jpg", "hall.jpg"}));
        const QDomDocument config = readXml(work(QStringLiteral("output/pano.xml")));
        QCOMPARE(config.documentElement().elementsByTagName(QStringLiteral("panorama")).size(), 2);
        // The cube's faces, read back from their tiles, are the six colours.
        QList<QRgb> seen;
        for (const QString &file : filesBelow(QStringLiteral("output/tiles"))) {
            if (!file.endsWith(QStringLiteral("l_0/c_0/tile_0.jpg")))
                continue;
            const QImage tile(work(QStringLiteral("output/tiles/") + file));
            const QRgb c = tile.pixel(tile.width() / 2, tile.height() / 2);
            for (QRgb colour : colours)
                if (std::abs(qRed(c) - qRed(colour)) < 24 && std::abs(qGreen(c) - qGreen(colour)) < 24
                    && std::abs(qBlue(c) - qBlue(colour)) < 24 && !seen.contains(colour))
                    seen.append(colour);
        }
        QCOMPARE(seen.size(), 6);
    }

    // The colour every tile of the output shows in its middle, or an
    // invalid colour when the tiles do not all show one (or there are none).
    QColor tileColour(const QString &folder) const
    {
        QColor seen;
        int tiles = 0;
        for (const QString &file : filesBelow(folder)) {
            if (!file.endsWith(QLatin1String(".jpg")))
                continue;
            ++tiles;
            const QImage tile(work(folder + QLatin1Char('/') + file));
            const QColor c = tile.pixelColor(tile.width() / 2, tile.height() / 2);
            if (!seen.isValid())
                seen = c;
            else if (std::abs(c.red() - seen.red()) > 24 || std::abs(c.green() - seen.green()) > 24
                     || std::abs(c.blue() - seen.blue()) > 24)
                return QColor();
        }
        return tiles ? seen : QColor();
    }

    static bool near(const QColor &a, QRgb b)
    {
        return a.isValid() && std::abs(a.red() - qRed(b)) < 24 && std::abs(a.green() - qGreen(b)) < 24
               && std::abs(a.blue() - qBlue(b)) < 24;
    }

    // Every tile is its photo's own: a photo swapped for another whose file
    // time is older than the tiles (a copy that keeps times, an unpacked
    // archive), or another photo exported into the same folder, rebuilds
    // them; an unchanged photo keeps them untouched, and an output written
    // before tiles carried their record is rebuilt once.
    void tilesAreTheirPhotos_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("same-name-other-photo-older-time") << "swap-older";
        QTest::newRow("other-photo-into-the-same-folder") << "other-input";
        QTest::newRow("unchanged-photo-keeps-its-tiles") << "unchanged";
        QTest::newRow("output-without-record-is-rebuilt-once") << "no-record";
    }

    void tilesAreTheirPhotos()
    {
        QFETCH(QString, second);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QRgb red = qRgb(220, 30, 30);
        const QRgb green = qRgb(30, 200, 30);
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        // Photos as old as copies from a card that keep their times.
        const auto makeOldPhoto = [&](const QString &name, QRgb colour) {
            makeImage(name, colour);
            QFile photo(work(name));
            QVERIFY(photo.open(QIODevice::ReadWrite));
            QVERIFY(photo.setFileTime(old.addDays(-1), QFileDevice::FileModificationTime));
        };
        makeOldPhoto(QStringLiteral("a.jpg"), red);
        Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(near(tileColour(QStringLiteral("output/tiles")), red));
        setFileTimes(QStringLiteral("output/tiles"), old);

        QString input = QStringLiteral("a.jpg");
        QRgb expected = red;
        if (second == QLatin1String("swap-older") || second == QLatin1String("other-input")) {
            // Older than the tiles, and as old as the first photo.
            input = second == QLatin1String("swap-older") ? QStringLiteral("a.jpg") : QStringLiteral("b.jpg");
            makeOldPhoto(input, green);
            expected = green;
        } else if (second == QLatin1String("no-record")) {
            QDirIterator it(work(QStringLiteral("output/tiles")), {QStringLiteral("*.record")},
                            QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            int records = 0;
            while (it.hasNext()) {
                QVERIFY(QFile::remove(it.next()));
                ++records;
            }
            QCOMPARE(records, 1);
        }
        r = run({"--cli", "-t", "template.hlvr", input});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(near(tileColour(QStringLiteral("output/tiles")), expected));
        QCOMPARE(anyNewerThan(QStringLiteral("output/tiles"), old), second != QLatin1String("unchanged"));
        if (second != QLatin1String("no-record"))
            return;
        // Once rebuilt, the set is kept again.
        setFileTimes(QStringLiteral("output/tiles"), old);
        r = run({"--cli", "-t", "template.hlvr", input});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!anyNewerThan(QStringLiteral("output/tiles"), old));
    }

    // Five of a cube's six face files: the run is refused naming the face
    // that is missing, as the project road names a missing file, instead of
    // five nodes each read as a panorama of its own; square photos that are
    // no set still export.
    void incompleteFaceSetIsRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("missing"); // empty: exported
        QTest::newRow("named-faces-without-down") << QStringList{"room_ft", "room_rt", "room_bk", "room_lf", "room_up"}
                                                  << "room_dn.jpg";
        QTest::newRow("numbered-faces-without-the-last") << QStringList{"room_0", "room_1", "room_2", "room_3", "room_4"}
                                                         << "room_5.jpg";
        QTest::newRow("square-photos-of-no-set") << QStringList{"square", "other"} << "";
    }

    void incompleteFaceSetIsRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, missing);
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        QStringList args{"--cli", "--createtour", "-t", "template.hlvr"};
        for (const QString &name : names) {
            QImage face(128, 128, QImage::Format_RGB32);
            face.fill(qRgb(30, 120, 200));
            QVERIFY(face.save(work(name + QStringLiteral(".jpg")), "JPEG"));
            args << name + QStringLiteral(".jpg");
        }
        const Run r = run(args);
        if (missing.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(lines.size() == 1 && lines.first().count(QStringLiteral("a cube face is missing")) == 1
                     && lines.first().contains(QStringLiteral("File '%1' does not exist!").arg(work(missing))),
                 qPrintable(r.err));
        QCOMPARE(filesBelow(QStringLiteral("output")), QStringList());
    }

    // Tiles that cannot be written (their folder is a file) are said in one
    // clause with their count, not in a sentence for each tile.
    void unwritableTilesAreSaidOnce()
    {
        writeTemplateWithOutputs(QStringLiteral("<htmlcss><filename>output/pano.xml</filename>"
                                                "<leveltilesize>64</leveltilesize></htmlcss>"));
        makeImage(QStringLiteral("a.jpg"), qRgb(90, 120, 150));
        QVERIFY(QDir(work()).mkpath(QStringLiteral("output")));
        writeFile(QStringLiteral("output/tiles"), "a file where the tiles' folder goes");
        const Run r = run({"--cli", "-t", "template.hlvr", "a.jpg"});
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = stderrLines(r);
        QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
        const QString line = lines.last();
        QVERIFY2(line.count(QStringLiteral("Could not write")) == 1
                     && QRegularExpression(QStringLiteral("Could not write \\d+ tile files, the first ")).match(line).hasMatch(),
                 qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(tst_ConsoleInputs)
#include "tst_consoleinputs.moc"
