// The player configuration document written end to end: structure, golden
// documents, per-group values and the file copies beside it.

#include "../fhxmltestsupport.h"
#include "fhgeometry.h"
#include "fhxmltexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramasounditem.h"
#include "skin.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"
#include "skinsound.h"

#include <QDateTime>
#include <QTest>

using namespace FhXmlTest;

namespace {

QString node(const QString &id, const QString &extra = QString())
{
    return QStringLiteral("<id>%1</id>%2").arg(id, extra);
}

// Elements with sorted attributes and their children, one per line: the DOM
// does not keep attribute order, so documents are compared in this form.
void canonical(const QDomNode &n, int depth, QStringList &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    if (n.isComment()) {
        out.append(indent + QStringLiteral("<!-- -->"));
        return;
    }
    if (n.isText()) {
        out.append(indent + QStringLiteral("text:") + n.nodeValue());
        return;
    }
    const QDomElement e = n.toElement();
    if (e.isNull())
        return;
    QStringList attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.size(); ++i)
        attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"'));
    attributes.sort();
    out.append(indent + e.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')));
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
        canonical(c, depth + 1, out);
}

QStringList canonicalText(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QStringList out;
    canonical(doc.documentElement(), 0, out);
    return out;
}

const QString threeNodeMaster = QStringLiteral(
    "<projectsettings><fovmode>vertical</fovmode><userdata><title>Old Town</title><author>Ann</author></userdata></projectsettings>"
    "<floorplans><floorplan><id>fp1</id><floorplantitle>Ground</floorplantitle><type>file</type></floorplan></floorplans>"
    "<customproperty><variablename>room</variablename><type>text</type><propertytype>userdata</propertytype><defaultvalue>none</defaultvalue></customproperty>"
    "<customproperty><variablename>rank</variablename><type>number</type><propertytype>hotspot</propertytype><defaultvalue>3</defaultvalue></customproperty>"
    "<animation><title>Walk</title><sequenceelement><nodeid>n1</nodeid><cliptitle>Clip01</cliptitle><transitiontype>crossdissolve</transitiontype></sequenceelement>"
    "<sequenceelement><nodeid>n2</nodeid><cliptitle>Clip01</cliptitle></sequenceelement></animation>");

QString threeNodeProject()
{
    const QString clip = QStringLiteral(
        "<clip><title>Clip01</title><nodeid>%1</nodeid><length>50</length>"
        "<keyframe><time>0</time><value>10</value><property>pan</property></keyframe>"
        "<keyframe><time>0</time><value>-5</value><property>tilt</property></keyframe>"
        "<keyframe><time>0</time><value>80</value><property>fov</property></keyframe></clip>");
    return tourXml(
        {node(QStringLiteral("n1"),
              QStringLiteral("<userdata><title>Gate</title><tags>old|stone</tags>"
                             "<floorplancoordinates><floorplanid>fp1</floorplanid><x>100</x><y>50</y></floorplancoordinates></userdata>"
                             "<hotspots><hotspot><id>h1</id><type>point</type><linktype>node</linktype><url>{n2}</url>"
                             "<target>$(fwd)</target><title>To $(ut)</title><position><pan>30</pan><tilt>-4</tilt></position></hotspot></hotspots>")
                  + clip.arg(QStringLiteral("n1"))),
         node(QStringLiteral("n2"),
              QStringLiteral("<userdata><title>Square</title><altitude>412.5</altitude>"
                             "<floorplancoordinates><floorplanid>fp1</floorplanid><x>300</x><y>50</y></floorplancoordinates></userdata>"
                             "<viewingparameter><pannorth>15</pannorth></viewingparameter>"
                             "<sounds><lensflare><id>sun</id><position><pan>120</pan><tilt>40</tilt></position></lensflare></sounds>")
                  + clip.arg(QStringLiteral("n2"))),
         node(QStringLiteral("n3"),
              QStringLiteral("<userdata><title>Tower</title></userdata>"
                             "<hotspots><hotspot><id>p1</id><type>poly</type><linktype>url</linktype><url>https://example.org</url>"
                             "<polygon><polystring>10/5|20/5|20/-5</polystring></polygon></hotspot></hotspots>"))},
        threeNodeMaster);
}

const QString oneNodeProject = singleXml(
    node(QStringLiteral("n1"),
         QStringLiteral("<projectsettings><userdata><title>Lake</title></userdata></projectsettings>"
                        "<userdata><title>Shore</title><description>Morning</description></userdata>"
                        "<viewingparameter><pan><start>45</start></pan><tilt><start>-10</start></tilt><fov><start>90</start></fov></viewingparameter>"
                        "<customproperty><variablename>mood</variablename><type>text</type><defaultvalue>calm</defaultvalue></customproperty>"
                        "<hotspots><hotspot><id>web</id><type>point</type><linktype>url</linktype><url>https://example.org/lake</url>"
                        "<title>More</title><position><pan>12.5</pan><tilt>3</tilt></position></hotspot></hotspots>")));

} // namespace

class TstFhXmlPanorama : public QObject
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
    void arrivalFacesAWayOn_data();
    void arrivalFacesAWayOn();
    void linkToAMissingNodeIsNoticed_data();
    void linkToAMissingNodeIsNoticed();
    void singlePanoramaStructure();
    void writeResults_data();
    void writeResults();
    void xmlTextDeclaration();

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
    void nodeTitles_data();
    void nodeTitles();

    void maps_data();
    void maps();
    void animationClips();
    void loopingClipClosingKeyframe();
    void nextClipSkipsFlyIn();

    void inputTypes_data();
    void inputTypes();
    void videoPanorama_data();
    void videoPanorama();
    void mediaFileReference_data();
    void mediaFileReference();

    void mediaElements();
    void skinSounds();
    void skinElementFiles_data();
    void skinElementFiles();

    void missingSourceIsAnError();
    void failedCopyIsAnError();
    void namesNeverLeaveTheOutputFolder_data();
    void namesNeverLeaveTheOutputFolder();
    void reexportCopiesNothing();
    void copyOutputFolder();
    void fileListVariable();

private:
    QTemporaryDir m_settings;
};

void TstFhXmlPanorama::initTestCase()
{
    initEnvironment(m_settings);
}

void TstFhXmlPanorama::goldenDocuments_data()
{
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
    if (HlvConfigPanoramaFloorplanItem *plan = run.project->floorplanById(QStringLiteral("fp1")))
        plan->setImageSize(1000, 600);
    QCOMPARE(run.write(), 0);
    QDomNode comment = run.root().firstChild();
    QVERIFY(comment.isComment());
    QVERIFY(comment.toComment().data().startsWith(QStringLiteral("  Halvora 7.0.7 panorama configuration,created ")));
    const QString text = run.writer->xmlText();
    const QString path = QStringLiteral(HALVORA_TEST_DATA "/output/") + golden;
    if (qEnvironmentVariableIsSet("HALVORA_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write(text.toUtf8());
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
    QCOMPARE(canonicalText(text), canonicalText(QString::fromUtf8(file.readAll())));
}

void TstFhXmlPanorama::startIsTheProjectsStartNode_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");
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
    run.project->setStartNode(run.project->nodeById(QStringLiteral("n2")));
    QCOMPARE(run.write(), 0);
    const QDomElement root = run.root();
    QCOMPARE(root.tagName(), QStringLiteral("tour"));
    QCOMPARE(root.attribute(QStringLiteral("start")), QStringLiteral("n2"));
    QCOMPARE(root.attribute(QStringLiteral("appversion")), QStringLiteral("7.0.7"));
    QCOMPARE(root.attribute(QStringLiteral("apprev")), QStringLiteral("20014"));
    QCOMPARE(childTags(root), (QStringList{QStringLiteral("#comment"), QStringLiteral("panorama"), QStringLiteral("panorama"),
                                           QStringLiteral("masternode"), QStringLiteral("map"), QStringLiteral("customproperty")}));
    QCOMPARE(root.firstChildElement(QStringLiteral("panorama")).attribute(QStringLiteral("id")), QStringLiteral("n1"));
    QCOMPARE(childTags(root.firstChildElement(QStringLiteral("panorama"))),
             (QStringList{QStringLiteral("view"), QStringLiteral("userdata"), QStringLiteral("hotspots"),
                          QStringLiteral("media"), QStringLiteral("transition")}));
    QCOMPARE(childTags(root.firstChildElement(QStringLiteral("masternode"))),
             (QStringList{QStringLiteral("userdata"), QStringLiteral("animationsequences")}));
    QVERIFY(run.writer->xmlText().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tour ")));
}

void TstFhXmlPanorama::finishedNodesAreKeptAsText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("held");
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
    for (int i = 1; i <= 6; ++i) {
        ids.append(QStringLiteral("n%1").arg(i));
        nodes.append(node(ids.last(), QStringLiteral("<userdata><title>Room %1</title></userdata>").arg(i)));
    }
    Run run(tourXml(nodes));
    if (!start.isEmpty())
        run.project->setStartNode(run.project->nodeById(start));
    QCOMPARE(run.write(), 0);
    QStringList kept;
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
        QCOMPARE(find(p, QStringLiteral("userdata")).attribute(QStringLiteral("title")),
                 QStringLiteral("Room %1").arg(written.size()));
    }
    QCOMPARE(written, ids);
    QVERIFY(!run.writer->xmlText().contains(QStringLiteral("<!--fh-")));
    QCOMPARE(childTags(root).count(QStringLiteral("#comment")), 1);
}

