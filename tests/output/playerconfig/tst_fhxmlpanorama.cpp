/*
 * Tests the structure of the player configuration document by writing small projects and reading
 * the result back. In the tests a Run is built from project xml, the project is adjusted where a
 * case needs it, and then write is called. The result is checked through the root read from the
 * written text, or through the writer's own document where the two differ, as they do for a tour
 * whose finished nodes have been detached. Adjustments such as the start node or a plan's image
 * size must come before write.
 */
#include "fhxmlpanoramatestsupport.h"

// The player configuration document's structure: golden documents, the
// start node, finished nodes, results, titles and maps.
class TstFhXmlPanorama : public FhXmlPanoramaTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void goldenDocuments_data();
    void goldenDocuments();
    void tourStructure();
    void finishedNodesAreKeptAsText_data();
    void finishedNodesAreKeptAsText();
    void finishedNodesAreKeptPacked_data();
    void finishedNodesAreKeptPacked();
    void startIsTheProjectsStartNode_data();
    void startIsTheProjectsStartNode();
    void singlePanoramaStructure();
    void writeResults_data();
    void writeResults();
    void xmlTextDeclaration();
    void nodeTitles_data();
    void nodeTitles();
    void maps_data();
    void maps();
};

void TstFhXmlPanorama::initTestCase()
{
    // Runs once before the tests, so the environment is set up before a Run is built.
    initEnvironment(m_settings);
}

void TstFhXmlPanorama::goldenDocuments_data()
{
    // The second column is a file name below the output folder of the test data.
    QTest::addColumn<QString>("projectXml");
    QTest::addColumn<QString>("golden");
    QTest::newRow("one-node") << oneNodeProject << QStringLiteral("onenode.xml");
    QTest::newRow("three-nodes") << threeNodeProject() << QStringLiteral("threenode.xml");
}

