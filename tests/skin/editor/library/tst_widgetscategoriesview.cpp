// The category list and the preview label of the components toolbox as a
// user meets them: the order of the entries, plain, Ctrl and Shift clicks,
// renaming in place, dropping library items on an entry, and pictures
// dropped on the preview.

#include "librarytestsupport.h"

#include "../window/skinwindowtestsupport.h"

#include "categorywidget.h"
#include "previewwidget.h"
#include "widgetscategoriesview.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

using namespace LibraryTest;

namespace {

// The flags and the input order matter: the entries flagged true come first in the view, User
// Defined follows although its flag is false, and the other unflagged ones come last. Index 0 in
// the click rows therefore means Basics, not Arrows.
QList<ComponentCategory> categories()
{
    return {{"Arrows", false}, {"Basics", true}, {"Extras", true}, {"User Defined", false}, {"Zoo", false}};
}

// The event goes straight to the entry widget, in its own coordinates, so the click does not
// depend on where the list has placed or scrolled the entry.
void click(CategoryWidget *entry, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(entry, Qt::LeftButton, modifiers, QPoint(5, 5));
}

// Sends drag enter and drop of one library item; whether enter was accepted.
bool dropItem(QWidget *target, const char *format, const QString &path)
{
    // Both events only point to this object, so it has to outlive the two sendEvent calls. These
    // run synchronously, which makes a local variable enough.
    QMimeData mime;
    mime.setData(format, path.toUtf8());
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // The drop is sent whatever the enter answered. Rows that expect a refusal therefore also
    // check that no move is emitted when a drop follows anyway.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}

} // namespace

// Each test builds its own view and plays the surrounding toolbox itself: it feeds the categories
// in, spies on the signals and calls the setters that the toolbox would call in answer. The view
// reports what the user wants; renames and selections take effect through those setters. Settings
// and recorded requests are shared members, so they are emptied between tests.
class TestWidgetsCategoriesView : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    SkinWindowTest::Asker asker;

private slots:
    void initTestCase()
    {
        SkinWindowTest::pinEnvironment();
        asker.install();
    }
    void cleanupTestCase() { FhAsker::setHandler({}); }
    // Qt Test runs this before every data row too, so the requests found in a drop row come from
    // that row alone.
    void init()
    {
        settings.clear();
        asker.asked.clear();
    }

    void order()
    {
        WidgetsCategoriesView view;
        view.setCategories(categories());
        QCOMPARE(view.categoryNames(), (QStringList{"Basics", "Extras", "User Defined", "Arrows", "Zoo"}));
        QCOMPARE(view.entries().at(2)->nameLabel()->text(), QStringLiteral("User Defined"));
        // Five entries of 32 pixels each make the content 160 pixels high.
        QCOMPARE(view.widget()->height(), 5 * 32);
    }