void TstFhXmlPanorama::finishedNodesAreKeptPacked_data()
{
    QTest::addColumn<QString>("description");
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
    for (int i = 1; i <= count; ++i) {
        QString text;
        if (!description.isEmpty())
            for (int k = 0; k < 60; ++k)
                text += description.arg(i * 1000 + k);
        descriptions.append(text);
        nodes.append(node(QStringLiteral("n%1").arg(i),
                          QStringLiteral("<userdata><title>Room %1</title><description>%2</description></userdata>")
                              .arg(i)
                              .arg(text)));
    }
    Run run(tourXml(nodes));
    QCOMPARE(run.write(), 0);
    if (heldPerNode > 0)
        QVERIFY2(run.writer->detachedBytes() <= qsizetype(heldPerNode) * (count - 1),
                 qPrintable(QString::number(run.writer->detachedBytes())));
    const QDomElement root = run.root();
    int i = 0;
    for (QDomElement p = root.firstChildElement(QStringLiteral("panorama")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("panorama")), ++i) {
        QCOMPARE(p.attribute(QStringLiteral("id")), QStringLiteral("n%1").arg(i + 1));
        const QDomElement userdata = find(p, QStringLiteral("userdata"));
        QCOMPARE(userdata.attribute(QStringLiteral("title")), QStringLiteral("Room %1").arg(i + 1));
        QCOMPARE(userdata.attribute(QStringLiteral("description")), descriptions.at(i));
    }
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
    QCOMPARE(childTags(root), (QStringList{QStringLiteral("#comment"), QStringLiteral("customproperty"),
                                           QStringLiteral("view"), QStringLiteral("userdata"), QStringLiteral("hotspots"),
                                           QStringLiteral("media"), QStringLiteral("transition"),
                                           QStringLiteral("projectuserdata")}));
    QCOMPARE(find(root, QStringLiteral("projectuserdata")).attribute(QStringLiteral("title")), QStringLiteral("Lake"));
    QVERIFY(!root.hasAttribute(QStringLiteral("hideabout")));
    Run hidden(oneNodeProject, QStringLiteral("<hideaboutbox>1</hideaboutbox>"));
    QCOMPARE(hidden.write(), 0);
    QCOMPARE(hidden.root().attribute(QStringLiteral("hideabout")), QStringLiteral("1"));
    QVERIFY(find(root, QStringLiteral("masternode")).isNull());
    // The only node's hotspots are written once although it is the master node.
    QCOMPARE(root.elementsByTagName(QStringLiteral("hotspot")).size(), 1);
}

void TstFhXmlPanorama::writeResults_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("expected");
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
    if (situation == 1)
        run.project.reset();
    if (situation == 3)
        progress->setCanceled(true);
    QCOMPARE(run.write(progress), expected);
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
    QVERIFY(text.contains(QStringLiteral("\n  <view ")));
}

void TstFhXmlPanorama::floorplanPositions_data()
{
    QTest::addColumn<QSize>("planSize");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("1000x600") << QSize(1000, 600) << QPoint(512, 300)
                              << QStringList{QStringLiteral("1.40625"), QStringLiteral("-0.823975"), QStringLiteral("51.2"), QStringLiteral("50")};
    QTest::newRow("1000x600-x500") << QSize(1000, 600) << QPoint(500, 0)
                                   << QStringList{QStringLiteral("1.37329"), QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("0")};
    QTest::newRow("small-plan-doubles-once") << QSize(200, 100) << QPoint(100, 50)
                                             << QStringList{QStringLiteral("0.549316"), QStringLiteral("-0.274658"), QStringLiteral("50"), QStringLiteral("50")};
}

void TstFhXmlPanorama::floorplanPositions()
{
    QFETCH(QSize, planSize);
    QFETCH(QPoint, position);
    QFETCH(QStringList, expected);
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<userdata><floorplancoordinates><floorplanid>fp</floorplanid><x>%1</x><y>%2</y></floorplancoordinates>"
                                         "<floorplancoordinates><floorplanid>gone</floorplanid></floorplancoordinates></userdata>")
                              .arg(position.x()).arg(position.y())),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<floorplans><floorplan><id>fp</id></floorplan></floorplans>")));
    run.project->floorplanById(QStringLiteral("fp"))->setImageSize(planSize.width(), planSize.height());
    QCOMPARE(run.write(), 0);
    const QDomElement userdata = find(run.root(), QStringLiteral("userdata"), QStringLiteral("nodeid"), QStringLiteral("n1"));
    QCOMPARE(userdata.elementsByTagName(QStringLiteral("mapcoords")).size(), 1);
    const QDomElement coords = userdata.firstChildElement(QStringLiteral("mapcoords"));
    QCOMPARE(coords.attribute(QStringLiteral("mapid")), QStringLiteral("fp"));
    QCOMPARE(coords.attribute(QStringLiteral("x")), expected.at(0));
    QCOMPARE(coords.attribute(QStringLiteral("y")), expected.at(1));
    QCOMPARE(coords.attribute(QStringLiteral("x_floorplan_percent")), expected.at(2));
    QCOMPARE(coords.attribute(QStringLiteral("y_floorplan_percent")), expected.at(3));
}

void TstFhXmlPanorama::customProperties_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("hotspotValue");
    QTest::addColumn<QString>("variableType");
    QTest::addColumn<QString>("propertyType");
    QTest::addColumn<QString>("writtenValue");
    QTest::newRow("unknown-type-is-number")
        << QStringLiteral("<type>colour</type><propertytype>hotspot</propertytype><defaultvalue>7</defaultvalue>")
        << QString() << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("7");
    QTest::newRow("hotspot-own-value")
        << QStringLiteral("<type>boolean</type><propertytype>hotspot</propertytype><defaultvalue>0</defaultvalue>")
        << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("1") << QStringLiteral("1");
    // An unknown project variable expands to nothing.
    QTest::newRow("text-value-expanded")
        << QStringLiteral("<type>text</type><propertytype>hotspot</propertytype>")
        << QStringLiteral("in $(place)") << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("in ");
    QTest::newRow("number-value-as-stored")
        << QStringLiteral("<type>number</type><propertytype>hotspot</propertytype>")
        << QStringLiteral("$(place)") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("$(place)");
    QTest::newRow("userdata-not-in-hotspots")
        << QStringLiteral("<type>text</type><propertytype>userdata</propertytype>")
        << QStringLiteral("x") << QStringLiteral("0") << QStringLiteral("0") << QString();
    QTest::newRow("unknown-owner-is-userdata")
        << QStringLiteral("<propertytype>somewhere</propertytype>")
        << QString() << QStringLiteral("1") << QStringLiteral("0") << QString();
}

void TstFhXmlPanorama::customProperties()
{
    QFETCH(QString, definition);
    QFETCH(QString, hotspotValue);
    QFETCH(QString, variableType);
    QFETCH(QString, propertyType);
    QFETCH(QString, writtenValue);
    const QString value = hotspotValue.isEmpty() ? QString()
        : QStringLiteral("<customprops><custompropvalue><variablename>v</variablename><propvalue>%1</propvalue></custompropvalue></customprops>")
              .arg(hotspotValue);
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type>%1</hotspot></hotspots>").arg(value)),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<customproperty><variablename>v</variablename>%1</customproperty>").arg(definition)));
    QCOMPARE(run.write(), 0);
    const QDomElement def = run.root().firstChildElement(QStringLiteral("customproperty"));
    QCOMPARE(def.attribute(QStringLiteral("variabletype")), variableType);
    QCOMPARE(def.attribute(QStringLiteral("propertytype")), propertyType);
    const QDomElement hotspotValueElement = find(find(run.root(), QStringLiteral("hotspot")), QStringLiteral("custompropertyvalue"));
    if (writtenValue.isNull()) {
        QVERIFY(hotspotValueElement.isNull());
    } else {
        QCOMPARE(hotspotValueElement.attribute(QStringLiteral("variablename")), QStringLiteral("v"));
        QCOMPARE(hotspotValueElement.attribute(QStringLiteral("value")), writtenValue);
    }
}

