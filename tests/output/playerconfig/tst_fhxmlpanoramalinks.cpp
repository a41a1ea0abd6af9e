/*
 * Builds small tour projects as XML text, lets the writer turn them into the player configuration,
 * and compares attributes and child elements of the result with values worked out by hand. Most
 * tests are data-driven: a _data function fills a table, and the function of the same name runs
 * once per row, fetching the cells by column name. The row's text goes into project or output
 * settings, a Run is made from them, and run.write() must return 0 before run.root() is searched.
 * Files, errors and notices are read from run.writer after that. Each Run is local to its test
 * function, so no row sees another row's project.
 */
#include "fhxmlpanoramatestsupport.h"

// Floor plans, custom properties, transitions, view limits, hotspots and
// the links between nodes in the player configuration document.
class TstFhXmlPanoramaLinks : public FhXmlPanoramaTest
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase by its name, once, before the first test. The other slots are
    // paired by name too: rows come from the slot with the same name plus _data, so renaming one
    // of a pair leaves the test without its table.
    void initTestCase();
    void arrivalFacesAWayOn_data();
    void arrivalFacesAWayOn();
    void linkToAMissingNodeIsNoticed_data();
    void linkToAMissingNodeIsNoticed();
    void floorplanPositions_data();
    void floorplanPositions();
    void customProperties_data();
    void customProperties();
    void transition_data();
    void transition();
    void viewLimits();
    void hotspotSkinIds_data();
    void hotspotSkinIds();
    void hotspotLinks_data();
    void hotspotLinks();
    void automaticLinkView_data();
    void automaticLinkView();
    void hotspotOrderAndLabel();
};

void TstFhXmlPanoramaLinks::initTestCase()
{
    // m_settings is inherited from the base class. The call is made once, so all tests below run
    // in the same environment.
    initEnvironment(m_settings);
}

