/*
 * Checks the transformation output at three depths: the functions that plan sizes and names, the
 * files an export leaves on disk, and the pixels of its cube faces against another renderer. The
 * planning and naming tests call their functions directly and need no project. The export tests
 * open a small project in a temporary folder, put generated pictures into its nodes in memory, run
 * FhPanoramaExport on the output item and look at the return code, the errors, the progress and
 * the files. Project and folder are members that init replaces before each data row, so no row
 * finds files of an earlier one.
 */
#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhpanoramaexport.h"
#include "fhpanoramaexporttexts.h"
#include "fhtiledimage.h"
#include "fhtransformationoutput.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

// The transformation output: the sizes it renders at, the names of its
// face files, and what lands on disk for a node with a known panorama.
class tst_Transformation : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> m_dir;
    // Declared after m_dir so that it is destroyed before it: members go in reverse order, and the
    // project is let go while its folder still exists.
    HlvPanoramaProjectSPtr m_project;

    // The project files are written through this too, so a relative output name such as
    // out/pano.png is expected at path("out/pano.png"), beside the project.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A smooth, seamless equirectangular pattern: every channel changes
    // slowly, so two resamplers agree on it within a grey level or two.
    static QImage testPattern(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            // The half steps sample pixel centres, so u and v stay strictly between 0 and 1 and no
            // row or column lies exactly on the picture's edge.
            const double v = (y + 0.5) / h;
            for (int x = 0; x < w; ++x) {
                const double u = (x + 0.5) / w;
                // Red and blue run through whole periods along u, so the right edge continues into
                // the left: at width 512, red is 126 in the last column and 129 in the first, no
                // larger a step than between neighbours elsewhere. Amplitudes of 100 and 90 around
                // 128 keep the values within 28 to 228. That matters because qRgb keeps only the
                // low eight bits, and a value past 255 would wrap to a dark one.
                const int r = int(128 + 100 * std::sin(2 * M_PI * u * 2));
                const int g = int(128 + 100 * std::cos(M_PI * v * 3));
                const int b = int(128 + 90 * std::sin(2 * M_PI * u + M_PI * v));
                image.setPixel(x, y, qRgb(r, g, b));
            }
        }
        return image;
    }

    // A single-panorama project whose master node holds the pattern and one
    // transformation output.
    HlvConfigPanoramaOutputThumb *makeProject(int kind, int width, const QString &fileName)
    {
        // The steps that can fail return null instead of using QVERIFY, which leaves with a plain
        // return and so fits only functions returning void. Callers check the pointer with QVERIFY
        // before using it.
        QFile file(path("project.hlvr"));
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        // The input names no picture and the thumb has no type or width, so one text serves all
        // kinds: the setters below fill in the output, and the picture is supplied in memory.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                   "<panorama><id>node1</id><input><type>equirectangular</type></input><viewingparameter/>"
                   "<output><thumb><filename></filename></thumb></output></panorama></halvoraconfig>\n");
        file.close();
        m_project.reset(new HlvPanoramaProject);
        m_project->open(path("project.hlvr"), {}, QString());
        if (!m_project->masterNode())
            return nullptr;
        // value(0) gives null for an empty list and qobject_cast gives null for null or for
        // another kind of output, so the single check below covers all these cases.
        auto *item = qobject_cast<HlvConfigPanoramaOutputThumb *>(
            m_project->masterNode()->config()->output()->items().value(0));
        if (!item)
            return nullptr;
        item->setType(kind);
        item->setWidth(width);
        item->setFilename(fileName);

        const QSharedPointer<HlvPanorama> panorama = m_project->masterNode()->panorama();
        if (!panorama)
            return nullptr;
        // 512 by 256 has the two-to-one shape of a full equirectangular picture. The load state is
        // set by hand because no loader runs for a picture made in memory.
        FhTiledImageSPtr image(new FhTiledImage());
        image->fromQImage(testPattern(512, 256), 1);
        image->setLoadState(FhImage::LoadComplete);
        panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
        panorama->setPrimaryImage(image);
        return item;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first init, so the enum tables and the image backend are in place
        // before an item is given a type or a project is opened.
        initEnumTables();
        FhNodeImageBackend::install();
    }

    void init()
    {
        // The project goes first, because resetting m_dir deletes the old folder with everything
        // in it. QtTest calls init before every data row, not just once per test function.
        m_project.reset();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    void plan_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("noOversampling");
        // The columns r, s and u hold the expected width, height and oversampling factor. QFETCH
        // finds a column by its name, so a rename here must be made in plan() as well.
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("u");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<int>("renderFace");
        QTest::addColumn<int>("face");
        // Width 0 gives 100 by 50 and an automatic size here. The vertical strip further down also
        // has width 0, but takes the face size handed to transformationPlan: 300 wide, six faces
        // or 1800 high, and not marked automatic.
        QTest::newRow("equirect-no-width-is-automatic") << 7 << 0 << false << 100 << 50 << 1 << true << 0 << 0;
        QTest::newRow("equirect-8mp-rendered-directly") << 7 << 4000 << false << 4000 << 2000 << 1 << false << 0 << 0;
        QTest::newRow("equirect-2mp-oversampled") << 7 << 2000 << false << 2000 << 1000 << 2 << false << 0 << 0;
        QTest::newRow("oversampling-switched-off") << 7 << 2000 << true << 2000 << 1000 << 1 << false << 0 << 0;
        // This row and the next enclose the point where oversampling stops: 2236 squared is
        // 4,999,696 pixels and is rendered at twice the size, 2237 squared is 5,004,169 and is
        // rendered directly.
        QTest::newRow("rectilinear-just-below-limit") << 6 << 2236 << false << 2236 << 2236 << 2 << false << 0 << 0;
        QTest::newRow("rectilinear-just-above-limit") << 6 << 2237 << false << 2237 << 2237 << 1 << false << 0 << 0;
        // Three faces side by side and two rows: 3096 / 3 is 1032, which comes down to a face of
        // 1024, so the picture is 3072 by 2048 and narrower than asked for.
        QTest::newRow("video-3x2-large") << 12 << 3096 << false << 3072 << 2048 << 1 << false << 1024 << 1024;
        // 1560 / 3 is 520, which comes down to 512. The output keeps that face size, while the
        // faces are rendered at 2 * 512 = 1024.
        QTest::newRow("video-3x2-oversampled") << 12 << 1560 << false << 1536 << 1024 << 2 << false << 1024 << 512;
        QTest::newRow("vertical-strip-takes-optimal-face") << 11 << 0 << false << 300 << 1800 << 2 << false << 0 << 0;
        // The size is that of one face file, not of all six together.
        QTest::newRow("cube-faces-oversampled") << 19 << 512 << false << 512 << 512 << 2 << false << 1024 << 512;
    }
    void plan()
    {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(bool, noOversampling);
        // The item is built on a bare element, so whatever the row does not set stays at the
        // item's own defaults, and no project or folder plays a part.
        QDomDocument doc;
        doc.setContent(QStringLiteral("<thumb/>"));
        HlvConfigPanoramaOutputThumb item(doc.documentElement());
        item.setType(kind);
        item.setWidth(width);
        item.setNoOversampling(noOversampling);
        const FhTransformationPlan p = transformationPlan(item, 300);
        QFETCH(int, r);
        QFETCH(int, s);
        QFETCH(int, u);
        QFETCH(bool, autoSize);
        QFETCH(int, renderFace);
        QFETCH(int, face);
        QCOMPARE(p.width, r);
        QCOMPARE(p.height, s);
        QCOMPARE(p.oversampling, u);
        QCOMPARE(p.autoSize, autoSize);
        QCOMPARE(p.renderFaceSize, renderFace);
        QCOMPARE(p.faceSize, face);
    }

    // Projection 0 is how a plan says that there is nothing to render. The export of such an item
    // is covered by the row layout-without-projection, which expects -2.
    void layoutWithoutProjection()
    {
        QDomDocument doc;
        doc.setContent(QStringLiteral("<thumb/>"));
        HlvConfigPanoramaOutputThumb item(doc.documentElement());
        // "flat" names no layout of the table, so the item reads as unknown.
        item.setString("type", QStringLiteral("flat"));
        QCOMPARE(transformationPlan(item, 300).projection, 0);
    }

    void faceFileNames_data()
    {
        QTest::addColumn<QString>("naming");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("default-naming") << QStringLiteral("_5")
                                        << QStringList{"out/pano_0.jpg", "out/pano_1.jpg", "out/pano_2.jpg",
                                                       "out/pano_3.jpg", "out/pano_4.jpg", "out/pano_5.jpg"};
        // The position in the list is the face index: front, right, back, left, up, down. The
        // suffix goes between base name and extension, with no separator of its own: pano.jpg
        // becomes panofront.jpg.
        QTest::newRow("down-selects-up-down-row")
            << QStringLiteral("down") << QStringList{"out/panofront.jpg", "out/panoright.jpg", "out/panoback.jpg",
                                                     "out/panoleft.jpg", "out/panoup.jpg", "out/panodown.jpg"};
        QTest::newRow("unknown-naming-takes-first-row")
            << QStringLiteral("nothing") << QStringList{"out/pano_0.jpg", "out/pano_1.jpg", "out/pano_2.jpg",
                                                        "out/pano_3.jpg", "out/pano_4.jpg", "out/pano_5.jpg"};
    }
    void faceFileNames()
    {
        QFETCH(QString, naming);
        QFETCH(QStringList, files);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(transformationFaceFileName(QStringLiteral("out/pano.jpg"), naming, i), files.at(i));
    }

    void writesImages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QSize>("size");
        QTest::newRow("equirectangular-oversampled") << 7 << 200 << QStringLiteral("out/pano.png")
                                                     << QStringList{"out/pano.png"} << QSize(200, 100);
        QTest::newRow("rectilinear-square") << 6 << 120 << QStringLiteral("out/view.jpg")
                                            << QStringList{"out/view.jpg"} << QSize(120, 120);
        // The cross is four faces wide and three high: 256 / 4 gives faces of 64, and 3 * 64 a
        // height of 192.
        QTest::newRow("horizontal-cross") << 8 << 256 << QStringLiteral("out/cross.png")
                                          << QStringList{"out/cross.png"} << QSize(256, 192);
        // No naming is set on the item, so the files carry the default suffixes _0 to _5. The
        // expected size holds for each of the files.
        QTest::newRow("six-face-files") << 19 << 64 << QStringLiteral("out/cube.jpg")
                                        << QStringList{"out/cube_0.jpg", "out/cube_1.jpg", "out/cube_2.jpg",
                                                       "out/cube_3.jpg", "out/cube_4.jpg", "out/cube_5.jpg"}
                                        << QSize(64, 64);
    }
    void writesImages()
    {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(QString, fileName);
        QFETCH(QStringList, files);
        QFETCH(QSize, size);
        HlvConfigPanoramaOutputThumb *item = makeProject(kind, width, fileName);
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        const FhProgressSPtr progress(new FhProgress);
        QCOMPARE(driver.exportOutput(progress, QString()), 0);
        // A return code of 0 is not enough: an export that succeeds must leave no message behind
        // either.
        QVERIFY2(driver.errors().isEmpty(), qPrintable(driver.errors().join('\n')));
        for (const QString &name : files) {
            // Reading the file back proves more than its existence, since QImage is null for a
            // missing file and for one it cannot decode.
            const QImage image(path(name));
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.size(), size);
        }
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sentence"); // what the error says; empty: only the code is known
        // The kind -1 is a marker of this table: failuresAreReported then writes a type name that
        // belongs to no layout.
        QTest::newRow("layout-without-projection") << -1 << QStringLiteral("out/flat.jpg") << -2 << QString();
        QTest::newRow("folder-is-a-file") << int(ThumbnailEquirectangular) << QStringLiteral("blocker/pano.jpg") << -7
                                          << QStringLiteral("Cannot save the image '");
        QTest::newRow("face-folder-is-a-file") << int(ThumbnailCubeFaces) << QStringLiteral("blocker/c.jpg") << -7
                                               << QStringLiteral("Cannot save the image '");
    }
    void failuresAreReported()
    {
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(int, code);
        QFETCH(QString, sentence);
        // An empty file takes the name that the output needs for its folder. While it is there, no
        // folder "blocker" can be made, so saving blocker/pano.jpg has to fail.
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        HlvConfigPanoramaOutputThumb *item = makeProject(kind, 64, fileName);
        QVERIFY(item);
        // This must come after makeProject, which has already called setType with the marker; the
        // text set here replaces what that left.
        if (kind < 0)
            item->setString("type", QStringLiteral("flat"));
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        const FhProgressSPtr progress(new FhProgress);
        QCOMPARE(driver.exportOutput(progress, QString()), code);
        const QString codeText = FhPanoramaExportTexts::errorCodeText(code);
        // With no sentence to expect, the text of the code itself must reach both the progress and
        // the driver's list.
        if (sentence.isEmpty()) {
            QCOMPARE(progress->error(), codeText);
            QVERIFY(driver.errors().contains(codeText));
            return;
        }
        // The sentence that says why, and no bare code beside it.
        QVERIFY2(progress->error().startsWith(sentence) && progress->error().contains(QStringLiteral("blocker")),
                 qPrintable(progress->error()));
        // On a string list, contains compares whole entries, so this rules out a separate entry
        // with the bare code text, not a sentence that happens to include it.
        QVERIFY2(!driver.errors().contains(codeText), qPrintable(driver.errors().join('\n')));
        QVERIFY(driver.errors().contains(progress->error()));
    }

    void nameStaysInside_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain-name") << "out/$n.jpg" << "out/hall.jpg" << true;
        QTest::newRow("title-with-subfolder") << "out/$ut.jpg" << "out/a/b.jpg" << true;
        // The title is "../../escape": from out the path climbs two levels and ends above the
        // folder that out lies in. The title "a/b" in the row before only goes deeper, so it is
        // accepted.
        QTest::newRow("title-climbs-out") << "out/$ut.jpg" << "out/../../escape.jpg" << false;
        // The parent step stands in the pattern itself and was not brought in by a placeholder, so
        // the name is accepted although it lies outside the project's folder.
        QTest::newRow("pattern-own-parent-step") << "../shared/$n.jpg" << "../shared/hall.jpg" << true;
        QTest::newRow("title-makes-absolute") << "$ut/x.jpg" << "/etc/x.jpg" << true;
        QTest::newRow("fixed-folder-made-absolute") << "out$ut.jpg" << "/etc/x.jpg" << false;
        QTest::newRow("input-folder-placeholder") << "$i/equi.jpg" << "/photos/equi.jpg" << true;
    }
    void nameStaysInside()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expanded);
        QFETCH(bool, inside);
        QCOMPARE(transformationNameStaysInside(pattern, expanded), inside);
    }

    void titleCannotMoveFileOut()
    {
        // With the title "../escape" the pattern expands to out/../escape.png, which is escape.png
        // beside the project. That is why the test looks for the file there and not under out.
        HlvConfigPanoramaOutputThumb *item = makeProject(ThumbnailEquirectangular, 64, QStringLiteral("out/$ut.png"));
        QVERIFY(item);
        m_project->masterNode()->config()->userdata()->setTitle(QStringLiteral("../escape"));
        FhPanoramaExport driver(m_project, item);
        QCOMPARE(driver.exportOutput(FhProgressSPtr(), QString()), -7);
        QVERIFY(!QFile::exists(path("escape.png")));
        QVERIFY2(driver.errors().join('\n').contains(QStringLiteral("leaves the output folder")),
                 qPrintable(driver.errors().join('\n')));
    }

    // A tour with a "$" pattern renders node by node; the first failure ends
    // the rendering, but every node is still labelled and counted.
    void failingNodeStopsLaterNodes()
    {
        QFile file(path("tour.hlvr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second title turns out/$ut.png into out/../second.png, so only the middle node
        // fails. The master stands outside the tour element and is not among the three nodes
        // counted below.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                   "<panorama><id>node1</id><userdata><title>first</title></userdata></panorama>"
                   "<panorama><id>node2</id><userdata><title>../second</title></userdata></panorama>"
                   "<panorama><id>node3</id><userdata><title>third</title></userdata></panorama></tour>"
                   "<panorama><id>master</id><output><thumb><type>equirectangular</type><width>64</width>"
                   "<filename>out/$ut.png</filename></thumb></output></panorama></halvoraconfig>\n");
        file.close();
        m_project.reset(new HlvPanoramaProject);
        m_project->open(path("tour.hlvr"), {}, QString());
        QVERIFY(m_project->isTour());
        QCOMPARE(m_project->nodeCount(), 3);
        // Every node gets a picture of its own, so a missing image cannot be the cause of the
        // failure and only the second title is left.
        for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
            FhTiledImageSPtr image(new FhTiledImage());
            image->fromQImage(testPattern(256, 128), 1);
            image->setLoadState(FhImage::LoadComplete);
            node->panorama()->setPanoramaType(HlvPanorama::TypeEquirectangular);
            node->panorama()->setPrimaryImage(image);
        }
        auto *item = qobject_cast<HlvConfigPanoramaOutputThumb *>(
            m_project->masterNode()->config()->output()->items().value(0));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        const FhProgressSPtr progress(new FhProgress);
        QCOMPARE(driver.exportOutput(progress, QString()), -7);
        // The run failed: the image it wrote before goes with it.
        QVERIFY(!QFile::exists(path("out/first.png")));
        // Where the second node's file would have landed, had its name been accepted: one level
        // above out.
        QVERIFY(!QFile::exists(path("second.png")));
        QVERIFY(!QFile::exists(path("out/third.png")));
        // The progress runs to 3 of 3 although the third node is not rendered, and the label shows
        // that node's title because it is the last one counted.
        QCOMPARE(progress->maximum(), 3);
        QCOMPARE(progress->value(), 3);
        QVERIFY(progress->label().contains(QStringLiteral("third")));
    }

    void masterWithoutImageFails()
    {
        HlvConfigPanoramaOutputThumb *item = makeProject(ThumbnailEquirectangular, 64, QStringLiteral("out/p.jpg"));
        QVERIFY(item);
        // makeProject has just set a picture, so it is taken away again. All else stays valid,
        // which leaves the missing image as the reason for the failure.
        m_project->masterNode()->panorama()->setPrimaryImage(FhTiledImageSPtr());
        FhPanoramaExport driver(m_project, item);
        QVERIFY(driver.exportOutput(FhProgressSPtr(), QString()) != 0);
        QVERIFY2(driver.errors().join('\n').contains(QStringLiteral("has no image")),
                 qPrintable(driver.errors().join('\n')));
        QVERIFY(!QFile::exists(path("out/p.jpg")));
    }

    // The faces of a cube transformation against nona's on the same input.
    void cubeFacesMatchNona()
    {
        // nona is an external program, so the test is skipped, not failed, where it is absent.
        const QString nona = QStandardPaths::findExecutable(QStringLiteral("nona"));
        if (nona.isEmpty())
            QSKIP("nona (hugin-tools) is not installed");
        const int face = 128;
        HlvConfigPanoramaOutputThumb *item = makeProject(ThumbnailCubeFaces, face, QStringLiteral("ours/f.png"));
        QVERIFY(item);
        FhPanoramaExport driver(m_project, item);
        driver.setReporting(FhExportReporting::CallerReports);
        QCOMPARE(driver.exportOutput(FhProgressSPtr(), QString()), 0);

        const QString source = path("source.png");
        QVERIFY(testPattern(512, 256).save(source));
        // Yaw and pitch of the faces in the order of their file index: front, right, back, left,
        // up, down. A change to the order of the faces has to be made here too.
        const double yaw[6] = {0, 90, 180, -90, 0, 0};
        const double pitch[6] = {0, 0, 0, 0, 90, -90};
        QString pto;
        QTextStream s(&pto);
        // The panorama line asks for a rectilinear view of 90 degrees, 128 by 128 pixels, which is
        // exactly one cube face.
        s << "p f0 w" << face << " h" << face << " v90 E0 R0 n\"TIFF_m c:NONE\"\nm g1 i0\n";
        // The same source is listed six times, once per face. The angles are negated because an
        // image line says how the source is turned, not the camera: to look 90 degrees to the
        // right, the picture is turned 90 degrees to the left.
        for (int f = 0; f < 6; ++f)
            s << "i w512 h256 f4 v360 Ra0 Rb0 Rc0 Rd0 Re0 Eev0 Er1 Eb1 r0 p" << -pitch[f] << " y" << -yaw[f]
              << " TrX0 TrY0 TrZ0 j0 a0 b0 c0 d0 e0 g0 t0 Va1 Vb0 Vc0 Vd0 Vx0 Vy0 Vm5 n\"" << source << "\"\n";
        s.flush();
        QFile ptoFile(path("cube.pto"));
        QVERIFY(ptoFile.open(QIODevice::WriteOnly));
        ptoFile.write(pto.toUtf8());
        ptoFile.close();
        QProcess run;
        // PNG_m writes one file per image line, named by the prefix and a four-digit number:
        // nona0000.png to nona0005.png.
        run.start(nona, {"-m", "PNG_m", "-o", path("nona"), path("cube.pto")});
        // This is false when nona did not start as well as when it runs for more than a minute, so
        // the exit code is read only after a real end.
        QVERIFY(run.waitForFinished(60000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());

        for (int f = 0; f < 6; ++f) {
            const QImage ours = QImage(transformationFaceFileName(path("ours/f.png"), QStringLiteral("_5"), f))
                                    .convertToFormat(QImage::Format_RGB32);
            // Both pictures are brought to a format without alpha, so only colours are compared. A
            // file that could not be read gives an empty size and fails the size checks before a
            // pixel is touched.
            const QImage ref = QImage(path(QStringLiteral("nona%1.png").arg(f, 4, 10, QLatin1Char('0'))))
                                   .convertToFormat(QImage::Format_RGB32);
            QCOMPARE(ours.size(), QSize(face, face));
            QCOMPARE(ref.size(), QSize(face, face));
            double sum = 0.0;
            for (int y = 0; y < face; ++y)
                for (int x = 0; x < face; ++x) {
                    const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
                    sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                           std::abs(qBlue(a) - qBlue(b));
                }
            // The average is over three channels of 128 * 128 pixels, 49,152 values in all, so a
            // face passes while the summed difference stays below 147,456. A turned or swapped
            // face changes the pattern far more than a different interpolation does.
            const double mean = sum / (3.0 * face * face);
            qInfo("face %d: mean difference to nona %.2f grey levels", f, mean);
            QVERIFY2(mean < 3.0, qPrintable(QStringLiteral("face %1: mean difference %2").arg(f).arg(mean)));
        }
    }
};

// Starts a QCoreApplication and no GUI, which is enough for QImage, so the test runs without a
// display. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_GUILESS_MAIN(tst_Transformation)
#include "tst_transformation.moc"