void TstFhXmlPanorama::transition_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("blendtime");
    QTest::addColumn<QString>("delay");
    QTest::newRow("missing-is-crossdissolve") << QString() << QStringLiteral("crossdissolve") << QStringLiteral("1") << QStringLiteral("none");
    QTest::newRow("cut-has-no-blend") << QStringLiteral("<transitiontype>cut</transitiontype><transitiontime>3</transitiontime>")
                                      << QStringLiteral("cut") << QStringLiteral("0") << QStringLiteral("none");
    QTest::newRow("unknown-keywords") << QStringLiteral("<transitiontype>fade</transitiontype><transitiondelay>later</transitiondelay>")
                                      << QStringLiteral("crossdissolve") << QStringLiteral("1") << QStringLiteral("none");
    QTest::newRow("iris-with-delay") << QStringLiteral("<transitiontype>irisround</transitiontype><transitiontime>1.5</transitiontime><transitiondelay>videopano</transitiondelay>")
                                     << QStringLiteral("irisround") << QStringLiteral("1.5") << QStringLiteral("videopano");
}

void TstFhXmlPanorama::transition()
{
    QFETCH(QString, settings);
    QFETCH(QString, type);
    QFETCH(QString, blendtime);
    QFETCH(QString, delay);
    Run run(oneNodeProject, QStringLiteral("<transition>%1</transition>").arg(settings));
    QCOMPARE(run.write(), 0);
    const QDomElement t = find(run.root(), QStringLiteral("transition"));
    QCOMPARE(t.attribute(QStringLiteral("type")), type);
    QCOMPARE(t.attribute(QStringLiteral("blendtime")), blendtime);
    QCOMPARE(t.attribute(QStringLiteral("delay")), delay);
    QCOMPARE(t.attribute(QStringLiteral("blendcolor")), QStringLiteral("0x000000"));
    QCOMPARE(t.attribute(QStringLiteral("zoomafterinfov")), QStringLiteral("-1"));
}

void TstFhXmlPanorama::viewLimits()
{
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<viewingparameter><tilt><min>-20</min></tilt><flyinprojection>stereographic</flyinprojection></viewingparameter>")),
                     node(QStringLiteral("n2"))}));
    run.images.facts.insert(QStringLiteral("n1"), {3, QSize(3600, 600), 1000});
    QCOMPARE(run.write(), 0);
    const QDomElement view = find(run.root(), QStringLiteral("view"));
    const QDomElement min = view.firstChildElement(QStringLiteral("min"));
    const QDomElement max = view.firstChildElement(QStringLiteral("max"));
    // Cylinder of 3600 x 600: half vertical field atan(600 pi / 3600) = 27.6365 degrees.
    QCOMPARE(min.attribute(QStringLiteral("pan")), QStringLiteral("-180"));
    QCOMPARE(max.attribute(QStringLiteral("pan")), QStringLiteral("180"));
    QCOMPARE(min.attribute(QStringLiteral("tilt")), QStringLiteral("-20"));
    QCOMPARE(max.attribute(QStringLiteral("tilt")), QStringLiteral("27.6365"));
    QVERIFY(!max.hasAttribute(QStringLiteral("scaletofit")));
    QCOMPARE(view.firstChildElement(QStringLiteral("flyin")).attribute(QStringLiteral("projection")), QStringLiteral("9"));
    QCOMPARE(view.attribute(QStringLiteral("fovmode")), QStringLiteral("2"));
    const QDomElement other = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    QCOMPARE(find(other, QStringLiteral("max")).attribute(QStringLiteral("scaletofit")), QStringLiteral("1"));
}

void TstFhXmlPanorama::hotspotSkinIds_data()
{
    QTest::addColumn<QString>("linkType");
    QTest::addColumn<QString>("subType");
    QTest::addColumn<QString>("skinId");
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
    QTest::newRow("video-unknown-sub") << QStringLiteral("video") << QString() << QStringLiteral("ht_video");
}

void TstFhXmlPanorama::hotspotSkinIds()
{
    QFETCH(QString, linkType);
    QFETCH(QString, subType);
    QFETCH(QString, skinId);
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>%1</linktype>"
                                                                "<linksubtype>%2</linksubtype></hotspot></hotspots>").arg(linkType, subType))));
    QCOMPARE(run.write(), 0);
    QCOMPARE(find(run.root(), QStringLiteral("hotspot")).attribute(QStringLiteral("skinid")), skinId);
}

void TstFhXmlPanorama::hotspotLinks_data()
{
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("copied");
    QTest::newRow("image-default-folder") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url>") << QString()
                                          << QStringLiteral("images/photo.jpg") << QString() << QStringLiteral("images/photo.jpg");
    QTest::newRow("image-path-pics") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url>")
                                     << QStringLiteral("<hotspotimagepath>pics</hotspotimagepath>")
                                     << QStringLiteral("pics/photo.jpg") << QString() << QStringLiteral("pics/photo.jpg");
    QTest::newRow("image-safe-name") << QStringLiteral("<linktype>image</linktype><url>SRC/pics/photo.jpg</url><safeurl>p_1.jpg</safeurl>")
                                     << QString() << QStringLiteral("images/p_1.jpg") << QString() << QStringLiteral("images/p_1.jpg");
    QTest::newRow("pdf-to-media") << QStringLiteral("<linktype>pdf</linktype><url>SRC/doc.pdf</url>") << QString()
                                  << QStringLiteral("media/doc.pdf") << QString() << QStringLiteral("media/doc.pdf");
    QTest::newRow("web-image-untouched") << QStringLiteral("<linktype>image</linktype><url>https://example.org/a.jpg</url>") << QString()
                                         << QStringLiteral("https://example.org/a.jpg") << QString() << QString();
    QTest::newRow("no-dot-untouched") << QStringLiteral("<linktype>image</linktype><url>picture</url>") << QString()
                                      << QStringLiteral("picture") << QString() << QString();
    QTest::newRow("url-empty-target-blank") << QStringLiteral("<linktype>url</linktype><url>https://example.org</url>") << QString()
                                            << QStringLiteral("https://example.org") << QStringLiteral("_blank") << QString();
    QTest::newRow("url-keeps-target") << QStringLiteral("<linktype>url</linktype><url>https://example.org</url><target>_self</target>")
                                      << QString() << QStringLiteral("https://example.org") << QStringLiteral("_self") << QString();
    QTest::newRow("node-empty-target-stays") << QStringLiteral("<linktype>node</linktype><url>{n1}</url>") << QString()
                                             << QStringLiteral("{n1}") << QString() << QString();
    QTest::newRow("youtube-without-skin") << QStringLiteral("<linktype>video</linktype><skinid>my_youtube</skinid><url>abc123</url>")
                                          << QString() << QString::fromLatin1(FhXmlTexts::youtubeEmbed).arg(QStringLiteral("abc123"))
                                          << QString() << QString();
    QTest::newRow("youtube-with-skin") << QStringLiteral("<linktype>video</linktype><skinid>my_youtube</skinid><url>abc123</url>")
                                       << QStringLiteral("<skinfile>skin.fhsk</skinfile>") << QStringLiteral("abc123") << QString() << QString();
}

void TstFhXmlPanorama::hotspotLinks()
{
    QFETCH(QString, hotspot);
    QFETCH(QString, output);
    QFETCH(QString, url);
    QFETCH(QString, target);
    QFETCH(QString, copied);
    QTemporaryDir sources;
    const QString src = sources.path();
    QDir().mkpath(src + QStringLiteral("/pics"));
    for (const QString &name : {QStringLiteral("/pics/photo.jpg"), QStringLiteral("/doc.pdf")}) {
        QFile f(src + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    hotspot.replace(QStringLiteral("SRC"), src);
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type>%1</hotspot></hotspots>").arg(hotspot))),
            output);
    QCOMPARE(run.write(), 0);
    const QDomElement e = find(run.root(), QStringLiteral("hotspot"));
    QCOMPARE(e.attribute(QStringLiteral("url")), url);
    QCOMPARE(e.attribute(QStringLiteral("target")), target);
    if (!copied.isEmpty()) {
        QVERIFY(QFile::exists(run.outputFolder() + QLatin1Char('/') + copied));
        QCOMPARE(run.writer->fileRegistry().allFiles(), QStringList{run.outputFolder() + QLatin1Char('/') + copied});
    } else {
        QVERIFY(run.writer->fileRegistry().allFiles().isEmpty());
    }
    QCOMPARE(run.writer->errors(), QStringList());
}

void TstFhXmlPanorama::automaticLinkView_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("sharedPlan");
    QTest::addColumn<bool>("geo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bwd-shared-plan-200") << QStringLiteral("$(bwd)") << true << false << QStringLiteral("20/0/80");
    QTest::newRow("fwd-shared-plan-200") << QStringLiteral("$(fwd)") << true << false << QStringLiteral("200/0/80");
    QTest::newRow("no-plan-no-geo-start-view") << QStringLiteral("$(bwd)") << false << false << QStringLiteral("45/-10/80");
    QTest::newRow("geo-bearing-north") << QStringLiteral("$(fwd)") << false << true << QStringLiteral("120/0/80");
}

