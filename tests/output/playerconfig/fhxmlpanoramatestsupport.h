/*
 * Supplies sample projects for the player configuration tests and a way to compare the documents
 * written from them. The projects are xml strings: small node fragments are joined to a master
 * part for a tour, or one fragment stands alone for a single panorama. A written document and its
 * golden file go through the same canonical walk, so they are compared as lists of lines. The
 * definitions are inline so that more than one test source can include them.
 */
#pragma once
// Shared set-up of the player configuration document tests: the nodes and
// projects they write and how they read the document back.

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

// The two-argument form of arg fills both places in one pass, so a percent sequence inside extra
// is left as it is. Nothing is escaped, because extra is meant to be xml.
inline QString node(const QString &id, const QString &extra = QString())
{
    return QStringLiteral("<id>%1</id>%2").arg(id, extra);
}

// Elements with sorted attributes and their children, one per line: the DOM
// does not keep attribute order, so documents are compared in this form.
inline void canonical(const QDomNode &n, int depth, QStringList &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    // The place of a comment counts, its text does not, so a heading that changes from one run to
    // the next still matches the golden file.
    if (n.isComment()) {
        out.append(indent + QStringLiteral("<!-- -->"));
        return;
    }
    if (n.isText()) {
        out.append(indent + QStringLiteral("text:") + n.nodeValue());
        return;
    }
    // Anything that is not a comment, text or element, such as a processing instruction, converts
    // to a null element and adds no line.
    const QDomElement e = n.toElement();
    if (e.isNull())
        return;
    QStringList attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.size(); ++i)
        attributes.append(map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"'));
    // Attribute names are unique within an element, so sorting the whole strings gives one fixed
    // order: a panorama with title then id and one with id then title yield the same line.
    attributes.sort();
    out.append(indent + e.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')));
    // Children are not sorted: two swapped siblings make the lists differ.
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
        canonical(c, depth + 1, out);
}

inline QStringList canonicalText(const QString &xml)
{
    // QDomDocument drops text made of whitespace alone by default, so the indentation of the
    // written xml adds no text lines.
    QDomDocument doc;
    doc.setContent(xml);
    QStringList out;
    canonical(doc.documentElement(), 0, out);
    return out;
}

// Both sequence elements name Clip01, a title that n1 and n2 each use, so the node id is what
// tells the two clips apart.
inline const QString threeNodeMaster = QStringLiteral(
    "<projectsettings><fovmode>vertical</fovmode><userdata><title>Old Town</title><author>Ann</author></userdata></projectsettings>"
    "<floorplans><floorplan><id>fp1</id><floorplantitle>Ground</floorplantitle><type>file</type></floorplan></floorplans>"
    "<customproperty><variablename>room</variablename><type>text</type><propertytype>userdata</propertytype><defaultvalue>none</defaultvalue></customproperty>"
    "<customproperty><variablename>rank</variablename><type>number</type><propertytype>hotspot</propertytype><defaultvalue>3</defaultvalue></customproperty>"
    "<animation><title>Walk</title><sequenceelement><nodeid>n1</nodeid><cliptitle>Clip01</cliptitle><transitiontype>crossdissolve</transitiontype></sequenceelement>"
    "<sequenceelement><nodeid>n2</nodeid><cliptitle>Clip01</cliptitle></sequenceelement></animation>");

inline QString threeNodeProject()
{
    // The place for the node id is filled once for n1 and once for n2; n3 gets no clip.
    const QString clip = QStringLiteral(
        "<clip><title>Clip01</title><nodeid>%1</nodeid><length>50</length>"
        "<keyframe><time>0</time><value>10</value><property>pan</property></keyframe>"
        "<keyframe><time>0</time><value>-5</value><property>tilt</property></keyframe>"
        "<keyframe><time>0</time><value>80</value><property>fov</property></keyframe></clip>");
    // The nodes differ on purpose: n1 links to n2 with placeholders in target and title, n2 has an
    // altitude, a north offset and a lens flare, n3 has a polygon hotspot with three points.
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

// There is no master part here, so the project settings and the custom property sit inside the one
// node itself.
inline const QString oneNodeProject = singleXml(
    node(QStringLiteral("n1"),
         QStringLiteral("<projectsettings><userdata><title>Lake</title></userdata></projectsettings>"
                        "<userdata><title>Shore</title><description>Morning</description></userdata>"
                        "<viewingparameter><pan><start>45</start></pan><tilt><start>-10</start></tilt><fov><start>90</start></fov></viewingparameter>"
                        "<customproperty><variablename>mood</variablename><type>text</type><defaultvalue>calm</defaultvalue></customproperty>"
                        "<hotspots><hotspot><id>web</id><type>point</type><linktype>url</linktype><url>https://example.org/lake</url>"
                        "<title>More</title><position><pan>12.5</pan><tilt>3</tilt></position></hotspot></hotspots>")));

class FhXmlPanoramaTest : public QObject
{
protected:
    // Protected so that a derived test can hand it to initEnvironment; the directory is removed
    // when the test object is destroyed.
    QTemporaryDir m_settings;
};
