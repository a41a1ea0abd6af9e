// Every panel of the Properties dock writes the field the user edits and
// nothing else, also where the other fields hold values at or past their
// widgets' ranges. The cases are generated: for each panel, as the dock
// shows it on a real tour, every enabled box, check box, field and list in
// it is edited once the way a user would (a step up, a click, a letter, the
// next item), on the tour as it is and on the same tour with every stored
// number far past any range; what the edit changed in the saved document on
// the second may be no more than what it changed on the first.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhasker.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using namespace DockFixture;

// A tour whose first node holds one element of every kind, with the
// project's settings, a floor plan and a clip: each panel has something
// to show.
QString tourText()
{
    // Node n1 carries the elements the cases later pick by their class. Its stored numbers are
    // ordinary ones, such as pan 15 between -170 and 170, so the unchanged text serves as the
    // baseline for the stretched one.
    const QString n1 = node(QStringLiteral("n1"),
                            QStringLiteral("<input><type>auto</type><patch>"
                                           "<imagepatch><type>image</type><filename>pics/p.png</filename><pan>20</pan>"
                                           "<tilt>5</tilt><fov>30</fov><width>200</width><height>100</height>"
                                           "</imagepatch></patch></input>"
                                           "<viewingparameter><pan><start>15</start><min>-170</min><max>170</max></pan>"
                                           "<tilt><start>5</start><min>-80</min><max>80</max></tilt>"
                                           "<fov><start>70</start><min>20</min><max>110</max></fov></viewingparameter>")
                                + QStringLiteral("<userdata><altitude>512</altitude><latitude>47.5</latitude>"
                                                 "<longitude>8.5</longitude></userdata>")
                                + hotspots({point(QStringLiteral("h1"), QStringLiteral("{n2}"), QStringLiteral("node"), 30)})
                                + sounds({media(QStringLiteral("m1"), QStringLiteral("audio"), 40, 10),
                                          QStringLiteral("<lensflare><id>f1</id><lensflaretype>3</lensflaretype>"
                                                         "<blinding>100</blinding><alpha>80</alpha><position><pan>20</pan>"
                                                         "<tilt>5</tilt></position></lensflare>")})
                                + QStringLiteral("<clip><title>Clip01</title><length>100</length></clip>"));
    // The settings that belong to the tour and not to a node. The floor plan's id plan1 is the one
    // the map case activates, so the two must stay the same.
    const QString master = QStringLiteral(
        "<projectsettings><userdata><title>Tour</title></userdata></projectsettings>"
        "<animation><title>Animation01</title></animation>"
        "<floorplans><floorplan><id>plan1</id><type>file</type><floorplantitle>Plan</floorplantitle>"
        "<floorplanfilename>plans/plan1.png</floorplanfilename><width>400</width><height>300</height>"
        "<zoom>150</zoom></floorplan></floorplans>");
    // The second node is there for the hotspot of n1, whose link is {n2}.
    return tourXml({n1, node(QStringLiteral("n2"))}, master);
}

// The same tour with every stored number but 0 and 1 (flags) far past any
// widget's range, keeping its sign and whether it is whole.
QString pastEveryRange(const QString &text)
{
    // Matches an element text that is a number as a whole. Texts such as n1, Clip01 or pics/p.png
    // do not match, so ids, titles and file names come through unchanged and the links between
    // them still hold.
    static const QRegularExpression number(QStringLiteral(">(-?\\d+(?:\\.\\d+)?)<"));
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the stretch between the previous number and this one. The match includes the
        // angle brackets, but group 1 is the bare number, so the tags are kept.
        out += QStringView(text).mid(done, m.capturedStart(1) - done);
        const QString v = m.captured(1);
        // Worked through: 20 becomes 21000, -170 becomes -171000 and 47.5 becomes 48500.25. The
        // offset has the sign of the number, so it always moves further from zero. The fraction
        // .25 keeps a decimal from turning whole.
        const double d = v.toDouble();
        if (d == 0 || d == 1)
            out += v;
        else if (v.contains(QLatin1Char('.')))
            out += QString::number(d * 1000 + (d < 0 ? -1000.25 : 1000.25), 'f', 2);
        else
            out += QString::number(qint64(d) * 1000 + (d < 0 ? -1000 : 1000));
        done = m.capturedEnd(1);
    }
    // The rest after the last number; with no number in the text, done is still 0 and the whole
    // text is returned.
    return out + text.mid(done);
}

