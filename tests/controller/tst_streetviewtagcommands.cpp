// Street View and tag commands: list edits of place ids and external links
// (and that an edit which changed nothing also undoes to nothing), moves in
// the place id list, levels, the photo id with and without a pan offset, and
// tag colours, symbols, export titles and muted tags.

#include "assigntagcolorundocommand.h"
#include "commandtestproject.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "streetviewaddexternallinkundocommand.h"

#include <QPointer>
#include <QTest>
#include <QUndoStack>

using namespace CommandTestProject;

namespace {

// Builds a tour with one node, node1, and a master part holding one level, ground, at index 0. The
// node has photo id P1 and pan offset 12.5 but no upload time. The id lists are comma separated;
// empty parts are skipped, so an empty string gives no element at all instead of an empty one.
HlvPanoramaProjectSPtr streetviewProject(const QString &placeIds, const QString &links,
                                         const QString &masterUserdata = QString())
{
    QString node = QStringLiteral("<panorama><id>node1</id><streetview>");
    for (const QString &id : placeIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        node += QStringLiteral("<placeids>%1</placeids>").arg(id);
    for (const QString &id : links.split(QLatin1Char(','), Qt::SkipEmptyParts))
        node += QStringLiteral("<externallinks>%1</externallinks>").arg(id);
    node += QStringLiteral("<photoid>P1</photoid><panoffset>12.5</panoffset></streetview></panorama>");
    // The master userdata goes in as raw XML, so a caller can pass whole elements, as muteTags()
    // does. Both places are filled by one arg() call, so a percent sign inside the node text is
    // not taken for a placeholder.
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>%1</tour><panorama><id>master</id>"
        "<userdata>%2</userdata><streetviewproject><level><tag>ground</tag><title>Ground</title>"
        "<levelindex>0</levelindex></level></streetviewproject></panorama></halvoraconfig>")
                            .arg(node, masterUserdata);
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    // Any result but 0 is a failed load and gives a null pointer, which is why each test checks
    // the project before using it.
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return {};
    return project;
}

HlvConfigPanoramaStreetview *streetview(const HlvPanoramaProjectSPtr &project)
{
    return project->nodeById(QStringLiteral("node1"))->config()->streetview();
}

// Joins the entries in stored order, so a comparison covers order and duplicates as well as
// content. An empty list gives an empty string.
QString list(const HlvPanoramaProjectSPtr &project, const char *key)
{
    return streetview(project)->getStringList(key).join(QLatin1Char(','));
}

HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->userdata();
}

// The tags in the order of the level list; the tests rely on that order to see where a level was
// put back.
QStringList levelTags(const HlvPanoramaProjectSPtr &project)
{
    QStringList tags;
    for (const HlvConfigPanoramaStreetviewLevel *level :
         project->masterNode()->config()->streetviewProject()->levels())
        tags << level->tag();
    return tags;
}

} // namespace

class TstStreetviewTagCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void listEdits_data();
    void listEdits();
    void rearrangePlaceIds_data();
    void rearrangePlaceIds();
    void levels();
    void removedLevelFreedWithItsCommand_data();
    void removedLevelFreedWithItsCommand();
    void photoId_data();
    void photoId();
    void tagColorsAndSymbols_data();
    void tagColorsAndSymbols();
    void exportTitle();
    void muteTags_data();
    void muteTags();

private:
    QTemporaryDir m_settings;
};

void TstStreetviewTagCommands::listEdits_data()
{
    // Each row runs on place ids a,b and links L1,L2. An entry with ">" holds the old and the new
    // value, so "a>x" changes a to x.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("afterRedo");
    QTest::addColumn<QString>("afterUndo");

    // An edit that changes nothing must leave the list alone on undo too.
    QTest::newRow("add-place-id") << "addPlace" << "placeids" << "c" << "a,b,c" << "a,b";
    // Here a is already in the list, so the add does nothing. An undo that simply removed the
    // entry would leave b alone and lose data the command never added.
    QTest::newRow("add-present-place-id-keeps-it-on-undo") << "addPlace" << "placeids" << "a" << "a,b" << "a,b";
    // A removed entry comes back at the end.
    QTest::newRow("remove-place-id") << "removePlace" << "placeids" << "a" << "b" << "b,a";
    // The mirror case: z was never there, so an undo that simply appended the entry would give
    // a,b,z.
    QTest::newRow("remove-absent-place-id-adds-nothing-on-undo") << "removePlace" << "placeids" << "z" << "a,b" << "a,b";
    QTest::newRow("change-place-id-in-place") << "changePlace" << "placeids" << "a>x" << "x,b" << "a,b";
    // The old id z is missing but the new id b exists. An undo that blindly changed b back to z
    // would end with a,z.
    QTest::newRow("change-absent-place-id") << "changePlace" << "placeids" << "z>b" << "a,b" << "a,b";
    // Adding q drops both earlier ids, so undo has to restore the whole former list and not just
    // take q away.
    QTest::newRow("add-replace-leaves-one") << "replacePlace" << "placeids" << "q" << "q" << "a,b";
    QTest::newRow("add-link") << "addLink" << "externallinks" << "L3" << "L1,L2,L3" << "L1,L2";
    QTest::newRow("add-present-link-keeps-it-on-undo") << "addLink" << "externallinks" << "L2" << "L1,L2" << "L1,L2";
    QTest::newRow("remove-absent-link") << "removeLink" << "externallinks" << "L9" << "L1,L2" << "L1,L2";
    QTest::newRow("modify-link") << "modifyLink" << "externallinks" << "L1>L7" << "L7,L2" << "L1,L2";
}