// Expected holds x, y, x percent and y percent in that order, because floorplanPositions reads
// them by index. Degrees are pixels * 360 / (2^zoom * 256), and the finest zoom is 7 plus the
// number of halvings that bring the plan down to one tile of 256 pixels. Percentages are taken of
// the plan's own width and height.
void TstFhXmlPanoramaLinks::floorplanPositions_data()
{
    QTest::addColumn<QSize>("planSize");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QStringList>("expected");
    // 1000 halves to 500 and 250, so the finest zoom is 9 and a pixel is 360 / (2^9 * 256) =
    // 0.00274658 degrees. 512 pixels give 1.40625 and 300 give 0.823975, negated because y grows
    // downwards on the plan but upwards as a latitude. 512 of 1000 is 51.2 percent.
    QTest::newRow("1000x600") << QSize(1000, 600) << QPoint(512, 300)
                              << QStringList{QStringLiteral("1.40625"), QStringLiteral("-0.823975"), QStringLiteral("51.2"), QStringLiteral("50")};
    // Same scale as above: 500 * 0.00274658 = 1.37329. A y of zero has to come out as "0"; the
    // negation must not leave a "-0" in the document.
    QTest::newRow("1000x600-x500") << QSize(1000, 600) << QPoint(500, 0)
                                   << QStringList{QStringLiteral("1.37329"), QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("0")};
    // A plan of one tile is shown whole at the first zoom, where a pixel is
    // 360 / (2^7 * 256) degrees.
    QTest::newRow("one-tile-plan") << QSize(200, 100) << QPoint(100, 50)
                                   << QStringList{QStringLiteral("1.09863"), QStringLiteral("-0.549316"), QStringLiteral("50"), QStringLiteral("50")};
    // Pins at the right edge of plans just wider than a power of two: the
    // tiles halve 513 once, 1025 twice and 2049 three times (an odd pixel is
    // dropped), so the finest zoom is 8, 9 and 10 and the edge stands just past
    // one tile of the first zoom (2.8125 degrees), never at half of it.
    QTest::newRow("513-two-levels") << QSize(513, 300) << QPoint(513, 0)
                                    << QStringList{QStringLiteral("2.81799"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")};
    // 1025 halves to 512 and 256, so the zoom is 9 and 1025 * 360 / (2^9 * 256) = 2.81525.
    // Rounding the halves up would go 513, 257, 129, one zoom further, and give 1.40762, half the
    // right value.
    QTest::newRow("1025-three-levels") << QSize(1025, 300) << QPoint(1025, 0)
                                       << QStringList{QStringLiteral("2.81525"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")};
    // 2049 halves to 1024, 512 and 256, so the zoom is 10 and 2049 * 360 / (2^10 * 256) = 2.81387.
    // Pixel 2048 would stand at 2.8125 exactly.
    QTest::newRow("2049-four-levels") << QSize(2049, 300) << QPoint(2049, 0)
                                      << QStringList{QStringLiteral("2.81387"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")};
}

void TstFhXmlPanoramaLinks::floorplanPositions()
{
    QFETCH(QSize, planSize);
    QFETCH(QPoint, position);
    QFETCH(QStringList, expected);
    // n1 is placed on two plans, but the project knows just "fp". The entry for "gone" is there to
    // be left out, without failing the export.
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<userdata><floorplancoordinates><floorplanid>fp</floorplanid><x>%1</x><y>%2</y></floorplancoordinates>"
                                         "<floorplancoordinates><floorplanid>gone</floorplanid></floorplancoordinates></userdata>")
                              .arg(position.x()).arg(position.y())),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<floorplans><floorplan><id>fp</id></floorplan></floorplans>")));
    // The project XML gives the plan an id and no size. Scale and percentages both derive from the
    // image size, so it has to be set before write().
    run.project->floorplanById(QStringLiteral("fp"))->setImageSize(planSize.width(), planSize.height());
    QCOMPARE(run.write(), 0);
    const QDomElement userdata = find(run.root(), QStringLiteral("userdata"), QStringLiteral("nodeid"), QStringLiteral("n1"));
    // One element for two stored positions: the one on the unknown plan is dropped. Counting by
    // tag name also catches an entry written deeper down in the userdata.
    QCOMPARE(userdata.elementsByTagName(QStringLiteral("mapcoords")).size(), 1);
    const QDomElement coords = userdata.firstChildElement(QStringLiteral("mapcoords"));
    QCOMPARE(coords.attribute(QStringLiteral("mapid")), QStringLiteral("fp"));
    QCOMPARE(coords.attribute(QStringLiteral("x")), expected.at(0));
    QCOMPARE(coords.attribute(QStringLiteral("y")), expected.at(1));
    QCOMPARE(coords.attribute(QStringLiteral("x_floorplan_percent")), expected.at(2));
    QCOMPARE(coords.attribute(QStringLiteral("y_floorplan_percent")), expected.at(3));
}

void TstFhXmlPanoramaLinks::customProperties_data()
{
    // definition goes into the project's customproperty element, hotspotValue into the hotspot. An
    // empty hotspotValue means the hotspot stores no value. A null writtenValue means that no
    // value element may be written at all, so QString() in the last column is not the same as an
    // expected empty text.
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("hotspotValue");
    QTest::addColumn<QString>("variableType");
    QTest::addColumn<QString>("propertyType");
    QTest::addColumn<QString>("writtenValue");
    // "colour" is no known type, so the property counts as a number, written as 1. The hotspot has
    // no value of its own and therefore gets the default, 7.
    QTest::newRow("unknown-type-is-number")
        << QStringLiteral("<type>colour</type><propertytype>hotspot</propertytype><defaultvalue>7</defaultvalue>")
        << QString() << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("7");
    // The hotspot's own 1 wins over the default of 0. A boolean is written as variable type 2.
    QTest::newRow("hotspot-own-value")
        << QStringLiteral("<type>boolean</type><propertytype>hotspot</propertytype><defaultvalue>0</defaultvalue>")
        << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("1") << QStringLiteral("1");
    // An unknown project variable expands to nothing.
    QTest::newRow("text-value-expanded")
        << QStringLiteral("<type>text</type><propertytype>hotspot</propertytype>")
        << QStringLiteral("in $(place)") << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("in ");
    // Only the text row above has its variables expanded; the same kind of placeholder in a number
    // passes through unchanged, even though it is not a number.
    QTest::newRow("number-value-as-stored")
        << QStringLiteral("<type>number</type><propertytype>hotspot</propertytype>")
        << QStringLiteral("$(place)") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("$(place)");
    // The hotspot does store "x" for the variable, but the property belongs to userdata (property
    // type 0), so nothing is written inside the hotspot.
    QTest::newRow("userdata-not-in-hotspots")
        << QStringLiteral("<type>text</type><propertytype>userdata</propertytype>")
        << QStringLiteral("x") << QStringLiteral("0") << QStringLiteral("0") << QString();
    // Neither a type nor a known owner is given. The type falls back to number (1) and the owner
    // to userdata (0), so again the hotspot stays without a value.
    QTest::newRow("unknown-owner-is-userdata")
        << QStringLiteral("<propertytype>somewhere</propertytype>")
        << QString() << QStringLiteral("1") << QStringLiteral("0") << QString();
}

void TstFhXmlPanoramaLinks::customProperties()
{
    QFETCH(QString, definition);
    QFETCH(QString, hotspotValue);
    QFETCH(QString, variableType);
    QFETCH(QString, propertyType);
    QFETCH(QString, writtenValue);
    // With no value the whole customprops block is left out, which makes the hotspot fall back to
    // the default. An empty propvalue would be a different case: a value that is stored but empty.
    const QString value = hotspotValue.isEmpty() ? QString()
        : QStringLiteral("<customprops><custompropvalue><variablename>v</variablename><propvalue>%1</propvalue></custompropvalue></customprops>")
              .arg(hotspotValue);
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type>%1</hotspot></hotspots>").arg(value)),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<customproperty><variablename>v</variablename>%1</customproperty>").arg(definition)));
    QCOMPARE(run.write(), 0);
    // The definition is looked for as a direct child of the root, since the search inside the
    // hotspot further down uses another tag, custompropertyvalue.
    const QDomElement def = run.root().firstChildElement(QStringLiteral("customproperty"));
    QCOMPARE(def.attribute(QStringLiteral("variabletype")), variableType);
    QCOMPARE(def.attribute(QStringLiteral("propertytype")), propertyType);
    const QDomElement hotspotValueElement = find(find(run.root(), QStringLiteral("hotspot")), QStringLiteral("custompropertyvalue"));
    // isNull and not isEmpty: the rows use a null string to say "no element", while an empty but
    // non-null string would still demand an element with an empty value.
    if (writtenValue.isNull()) {
        QVERIFY(hotspotValueElement.isNull());
    } else {
        QCOMPARE(hotspotValueElement.attribute(QStringLiteral("variablename")), QStringLiteral("v"));
        QCOMPARE(hotspotValueElement.attribute(QStringLiteral("value")), writtenValue);
    }
}

void TstFhXmlPanoramaLinks::transition_data()
{
    // settings is placed inside the transition element of the output settings; the other three
    // columns are the attributes expected in the document, as text.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("blendtime");
    QTest::addColumn<QString>("delay");
    // An empty transition element gives the defaults: a crossdissolve of 1 with no delay.
    QTest::newRow("missing-is-crossdissolve") << QString() << QStringLiteral("crossdissolve") << QStringLiteral("1") << QStringLiteral("none");
    // A cut has nothing to blend, so the stored time of 3 is ignored and 0 is written.
    QTest::newRow("cut-has-no-blend") << QStringLiteral("<transitiontype>cut</transitiontype><transitiontime>3</transitiontime>")
                                      << QStringLiteral("cut") << QStringLiteral("0") << QStringLiteral("none");
    // Unknown keywords do not reach the player. "fade" becomes crossdissolve and "later" becomes
    // none, the same result as when both are missing.
    QTest::newRow("unknown-keywords") << QStringLiteral("<transitiontype>fade</transitiontype><transitiondelay>later</transitiondelay>")
                                      << QStringLiteral("crossdissolve") << QStringLiteral("1") << QStringLiteral("none");
    QTest::newRow("iris-with-delay") << QStringLiteral("<transitiontype>irisround</transitiontype><transitiontime>1.5</transitiontime><transitiondelay>videopano</transitiondelay>")
                                     << QStringLiteral("irisround") << QStringLiteral("1.5") << QStringLiteral("videopano");
}

void TstFhXmlPanoramaLinks::transition()
{
    QFETCH(QString, settings);
    QFETCH(QString, type);
    QFETCH(QString, blendtime);
    QFETCH(QString, delay);
    // The settings go in as the second argument, the output's XML, so the transition belongs to
    // the output and not to the project.
    Run run(oneNodeProject, QStringLiteral("<transition>%1</transition>").arg(settings));
    QCOMPARE(run.write(), 0);
    const QDomElement t = find(run.root(), QStringLiteral("transition"));
    QCOMPARE(t.attribute(QStringLiteral("type")), type);
    QCOMPARE(t.attribute(QStringLiteral("blendtime")), blendtime);
    QCOMPARE(t.attribute(QStringLiteral("delay")), delay);
    // None of the rows sets a blend colour or a zoom, so these two must hold the same defaults
    // whatever the transition type.
    QCOMPARE(t.attribute(QStringLiteral("blendcolor")), QStringLiteral("0x000000"));
    QCOMPARE(t.attribute(QStringLiteral("zoomafterinfov")), QStringLiteral("-1"));
}

// Limits come from two sources: a limit stored in the project is kept, and a missing one is
// computed from the shape of the image. n1 has a lower tilt limit and no upper one, so one view
// shows both.
void TstFhXmlPanoramaLinks::viewLimits()
{
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<viewingparameter><tilt><min>-20</min></tilt><flyinprojection>stereographic</flyinprojection></viewingparameter>")),
                     node(QStringLiteral("n2"))}));
    // The facts are panorama type, image size and cube face size. Type 3 is a cylinder. They are
    // read during write(), so they must be in place before it.
    run.images.facts.insert(QStringLiteral("n1"), {3, QSize(3600, 600), 1000});
    QCOMPARE(run.write(), 0);
    const QDomElement view = find(run.root(), QStringLiteral("view"));
    const QDomElement min = view.firstChildElement(QStringLiteral("min"));
    const QDomElement max = view.firstChildElement(QStringLiteral("max"));
    // Cylinder of 3600 x 600: half vertical field atan(600 pi / 3600) = 27.6365 degrees.
    QCOMPARE(min.attribute(QStringLiteral("pan")), QStringLiteral("-180"));
    QCOMPARE(max.attribute(QStringLiteral("pan")), QStringLiteral("180"));
    // The stored -20 is kept. It lies inside the -27.6365 that the image would allow.
    QCOMPARE(min.attribute(QStringLiteral("tilt")), QStringLiteral("-20"));
    QCOMPARE(max.attribute(QStringLiteral("tilt")), QStringLiteral("27.6365"));
    // n1 has known limits, so the upper limit carries no scaletofit. n2, checked at the end, has
    // neither stored limits nor facts inserted here and carries scaletofit 1.
    QVERIFY(!max.hasAttribute(QStringLiteral("scaletofit")));
    // The projection keyword is written as the player's number: stereographic becomes 9.
    QCOMPARE(view.firstChildElement(QStringLiteral("flyin")).attribute(QStringLiteral("projection")), QStringLiteral("9"));
    QCOMPARE(view.attribute(QStringLiteral("fovmode")), QStringLiteral("2"));
    const QDomElement other = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    QCOMPARE(find(other, QStringLiteral("max")).attribute(QStringLiteral("scaletofit")), QStringLiteral("1"));
}

