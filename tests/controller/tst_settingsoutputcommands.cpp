// Project settings and output commands: the settings record written whole
// with its notices and the language's translation name, background sound
// edits and their merging by code, the cloud id, and outputs created,
// removed and modified (list order, document order, signals, merging).

#include "addnodeundocommand.h"
#include "createoutputundocommand.h"
#include "fhlanguagename.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhprojectsettings.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyprojectsettingsundocommand.h"
#include "nodecommandfixture.h"
#include "commandtestproject.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;
using CommandTestProject::SignalLog;

namespace {

// The starting values that the checks below rely on: language en, altitude off, title Tour, author
// Ann, music.mp3 at level 0.5, and three outputs in the order one, two, three. Changing one here
// means changing the expected undo results as well.
HlvPanoramaProjectSPtr settingsProject()
{
    return loadTour({node("node1")},
                    QStringLiteral("<projectsettings><language>en</language><usenodealtitude>0</usenodealtitude>"
                                   "<userdata><title>Tour</title><author>Ann</author></userdata>"
                                   "<backgroundsound><filename>music.mp3</filename><level>0.5</level>"
                                   "</backgroundsound></projectsettings>"
                                   "<output><htmlcss><filename>one.html</filename></htmlcss>"
                                   "<htmlcss><filename>two.html</filename></htmlcss>"
                                   "<thumb><filename>three.jpg</filename></thumb></output>"));
}

// Looks the settings up through the master node at each call, so a check made after an undo reads
// the current object and not a pointer kept from before.
HlvConfigPanoramaProjectSettings *settings(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->projectSettings();
}

HlvConfigPanoramaOutput *output(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->output();
}

// Reads the names from the item list, while saved() reads them from the document. The two orders
// can differ after an undo, so tests compare them separately. With no outputs the result is an
// empty string.
QString listed(const HlvPanoramaProjectSPtr &project)
{
    QStringList names;
    for (const HlvConfigPanoramaOutputItem *item : output(project)->items())
        names << item->getString("filename", QString());
    return names.join(QLatin1Char(','));
}

// The output file names in document order.
QString saved(const HlvPanoramaProjectSPtr &project)
{
    QStringList names;
    // Walks the element siblings whatever their tag, so htmlcss and thumb outputs are both listed,
    // in document order.
    for (QDomElement e = output(project)->node().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.firstChildElement(QStringLiteral("filename")).text();
    return names.join(QLatin1Char(','));
}

// A modified copy of an output item, as a panel prepares it.
HlvConfigPanoramaOutputItem *modifiedCopy(HlvConfigPanoramaOutputItem *item, const char *key, const QString &value)
{
    // The deep clone keeps child elements such as filename and leaves the live item's element
    // alone. Setting the value on a shared element would change the project before the command
    // ran, and undo would have no old state to show.
    HlvConfigPanoramaOutputItem *copy = HlvConfigPanoramaOutput::createItem(item->node().cloneNode(true));
    copy->setString(key, value);
    return copy;
}

// Builds the sound record a test hands to ModifyProjectBgSoundUndoCommand. An empty file name
// stands for no sound, which is how deleteBackgroundSound() asks for removal.
FhPanoramaElementPinnedMedia *sound(const QString &file, double level)
{
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setFilename(file, nullptr);
    media->setLevel(level);
    return media;
}

} // namespace

class TstSettingsOutputCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Qt Test calls this before each data row as well as before each plain test, so the fakes are
    // reset between the rows of one test too.
    void init() { resetFakes(); }

    void settingsNotices_data();
    void settingsNotices();
    void languageChangeNamesTranslation();
    void backgroundSoundMerging();
    void deleteBackgroundSound();
    void cloudIdTwice();
    void outputListAndDocument();
    void outputModifications_data();
    void outputModifications();
    void outputCommandsAfterSnapshotUndo_data();
    void outputCommandsAfterSnapshotUndo();

private:
    QTemporaryDir m_settings;
};

void TstSettingsOutputCommands::settingsNotices_data()
{
    QTest::addColumn<bool>("altitude");
    QTest::addColumn<QStringList>("notices");

    // The project starts with usenodealtitude 0, so false is no change and useAltitudeChanged must
    // stay out. The next row goes from 0 to 1 and expects it between the other two. The lists are
    // compared whole, so order and extra signals count.
    QTest::newRow("author-only") << false << QStringList{"fovModeChanged", "projectSettingsChanged"};
    QTest::newRow("altitude-switched-on")
        << true << QStringList{"fovModeChanged", "useAltitudeChanged", "projectSettingsChanged"};
}