void TstFhXmlPanorama::goldenDocuments()
{
    QFETCH(QString, projectXml);
    QFETCH(QString, golden);
    Run run(projectXml);
    // The size is given by hand; without it the map would be written with width and height 0, as
    // the floorplan-untiled row of maps shows. The one-node project has no plan fp1, so the lookup
    // gives null and the step is skipped.
    if (HlvConfigPanoramaFloorplanItem *plan = run.project->floorplanById(QStringLiteral("fp1")))
        plan->setImageSize(1000, 600);
    QCOMPARE(run.write(), 0);
    QDomNode comment = run.root().firstChild();
    QVERIFY(comment.isComment());
    // Only the beginning is compared, since the text after the word created is not fixed. The two
    // leading spaces are part of the expected text.
    QVERIFY(comment.toComment().data().startsWith(QStringLiteral("  Halvora 7.0.7 panorama configuration,created ")));
    const QString text = run.writer->xmlText();
    const QString path = QStringLiteral(HALVORA_TEST_DATA "/output/") + golden;
    // With this variable set, the golden file is overwritten by the current output, and the
    // comparison below then reads what was just written. The inner block closes the output file,
    // and so flushes it, before it is opened for reading. Check the changed files before keeping
    // them.
    if (qEnvironmentVariableIsSet("HALVORA_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(text.toUtf8());
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
    // Attribute order and indentation do not count here, but the order of elements and the
    // attribute values do.
    QCOMPARE(canonicalText(text), canonicalText(QString::fromUtf8(file.readAll())));
}

void TstFhXmlPanorama::startIsTheProjectsStartNode_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");
    // No start is set here: n3 is selected, yet the first node n1 is expected.
    QTest::newRow("selection-is-not-the-start") << "n3" << QString() << "n1";
    QTest::newRow("set-start-wins-over-selection") << "n3" << "n2" << "n2";
    QTest::newRow("set-start-selected") << "n2" << "n2" << "n2";
}

// The tour opens where the user set its start, whatever node is selected
// when the output is made; without one it opens at the first node.
void TstFhXmlPanorama::startIsTheProjectsStartNode()
{
    QFETCH(QString, current);
    QFETCH(QString, start);
    QFETCH(QString, expected);
    Run run(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2")), node(QStringLiteral("n3"))}));
    run.project->setCurrentNodeById(current);
    // An empty start means that setStartNode is not called at all, which is the case of a project
    // whose user set none.
    if (!start.isEmpty())
        run.project->setStartNode(run.project->nodeById(start));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.root().attribute(QStringLiteral("start")), expected);
}

void TstFhXmlPanorama::tourStructure()
{
    Run run(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))},
                    QStringLiteral("<floorplans><floorplan><id>fp</id></floorplan></floorplans>"
                                   "<customproperty><variablename>a</variablename></customproperty>")));
    // The start is the second node, so a writer that just took the first one would fail below.
    run.project->setStartNode(run.project->nodeById(QStringLiteral("n2")));
    QCOMPARE(run.write(), 0);
    const QDomElement root = run.root();
    QCOMPARE(root.tagName(), QStringLiteral("tour"));
    QCOMPARE(root.attribute(QStringLiteral("start")), QStringLiteral("n2"));
    QCOMPARE(root.attribute(QStringLiteral("appversion")), QStringLiteral("7.0.7"));
    QCOMPARE(root.attribute(QStringLiteral("apprev")), QStringLiteral("20014"));
    // The order is part of the check: the heading comment, the nodes, the master node, the maps
    // and then the custom property definitions. In a single panorama the definitions come before
    // the view instead.
    QCOMPARE(childTags(root), (QStringList{QStringLiteral("#comment"), QStringLiteral("panorama"), QStringLiteral("panorama"),
                                           QStringLiteral("masternode"), QStringLiteral("map"), QStringLiteral("customproperty")}));
    // The start node does not move to the front: n1 stays first although the tour starts at n2.
    QCOMPARE(root.firstChildElement(QStringLiteral("panorama")).attribute(QStringLiteral("id")), QStringLiteral("n1"));
    QCOMPARE(childTags(root.firstChildElement(QStringLiteral("panorama"))),
             (QStringList{QStringLiteral("view"), QStringLiteral("userdata"), QStringLiteral("hotspots"),
                          QStringLiteral("media"), QStringLiteral("transition")}));
    // The master node has no view, hotspots, media or transition of its own, unlike the panoramas
    // above.
    QCOMPARE(childTags(root.firstChildElement(QStringLiteral("masternode"))),
             (QStringList{QStringLiteral("userdata"), QStringLiteral("animationsequences")}));
    QVERIFY(run.writer->xmlText().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tour ")));
}

void TstFhXmlPanorama::finishedNodesAreKeptAsText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("held");
    // Without a set start the first node is also the start node, so one element is held. With n3
    // or n6 as the start there are two, listed in document order.
    QTest::newRow("no-start") << QString() << QStringList{QStringLiteral("n1")};
    QTest::newRow("start-in-the-middle") << QStringLiteral("n3") << QStringList{QStringLiteral("n1"), QStringLiteral("n3")};
    QTest::newRow("start-last") << QStringLiteral("n6") << QStringList{QStringLiteral("n1"), QStringLiteral("n6")};
}

