// The shortcut registry and the program's default table: lookups, overrides
// and their storage, the scope rule of conflicts.

#include "fhdefaultshortcuts.h"
#include "fhglobalshortcuts.h"
#include "uitestsupport.h"

#include <QSettings>
#include <QTest>

// Checks the shortcut registry, above all with the table that registerDefaultShortcuts() fills it
// with. Each test builds its own registry; where stored overrides matter, loadSettings() is called
// before the registration, and the stored values then show up in the registered shortcuts. Two
// kinds of record run through the checks: sequence actions, looked up with sequenceOf(), and
// single-key actions, looked up with keyOf(), and conflicts are searched across both. Registries
// share state through the "general/shortcuts" map in QSettings, which is why the settings are
// emptied before each test.
class TstFhGlobalShortcuts : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row as well as each plain test function. Overrides left by one row
    // would otherwise be read by the next registry that loads the settings.
    void init() { m_settings.clear(); }

    void defaultTable()
    {
        FhGlobalShortcuts registry;
        registry.loadSettings();
        registerDefaultShortcuts(registry);
        const QList<FhShortcut *> all = registry.entries();
        // 72 main menu, 3 viewer and 87 skin editor entries add up to the 162, so the prefix
        // counts below also show that no id falls outside the three groups.
        QCOMPARE(all.size(), 162);
        int main = 0, viewer = 0, skin = 0, keyActions = 0, withoutDefault = 0;
        for (const FhShortcut *record : all) {
            main += record->id.startsWith(QLatin1String("Main_"));
            viewer += record->id.startsWith(QLatin1String("Viewer_"));
            skin += record->id.startsWith(QLatin1String("SkinEditor_"));
            keyActions += record->kind == FhShortcut::KeyAction;
            // Single-key actions are left out, as their default is a key code in defaultKey and
            // not a sequence.
            withoutDefault += record->kind == FhShortcut::SequenceAction && record->defaultSequence.isEmpty();
            // No stored settings: every action starts at its default.
            QCOMPARE(record->sequence, record->defaultSequence);
            QCOMPARE(record->key, record->defaultKey);
        }
        QCOMPARE(main, 72);
        QCOMPARE(viewer, 3);
        QCOMPARE(skin, 87);
        QCOMPARE(keyActions, 3);
        // 78 in the table, and the scroll area's "Ctrl+R" given up.
        QCOMPARE(withoutDefault, 79);
        // Qt fires neither of two actions of one window that share a key.
        QMap<QString, QString> holder;
        for (const FhShortcut *record : all) {
            // The scope is part of the map key, so the same keys may serve once per scope:
            // "Main/Viewer|Ctrl+N" belongs to Main_NewProject alone.
            const QString key = record->scope + QLatin1Char('|') + record->keyText();
            if (record->keyText().isEmpty())
                continue;
            QVERIFY2(!holder.contains(key), qPrintable(record->id + " and " + holder.value(key) + " share " +
                                                       record->keyText()));
            holder.insert(key, record->id);
        }
        // "Viewer" comes before "Skin Editor", so the order is not alphabetical. The same holds
        // for the entries: Main_NewProject is first although Main_AddPanorama would sort before
        // it.
        QCOMPARE(registry.categories(), (QStringList{"Main Menu", "Viewer", "Skin Editor"}));
        QCOMPARE(all.first()->id, QStringLiteral("Main_NewProject"));
        QCOMPARE(all.last()->id, QStringLiteral("SkinEditor_Sound"));
        QCOMPARE(registry.entriesOfCategory("Viewer").size(), 3);
    }

    // Stored user shortcuts are keyed by these ids; their defaults and titles
    // stay what they were when the main menu's keys had a table of their own.
    void mainMenuDefaults_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("defaultKey");
        QTest::addColumn<QString>("title");
        // Each row holds the id, the default keys in portable text and the title; an empty second
        // column means no default. The 72 rows match the number of Main_ ids counted in
        // defaultTable(), so an added main menu action changes that count as well as this list.
        const char *rows[][3] = {
            {"Main_NewProject", "Ctrl+N", "New Project"},
            {"Main_OpenProject", "Ctrl+O", "Open Project"},
            {"Main_SaveProject", "Ctrl+S", "Save Project"},
            {"Main_SaveProjectAs", "Ctrl+Shift+S", "Save Project As"},
            {"Main_SaveProjectAssets", "", "Save Project with Assets"},
            {"Main_AddPanorama", "Ctrl+Shift+A", "Add Panorama(s)"},
            {"Main_AddProject", "", "Add Project"},
            {"Main_CloseWindow", "Ctrl+W", "Close Window"},
            {"Main_SaveDefault", "", "Save as Default"},
            {"Main_ResetDefault", "", "Reset Default"},
            {"Main_SaveDroplet", "", "Save as Droplet"},
            {"Main_ImportPanotour", "", "Import Panotour Pro Project"},
            {"Main_Settings", "", "Settings"},
            {"Main_Help", "", "Help"},
            {"Main_VideoTutorials", "", "Video Tutorials"},
            {"Main_Updates", "", "Check for Updates"},
            {"Main_SupportPackage", "", "Create Support Package"},
            {"Main_ExitApplication", "Ctrl+Q", "Exit the Application"},
            {"Main_GoDefaultView", "Ctrl+Shift+U", "Go to Default View"},
            {"Main_SetDefaultView", "Ctrl+U", "Set Default View"},
            {"Main_UpdateImage", "", "Update Image"},
            {"Main_ReloadImage", "", "Reload Image"},
            {"Main_GenerateOutput", "Ctrl+Alt+G", "Generate Output"},
            {"Main_SkinEditor", "Ctrl+K", "Skin Editor"},
            {"Main_SkinEditorOutput", "Ctrl+Alt+K", "Skin Editor (Current Output)"},
            {"Main_QuickShare", "", "Quick Share"},
            {"Main_WebServer", "", "Web Server"},
            {"Main_NextPano", "Ctrl+]", "Next Panorama"},
            {"Main_PreviousPano", "Ctrl+[", "Previous Panorama"},
            {"Main_MasterNode", "", "Edit Master Node"},
            {"Main_LinkSequential", "", "Link Sequential"},
            {"Main_LinkClosest", "", "Link Closest"},
            {"Main_LinkFromCurrent", "", "Link From Current Node"},
            {"Main_LinkComplete", "", "Link Complete"},
            {"Main_RemoveLinks", "", "Remove All Links"},
            {"Main_HidePanels", "Ctrl+Tab", "Hide Panels"},
            {"Main_AnimationPlayPause", "Space", "Play/Pause Animation"},
            {"Main_AnimationBegin", "PgUp", "Begin Animation"},
            {"Main_AnimationEnd", "PgDown", "End Animation"},
            {"Main_AnimationRepeatCurrent", "", "Animation Repeat Current Clip"},
            {"Main_AnimationRepeatAll", "", "Animation Repeat All Clips"},
            {"Main_AnimationRepeatOff", "", "Animation Repeat Off"},
            {"Main_AnimationMute", "Ctrl+M", "Animation Mute"},
            {"Main_AnimationToggleProjections", "", "Animation Toggle Projections Track"},
            {"Main_AnimationToggleAdditional", "", "Animation Toggle Additional Tracks"},
            {"Main_CloudBrowser", "", "Cloud Browser"},
            {"Main_CloudDashboard", "", "Cloud Dashboard"},
            {"Main_CloudLogin", "", "Cloud Login"},
            {"Main_CloudLogout", "", "Cloud Logout"},
            {"Main_TourBrowser", "Shift+Alt+T", "Tour Browser"},
            {"Main_Properties", "Shift+Alt+P", "Properties"},
            {"Main_ListView", "Shift+Alt+L", "List View"},
            {"Main_ViewerSettings", "Shift+Alt+S", "Viewer Settings"},
            {"Main_TourMap", "Shift+Alt+M", "Tour Map"},
            {"Main_Animation", "", "Animation"},
            {"Main_Input", "Shift+Alt+I", "Input"},
            {"Main_Output", "Shift+Alt+O", "Output"},
            {"Main_StreetView", "Shift+Alt+G", "Google Street View"},
            {"Main_History", "Shift+Alt+H", "History"},
            {"Main_Overview", "Shift+Alt+V", "Overview"},
            {"Main_ElementPanorama", "X", "Element Panorama"},
            {"Main_ElementPatches", "A", "Element Patches"},
            {"Main_ElementPointHotspots", "P", "Element Point Hotspots"},
            {"Main_ElementPolyHotspots", "O", "Element Polygon Hotspots"},
            {"Main_ElementSounds", "S", "Element Sounds"},
            {"Main_ElementImages", "I", "Element Images"},
            {"Main_ElementVideos", "V", "Element Videos"},
            {"Main_ElementWebElements", "W", "Element Web Elements"},
            {"Main_ElementLensFlare", "F", "Element Lens Flare"},
            {"Main_WindowStateStandard", "Alt+1", "Window State Standard"},
            {"Main_WindowStateSave", "", "Window State Save"},
            {"Main_WindowStateDelete", "", "Window State Delete"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]);
    }

    void mainMenuDefaults()
    {
        QFETCH(QString, id);
        QFETCH(QString, defaultKey);
        QFETCH(QString, title);
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        const FhShortcut *record = registry.entry(id);
        QVERIFY(record);
        QCOMPARE(record->category, QStringLiteral("Main Menu"));
        QCOMPARE(record->scope, QStringLiteral("Main/Viewer"));
        QCOMPARE(record->title, title);
        QCOMPARE(record->kind, int(FhShortcut::SequenceAction));
        // Portable text keeps the English key names, so the table reads the same whatever the
        // platform or language. An empty string gives an empty sequence, which stands for no
        // default.
        QCOMPARE(record->defaultSequence, QKeySequence(defaultKey, QKeySequence::PortableText));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("key");
        QTest::newRow("text-default") << "Main_SaveProjectAs" << "Ctrl+Shift+S" << 0;
        QTest::newRow("key-code-default") << "Main_AnimationBegin" << "PgUp" << 0;
        QTest::newRow("bare-letter-default") << "Main_ElementPatches" << "A" << 0;
        // The first plus joins, the second is the key itself, so the text must come back with
        // both.
        QTest::newRow("plus-key") << "SkinEditor_ZoomIn" << "Ctrl++" << 0;
        QTest::newRow("no-default") << "Main_Help" << "" << 0;
        // A single-key action answers through keyOf() and leaves its sequence empty; the sequence
        // actions in these rows do the reverse, with 0 as the key.
        QTest::newRow("single-key-action") << "Viewer_Level" << "" << int(Qt::Key_L);
        QTest::newRow("scroll-area-has-none") << "SkinEditor_ElementScrollArea" << "" << 0;
        // This entry and the scroll area above share a scope, so one of them has to do without
        // Ctrl+R; the two rows pin down which.
        QTest::newRow("rectangle-keeps-ctrl-r") << "SkinEditor_ElementRectangle" << "Ctrl+R" << 0;
        // An unknown id is not an error: the sequence is empty, the key is 0 and entry() gives
        // null. The first two answers are the same as for Main_Help, so only entry() can tell the
        // cases apart.
        QTest::newRow("unknown-id") << "Main_Nothing" << "" << 0;
    }
    void lookups()
    {
        QFETCH(QString, id);
        QFETCH(QString, sequence);
        QFETCH(int, key);
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        QCOMPARE(registry.sequenceOf(id).toString(QKeySequence::PortableText), sequence);
        QCOMPARE(registry.keyOf(id), key);
        QCOMPARE(registry.entry(id) == nullptr, id == QLatin1String("Main_Nothing"));
    }

    // No two actions of one scope share a default key: Qt finds such a
    // shortcut ambiguous and neither fires.
    void defaultsAreUnambiguousPerScope()
    {
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        for (FhShortcut *record : registry.entries()) {
            FhShortcut *other = nullptr;
            // The record itself is passed along to be left out of the search; otherwise a shortcut
            // would be found as the holder of its own keys. The kind decides which of its two
            // values is searched for.
            const bool taken = record->kind == FhShortcut::KeyAction
                                   ? registry.isKeyTaken(record->key, record, &other)
                                   : registry.isSequenceTaken(record->sequence, record, &other);
            QVERIFY2(!taken, qPrintable(record->id + " shares its key with " + (other ? other->id : QString())));
        }
    }

    void conflicts_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("holder");
        QTest::newRow("other-scope-is-free") << "SkinEditor_NewFile" << "Ctrl+N" << "";
        QTest::newRow("same-scope-taken") << "Main_OpenProject" << "Ctrl+N" << "Main_NewProject";
        // The edited record is ignored in the search, so setting a shortcut to what it already is
        // raises no conflict.
        QTest::newRow("own-key-is-free") << "Main_NewProject" << "Ctrl+N" << "";
        // Viewer_SetNorth is a single-key action on N. A sequence of the one key N must still find
        // it, so the search has to compare across both kinds.
        QTest::newRow("sequence-against-single-key") << "Main_SaveProject" << "N" << "Viewer_SetNorth";
        // Many actions in this scope have no keys; an empty sequence must not match them, or
        // clearing a shortcut would be reported as a conflict.
        QTest::newRow("empty-never-conflicts") << "Main_Help" << "" << "";
        QTest::newRow("skin-scope") << "SkinEditor_ElementScrollArea" << "Ctrl+R" << "SkinEditor_ElementRectangle";
        // N and Ctrl+N are both taken in this scope, yet Ctrl+Shift+N is free: the whole
        // combination has to match.
        QTest::newRow("modifiers-matter") << "Main_Help" << "Ctrl+Shift+N" << "";
    }
    void conflicts()
    {
        QFETCH(QString, edited);
        QFETCH(QString, sequence);
        QFETCH(QString, holder);
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        FhShortcut *other = nullptr;
        const bool taken = registry.isSequenceTaken(QKeySequence(sequence), registry.entry(edited), &other);
        QCOMPARE(taken, !holder.isEmpty());
        QCOMPARE(other ? other->id : QString(), holder);
    }

    void singleKeyConflictsWithSequenceAction()
    {
        FhGlobalShortcuts registry;
        registerDefaultShortcuts(registry);
        FhShortcut *other = nullptr;
        // The reverse of the "sequence-against-single-key" row: P is the one-key sequence of a
        // main menu action. Q below is free because Main_ExitApplication holds it together with
        // Ctrl, not alone.
        QVERIFY(registry.isKeyTaken(Qt::Key_P, registry.entry("Viewer_Level"), &other));
        QCOMPARE(other->id, QStringLiteral("Main_ElementPointHotspots"));
        QVERIFY(!registry.isKeyTaken(Qt::Key_Q, registry.entry("Viewer_Level"), &other));
    }

    void conflictNamesTheFirstIdInOrder()
    {
        FhGlobalShortcuts registry;
        // b_second is registered before a_first, so the expected answer shows that the holder is
        // chosen in id order and not in the order of registration.
        registry.addShortcut("b_second", QKeySequence("Ctrl+J"), "B", "C", "S");
        registry.addShortcut("a_first", QKeySequence("Ctrl+J"), "A", "C", "S");
        registry.addShortcut("c_edited", QKeySequence(), "E", "C", "S");
        registry.addShortcut("d_elsewhere", QKeySequence("Ctrl+J"), "D", "C", "T");
        FhShortcut *other = nullptr;
        QVERIFY(registry.isSequenceTaken(QKeySequence("Ctrl+J"), registry.entry("c_edited"), &other));
        QCOMPARE(other->id, QStringLiteral("a_first"));
    }

    void overridesSurviveARestart()
    {
        {
            // The block ends the first registry before the settings are read, so its destructor
            // has run and the second registry starts as after a restart.
            FhGlobalShortcuts registry;
            registry.loadSettings();
            registerDefaultShortcuts(registry);
            // Being set is what makes an override, not being different: Ctrl+N equals the default,
            // but the entry is stored and stays until restoreDefault() removes it.
            registry.setSequence("Main_NewProject", QKeySequence("Ctrl+N")); // the default, set by hand
            registry.setSequence("Main_SaveProject", QKeySequence());        // no shortcut at all
            registry.setSequence("Main_Help", QKeySequence("F1"));
            registry.setKey("Viewer_Level", Qt::Key_J);
        } // the registry writes its overrides as it goes
        const QVariantMap stored = QSettings().value("general/shortcuts").toMap();
        // A QVariantMap keeps its keys sorted, so the list is alphabetical and not in the order of
        // the edits. Sequence and single-key overrides share the one map.
        QCOMPARE(stored.keys(), (QStringList{"Main_Help", "Main_NewProject", "Main_SaveProject", "Viewer_Level"}));

        FhGlobalShortcuts registry;
        registry.loadSettings();
        registerDefaultShortcuts(registry);
        QCOMPARE(registry.sequenceOf("Main_NewProject"), QKeySequence("Ctrl+N"));
        QVERIFY(registry.overrides().contains("Main_NewProject"));
        // A stored empty sequence means no shortcut. It must not be taken for a missing entry,
        // which would bring back Ctrl+S.
        QVERIFY(registry.sequenceOf("Main_SaveProject").isEmpty());
        QCOMPARE(registry.sequenceOf("Main_Help"), QKeySequence("F1"));
        QCOMPARE(registry.keyOf("Viewer_Level"), int(Qt::Key_J));

        registry.restoreDefault("Main_NewProject");
        QVERIFY(!registry.overrides().contains("Main_NewProject"));
        registry.restoreAllDefaults();
        QVERIFY(registry.overrides().isEmpty());
        QCOMPARE(registry.sequenceOf("Main_SaveProject"), QKeySequence("Ctrl+S"));
        QCOMPARE(registry.keyOf("Viewer_Level"), int(Qt::Key_L));
    }

    void exitWithoutEditsWritesAnEmptyMap()
    {
        {
            FhGlobalShortcuts registry;
            registry.loadSettings();
            registerDefaultShortcuts(registry);
        }
        QSettings settings;
        // toMap() on a missing key also gives an empty map, so contains() is what proves that the
        // registry wrote something on its way out.
        QVERIFY(settings.contains("general/shortcuts"));
        QVERIFY(settings.value("general/shortcuts").toMap().isEmpty());
    }

    void storedValuesOfOtherTypes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        // Main_Help has no default, so keys found there come from the stored value. Text is parsed
        // as a sequence, and text that cannot be parsed leaves the action without keys.
        QTest::newRow("text-converts") << QVariant(QStringLiteral("Ctrl+J")) << "Ctrl+J";
        QTest::newRow("garbage-gives-none") << QVariant(QStringLiteral("Ctrl+Nothing+Else")) << "";
        QTest::newRow("sequence-as-is") << QVariant::fromValue(QKeySequence("Alt+F3")) << "Alt+F3";
    }
    void storedValuesOfOtherTypes()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QSettings().setValue("general/shortcuts", QVariantMap{{"Main_Help", stored}});
        FhGlobalShortcuts registry;
        registry.loadSettings();
        registerDefaultShortcuts(registry);
        QCOMPARE(registry.sequenceOf("Main_Help").toString(QKeySequence::PortableText), expected);
    }

    // The preferences dialog's Cancel: edits since the last save are dropped.
    void reloadDropsUnsavedEdits()
    {
        QSettings().setValue("general/shortcuts", QVariantMap{{"Main_Help", QKeySequence("F1")}});
        FhGlobalShortcuts registry;
        registry.loadSettings();
        registerDefaultShortcuts(registry);
        registry.setSequence("Main_Help", QKeySequence("F2"));
        registry.setSequence("Main_OpenProject", QKeySequence("Ctrl+Shift+O"));
        registry.setKey("Viewer_SetNorth", Qt::Key_M);
        // The edits are undone in two ways: Main_Help goes back to the stored F1, while the two
        // actions without a stored entry fall back to their defaults, Ctrl+O and N.
        registry.reloadFromSettings();
        QCOMPARE(registry.sequenceOf("Main_Help"), QKeySequence("F1"));
        QCOMPARE(registry.sequenceOf("Main_OpenProject"), QKeySequence("Ctrl+O"));
        QCOMPARE(registry.keyOf("Viewer_SetNorth"), int(Qt::Key_N));
        // The dropped edits must leave no entry here, or they would still count as overrides
        // although their values are back at the defaults.
        QCOMPARE(registry.overrides().keys(), QStringList{"Main_Help"});
    }

private:
    FhTest::IsolatedSettings m_settings;
};

QTEST_MAIN(TstFhGlobalShortcuts)
#include "tst_fhglobalshortcuts.moc"