void TstFhXmlPanorama::automaticLinkView()
{
    QFETCH(QString, target);
    QFETCH(bool, sharedPlan);
    QFETCH(bool, geo);
    QFETCH(QString, expected);
    // Target pan north chosen so that the heading comes to 200 on the plan.
    const double planAngle = angleBetweenPoints(QPoint(100, 100), QPoint(200, 100), 0.0);
    const double north = sharedPlan ? 200.0 - planAngle : 120.0;
    const QString fromCoords = sharedPlan ? QStringLiteral("<floorplancoordinates><floorplanid>fp</floorplanid><x>100</x><y>100</y></floorplancoordinates>") : QString();
    const QString toCoords = sharedPlan ? QStringLiteral("<floorplancoordinates><floorplanid>fp</floorplanid><x>200</x><y>100</y></floorplancoordinates>") : QString();
    // Due north of the first node: bearing 0.
    const QString fromGeo = geo ? QStringLiteral("<latitude>47.0</latitude><longitude>8.0</longitude>") : QString();
    const QString toGeo = geo ? QStringLiteral("<latitude>47.1</latitude><longitude>8.0</longitude>") : QString();
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<userdata>%1%2</userdata><hotspots><hotspot><id>h</id><type>point</type>"
                                                               "<linktype>node</linktype><url>{n2}</url><target>%3</target></hotspot></hotspots>")
                                                     .arg(fromCoords, fromGeo, target)),
                     node(QStringLiteral("n2"), QStringLiteral("<userdata>%1%2</userdata><viewingparameter><pannorth>%3</pannorth>"
                                                               "<pan><start>45</start></pan><tilt><start>-10</start></tilt><fov><start>80</start></fov></viewingparameter>")
                                                     .arg(toCoords, toGeo).arg(north))},
                    QStringLiteral("<floorplans><floorplan><id>fp</id></floorplan></floorplans>")));
    QCOMPARE(run.write(), 0);
    const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    QCOMPARE(find(panorama, QStringLiteral("hotspot")).attribute(QStringLiteral("target")), expected);
}

void TstFhXmlPanorama::arrivalFacesAWayOn_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<double>>("onward"); // pans of n2's links on to n3
    QTest::addColumn<bool>("wayBack");         // n2 links back to n1 at pan 180
    QTest::addColumn<QString>("expected");
    // n2 lies due north of n1: going on in the same direction faces pan 0 there.
    QTest::newRow("way-on-in-view") << "$fwd" << QList<double>{10} << true << "0/0/80";
    QTest::newRow("way-on-behind") << "$fwd" << QList<double>{-120} << true << "-120/0/80";
    QTest::newRow("nearest-way-on") << "$fwd" << QList<double>{100, -60} << true << "-60/0/80";
    QTest::newRow("long-form") << "$(fwd)" << QList<double>{-120} << true << "-120/0/80";
    QTest::newRow("dead-end-faces-way-back") << "$fwd" << QList<double>{} << true << "180/0/80";
    QTest::newRow("no-links-keeps-direction") << "$fwd" << QList<double>{} << false << "0/0/80";
    QTest::newRow("backward-is-as-asked") << "$bwd" << QList<double>{-120} << true << "180/0/80";
    QTest::newRow("explicit-view-is-kept") << "10/5/60" << QList<double>{-120} << true << "10/5/60";
    // Without a target the player opens the node's own start view, as its author set it.
    QTest::newRow("start-view-is-the-authors") << "" << QList<double>{-120} << true << "";
}

// A visitor who follows a link that goes on in the direction of travel arrives
// facing a way on: that direction while a link lies in it, else the nearest link.
void TstFhXmlPanorama::arrivalFacesAWayOn()
{
    QFETCH(QString, target);
    QFETCH(QList<double>, onward);
    QFETCH(bool, wayBack);
    QFETCH(QString, expected);
    const QString link = QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>node</linktype><url>{%2}</url>"
                                        "<position><pan>%3</pan><tilt>0</tilt></position></hotspot>");
    QString n2Links;
    for (int i = 0; i < onward.size(); ++i)
        n2Links += link.arg(QStringLiteral("on%1").arg(i), QStringLiteral("n3")).arg(onward.at(i));
    if (wayBack)
        n2Links += link.arg(QStringLiteral("back"), QStringLiteral("n1")).arg(180);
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

void TstFhXmlPanorama::linkToAMissingNodeIsNoticed_data()
{
    QTest::addColumn<QString>("hotspots"); // of n1
    QTest::addColumn<QString>("master");   // hotspots of every node
    QTest::addColumn<QStringList>("notices");
    const QString point = QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>%2</linktype><url>%3</url></hotspot>");
    const QString poly = QStringLiteral("<hotspot><id>%1</id><type>poly</type><linktype>node</linktype><url>%2</url><polygon>"
                                        "<vertex><pan>1</pan><tilt>2</tilt></vertex><vertex><pan>3</pan><tilt>4</tilt></vertex>"
                                        "<vertex><pan>5</pan><tilt>1</tilt></vertex></polygon></hotspot>");
    const auto notice = [](const char *node, const char *hotspot, const char *to) {
        return FhXmlTexts::exportText(FhXmlTexts::missingLinkTarget).arg(QLatin1String(node), QLatin1String(hotspot), QLatin1String(to));
    };
    QTest::newRow("point-to-missing") << point.arg("door", "node", "{nosuch}") << QString() << QStringList{notice("n1", "door", "nosuch")};
    QTest::newRow("polygon-to-missing") << poly.arg("wall", "{gone}") << QString() << QStringList{notice("n1", "wall", "gone")};
    QTest::newRow("master-to-missing-in-every-node") << QString() << point.arg("exit", "node", "{away}")
                                                     << QStringList{notice("n1", "exit", "away"), notice("n2", "exit", "away")};
    QTest::newRow("existing-node") << point.arg("door", "node", "{n2}") << QString() << QStringList();
    QTest::newRow("go-back") << point.arg("back", "node", "{$(goback)}") + point.arg("back2", "node", "{$goback}") << QString() << QStringList();
    QTest::newRow("tag-link") << point.arg("tagged", "node", "inside") << QString() << QStringList();
    QTest::newRow("web-link-in-braces") << point.arg("web", "url", "{nosuch}") << QString() << QStringList();
}

// A link to a node the project does not have does nothing in the tour; the author hears of it,
// naming node and hotspot, and the output is still written.
void TstFhXmlPanorama::linkToAMissingNodeIsNoticed()
{
    QFETCH(QString, hotspots);
    QFETCH(QString, master);
    QFETCH(QStringList, notices);
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots>%1</hotspots>").arg(hotspots)), node(QStringLiteral("n2"))},
                    master.isEmpty() ? QString() : QStringLiteral("<hotspots>%1</hotspots>").arg(master)));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QCOMPARE(run.writer->notices(), notices);
}