void TstStreetviewTagCommands::listEdits()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, entry);
    QFETCH(QString, afterRedo);
    QFETCH(QString, afterUndo);

    const HlvPanoramaProjectSPtr project = streetviewProject(QStringLiteral("a,b"), QStringLiteral("L1,L2"));
    QVERIFY(project);
    const QByteArray k = key.toLatin1();
    const FhPanoramaNodeSPtr node = project->nodeById(QStringLiteral("node1"));
    // Entries without ">" give a single part, so the second part may be read only for the change
    // and modify commands, whose rows all contain the separator.
    const QStringList pair = entry.split(QLatin1Char('>'));
    // The last branch below takes modifyLink without testing for it, so a new command word needs a
    // branch of its own before that one.
    QUndoCommand *c = nullptr;
    if (command == QLatin1String("addPlace"))
        c = new StreetviewAddPlaceIdUndoCommand(project, node, entry);
    else if (command == QLatin1String("removePlace"))
        c = new StreetviewRemovePlaceIdUndoCommand(project, node, entry);
    else if (command == QLatin1String("changePlace"))
        c = new StreetviewChangePlaceIdUndoCommand(project, node, pair.at(0), pair.at(1));
    else if (command == QLatin1String("replacePlace"))
        c = new StreetviewAddReplacePlaceIdUndoCommand(project, node, entry);
    else if (command == QLatin1String("addLink"))
        c = new StreetviewAddExternalLinkUndoCommand(project, node, entry);
    else if (command == QLatin1String("removeLink"))
        c = new StreetviewRemoveExternalLinkUndoCommand(project, node, entry);
    else
        c = new StreetviewModifyExternalLinkUndoCommand(project, node, pair.at(0), pair.at(1));

    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(c);
    QCOMPARE(list(project, k), afterRedo);
    // The signal is expected once per step in all rows, also where the list stays as it was.
    // Modifying a level under an unknown tag differs: levels() expects no signal there.
    QCOMPARE(log.count(QStringLiteral("streetviewDataChanged")), 1);
    stack.undo();
    QCOMPARE(list(project, k), afterUndo);
    QCOMPARE(log.count(QStringLiteral("streetviewDataChanged")), 2);
    // Redo may start from another order than the first push did: after remove-place-id the undo
    // has left b,a, and removing a must again give b.
    stack.redo();
    QCOMPARE(list(project, k), afterRedo);
    stack.undo();
    QCOMPARE(list(project, k), afterUndo);
}

void TstStreetviewTagCommands::rearrangePlaceIds_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("afterRedo");

    // The target is the index the entry has after the move: taking a out of a,b,c,d leaves b,c,d,
    // and putting it in at 2 gives b,c,a,d.
    QTest::newRow("first-to-third") << 0 << 2 << "b,c,a,d";
    QTest::newRow("last-to-first") << 3 << 0 << "d,a,b,c";
    // Index 7 lies beyond the four entries, so the move is dropped instead of being cut down to
    // the last place, and undo must not move anything either.
    QTest::newRow("outside-the-list-changes-nothing") << 0 << 7 << "a,b,c,d";
}

void TstStreetviewTagCommands::rearrangePlaceIds()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, afterRedo);

    const HlvPanoramaProjectSPtr project = streetviewProject(QStringLiteral("a,b,c,d"), QString());
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new StreetviewRearrangePlaceIdUndoCommand(project, project->nodeById(QStringLiteral("node1")), from, to));
    QCOMPARE(list(project, "placeids"), afterRedo);
    stack.undo();
    QCOMPARE(list(project, "placeids"), QStringLiteral("a,b,c,d"));
    stack.redo();
    QCOMPARE(list(project, "placeids"), afterRedo);
}