void TstFhXmlPanoramaLinks::hotspotSkinIds_data()
{
    QTest::addColumn<QString>("linkType");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QString>("skinId");
    // An unknown link type gives an empty skin id. The sub type matters for videos alone in this
    // table; the other link types leave it empty and are named by their type.
    QTest::newRow("unknown") << QStringLiteral("unknown") << QString() << QString();
    QTest::newRow("url") << QStringLiteral("url") << QString() << QStringLiteral("ht_url");
    QTest::newRow("node") << QStringLiteral("node") << QString() << QStringLiteral("ht_node");
    QTest::newRow("image") << QStringLiteral("image") << QString() << QStringLiteral("ht_image");
    QTest::newRow("info") << QStringLiteral("info") << QString() << QStringLiteral("ht_info");
    QTest::newRow("pdf") << QStringLiteral("pdf") << QString() << QStringLiteral("ht_pdf");
    QTest::newRow("video-youtube") << QStringLiteral("video") << QStringLiteral("videoyoutube") << QStringLiteral("ht_video_youtube");
    QTest::newRow("video-vimeo") << QStringLiteral("video") << QStringLiteral("videovimeo") << QStringLiteral("ht_video_vimeo");
    QTest::newRow("video-file") << QStringLiteral("video") << QStringLiteral("videofile") << QStringLiteral("ht_video_file");
    QTest::newRow("video-url") << QStringLiteral("video") << QStringLiteral("videourl") << QStringLiteral("ht_video_url");
    // A video without a known sub type still gets the general ht_video, not an empty id.
    QTest::newRow("video-unknown-sub") << QStringLiteral("video") << QString() << QStringLiteral("ht_video");
}

