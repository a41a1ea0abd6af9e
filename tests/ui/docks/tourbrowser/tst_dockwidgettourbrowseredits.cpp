/*
 * Drives the tour browser dock of a real main window with mouse events, drag and drop events and
 * context menus, then checks the project's nodes and tags and the texts on the undo stack. Each
 * test builds its own window with makeWindow(), whose nodes are titled n0, n1 and so on, and
 * reaches the tiles through the dock's thumbnail view. Drags and menus block their caller in a
 * nested event loop, so the code that inspects and ends them is queued beforehand, with a zero
 * timer or a modal watcher. Scripted answers and recorded questions pass through globals such as
 * g_answers, g_typed and g_asked, so an answer has to be queued before the action that asks for
 * it.
 */
#include "tourbrowsertestsupport.h"

// Edits of the tour through the tour browser: drags, drops, its context
// menu and its tags.
class TestDockWidgetTourBrowserEdits : public TourBrowserTest
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and once more for each row of a
    // _data function, so no row sees the window or undo stack of the row before.
    void init();
    void cleanup();
    void dragFormats();
    void tileDragRearranges_data();
    void tileDragRearranges();
    void tagChipsDropOnTiles_data();
    void tagChipsDropOnTiles();
    void tagChipDragIsUtf8();
    void fileDrops_data();
    void fileDrops();
    void addressesAreLeftOutOfNewNodes_data();
    void addressesAreLeftOutOfNewNodes();
    void contextMenuRemovesSelection();
    void contextMenuChangesInputType();
    void contextMenuNewTagIsCleaned_data();
    void contextMenuNewTagIsCleaned();
    void contextMenuStartNodeAndTagRows();
    void unansweredTagPromptAddsNothing();
    void stampAllTagsVisibleNodesInOneStep();
    void stampMenuListsTagsInOrder();
};

// Settings and the question lists outlive a single test. Without the reset, a leftover answer
// could be taken by a later test's question, and checks on the size of g_asked would count old
// entries.
void TestDockWidgetTourBrowserEdits::init()
{
    QSettings().clear();
    g_asked.clear();
    g_answers.clear();
}

// The list holds guarded pointers, so a window that is already gone reads as null and deleting it
// does nothing. The wait comes last so that pool work started by a window has ended before the
// next test begins.
void TestDockWidgetTourBrowserEdits::cleanup()
{
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
    QThreadPool::globalInstance()->waitForDone();
}

// Checks what a dragged tile offers: the single node's id and an XML description of it, and for a
// larger selection a list of ids. The tags are non-ASCII so that a wrong encoding would show up.
void TestDockWidgetTourBrowserEdits::dragFormats()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(1), {QStringLiteral("Küche"), QStringLiteral("κουζίνα")});
    QMimeData captured;
    auto drag = [&](PanoThumbnail *tile) {
        // The drop lands nowhere; the data is read while the drag runs.
        QTimer::singleShot(0, [&]() {
            // The QDrag is a child of the tile that started it and lives only for the drag, so its
            // formats are copied into captured before the release below ends the drag.
            for (QDrag *d : tile->findChildren<QDrag *>())
                for (const QString &f : d->mimeData()->formats())
                    captured.setData(f, d->mimeData()->data(f));
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        });
        // The move of 30 pixels is what starts the drag. The call returns only after the queued
        // release, so captured is filled by the time the lambda ends.
        QTest::mousePress(tile, Qt::LeftButton, {}, previewCentre(tile));
        QTest::mouseMove(tile, previewCentre(tile) + QPoint(30, 0));
    };
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    // A plain click leaves just this tile selected, which is the case where the payload describes
    // one node and halvora/nodes must be missing.
    QTest::mouseClick(tile, Qt::LeftButton, {}, previewCentre(tile));
    drag(tile);
    QCOMPARE(captured.formats().contains("halvora/node"), true);
    // nodeId() has no braces while the payload does, so they are added here. The nodeId attribute
    // of the XML below uses the same braced form.
    QCOMPARE(QString::fromUtf8(captured.data("halvora/node")), QLatin1Char('{') + p->nodeAt(1)->nodeId() + QLatin1Char('}'));
    QVERIFY(!captured.formats().contains("halvora/nodes"));
    QDomDocument doc;
    QVERIFY(doc.setContent(captured.data("halvora/node_details")));
    QCOMPARE(doc.doctype().name(), QStringLiteral("node"));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.attribute("nodeId"), QLatin1Char('{') + p->nodeAt(1)->nodeId() + QLatin1Char('}'));
    QStringList children;
    // Tag elements are recorded by their text and other elements by their name. One list
    // comparison then covers the fixed fields, their order and the two user tags at the end.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << (e.tagName() == QLatin1String("tag") ? e.text() : e.tagName());
    QCOMPARE(children, (QStringList{"title", "description", "author", "datetime", "copyright", "source", "information",
                                    "comment", "latitude", "longitude", "Küche", "κουζίνα"}));

    // Three selected: the braced ids in node order.
    for (int i : {0, 3}) {
        // The Ctrl clicks extend the selection in the order 1, 0, 3. The expected ids are in the
        // order 0, 1, 3, so a list built in click order would fail.
        PanoThumbnail *t = view->visibleThumbnails.at(i);
        QTest::mouseClick(t, Qt::LeftButton, Qt::ControlModifier, previewCentre(t));
    }
    // Without this, formats from the first drag would stay in captured and could hide one that the
    // second drag fails to offer.
    captured.clear();
    drag(tile);
    QStringList ids;
    for (int i : {0, 1, 3})
        ids << QLatin1Char('{') + p->nodeAt(i)->nodeId() + QLatin1Char('}');
    QCOMPARE(QString::fromUtf8(captured.data("halvora/nodes")), ids.join(QLatin1Char('|')));
}