// Each leaf element (and attribute) of a document by its path, with its text.
void leaves(const QDomElement &e, const QString &path, QMap<QString, QString> &out)
{
    // Counts siblings by tag name, so two hotspot elements in one parent get the paths hotspot[0]
    // and hotspot[1]. An added element with another tag name does not shift these paths, and so
    // does not show up as a change to them.
    QHash<QString, int> seen;
    bool hasElements = false;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        hasElements = true;
        const int index = seen[c.tagName()]++;
        leaves(c, path + QLatin1Char('/') + c.tagName() + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'),
               out);
    }
    // An element with children adds no text entry of its own; its content is covered by the
    // entries of its children.
    if (!hasElements)
        out.insert(path, e.text());
    // Attributes are recorded for parents and leaves alike, under the element's path with @ and
    // the attribute name.
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        out.insert(path + QLatin1Char('@') + attributes.item(i).nodeName(), attributes.item(i).nodeValue());
}

// The root has the empty path, so the keys start with its children, as in /input[0]/type[0].
QMap<QString, QString> leavesOf(const QString &text)
{
    QDomDocument document;
    document.setContent(text);
    QMap<QString, QString> out;
    leaves(document.documentElement(), QString(), out);
    return out;
}

// Paths whose text differs, that are gone or that are new. An empty element that gains a child
// counts twice: its own path is no longer a leaf and vanishes, and the path of the child appears.
QSet<QString> changed(const QString &before, const QString &after)
{
    const QMap<QString, QString> a = leavesOf(before);
    const QMap<QString, QString> b = leavesOf(after);
    QSet<QString> out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            out.insert(it.key());
    // Differing texts were found in the first loop, so this one needs to look for new paths alone.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            out.insert(it.key());
    return out;
}

// The widgets a user edits in a panel, each by its kind and place.
QList<QPair<QString, QWidget *>> editables(QWidget *panel)
{
    QList<QPair<QString, QWidget *>> out;
    // Numbers run separately for each kind and advance only when a widget is taken. The key spin#2
    // is therefore the third usable spin box, and it finds the same box in another stage as long
    // as both panels enable and show the same widgets.
    QHash<QString, int> counts;
    const auto take = [&](const QString &kind, QWidget *w) {
        if (w->isEnabled() && w->isVisibleTo(panel))
            out.append({kind + QLatin1Char('#') + QString::number(counts[kind]++), w});
    };
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // The order of the casts decides the kind. The line edit inside a spin box or an editable
        // list is skipped, since its parent is already taken as the widget to edit. A list with
        // fewer than two items offers nothing else to choose.
        if (auto *box = qobject_cast<QCheckBox *>(w))
            take(QStringLiteral("check"), box);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            take(QStringLiteral("spin"), spin);
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->count() > 1)
            take(QStringLiteral("list"), combo);
        else if (auto *line = qobject_cast<QLineEdit *>(w);
                 line && !line->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                 && !qobject_cast<QComboBox *>(w->parentWidget()))
            take(QStringLiteral("field"), line);
    }
    return out;
}