void TstFhXmlPanoramaLinks::hotspotSkinIds()
{
    QFETCH(QString, linkType);
    QFETCH(QString, subType);
    QFETCH(QString, skinId);
    // The hotspot stores no skinid, so the id found in the document has to be derived from the
    // link type and sub type.
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>%1</linktype>"
                                                                "<linksubtype>%2</linksubtype></hotspot></hotspots>").arg(linkType, subType))));
    QCOMPARE(run.write(), 0);
    QCOMPARE(find(run.root(), QStringLiteral("hotspot")).attribute(QStringLiteral("skinid")), skinId);
}

void TstFhXmlPanoramaLinks::hotspotLinks_data()
{
    // SRC in a hotspot's url stands for the temporary source folder, which is not known until the
    // test runs. copied is the path inside the output that must exist and be registered; empty
    // means that no file at all may be registered.
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("copied");
    QTest::newRow("image-default-folder") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url>") << QString()
                                          << QStringLiteral("images/photo.jpg") << QString() << QStringLiteral("images/photo.jpg");
    // hotspotimagepath replaces the default folder "images", both in the address and on disk.
    QTest::newRow("image-path-pics") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url>")
                                     << QStringLiteral("<hotspotimagepath>pics</hotspotimagepath>")
                                     << QStringLiteral("pics/photo.jpg") << QString() << QStringLiteral("pics/photo.jpg");
    // The URL-safe name replaces the file name: photo.jpg is copied as p_1.jpg, and the address
    // follows the copy.
    QTest::newRow("image-safe-name") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url><safeurl>p_1.jpg</safeurl>")
                                     << QString() << QStringLiteral("images/p_1.jpg") << QString() << QStringLiteral("images/p_1.jpg");
    // PDF files go to media, not to the images folder.
    QTest::newRow("pdf-to-media") << QStringLiteral("<linktype>pdf</linktype><url>SRC/doc.pdf</url>") << QString()
                                  << QStringLiteral("media/doc.pdf") << QString() << QStringLiteral("media/doc.pdf");
    // A web address is kept as it stands and nothing is copied, although the link type is image
    // and the name ends like a file.
    QTest::newRow("web-image-untouched") << QStringLiteral("<linktype>image</linktype><url>https://example.org/a.jpg</url>") << QString()
                                         << QStringLiteral("https://example.org/a.jpg") << QString() << QString();
    // Without a dot the text is not taken for a file name, so no copy is tried and no error about
    // a missing source arises.
    QTest::newRow("no-dot-untouched") << QStringLiteral("<linktype>image</linktype><url>picture</url>") << QString()
                                      << QStringLiteral("picture") << QString() << QString();
    // An empty target becomes _blank for web links. The node row below shows that this must not
    // happen there, where the target holds a view and not a browser window.
    QTest::newRow("url-empty-target-blank") << QStringLiteral("<linktype>url</linktype><url>https://example.org</url>") << QString()
                                            << QStringLiteral("https://example.org") << QStringLiteral("_blank") << QString();
    QTest::newRow("url-keeps-target") << QStringLiteral("<linktype>url</linktype><url>https://example.org</url><target>_self</target>")
                                      << QString() << QStringLiteral("https://example.org") << QStringLiteral("_self") << QString();
    QTest::newRow("node-empty-target-stays") << QStringLiteral("<linktype>node</linktype><url>{n1}</url>") << QString()
                                             << QStringLiteral("{n1}") << QString() << QString();
    // No sub type is stored, so the skin id "my_youtube" is what marks the video as one of
    // YouTube. Without a skin the address is the embed text with the id filled in.
    QTest::newRow("youtube-without-skin") << QStringLiteral("<linktype>video</linktype><skinid>my_youtube</skinid><url>abc123</url>")
                                          << QString() << QString::fromLatin1(FhXmlTexts::youtubeEmbed).arg(QStringLiteral("abc123"))
                                          << QString() << QString();
    // With a skin file set, the same hotspot passes on the bare video id and no embed text.
    QTest::newRow("youtube-with-skin") << QStringLiteral("<linktype>video</linktype><skinid>my_youtube</skinid><url>abc123</url>")
                                       << QStringLiteral("<skinfile>skin.fhsk</skinfile>") << QStringLiteral("abc123") << QString() << QString();
}