void TstSettingsOutputCommands::settingsNotices()
{
    QFETCH(bool, altitude);
    QFETCH(QStringList, notices);

    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    auto *record = new FhProjectSettings;
    // The command writes the record whole, so it has to be filled from the project first; the
    // title Tour survives only because it was read here. The edits must follow the read, which
    // would otherwise overwrite them.
    record->readFromConfig(project->masterNode());
    record->author = QStringLiteral("Bob");
    record->useNodeAltitude = altitude;
    // Created after loading and just before the push, so the log holds the signals of the command
    // alone.
    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(new ModifyProjectSettingsUndoCommand(project, record));
    QCOMPARE(settings(project)->userdata()->getString("author", QString()), QStringLiteral("Bob"));
    // The default of -1 tells a missing key from a stored 0: in the author-only row the key must
    // still be there and read 0.
    QCOMPARE(settings(project)->getInt("usenodealtitude", -1), altitude ? 1 : 0);
    QCOMPARE(log.names, notices);
    log.clear();
    stack.undo();
    QCOMPARE(settings(project)->userdata()->getString("author", QString()), QStringLiteral("Ann"));
    QCOMPARE(settings(project)->userdata()->title(), QStringLiteral("Tour"));
    // Undo has to announce the same things in the same order as the push did; the log was cleared
    // in between so the two runs don't mix.
    QCOMPARE(log.names, notices);
}

void TstSettingsOutputCommands::languageChangeNamesTranslation()
{
    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    auto *record = new FhProjectSettings;
    record->readFromConfig(project->masterNode());
    record->language = QStringLiteral("de");
    QUndoStack stack;
    stack.push(new ModifyProjectSettingsUndoCommand(project, record));
    QCOMPARE(settings(project)->getString("language", QString()), QStringLiteral("de"));
    const QVariantMap names = settings(project)->getMap("translationsnames");
    QCOMPARE(names.value(QStringLiteral("Project")).toString(), languageDisplayName(QStringLiteral("de")));
    // Without this the comparison above could pass for nothing: a missing "Project" key gives an
    // empty string, which would equal an empty display name.
    QVERIFY(!languageDisplayName(QStringLiteral("de")).isEmpty());
    stack.undo();
    QCOMPARE(settings(project)->getString("language", QString()), QStringLiteral("en"));
    // The project was loaded with no translation names, so undo must take the added name out again
    // and not just put the language back.
    QVERIFY(settings(project)->getMap("translationsnames").isEmpty());
}

void TstSettingsOutputCommands::backgroundSoundMerging()
{
    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    QUndoStack stack;
    // Three pushes with the same code collapse into one entry. It keeps the oldest state for undo
    // (0.5) and the newest for redo (0.8).
    for (double level : {0.6, 0.7, 0.8})
        stack.push(new ModifyProjectBgSoundUndoCommand(project, sound(QStringLiteral("music.mp3"), level), 44));
    QCOMPARE(stack.count(), 1);
    // A different code starts a new entry although the sound and the field are the same; 0.2 and
    // 0.3 then merge with each other.
    for (double level : {0.2, 0.3})
        stack.push(new ModifyProjectBgSoundUndoCommand(project, sound(QStringLiteral("music.mp3"), level), 45));
    QCOMPARE(stack.count(), 2);
    QCOMPARE(settings(project)->backgroundSound()->getDouble("level", 0), 0.3);
    // One undo crosses the whole second group, from 0.3 past 0.2 to 0.8, the value with which the
    // first group ended.
    stack.undo();
    QCOMPARE(settings(project)->backgroundSound()->getDouble("level", 0), 0.8);
    stack.undo();
    QCOMPARE(settings(project)->backgroundSound()->getDouble("level", 0), 0.5);
}