void TstFhXmlPanorama::hotspotOrderAndLabel()
{
    Run run(tourXml({node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>own</id><type>point</type></hotspot>"
                                                               "<hotspot><id>area</id></hotspot></hotspots>")),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<hotspots><hotspot><id>everywhere</id><type>poly</type><polygon><usedefaultcolor>0</usedefaultcolor>"
                                   "<vertex><pan>1</pan><tilt>2</tilt></vertex><vertex><pan>3</pan><tilt>4</tilt></vertex></polygon></hotspot></hotspots>")),
            QStringLiteral("<hotspottext><auto>1</auto></hotspottext>"));
    QCOMPARE(run.write(), 0);
    const QDomElement n1 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    const QDomElement hotspots = n1.firstChildElement(QStringLiteral("hotspots"));
    QCOMPARE(childTags(hotspots), (QStringList{QStringLiteral("label"), QStringLiteral("polystyle"),
                                               QStringLiteral("polyhotspot"), QStringLiteral("hotspot")}));
    QCOMPARE(hotspots.attribute(QStringLiteral("height")), QStringLiteral("0"));
    QCOMPARE(hotspots.attribute(QStringLiteral("smoothmovement")), QStringLiteral("0"));
    const QDomElement label = hotspots.firstChildElement(QStringLiteral("label"));
    QCOMPARE(label.attribute(QStringLiteral("height")), QStringLiteral("0"));
    QCOMPARE(label.attribute(QStringLiteral("width")), QStringLiteral("180"));
    QCOMPARE(label.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0xffffff"));
    QCOMPARE(label.attribute(QStringLiteral("textalpha")), QStringLiteral("1"));
    const QDomElement polystyle = hotspots.firstChildElement(QStringLiteral("polystyle"));
    QCOMPARE(polystyle.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0x0000ff"));
    QCOMPARE(polystyle.attribute(QStringLiteral("backgroundalpha")), QStringLiteral("0.25098"));
    QCOMPARE(polystyle.attribute(QStringLiteral("mode")), QStringLiteral("0"));
    const QDomElement poly = hotspots.firstChildElement(QStringLiteral("polyhotspot"));
    QCOMPARE(poly.attribute(QStringLiteral("backgroundcolor")), QStringLiteral("0x0000ff"));
    QCOMPARE(childTags(poly), (QStringList{QStringLiteral("vertex"), QStringLiteral("vertex")}));
    QCOMPARE(poly.firstChildElement().attribute(QStringLiteral("tilt")), QStringLiteral("2"));
    QVERIFY(run.writer->hotspotsWritten());
    // The master node's own panorama element does not exist in a tour; n2 gets only the master's.
    const QDomElement n2 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    QCOMPARE(n2.elementsByTagName(QStringLiteral("polyhotspot")).size(), 1);
    QCOMPARE(n2.elementsByTagName(QStringLiteral("hotspot")).size(), 0);
}

// A node without a title of its own is named after its picture, not after the
// tour (the master node's title, its default for every other field); node
// hotspots that show their target's title follow it.
void TstFhXmlPanorama::nodeTitles_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("hotspotTitles");
    QTest::newRow("untitled-takes-its-picture-name") << "n1" << "hall" << QStringList{"garden view", "To Kitchen"};
    QTest::newRow("own-title-stays") << "n2" << "Kitchen" << QStringList{"hall"};
    QTest::newRow("placeholder-in-own-title-expanded") << "n3" << "garden view" << QStringList{};
}

void TstFhXmlPanorama::nodeTitles()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QStringList, hotspotTitles);
    const auto link = [](const QString &hotspot, const QString &to, const QString &text) {
        return QStringLiteral("<hotspot><id>%1</id><type>point</type><linktype>node</linktype><url>{%2}</url>"
                              "<title>%3</title><position><pan>10</pan><tilt>0</tilt></position></hotspot>")
            .arg(hotspot, to, text);
    };
    const auto input = [](const QString &file) { return QStringLiteral("<input><type>auto</type><filename>%1</filename></input>").arg(file); };
    Run run(tourXml({node(QStringLiteral("n1"), input(QStringLiteral("hall.jpg")) + QStringLiteral("<hotspots>")
                             + link(QStringLiteral("a"), QStringLiteral("n3"), QStringLiteral("$(ut)"))
                             + link(QStringLiteral("b"), QStringLiteral("n2"), QStringLiteral("To $ut")) + QStringLiteral("</hotspots>")),
                     node(QStringLiteral("n2"), input(QStringLiteral("kitchen.jpg"))
                             + QStringLiteral("<userdata><title>Kitchen</title></userdata><hotspots>")
                             + link(QStringLiteral("c"), QStringLiteral("n1"), QStringLiteral("$(ut)")) + QStringLiteral("</hotspots>")),
                     node(QStringLiteral("n3"), input(QStringLiteral("garden.jpg")) + QStringLiteral("<userdata><title>$(ib) view</title></userdata>"))},
                    QStringLiteral("<userdata><title>Sample Tour</title><author>Ann</author></userdata>")));
    QCOMPARE(run.write(), 0);
    const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), id);
    const QDomElement userdata = panorama.firstChildElement(QStringLiteral("userdata"));
    QCOMPARE(userdata.attribute(QStringLiteral("title")), title);
    // The tour's defaults still fill the other fields.
    QCOMPARE(userdata.attribute(QStringLiteral("author")), QStringLiteral("Ann"));
    QStringList titles;
    const QDomNodeList hotspots = panorama.elementsByTagName(QStringLiteral("hotspot"));
    for (int i = 0; i < hotspots.size(); ++i)
        titles << hotspots.at(i).toElement().attribute(QStringLiteral("title"));
    QCOMPARE(titles, hotspotTitles);
}

void TstFhXmlPanorama::maps_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected"); // name=value, or name! for absent
    QTest::newRow("google-json-style-is-custom-style")
        << QStringLiteral("<type>web</type><mapprovider>googlemap</mapprovider><googlecustomstylecode>[{\"a\":1}]</googlecustomstylecode><mapstyle>satellite</mapstyle>")
        << QStringList{QStringLiteral("mapprovider=googlecustomstyle"), QStringLiteral("mapstyle=satellite"), QStringLiteral("mapmaxzoom=18")};
    QTest::newRow("multilayer-google-stays-google")
        << QStringLiteral("<type>web</type><mapprovider>googlemap</mapprovider><googlecustomstylecode>[{\"a\":1}]</googlecustomstylecode>"
                          "<useMultiLayer>1</useMultiLayer><maplayer><name>Day</name><templateorstyle>s1</templateorstyle></maplayer>")
        << QStringList{QStringLiteral("mapprovider=googlemap"), QStringLiteral("googlelayernames=Day"),
                       QStringLiteral("googlelayerstyles=s1"), QStringLiteral("mapurltemplate!")};
    QTest::newRow("custom-style-without-code-is-google")
        << QStringLiteral("<type>web</type><mapprovider>googlecustomstyle</mapprovider><mapstyle>outdoors</mapstyle>")
        << QStringList{QStringLiteral("mapprovider=googlemap"), QStringLiteral("mapstyle=terrain")};
    QTest::newRow("custom-layers-named")
        << QStringLiteral("<type>web</type><mapprovider>custom</mapprovider><useMultiLayer>1</useMultiLayer>"
                          "<maplayer><templateorstyle>a</templateorstyle></maplayer><maplayer><templateorstyle>b</templateorstyle><maxzoom>12</maxzoom></maplayer>"
                          "<maplayer><templateorstyle>c</templateorstyle></maplayer>")
        << QStringList{QStringLiteral("customlayernames=Layer 1|Layer 2|Layer 3"), QStringLiteral("customlayerurltemplates=a|b|c"),
                       QStringLiteral("customlayermaxzooms=18|12|18")};
    QTest::newRow("limits-valid")
        << QStringLiteral("<type>web</type><mapprovider>openstreetmap</mapprovider><maplimits>47.1|8.2|47.3|8.6</maplimits><mapkey>k</mapkey>")
        << QStringList{QStringLiteral("maplimits=47.1|8.2|47.3|8.6"), QStringLiteral("mapstyle=streets"), QStringLiteral("mapkey=k"), QStringLiteral("styleurl=")};
    QTest::newRow("limits-latitude-out-of-range")
        << QStringLiteral("<type>web</type><maplimits>95|8|47|8</maplimits>") << QStringList{QStringLiteral("maplimits!"), QStringLiteral("mapkey!")};
    QTest::newRow("limits-three-parts")
        << QStringLiteral("<type>web</type><maplimits>1|2|3</maplimits>") << QStringList{QStringLiteral("maplimits!")};
    QTest::newRow("floorplan-untiled")
        << QStringLiteral("<type>file</type>")
        << QStringList{QStringLiteral("width=0"), QStringLiteral("height=0"), QStringLiteral("zoomlevels=1"), QStringLiteral("tileformat=jpg"),
                       QStringLiteral("crispedges=0"), QStringLiteral("bgcolor=rgba(255, 255, 255, 1)"), QStringLiteral("transparent=0"),
                       QStringLiteral("floorplannorth=0")};
    QTest::newRow("floorplan-transparent-png")
        << QStringLiteral("<type>file</type><floorplanoutputformat>1</floorplanoutputformat><floorplanoutputcrispedges>1</floorplanoutputcrispedges>"
                          "<floorplanoutputbackgroundcolor>#00ff0000</floorplanoutputbackgroundcolor>")
        << QStringList{QStringLiteral("tileformat=png"), QStringLiteral("crispedges=1"), QStringLiteral("bgcolor=rgba(255, 0, 0, 0)"),
                       QStringLiteral("transparent=1")};
    QTest::newRow("floorplan-levels-of-measured-size")
        << QStringLiteral("<type>file</type><id>fp</id>")
        << QStringList{QStringLiteral("width=1000"), QStringLiteral("height=600"), QStringLiteral("zoomlevels=3")};
    QTest::newRow("unknown-type")
        << QStringLiteral("<type>cloud</type>") << QStringList{QStringLiteral("type="), QStringLiteral("tileformat=jpg")};
}