void TstFhXmlPanoramaLinks::hotspotLinks()
{
    QFETCH(QString, hotspot);
    QFETCH(QString, output);
    QFETCH(QString, url);
    QFETCH(QString, target);
    QFETCH(QString, copied);
    QTemporaryDir sources;
    const QString src = sources.path();
    // Opening a file for writing does not create its folder, so pics has to exist before the loop.
    QDir().mkpath(src + QStringLiteral("/pics"));
    // Both sources are made for every row, needed or not. Each QFile closes at the end of its
    // turn, so the bytes are on disk before the writer copies them.
    for (const QString &name : {QStringLiteral("/pics/photo.jpg"), QStringLiteral("/doc.pdf")}) {
        QFile f(src + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    // hotspot is this row's own copy of the cell, so replacing the placeholder does not change the
    // table.
    hotspot.replace(QStringLiteral("SRC"), src);
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type>%1</hotspot></hotspots>").arg(hotspot))),
            output);
    QCOMPARE(run.write(), 0);
    const QDomElement e = find(run.root(), QStringLiteral("hotspot"));
    QCOMPARE(e.attribute(QStringLiteral("url")), url);
    // A missing attribute reads as a null string, which compares equal to an empty one. Rows with
    // an empty target therefore accept both a missing and an empty attribute.
    QCOMPARE(e.attribute(QStringLiteral("target")), target);
    if (!copied.isEmpty()) {
        QVERIFY(QFile::exists(run.outputFolder() + QLatin1Char('/') + copied));
        // Comparing the whole list also proves that nothing besides the one file was registered.
        QCOMPARE(run.writer->fileRegistry().allFiles(), QStringList{run.outputFolder() + QLatin1Char('/') + copied});
    } else {
        QVERIFY(run.writer->fileRegistry().allFiles().isEmpty());
    }
    QCOMPARE(run.writer->errors(), QStringList());
}

void TstFhXmlPanoramaLinks::automaticLinkView_data()
{
    // target holds the placeholder of n1's link to n2; expected is the view written in its place,
    // as pan/tilt/field of view.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("sharedPlan");
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QString>("expected");
    // The heading on the plan is made to be 200, and backward is the opposite direction: 200 - 180
    // = 20. Tilt is 0 and the field of view is n2's own start value, 80.
    QTest::newRow("bwd-shared-plan-200") << QStringLiteral("$(bwd)") << true << false << QStringLiteral("20/0/80");
    QTest::newRow("fwd-shared-plan-200") << QStringLiteral("$(fwd)") << true << false << QStringLiteral("200/0/80");
    // With neither a common plan nor coordinates there is no direction to work out, so n2's start
    // view 45/-10/80 is used as a whole, its tilt included.
    QTest::newRow("no-plan-no-geo-start-view") << QStringLiteral("$(bwd)") << false << false << QStringLiteral("45/-10/80");
    // Bearing 0 plus n2's pan north of 120 gives pan 120.
    QTest::newRow("geo-bearing-north") << QStringLiteral("$(fwd)") << false << true << QStringLiteral("120/0/80");
}

void TstFhXmlPanoramaLinks::automaticLinkView()
{
    QFETCH(QString, target);
    QFETCH(bool, sharedPlan);
    QFETCH(bool, geo);
    QFETCH(QString, expected);
    // Target pan north chosen so that the heading comes to 200 on the plan.
    const double planAngle = angleBetweenPoints(QPoint(100, 100), QPoint(200, 100), 0.0);
    // Forward is the angle on the plan plus the target's pan north, so 200 minus the angle makes
    // the sum 200 whatever zero direction angleBetweenPoints uses. Without a plan the fixed 120 is
    // used; it shows in the result only when there are coordinates.
    const double north = sharedPlan ? 200.0 - planAngle : 120.0;
    const QString fromCoords = sharedPlan ? QStringLiteral("<floorplancoordinates><floorplanid>fp</floorplanid><x>100</x><y>100</y></floorplancoordinates>") : QString();
    const QString toCoords = sharedPlan ? QStringLiteral("<floorplancoordinates><floorplanid>fp</floorplanid><x>200</x><y>100</y></floorplancoordinates>") : QString();
    // Due north of the first node: bearing 0.
    const QString fromGeo = geo ? QStringLiteral("<latitude>47.0</latitude><longitude>8.0</longitude>") : QString();
    // Same longitude and a higher latitude, which is exactly north.
    const QString toGeo = geo ? QStringLiteral("<latitude>47.1</latitude><longitude>8.0</longitude>") : QString();
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<userdata>%1%2</userdata><hotspots><hotspot><id>h</id><type>point</type>"
                                                               "<linktype>node</linktype><url>{n2}</url><target>%3</target></hotspot></hotspots>")
                                                     .arg(fromCoords, fromGeo, target)),
                     node(QStringLiteral("n2"), QStringLiteral("<userdata>%1%2</userdata><viewingparameter><pannorth>%3</pannorth>"
                                                               "<pan><start>45</start></pan><tilt><start>-10</start></tilt><fov><start>80</start></fov></viewingparameter>")
                                                     .arg(toCoords, toGeo).arg(north))},
                    QStringLiteral("<floorplans><floorplan><id>fp</id></floorplan></floorplans>")));
    QCOMPARE(run.write(), 0);
    // The hotspot is searched inside n1's panorama, since it is n1's link that carries the view on
    // arrival in n2.
    const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    QCOMPARE(find(panorama, QStringLiteral("hotspot")).attribute(QStringLiteral("target")), expected);
}