// While a level is out of the project, the command that took it out is all
// that holds it: it goes with the command, whether read from the file (no
// parent) or made by the program (the list's owner as parent, which would
// keep it only until the project closes).
void TstStreetviewTagCommands::removedLevelFreedWithItsCommand_data()
{
    // "added" and "removed" choose which commands are pushed, in that order, and "undone" takes
    // back the last of them. "tags" must hold both before and after the stack is destroyed.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("undone");
    QTest::addColumn<bool>("freed");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("removed-when-the-stack-goes") << "ground" << false << true << false << true << QStringList{};
    QTest::newRow("put-back-stays-with-the-project")
        << "ground" << false << true << true << false << QStringList{"ground"};
    QTest::newRow("added-then-undone") << "upper" << true << false << true << true << QStringList{"ground"};
    QTest::newRow("added-stays-with-the-project")
        << "upper" << true << false << false << false << QStringList{"ground", "upper"};
    // Both the adding and the removing command have dealt with this level when the stack goes. The
    // level is out of the project, so it must be gone afterwards.
    QTest::newRow("added-then-removed") << "upper" << true << true << false << true << QStringList{"ground"};
}

void TstStreetviewTagCommands::removedLevelFreedWithItsCommand()
{
    QFETCH(QString, tag);
    QFETCH(bool, added);
    QFETCH(bool, removed);
    QFETCH(bool, undone);
    QFETCH(bool, freed);
    QFETCH(QStringList, tags);
    const HlvPanoramaProjectSPtr project = streetviewProject(QString(), QString());
    QVERIFY(project);
    HlvConfigPanoramaStreetviewProject *levels = project->masterNode()->config()->streetviewProject();
    // Declared outside the block so that it outlives the stack, and a QPointer because it has to
    // report whether the level was deleted without touching it.
    QPointer<HlvConfigPanoramaStreetviewLevel> level;
    {
        // The stack and its commands end with this block while the project stays open. A level
        // that is gone afterwards was therefore freed by its command and not by the closing
        // project.
        QUndoStack stack;
        if (added)
            stack.push(new StreetviewAddLevelUndoCommand(project, tag, QStringLiteral("Upper"), 1));
        // Taken before any removal or undo, while the level can still be found by its tag. In the
        // rows without an add it is the ground level read from the file.
        level = levels->levelWithTag(tag);
        QVERIFY(level);
        if (removed)
            stack.push(new StreetviewRemoveLevelUndoCommand(project, level));
        if (undone)
            stack.undo();
        QCOMPARE(levelTags(project), tags);
    }
    QCOMPARE(level.isNull(), freed);
    // Destroying the commands must not change the project: a level that was put back or added has
    // to stay in the list.
    QCOMPARE(levelTags(project), tags);
}

void TstStreetviewTagCommands::levels()
{
    const HlvPanoramaProjectSPtr project = streetviewProject(QString(), QString());
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new StreetviewAddLevelUndoCommand(project, QStringLiteral("upper"), QStringLiteral("Upper"), 1));
    QCOMPARE(levelTags(project), (QStringList{"ground", "upper"}));
    // This level comes from the file, while upper was made by a command, so the steps below cover
    // both origins.
    HlvConfigPanoramaStreetviewLevel *ground = project->masterNode()->config()->streetviewProject()->levelWithTag("ground");
    stack.push(new StreetviewRemoveLevelUndoCommand(project, ground));
    QCOMPARE(levelTags(project), QStringList{"upper"});
    stack.undo();
    // A level brought back goes to the end.
    QCOMPARE(levelTags(project), (QStringList{"upper", "ground"}));
    // Undoes the add while the list reads upper,ground. The right level must go although it no
    // longer stands last, where the add had put it.
    stack.undo();
    QCOMPARE(levelTags(project), QStringList{"ground"});
    // Two redos replay the add and then the removal: ground becomes ground,upper and then upper.
    stack.redo();
    stack.redo();
    QCOMPARE(levelTags(project), QStringList{"upper"});

    // Changes tag, title and index together. Undo has to find the level under its new tag, top,
    // and put all three old values back.
    stack.push(new StreetviewModifyLevelUndoCommand(project, QStringLiteral("upper"), QStringLiteral("top"),
                                                    QStringLiteral("Top"), 2));
    QCOMPARE(levelTags(project), QStringList{"top"});
    stack.undo();
    HlvConfigPanoramaStreetviewLevel *upper = project->masterNode()->config()->streetviewProject()->levelWithTag("upper");
    QVERIFY(upper);
    QCOMPARE(upper->title(), QStringLiteral("Upper"));
    QCOMPARE(upper->levelIndex(), 1.0);

    // A tag that names no level changes nothing, also on undo.
    SignalLog log(project.data());
    // The new tag is chosen to be that of an existing level. The command finds no level "none",
    // but an undo that went by the new tag would find upper and rename it.
    stack.push(new StreetviewModifyLevelUndoCommand(project, QStringLiteral("none"), QStringLiteral("upper"),
                                                    QStringLiteral("X"), 5));
    stack.undo();
    QCOMPARE(upper->title(), QStringLiteral("Upper"));
    QCOMPARE(upper->tag(), QStringLiteral("upper"));
    // The log was started just before this push, so 0 covers both the push and its undo.
    QCOMPARE(log.count(QStringLiteral("streetviewDataChanged")), 0);
}

