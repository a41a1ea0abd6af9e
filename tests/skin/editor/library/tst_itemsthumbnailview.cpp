// The thumbnail grids of the components toolbox as a user meets them: cell
// sizes and rows, filters, clicks, double-clicks, the context menu, drags of
// library items (the drag's data is handed to the test) and outside files
// dropped on a grid.

#include "librarytestsupport.h"

#include "../window/skinwindowtestsupport.h"

#include "comptoolboxthumbnail.h"
#include "iconsthumbnailview.h"
#include "iconthumbnail.h"
#include "lottiethumbnail.h"
#include "itemsthumbnailview.h"
#include "lottiesthumbnailview.h"
#include "skincomponentlibrary.h"
#include "widgetsthumbnailview.h"
#include "widgetthumbnail.h"
#include "previewwidget.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

using namespace LibraryTest;

namespace {

// Delivers the event synchronously, so its effects can be checked right after the call. The button
// that caused the event and the buttons held down are separate: a move has no causing button but
// still needs the left one held to count as a drag.
void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Press at (30, 30), move far enough to start a drag.
void dragFrom(QWidget *w)
{
    sendMouse(w, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    // The move covers 30 + 30 = 60 pixels of Manhattan distance, well over Qt's default drag start
    // distance of 10.
    sendMouse(w, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
}

// Sends a drag enter and then a drop of local files. accepted tells only how the enter was
// answered; the drop is sent even after a refusal. emitted is the file list of the first
// addWidgets signal, or empty if there was none.
void dropUrls(ItemsThumbnailView *grid, const QStringList &files, bool &accepted, QStringList &emitted)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    // Drops land on the grid's viewport.
    QWidget *target = grid->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    accepted = enter.isAccepted();
    // Created after the enter event, so only the drop itself can fill it.
    QSignalSpy spy(grid, &ItemsThumbnailView::addWidgets);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    emitted = spy.isEmpty() ? QStringList() : spy.first().first().toStringList();
}

} // namespace

// Most tests scan a filled Library into a SkinComponentLibrary, hand its lists to a grid and
// choose the active categories. Only then does visibleThumbnails() give the thumbnails to click,
// drag or count. The grids are given pointers to the lists, so the scanned library is declared
// before the grid and outlives it.
class TestItemsThumbnailView : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    SkinModel2SPtr document;
    // Data of the drags started so far. The test owns it: init() deletes what the previous test
    // left.
    QList<QMimeData *> drags;

private slots:
    void initTestCase()
    {
        SkinWindowTest::pinEnvironment();
        // The handler takes the place of a real drag, which would block in its own event loop
        // until the mouse button is released. It is static and captures this object, hence the
        // reset in cleanupTestCase().
        ItemsThumbnailView::setDragHandler([this](QMimeData *data) { drags << data; });
    }
    void cleanupTestCase() { ItemsThumbnailView::setDragHandler({}); }
    void init()
    {
        settings.clear();
        qDeleteAll(drags);
        drags.clear();
        // A fresh document keeps elements and the active element of one test out of the next.
        document = SkinDocTest::newDocument();
    }

    void cellSizes_data()
    {
        // 0 stands for components, 1 for icons and 2 for Lotties. Component cells are three
        // quarters as high as wide, rounded down: 201 * 3 / 4 = 150.75 gives 150. The other two
        // kinds have square cells.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("cell");
        QTest::newRow("components 120") << 0 << 120 << QSize(120, 90);
        QTest::newRow("components 201") << 0 << 201 << QSize(201, 150);
        QTest::newRow("icons 120") << 1 << 120 << QSize(120, 120);
        QTest::newRow("lotties 201") << 2 << 201 << QSize(201, 201);
    }
    void cellSizes()
    {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(QSize, cell);
        std::unique_ptr<ItemsThumbnailView> view;
        if (kind == 0)
            view.reset(new WidgetsThumbnailView(document, nullptr));
        else if (kind == 1)
            view.reset(new IconsThumbnailView(document, nullptr));
        else
            view.reset(new LottiesThumbnailView(document, nullptr));
        view->setCellWidth(width);
        QCOMPARE(view->cellSize(), cell);
    }