void TstFhXmlPanoramaLinks::arrivalFacesAWayOn_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<double>>("onward"); // pans of n2's links on to n3
    QTest::addColumn<bool>("wayBack");         // n2 links back to n1 at pan 180
    QTest::addColumn<QString>("expected");
    // n2 lies due north of n1: going on in the same direction faces pan 0 there.
    QTest::newRow("way-on-in-view") << "$fwd" << QList<double>{10} << true << "0/0/80";
    // Going on faces 0 and the link at -120 is far outside a view 80 degrees wide, so the view
    // turns to the link. In the row before, the link at 10 is within 40 degrees of the centre and
    // the direction stays 0.
    QTest::newRow("way-on-behind") << "$fwd" << QList<double>{-120} << true << "-120/0/80";
    // Neither link is in view. -60 is 60 degrees away from 0 and 100 is 100 away, so -60 is taken.
    QTest::newRow("nearest-way-on") << "$fwd" << QList<double>{100, -60} << true << "-60/0/80";
    // $(fwd) must behave just like $fwd; the values match the way-on-behind row.
    QTest::newRow("long-form") << "$(fwd)" << QList<double>{-120} << true << "-120/0/80";
    // The link back is the only one there is, so the visitor is turned round to 180 rather than
    // left facing nothing.
    QTest::newRow("dead-end-faces-way-back") << "$fwd" << QList<double>{} << true << "180/0/80";
    // With no links at all there is nothing to turn to, and the direction of travel is kept.
    QTest::newRow("no-links-keeps-direction") << "$fwd" << QList<double>{} << false << "0/0/80";
    // Backward faces 180 and is not turned towards the link at -120. The adjustment is for going
    // on only.
    QTest::newRow("backward-is-as-asked") << "$bwd" << QList<double>{-120} << true << "180/0/80";
    QTest::newRow("explicit-view-is-kept") << "10/5/60" << QList<double>{-120} << true << "10/5/60";
    // Without a target the player opens the node's own start view, as its author set it.
    QTest::newRow("start-view-is-the-authors") << "" << QList<double>{-120} << true << "";
}

