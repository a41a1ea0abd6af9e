// The components toolbox on the real skin editor window and a library of
// its own: browsing, the information fields, the size slider, keys,
// picking a graphic for the property panel, the settings, managing
// categories and components, and the road from a package file dropped on
// the grid to its elements in the saved skin.

#include "librarytestsupport.h"

#include "../window/skinwindowtestsupport.h"

#include "categorywidget.h"
#include "comptoolboxthumbnail.h"
#include "dialogskinwidgets.h"
#include "dlgcreatewidget.h"
#include "fhenumtables.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "iconthumbnail.h"
#include "lottiethumbnail.h"
#include "itemsthumbnailview.h"
#include "previewwidget.h"
#include "skincomponentpackage.h"
#include "widgetscategoriesview.h"
#include "widgetthumbnail.h"
#include "iconsthumbnailview.h"
#include "lottiesthumbnailview.h"
#include "widgetsthumbnailview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTabWidget>

using namespace LibraryTest;
using namespace SkinWindowTest;

namespace {

// Presses and releases at one point, so no drag begins; the tests use it to make a thumbnail the
// active one. The lookups below return null for an unknown name, so the name has to exist.
void release(QWidget *thumbnail)
{
    QTest::mouseClick(thumbnail, Qt::LeftButton, {}, QPoint(30, 30));
}

// Searches all thumbnails of the view, not just those the filter lets through, and returns the
// first with this title whatever its category. Null means that no such component is shown, which
// keys() uses to check a deletion.
WidgetThumbnail *componentThumbnail(DialogSkinWidgets *tb, const QString &title)
{
    for (WidgetThumbnail *t : tb->widgetsView()->thumbnails()) {
        if (t->widget()->title == title)
            return t;
    }
    return nullptr;
}

// Compares the bare file name, so the category folder plays no part and the first match wins.
IconThumbnail *iconThumbnail(DialogSkinWidgets *tb, const QString &fileName)
{
    for (IconThumbnail *t : tb->iconsView()->thumbnails()) {
        if (QFileInfo(t->icon()->filePath).fileName() == fileName)
            return t;
    }
    return nullptr;
}

// Hidden tabs stay in the tab widget and count() includes them, so each one is asked for its
// visibility.
QStringList visibleTabs(QTabWidget *tabs)
{
    QStringList list;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i))
            list << tabs->tabText(i);
    }
    return list;
}