// The column mark is the dropSide value expected on the target while the drag hovers: 1 for the
// first half of a horizontal tile, 3 for its second half and 2 for the second half of a vertical
// one.
void TestDockWidgetTourBrowserEdits::tileDragRearranges_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("onto");
    QTest::addColumn<bool>("secondHalf");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("mark");
    QTest::newRow("horizontal, before") << int(Qt::Horizontal) << 3 << 1 << false
                                        << QStringList{"n0", "n3", "n1", "n2", "n4"} << 1;
    // Dropping n0 on the second half of n2 puts it behind n2. Its old place at the front closes
    // up, so n0 ends at index 2 and not 3.
    QTest::newRow("horizontal, after") << int(Qt::Horizontal) << 0 << 2 << true
                                       << QStringList{"n1", "n2", "n0", "n3", "n4"} << 3;
    QTest::newRow("vertical, after") << int(Qt::Vertical) << 4 << 0 << true
                                     << QStringList{"n0", "n4", "n1", "n2", "n3"} << 2;
}

// Drags one tile onto half of another with real mouse events, then checks the drop mark, the new
// order, the undo step and the way back.
void TestDockWidgetTourBrowserEdits::tileDragRearranges()
{
    QFETCH(int, orientation);
    QFETCH(int, dragged);
    QFETCH(int, onto);
    QFETCH(bool, secondHalf);
    QFETCH(QStringList, order);
    QFETCH(int, mark);
    DlgPanoMainWindow *w = makeWindow(5);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    if (orientation == Qt::Vertical) {
        // A tall floating dock shows the vertical grid.
        DockWidgetTourBrowser *dock = browser(w);
        dock->setFloating(true);
        dock->resize(300, 1400);
        // The orientation follows from the dock's new shape and need not change within resize(),
        // so it is polled. Tile geometry is read only after the layout has settled.
        QTRY_COMPARE(view->orientation, Qt::Vertical);
        settle();
    } else {
        // The view is given its size directly here, and doLayout() is called at once so that the
        // geometry read below belongs to that size.
        view->setOrientation(Qt::Horizontal);
        view->resize(6 * 120, 89 + view->horizontalScrollBar()->sizeHint().height());
        view->doLayout();
    }
    PanoThumbnail *source = view->visibleThumbnails.at(dragged);
    PanoThumbnail *target = view->visibleThumbnails.at(onto);
    const QRect g = target->geometry();
    // The point lies a quarter or three quarters along the direction of the layout, well clear of
    // the middle where the side changes. A tile 120 pixels wide would be hit at x 30 or x 90.
    const QPoint local = orientation == Qt::Horizontal
        ? QPoint(secondHalf ? g.width() * 3 / 4 : g.width() / 4, g.height() / 2)
        : QPoint(g.width() / 2, secondHalf ? g.height() * 3 / 4 : g.height() / 4);
    // No row expects -1, so the comparison also fails if the drag never started and the timer did
    // not run in time.
    int markSeen = -1;
    QTimer::singleShot(0, [&]() {
        QWindow *window = w->windowHandle();
        const QPoint at = target->mapTo(w, local);
        // The first move brings the drag over the tile 3 pixels short of the goal, and the second
        // reaches the point itself. The mark is read before the release, because it describes a
        // drag still hovering.
        QTest::mouseMove(window, at - QPoint(3, 0));
        QTest::mouseMove(window, at);
        markSeen = target->dropSide;
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    });
    QTest::mousePress(source, Qt::LeftButton, {}, previewCentre(source));
    QTest::mouseMove(source, previewCentre(source) + QPoint(0, 30));
    QCOMPARE(markSeen, mark);
    QCOMPARE(titles(p), order);
    // The dragged node was not selected: it was made current first, then moved.
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n%1").arg(dragged));
    // Making the dragged node current adds no undo step of its own, so a single undo takes back
    // the whole gesture.
    QCOMPARE(w->dockController()->undoStack()->count(), 1);
    QCOMPARE(w->dockController()->undoStack()->text(0), QStringLiteral("Rearrange Node"));
    // The project has its new order as soon as the drop returns. The tiles are compared only after
    // the view has had time to follow.
    settle();
    QCOMPARE(tileTitles(view->allThumbnails), order);
    w->dockController()->undoStack()->undo();
    QCOMPARE(titles(p), (QStringList{"n0", "n1", "n2", "n3", "n4"}));
}