void TstStreetviewTagCommands::photoId_data()
{
    QTest::addColumn<QString>("photoId");
    QTest::addColumn<double>("panOffset");
    QTest::addColumn<double>("offsetAfter");

    // Marks an offset that was not passed. It is a separate value because 0 is a valid offset and
    // could not stand for "leave it".
    const double notGiven = StreetviewSetPhotoIdUndoCommand::NoPanOffset;
    QTest::newRow("two-argument-form-keeps-offset") << "P2" << notGiven << 12.5;
    // Clearing the photo id also drops the offset, 12.5 to 0, though none was given; with a new
    // id, as in the row above, the offset stays.
    QTest::newRow("two-argument-form-clearing-resets-offset") << "" << notGiven << 0.0;
    QTest::newRow("offset-given") << "P2" << 40.0 << 40.0;
}

void TstStreetviewTagCommands::photoId()
{
    QFETCH(QString, photoId);
    QFETCH(double, panOffset);
    QFETCH(double, offsetAfter);

    const HlvPanoramaProjectSPtr project = streetviewProject(QString(), QString());
    QVERIFY(project);
    const QDateTime upload(QDate(2026, 5, 1), QTime(10, 0));
    QUndoStack stack;
    stack.push(new StreetviewSetPhotoIdUndoCommand(project, project->nodeById(QStringLiteral("node1")), photoId, upload,
                                                   panOffset));
    QCOMPARE(streetview(project)->photoId(), photoId);
    QCOMPARE(streetview(project)->panOffset(), offsetAfter);
    QCOMPARE(streetview(project)->uploadTimestamp(), upload);
    stack.undo();
    QCOMPARE(streetview(project)->photoId(), QStringLiteral("P1"));
    QCOMPARE(streetview(project)->panOffset(), 12.5);
    // The project is loaded without an upload time, so after undo it must read as 0 milliseconds.
    // The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(streetview(project)->uploadTimestamp().toMSecsSinceEpoch(), qint64(0));
}

void TstStreetviewTagCommands::tagColorsAndSymbols_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("afterRedo");
    QTest::addColumn<QString>("afterUndo");

    QTest::newRow("colour-for-a-tag-without") << "color" << "blue" << "#0000ff" << "#0000ff" << "";
    // The word nocolor is not stored as a colour: it takes the tag's entry out, and undo puts
    // #ff0000 back.
    QTest::newRow("nocolor-removes-and-undo-restores") << "color" << "red" << "nocolor" << "" << "#ff0000";
    // A symbol is stored with its colour as "symbol|colour". The colour #00ff00 is the one the
    // test passes to the command in all symbol rows.
    QTest::newRow("symbol-for-a-tag-without") << "symbol" << "blue" << "star" << "star|#00ff00" << "";
    // Undo must return the old symbol with its old colour; putting back dot with the new #00ff00
    // would be wrong.
    QTest::newRow("symbol-change-keeps-old-pair") << "symbol" << "red" << "flag" << "flag|#00ff00" << "dot|#111111";
    // The tag starts with the value "dot", which has no separator and so counts as no symbol. Undo
    // therefore leaves it empty and does not bring "dot" back.
    QTest::newRow("symbol-without-separator-counts-as-none") << "symbol" << "bad" << "flag" << "flag|#00ff00" << "";
}