// A tour's document must not hold every node's elements to the end (a large
// tour's export grew by them): only the first and the start node, which the
// page's excerpt reads, stay elements; the text written holds every node,
// in order, and reads back whole.
void TstFhXmlPanorama::finishedNodesAreKeptAsText()
{
    QFETCH(QString, start);
    QFETCH(QStringList, held);
    QStringList nodes, ids;
    // The title carries the number of the node, so a text put back in the wrong place shows up as
    // a wrong title.
    for (int i = 1; i <= 6; ++i) {
        ids.append(QStringLiteral("n%1").arg(i));
        nodes.append(node(ids.last(), QStringLiteral("<userdata><title>Room %1</title></userdata>").arg(i)));
    }
    Run run(tourXml(nodes));
    if (!start.isEmpty())
        run.project->setStartNode(run.project->nodeById(start));
    QCOMPARE(run.write(), 0);
    QStringList kept;
    // This is the writer's own document, which after write holds just the nodes kept as elements.
    // The root taken from run further down is read from the full text.
    const QDomElement own = run.writer->document().documentElement();
    for (QDomElement p = own.firstChildElement(QStringLiteral("panorama")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("panorama")))
        kept.append(p.attribute(QStringLiteral("id")));
    QCOMPARE(kept, held);

    const QDomElement root = run.root();
    QStringList written;
    for (QDomElement p = root.firstChildElement(QStringLiteral("panorama")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("panorama"))) {
        written.append(p.attribute(QStringLiteral("id")));
        // The id has just been appended, so the size is the node's number counted from 1: at the
        // third panorama it is 3 and the title must be Room 3.
        QCOMPARE(find(p, QStringLiteral("userdata")).attribute(QStringLiteral("title")),
                 QStringLiteral("Room %1").arg(written.size()));
    }
    QCOMPARE(written, ids);
    // No comment beginning with fh- may remain in the text, and the single comment left among the
    // root's children is the heading.
    QVERIFY(!run.writer->xmlText().contains(QStringLiteral("<!--fh-")));
    QCOMPARE(childTags(root).count(QStringLiteral("#comment")), 1);
}

void TstFhXmlPanorama::finishedNodesAreKeptPacked_data()
{
    QTest::addColumn<QString>("description");
    // A limit in bytes for each detached node; 0 means that the size is not checked for the row.
    QTest::addColumn<int>("heldPerNode");
    // Nodes alike but for their names, as a large tour's mostly are: a few
    // dozen bytes each where their text was two thousand.
    QTest::newRow("alike") << QString() << 200;
    // Long texts of their own, with letters beyond ASCII: whole, in their order.
    QTest::newRow("texts of their own") << QStringLiteral("Grüße aus Zimmer %1, 漢字 — ") << 0;
}

// The finished nodes a tour's writer holds until the text is written are
// packed, and come back whole.
void TstFhXmlPanorama::finishedNodesAreKeptPacked()
{
    QFETCH(QString, description);
    QFETCH(int, heldPerNode);
    const int count = 40;
    QStringList nodes;
    QStringList descriptions;
    // Each text is made of 60 pieces numbered i * 1000 + k, so node 2 uses 2000 to 2059 and node 3
    // uses 3000 to 3059. No piece occurs twice, so a text mixed up with another node's would not
    // match.
    for (int i = 1; i <= count; ++i) {
        QString text;
        if (!description.isEmpty())
            for (int k = 0; k < 60; ++k)
                text += description.arg(i * 1000 + k);
        descriptions.append(text);
        // The description goes in last, so its own content is not searched for places to fill.
        nodes.append(node(QStringLiteral("n%1").arg(i),
                          QStringLiteral("<userdata><title>Room %1</title><description>%2</description></userdata>")
                              .arg(i)
                              .arg(text)));
    }
    Run run(tourXml(nodes));
    QCOMPARE(run.write(), 0);
    // One node is left out of the count because the first one, here also the start, stays as
    // elements. With 40 nodes and 200 bytes each the limit is 200 * 39 = 7800 bytes.
    if (heldPerNode > 0)
        QVERIFY2(run.writer->detachedBytes() <= qsizetype(heldPerNode) * (count - 1),
                 qPrintable(QString::number(run.writer->detachedBytes())));
    const QDomElement root = run.root();
    int i = 0;
    // The index advances together with the element, so it also counts the panoramas found.
    for (QDomElement p = root.firstChildElement(QStringLiteral("panorama")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("panorama")), ++i) {
        QCOMPARE(p.attribute(QStringLiteral("id")), QStringLiteral("n%1").arg(i + 1));
        const QDomElement userdata = find(p, QStringLiteral("userdata"));
        QCOMPARE(userdata.attribute(QStringLiteral("title")), QStringLiteral("Room %1").arg(i + 1));
        QCOMPARE(userdata.attribute(QStringLiteral("description")), descriptions.at(i));
    }
    // The loop checks the nodes that are there; this catches nodes missing at the end.
    QCOMPARE(i, count);
}