// Accepting a drop and changing the node are separate results: a tag the node already has is
// accepted but alters nothing, while a drop on the title or an automatic tag's key is refused.
void TestDockWidgetTourBrowserEdits::tagChipsDropOnTiles_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("onTitle");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("umlaut") << QStringLiteral("Küche").toUtf8() << false << true << QStringList{"old", "Küche"};
    QTest::newRow("greek") << QStringLiteral("κουζίνα").toUtf8() << false << true << QStringList{"old", "κουζίνα"};
    QTest::newRow("already there") << QByteArray("old") << false << true << QStringList{"old"};
    QTest::newRow("on the title") << QByteArray("new") << true << false << QStringList{"old"};
    QTest::newRow("automatic tag key") << QByteArray("#hasGps") << false << false << QStringList{"old"};
}

// Sends the drag events straight to the tile, without a real drag, so that each row can choose the
// exact bytes of the payload.
void TestDockWidgetTourBrowserEdits::tagChipsDropOnTiles()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, onTitle);
    QFETCH(bool, accepted);
    QFETCH(QStringList, tags);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(2), {QStringLiteral("old")});
    PanoThumbnail *tile = view->visibleThumbnails.at(2);
    // The title sits at the bottom of the tile, so 5 pixels above the lower edge misses the
    // picture.
    const QPoint at = onTitle ? QPoint(tile->width() / 2, tile->height() - 5) : previewCentre(tile);
    QMimeData mime;
    mime.setData(QString::fromLatin1(FhTagLabel::mimeFormat), payload);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tile, &enter);
    // The tile accepts the enter event in each row, even where the drop is refused later, so the
    // decision on position and tag is made at the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tile, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    QCOMPARE(p->nodeAt(2)->tags(), tags);
    const QUndoStack *stack = w->dockController()->undoStack();
    // Two tags mean that one was added to "old", which must leave exactly one undo step. With one
    // tag nothing changed and the stack must stay empty.
    QCOMPARE(undoTexts(stack), tags.size() == 2 ? QStringList{"Modify Tags"} : QStringList());
}

void TestDockWidgetTourBrowserEdits::tagChipDragIsUtf8()
{
    // A real chip dragged onto a real tile: the text crosses as UTF-8, an
    // automatic tag's chip carries its key and the tile refuses it.
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    struct Case { QString text; FhTagLabel::TagType type; QStringList tags; };
    // The cases run in turn on the same node and build on each other: the first adds one tag, the
    // second makes it two, and the third must leave those two as they are. Their order therefore
    // matters.
    const QList<Case> cases{{QStringLiteral("Küche"), FhTagLabel::TagTypeTag, {QStringLiteral("Küche")}},
                            {QStringLiteral("κουζίνα"), FhTagLabel::TagTypeTag,
                             {QStringLiteral("Küche"), QStringLiteral("κουζίνα")}},
                            {QStringLiteral("#noTitle"), FhTagLabel::TagTypeAutoTag,
                             {QStringLiteral("Küche"), QStringLiteral("κουζίνα")}}};
    for (const Case &c : cases) {
        FhTagLabel chip(c.text, c.type, false, true, false, true, w);
        chip.setProject(p);
        chip.move(10, 10);
        chip.show();
        QByteArray carried;
        PanoThumbnail *tile = view->visibleThumbnails.at(1);
        QTimer::singleShot(0, [&]() {
            // The bytes are read while the chip's drag is still running. They are compared for the
            // refused automatic tag too, which shows that the refusal comes from the tile and not
            // from an empty payload.
            for (QDrag *d : chip.findChildren<QDrag *>())
                carried = d->mimeData()->data(QString::fromLatin1(FhTagLabel::mimeFormat));
            const QPoint at = tile->mapTo(w, previewCentre(tile));
            QTest::mouseMove(w->windowHandle(), at - QPoint(2, 0));
            QTest::mouseMove(w->windowHandle(), at);
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, at);
        });
        QTest::mousePress(&chip, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&chip, QPoint(40, 5));
        QCOMPARE(QString::fromUtf8(carried), c.text);
        QCOMPARE(p->nodeAt(1)->tags(), c.tags);
    }
}