void TstStreetviewTagCommands::tagColorsAndSymbols()
{
    QFETCH(QString, kind);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, afterRedo);
    QFETCH(QString, afterUndo);

    const HlvPanoramaProjectSPtr project = streetviewProject(QString(), QString());
    QVERIFY(project);
    HlvConfigPanoramaUserdata *userdata = masterUserdata(project);
    // Written directly to the user data before the log is created, so these starting values raise
    // no counted signal.
    userdata->setTagColors(QVariantMap{{QStringLiteral("red"), QStringLiteral("#ff0000")}});
    userdata->setTagSymbols(QVariantMap{{QStringLiteral("red"), QStringLiteral("dot|#111111")},
                                        {QStringLiteral("bad"), QStringLiteral("dot")}});
    // Reads the map again at each call. A missing tag gives an empty string, which is what the
    // rows expect where no entry should remain.
    auto stored = [&] {
        return (kind == QLatin1String("color") ? userdata->tagColors() : userdata->tagSymbols()).value(tag).toString();
    };
    SignalLog log(project.data());
    QUndoStack stack;
    if (kind == QLatin1String("color"))
        stack.push(new AssignTagColorUndoCommand(project, tag, value));
    else
        stack.push(new AssignTagSymbolUndoCommand(project, tag, value, QStringLiteral("#00ff00")));
    QCOMPARE(stored(), afterRedo);
    QCOMPARE(log.count(QStringLiteral("tagColorsChanged")), 1);
    stack.undo();
    QCOMPARE(stored(), afterUndo);
    QCOMPARE(log.count(QStringLiteral("tagColorsChanged")), 2);
}

void TstStreetviewTagCommands::exportTitle()
{
    const HlvPanoramaProjectSPtr project = streetviewProject(QString(), QString());
    QVERIFY(project);
    HlvConfigPanoramaUserdata *userdata = masterUserdata(project);
    userdata->setExportAutoTags(QVariantMap{{QStringLiteral("#hasGps"), QStringLiteral("Located")}});
    SignalLog log(project.data());
    QUndoStack stack;
    // An empty title removes the entry instead of storing an empty one, which is why the key
    // itself is checked and not its value.
    stack.push(new ExportAutoTagUndoCommand(project, QStringLiteral("#hasGps"), QString()));
    QVERIFY(!userdata->exportAutoTags().contains(QStringLiteral("#hasGps")));
    stack.undo();
    QCOMPARE(userdata->exportAutoTags().value(QStringLiteral("#hasGps")).toString(), QStringLiteral("Located"));
    // The log spans the push and the undo, and neither may emit a signal, unlike the colour and
    // symbol commands.
    QVERIFY(log.names.isEmpty());
}

void TstStreetviewTagCommands::muteTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QString>("afterRedo");
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("afterUndo");

    // The notices count covers push and undo together: 2 is one signal each way, 0 means that
    // neither step announced anything.
    QTest::newRow("mute-appends-in-order") << "#noTitle" << true << "#hasGps|inside|#noTitle" << 2 << "#hasGps|inside";
    // Muting again appends: the list keeps the order of muting.
    QTest::newRow("unmute-removes") << "inside" << false << "#hasGps|#noTitle" << 2 << "#hasGps|#noTitle|inside";
    // Nothing changed, so undo must leave the tag muted.
    QTest::newRow("mute-muted-changes-nothing") << "inside" << true << "#hasGps|inside|#noTitle" << 0
                                                << "#hasGps|inside|#noTitle";
    // The tag outside was never muted, so undo must not add it to the list.
    QTest::newRow("unmute-unmuted-changes-nothing") << "outside" << false << "#hasGps|inside|#noTitle" << 0
                                                    << "#hasGps|inside|#noTitle";
}

void TstStreetviewTagCommands::muteTags()
{
    QFETCH(QString, tag);
    QFETCH(bool, mute);
    QFETCH(QString, afterRedo);
    QFETCH(int, notices);
    QFETCH(QString, afterUndo);

    // Picks the starting list to suit the row. The row that mutes #noTitle needs a list without
    // it, or there would be nothing to append; the others start with all three tags.
    const bool startsWithNoTitle = tag != QLatin1String("#noTitle");
    const QString before = startsWithNoTitle ? QStringLiteral("#hasGps|inside|#noTitle") : QStringLiteral("#hasGps|inside");
    const HlvPanoramaProjectSPtr project = streetviewProject(
        QString(), QString(), QStringLiteral("<mutedtags>%1</mutedtags>").arg(before));
    QVERIFY(project);
    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(new MuteTagUndoCommand(project, tag, mute));
    QCOMPARE(masterUserdata(project)->mutedTags(), afterRedo);
    stack.undo();
    QCOMPARE(masterUserdata(project)->mutedTags(), afterUndo);
    // Counted once at the end, so a command that changed nothing has to stay silent on undo as
    // well as on the push.
    QCOMPARE(log.count(QStringLiteral("mutedTagsChanged")), notices);
}

QTEST_GUILESS_MAIN(TstStreetviewTagCommands)
#include "tst_streetviewtagcommands.moc"