// A visitor who follows a link that goes on in the direction of travel arrives
// facing a way on: that direction while a link lies in it, else the nearest link.
void TstFhXmlPanoramaLinks::arrivalFacesAWayOn()
{
    QFETCH(QString, target);
    QFETCH(QList<double>, onward);
    QFETCH(bool, wayBack);
    QFETCH(QString, expected);
    // The first arg call fills %1 and %2 together, the second fills %3 with the pan. The tilt is
    // always 0, as is the tilt of the expected views that are worked out.
    const QString link = QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>node</linktype><url>{%2}</url>"
                                        "<position><pan>%3</pan><tilt>0</tilt></position></hotspot>");
    QString n2Links;
    for (int i = 0; i < onward.size(); ++i)
        n2Links += link.arg(QStringLiteral("on%1").arg(i), QStringLiteral("n3")).arg(onward.at(i));
    // 180 is as far from the forward direction as a pan can be, so the way back loses to any
    // onward link and wins only when it stands alone.
    if (wayBack)
        n2Links += link.arg(QStringLiteral("back"), QStringLiteral("n1")).arg(180);
    // n2 stores no pan north, so going north means pan 0 there. Its start view of 45/-10/80
    // differs from the computed views in pan and tilt, and would show if it were used by mistake.
    // n3 exists so that the onward links have a real target.
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<userdata><latitude>47.0</latitude><longitude>8.0</longitude></userdata>"
                                         "<hotspots><hotspot><id>h</id><type>point</type><linktype>node</linktype>"
                                         "<url>{n2}</url><target>%1</target></hotspot></hotspots>")
                              .arg(target)),
                     node(QStringLiteral("n2"),
                          QStringLiteral("<userdata><latitude>47.001</latitude><longitude>8.0</longitude></userdata>"
                                         "<viewingparameter><pan><start>45</start></pan><tilt><start>-10</start></tilt>"
                                         "<fov><start>80</start></fov></viewingparameter><hotspots>%1</hotspots>")
                              .arg(n2Links)),
                     node(QStringLiteral("n3"))}));
    QCOMPARE(run.write(), 0);
    const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    QCOMPARE(find(panorama, QStringLiteral("hotspot")).attribute(QStringLiteral("target")), expected);
}

void TstFhXmlPanoramaLinks::linkToAMissingNodeIsNoticed_data()
{
    QTest::addColumn<QString>("hotspots"); // of n1
    QTest::addColumn<QString>("master");   // hotspots of every node
    QTest::addColumn<QStringList>("notices");
    const QString point = QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>%2</linktype><url>%3</url></hotspot>");
    const QString poly = QStringLiteral("<hotspot><id>%1</id><type>poly</type><linktype>node</linktype><url>%2</url><polygon>"
                                        "<vertex><pan>1</pan><tilt>2</tilt></vertex><vertex><pan>3</pan><tilt>4</tilt></vertex>"
                                        "<vertex><pan>5</pan><tilt>1</tilt></vertex></polygon></hotspot>");
    // Builds the expected notice from the same text the writer uses, so a new wording does not
    // break the test. The target is given without its braces.
    const auto notice = [](const char *node, const char *hotspot, const char *to) {
        return FhXmlTexts::exportText(FhXmlTexts::missingLinkTarget).arg(QLatin1String(node), QLatin1String(hotspot), QLatin1String(to));
    };
    QTest::newRow("point-to-missing") << point.arg("door", "node", "{nosuch}") << QString() << QStringList{notice("n1", "door", "nosuch")};
    QTest::newRow("polygon-to-missing") << poly.arg("wall", "{gone}") << QString() << QStringList{notice("n1", "wall", "gone")};
    // A master hotspot appears in both nodes, so the author gets one notice for n1 and one for n2,
    // in node order.
    QTest::newRow("master-to-missing-in-every-node") << QString() << point.arg("exit", "node", "{away}")
                                                     << QStringList{notice("n1", "exit", "away"), notice("n2", "exit", "away")};
    QTest::newRow("existing-node") << point.arg("door", "node", "{n2}") << QString() << QStringList();
    // Both spellings of "go back" stand in braces like a node id, but are commands to the player
    // and must not be looked up as nodes.
    QTest::newRow("go-back") << point.arg("back", "node", "{$(goback)}") + point.arg("back2", "node", "{$goback}") << QString() << QStringList();
    // Without braces the url is not a node id, so there is nothing to look up.
    QTest::newRow("tag-link") << point.arg("tagged", "node", "inside") << QString() << QStringList();
    // Braces count only for links of type node. A web link with the same text gives no notice.
    QTest::newRow("web-link-in-braces") << point.arg("web", "url", "{nosuch}") << QString() << QStringList();
}