// Covers an ordinary image, a second image suffix, a folder and a file type that the view must
// turn away.
void TestDockWidgetTourBrowserEdits::fileDrops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpg") << QStringLiteral("drop.jpg") << true;
    QTest::newRow("fakeimg") << QStringLiteral("drop.fakeimg") << true;
    QTest::newRow("folder") << QStringLiteral("dropfolder") << true;
    QTest::newRow("txt") << QStringLiteral("drop.txt") << false;
}

void TestDockWidgetTourBrowserEdits::fileDrops()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const QString path = tempPath(name);
    // Only the image and the folder are created here, the folder being recognised by a name
    // without a dot. For the other two rows no file is written, so their answer must not depend on
    // readable content.
    if (name.endsWith(QLatin1String(".jpg")))
        QVERIFY(writeImage(path, Qt::darkCyan));
    else if (!name.contains(QLatin1Char('.')))
        QVERIFY(QDir().mkpath(path));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(view->viewport()->width() - 5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // Only the image row goes on to the drop. The other rows end with the answer to the enter
    // event, since they are about what may be dragged in.
    if (name == QLatin1String("drop.jpg")) {
        QDropEvent drop(QPointF(at), Qt::LinkAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
        QCOMPARE(w->project()->nodeCount(), 5);
        QCOMPARE(undoTexts(w->dockController()->undoStack()), QStringList{"Adding Nodes"});
        settle();
        QCOMPARE(view->visibleThumbnails.size(), 5);
    }
}

void TestDockWidgetTourBrowserEdits::addressesAreLeftOutOfNewNodes_data()
{
    // The entries of the dropped text/uri-list; %IMAGE% is a local image's file URL.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("nodes"); // after the drop; 4: the drag is refused
    QTest::newRow("web-address-refused") << QStringList{"https://example.org/hall.jpg"} << 4;
    // Of the three entries only the local image counts: the web address and the bare "file:" are
    // passed over, so 4 nodes become 5. The image comes last to show that unusable entries ahead
    // of it do not stop the drop.
    QTest::newRow("address-before-image-left-out")
        << QStringList{"https://example.org/hall.jpg", "file:", "%IMAGE%"} << 5;
}

void TestDockWidgetTourBrowserEdits::addressesAreLeftOutOfNewNodes()
{
    QFETCH(QStringList, entries);
    QFETCH(int, nodes);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    // The space and the umlaut in the name have to be percent-encoded in the URL list, so the row
    // passes only if the path is decoded correctly on arrival.
    const QString image = tempPath(QStringLiteral("Halle Zürich.jpg"));
    QVERIFY(writeImage(image, Qt::darkCyan));
    for (QString &entry : entries)
        entry.replace("%IMAGE%", QUrl::fromLocalFile(image).toString(QUrl::FullyEncoded));
    const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);
    const FhTest::DropOutcome outcome =
        FhTest::dragAndDrop(view->viewport(), *mime, QPoint(view->viewport()->width() - 5, 5));
    // A node count above 4 doubles as the sign that the drag is taken. A refused drag must fail at
    // entry, add no node and leave no undo step.
    QCOMPARE(outcome.entered, nodes > 4);
    QCOMPARE(outcome.dropped, nodes > 4);
    QCOMPARE(w->project()->nodeCount(), nodes);
    QCOMPARE(undoTexts(w->dockController()->undoStack()), nodes > 4 ? QStringList{"Adding Nodes"} : QStringList{});
    // Entries are left out silently, without a question to the user.
    QCOMPARE(g_asked.size(), 0);
}