// Plays a whole drag as direct events, in the order a widget meets them: enter, move, drop. The
// drop is sent without looking at whether the first two were accepted. The three events share one
// `mime`, which stays the caller's and has to outlive the call.
void sendDrag(QWidget *target, QMimeData *mime, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Each test creates its Library before its Window, so that the components folder is set before a
// window can read it. Answers for message boxes and file choosers are queued in `asker` and
// `chooser` before the action that needs them, because the action runs to its end within the call.
class TestDialogSkinWidgets : public WindowTestCase
{
    Q_OBJECT

private:
    // Mime data that the grid would have started a drag with. The handler set in initTestCase()
    // fills the list, and the test case owns the objects until the next init() deletes them.
    QList<QMimeData *> drags;

    // Texts of everything the program asked or reported, questions and warnings alike, oldest
    // first. The list grows through a test, so a test that compares it whole either clears
    // `asker.asked` first or expects the earlier entries too.
    QStringList warnings() const
    {
        QStringList list;
        for (const FhAsker::Request &r : asker.asked)
            list << r.text;
        return list;
    }

private slots:
    // Hides the slot of the base class, so the base version is called by hand; the same holds for
    // cleanupTestCase() and init().
    void initTestCase()
    {
        initEnumTables();
        WindowTestCase::initTestCase();
        // Takes the place of a real drag, which would block the test in its own event loop.
        ItemsThumbnailView::setDragHandler([this](QMimeData *data) { drags << data; });
    }
    void cleanupTestCase()
    {
        // The handler is static and captures `this`, so it is dropped before the test object goes
        // away.
        ItemsThumbnailView::setDragHandler({});
        WindowTestCase::cleanupTestCase();
    }
    void init()
    {
        WindowTestCase::init();
        // qDeleteAll() leaves the pointers in the list; without the clear() that follows, the next
        // init() would delete them a second time.
        qDeleteAll(drags);
        drags.clear();
    }

    void browsing()
    {
        Library lib;
        lib.fill();
        // Read before the window exists, so that the comparison after the selection covers
        // everything the window does with the package.
        const QByteArray packageBefore = [&] {
            QFile f(lib.path("Built-in_Halvora7/Basics/roundbutton.fhskc"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        Window w;
        w.show();
        w->slotWidgetsToolbox();
        DialogSkinWidgets *tb = w->views().componentsToolbox;
        QVERIFY(tb->isVisible());
        QCOMPARE(tb->windowTitle(), QStringLiteral("Components Toolbox"));
        // Nothing was chosen yet: with no stored selection the first category is active, and its
        // description comes from the "info.json" of its folder.
        QCOMPARE(tb->activeCategories(), QStringList{"Basics"});
        // Built-in categories lead, then "User Defined", then the user's own.
        QCOMPARE(tb->categoriesView()->categoryNames(), (QStringList{"Basics", "User Defined", "Arrows"}));
        QCOMPARE(tb->descriptionLabel()->text(), QStringLiteral("The <a href='x'>basics</a>"));

        // A built-in component shows read-only, and selecting writes nothing.
        release(componentThumbnail(tb, "Round Button"));
        QCOMPARE(tb->activeWidget()->title, QStringLiteral("Round Button"));
        QCOMPARE(tb->titleEdit()->text(), QStringLiteral("Round Button"));
        QCOMPARE(tb->descriptionEdit()->toPlainText(), QStringLiteral("A round one"));
        QCOMPARE(tb->infoTagsWidget()->tags(), (QStringList{"button", "round"}));
        QVERIFY(tb->titleEdit()->isReadOnly());
        QVERIFY(tb->infoTagsWidget()->isReadOnly());
        QVERIFY(!tb->previewWidget()->pixmap().isNull());
        QVERIFY(componentThumbnail(tb, "Round Button")->isActive());
        FhTest::saveScreenshot(tb, "skin-library-toolbox");
        QFile f(lib.path("Built-in_Halvora7/Basics/roundbutton.fhskc"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares all bytes: filling the title, description and tag fields from the record must
        // not trigger the writing that an edit does.
        QCOMPARE(f.readAll(), packageBefore);

        // Switching tabs clears the fields and the marks.
        tb->tabs()->setCurrentIndex(1);
        QVERIFY(!tb->activeWidget());
        QVERIFY(tb->titleEdit()->text().isEmpty());
        QVERIFY(!tb->titleEdit()->isEnabled());
        // The thumbnail still exists while its tab is in the background; it only loses its mark.
        QVERIFY(!componentThumbnail(tb, "Round Button")->isActive());
        QVERIFY(!tb->filterTagsWidget()->isEnabled());
        tb->tabs()->setCurrentIndex(0);
        QVERIFY(tb->filterTagsWidget()->isEnabled());

        // Description links reach the browser only for web addresses.
        {
            // The sink is given both schemes, so a script link that was passed on would show up in
            // its list next to the web address.
            FhTest::LinkSink sink({"http", "javascript"});
            emit tb->descriptionLabel()->linkActivated("http://example.com/help");
            emit tb->descriptionLabel()->linkActivated("javascript:alert(1)");
            QCOMPARE(sink.opened, QList<QUrl>{QUrl("http://example.com/help")});
        }

        // Two categories: no description.
        QTest::mouseClick(tb->categoriesView()->entry("Arrows"), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        // The Ctrl click adds "Arrows" and keeps "Basics", where a plain click would replace the
        // selection.
        QCOMPARE(tb->activeCategories(), (QStringList{"Basics", "Arrows"}));
        QVERIFY(tb->descriptionLabel()->text().isEmpty());

        // Filtering by a tag in use; a tag no component has is not taken.
        tb->setActiveCategories(tb->library().categoryNames);
        // All three categories are active, so both packages of fill() are candidates: "Round
        // Button" has the tags button and round, "Menu" has nav. The tag therefore leaves one of
        // the two.
        tb->filterTagsWidget()->tagAdded("nav");
        tb->filterTagsWidget()->tagAdded("unknown");
        QCOMPARE(tb->filterTagsWidget()->tags(), QStringList{"nav"});
        QCOMPARE(tb->widgetsView()->visibleThumbnails().size(), 1);
        QCOMPARE(tb->widgetsView()->visibleThumbnails().first()->widget()->title, QStringLiteral("Menu"));
        // Typed while the tag "nav" is still set: text and tags narrow the grid together, and
        // "zzz" fits nothing.
        QTest::keyClicks(tb->filterEdit(), "zzz");
        QVERIFY(tb->widgetsView()->visibleThumbnails().isEmpty());
        QTest::mouseClick(tb->findChild<QPushButton *>("resetFilter"), Qt::LeftButton);
        QVERIFY(tb->filterEdit()->text().isEmpty());
        QVERIFY(tb->filterTagsWidget()->tags().isEmpty());
        // Reset clears both kinds of filter, which brings back "Round Button" and "Menu".
        QCOMPARE(tb->widgetsView()->visibleThumbnails().size(), 2);

        // The slider sizes the cells.
        tb->sizeSlider()->setValue(201);
        // The odd value shows the rounding. Components and Lottie cells take the full 201, icon
        // cells half of it, 100.5 cut to 100. The component cell is 150 high, where three quarters
        // of 201 would be 150.75.
        QCOMPARE(tb->widgetsView()->cellSize().width(), 201);
        QCOMPARE(tb->lottiesView()->cellSize().width(), 201);
        QCOMPARE(tb->iconsView()->cellSize().width(), 100);
        QCOMPARE(tb->widgetsView()->thumbnails().first()->size(), QSize(201, 150));
        QCOMPARE(tb->iconsView()->thumbnails().first()->size(), QSize(100, 100));
    }

    void keys()
    {
        Library lib;
        lib.fill();
        // "User Defined" now holds three components: Menu from fill(), A and B.
        writePackage(lib.path("User Defined/a.fhskc"), "<title>A</title>");
        writePackage(lib.path("User Defined/b.fhskc"), "<title>B</title><description>bee</description>");
        Window w;
        w.show();
        w->slotWidgetsToolbox();
        DialogSkinWidgets *tb = w->views().componentsToolbox;
        tb->setActiveCategories({"User Defined"});
        // Escape does not close; Delete with nothing active does nothing.
        QTest::keyClick(tb, Qt::Key_Escape);
        QVERIFY(tb->isVisible());
        QTest::keyClick(tb, Qt::Key_Delete);
        // An empty list proves that Delete did not even ask.
        QVERIFY(asker.asked.isEmpty());

        release(componentThumbnail(tb, "A"));
        QTest::keyClick(tb, Qt::Key_Left);
        // Left from A gives Menu. The two steps Right that follow lead back over A and on to B.
        QCOMPARE(tb->activeWidget()->title, QStringLiteral("Menu"));
        QTest::keyClick(tb, Qt::Key_Right);
        QTest::keyClick(tb, Qt::Key_Right);
        QCOMPARE(tb->activeWidget()->title, QStringLiteral("B"));
        // Hidden by the filter: the keys do nothing.
        QTest::keyClicks(tb->filterEdit(), "bee");
        // "bee" stands only in B's description, so the text filter looks there too. B is made
        // active while it is visible.
        release(componentThumbnail(tb, "B"));
        QTest::keyClicks(tb->filterEdit(), "x");
        // The filter now reads "beex", which fits nothing, so B is hidden but still active. The
        // key goes to the toolbox and not to the filter field, and must not move the selection.
        QTest::keyClick(tb, Qt::Key_Right);
        QCOMPARE(tb->activeWidget()->title, QStringLiteral("B"));

        // Delete asks, and No keeps the package.
        asker.answers << FhAsker::No;
        // B is still hidden by "beex" here. Only the arrow keys depend on the visible cells;
        // Delete works on the active component.
        QTest::keyClick(tb, Qt::Key_Delete);
        QCOMPARE(warnings(), QStringList{"Do you really want to delete the component 'B'?"});
        QVERIFY(QFileInfo::exists(lib.path("User Defined/b.fhskc")));
        asker.answers << FhAsker::Yes;
        // Backspace does the same as Delete. After Yes the file, the active component and the
        // thumbnail are all gone.
        QTest::keyClick(tb, Qt::Key_Backspace);
        QVERIFY(!QFileInfo::exists(lib.path("User Defined/b.fhskc")));
        QVERIFY(!tb->activeWidget());
        QVERIFY(!componentThumbnail(tb, "B"));

        // A built-in icon is not deleted.
        asker.asked.clear();
        // Yes is queued so that a question, if one came, could not be what keeps the file.
        asker.answers << FhAsker::Yes;
        tb->tabs()->setCurrentIndex(1);
        tb->setActiveCategories({"Basics"});
        release(iconThumbnail(tb, "home.png"));
        QTest::keyClick(tb, Qt::Key_Delete);
        // Looks at the last entry only, so that a question asked before the error does not matter.
        QCOMPARE(warnings().last(), QStringLiteral("Error deleting the icon 'home.png'!"));
        QVERIFY(QFileInfo::exists(lib.path("Built-in_Halvora7/Basics/home.png")));
    }

    // `picked` holds paths relative to the library, in the order the signal delivers them. Icons
    // always give three entries with an empty text for a variant that has no file: "left.svg" has
    // "left_over.svg" but no third file. A Lottie file gives one entry, and an empty list means
    // that no signal is expected.
    void picking_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("picked");
        QTest::newRow("svg with an over variant")
            << int(PickSvg) << QStringList{"Icons"} << "Arrows" << "left.svg"
            << QStringList{"Arrows/left.svg", "Arrows/left_over.svg", ""};
        QTest::newRow("raster with both variants")
            << int(PickRasterImage) << QStringList{"Icons"} << "Basics" << "home.png"
            << QStringList{"Built-in_Halvora7/Basics/home.png", "Built-in_Halvora7/Basics/home_o.png",
                           "Built-in_Halvora7/Basics/home_a.png"};
        QTest::newRow("lottie") << int(PickLottie) << QStringList{"Lottie Animations"} << "Arrows" << "bounce.json"
                                << QStringList{"Arrows/bounce.json"};
        // Category "Arrows" is active but no thumbnail is clicked, so Ok has nothing to deliver.
        QTest::newRow("nothing picked") << int(PickSvg) << QStringList{"Icons"} << "Arrows" << "" << QStringList();
    }
    void picking()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, tabs);
        QFETCH(QString, category);
        QFETCH(QString, item);
        QFETCH(QStringList, picked);
        Library lib;
        lib.fill();
        Window w;
        w.show();
        // Attached before picking starts, so that a signal sent too early would be counted as
        // well.
        QSignalSpy spy(w->views().componentsToolbox, &DialogSkinWidgets::signalGraphicPicked);
        w->widgetsToolboxPickGraphic(kind);
        DialogSkinWidgets *tb = w->views().componentsToolbox;
        QCOMPARE(visibleTabs(tb->tabs()), tabs);
        QVERIFY(tb->cancelButton()->isVisible());
        QCOMPARE(tb->closeButton()->text(), QStringLiteral("Ok"));
        QVERIFY(!tb->informationGroup()->isVisible());
        tb->setActiveCategories({category});
        if (!item.isEmpty()) {
            // iconThumbnail() does not cover the Lottie view. "Arrows" has a single Lottie file,
            // so the first visible thumbnail is "bounce.json".
            if (kind == PickLottie)
                release(tb->lottiesView()->visibleThumbnails().first());
            else
                release(iconThumbnail(tb, item));
        }
        if (!item.isEmpty() && kind != PickLottie)
            QVERIFY(iconThumbnail(tb, item)->isActive());
        FhTest::saveScreenshot(tb, QStringLiteral("skin-library-picking-%1").arg(kind));
        QTest::mouseClick(tb->closeButton(), Qt::LeftButton);
        QVERIFY(!tb->isVisible());
        // Ok closes the toolbox in either case; the signal is sent once with a choice and not at
        // all without one.
        if (picked.isEmpty()) {
            QCOMPARE(spy.size(), 0);
        } else {
            QCOMPARE(spy.size(), 1);
            QStringList expected;
            // An empty entry has to stay empty: lib.path("") would give the library folder with a
            // slash at its end.
            for (const QString &p : picked)
                expected << (p.isEmpty() ? QString() : lib.path(p));
            QCOMPARE(spy.first().first().toStringList(), expected);
        }
        // Back to normal use.
        QCOMPARE(visibleTabs(tb->tabs()), (QStringList{"Components", "Icons", "Lottie Animations"}));
        // The tab used for picking is left again and the first tab is current, as in a toolbox
        // opened the normal way.
        QCOMPARE(tb->tabs()->currentIndex(), 0);
        QCOMPARE(tb->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(!tb->isPicking());

        // Cancel emits nothing.
        w->widgetsToolboxPickGraphic(kind);
        // The second round makes a choice again, for icons, so that Cancel really has something to
        // throw away.
        if (!item.isEmpty() && kind != PickLottie)
            release(iconThumbnail(tb, item));
        QTest::mouseClick(tb->cancelButton(), Qt::LeftButton);
        // The spy still counts the first round: 1 if something was picked there, otherwise 0. A
        // higher number would come from Cancel.
        QCOMPARE(spy.size(), picked.isEmpty() ? 0 : 1);
        QVERIFY(tb->cancelButton()->isHidden());
    }

    // The inner block ends the first window before the second is made, so the second can know the
    // values only from the settings.
    void settingsPersist()
    {
        Library lib;
        lib.fill();
        {
            Window w;
            w.show();
            w->slotWidgetsToolbox();
            DialogSkinWidgets *tb = w->views().componentsToolbox;
            tb->sizeSlider()->setValue(160);
            // The order is the reverse of the one in the category list, and the settings are
            // expected to keep it as given.
            tb->setActiveCategories({"Arrows", "User Defined"});
            tb->horizontalSplitter()->setSizes({700, 300});
            QTest::mouseClick(tb->closeButton(), Qt::LeftButton);
            // Read while the first window still exists: closing the toolbox has to store the
            // values, not the end of the program.
            QSettings s;
            QCOMPARE(s.value("skinwidgets/thumbsize").toInt(), 160);
            QCOMPARE(s.value("skinwidgets/activecategories").toStringList(), (QStringList{"Arrows", "User Defined"}));
            QVERIFY(!s.value("skinwidgets/hsplittervalue").toByteArray().isEmpty());
            QVERIFY(!s.value("skinwidgets/vsplittervalue").toByteArray().isEmpty());
            QVERIFY(s.contains("skinwidgets/geometry"));
        }
        Window again;
        // The second window is never shown, so the slider and the cell size have to be restored
        // while it is being built.
        QCOMPARE(again->views().componentsToolbox->sizeSlider()->value(), 160);
        QCOMPARE(again->views().componentsToolbox->widgetsView()->cellSize().width(), 160);
    }

    void managingCategories()
    {
        Library lib;
        lib.fill();
        // A file that does not belong to the library, and a package, so that deleting "Arrows"
        // later has something to keep and something to ask about.
        writeFile(lib.path("Arrows/notes.txt"), "mine");
        writePackage(lib.path("Arrows/arrow.fhskc"), "<title>Arrow</title>");
        Window w;
        w.show();
        w->slotWidgetsToolbox();
        DialogSkinWidgets *tb = w->views().componentsToolbox;

        // A name in use gets a number: the first click gives the plain name, the next ones "-1"
        // and "-2".
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(tb->addButton(), Qt::LeftButton);
        // mid(3) skips Basics, User Defined and Arrows, which were there before.
        QCOMPARE(tb->categoriesView()->categoryNames().mid(3),
                 (QStringList{"New Category", "New Category-1", "New Category-2"}));
        CategoryWidget *last = tb->categoriesView()->entries().last();
        // A new category opens with its name field ready for typing; the field is empty although
        // the category already has a name and a folder.
        QVERIFY(last->isRenaming());
        QVERIFY(last->lineEdit()->text().isEmpty());
        // A typed path stays inside the library.
        QTest::keyClicks(last->lineEdit(), "../x");
        QTest::keyClick(last->lineEdit(), Qt::Key_Return);
        // Of "../x" only "x" is left. The folder is renamed within the library, nothing appears
        // one level up in the temporary folder, and the old name is gone.
        QCOMPARE(tb->categoriesView()->categoryNames().last(), QStringLiteral("x"));
        QVERIFY(QDir(lib.path("x")).exists());
        QVERIFY(!QDir(lib.dir.filePath("x")).exists());
        QVERIFY(!QDir(lib.path("New Category-2")).exists());

        // A rename onto a used name warns and keeps the old one.
        CategoryWidget *arrows = tb->categoriesView()->entry("Arrows");
        // A double click starts the renaming of an existing category.
        QTest::mouseDClick(arrows, Qt::LeftButton, {}, QPoint(5, 5));
        arrows->lineEdit()->setText("x");
        QTest::keyClick(arrows->lineEdit(), Qt::Key_Return);
        QCOMPARE(warnings(), QStringList{"This category title is already used!"});
        QVERIFY(QDir(lib.path("Arrows")).exists());

        // "User Defined" and built-in categories are never deleted.
        asker.asked.clear();
        // One protected category stops the whole deletion: "x" is selected as well and could go,
        // but it stays.
        tb->setActiveCategories({"User Defined", "x"});
        QTest::mouseClick(tb->removeButton(), Qt::LeftButton);
        QCOMPARE(warnings(), QStringList{"You cannot delete the 'User Defined' category!"});
        QVERIFY(QDir(lib.path("x")).exists());
        tb->setActiveCategories({"Basics"});
        QTest::mouseClick(tb->removeButton(), Qt::LeftButton);
        // The message about 'User Defined' is still in the list, so only the last entry is
        // compared.
        QCOMPARE(warnings().last(), QStringLiteral("You cannot delete any of the built-in categories!"));

        // A category holding only icons goes without a question.
        asker.asked.clear();
        // Written straight to disk after the window has read the library, so the deletion has to
        // deal with a file that came later.
        writePng(lib.path("x/dot.png"));
        tb->setActiveCategories({"x"});
        QTest::mouseClick(tb->removeButton(), Qt::LeftButton);
        QVERIFY(asker.asked.isEmpty());
        QVERIFY(!QDir(lib.path("x")).exists());
        QVERIFY(!tb->categoriesView()->categoryNames().contains("x"));
        // The deleted category was the active one, so the first category takes its place.
        QCOMPARE(tb->activeCategories(), QStringList{"Basics"});

        // With components it asks; only library files go.
        tb->setActiveCategories({"Arrows"});
        asker.answers << FhAsker::Yes;
        QTest::mouseClick(tb->removeButton(), Qt::LeftButton);
        QCOMPARE(warnings(),
                 QStringList{"This will also delete all components inside this category.\nDelete category anyway?"});
        // The foreign "notes.txt" is left, and with it the folder that holds it.
        QCOMPARE(QDir(lib.path("Arrows")).entryList(QDir::Files), QStringList{"notes.txt"});
        // The record goes too, not just the file; otherwise the grid could still offer a component
        // without a package.
        QVERIFY(!tb->library().findWidget("Arrows", "Arrow"));
    }

    void creatingAndEditingComponents()
    {
        Library lib;
        lib.fill();
        writePackage(lib.path("User Defined/other.fhskc"), "<title>Other</title>");
        const QString menu = lib.path("User Defined/menu.fhskc");
        // fill() gives "Menu" no description. This one is added before the window reads the
        // package, so that the replacement below has an item it must not lose.
        QVERIFY(SkinComponentPackage::writeInfoItem(menu, "description", "Keep me"));
        Window w;
        w.show();
        w->initWidgets();
        DialogSkinWidgets *tb = w->views().componentsToolbox;

        QImage preview(10, 10, QImage::Format_ARGB32);
        preview.fill(Qt::magenta);
        // Title and category match an existing component, so its package is reused: the path stays
        // the same, the document is replaced, and author, description and version survive. The
        // last argument opens the toolbox with the component active.
        tb->createWidget("Menu", "User Defined", skinDocumentXml("replaced"), preview, true);
        QVERIFY(tb->isVisible());
        QCOMPARE(tb->activeCategories(), QStringList{"User Defined"});
        QCOMPARE(tb->activeWidget()->filePath, menu);
        QCOMPARE(infoItem(menu, "author"), QStringLiteral("Me"));
        QCOMPARE(infoItem(menu, "description"), QStringLiteral("Keep me"));
        QCOMPARE(infoItem(menu, "version"), QStringLiteral("3"));
        QCOMPARE(entry(menu, "component.xml"), skinDocumentXml("replaced"));

        // A title used by another component of the category is refused.
        tb->titleEdit()->setFocus();
        // Selecting first makes the typed text replace the old title instead of extending it.
        tb->titleEdit()->selectAll();
        QTest::keyClicks(tb->titleEdit(), "Other");
        QTest::keyClick(tb->titleEdit(), Qt::Key_Return);
        QCOMPARE(warnings(), QStringList{"This title is already used by another component.\nComponent titles must be "
                                         "unique inside each category!"});
        // The refused text is taken back in the field, and the package keeps its title.
        QCOMPARE(tb->titleEdit()->text(), QStringLiteral("Menu"));
        QCOMPARE(infoItem(menu, "title"), QStringLiteral("Menu"));

        // Each field writes its own item.
        tb->titleEdit()->selectAll();
        QTest::keyClicks(tb->titleEdit(), "Main Menu");
        QTest::keyClick(tb->titleEdit(), Qt::Key_Return);
        QCOMPARE(infoItem(menu, "title"), QStringLiteral("Main Menu"));
        // The record in memory has to follow the file, because the grid and the title check work
        // from it.
        QCOMPARE(tb->activeWidget()->title, QStringLiteral("Main Menu"));
        tb->copyrightEdit()->setText("(c) me");
        // setText() does not emit editingFinished(), which the field's own handler waits for, so
        // the signal is sent by hand.
        emit tb->copyrightEdit()->editingFinished();
        QCOMPARE(infoItem(menu, "copyright"), QStringLiteral("(c) me"));
        tb->infoTagsWidget()->tagAdded("fresh");
        // Tags are stored in one item joined by "|"; the new one goes behind the existing "nav".
        QCOMPARE(infoItem(menu, "tags"), QStringLiteral("nav|fresh"));
        QVERIFY(tb->tagSuggestions().contains("fresh"));

        // A new picture from the preview's menu.
        QTemporaryDir dir;
        // The size 30 by 15 differs from the 10 by 10 picture given above, so the checks can tell
        // the new preview from the old.
        writePng(dir.filePath("new.png"), Qt::cyan, QSize(30, 15));
        chooser.answers << dir.filePath("new.png");
        // Set up before the menu is requested, since the menu is modal and the emit below returns
        // only after it has closed. The picture to choose is queued for the same reason.
        auto watch = FhTest::onNextModal([](QWidget *popup) {
            auto *m = qobject_cast<QMenu *>(popup);
            QVERIFY(m);
            QCOMPARE(m->actions().first()->text(), QStringLiteral("Change Preview Image"));
            m->actions().first()->trigger();
            m->close();
        });
        emit tb->previewWidget()->customContextMenuRequested(QPoint(10, 10));
        // Without this a menu that never opened would pass unnoticed, because the checks inside
        // the function would not run.
        QVERIFY(watch.fired());
        // Checked twice: in the package on disk, and in the record on the next line.
        QCOMPARE(QImage::fromData(entry(menu, "preview.png")).size(), QSize(30, 15));
        QCOMPARE(tb->activeWidget()->preview.size(), QSize(30, 15));

        // A package that cannot be written is reported; a category name
        // never leads out of the library.
        asker.asked.clear();
        // The category name points to a folder beside the library. The save has to fail with a
        // message and must not create that folder.
        tb->createWidget("Nope", "../outside", skinDocumentXml(), preview, false);
        QCOMPARE(warnings(), QStringList{"Could not save component 'Nope'!"});
        QVERIFY(!QDir(lib.dir.filePath("outside")).exists());
    }

    void packageFromOutsideToTheSkin()
    {
        Library lib;
        lib.fill();
        QTemporaryDir outside;
        const QString source = outside.filePath("widget.fhskc");
        QByteArray xml;
        {
            // Builds the component in a document of its own, with an element and a variable, so
            // that the insertion has to carry both across.
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            SkinDocTest::add(doc->root, SkinKind::Rectangle, "panel", 10, 20, 60, 40);
            auto *v = new SkinVariable;
            v->name = "panelOpen";
            v->variableType = 2;
            doc->variables << v;
            xml = DialogSkin2::componentXmlFromSkin(*doc);
        }
        // Lies outside the library, so that at first the grid knows nothing of it.
        writePackage(source, "<title>Panel</title><version>3</version>", xml);

        QTemporaryDir saved;
        const QString skinFile = saved.filePath("s.fhsk");
        writeSkin(skinFile);
        Window w;
        w.show();
        chooser.answers << skinFile;
        actionByText(menuByTitle(w->commands().menuBar, "&File"), "&Open...")->trigger();
        // The opened skin already has the element "box", which must still be there after
        // inserting, saving and loading.
        QVERIFY(w->views().skinModel->root->findById("box", false));
        w->slotWidgetsToolbox();
        DialogSkinWidgets *tb = w->views().componentsToolbox;
        tb->setActiveCategories({"User Defined"});
        // Lives on the stack: sendDrag() only lends it to the events, and the test keeps
        // ownership.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(source)});
        sendDrag(tb->widgetsView()->viewport(), &files, QPoint(20, 20));
        // The package keeps its file name, "widget.fhskc", while the grid finds it by the title
        // "Panel" from its information.
        const QString installed = lib.path("User Defined/widget.fhskc");
        QVERIFY(QFileInfo::exists(installed));
        WidgetThumbnail *thumb = componentThumbnail(tb, "Panel");
        QVERIFY(thumb);
        QVERIFY(thumb->isVisible());

        // Dragged from the grid onto the canvas.
        QSignalSpy insert(tb, &DialogSkinWidgets::signalInsertWidgetIntoSkin);
        // Only pressed, not released, because the move that follows has to happen with the button
        // down.
        QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(30, 30));
        // Made by hand to carry the held left button. The way from (30, 30) to (70, 70) is 40
        // pixels in each direction, well over the usual distance at which Qt starts a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(70, 70), thumb->mapToGlobal(QPointF(70, 70)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(thumb, &move);
        QCOMPARE(drags.size(), 1);
        // The grid passes on the path of the package as UTF-8 text, not its content.
        QCOMPARE(QString::fromUtf8(drags.first()->data("halvora/skinwidget")), installed);
        const int steps = w->views().skinController->undoStack()->count();
        sendDrag(w->views().canvas, drags.first(), QPoint(200, 150));
        // Elements and variable arrive as one undo step, which is why a single undo() further down
        // can remove both.
        QCOMPARE(w->views().skinController->undoStack()->count(), steps + 1);
        QVERIFY(w->views().skinModel->root->findById("panel", false));
        QVERIFY(w->views().skinModel->findVariable("panelOpen"));
        FhTest::saveScreenshot(w.w.data(), "skin-library-component-inserted");

        QTest::keyClick(w.w.data(), Qt::Key_S, Qt::ControlModifier);
        // The skin was opened from a file, so Ctrl+S writes back to it without asking for a name.
        QVERIFY(!w->isWindowModified());
        // Loaded into a fresh document, so that the checks see what the file holds and not what
        // the open window remembers.
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        QCOMPARE(doc->load(skinFile, false), 0);
        QVERIFY(doc->root->findById("panel", false));
        QVERIFY(doc->root->findById("box", false));
        QVERIFY(doc->findVariable("panelOpen"));

        // Undo takes the whole insertion back.
        w->views().skinController->undoStack()->undo();
        // Both the element and the variable have to go; a variable left behind would mean that it
        // was added outside the undo step.
        QVERIFY(!w->views().skinModel->root->findById("panel", false));
        QVERIFY(!w->views().skinModel->findVariable("panelOpen"));

        // Double-click inserts through the toolbox's signal as well.
        QTest::mouseDClick(thumb, Qt::LeftButton, {}, QPoint(30, 30));
        // The spy has been listening since before the drag, so a count of 1 also shows that the
        // drop on the canvas did not go through this signal.
        QCOMPARE(insert.size(), 1);
        QCOMPARE(insert.first().at(1).toString(), installed);
    }

    // A recorded component is inserted from its record, not its file; a
    // large one is parsed again from the record's text, in parts, and gives
    // what copying the record's document gives a small one: its source.
    void recordedComponentInsertsAsItsSource_data()
    {
        // Number of top-level containers, each with one rectangle inside: 3 gives 6 elements, 700
        // gives 1400.
        QTest::addColumn<int>("tops");
        QTest::newRow("small-copied") << 3;
        QTest::newRow("large-parsed-in-parts") << 700;
    }
    void recordedComponentInsertsAsItsSource()
    {
        QFETCH(int, tops);
        Library lib;
        lib.fill();
        SkinModel2SPtr source = SkinDocTest::newDocument();
        // The ids are numbered and therefore unique, so a first insertion has no reason to rename
        // anything. The x position runs from 10 to 59 and starts again, for example 13 for i = 53.
        for (int i = 0; i < tops; ++i) {
            auto box = SkinDocTest::add<SkinElementContainer>(source->root, SkinKind::Container,
                                                              QStringLiteral("box%1").arg(i), 10 + i % 50, 20, 100, 80);
            SkinDocTest::add(box, SkinKind::Rectangle, QStringLiteral("item%1").arg(i), 5, 5, 30, 20);
        }
        const QByteArray xml = DialogSkin2::componentXmlFromSkin(*source);
        const QString path = lib.path(QStringLiteral("User Defined/boxes.fhskc"));
        // Written before the window is made, so that the component is in its records when the file
        // is removed.
        writePackage(path, QStringLiteral("<title>Boxes</title><version>3</version>"), xml);
        Window w;
        w.show();
        w->initWidgets();
        // With the file gone, the record is the only source the insertion can use.
        QFile::remove(path);
        w->slotAddDragDropWidget(SkinElementSPtr(), path, 0, 0);
        QCOMPARE(w->views().undoStack->count(), 1);
        // The skin was empty before, so it has to give the very same bytes as the source: same
        // order, ids and positions, for the copied and the parsed component alike.
        QCOMPARE(DialogSkin2::componentXmlFromSkin(*w->views().skinModel), xml);
        // The second insertion meets ids that are already in use, which forces new ones.
        w->slotAddDragDropWidget(SkinElementSPtr(), path, 0, 0);
        QCOMPARE(w->views().undoStack->count(), 2);
        // The originals come first and the second set follows. With 3 containers the list has 6
        // entries: index 3 is "box0_1" and the last is "box2_1".
        const QList<SkinElementSPtr> all = w->views().skinModel->root->children;
        QCOMPARE(all.size(), 2 * tops);
        QCOMPARE(all.at(tops)->id, QStringLiteral("box0_1"));
        QCOMPARE(all.last()->id, QStringLiteral("box%1_1").arg(tops - 1));
        // Only the container gets a new id. The rectangle inside keeps its own, such as "item2" in
        // the second "box2_1".
        QCOMPARE(all.last()->children.first()->id, QStringLiteral("item%1").arg(tops - 1));
    }

    void newerPackageWarns()
    {
        Library lib;
        lib.fill();
        // Version 4 is one above the 3 that the packages of fill() carry.
        writePackage(lib.path("User Defined/new.fhskc"), "<title>Future</title><version>4</version>",
                     skinDocumentXml("future"));
        Window w;
        w.show();
        w->initWidgets();
        w->slotAddDragDropWidget(SkinElementSPtr(), lib.path("User Defined/new.fhskc"), 0, 0);
        // The whole list is compared, so the warning has to come once and alone.
        QCOMPARE(warnings(), QStringList{"This skin component was created with a newer version of Halvora.\nSome "
                                         "features may not work."});
    }

    void componentFromSelectionIsFoundAgain()
    {
        Library lib;
        lib.fill();
        Window w;
        w.show();
        auto a = SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, "picked", 50, 50, 30, 30);
        // The element was added to the tree directly, past the editor's commands, so the model is
        // refreshed before the element is selected.
        w->views().skinModel->refresh();
        w->views().skinModel->addToSelection(a);
        // Has to be in place before widgetFromSelection(), which does not return until the dialog
        // is closed.
        auto watch = FhTest::onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<DlgCreateWidget *>(modal);
            QVERIFY(dialog);
            FhTest::saveScreenshot(dialog, "skin-library-create-component");
            QCOMPARE(dialog->categoryCombo()->currentText(), QStringLiteral("User Defined"));
            // This choice is expected to have two effects, checked below: the toolbox stays
            // closed, and the setting remembers it for the next time.
            dialog->openToolboxBox()->setChecked(false);
            // The colon is there on purpose: it is left out of the file name, giving "Picked
            // one.fhskc", but stays in the stored title.
            QTest::keyClicks(dialog->titleEdit(), "Picked: one");
            dialog->accept();
        });
        w->widgetFromSelection();
        QVERIFY(watch.fired());
        const QString file = lib.path("User Defined/Picked one.fhskc");
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(!w->views().componentsToolbox->isVisible());
        QCOMPARE(QSettings().value("skineditor/opencomponentstoolboxoncreation").toBool(), false);

        // A library of the test's own, filled from disk, so that the result does not depend on
        // records held by the window.
        SkinComponentLibrary library;
        library.scan();
        const SkinWidget *found = library.findWidget("User Defined", "Picked: one");
        QVERIFY(found);
        QCOMPARE(found->filePath, file);
        // Follows the document from its root to the first element, which has to be the selected
        // rectangle.
        QCOMPARE(found->skinDocument.documentElement().firstChildElement("elements").firstChildElement("element")
                     .firstChildElement("id").text(),
                 QStringLiteral("picked"));
        QVERIFY(!found->preview.isNull());
    }
};

QTEST_MAIN(TestDialogSkinWidgets)
#include "tst_dialogskinwidgets.moc"