void TstFhXmlPanorama::maps()
{
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    Run run(tourXml({node(QStringLiteral("n1")), node(QStringLiteral("n2"))},
                    QStringLiteral("<floorplans><floorplan><id>m</id><floorplantitle>Map</floorplantitle>%1</floorplan></floorplans>").arg(item)));
    if (HlvConfigPanoramaFloorplanItem *plan = run.project->floorplanById(QStringLiteral("m")))
        if (item.contains(QLatin1String("<id>fp</id>")))
            plan->setImageSize(1000, 600);
    QCOMPARE(run.write(), 0);
    const QDomElement map = run.root().firstChildElement(QStringLiteral("map"));
    QCOMPARE(map.attribute(QStringLiteral("index")), QStringLiteral("0"));
    QCOMPARE(map.attribute(QStringLiteral("title")), QStringLiteral("Map"));
    for (const QString &check : expected) {
        if (check.endsWith(QLatin1Char('!'))) {
            QVERIFY2(!map.hasAttribute(check.chopped(1)), qPrintable(check));
        } else {
            const int eq = int(check.indexOf(QLatin1Char('=')));
            QCOMPARE(map.attribute(check.left(eq), QStringLiteral("<absent>")), check.mid(eq + 1));
        }
    }
}

void TstFhXmlPanorama::animationClips()
{
    Run run(threeNodeProject());
    QCOMPARE(run.write(), 0);
    const QDomElement master = run.root().firstChildElement(QStringLiteral("masternode"));
    const QDomElement sequence = find(master, QStringLiteral("sequence"));
    QCOMPARE(sequence.attribute(QStringLiteral("title")), QStringLiteral("Walk"));
    const QDomElement first = sequence.firstChildElement(QStringLiteral("sequenceelement"));
    QCOMPARE(first.attribute(QStringLiteral("index")), QStringLiteral("0"));
    QCOMPARE(first.attribute(QStringLiteral("startview")), QStringLiteral("10/-5/80/4"));

    const FhPanoramaNodeSPtr n1 = run.project->nodeById(QStringLiteral("n1"));
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(n1, panorama);
    QCOMPARE(animation.attribute(QStringLiteral("animsequence")), QStringLiteral("Animation01"));
    QCOMPARE(animation.attribute(QStringLiteral("useinautorotation")), QStringLiteral("0"));
    const QDomElement clip = animation.firstChildElement(QStringLiteral("clip"));
    QCOMPARE(clip.attribute(QStringLiteral("animtitle")), QStringLiteral("Walk"));
    QCOMPARE(clip.attribute(QStringLiteral("nextclipnodeid")), QStringLiteral("n2"));
    QCOMPARE(clip.attribute(QStringLiteral("nextclipstartview")), QStringLiteral("10/-5/80/4"));
    QCOMPARE(clip.attribute(QStringLiteral("transitiontype")), QStringLiteral("1"));
    QCOMPARE(clip.attribute(QStringLiteral("length")), QStringLiteral("50"));
    // A non-looping clip writes exactly its keyframes; linear ones carry no handles.
    QCOMPARE(clip.elementsByTagName(QStringLiteral("keyframe")).size(), 3);
    QVERIFY(!clip.firstChildElement(QStringLiteral("keyframe")).hasAttribute(QStringLiteral("bezierintime")));
}

void TstFhXmlPanorama::loopingClipClosingKeyframe()
{
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<clip><title>__FlyIn</title><flyin>1</flyin><loop>1</loop><length>100</length>"
                                         "<keyframe><time>0</time><value>350</value><property>pan</property></keyframe>"
                                         "<keyframe><time>40</time><value>10</value><property>pan</property><type>bezier</type>"
                                         "<valueout><time>140</time><value>30</value></valueout></keyframe></clip>")),
                     node(QStringLiteral("n2"))}));
    QCOMPARE(run.write(), 0);
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(run.project->nodeById(QStringLiteral("n1")), panorama);
    const QDomElement clip = animation.firstChildElement(QStringLiteral("clip"));
    QCOMPARE(clip.attribute(QStringLiteral("cliptitle")), QStringLiteral("__FlyIn"));
    QCOMPARE(clip.attribute(QStringLiteral("animtitle")), QString());
    QCOMPARE(clip.attribute(QStringLiteral("nextcliptitle")), QString());
    QVERIFY(!clip.hasAttribute(QStringLiteral("nextclipstartview")));
    QCOMPARE(clip.attribute(QStringLiteral("transitiontype")), QStringLiteral("0"));
    const QDomNodeList keys = clip.elementsByTagName(QStringLiteral("keyframe"));
    QCOMPARE(keys.size(), 3);
    // The last pan keyframe's out handle reached past the end: 30% towards the end on its handle line.
    const QDomElement last = keys.at(1).toElement();
    QCOMPARE(last.attribute(QStringLiteral("bezierouttime")), QStringLiteral("58"));
    QCOMPARE(last.attribute(QStringLiteral("bezieroutvalue")), QStringLiteral("13.6"));
    const QDomElement closing = keys.at(2).toElement();
    QCOMPARE(closing.attribute(QStringLiteral("time")), QStringLiteral("100"));
    QCOMPARE(closing.attribute(QStringLiteral("value")), QStringLiteral("-10"));
    QCOMPARE(closing.attribute(QStringLiteral("type")), QStringLiteral("1"));
    QCOMPARE(closing.attribute(QStringLiteral("bezierintime")), QStringLiteral("82"));
    QCOMPARE(closing.attribute(QStringLiteral("bezierinvalue")), QStringLiteral("-10"));
    QCOMPARE(closing.attribute(QStringLiteral("bezierouttime")), QStringLiteral("0"));
}

void TstFhXmlPanorama::nextClipSkipsFlyIn()
{
    const QString clips = QStringLiteral("<clip><title>A</title></clip><clip><title>F</title><flyin>1</flyin></clip><clip><title>B</title></clip>");
    Run run(tourXml({node(QStringLiteral("n1"), clips), node(QStringLiteral("n2"))},
                    QStringLiteral("<animation><title>S</title>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>A</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>F</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>B</cliptitle></sequenceelement></animation>"
                                   "<animation><title>Only</title><sequenceelement><nodeid>n1</nodeid><cliptitle>A</cliptitle></sequenceelement>"
                                   "<sequenceelement><nodeid>n1</nodeid><cliptitle>__FlyIn</cliptitle></sequenceelement></animation>")));
    QCOMPARE(run.write(), 0);
    QDomElement panorama = run.writer->document().createElement(QStringLiteral("panorama"));
    const QDomElement animation = run.writer->writeAnimationSettings(run.project->nodeById(QStringLiteral("n1")), panorama);
    QStringList summary;
    for (QDomElement c = animation.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        summary.append(c.attribute(QStringLiteral("animtitle")) + QLatin1Char(':') + c.attribute(QStringLiteral("cliptitle"))
                       + QStringLiteral("->") + c.attribute(QStringLiteral("nextcliptitle")));
    QCOMPARE(summary, (QStringList{QStringLiteral("S:A->B"), QStringLiteral("S:__FlyIn->B"), QStringLiteral("S:B->A"),
                                   QStringLiteral("Only:A->A"), QStringLiteral(":__FlyIn->")}));
}

void TstFhXmlPanorama::inputTypes_data()
{
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("cubeFace");
    QTest::addColumn<int>("outputType");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<double>("tileScale");
    QTest::newRow("equirectangular-as-cube") << 1 << QString() << 1500 << 2 << 1500 << 1510.0 / 1500.0;
    QTest::newRow("cylinder-no-distortion-flat") << 3 << QStringLiteral("<nodistortion>1</nodistortion>") << 800 << 4 << 800 << 810.0 / 800.0;
    QTest::newRow("cylinder-kept") << 3 << QString() << 800 << 3 << 800 << 810.0 / 800.0;
    QTest::newRow("flat-kept") << 4 << QStringLiteral("<tilesize>500</tilesize>") << 800 << 4 << 500 << 510.0 / 500.0;
}

void TstFhXmlPanorama::inputTypes()
{
    QFETCH(int, panoramaType);
    QFETCH(QString, output);
    QFETCH(int, cubeFace);
    QFETCH(int, outputType);
    QFETCH(int, tileSize);
    QFETCH(double, tileScale);
    Run run(oneNodeProject, output);
    run.images.facts.insert(QStringLiteral("n1"), {panoramaType, QSize(4000, 2000), cubeFace});
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->outputType(), outputType);
    QCOMPARE(run.writer->flatOutput(), outputType == 4);
    QCOMPARE(run.writer->tileSize(), tileSize);
    QCOMPARE(run.writer->tileScale(), tileScale);
}