// Removes two selected nodes through the menu of a third tile, then opens the menu again below a
// picture to see that the background menu appears there.
void TestDockWidgetTourBrowserEdits::contextMenuRemovesSelection()
{
    DlgPanoMainWindow *w = makeWindow(5);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // The tile is looked up afresh on each call because the removal changes visibleThumbnails.
    // After it, tile(0) has to come from the new list.
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(1), Qt::LeftButton, {}, previewCentre(tile(1)));
    QTest::mouseClick(tile(2), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(2)));
    QStringList entries;
    // The watcher is set up before the signal is emitted, because the menu blocks inside emit
    // until something closes it.
    auto watch = FhTest::onNextModal([&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        entries = menuTexts(menu);
        QAction *sortBy = menuAction(menu, QStringLiteral("Sort By"));
        QVERIFY(sortBy && sortBy->isEnabled());
        menuAction(menu, QStringLiteral("Remove Selected Panoramas from Tour"))->trigger();
        menu->close();
    });
    // The confirmation is asked while the menu entry is being triggered, so the answer must be
    // waiting before the menu opens.
    g_answers << FhAsker::Yes;
    // Whatever tile is asked about, the selection goes.
    emit view->customContextMenuRequested(tile(4)->geometry().center() - QPoint(0, 15));
    QVERIFY(watch.fired());
    QCOMPARE(entries, (QStringList{"Set as Start Panorama", "Change Input Type", "Remove Selected Panoramas from Tour",
                                   "Add/Remove Tag", "---", "Sort By", "---", "Show in Explorer"}));
    // Two nodes are removed with a single question, not one for each node.
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Remove selected nodes from the tour.\nAre you sure?"));
    QCOMPARE(titles(p), (QStringList{"n0", "n3", "n4"}));
    // Both clicked nodes are gone, so the current node has to be one that is left, here n0.
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n0"));

    // Below the picture strip of a tile is the background menu.
    QStringList background;
    auto again = FhTest::onNextModal([&](QWidget *popup) {
        if (auto *menu = qobject_cast<QMenu *>(popup)) {
            background = menuTexts(menu);
            menu->close();
        }
    });
    const QRect g = tile(0)->geometry();
    emit view->customContextMenuRequested(QPoint(g.center().x(), g.bottom() - 5));
    QVERIFY(again.fired());
    QCOMPARE(background, (QStringList{"Add Panorama", "Add Project", "Edit Master Node"}));
}

// Checks which nodes a new input type applies to, and which entry of the submenu is shown as
// checked.
void TestDockWidgetTourBrowserEdits::contextMenuChangesInputType()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(0), Qt::LeftButton, {}, previewCentre(tile(0)));
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
    QStringList marked; // the entries shown checked
    // Opens the menu on a tile, collects the submenu's texts and its checked entries, and triggers
    // the named type. An empty type only looks and changes nothing.
    auto choose = [&](int on, const QString &type) {
        QStringList types;
        marked.clear();
        auto watch = FhTest::onNextModal([&](QWidget *popup) {
            auto *menu = qobject_cast<QMenu *>(popup);
            if (!menu)
                return;
            QMenu *sub = menuAction(menu, QStringLiteral("Change Input Type"))->menu();
            types = menuTexts(sub);
            for (QAction *a : sub->actions())
                if (a->isChecked())
                    marked << a->text();
            if (!type.isEmpty())
                menuAction(sub, type)->trigger();
            menu->close();
        });
        // The signal takes view coordinates, so the tile's corner is added to a point inside the
        // tile. The call returns once the menu has closed, when types is complete.
        emit view->customContextMenuRequested(tile(on)->geometry().topLeft() + previewCentre(tile(on)));
        return types;
    };
    // On a selected tile: every selected node, one step.
    const QStringList types = choose(1, QStringLiteral("Flat"));
    QCOMPARE(types.size(), 10);
    QCOMPARE(types.first(), QStringLiteral("Auto"));
    // Two nodes were changed, yet there is one step. The values show that "Flat" is stored as 5
    // and, further down, "Cylindrical" as 4.
    QCOMPARE(undoTexts(w->dockController()->undoStack()), QStringList{"Change Input Type"});
    QCOMPARE(p->nodeAt(0)->config()->input()->inputType(), 5);
    QCOMPARE(p->nodeAt(1)->config()->input()->inputType(), 5);
    QVERIFY(p->nodeAt(3)->config()->input()->inputType() != 5);
    // On an unselected tile: that node alone.
    choose(3, QStringLiteral("Cylindrical"));
    QCOMPARE(w->dockController()->undoStack()->count(), 2);
    QCOMPARE(p->nodeAt(3)->config()->input()->inputType(), 4);
    // Nodes 0 and 1 are still selected at this point, so an unchanged 5 here shows that the menu
    // on node 3 left the selection alone.
    QCOMPARE(p->nodeAt(0)->config()->input()->inputType(), 5);
    // The node's own input type is the one marked.
    choose(3, QString());
    QCOMPARE(marked, QStringList{"Cylindrical"});
    choose(0, QString());
    QCOMPARE(marked, QStringList{"Flat"});
    // One undo for each of the two changes, the newest first. The second brings back the type that
    // node 0 had before "Flat".
    w->dockController()->undoStack()->undo();
    w->dockController()->undoStack()->undo();
    QVERIFY(p->nodeAt(0)->config()->input()->inputType() != 5);
}