// Tests the kinds in the same order as editables(), so a widget is edited as the kind its key
// names.
void editOnce(QWidget *w)
{
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        // Clicks near the left edge, where the indicator is; the middle of a wide check box can
        // lie beyond its label, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        // Return ends the edit, so a box that writes on editingFinished and not on each step is
        // covered as well.
        QTest::keyClick(spin, Qt::Key_Return);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        combo->setFocus();
        // On the last item Down would change nothing, so Up is used: with three items and index 2,
        // 3 < 3 is false. The count above one required by editables() makes sure there is a
        // neighbour.
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
        line->setFocus();
        // Puts the cursor at the end and drops a selection made on focus, so the letter is
        // appended and does not replace the text.
        line->end(false);
        QTest::keyClicks(line, QStringLiteral("x"));
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Lets posted events run before the caller saves the document and compares it.
    QCoreApplication::processEvents();
}

template<class Kind>
FhPanoramaElement *elementOf(const HlvPanoramaProjectSPtr &project)
{
    // Returns the first element of n1 that is a Kind or derives from it, or null when there is
    // none.
    for (FhPanoramaElement *e : project->nodeById(QStringLiteral("n1"))->elements())
        if (dynamic_cast<Kind *>(e))
            return e;
    return nullptr;
}

struct Showing
{
    const char *name;
    PropertiesPanel panel;
    // Left empty for panels that are opened directly; otherwise it selects the element or map the
    // panel belongs to.
    std::function<void(const HlvPanoramaProjectSPtr &)> activate;
};

const QList<Showing> &showings()
{
    // Built once and kept, so an index into it stays valid; the test rows pass that index and not
    // the entry.
    static const QList<Showing> list{
        {"project", PropertiesPanelProject, {}},
        {"userdata", PropertiesPanelUserdata, {}},
        {"input", PropertiesPanelInput, {}},
        {"viewing", PropertiesPanelViewingParameters, {}},
        {"hotspot", PropertiesPanelHotspot,
         [](const HlvPanoramaProjectSPtr &p) { p->setActivePanoramaElement(elementOf<FhPanoramaElementPointHotspot>(p), true); }},
        {"patch", PropertiesPanelPatch,
         [](const HlvPanoramaProjectSPtr &p) { p->setActivePanoramaElement(elementOf<FhPanoramaElementPatch>(p), true); }},
        {"media", PropertiesPanelMedia,
         [](const HlvPanoramaProjectSPtr &p) { p->setActivePanoramaElement(elementOf<FhPanoramaElementPinnedMedia>(p), true); }},
        {"lensflare", PropertiesPanelLensflare,
         [](const HlvPanoramaProjectSPtr &p) {
             p->setActivePanoramaElement(elementOf<FhPanoramaElementPinnedLensflare>(p), true);
         }},
        {"clip", PropertiesPanelAnimation,
         [](const HlvPanoramaProjectSPtr &p) { p->setActivePanoramaElement(elementOf<FhPanoramaElementClip>(p), true); }},
        {"map", PropertiesPanelMap, [](const HlvPanoramaProjectSPtr &p) { p->setActiveMap(QStringLiteral("plan1"), true); }},
    };
    return list;
}

// One tour in the real dock, the panel shown as the user meets it.
struct Stage
{
    std::unique_ptr<Tour> tour = std::make_unique<Tour>();
    DockWidgetProperties *dock = nullptr;

    // Returns the panel, or null when the tour does not load. The current node is set before an
    // element is activated, because the elements are taken from that node.
    QWidget *show(const QString &text, const Showing &showing)
    {
        if (!tour->load(text))
            return nullptr;
        tour->project()->setCurrentNodeById(QStringLiteral("n1"));
        dock = new DockWidgetProperties(tour->controller, &tour->window);
        tour->window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        tour->window.resize(520, 1400);
        tour->window.show();
        // Selecting an element or map has to bring up its panel, as it does for a user; the
        // remaining panels are switched to by their number.
        if (showing.activate)
            showing.activate(tour->project());
        else
            dock->setActivePanel(showing.panel);
        QCoreApplication::processEvents();
        return dock->panel(showing.panel);
    }
    ~Stage()
    {
        // The dock was given the tour's controller and sits in its window, so it goes first, while
        // both still exist. Deleting a child also takes it out of its parent, so the window does
        // not delete it again.
        delete dock;
        tour.reset();
    }
};