void TstFhXmlPanorama::videoPanorama_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("cube") << QStringLiteral("<videotype>cube</videotype>")
                          << QStringList{QStringLiteral("format=3x2"), QStringLiteral("bleed=4"), QStringLiteral("endaction=loop")};
    QTest::newRow("no-type") << QString() << QStringList{QStringLiteral("format=equirectangular"), QStringLiteral("bleed!"),
                                                         QStringLiteral("startonload=1"), QStringLiteral("level=1")};
    QTest::newRow("opennode-empty") << QStringLiteral("<videoendaction>opennode</videoendaction>") << QStringList{QStringLiteral("endaction=")};
    QTest::newRow("opennode-target") << QStringLiteral("<videoendaction>opennode</videoendaction><nextnodeid>n2</nextnodeid>")
                                     << QStringList{QStringLiteral("endaction=n2")};
    QTest::newRow("unknown-action-loops") << QStringLiteral("<videoendaction>rewind</videoendaction>") << QStringList{QStringLiteral("endaction=loop")};
    QTest::newRow("stop") << QStringLiteral("<videoendaction>stop</videoendaction>") << QStringList{QStringLiteral("endaction=stop")};
}

void TstFhXmlPanorama::videoPanorama()
{
    QFETCH(QString, input);
    QFETCH(QStringList, expected);
    Run run(oneNodeProject);
    const QString local = run.makeSource(QStringLiteral("clip.mp4"));
    const QString alt = run.makeSource(QStringLiteral("clip.webm"));
    HlvConfigPanoramaInput *view = run.project->nodeAt(0)->config()->input();
    QDomDocument scratch;
    scratch.setContent(QStringLiteral("<input>%1</input>").arg(input));
    for (QDomElement e = scratch.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        view->setString(e.tagName().toLatin1(), e.text());
    view->setVideoFile(local);
    view->setUrlSafeVideoFile(QStringLiteral("clip_1.mp4"));
    view->addAltVideo(alt);
    view->addAltVideo(QStringLiteral("https://example.org/clip.ogv"));
    QCOMPARE(run.write(), 0);
    QDomElement parent = run.writer->document().createElement(QStringLiteral("input"));
    run.writer->writeVideoPanorama(run.project->nodeAt(0), parent, true);
    const QDomElement video = parent.firstChildElement(QStringLiteral("video"));
    for (const QString &check : expected) {
        if (check.endsWith(QLatin1Char('!'))) {
            QVERIFY2(!video.hasAttribute(check.chopped(1)), qPrintable(check));
        } else {
            const int eq = int(check.indexOf(QLatin1Char('=')));
            QCOMPARE(video.attribute(check.left(eq), QStringLiteral("<absent>")), check.mid(eq + 1));
        }
    }
    QStringList urls;
    for (QDomElement s = video.firstChildElement(QStringLiteral("source")); !s.isNull(); s = s.nextSiblingElement(QStringLiteral("source")))
        urls.append(s.attribute(QStringLiteral("url")));
    QCOMPARE(urls, (QStringList{QStringLiteral("videos/clip_1.mp4"), QStringLiteral("videos/clip.webm"), QStringLiteral("https://example.org/clip.ogv")}));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/videos/clip_1.mp4")));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/videos/clip.webm")));
}

void TstFhXmlPanorama::mediaFileReference_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("copied");
    QTest::newRow("external-not-copied") << QStringLiteral("<copyfile>0</copyfile><external>1</external>") << false;
    QTest::newRow("not-external-always-copied") << QStringLiteral("<copyfile>0</copyfile><external>0</external>") << true;
    QTest::newRow("defaults-copied") << QString() << true;
}

void TstFhXmlPanorama::mediaFileReference()
{
    QFETCH(QString, flags);
    QFETCH(bool, copied);
    Run run(oneNodeProject);
    const QString file = run.makeSource(QStringLiteral("sound.mp3"));
    QDomDocument itemDocument;
    itemDocument.setContent(QStringLiteral("<sound>%1</sound>").arg(flags));
    HlvConfigPanoramaSoundItem item(itemDocument.documentElement());
    QCOMPARE(run.write(), 0);
    QDomElement element = run.writer->document().createElement(QStringLiteral("source"));
    run.writer->writeMediaFileReference(&item, file, QString(), element, QStringLiteral("url"));
    QCOMPARE(element.attribute(QStringLiteral("url")), copied ? QStringLiteral("media/sound.mp3") : file);
    QCOMPARE(QFile::exists(run.outputFolder() + QStringLiteral("/media/sound.mp3")), copied);
}

void TstFhXmlPanorama::mediaElements()
{
    QTemporaryDir sources;
    const QString alt = sources.path() + QStringLiteral("/alt.mp4");
    {
        QFile f(alt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("video");
    }
    Run run(tourXml({node(QStringLiteral("n1"),
                          QStringLiteral("<sounds><backgroundfile>https://example.org/bg.mp3</backgroundfile><backgroundexternal>1</backgroundexternal>"
                                         "<sound><id>silent</id><type>audio</type></sound>"
                                         "<sound><id>web</id><type>webelement</type><webcontent>&lt;b&gt;hi&lt;/b&gt;</webcontent></sound>"
                                         "<sound><id>vid</id><type>video</type><filename>#</filename><altfile><filename>%1</filename></altfile>"
                                         "<videorect><stretch>150</stretch></videorect></sound></sounds>").arg(alt)),
                     node(QStringLiteral("n2"))},
                    QStringLiteral("<projectsettings><backgroundsound><id>tour</id><type>audio</type><filename>https://example.org/tour.mp3</filename>"
                                   "<external>1</external><copyfile>0</copyfile></backgroundsound></projectsettings>")));
    QCOMPARE(run.write(), 0);
    const QDomElement n1 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n1"));
    const QDomElement media1 = n1.firstChildElement(QStringLiteral("media"));
    QCOMPARE(childTags(media1), (QStringList{QStringLiteral("sound"), QStringLiteral("webelement"), QStringLiteral("video")}));
    const QDomElement background = media1.firstChildElement(QStringLiteral("sound"));
    QCOMPARE(background.attribute(QStringLiteral("id")), QStringLiteral("_background"));
    QCOMPARE(background.attribute(QStringLiteral("mode")), QStringLiteral("1"));
    QCOMPARE(background.attribute(QStringLiteral("level")), QStringLiteral("1.000"));
    QCOMPARE(background.attribute(QStringLiteral("url")), QStringLiteral("https://example.org/bg.mp3"));
    const QDomElement web = media1.firstChildElement(QStringLiteral("webelement"));
    QCOMPARE(web.attribute(QStringLiteral("code")), QStringLiteral("<b>hi</b>"));
    QVERIFY(web.firstChildElement(QStringLiteral("source")).isNull());
    QVERIFY(!web.hasAttribute(QStringLiteral("level")));
    const QDomElement video = media1.firstChildElement(QStringLiteral("video"));
    QCOMPARE(video.attribute(QStringLiteral("stretch")), QStringLiteral("1.500"));
    QCOMPARE(video.attribute(QStringLiteral("nodechangekeep")), QStringLiteral("0"));
    const QDomElement hash = video.firstChildElement(QStringLiteral("source"));
    QVERIFY(!hash.hasAttribute(QStringLiteral("url")));
    QCOMPARE(hash.nextSiblingElement(QStringLiteral("source")).attribute(QStringLiteral("url")), QStringLiteral("media/alt.mp4"));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/media/alt.mp4")));
    // A node without own background sound plays the tour's, kept as a web address.
    const QDomElement n2 = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), QStringLiteral("n2"));
    const QDomElement tourSound = n2.firstChildElement(QStringLiteral("media")).firstChildElement(QStringLiteral("sound"));
    QCOMPARE(tourSound.attribute(QStringLiteral("id")), QStringLiteral("tour"));
    QCOMPARE(tourSound.firstChildElement(QStringLiteral("source")).attribute(QStringLiteral("url")), QStringLiteral("https://example.org/tour.mp3"));
    QVERIFY(run.writer->mediaWritten());
}