void TestDockWidgetTourBrowserEdits::contextMenuNewTagIsCleaned_data()
{
    QTest::addColumn<bool>("clickedIsSelected");
    QTest::addColumn<QStringList>("tagged"); // the node indexes whose tags gain the new one
    QTest::newRow("unselected-tile-alone") << false << QStringList{"2"};
    QTest::newRow("selected-tile-tags-the-selection") << true << QStringList{"1", "2"};
}

// Types a tag with unwanted characters into the menu's prompt and checks what is stored and on
// which nodes.
void TestDockWidgetTourBrowserEdits::contextMenuNewTagIsCleaned()
{
    QFETCH(bool, clickedIsSelected);
    QFETCH(QStringList, tagged);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("b"), QStringLiteral("a")});
    // "B" and "b" differ only in case and must stay separate tags. The menu sorts by character
    // code, capitals first, which gives B, a, b.
    setUserTags(p->nodeAt(1), {QStringLiteral("B")});
    if (clickedIsSelected) {
        p->deselectAllNodes();
        p->nodeAt(1)->setSelected(true);
        p->nodeAt(2)->setSelected(true);
    }
    PanoThumbnail *tile = view->visibleThumbnails.at(2);
    QStringList tagRows;
    auto watch = FhTest::onNextModal([&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        QMenu *tags = menuAction(menu, QStringLiteral("Add/Remove Tag"))->menu();
        // Tags are shown as widget actions holding a checkbox. The cast skips the menu's plain
        // actions, such as "Add New Tag".
        for (QAction *a : tags->actions())
            if (auto *wa = qobject_cast<QWidgetAction *>(a))
                tagRows << wa->defaultWidget()->findChild<TagCheckbox *>()->tag;
        // The text is queued before the trigger because the prompt takes it during that call.
        // Cleaning drops the space and the exclamation mark, so "a b!c" becomes "abc".
        g_typed << QStringLiteral("a b!c");
        menuAction(tags, QStringLiteral("Add New Tag"))->trigger();
        menu->close();
    });
    emit view->customContextMenuRequested(tile->geometry().topLeft() + previewCentre(tile));
    QVERIFY(watch.fired());
    QCOMPARE(tagRows, (QStringList{"B", "a", "b"}));
    // The new tag goes to the tile right-clicked, or to the selection it is part of.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(p->nodeAt(i)->tags().contains(QStringLiteral("abc")) == tagged.contains(QString::number(i)),
                 qPrintable(QStringLiteral("node %1: %2").arg(i).arg(p->nodeAt(i)->tags().join(','))));
    QCOMPARE(p->nodeAt(0)->tags(), (QStringList{"b", "a"}));
    // The step has the same text whether one node or two were tagged, and there is one step in
    // both cases.
    QCOMPARE(undoTexts(w->dockController()->undoStack()), QStringList{"Add tag to nodes"});
}

// Without anybody to type (console mode, a test without answers) the tag
// prompt takes its empty default: no box waits, no tag, no undo step.
void TestDockWidgetTourBrowserEdits::unansweredTagPromptAddsNothing()
{
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    // Marking the tags dirty and letting the dock settle has the stamp menu brought up to date,
    // which must leave newTagAction set.
    dock->tagsDirty = true;
    settle();
    QVERIFY(dock->newTagAction);
    // Taking the handler away leaves the prompt with nobody to answer it. The records are cleared
    // so that the later count covers this prompt alone.
    FhAsker::setTextHandler({});
    FhAsker::clearRecorded();
    const FhTest::ModalWatcher none = FhTest::clickInNextModal(QDialogButtonBox::Cancel, 300);
    dock->newTagAction->trigger();
    // The handler is put back before the first check that follows, because a failing check returns
    // from the function at once and would leave later tests without answers.
    FhAsker::setTextHandler(&answerText);
    // The watcher would have cancelled a box if one had opened. That it did not fire shows that
    // the prompt returned by itself.
    QVERIFY(!none.fired());
    const QList<FhAsker::TextRequest> asked = FhAsker::recordedText();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("New Tag"));
    QCOMPARE(asked.first().label, QStringLiteral("Tag:"));
    // An empty tag must not switch the stamp mode on, or clicks on tiles would stamp instead of
    // select.
    QVERIFY(!dock->stampTagsMode);
    QVERIFY(dock->stampTag.isEmpty());
    QCOMPARE(w->dockController()->undoStack()->count(), 0);
}