void TstFhXmlPanorama::singlePanoramaStructure()
{
    Run run(oneNodeProject);
    QCOMPARE(run.write(), 0);
    const QDomElement root = run.root();
    QCOMPARE(root.tagName(), QStringLiteral("panorama"));
    QVERIFY(!root.hasAttribute(QStringLiteral("start")));
    QCOMPARE(root.attribute(QStringLiteral("appversion")), QStringLiteral("7.0.7"));
    // The root is the panorama itself, so the node's groups sit directly below it, and the
    // project's user data follows last under a tag of its own.
    QCOMPARE(childTags(root), (QStringList{QStringLiteral("#comment"), QStringLiteral("customproperty"),
                                           QStringLiteral("view"), QStringLiteral("userdata"), QStringLiteral("hotspots"),
                                           QStringLiteral("media"), QStringLiteral("transition"),
                                           QStringLiteral("projectuserdata")}));
    QCOMPARE(find(root, QStringLiteral("projectuserdata")).attribute(QStringLiteral("title")), QStringLiteral("Lake"));
    QVERIFY(!root.hasAttribute(QStringLiteral("hideabout")));
    // The same project is written again with one added setting. The attribute appears with the
    // value 1 here and was absent without the setting.
    Run hidden(oneNodeProject, QStringLiteral("<hideaboutbox>1</hideaboutbox>"));
    QCOMPARE(hidden.write(), 0);
    QCOMPARE(hidden.root().attribute(QStringLiteral("hideabout")), QStringLiteral("1"));
    // The project's data has gone into projectuserdata, so no separate master node is written.
    QVERIFY(find(root, QStringLiteral("masternode")).isNull());
    // The only node's hotspots are written once although it is the master node.
    QCOMPARE(root.elementsByTagName(QStringLiteral("hotspot")).size(), 1);
}

void TstFhXmlPanorama::writeResults_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("expected");
    // The situations are 0 for a plain write, 1 for a released project, 2 for a tour without
    // nodes, 3 for a cancel before the write begins and 4 for a cancel during it. A released
    // project gives 1; no nodes and both cancels give -1.
    QTest::newRow("written") << 0 << 0;
    QTest::newRow("project-gone") << 1 << 1;
    QTest::newRow("no-nodes") << 2 << -1;
    QTest::newRow("cancelled-in-node-loop") << 3 << -1;
    QTest::newRow("cancelled-at-adding-files") << 4 << -1;
}

namespace {
// Cancels once the writer reaches its file steps.
class CancelAtLabel : public FhProgress
{
public:
    void setLabel(const QString &label) override
    {
        // The base class takes the label first, then the cancel is set inside the writer's own
        // call. For the row to return -1, the writer has to look at the progress again after it
        // has set this label.
        FhProgress::setLabel(label);
        if (label == QLatin1String(FhXmlTexts::addingFiles))
            setCanceled(true);
    }
};
} // namespace

