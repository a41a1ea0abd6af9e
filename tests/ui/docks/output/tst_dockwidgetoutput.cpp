/*
 * Drives the Output dock through its own buttons, menus and list, and then compares what the
 * project, the list, the undo history and the stored XML say about the result. A test starts with
 * openProject(), whose XML fragment sets which outputs exist before the first action. Questions
 * are answered from m_answers and collected in m_asked, so a test can check the wording of a
 * question as well as that none came up. Tests that swap a global, such as the application
 * services or the working folder, put the former one back before the next test can see it.
 */
#include "dockwidgetoutputtestsupport.h"

// The Output dock's list of outputs: adding, deleting, templates, folders,
// the cloud menu and how the dock looks and answers clicks.
class tst_DockWidgetOutput : public DockWidgetOutputTest
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, while init() and cleanup() run around every
    // test function and, in data-driven tests, around every row.
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    // With no output in the project the hint takes the place of the list, and the buttons that act
    // on an output are hidden instead of merely disabled.
    void emptyProjectShowsTheHint()
    {
        openProject(QString());
        QVERIFY(!m_dock->outputList()->isVisible());
        QVERIFY(m_dock->firstOutputHint()->isVisible());
        QVERIFY(!m_dock->generateButton()->isVisible());
        QVERIFY(!m_dock->deleteButton()->isVisible());
        QVERIFY(!project()->activeOutput());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-empty")).isEmpty());
    }

    // The first output takes the plain folder "output" and the following ones count up, so three
    // additions give output, output-1 and output-2. The number goes to the folder; the file keeps
    // the base name pano with the suffix of its kind.
    void addingGivesEachOutputItsOwnFolder()
    {
        openProject(QString());
        add(m_dock->webAction());
        add(m_dock->transformationAction());
        add(m_dock->animationAction());
        // One entry for each addition, in order: choosing names and making the new output active
        // must not add entries of their own.
        QCOMPARE(history(), (QStringList{"Create Web Output", "Create Transformation Output", "Create Animation Output"}));
        QCOMPARE(outputs().size(), 3);
        QCOMPARE(outputs().at(0)->filename(), QStringLiteral("output/pano.xml"));
        QCOMPARE(outputs().at(0)->html()->filename(), QStringLiteral("output/index.html"));
        QCOMPARE(outputs().at(1)->filename(), QStringLiteral("output-1/pano.png"));
        // A transformation output has an html part too, only switched off, so the part can be read
        // here without a null check.
        QCOMPARE(outputs().at(1)->html()->enabled(), false);
        QCOMPARE(outputs().at(2)->filename(), QStringLiteral("output-2/pano.tiff"));
        QVERIFY(m_dock->outputList()->isVisible());
        QCOMPARE(m_dock->outputList()->count(), 3);
        // The newest output becomes the current row and also the project's active output; the next
        // line holds the two together.
        QCOMPARE(m_dock->outputList()->currentIndex(), 2);
        QCOMPARE(project()->activeOutput().data(), outputs().at(2));
        // An animation output has no skin, package or upload.
        QVERIFY(!m_dock->packageButton()->isVisible());
        QVERIFY(!m_dock->uploadButton()->isVisible());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-animation")).isEmpty());
        // Changing the row alone has to bring back the buttons that the animation output hid, as
        // no other call refreshes them here.
        m_dock->outputList()->setCurrentIndex(0);
        QVERIFY(m_dock->packageButton()->isVisible());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-web")).isEmpty());
        m_dock->outputList()->setCurrentIndex(1);
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-transformation")).isEmpty());
        // The stored XML is checked as well, since the names above were read from the objects in
        // memory.
        QVERIFY(storedXml().contains(QStringLiteral("<filename>output-1/pano.png</filename>")));
    }

    void newOutputBesideAnUsedFolder()
    {
        // The folder output-1 on disk does not matter: only "output" is looked for on disk.
        openProject(QStringLiteral("<thumb><filename>output/pano.png</filename></thumb>"));
        // A real folder of that name, so that a search on disk would skip to output-2 and fail the
        // comparisons below. The name "output" is already taken by the project's own
        // transformation output, which leaves output-1 as the first free one.
        QDir().mkpath(path(QStringLiteral("tour/output-1")));
        add(m_dock->webAction());
        QCOMPARE(outputs().last()->filename(), QStringLiteral("output-1/pano.xml"));
        QCOMPARE(outputs().last()->html()->filename(), QStringLiteral("output-1/index.html"));
    }

    // The create command holds the whole new output, names and first values
    // included: the project its command makes is the one the dock shows, one
    // undo gives back the project before, one redo the output again.
    void creatingIsOneUndoStep_data()
    {
        // The kind is the index into the array of add actions in the test, so the rows and that
        // array must keep the same order.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("web") << 0 << QStringLiteral("Create Web Output");
        QTest::newRow("transformation") << 1 << QStringLiteral("Create Transformation Output");
        QTest::newRow("animation") << 2 << QStringLiteral("Create Animation Output");
    }

    void creatingIsOneUndoStep()
    {
        QFETCH(int, kind);
        QFETCH(QString, undoText);
        // This output already occupies the folder "output", so every kind has to land in output-1
        // and the same check serves all three rows.
        openProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QString before = storedXml();
        QString atCommand;
        // Context object for the connection. It is declared after atCommand and so destroyed
        // before it, which cuts the connection before the string captured by reference goes away.
        QObject listening;
        // indexChanged is emitted as soon as the command is on the stack, so this keeps the
        // project as the command left it. Anything the dock changed afterwards, outside the
        // command, would make this copy differ from the XML read once add() has returned.
        connect(m_controller->undoStack(), &QUndoStack::indexChanged, &listening, [&] { atCommand = storedXml(); });
        QAction *actions[] = {m_dock->webAction(), m_dock->transformationAction(), m_dock->animationAction()};
        add(actions[kind]);
        const QString after = storedXml();
        QCOMPARE(history(), QStringList{undoText});
        QVERIFY(after.contains(QStringLiteral("<filename>output-1/")));
        // Must come before the undo below, because undo and redo emit indexChanged as well and
        // overwrite the captured XML.
        QCOMPARE(atCommand, after);
        m_controller->undoStack()->undo();
        QCOMPARE(storedXml(), before);
        QCOMPARE(m_dock->outputList()->count(), 1);
        m_controller->undoStack()->redo();
        QCOMPARE(storedXml(), after);
        QCOMPARE(m_dock->outputList()->count(), 2);
        QCOMPARE(m_dock->outputList()->itemText(1), QStringLiteral("output-1"));
    }

    void deletingChoosesTheNextOutput_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("activeAfter");
        // Deleting row 2 of a, b, c leaves a and b with nothing at row 2, and the choice goes to
        // a, not to the neighbour b. Deleting row 1 leaves a and c, where c has moved up into row
        // 1 and becomes active.
        QTest::newRow("last makes the first active") << 2 << QStringLiteral("a/pano.xml");
        QTest::newRow("middle makes the former third active") << 1 << QStringLiteral("c/pano.xml");
    }

    void deletingChoosesTheNextOutput()
    {
        QFETCH(int, deleted);
        QFETCH(QString, activeAfter);
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename></htmlcss>"
                                   "<htmlcss><filename>b/pano.xml</filename></htmlcss>"
                                   "<htmlcss><filename>c/pano.xml</filename></htmlcss>"));
        QCOMPARE(m_dock->outputList()->count(), 3);
        // The delete action works on the current row, so the row is chosen first. Choosing it must
        // not be recorded: the history compared below holds the deletion alone.
        m_dock->outputList()->setCurrentIndex(deleted);
        m_dock->deleteOutputAction()->trigger();
        QCOMPARE(history(), QStringList{QStringLiteral("Delete Web Output")});
        QCOMPARE(outputs().size(), 2);
        QVERIFY(m_dock->activeOutput());
        QCOMPARE(m_dock->activeOutput()->filename(), activeAfter);
        // The dock and the project each name an active output; after a deletion both must have
        // moved on to the same object.
        QCOMPARE(project()->activeOutput().data(), m_dock->activeOutput());
        m_controller->undoStack()->undo();
        QCOMPARE(outputs().size(), 3);
        QCOMPARE(m_dock->outputList()->count(), 3);
    }

    // Taking away the last output must bring the dock back to its empty state and leave the
    // project with no active output, not with a pointer to the deleted one.
    void deletingTheOnlyOutputShowsTheHintAgain()
    {
        openProject(QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>"));
        QVERIFY(m_dock->generateButton()->isVisible());
        m_dock->deleteOutputAction()->trigger();
        QCOMPARE(history(), QStringList{QStringLiteral("Delete Transformation Output")});
        QVERIFY(!m_dock->outputList()->isVisible());
        QVERIFY(m_dock->firstOutputHint()->isVisible());
        QVERIFY(!project()->activeOutput());
    }

    // The signal only says that the skin was edited, so the dock has to compare before it records.
    // Without that, choosing the same entry again would leave an undo step that changes nothing.
    void sameSkinRecordsNothing()
    {
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename><skinfile>simple.fhsk</skinfile></htmlcss>"));
        // The skin row reports an edit with the same skin chosen.
        emit m_dock->skinWidget()->outputSkinEdited();
        QVERIFY(history().isEmpty());
    }

    void templates_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("root");
        // The second column is the root element expected in the saved template; it is the output's
        // own element, so the kind can be told from the file.
        QTest::newRow("web") << "<htmlcss><filename>w/pano.xml</filename></htmlcss>" << "htmlcss";
        QTest::newRow("transformation") << "<thumb><filename>t/pano.png</filename></thumb>" << "thumb";
        QTest::newRow("animation") << "<animation><filename>v/pano.tiff</filename></animation>" << "animation";
    }

    void templates()
    {
        QFETCH(QString, output);
        QFETCH(QString, root);
        openProject(output);
        // Three refused names, then a good one; each refusal asks again with the entered text.
        FhTest::TextAnswers names(
            {QStringLiteral("Tour 1"), QStringLiteral("a-b"), QStringLiteral(""), QStringLiteral("Tour_1")});
        m_dock->saveTemplateAction()->trigger();
        QStringList prefilled;
        for (const FhAsker::TextRequest &r : names.requests) {
            QCOMPARE(r.title, QStringLiteral("Template Name"));
            QCOMPARE(r.label, QStringLiteral("Template Name:"));
            prefilled << r.text;
        }
        // Four names are given and three are refused: "Tour 1" for its space, "a-b" for its hyphen
        // and the empty one. "Tour_1" passes, so it adds no message.
        QCOMPARE(m_asked.size(), 3);
        QVERIFY(m_asked.first().text.contains(
            QStringLiteral("You may only use characters 'A-Z', 'a-z', '0-9' and '_'!")));
        // Each request starts with the text refused just before it. The first is empty because
        // nothing was entered yet, the fourth because the third answer was itself empty.
        QCOMPARE(prefilled, (QStringList{QString(), "Tour 1", "a-b", QString()}));
        QFile file(path(QStringLiteral("templates/Tour_1.fht")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(file.readAll()));
        // firstChild() is the root element only if nothing stands before it, so this also expects
        // a template file without an XML declaration.
        QCOMPARE(document.firstChild().nodeName(), root);
        // Closed here because the same path is written again further down.
        file.close();
        QCOMPARE(m_dock->fromTemplateMenu()->actions().size(), 1);

        // Saving again under the same name and answering Yes adds no second entries.
        m_asked.clear();
        m_answers = {FhAsker::Yes};
        names.answers = {QStringLiteral("Tour_1")};
        m_dock->saveTemplateAction()->trigger();
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().text.contains(QStringLiteral("already exists")));
        QCOMPARE(m_dock->fromTemplateMenu()->actions().size(), 1);
        // The template appears in three menus, to create from, to replace with and to delete.
        // Replacing the file must leave one entry in each, not add a second.
        QCOMPARE(m_dock->replaceTemplateMenu()->actions().size(), 1);
        QCOMPARE(m_dock->deleteTemplateMenu()->actions().size(), 1);

        // A new output from the template keeps its file names.
        m_dock->fromTemplateMenu()->actions().first()->trigger();
        QCOMPARE(outputs().size(), 2);
        // Unlike the add actions, which look for a free folder, this leaves two outputs naming the
        // same file.
        QCOMPARE(outputs().at(1)->filename(), outputs().at(0)->filename());
        // Only creating the output counts as an edit of the project; saving the template twice
        // recorded nothing.
        QCOMPARE(history().size(), 1);

        // Deleting the template takes its three entries away.
        m_answers = {FhAsker::Yes};
        m_dock->deleteTemplateMenu()->actions().first()->trigger();
        // Objects released with deleteLater() are destroyed only when their event is delivered,
        // and the test function does not return to the event loop by itself. Destroying a QAction
        // is what takes it out of its menu, so the events are delivered before the menus are
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("templates/Tour_1.fht"))));
        QVERIFY(m_dock->fromTemplateMenu()->actions().isEmpty());
        QVERIFY(m_dock->replaceTemplateMenu()->actions().isEmpty());
        QVERIFY(m_dock->deleteTemplateMenu()->actions().isEmpty());
    }

    // The three outputs lie in tour/out/sub, in the project folder tour itself, and in the folder
    // above it. Only the first may be erased, because the other two contain tour.hlvr directly or
    // further down.
    void eraseKeepsProjectAndHomeFolders()
    {
        const QByteArray oldHome = qgetenv("HOME");
        openProject(QStringLiteral("<thumb><filename>out/sub/pano.png</filename></thumb>"
                                   "<thumb><filename>pano.png</filename></thumb>"
                                   "<thumb><filename>../pano.png</filename></thumb>"));
        // HOME is the scratch folder's home, the project lives elsewhere inside it.
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("tour/out"))));
        QDir().mkpath(path(QStringLiteral("tour/out/sub/tiles")));
        QFile locked(path(QStringLiteral("tour/out/sub/locked.png")));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.close();
        // Done last, since the file is first created through an open for writing.
        QVERIFY(QFile::setPermissions(locked.fileName(), QFile::ReadOwner));

        // A subfolder is erased after one Yes, read-only files included.
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().text.startsWith(QStringLiteral("Do you really want to erase")));
        // Hidden is added because isEmpty() leaves hidden entries out by default, and one left
        // behind would then go unnoticed.
        QVERIFY(QDir(path(QStringLiteral("tour/out/sub"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/tour.hlvr"))));

        // The project folder and its parent are refused without a question.
        for (int index : {1, 2}) {
            // Cleared on each pass so that the comparison sees the message for this row alone. No
            // answer is set up: the refusal is a notice, not a question.
            m_asked.clear();
            m_dock->outputList()->setCurrentIndex(index);
            QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
            QCOMPARE(askedTexts(),
                     QStringList{QStringLiteral("You cannot erase the output directory since it contains the project files!")});
        }
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/tour.hlvr"))));
        qputenv("HOME", oldHome);
    }

    // Without a project file there is no folder that "out" could be relative to, so neither way of
    // erasing may act or even ask.
    void eraseDoesNothingBeforeTheFirstSave()
    {
        openProject(QStringLiteral("<thumb><filename>out/pano.png</filename></thumb>"));
        // As if the project had never been saved; relative output paths
        // would resolve against the working folder, so make that the one
        // holding the output folder.
        project()->setFileName(QString());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path(QStringLiteral("tour"))));
        // Runs on every way out, also when a QVERIFY below returns early, so later tests do not
        // start in this test's folder.
        const auto restore = qScopeGuard([before] { QDir::setCurrent(before); });
        QDir().mkpath(path(QStringLiteral("tour/out")));
        QFile kept(path(QStringLiteral("tour/out/keep.png")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        // One Yes for the button and one for its menu entry. If either did ask, it would be agreed
        // to and keep.png would be gone, so both checks at the end would show it.
        m_answers = {FhAsker::Yes, FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        m_dock->eraseButton()->menu()->actions().first()->trigger(); // keeping the tiles
        QVERIFY(m_asked.isEmpty());
        QVERIFY(QFileInfo::exists(kept.fileName()));
    }

    void eraseOfAMissingFolderAsksAndRefreshes()
    {
        openProject(QStringLiteral("<thumb><filename>out/pano.png</filename></thumb>"));
        QDir().mkpath(path(QStringLiteral("tour/out")));
        QFile output(path(QStringLiteral("tour/out/pano.png")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        output.close();
        // The open button is enabled from what is on disk at the time of this call; it does not
        // follow later changes by itself, which the check after the removal relies on.
        m_dock->setOpenOutputButtonState();
        QVERIFY(m_dock->openButton()->isEnabled());
        // Removed behind the dock's back, which still offers to open it.
        QVERIFY(QDir(path(QStringLiteral("tour/out"))).removeRecursively());
        QVERIFY(m_dock->openButton()->isEnabled());
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral(
                                   "Do you really want to erase the output folders content, including all subdirectories?")});
        // The erase refreshes the open button even though there was nothing to delete. It must not
        // create the missing folder either, as the next line checks.
        QVERIFY(!m_dock->openButton()->isEnabled());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/out"))));
    }

    void choosingAFolderThatIsNotEmptyAsksFirst_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("useIt");
        // Empty in the rows that answer No, where the history has to stay empty.
        QTest::addColumn<QString>("undoText");
        const QString web = QStringLiteral("<htmlcss><filename>w/pano.xml</filename>"
                                           "<html><filename>w/index.html</filename></html></htmlcss>");
        const QString transformation = QStringLiteral("<thumb><filename>w/pano.png</filename></thumb>");
        const QString animation = QStringLiteral("<animation><filename>w/frame.png</filename></animation>");
        QTest::newRow("web, kept") << web << "pano.xml" << false << QString();
        QTest::newRow("web, used") << web << "pano.xml" << true << "Modify Web Output";
        QTest::newRow("transformation, kept") << transformation << "pano.png" << false << QString();
        QTest::newRow("transformation, used") << transformation << "pano.png" << true
                                              << "Modify Transformation Output";
        QTest::newRow("animation, kept") << animation << "frame.png" << false << QString();
        QTest::newRow("animation, used") << animation << "frame.png" << true << "Modify Animation Output";
    }

    void choosingAFolderThatIsNotEmptyAsksFirst()
    {
        QFETCH(QString, output);
        QFETCH(QString, file);
        QFETCH(bool, useIt);
        QFETCH(QString, undoText);
        openProject(output);
        // The folder needs a file that is not an output, since any content at all has to trigger
        // the question.
        QDir().mkpath(path(QStringLiteral("tour/full")));
        QFile other(path(QStringLiteral("tour/full/other.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Stands in for the application services, so that the field's button yields tour/full
        // without a folder dialog for the user to answer.
        FolderChooser chooser(path(QStringLiteral("tour/full")));
        FhApplicationServices *before = FhApplicationServices::instance();
        FhApplicationServices::setInstance(&chooser);
        // The chooser is a local object, so the global pointer must leave it before it is
        // destroyed. The guard is declared later and therefore runs first.
        const auto restore = qScopeGuard([before] { FhApplicationServices::setInstance(before); });
        FhFileLabelEdit *field = m_dock->outputFolderField();
        QVERIFY(field->openButton && field->openButton->isVisible());
        m_answers = {useIt ? FhAsker::Yes : FhAsker::No};
        QTest::mouseClick(field->openButton, Qt::LeftButton);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("The output folder you selected is not empty!\nUse it anyway?")});
        const QString folder = useIt ? QStringLiteral("full") : QStringLiteral("w");
        // Only the folder changes and the file name stays: "w/pano.xml" becomes "full/pano.xml"
        // after Yes and remains "w/pano.xml" after No.
        QCOMPARE(outputs().first()->filename(), folder + QLatin1Char('/') + file);
        QCOMPARE(history(), useIt ? QStringList{undoText} : QStringList());
        // After No the field has to show the old folder again, not the one that was picked. Both
        // sides are absolute paths, so the way the field writes its path does not matter.
        QCOMPARE(QFileInfo(field->absoluteFileName()).absoluteFilePath(), path(QStringLiteral("tour/") + folder));
        if (useIt) {
            m_controller->undoStack()->undo();
            QCOMPARE(outputs().first()->filename(), QStringLiteral("w/") + file);
        }
    }

    void packageDialogFollowsTheNativeSetting_data()
    {
        QTest::addColumn<bool>("native");
        QTest::newRow("platform dialogs") << true;
        QTest::newRow("the program's own dialogs") << false;
    }

    void packageDialogFollowsTheNativeSetting()
    {
        QFETCH(bool, native);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        // Stored before apply() is called, so that the call finds the new value.
        QSettings().setValue(QStringLiteral("general/nativedialogs"), native);
        FhLibrarySettings::apply();
        // Starts with the value that must not come out. If no file dialog were seen, ownDialog
        // would still equal native and the comparison with !native would fail in both rows.
        bool ownDialog = native;
        QString title, proposal;
        // Set up before the click, because a modal dialog keeps the click from returning until it
        // is closed. For the same reason the handler closes whatever window it gets, file dialog
        // or not.
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
                title = dialog->windowTitle();
                proposal = dialog->selectedFiles().value(0);
            }
            modal->close();
        });
        QTest::mouseClick(m_dock->packageButton(), Qt::LeftButton);
        QVERIFY(watcher.fired());
        QCOMPARE(title, QStringLiteral("Save Fernhollow Package File"));
        QCOMPARE(ownDialog, !native);
        // The proposal carries the base name of the project file, tour.hlvr, and not that of the
        // output folder web.
        QCOMPARE(QFileInfo(proposal).fileName(), QStringLiteral("tour.fhpkg"));
        // Cancelled: nothing is built.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web"))));
        QVERIFY(m_asked.isEmpty());
    }

    void cloudStatusMenu_data()
    {
        QTest::addColumn<QString>("linkedAccount"); // empty: the project was never uploaded
        QTest::addColumn<int>("picked");            // 0 disconnect, 1 select the account, -1 none
        QTest::addColumn<QString>("cloudIdAfter");
        QTest::addColumn<QString>("currentAccountAfter");
        QTest::newRow("never uploaded: both entries off") << QString() << -1 << QString() << "acc1";
        QTest::newRow("disconnect") << "acc2" << 0 << QString() << "acc1";
        QTest::newRow("select the linked account") << "acc2" << 1 << "p1" << "acc2";
        // The client below knows only acc1 and acc2. Selecting acc9 therefore finds nothing, keeps
        // acc1 current and leaves the project linked.
        QTest::newRow("linked account unknown to the client") << "acc9" << 1 << "p1" << "acc1";
    }

    void cloudStatusMenu()
    {
        QFETCH(QString, linkedAccount);
        QFETCH(int, picked);
        QFETCH(QString, cloudIdAfter);
        QFETCH(QString, currentAccountAfter);
        FhcloudApi api;
        for (const char *id : {"acc1", "acc2"}) {
            FhcloudAccountSPtr account(new FhcloudAccount);
            account->id = QString::fromLatin1(id);
            api.accounts << account;
        }
        // acc1 is made current because no row links the project to it; a switch to the linked
        // account is then visible as a change to acc2.
        api.setCurrentAccount(api.accounts.first());
        DockWidgetOutput::setCloudApiProvider([&api] { return &api; });
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"),
                    linkedAccount.isEmpty()
                        ? QString()
                        : QStringLiteral("<fhcloudproject><id>p1</id><accountid>%1</accountid></fhcloudproject>")
                              .arg(linkedAccount));
        QLabel *status = m_dock->cloudStatusLabel();
        QVERIFY(status->isVisible());
        QCOMPARE(status->toolTip(), linkedAccount.isEmpty() ? QStringLiteral("This project has not been uploaded yet!")
                                                            : QStringLiteral("This project has been uploaded."));
        const QPoint pos(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, status->mapToGlobal(pos));
        QApplication::sendEvent(status, &event);
        // The event has been delivered when sendEvent() returns, but the menu may be created or
        // shown later, so this polls. The null check comes first because the menu need not exist
        // yet.
        QTRY_VERIFY(m_dock->statusMenu() && m_dock->statusMenu()->isVisible());
        const QList<QAction *> actions = m_dock->statusMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Disconnect from Fernhollow Cloud"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Select Fernhollow Cloud Account"));
        // Both entries depend on whether the project is linked, not on whether the client knows
        // the account, so they are enabled for acc9 too.
        for (QAction *action : actions)
            QCOMPARE(action->isEnabled(), !linkedAccount.isEmpty());
        if (picked >= 0)
            actions.at(picked)->trigger();
        // trigger() runs the action without closing the popup, as a click would, and with -1
        // nothing is triggered at all.
        m_dock->statusMenu()->close();
        QCOMPARE(project()->fhcloudId(), cloudIdAfter);
        QCOMPARE(api.currentAccount->id, currentAccountAfter);
        if (picked == 0) {
            // One undoable edit, and the icon says so at once.
            QCOMPARE(m_controller->undoStack()->count(), 1);
            QCOMPARE(status->toolTip(), QStringLiteral("This project has not been uploaded yet!"));
            m_controller->undoStack()->undo();
            QCOMPARE(project()->fhcloudId(), QStringLiteral("p1"));
            QCOMPARE(status->toolTip(), QStringLiteral("This project has been uploaded."));
        } else {
            // Selecting an account changes the client and not the project, so it must leave
            // nothing to undo.
            QCOMPARE(m_controller->undoStack()->count(), 0);
        }
    }

    void pressInTheDockActivatesItsOutput_data()
    {
        // Controls are given by name because the data function runs before init(), when there is
        // no dock of this row to take pointers from.
        QTest::addColumn<QString>("control");
        QTest::newRow("output list") << "output list";
        QTest::newRow("skin name") << "skin name";
        QTest::newRow("skin editor button") << "skin editor button";
        QTest::newRow("skin configuration button") << "skin configuration button";
        QTest::newRow("generate button") << "generate button";
    }

    void pressInTheDockActivatesItsOutput()
    {
        QFETCH(QString, control);
        openProject(QStringLiteral("<thumb><filename>a/pano.png</filename></thumb>"
                                   "<htmlcss><filename>b/pano.xml</filename></htmlcss>"));
        // Makes the web output current in the dock; it is the second output, so activating the
        // first one by default would be noticed.
        m_dock->outputList()->setCurrentIndex(1);
        const QMap<QString, QWidget *> controls{
            {QStringLiteral("output list"), m_dock->outputList()},
            {QStringLiteral("skin name"), m_dock->skinWidget()->comboBox()->lineEdit()},
            {QStringLiteral("skin editor button"), m_dock->skinWidget()->editorButton()},
            {QStringLiteral("skin configuration button"), m_dock->skinWidget()->configureButton()},
            {QStringLiteral("generate button"), m_dock->generateButton()}};
        // value() gives null for a name missing from the map, which the next check turns into a
        // clear failure.
        QWidget *pressed = controls.value(control);
        QVERIFY(pressed);
        QVERIFY(pressed->isVisible());
        // Another panel took the project's active output away.
        project()->setActiveOutput(nullptr, false);
        QTest::mousePress(pressed, Qt::LeftButton);
        // Let go outside, so a button is pressed but not clicked.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-20, -20));
        // The press alone has to make the dock's current output active again. It is neither an
        // edit nor the start of a run, hence no history entry and no question.
        QCOMPARE(project()->activeOutput().data(), outputs().at(1));
        QCOMPARE(m_dock->activeOutput(), outputs().at(1));
        QVERIFY(history().isEmpty());
        QVERIFY(m_asked.isEmpty());
    }

    void iconSizesFollowTheSmallIconsSetting_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("menus");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("small icons") << true << 20 << 16 << 24 << 30;
        QTest::newRow("normal icons") << false << 28 << 22 << 32 << 60;
    }

    void iconSizesFollowTheSmallIconsSetting()
    {
        QFETCH(bool, small);
        QFETCH(int, list);
        QFETCH(int, menus);
        QFETCH(int, actions);
        QFETCH(int, rowHeight);
        // In place only while the project opens: the former services are back before the first
        // size is compared, so the sizes must have been taken during opening.
        IconServices services(small);
        FhApplicationServices *before = FhApplicationServices::instance();
        FhApplicationServices::setInstance(&services);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        FhApplicationServices::setInstance(before);
        QCOMPARE(m_dock->outputList()->iconSize(), QSize(list, list));
        for (QPushButton *button : {m_dock->addButton(), m_dock->deleteButton(), m_dock->templateButton()})
            QCOMPARE(button->iconSize(), QSize(menus, menus));
        // The list type is spelled out so that the accessors may return different button classes;
        // a plain braced list needs one common type.
        for (QAbstractButton *button :
             std::initializer_list<QAbstractButton *>{m_dock->generateButton(), m_dock->openButton(),
                                                      m_dock->packageButton(), m_dock->uploadButton(),
                                                      m_dock->liveUpdateButton()})
            QCOMPARE(button->iconSize(), QSize(actions, actions));
        QCOMPARE(m_dock->generateButton()->parentWidget()->minimumHeight(), rowHeight);
        QVERIFY(!FhTest::saveScreenshot(m_dock, small ? QStringLiteral("output-dock-small-icons")
                                                      : QStringLiteral("output-dock-normal-icons"))
                     .isEmpty());
    }
};

// Supplies main(). The moc file is included after it because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(tst_DockWidgetOutput)
#include "tst_dockwidgetoutput.moc"