void TstSettingsOutputCommands::deleteBackgroundSound()
{
    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    QUndoStack stack;
    // The empty file name makes this a removal, so the level of 1.0 must leave no trace: undo has
    // to bring back 0.5 along with the file name.
    stack.push(new ModifyProjectBgSoundUndoCommand(project, sound(QString(), 1.0), 40));
    QVERIFY(!settings(project)->existingBackgroundSound());
    QVERIFY(settings(project)->node().firstChildElement(QStringLiteral("backgroundsound")).isNull());
    stack.undo();
    QVERIFY(settings(project)->existingBackgroundSound());
    QCOMPARE(settings(project)->backgroundSound()->getString("filename", QString()), QStringLiteral("music.mp3"));
    QCOMPARE(settings(project)->backgroundSound()->getDouble("level", 0), 0.5);
}

void TstSettingsOutputCommands::cloudIdTwice()
{
    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    // Set directly and before the log exists, so this change is neither undoable nor counted. It
    // is the state the two undos must reach.
    project->setFhcloudId(QStringLiteral("id0"), QStringLiteral("acc0"));
    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(new FhcloudSetIdUndoCommand(project, QStringLiteral("id1"), QStringLiteral("acc1")));
    stack.push(new FhcloudSetIdUndoCommand(project, QStringLiteral("id2"), QStringLiteral("acc2")));
    QCOMPARE(project->fhcloudId(), QStringLiteral("id2"));
    stack.undo();
    stack.undo();
    QCOMPARE(project->fhcloudId(), QStringLiteral("id0"));
    QCOMPARE(project->fhcloudAccountId(), QStringLiteral("acc0"));
    // Two pushes and two undos at one signal each. This also shows that the commands did not
    // merge, since undo on an empty stack does nothing and would emit nothing.
    QCOMPARE(log.count(QStringLiteral("fhcloudIdChanged")), 4);
}

void TstSettingsOutputCommands::outputListAndDocument()
{
    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    QUndoStack stack;
    // Kept so that the test can compare addresses after the undo: the same item object must return
    // to the list, not a new one built from its element.
    HlvConfigPanoramaOutputItem *first = output(project)->items().first();
    stack.push(new RemoveOutputUndoCommand(project, first));
    QCOMPARE(listed(project), QStringLiteral("two.html,three.jpg"));
    stack.undo();
    // Back first in the list; its element goes last in the document.
    QCOMPARE(listed(project), QStringLiteral("one.html,two.html,three.jpg"));
    QCOMPARE(saved(project), QStringLiteral("two.html,three.jpg,one.html"));
    QCOMPARE(output(project)->items().first(), first);

    QDomElement element = project->document().createElement(QStringLiteral("htmlcss"));
    QDomElement name = project->document().createElement(QStringLiteral("filename"));
    name.appendChild(project->document().createTextNode(QStringLiteral("four.html")));
    element.appendChild(name);
    HlvConfigPanoramaOutputItem *created = HlvConfigPanoramaOutput::createItem(element);
    // Goes null as soon as the item is destroyed. The project is still open when the stack is
    // cleared, and no event loop runs in between, so the item must be deleted at once by its
    // command.
    QPointer<HlvConfigPanoramaOutputItem> guard(created);
    stack.push(new CreateOutputUndoCommand(project, created, element));
    QCOMPARE(listed(project), QStringLiteral("one.html,two.html,three.jpg,four.html"));
    stack.undo();
    QCOMPARE(listed(project), QStringLiteral("one.html,two.html,three.jpg"));
    // Dropping the undone creation frees its view.
    stack.clear();
    QVERIFY(guard.isNull());
}

void TstSettingsOutputCommands::outputModifications_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("notices");

    // Both rows write the same skinfile key and differ only in the code passed, so merging and the
    // extra outputSkinsChanged signal are shown to follow from the code, not from the changed
    // value.
    QTest::newRow("code-12-merges") << int(OutputLevelSwitchBiasHidpi) << 1 << QStringList{"activeOutputEdited"};
    QTest::newRow("skin-file-stays-two-and-announces-skins")
        << int(OutputSkinFile) << 2 << QStringList{"outputSkinsChanged", "activeOutputEdited"};
}