void TstFhXmlPanorama::writeResults()
{
    QFETCH(int, situation);
    QFETCH(int, expected);
    Run run(situation == 2 ? tourXml({}) : tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))}));
    FhProgressSPtr progress(situation == 4 ? new CancelAtLabel : new FhProgress);
    // The writer was made with the Run, so it meets a project that has gone in the meantime.
    if (situation == 1)
        run.project.reset();
    // Set before write is called, so the cancel is already there when the node loop begins.
    if (situation == 3)
        progress->setCanceled(true);
    QCOMPARE(run.write(progress), expected);
    // In these two cases the writer gives up before it creates a root element.
    if (situation == 1 || situation == 2)
        QVERIFY(run.writer->document().documentElement().isNull());
    // Cancelled or not, a started document is completed.
    if (situation >= 3)
        QCOMPARE(run.root().attribute(QStringLiteral("apprev")), QStringLiteral("20014"));
    // The file steps run only after a complete write.
    QCOMPARE(run.variables.contains(QLatin1String(FhXmlTexts::fileListVariable)), expected == 0);
}

void TstFhXmlPanorama::xmlTextDeclaration()
{
    Run run(oneNodeProject);
    run.write();
    const QString text = run.writer->xmlText();
    QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<panorama")));
    // The line break and two spaces before the view show that the text is indented by two for each
    // level.
    QVERIFY(text.contains(QStringLiteral("\n  <view ")));
}

// A node without a title of its own is named after its picture, not after the
// tour (the master node's title, its default for every other field); node
// hotspots that show their target's title follow it.
void TstFhXmlPanorama::nodeTitles_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("hotspotTitles");
    // The picture hall.jpg gives the title hall. The first hotspot shows the title of n3 and the
    // second puts the title of n2 after its own word To.
    QTest::newRow("untitled-takes-its-picture-name") << "n1" << "hall" << QStringList{"garden view", "To Kitchen"};
    QTest::newRow("own-title-stays") << "n2" << "Kitchen" << QStringList{"hall"};
    // Here the placeholder in the node's own title takes the base name of garden.jpg, which gives
    // garden view.
    QTest::newRow("placeholder-in-own-title-expanded") << "n3" << "garden view" << QStringList{};
}

void TstFhXmlPanorama::nodeTitles()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QStringList, hotspotTitles);
    // All three values are filled in one pass, so a title text is not searched for further places.
    const auto link = [](const QString &hotspot, const QString &to, const QString &text) {
        return QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>node</linktype><url>{%2}</url>"
                              "<title>%3</title><position><pan>10</pan><tilt>0</tilt></position></hotspot>")
            .arg(hotspot, to, text);
    };
    const auto input = [](const QString &file) { return QStringLiteral("<input><type>auto</type><filename>%1</filename></input>").arg(file); };
    // Both spellings of the title placeholder occur, with and without brackets. The hotspots of n1
    // point to nodes that are written after it, so their titles have to be known before those
    // nodes are reached.
    Run run(tourXml({node(QStringLiteral("n1"), input(QStringLiteral("hall.jpg")) + QStringLiteral("<hotspots>")
                             + link(QStringLiteral("a"), QStringLiteral("n3"), QStringLiteral("$(ut)"))
                             + link(QStringLiteral("b"), QStringLiteral("n2"), QStringLiteral("To $ut")) + QStringLiteral("</hotspots>")),
                     node(QStringLiteral("n2"), input(QStringLiteral("kitchen.jpg"))
                             + QStringLiteral("<userdata><title>Kitchen</title></userdata><hotspots>")
                             + link(QStringLiteral("c"), QStringLiteral("n1"), QStringLiteral("$(ut)")) + QStringLiteral("</hotspots>")),
                     node(QStringLiteral("n3"), input(QStringLiteral("garden.jpg")) + QStringLiteral("<userdata><title>$(ib) view</title></userdata>"))},
                    QStringLiteral("<userdata><title>Sample Tour</title><author>Ann</author></userdata>")));
    QCOMPARE(run.write(), 0);
    // Looked up by id, since the three panoramas share one tag.
    const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), id);
    const QDomElement userdata = panorama.firstChildElement(QStringLiteral("userdata"));
    QCOMPARE(userdata.attribute(QStringLiteral("title")), title);
    // The tour's defaults still fill the other fields.
    QCOMPARE(userdata.attribute(QStringLiteral("author")), QStringLiteral("Ann"));
    QStringList titles;
    // The list follows document order, so the expected titles stand in the order of the hotspots
    // in the project.
    const QDomNodeList hotspots = panorama.elementsByTagName(QStringLiteral("hotspot"));
    for (int i = 0; i < hotspots.size(); ++i)
        titles << hotspots.at(i).toElement().attribute(QStringLiteral("title"));
    QCOMPARE(titles, hotspotTitles);
}