// Per widget, the leaves one edit of it changed on a tour of the text.
QMap<QString, QSet<QString>> editsOn(const QString &text, const Showing &showing, QStringList *screens = nullptr)
{
    QMap<QString, QSet<QString>> out;
    QStringList keys;
    {
        // This stage serves to list the keys and is closed at the end of the block, before the
        // stages for the edits are opened.
        Stage stage;
        QWidget *panel = stage.show(text, showing);
        if (!panel)
            return out;
        // Passed for the plain tour alone, so there is one picture per panel.
        if (screens)
            FhTest::saveScreenshot(&stage.tour->window, QStringLiteral("everypanel-%1").arg(QLatin1String(showing.name)));
        for (const auto &[key, w] : editables(panel))
            keys << key;
    }
    // A tour of its own for each edit: no edit sees another's effects.
    for (const QString &key : std::as_const(keys)) {
        Stage stage;
        QWidget *panel = stage.show(text, showing);
        QWidget *target = nullptr;
        // Looked up by key, since the widgets listed earlier went away with their stage.
        for (const auto &[k, w] : editables(panel))
            if (k == key)
                target = w;
        if (!target)
            continue;
        // Taken after the panel is shown, so whatever showing it may write is not counted as an
        // effect of the edit.
        const QString before = stage.tour->project()->projectToString();
        editOnce(target);
        out.insert(key, changed(before, stage.tour->project()->projectToString()));
    }
    return out;
}

} // namespace

class TstEveryPanelKeepsOtherFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Answers questions with their default, so no case waits for a person.
        FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    }
    void init()
    {
        m_settings.clear();
        // Registered anew for each row and undone in cleanup(), so the two calls belong together.
        registerPropertyPanels(&DockWidgetProperties::registerPanel);
    }
    void cleanup() { DockFixture::forgetPropertyPanels(); }

    void editWritesTheEditedFieldAlone_data()
    {
        QTest::addColumn<int>("showing");
        for (int i = 0; i < showings().size(); ++i)
            QTest::newRow(showings().at(i).name) << i;
    }

    void editWritesTheEditedFieldAlone()
    {
        QFETCH(int, showing);
        const Showing &s = showings().at(showing);
        const QString text = tourText();
        QStringList screens;
        // The baseline. An edit may rightly write more than one leaf, so what it writes on the
        // ordinary tour is allowed.
        const QMap<QString, QSet<QString>> plain = editsOn(text, s, &screens);
        // Without this check a panel with no usable widgets would pass, as the loop below would
        // have nothing to compare.
        QVERIFY2(!plain.isEmpty(), "the panel shows nothing to edit");
        const QMap<QString, QSet<QString>> past = editsOn(pastEveryRange(text), s);
        QStringList wrong;
        for (auto it = past.cbegin(); it != past.cend(); ++it) {
            // A widget that is usable on the stretched tour alone has no baseline to compare with.
            if (!plain.contains(it.key()))
                continue;
            // Compares paths and not values, as the values differ between the tours anyway. If the
            // baseline is {a} and the stretched tour gives {a, b}, then b is the extra leaf.
            const QSet<QString> extra = it.value() - plain.value(it.key());
            if (!extra.isEmpty()) {
                QStringList paths = extra.values();
                // A QSet has no fixed order; sorting keeps the message the same from run to run.
                paths.sort();
                wrong << it.key() + QStringLiteral(" also wrote ") + paths.join(QStringLiteral(", "));
            }
        }
        // All widgets are gathered first, so one failure lists each offending widget of the panel
        // on its own line.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

private:
    FhTest::IsolatedSettings m_settings;
};

QTEST_MAIN(TstEveryPanelKeepsOtherFields)
#include "tst_everypanelkeepsotherfields.moc"