void TestDockWidgetTourBrowserEdits::contextMenuStartNodeAndTagRows()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    setUserTags(p->nodeAt(0), {QStringLiteral("x")});
    setUserTags(p->nodeAt(1), {QStringLiteral("x")});
    setUserTags(p->nodeAt(2), {QStringLiteral("y")});
    // Runs the given action while the menu is open, then closes it. The result tells whether a
    // menu appeared, without which the checks inside the action would never have run.
    auto openOn = [&](int i, const std::function<void(QMenu *)> &action) {
        auto watch = FhTest::onNextModal([&](QWidget *popup) {
            if (auto *menu = qobject_cast<QMenu *>(popup)) {
                action(menu);
                menu->close();
            }
        });
        emit view->customContextMenuRequested(tile(i)->geometry().topLeft() + previewCentre(tile(i)));
        return watch.fired();
    };
    QVERIFY(openOn(2, [](QMenu *menu) { menuAction(menu, QStringLiteral("Set as Start Panorama"))->trigger(); }));
    QCOMPARE(p->startNode(), p->nodeAt(2));
    QCOMPARE(undoTexts(w->dockController()->undoStack()), QStringList{"Set Start Panorama"});

    QTest::mouseClick(tile(0), Qt::LeftButton, {}, previewCentre(tile(0)));
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
    // Maps each tag to its checkbox. The map is built anew for each menu and used only while that
    // menu is open.
    auto rows = [](QMenu *menu) {
        QMap<QString, TagCheckbox *> boxes;
        QMenu *tags = menuAction(menu, QStringLiteral("Add/Remove Tag"))->menu();
        for (QAction *a : tags->actions())
            if (auto *wa = qobject_cast<QWidgetAction *>(a))
                if (auto *box = wa->defaultWidget()->findChild<TagCheckbox *>())
                    boxes.insert(box->tag, box);
        return boxes;
    };
    // On a selected tile a tag every selected node has starts checked; one
    // only some of them have starts unchecked. Unchecking removes it from all.
    QVERIFY(openOn(1, [&](QMenu *menu) {
        const auto boxes = rows(menu);
        QVERIFY(boxes.value("x")->isChecked());
        QVERIFY(!boxes.value("y")->isChecked());
        boxes.value("x")->setChecked(false);
    }));
    QCOMPARE(p->nodeAt(0)->tags(), QStringList());
    QCOMPARE(p->nodeAt(1)->tags(), QStringList());
    // The undo text depends on the target: changing the selection names the removal, while ticking
    // a box for a single node further down is recorded as "Modify Tags".
    QCOMPARE(undoTexts(w->dockController()->undoStack()).last(), QStringLiteral("Remove tag from nodes"));
    // On an unselected tile only that node changes.
    QVERIFY(openOn(3, [&](QMenu *menu) {
        const auto boxes = rows(menu);
        QVERIFY(!boxes.value("y")->isChecked());
        boxes.value("y")->setChecked(true);
    }));
    QCOMPARE(p->nodeAt(3)->tags(), QStringList{"y"});
    QCOMPARE(p->nodeAt(0)->tags(), QStringList());
    QCOMPARE(undoTexts(w->dockController()->undoStack()).last(), QStringLiteral("Modify Tags"));
}