    // Clicks are indexes into the displayed order, paired by position with the modifiers. The
    // active names are compared as a list, so their order counts as well: a range starts at the
    // entry clicked first and runs towards the second. Clicking 4 and then Shift on 2 gives Zoo,
    // Arrows, User Defined, not the order on screen.
    void selection_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QStringList>("active");
        const int none = 0, ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
        QTest::newRow("plain click selects one") << QList<int>{0, 3} << QList<int>{none, none} << QStringList{"Arrows"};
        QTest::newRow("ctrl adds") << QList<int>{0, 3} << QList<int>{none, ctrl}
                                   << QStringList{"Basics", "Arrows"};
        QTest::newRow("ctrl on the only one keeps it") << QList<int>{1, 1} << QList<int>{none, ctrl}
                                                       << QStringList{"Extras"};
        // Basics is selected, Extras joins it, and the second Ctrl click on Basics takes it out
        // again, which leaves Extras.
        QTest::newRow("ctrl removes one of two") << QList<int>{0, 1, 0} << QList<int>{none, ctrl, ctrl}
                                                 << QStringList{"Extras"};
        QTest::newRow("shift on entry 4 after entry 1 adds 1 to 4")
            << QList<int>{0, 3} << QList<int>{none, shift} << QStringList{"Basics", "Extras", "User Defined", "Arrows"};
        QTest::newRow("shift upwards") << QList<int>{4, 2} << QList<int>{none, shift}
                                       << QStringList{"Zoo", "Arrows", "User Defined"};
    }
    void selection()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, modifiers);
        QFETCH(QStringList, active);
        WidgetsCategoriesView view;
        view.setCategories(categories());
        // The toolbox answers by setting the selection.
        connect(&view, &WidgetsCategoriesView::activeCategoriesChanged, &view,
                &WidgetsCategoriesView::setActiveCategories);
        // The connection above is direct, so the selection is already set when a click returns and
        // the next click builds on it.
        for (int i = 0; i < clicks.size(); ++i)
            click(view.entries().at(clicks.at(i)), Qt::KeyboardModifiers(modifiers.at(i)));
        QCOMPARE(view.activeCategories(), active);
        // The list of names and the state of the single entries must agree, including the entries
        // that are not selected.
        for (CategoryWidget *e : view.entries())
            QCOMPARE(e->isSelected(), active.contains(e->name()));
    }

    void renaming()
    {
        WidgetsCategoriesView view;
        view.resize(300, 300);
        view.setCategories(categories());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy renamed(&view, &WidgetsCategoriesView::categoryRenamed);
        // User Defined is not flagged in the test data, yet it must refuse renaming just as the
        // flagged Basics does.
        for (const QString &fixed : {QStringLiteral("Basics"), QStringLiteral("User Defined")}) {
            QTest::mouseDClick(view.entry(fixed), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(!view.entry(fixed)->isRenaming());
        }
        CategoryWidget *zoo = view.entry("Zoo");
        QTest::mouseDClick(zoo, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(zoo->isRenaming());
        FhTest::saveScreenshot(&view, "skin-library-category-rename");
        zoo->lineEdit()->clear();
        QTest::keyClicks(zoo->lineEdit(), "Aquarium");
        QTest::keyClick(zoo->lineEdit(), Qt::Key_Return);
        QVERIFY(!zoo->isRenaming());
        // The spy was set up before the refused double clicks, so a count of one also shows that
        // those emitted nothing.
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.first(), (QVariantList{"Zoo", "Aquarium"}));
        // The list renames the entry only when the toolbox asks.
        QCOMPARE(zoo->nameLabel()->text(), QStringLiteral("Zoo"));
        view.renameCategory("Zoo", "Aquarium");
        // Aquarium sorts before Arrows but is expected last: a rename leaves the entry where it
        // was. The same widget is used again below, so it must also survive the rename.
        QCOMPARE(view.categoryNames().last(), QStringLiteral("Aquarium"));

        // Empty or unchanged text emits nothing.
        QTest::mouseDClick(zoo, Qt::LeftButton, {}, QPoint(5, 5));
        zoo->lineEdit()->clear();
        QTest::keyClick(zoo->lineEdit(), Qt::Key_Return);
        QCOMPARE(renamed.size(), 1);
        // After the rejected empty text the editor holds the current name again, not the blank and
        // not the former Zoo.
        QCOMPARE(zoo->lineEdit()->text(), QStringLiteral("Aquarium"));
    }

    // The accepted column is the answer to the drag enter only. An accepted drag can still end
    // without a move, either silently or with a warning at the drop.
    void dropsOnEntries_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("moved");
        const QString builtIn = "/lib/Built-in_Halvora7/Basics/";
        QTest::newRow("component to a user category")
            << "Zoo" << QByteArray("halvora/skinwidget") << "/lib/Arrows/a.fhskc" << true << "" << true;
        // The folder holding the file is its present category. Here it equals the target, so the
        // drop is accepted but there is nothing to move.
        QTest::newRow("its own category does nothing")
            << "Arrows" << QByteArray("halvora/skinwidget") << "/lib/Arrows/a.fhskc" << true << "" << false;
        QTest::newRow("icon from a built-in category")
            << "Zoo" << QByteArray("halvora/skinicon") << builtIn + "home.png" << true
            << "You cannot move icons from any of the built-in categories!" << false;
        QTest::newRow("lottie from a built-in category")
            << "Zoo" << QByteArray("halvora/skinlottie") << builtIn + "spin.json" << true
            << "You cannot move lottie animations from any of the built-in categories!" << false;
        // A flagged target refuses at the enter already, so no warning is expected, unlike a
        // built-in source, which is refused with a message.
        QTest::newRow("component onto a built-in category")
            << "Extras" << QByteArray("halvora/skinwidget") << "/lib/Arrows/a.fhskc" << false << "" << false;
        QTest::newRow("other data") << "Zoo" << QByteArray("text/plain") << "/lib/Arrows/a.png" << false << ""
                                    << false;
    }
    void dropsOnEntries()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, format);
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        QFETCH(bool, moved);
        WidgetsCategoriesView view;
        view.setCategories(categories());
        QSignalSpy spy(&view, &WidgetsCategoriesView::widgetMoved);
        QCOMPARE(dropItem(view.entry(target), format.constData(), path), accepted);
        QStringList warnings;
        for (const FhAsker::Request &r : asker.asked)
            warnings << r.text;
        // The whole list is compared, so an empty warning column means that no request at all was
        // made.
        QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(spy.size(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(spy.first(), (QVariantList{path, target}));
    }

    void addedEntryOpensForRenaming()
    {
        WidgetsCategoriesView view;
        // Six entries of 32 pixels need 192, so the added one at the end does not fit into a view
        // 120 pixels high without scrolling.
        view.resize(300, 120);
        view.setCategories(categories());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CategoryWidget *added = view.addCategory("New Category", true);
        QCOMPARE(view.categoryNames().last(), QStringLiteral("New Category"));
        QVERIFY(added->isRenaming());
        // The name field starts blank although the entry already carries the name New Category.
        QVERIFY(added->lineEdit()->text().isEmpty());
        view.setActiveCategories({"Zoo", "New Category"});
        // Nothing in the test ends the renaming first, so the removal has to cope with an entry
        // whose editor was just opened.
        view.removeSelectedCategories();
        QCOMPARE(view.categoryNames(), (QStringList{"Basics", "Extras", "User Defined", "Arrows"}));
    }

    void previewTakesPictures()
    {
        QTemporaryDir dir;
        writePng(dir.filePath("pic.png"), Qt::yellow, QSize(200, 100));
        writeFile(dir.filePath("pic.txt"), "x");
        PreviewWidget preview;
        preview.resize(100, 100);
        SkinWidget record;
        QImage image(200, 100, QImage::Format_ARGB32);
        // A QImage made from a size has uninitialised pixels until it is filled.
        image.fill(Qt::yellow);
        preview.setWidget(&record);
        preview.setImage(image);
        preview.updatePixmap();
        // Fitted keeping the aspect ratio.
        QCOMPARE(preview.pixmap().deviceIndependentSize().toSize(), QSize(100, 50));

        QSignalSpy changed(&preview, &PreviewWidget::imageChanged);
        // Unlike dropItem, this sends the drop only after an accepted enter, so a refused file
        // tests the enter alone.
        auto drop = [&](const QString &file) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&preview, &enter);
            if (enter.isAccepted()) {
                QDropEvent d(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&preview, &d);
            }
            return enter.isAccepted();
        };
        QVERIFY(drop(dir.filePath("pic.png")));
        QCOMPARE(changed.size(), 1);
        // The signal carries the local file path, not the URL from the mime data.
        QCOMPARE(changed.first().first().toString(), dir.filePath("pic.png"));
        QVERIFY(!drop(dir.filePath("pic.txt")));
        // A read-only (built-in) component takes no picture.
        record.readOnly = true;
        // The flag was changed in the record without another setWidget, so the preview has to look
        // at the record it was given at the time of the drag. The same file was accepted before,
        // which leaves the flag as the only difference.
        QVERIFY(!drop(dir.filePath("pic.png")));
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_MAIN(TestWidgetsCategoriesView)
#include "tst_widgetscategoriesview.moc"