void TstFhXmlPanorama::skinSounds()
{
    Run run(oneNodeProject);
    QSharedPointer<Skin> skin(new Skin(QSharedPointer<QObject>()));
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->level = 0.5f;
    sound->loop = 2;
    skin->sounds.append(sound);
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    const QDomElement e = find(run.root(), QStringLiteral("media")).firstChildElement(QStringLiteral("sound"));
    QCOMPARE(e.attribute(QStringLiteral("id")), QStringLiteral("click"));
    QCOMPARE(e.attribute(QStringLiteral("level")), QStringLiteral("0.500"));
    QCOMPARE(e.attribute(QStringLiteral("mode")), QStringLiteral("7"));
    QCOMPARE(e.attribute(QStringLiteral("keep")), QStringLiteral("1"));
    QCOMPARE(e.attribute(QStringLiteral("loop")), QStringLiteral("2"));
}

void TstFhXmlPanorama::skinElementFiles_data()
{
    QTest::addColumn<QString>("skinName");
    QTest::addColumn<QString>("folder");
    QTest::newRow("skin-to-media") << QString() << QStringLiteral("media");
    QTest::newRow("vr-skin-to-media-vr") << QStringLiteral("vr") << QStringLiteral("media_vr");
}

void TstFhXmlPanorama::skinElementFiles()
{
    QFETCH(QString, skinName);
    QFETCH(QString, folder);
    Run run(oneNodeProject);
    const QString movie = run.makeSource(QStringLiteral("intro.mp4"));
    const QString poster = run.makeSource(QStringLiteral("intro.jpg"));
    const QString pdf = run.makeSource(QStringLiteral("plan.pdf"));
    QSharedPointer<Skin> skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    QVERIFY(skin->root);
    auto video = QSharedPointer<SkinElementVideo>::create(skin);
    video->fileOrUrl = movie;
    video->posterFile = poster;
    auto streamed = QSharedPointer<SkinElementVideo>::create(skin);
    streamed->videoType = 1;
    streamed->fileOrUrl = run.makeSource(QStringLiteral("stream.mp4"));
    auto document = QSharedPointer<SkinElementPdf>::create(skin);
    document->pdfFile = pdf;
    // Nested below another element: found by the walk all the same.
    video->children.append(document);
    skin->root->children.append(video);
    skin->root->children.append(streamed);
    run.writer->skinDocuments.append(skin);
    run.writer->skinPrefixes.insert(skin.data(), skinName);
    QCOMPARE(run.write(), 0);
    const QString base = run.outputFolder() + QLatin1Char('/') + folder + QLatin1Char('/');
    QCOMPARE(run.writer->fileRegistry().allFiles(),
             (QStringList{base + QStringLiteral("intro.mp4"), base + QStringLiteral("intro.jpg"), base + QStringLiteral("plan.pdf")}));
    QVERIFY(QFile::exists(base + QStringLiteral("plan.pdf")));
    QVERIFY(!QFile::exists(base + QStringLiteral("stream.mp4")));
}

void TstFhXmlPanorama::missingSourceIsAnError()
{
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>image</linktype>"
                                                                "<url>/nowhere/gone.jpg</url></hotspot></hotspots>"))));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList{QStringLiteral("Source file '/nowhere/gone.jpg' not found")});
    // The document still names the output file.
    QCOMPARE(find(run.root(), QStringLiteral("hotspot")).attribute(QStringLiteral("url")), QStringLiteral("images/gone.jpg"));
}

void TstFhXmlPanorama::failedCopyIsAnError()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("photo.jpg"));
    // A folder where the copy should go: it can be neither removed nor opened as a file.
    const QString blocked = run.outputFolder() + QStringLiteral("/media/photo.jpg");
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
    QCOMPARE(run.write(), 0);
    const QString target = run.writer->copyOutputFile(source, QStringLiteral("media/photo.jpg"), true);
    QCOMPARE(target, blocked);
    QCOMPARE(run.writer->errors(), QStringList{QStringLiteral("Cannot copy file '%1' to '%2'").arg(source, blocked)});
    QVERIFY(!run.writer->copyOutputFolder(run.sourcePath(QString()), QStringLiteral("media"), true));
}

void TstFhXmlPanorama::namesNeverLeaveTheOutputFolder_data()
{
    QTest::addColumn<QString>("safeName");
    QTest::addColumn<bool>("refused");
    QTest::newRow("climbs-out") << QStringLiteral("../../escaped.jpg") << true;
    QTest::newRow("climbs-out-inside-name") << QStringLiteral("a/../../../escaped.jpg") << true;
    QTest::newRow("stays-inside") << QStringLiteral("sub/../kept.jpg") << false;
}

void TstFhXmlPanorama::namesNeverLeaveTheOutputFolder()
{
    QFETCH(QString, safeName);
    QFETCH(bool, refused);
    QTemporaryDir sources;
    const QString source = sources.path() + QStringLiteral("/photo.jpg");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    Run run(singleXml(node(QStringLiteral("n1"), QStringLiteral("<hotspots><hotspot><id>h</id><type>point</type><linktype>image</linktype>"
                                                                "<url>%1</url><safeurl>%2</safeurl></hotspot></hotspots>").arg(source, safeName))));
    QCOMPARE(run.write(), 0);
    QCOMPARE(QFile::exists(run.dir.path() + QStringLiteral("/escaped.jpg")), false);
    QCOMPARE(QFile::exists(run.outputFolder() + QStringLiteral("/escaped.jpg")), false);
    if (refused) {
        QCOMPARE(run.writer->errors(), QStringList{QString::fromLatin1(FhXmlTexts::nameOutsideOutput).arg(QStringLiteral("images/") + safeName)});
        QVERIFY(run.writer->fileRegistry().allFiles().isEmpty());
    } else {
        QCOMPARE(run.writer->errors(), QStringList());
        QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/images/kept.jpg")));
    }
}

void TstFhXmlPanorama::reexportCopiesNothing()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("a.jpg"), QByteArrayLiteral("first"));
    const QString target = run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QVERIFY(QFile::exists(target));
    // Mark the copy so that a second copy would be seen.
    const QDateTime marked = QFileInfo(source).lastModified().addSecs(60);
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(marked, QFileDevice::FileModificationTime));
    }
    run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QCOMPARE(QFileInfo(target).lastModified(), marked);
    // A changed source of another size is copied again.
    run.makeSource(QStringLiteral("a.jpg"), QByteArrayLiteral("second version"));
    run.writer->copyOutputFile(source, QStringLiteral("media/a.jpg"), true);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArrayLiteral("second version"));
    // Registered every time, whether copied or not.
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
    QCOMPARE(run.writer->errors(), QStringList());
    // The same file under another letter case is neither copied nor registered.
    QCOMPARE(run.writer->copyOutputFile(target, QStringLiteral("media/A.JPG"), true), run.outputFolder() + QStringLiteral("/media/A.JPG"));
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
    // A web address is neither copied nor registered.
    QCOMPARE(run.writer->copyOutputFile(QStringLiteral("https://example.org/a.jpg"), QStringLiteral("media/b.jpg"), true),
             QStringLiteral("https://example.org/a.jpg"));
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 3);
}

void TstFhXmlPanorama::copyOutputFolder()
{
    Run run(oneNodeProject);
    QVERIFY(!run.writer->copyOutputFolder(run.sourcePath(QStringLiteral("missing")), QStringLiteral("assets"), true));
    QVERIFY(!QFileInfo::exists(run.outputFolder() + QStringLiteral("/assets")));
    run.makeSource(QStringLiteral("tree/a.txt"));
    run.makeSource(QStringLiteral("tree/sub/b.txt"));
    QVERIFY(run.writer->copyOutputFolder(run.sourcePath(QStringLiteral("tree")), QStringLiteral("assets"), false));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/assets/a.txt")));
    QVERIFY(QFile::exists(run.outputFolder() + QStringLiteral("/assets/sub/b.txt")));
    QCOMPARE(run.writer->fileRegistry().allFiles().size(), 2);
}

void TstFhXmlPanorama::fileListVariable()
{
    Run run(oneNodeProject);
    const QString source = run.makeSource(QStringLiteral("x.jpg"));
    run.writer->copyOutputFile(source, QStringLiteral("media/x.jpg"), true);
    run.writer->fileRegistry().addFile(run.dir.path() + QStringLiteral("/elsewhere/y.jpg"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.variables.value(QLatin1String(FhXmlTexts::fileListVariable)).toStringList(),
             (QStringList{QStringLiteral("media/x.jpg"), QStringLiteral("../elsewhere/y.jpg")}));
    QCOMPARE(run.output->fileRegistry().allFiles().size(), 2);
}

QTEST_GUILESS_MAIN(TstFhXmlPanorama)
#include "tst_fhxmlpanorama.moc"