// Walks through the stamp mode from start to end: choosing a tag, replacing it, stamping the
// visible nodes together, stamping single tiles and leaving with Escape.
void TestDockWidgetTourBrowserEdits::stampAllTagsVisibleNodesInOneStep()
{
    DlgPanoMainWindow *w = makeWindow(6);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("room")});
    setUserTags(p->nodeAt(3), {QStringLiteral("room")});
    // The filter hides the nodes without the tag, leaving two of six tiles. This is what later
    // separates stamping the visible nodes from stamping the whole tour.
    p->filter()->setTags({QStringLiteral("room")});
    settle();
    QCOMPARE(tileTitles(view->visibleThumbnails), (QStringList{"n0", "n3"}));
    dock->tagsDirty = true;
    settle();
    // The stamp menu's entry of an existing tag turns the mode on.
    QAction *room = nullptr;
    // The map goes from action to tag, so finding the action for a known tag takes a search
    // through the values.
    for (auto it = dock->stampMenuTags.cbegin(); it != dock->stampMenuTags.cend(); ++it)
        if (it.value() == QLatin1String("room"))
            room = it.key();
    QVERIFY(room);
    room->trigger();
    QVERIFY(dock->stampTagsMode);
    QVERIFY(dock->stampAllButton->isVisible());
    QCOMPARE(dock->stampTagLabel->text(), QStringLiteral("<b>room</b>"));
    // A new tag while the mode is on replaces the stamp tag; its odd characters go.
    g_prompts.clear();
    // The prompt's record was emptied just above so that one entry can be expected, whose text
    // shows that the field starts empty. The cleaned tag is "newtag".
    g_typed << QStringLiteral("new tag!");
    dock->newTagAction->trigger();
    QCOMPARE(g_prompts.size(), 1);
    QCOMPARE(g_prompts.first().title, QStringLiteral("New Tag"));
    QCOMPARE(g_prompts.first().label, QStringLiteral("Tag:"));
    QCOMPARE(g_prompts.first().text, QString());
    QCOMPARE(dock->stampTag, QStringLiteral("newtag"));
    // The dock and the view each keep the stamp tag. They must agree, since the button belongs to
    // the dock and the tiles to the view.
    QCOMPARE(view->stampTag, QStringLiteral("newtag"));
    QTest::mouseClick(dock->stampAllButton, Qt::LeftButton);
    QCOMPARE(undoTexts(w->dockController()->undoStack()), QStringList{"Stamp tag to nodes"});
    QCOMPARE(p->nodeAt(0)->tags(), (QStringList{"room", "newtag"}));
    QCOMPARE(p->nodeAt(3)->tags(), (QStringList{"room", "newtag"}));
    // Node 1 is hidden by the filter and must gain nothing. One undo then takes the tag off both
    // stamped nodes.
    QCOMPARE(p->nodeAt(1)->tags(), QStringList());
    w->dockController()->undoStack()->undo();
    QCOMPARE(p->nodeAt(0)->tags(), QStringList{"room"});
    QCOMPARE(p->nodeAt(3)->tags(), QStringList{"room"});
    // A click on a tile stamps, a second one removes; the cursor tells which.
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    // Index 1 counts the visible tiles only, so this tile is n3 and the checks look at node 3.
    QTest::mouseClick(tile, Qt::LeftButton, {}, previewCentre(tile));
    QCOMPARE(p->nodeAt(3)->tags(), (QStringList{"room", "newtag"}));
    // The cursor announces what the next click will do: once the tile has the tag it shows
    // removal, and after the second click it shows adding again.
    QCOMPARE(tile->cursor().pixmap().toImage(), view->removeTagCursor.pixmap().toImage());
    QTest::mouseClick(tile, Qt::LeftButton, {}, previewCentre(tile));
    QCOMPARE(p->nodeAt(3)->tags(), QStringList{"room"});
    QCOMPARE(tile->cursor().pixmap().toImage(), view->addTagCursor.pixmap().toImage());
    // Clicks in stamp mode do not select.
    QVERIFY(p->currentNode()->nodeTitle() != QStringLiteral("n3"));
    QTest::keyClick(dock, Qt::Key_Escape);
    QVERIFY(!dock->stampTagsMode);
    QVERIFY(!dock->stampAllButton->isVisible());
}

// Checks the stamp menu for a tour without tags and for one with several.
void TestDockWidgetTourBrowserEdits::stampMenuListsTagsInOrder()
{
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    // Without tags there is no separator either, only the entry for a new tag.
    QCOMPARE(menuTexts(dock->stampTagsMenu), QStringList{"New Tag"});
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("b")});
    setUserTags(p->nodeAt(1), {QStringLiteral("B"), QStringLiteral("b")});
    setUserTags(p->nodeAt(2), {QStringLiteral("a")});
    dock->tagsDirty = true;
    settle();
    // "b" is on two nodes but appears once, and "B" counts as a different tag that sorts ahead of
    // the small letters. The separator appears only now that there are tags to set apart.
    QCOMPARE(menuTexts(dock->stampTagsMenu), (QStringList{"B", "a", "b", "---", "New Tag"}));
}

// Start-up is left to the shared helper, which is given this test class. The include below brings
// in the meta-object code that Q_OBJECT needs when the class is declared in a source file.
int main(int argc, char **argv)
{
    return runTourBrowserTest<TestDockWidgetTourBrowserEdits>(argc, argv);
}

#include "tst_dockwidgettourbrowseredits.moc"