void TstFhXmlPanorama::maps_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected"); // name=value, or name! for absent
    // A style code turns the provider googlemap into googlecustomstyle, while the chosen map style
    // is still written.
    QTest::newRow("google-json-style-is-custom-style")
        << QStringLiteral("<type>web</type><mapprovider>googlemap</mapprovider><googlecustomstylecode>[{\"a\":1}]</googlecustomstylecode><mapstyle>satellite</mapstyle>")
        << QStringList{QStringLiteral("mapprovider=googlecustomstyle"), QStringLiteral("mapstyle=satellite"), QStringLiteral("mapmaxzoom=18")};
    // With several layers switched on, the same style code no longer changes the provider, and the
    // layer's name and style are written in lists instead.
    QTest::newRow("multilayer-google-stays-google")
        << QStringLiteral("<type>web</type><mapprovider>googlemap</mapprovider><googlecustomstylecode>[{\"a\":1}]</googlecustomstylecode>"
                          "<useMultiLayer>1</useMultiLayer><maplayer><name>Day</name><templateorstyle>s1</templateorstyle></maplayer>")
        << QStringList{QStringLiteral("mapprovider=googlemap"), QStringLiteral("googlelayernames=Day"),
                       QStringLiteral("googlelayerstyles=s1"), QStringLiteral("mapurltemplate!")};
    // The reverse case: custom style without a code falls back to googlemap, and the style
    // outdoors is written as terrain.
    QTest::newRow("custom-style-without-code-is-google")
        << QStringLiteral("<type>web</type><mapprovider>googlecustomstyle</mapprovider><mapstyle>outdoors</mapstyle>")
        << QStringList{QStringLiteral("mapprovider=googlemap"), QStringLiteral("mapstyle=terrain")};
    // Layers without a name are numbered from 1. The second layer alone sets a zoom limit, 12, and
    // the others get 18, which gives 18|12|18.
    QTest::newRow("custom-layers-named")
        << QStringLiteral("<type>web</type><mapprovider>custom</mapprovider><useMultiLayer>1</useMultiLayer>"
                          "<maplayer><templateorstyle>a</templateorstyle></maplayer><maplayer><templateorstyle>b</templateorstyle><maxzoom>12</maxzoom></maplayer>"
                          "<maplayer><templateorstyle>c</templateorstyle></maplayer>")
        << QStringList{QStringLiteral("customlayernames=Layer 1|Layer 2|Layer 3"), QStringLiteral("customlayerurltemplates=a|b|c"),
                       QStringLiteral("customlayermaxzooms=18|12|18")};
    // The style address is expected to be present but empty, which is not the same as absent.
    QTest::newRow("limits-valid")
        << QStringLiteral("<type>web</type><mapprovider>openstreetmap</mapprovider><maplimits>47.1|8.2|47.3|8.6</maplimits><mapkey>k</mapkey>")
        << QStringList{QStringLiteral("maplimits=47.1|8.2|47.3|8.6"), QStringLiteral("mapstyle=streets"), QStringLiteral("mapkey=k"), QStringLiteral("styleurl=")};
    // The first part, 95, lies beyond the largest latitude of 90, so the whole attribute is left
    // out rather than cut to the range.
    QTest::newRow("limits-latitude-out-of-range")
        << QStringLiteral("<type>web</type><maplimits>95|8|47|8</maplimits>") << QStringList{QStringLiteral("maplimits!"), QStringLiteral("mapkey!")};
    // Limits need four parts; three leave the attribute out.
    QTest::newRow("limits-three-parts")
        << QStringLiteral("<type>web</type><maplimits>1|2|3</maplimits>") << QStringList{QStringLiteral("maplimits!")};
    // No size was set for this plan, so width and height are 0 and there is a single zoom level.
    QTest::newRow("floorplan-untiled")
        << QStringLiteral("<type>file</type>")
        << QStringList{QStringLiteral("width=0"), QStringLiteral("height=0"), QStringLiteral("zoomlevels=1"), QStringLiteral("tileformat=jpg"),
                       QStringLiteral("crispedges=0"), QStringLiteral("bgcolor=rgba(255, 255, 255, 1)"), QStringLiteral("transparent=0"),
                       QStringLiteral("floorplannorth=0")};
    // The colour begins with its alpha: 00 is alpha, ff red, then green and blue 00. That gives
    // rgba(255, 0, 0, 0) and marks the map as transparent.
    QTest::newRow("floorplan-transparent-png")
        << QStringLiteral("<type>file</type><floorplanoutputformat>1</floorplanoutputformat><floorplanoutputcrispedges>1</floorplanoutputcrispedges>"
                          "<floorplanoutputbackgroundcolor>#00ff0000</floorplanoutputbackgroundcolor>")
        << QStringList{QStringLiteral("tileformat=png"), QStringLiteral("crispedges=1"), QStringLiteral("bgcolor=rgba(255, 0, 0, 0)"),
                       QStringLiteral("transparent=1")};
    QTest::newRow("floorplan-levels-of-measured-size")
        << QStringLiteral("<type>file</type><id>fp</id>")
        << QStringList{QStringLiteral("width=1000"), QStringLiteral("height=600"), QStringLiteral("zoomlevels=3")};
    // An unknown type is written as an empty one, and the map still gets the tile format of a
    // plan.
    QTest::newRow("unknown-type")
        << QStringLiteral("<type>cloud</type>") << QStringList{QStringLiteral("type="), QStringLiteral("tileformat=jpg")};
}