    void componentRowsAndColumns()
    {
        Library lib;
        for (int i = 0; i < 7; ++i)
            writePackage(lib.path(QStringLiteral("Cat/c%1.fhskc").arg(i)), QStringLiteral("<title>C%1</title>").arg(i));
        SkinComponentLibrary library;
        library.scan();
        WidgetsThumbnailView view(document, nullptr);
        view.setThumbnailSize(120);
        // 390 pixels hold three cells of 120 and leave 30 for the scroll bar. Two rows of 112 need
        // 224 of the 240 pixels in height, while a third would need 336.
        view.resize(390, 240);
        view.setWidgets(&library.widgets);
        view.setActiveCategories({"Cat"});
        // The grid has to be on screen, because isVisible() of a thumbnail is false as long as its
        // parent is hidden.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Laid out explicitly here and after each resize, so the geometry checks do not depend on
        // when the grid would do it by itself.
        view.layoutThumbnails();
        const QList<WidgetThumbnail *> shown = view.visibleThumbnails();
        // visibleThumbnails() counts what passes categories and filters, not what fits on screen:
        // it has all seven although the last one is hidden.
        QCOMPARE(shown.size(), 7);
        // Three columns (beside the scroll bar), rows 112 apart, two rows
        // fit: six shown, and a scroll bar.
        QCOMPARE(shown.at(1)->geometry(), QRect(120, 0, 120, 90));
        // With three columns, index 3 is the first cell of the second row.
        QCOMPARE(shown.at(3)->geometry().topLeft(), QPoint(0, 112));
        QVERIFY(shown.at(5)->isVisible());
        QVERIFY(!shown.at(6)->isVisible());
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        FhTest::saveScreenshot(&view, "skin-library-components-grid");

        // Narrower than one cell: still one column.
        view.resize(60, 240);
        // 60 / 120 would give no column at all. With the minimum of one, index 1 moves down to the
        // second row.
        view.layoutThumbnails();
        QCOMPARE(shown.at(1)->geometry().topLeft(), QPoint(0, 112));

        // Fewer rows than fit: no scroll bar, first row at the top.
        view.resize(600, 800);
        // At this width the seven thumbnails need only two rows, 224 pixels of the 800 available.
        view.layoutThumbnails();
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(shown.first()->geometry().topLeft(), QPoint(0, 0));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<int>("icons");
        QTest::addColumn<int>("lotties");
        // The unfiltered counts the other rows are measured against. Text filters apply to all
        // three grids and ignore case, as "arrows" and "ROUND ONE" show.
        QTest::newRow("nothing") << "" << QStringList() << QStringList{"Round Button", "Menu"} << 4 << 2;
        QTest::newRow("folder name matches icon paths") << "arrows" << QStringList() << QStringList() << 3 << 1;
        QTest::newRow("description text") << "ROUND ONE" << QStringList() << QStringList{"Round Button"} << 0 << 0;
        // "Menu" has the tag "nav", as the next row shows, but fails here because both tags are
        // required. Icons and Lotties keep their full counts of 4 and 2: tags do not restrict
        // them.
        QTest::newRow("all tags must match") << "" << QStringList{"button", "nav"} << QStringList() << 4 << 2;
        QTest::newRow("one tag") << "" << QStringList{"nav"} << QStringList{"Menu"} << 4 << 2;
    }
    void filters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, components);
        QFETCH(int, icons);
        QFETCH(int, lotties);
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        WidgetsThumbnailView w(document, nullptr);
        IconsThumbnailView i(document, nullptr);
        LottiesThumbnailView l(document, nullptr);
        w.setWidgets(&library.widgets);
        i.setIcons(&library.icons);
        l.setLotties(&library.lotties);
        // With every category active, only the text and the tags decide what is left.
        const QStringList all = library.categoryNames;
        // The casts give the braced list one element type, so that all three grids are set up
        // through their base class.
        for (ItemsThumbnailView *v : {static_cast<ItemsThumbnailView *>(&w), static_cast<ItemsThumbnailView *>(&i),
                                      static_cast<ItemsThumbnailView *>(&l)}) {
            v->setActiveCategories(all);
            v->setFilterString(text);
            v->setFilterTags(tags);
        }
        QStringList titles;
        for (const WidgetThumbnail *t : w.visibleThumbnails())
            titles << t->widget()->title;
        // Compares the titles in display order, not just their number.
        QCOMPARE(titles, components);
        QCOMPARE(int(i.visibleThumbnails().size()), icons);
        QCOMPARE(int(l.visibleThumbnails().size()), lotties);
    }

    void pickingShowsOnlyTheKind_data()
    {
        // The two picture kinds split the four icons of the library into two and two. Picking a
        // Lottie leaves an icon grid empty.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("raster") << int(PickRasterImage) << QStringList{"right.png", "home.png"};
        QTest::newRow("svg") << int(PickSvg) << QStringList{"left.svg", "left_over.svg"};
        QTest::newRow("lottie") << int(PickLottie) << QStringList();
    }
    void pickingShowsOnlyTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, files);
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        IconsThumbnailView view(document, nullptr);
        view.setIcons(&library.icons);
        view.setActiveCategories(library.categoryNames);
        view.setPicking(true, kind);
        QStringList shown;
        for (const IconThumbnail *t : view.visibleThumbnails())
            shown << QFileInfo(t->icon()->filePath).fileName();
        QCOMPARE(shown, files);
    }

    void clicksSelectAndDoubleClicksInsert()
    {
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        IconsThumbnailView view(document, nullptr);
        view.resize(400, 300);
        view.setIcons(&library.icons);
        view.setActiveCategories({"Basics"});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        IconThumbnail *home = view.visibleThumbnails().first();
        // The picture must be rendered before the click, since the preview's pixels are read
        // below.
        QVERIFY(home->isRendered());
        QSignalSpy active(&view, &IconsThumbnailView::activeIconChanged);
        QSignalSpy insert(&view, &IconsThumbnailView::insertIconIntoSkin);
        // A right-button release still selects an icon.
        QTest::mouseClick(home, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(active.size(), 1);
        SkinIcon *icon = active.first().first().value<SkinIcon *>();
        QCOMPARE(icon, home->icon());
        // The preview holds all three states side by side.
        QCOMPARE(icon->preview.size(), QSize(1500, 500));
        // Three squares of 500 pixels lie side by side, so x = 250, 750 and 1250 are their
        // centres: normal, hovered and pressed, in the colours that iconStates() finds on the
        // thumbnail.
        QCOMPARE(icon->preview.pixel(250, 250), QColor(Qt::red).rgba());
        QCOMPARE(icon->preview.pixel(750, 250), QColor(Qt::green).rgba());
        QCOMPARE(icon->preview.pixel(1250, 250), QColor(Qt::blue).rgba());
        QTest::mouseDClick(home, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(insert.size(), 1);
        // A null element means the icon is not inserted as the child of a particular one; compare
        // contextMenuInsertsAsChild().
        QVERIFY(insert.first().at(0).value<SkinElementSPtr>().isNull());
        QCOMPARE(insert.first().at(1).value<SkinIcon *>(), icon);
        // A press on the empty area clears the active icon.
        active.clear();
        // The point lies near the bottom right corner of the 400 x 300 grid, away from the
        // thumbnails, which fill it from the top left.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(390, 290));
        QCOMPARE(active.size(), 1);
        // Clearing is reported by the same signal as selecting, with a null icon, so receivers
        // must expect null.
        QVERIFY(!active.first().first().value<SkinIcon *>());
        FhTest::saveScreenshot(&view, "skin-library-icons-grid");
    }

    void iconStates()
    {
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        IconsThumbnailView view(document, nullptr);
        view.resize(300, 300);
        view.setIcons(&library.icons);
        view.setActiveCategories({"Basics"});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        IconThumbnail *home = view.visibleThumbnails().first();
        // Reads the label's pixmap anew on each call, as every change of state changes the
        // picture. The centre pixel is enough because each state has a single colour there.
        auto shown = [&] {
            const QImage image = home->label()->pixmap().toImage();
            return QColor(image.pixel(image.width() / 2, image.height() / 2));
        };
        // The pointer may rest anywhere on the virtual screen: start outside.
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(home, &away);
        QCOMPARE(shown(), QColor(Qt::red));
        // Enter and leave are sent directly, so the hover state does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), home->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(home, &enter);
        QCOMPARE(shown(), QColor(Qt::green));
        QTest::mousePress(home, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(shown(), QColor(Qt::blue));
        QTest::mouseRelease(home, Qt::LeftButton, {}, QPoint(20, 20));
        // After the release the pointer is still over the icon, so it returns to the hover picture
        // and not to the normal one.
        QCOMPARE(shown(), QColor(Qt::green));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(home, &leave);
        QCOMPARE(shown(), QColor(Qt::red));
    }

    void dragsCarryTheFilePath_data()
    {
        // Each kind has its own MIME format, by which a drop target can tell them apart. The file
        // is relative to the library, and its first part is also the category to activate:
        // "Arrows/right.png" gives "Arrows".
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("component") << 0 << "halvora/skinwidget" << "User Defined/menu.fhskc";
        QTest::newRow("icon") << 1 << "halvora/skinicon" << "Arrows/right.png";
        QTest::newRow("lottie") << 2 << "halvora/skinlottie" << "Arrows/bounce.json";
    }
    void dragsCarryTheFilePath()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, file);
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        std::unique_ptr<ItemsThumbnailView> view;
        QWidget *thumb = nullptr;
        const QString category = file.section('/', 0, 0);
        if (kind == 0) {
            // The typed pointer is needed for the setter of this kind; view then takes ownership
            // through the base class, which is all the picking check needs.
            auto *v = new WidgetsThumbnailView(document, nullptr);
            v->setWidgets(&library.widgets);
            v->setActiveCategories({category});
            thumb = v->visibleThumbnails().first();
            view.reset(v);
        } else if (kind == 1) {
            auto *v = new IconsThumbnailView(document, nullptr);
            v->setIcons(&library.icons);
            v->setActiveCategories({category});
            // Arrows holds more than one icon, so the wanted one is found by its path and not by
            // position.
            for (IconThumbnail *t : v->visibleThumbnails()) {
                if (t->icon()->filePath.endsWith(file))
                    thumb = t;
            }
            view.reset(v);
        } else {
            auto *v = new LottiesThumbnailView(document, nullptr);
            v->setLotties(&library.lotties);
            v->setActiveCategories({category});
            thumb = v->visibleThumbnails().first();
            view.reset(v);
        }
        // Stops here if no icon matched, before dragFrom() would use a null widget.
        QVERIFY(thumb);
        dragFrom(thumb);
        QCOMPARE(drags.size(), 1);
        // The file path is the only format: the drag offers no URL or text that other targets
        // might take.
        QCOMPARE(drags.first()->formats(), QStringList{format});
        QCOMPARE(QString::fromUtf8(drags.first()->data(format)), lib.path(file));
        // Picking starts no drags.
        view->setPicking(true, PickRasterImage);
        // The count stays at 1, the drag from before picking was switched on.
        dragFrom(thumb);
        QCOMPARE(drags.size(), 1);
    }

    void contextMenuInsertsAsChild()
    {
        Library lib;
        lib.fill();
        SkinComponentLibrary library;
        library.scan();
        auto box = SkinDocTest::add(document->root, SkinKind::Rectangle, "box", 40, 30, 50, 50);
        // The menu entry for inserting as a child refers to the active element, so the box is made
        // active before the menu opens.
        document->setActiveElement(box);
        LottiesThumbnailView view(document, nullptr);
        view.resize(400, 300);
        view.setLotties(&library.lotties);
        view.setActiveCategories({"Arrows"});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy insert(&view, &LottiesThumbnailView::insertLottieIntoSkin);
        QStringList entries;
        // Must be armed before the menu is requested: the menu runs modally, and the code that
        // reads and closes it can only run while it is open.
        auto watch = FhTest::onNextModal([&](QWidget *popup) {
            auto *menu = qobject_cast<QMenu *>(popup);
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                entries << a->text();
            // Index 1 is the entry for inserting as a child; the order is checked against the
            // expected texts afterwards.
            menu->actions().at(1)->trigger();
            menu->close();
        });
        // Emitting the signal opens the menu without a real right click and returns only after the
        // menu has been closed.
        emit view.customContextMenuRequested(QPoint(50, 50));
        // Makes sure the menu did open, as the checks inside the callback would otherwise be
        // skipped unnoticed.
        QVERIFY(watch.fired());
        QCOMPARE(entries, (QStringList{"Insert Lottie into Skin", "Insert Lottie as Child of active Element",
                                       "Delete Lottie"}));
        QCOMPARE(insert.size(), 1);
        QCOMPARE(insert.first().at(0).value<SkinElementSPtr>(), box);
        // 40 and 30 are the coordinates the box was added with, so a child is inserted at the
        // position of its new parent.
        QCOMPARE(insert.first().at(2).toInt(), 40);
        QCOMPARE(insert.first().at(3).toInt(), 30);
    }

    void outsideFilesDropped()
    {
        Library lib;
        lib.fill();
        QTemporaryDir outside;
        writePng(outside.filePath("logo.png"));
        writeFile(outside.filePath("logo.txt"), "x");
        IconsThumbnailView view(document, nullptr);
        // Built-in categories refuse drops, which the case with only "Basics" active relies on.
        view.setBuiltInCategories({"Basics"});
        bool accepted = false;
        QStringList emitted;

        view.setActiveCategories({"Arrows"});
        dropUrls(&view, {outside.filePath("logo.png"), outside.filePath("logo.txt")}, accepted, emitted);
        QVERIFY(accepted);
        // One picture is enough for the grid to take the drop, and the signal then carries the
        // whole list, text file included. Whoever receives addWidgets has to sort out the
        // unsuitable files.
        QCOMPARE(emitted, (QStringList{outside.filePath("logo.png"), outside.filePath("logo.txt")}));

        // With two active categories there is no single one the file could be added to, so the
        // drag is refused.
        view.setActiveCategories({"Arrows", "User Defined"});
        dropUrls(&view, {outside.filePath("logo.png")}, accepted, emitted);
        QVERIFY(!accepted);
        view.setActiveCategories({"Basics"});
        dropUrls(&view, {outside.filePath("logo.png")}, accepted, emitted);
        QVERIFY(!accepted);
        view.setActiveCategories({"Arrows"});
        // The category would do, but the list holds no picture at all.
        dropUrls(&view, {outside.filePath("logo.txt")}, accepted, emitted);
        QVERIFY(!accepted);
    }

    void addressesAreLeftOut_data()
    {
        // The entries of the dropped text/uri-list; %DIR% is the test folder's file URL.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("gridTakes");
        QTest::addColumn<QStringList>("added"); // names in the test folder
        QTest::addColumn<bool>("previewTakes");
        QTest::newRow("local-picture") << QStringList{"%DIR%/logo.png"} << true << QStringList{"logo.png"} << true;
        QTest::newRow("web-address-refused") << QStringList{"https://example.org/logo.png"} << false << QStringList()
                                             << false;
        // This entry has the file scheme but names no file, so looking at the scheme alone is not
        // enough to accept it.
        QTest::newRow("file-without-path-refused") << QStringList{"file:"} << false << QStringList() << false;
        // The grid leaves out the two unusable entries and adds the third. The preview, which
        // shows a single picture, refuses the very same list.
        QTest::newRow("address-before-picture-left-out")
            << QStringList{"https://example.org/logo.png", "file:", "%DIR%/logo.png"} << true
            << QStringList{"logo.png"} << false;
    }
    void addressesAreLeftOut()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, gridTakes);
        QFETCH(QStringList, added);
        QFETCH(bool, previewTakes);
        QTemporaryDir dir;
        writePng(dir.filePath("logo.png"));
        // A uri-list holds encoded addresses, so the folder is inserted fully encoded; blanks or
        // other special characters in its path then survive.
        for (QString &entry : entries)
            entry.replace("%DIR%", QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded));
        // The signal carries full paths, so the short names of the table are completed to match.
        for (QString &name : added)
            name = dir.filePath(name);
        const std::unique_ptr<QMimeData> mime = FhTest::uriListMime(entries);

        Library lib;
        lib.fill();
        IconsThumbnailView view(document, nullptr);
        view.setBuiltInCategories({"Basics"});
        view.setActiveCategories({"Arrows"});
        view.resize(200, 200);
        QSignalSpy adds(&view, &ItemsThumbnailView::addWidgets);
        const FhTest::DropOutcome grid = FhTest::dragAndDrop(view.viewport(), *mime);
        QCOMPARE(grid.entered, gridTakes);
        // No signal at all compares as an empty list, which is what the refused rows expect.
        QCOMPARE(adds.isEmpty() ? QStringList() : adds.first().first().toStringList(), added);

        PreviewWidget preview;
        preview.resize(100, 100);
        SkinWidget record;
        // The preview gets a record so that it has a component whose picture a drop can change.
        preview.setWidget(&record);
        QSignalSpy changed(&preview, &PreviewWidget::imageChanged);
        const FhTest::DropOutcome onPreview = FhTest::dragAndDrop(&preview, *mime);
        QCOMPARE(onPreview.entered, previewTakes);
        // A taken drop reports the new picture exactly once, a refused one not at all.
        QCOMPARE(changed.size(), previewTakes ? 1 : 0);
    }

    void componentTooltipOnlyOverPicture()
    {
        SkinWidget record;
        record.title = "T";
        WidgetsThumbnailView view(document, nullptr);
        // Built directly and sized by hand, without a layout, so the limits below follow from the
        // 120 x 90 cell alone.
        WidgetThumbnail t(&record, &view, nullptr);
        t.setFixedSize(120, 90);
        t.resize(120, 90);
        // Picture box: 110 wide, 67 high from the margin 5.
        QVERIFY(t.isOverImage(6, 6));
        // The box spans x from 5 to 5 + 110 = 115 and y from 5 to 5 + 67 = 72. (114, 71) is the
        // last point inside, while x = 5 on the left edge and y = 72 on the bottom edge already
        // count as outside.
        QVERIFY(t.isOverImage(114, 71));
        QVERIFY(!t.isOverImage(5, 30));
        QVERIFY(!t.isOverImage(60, 72));
        // Still inside the 90 pixel high cell but below the picture, where no tooltip may appear.
        QVERIFY(!t.isOverImage(60, 80));
    }
};

QTEST_MAIN(TestItemsThumbnailView)
#include "tst_itemsthumbnailview.moc"