void TstSettingsOutputCommands::outputModifications()
{
    QFETCH(int, code);
    QFETCH(int, entries);
    QFETCH(QStringList, notices);

    const HlvPanoramaProjectSPtr project = settingsProject();
    QVERIFY(project);
    SignalLog log(project.data());
    QUndoStack stack;
    for (const char *value : {"a.xml", "b.xml"}) {
        // Fetched again in each round, so the second copy is cloned from an item that already
        // holds a.xml. Index 1 is two.html, which has a neighbour on either side to show a wrong
        // index.
        HlvConfigPanoramaOutputItem *live = output(project)->items().at(1);
        stack.push(new ModifyOutputUndoCommand(project, live, modifiedCopy(live, "skinfile", QLatin1String(value)),
                                               code));
    }
    QCOMPARE(stack.count(), entries);
    QCOMPARE(output(project)->items().at(1)->getString("skinfile", QString()), QStringLiteral("b.xml"));
    // Compares just the first signals: two commands ran, so the log may go on with those of the
    // second push.
    QCOMPARE(log.names.mid(0, notices.size()), notices);
    log.clear();
    // The stack holds one entry or two depending on the row, hence the loop.
    while (stack.canUndo())
        stack.undo();
    QCOMPARE(output(project)->items().at(1)->getString("skinfile", QString()), QString());
    // An undone modification keeps its place in the document, unlike an undone removal, whose
    // element goes last.
    QCOMPARE(saved(project), QStringLiteral("one.html,two.html,three.jpg"));
    QVERIFY(!project->projectToString().contains(QStringLiteral("skinfile")));
    QCOMPARE(log.names.mid(0, notices.size()), notices);
    stack.redo();
    // One redo from the bottom: a merged entry goes straight to b.xml, while two separate entries
    // give a.xml first.
    QCOMPARE(output(project)->items().at(1)->getString("skinfile", QString()), entries == 1 ? "b.xml" : "a.xml");
}

void TstSettingsOutputCommands::outputCommandsAfterSnapshotUndo_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("modify-output") << "modify";
    QTest::newRow("remove-output") << "remove";
}

void TstSettingsOutputCommands::outputCommandsAfterSnapshotUndo()
{
    QFETCH(QString, kind);

    const HlvPanoramaProjectSPtr project = loadSingle(
        node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg"),
             QStringLiteral("<output><htmlcss><filename>one.html</filename></htmlcss></output>")));
    // The output is written inside node1 here and not in a separate master part, so the test first
    // makes sure that masterNode() leads to it.
    QVERIFY(project && output(project));
    backend().loadedIds.insert(QStringLiteral("node1"));
    QUndoStack stack;
    HlvConfigPanoramaOutputItem *live = output(project)->items().first();
    if (kind == QLatin1String("modify"))
        stack.push(new ModifyOutputUndoCommand(project, live, modifiedCopy(live, "skinfile", QStringLiteral("a.xml")),
                                               OutputSkinFile));
    else
        stack.push(new RemoveOutputUndoCommand(project, live));
    // The state after the edit, which the undo of the added node has to reproduce exactly before
    // the older command is tried.
    const QString edited = project->projectToString();

    // The snapshot undo builds every view anew; the older command must not
    // write into the views it knew, nor crash on them.
    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/b.jpg"), QString(), false, false));
    stack.undo();
    // No event loop is running, so objects released with deleteLater() would still exist. Deleting
    // them here makes a stale pointer in the older command show up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(project->projectToString(), edited);
    // Looks the item up at each call, because the views have been rebuilt. It needs at least one
    // output, so it is not called after the redo of a removal.
    auto skin = [&] { return output(project)->items().first()->getString("skinfile", QString()); };
    stack.undo();
    // The rebuilt project gets the old state back: the removed output, or
    // the output found again at its index with its old settings.
    QCOMPARE(listed(project), QStringLiteral("one.html"));
    QCOMPARE(saved(project), QStringLiteral("one.html"));
    QCOMPARE(skin(), QString());
    QVERIFY(!project->projectToString().contains(QStringLiteral("skinfile")));
    stack.redo();
    if (kind == QLatin1String("modify")) {
        QCOMPARE(skin(), QStringLiteral("a.xml"));
        // The document text is checked besides the view, so a redo that wrote into an element no
        // longer part of the project would fail.
        QVERIFY(project->projectToString().contains(QStringLiteral("<skinfile>a.xml</skinfile>")));
    } else {
        QCOMPARE(listed(project), QString());
    }
    // A second undo, now of a redo that itself ran on the rebuilt project, so the command must
    // work in both directions there.
    stack.undo();
    QCOMPARE(listed(project), QStringLiteral("one.html"));
    QCOMPARE(skin(), QString());
}

QTEST_GUILESS_MAIN(TstSettingsOutputCommands)
#include "tst_settingsoutputcommands.moc"