void TstFhXmlPanorama::maps()
{
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    Run run(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))},
                    QStringLiteral("<floorplans><floorplan><id>m</id><floorplantitle>Map</floorplantitle>%1</floorplan></floorplans>").arg(item)));
    // The id fp inside a row's item serves as a mark that this row wants a measured size. The plan
    // itself is still looked up by the id m, which stands first.
    if (HlvConfigPanoramaFloorplanItem *plan = run.project->floorplanById(QStringLiteral("m")))
        if (item.contains(QLatin1String("<id>fp</id>")))
            plan->setImageSize(1000, 600);
    QCOMPARE(run.write(), 0);
    const QDomElement map = run.root().firstChildElement(QStringLiteral("map"));
    QCOMPARE(map.attribute(QStringLiteral("index")), QStringLiteral("0"));
    QCOMPARE(map.attribute(QStringLiteral("title")), QStringLiteral("Map"));
    for (const QString &check : expected) {
        // A trailing exclamation mark means the attribute must be absent; chopped(1) removes the
        // mark to get the name.
        if (check.endsWith(QLatin1Char('!'))) {
            QVERIFY2(!map.hasAttribute(check.chopped(1)), qPrintable(check));
        } else {
            // The split is at the first equals sign, so a value may contain more of them. The
            // default text keeps a missing attribute from passing as an empty one: for styleurl=
            // the expected value is empty, and an absent attribute would fail.
            const int eq = int(check.indexOf(QLatin1Char('=')));
            QCOMPARE(map.attribute(check.left(eq), QStringLiteral("<absent>")), check.mid(eq + 1));
        }
    }
}

// Runs the tests with a core application, without a GUI. The moc file is included below because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstFhXmlPanorama)

#include "tst_fhxmlpanorama.moc"