// A link to a node the project does not have does nothing in the tour; the author hears of it,
// naming node and hotspot, and the output is still written.
void TstFhXmlPanoramaLinks::linkToAMissingNodeIsNoticed()
{
    QFETCH(QString, hotspots);
    QFETCH(QString, master);
    QFETCH(QStringList, notices);
    // hotspots goes into n1 alone, while master becomes the project's own hotspots element, which
    // applies to n1 and n2. It is left out altogether when the row has none.
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots>%1</hotspots>").arg(hotspots)), node(QStringLiteral("n2"))},
                    master.isEmpty() ? QString() : QStringLiteral("<hotspots>%1</hotspots>").arg(master)));
    QCOMPARE(run.write(), 0);
    // A dead link is a notice, not an error, and write() still returns 0.
    QCOMPARE(run.writer->errors(), QStringList());
    QCOMPARE(run.writer->notices(), notices);
}

void TstFhXmlPanoramaLinks::hotspotOrderAndLabel()
{
    // n1 has a point hotspot and "area", which has neither a type nor a polygon. The project adds
    // a polygon for every node, with its own colours switched on but none stored, and the output
    // asks for an automatic label size.
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>own</id><type>point</type></hotspot>"
                                                               "<hotspot><id>area</id></hotspot></hotspots>")),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<hotspots><hotspot><id>everywhere</id><type>poly</type><polygon><usedefaultcolor>0</usedefaultcolor>"
                                   "<vertex><pan>1</pan><tilt>2</tilt></vertex><vertex><pan>3</pan><tilt>4</tilt></vertex></polygon></hotspot></hotspots>")),
            QStringLiteral("<hotspottext><auto>1</auto></hotspottext>"));
    QCOMPARE(run.write(), 0);
    const QDomElement n1 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    const QDomElement hotspots = n1.firstChildElement(QStringLiteral("hotspots"));
    // The full list of children fixes the order: label, default polygon style, the master's
    // polygon, then n1's own point. "area" leaves no element behind.
    QCOMPARE(childTags(hotspots), (QStringList{QStringLiteral("label"), QStringLiteral("polystyle"),
                                               QStringLiteral("polyhotspot"), QStringLiteral("hotspot")}));
    // The automatic size is written as a height of 0, on both the hotspots element and the label;
    // the width keeps its default of 180.
    QCOMPARE(hotspots.attribute(QStringLiteral("height")), QStringLiteral("0"));
    QCOMPARE(hotspots.attribute(QStringLiteral("smoothmovement")), QStringLiteral("0"));
    const QDomElement label = hotspots.firstChildElement(QStringLiteral("label"));
    QCOMPARE(label.attribute(QStringLiteral("height")), QStringLiteral("0"));
    QCOMPARE(label.attribute(QStringLiteral("width")), QStringLiteral("180"));
    QCOMPARE(label.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0xffffff"));
    QCOMPARE(label.attribute(QStringLiteral("textalpha")), QStringLiteral("1"));
    const QDomElement polystyle = hotspots.firstChildElement(QStringLiteral("polystyle"));
    QCOMPARE(polystyle.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0x0000ff"));
    // 0.25098 is 64 / 255 rounded to five decimals, so the opacity is written as a fraction of 1.
    QCOMPARE(polystyle.attribute(QStringLiteral("backgroundalpha")), QStringLiteral("0.25098"));
    QCOMPARE(polystyle.attribute(QStringLiteral("mode")), QStringLiteral("0"));
    const QDomElement poly = hotspots.firstChildElement(QStringLiteral("polyhotspot"));
    // The polygon does not use the default colours and so carries a colour of its own. As it
    // stores none, this is the same blue as in polystyle.
    QCOMPARE(poly.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0x0000ff"));
    // Two vertices are enough for the polygon to be written.
    QCOMPARE(childTags(poly), (QStringList{QStringLiteral("vertex"), QStringLiteral("vertex")}));
    QCOMPARE(poly.firstChildElement().attribute(QStringLiteral("tilt")), QStringLiteral("2"));
    QVERIFY(run.writer->hotspotsWritten());
    // The master node's own panorama element does not exist in a tour; n2 gets only the master's.
    const QDomElement n2 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    QCOMPARE(n2.elementsByTagName(QStringLiteral("polyhotspot")).size(), 1);
    // elementsByTagName matches whole names, so the polyhotspot counted above is not counted as a
    // hotspot.
    QCOMPARE(n2.elementsByTagName(QStringLiteral("hotspot")).size(), 0);
}

// Starts the tests on a QCoreApplication, so nothing here can rely on a GUI application. The moc
// file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstFhXmlPanoramaLinks)

#include "tst_fhxmlpanoramalinks.moc"
