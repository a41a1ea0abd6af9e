// Skin components: inserting a package (its placement, id and variable
// clashes, one undo step), markers from tour nodes, icons and animations,
// and components made from the selection or the whole skin. Packages are
// written with the real archive writer; the window is the real one.

#include "../window/skinwindowtestsupport.h"

#include "dialogskinwidgets.h"
#include "dlgcreatewidget.h"
#include "fhenumtables.h"
#include "fhxmlreading.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinelement.h"
#include "hlvpanoramaproject.h"
#include "skinelementbutton.h"
#include "skincomponentpackage.h"
#include "skinelementimage.h"
#include "skinziparchive.h"
#include "skinelementmarker.h"

#include <QDomDocument>
#include <QDropEvent>
#include <QMimeData>

using namespace SkinWindowTest;

namespace {

// Actions are appended, so the order of the calls gives the index the tests read later. The
// returned pointer lets a caller set further fields, such as the source, on the stored action.
SkinElementActionSPtr addAction(const SkinElementSPtr &e, int type, const QString &target)
{
    SkinElementActionSPtr a(new SkinElementAction(e));
    a->actionType = type;
    a->actionTarget = target;
    e->actions << a;
    return a;
}

// The list and the caller share one object. Names are not checked for duplicates, and the order of
// the calls is the order variableNames() reports.
SkinVariable *addVariable(Skin &skin, const QString &name, int type)
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = type;
    skin.variables << v;
    return v;
}

// A component: "menu" (anchor as given) at (10, 20) holding "item", whose
// actions show menu and set the variable vis.
QByteArray menuComponentXml(int anchor = 0, int xUnit = 0, bool withVariable = true)
{
    // The document is made in memory and turned into XML by the dialog's own export function, so
    // the packages hold what the program itself would write. Anchor and unit are set after the
    // element is added, which leaves the raw place at (10, 20).
    SkinModel2SPtr doc = SkinDocTest::newDocument();
    auto menu = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, "menu", 10, 20, 100, 80);
    menu->anchor = anchor;
    menu->setXUnit(xUnit);
    // The order of the two actions matters to the tests: index 0 refers to the container, index 1
    // to the variable.
    auto item = SkinDocTest::add(menu, SkinKind::Rectangle, "item", 5, 5, 30, 20);
    addAction(item, 16, "menu");
    addAction(item, 62, "vis");
    // Without the variable the second action still names vis, but the package declares nothing
    // that could clash, so repeated insertions raise no question.
    if (withVariable)
        addVariable(*doc, "vis", 1);
    return DialogSkin2::componentXmlFromSkin(*doc);
}

void writeComponent(const QString &path, const QByteArray &xml, const QString &version = QStringLiteral("3"))
{
    SkinZipArchive archive;
    archive.addFile(xml, QStringLiteral("component.xml"));
    archive.addFile(QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo><title>Menu</title>"
                                   "<version>%1</version></componentinfo>")
                        .arg(version)
                        .toUtf8(),
                    QStringLiteral("info.xml"));
    // A failed QCOMPARE in a helper records the failure and returns from the helper, not from the
    // test that called it. The checks after the call then run on a package that may not exist.
    QCOMPARE(archive.write(path), int(SkinZipArchive::Ok));
}

// The order of the list is kept, since the tests compare whole lists and so check where a new
// variable was added as well as its name.
QStringList variableNames(const Skin &skin)
{
    QStringList names;
    for (const SkinVariable *v : skin.variables)
        names << v->name;
    return names;
}

// `tops` containers "box<i>", each holding "item<i>", whose actions show its
// box and set the variable vis; the item is a rectangle, or a text in every
// `textEvery`th box (none for 0). The boxes lie in a chain of `containers`
// nested containers "outer<l>", each with an action of its own (none for 0).
QByteArray boxesComponentXml(int tops, int textEvery = 0, int containers = 0)
{
    SkinModel2SPtr doc = SkinDocTest::newDocument();
    SkinElementSPtr holder = doc->root;
    // The holder moves inwards on each pass. With 3 containers, outer0 holds outer1, which holds
    // outer2, and the boxes end up in outer2. With 0 the loop is skipped and the boxes hang
    // directly on the root.
    for (int l = 0; l < containers; ++l) {
        auto outer = SkinDocTest::add<SkinElementContainer>(holder, SkinKind::Container,
                                                            QStringLiteral("outer%1").arg(l), 4 + l, 6 + l, 900, 700);
        const int click = SkinVocabulary::value(SkinEnum::ActionSource, QStringLiteral("click"), 0);
        // Each container refers to its own id, so renaming the outermost one to outer0_1 has a
        // reference to carry along.
        addAction(outer, 16, outer->id)->actionSource = click;
        holder = outer;
    }
    for (int i = 0; i < tops; ++i) {
        auto box = SkinDocTest::add<SkinElementContainer>(holder, SkinKind::Container, QStringLiteral("box%1").arg(i),
                                                          10 + i % 50, 20 + i % 40, 100, 80);
        // The test for a positive value comes first and keeps the modulo from dividing by zero.
        // With 7, the boxes 6, 13, 20 and so on get a text, which makes 85 texts among 600 boxes.
        const bool text = textEvery > 0 && i % textEvery == textEvery - 1;
        auto item = SkinDocTest::add(box, text ? SkinKind::Text : SkinKind::Rectangle, QStringLiteral("item%1").arg(i),
                                     5, 5, 30, 20);
        // Sources as a read gives them, so that the source saves as read.
        const int click = SkinVocabulary::value(SkinEnum::ActionSource, QStringLiteral("click"), 0);
        addAction(item, 16, box->id)->actionSource = click;
        addAction(item, 62, "vis")->actionSource = click;
    }
    // One variable serves all the items, so a second insertion leads to one collision, not to one
    // for each box.
    addVariable(*doc, "vis", 1);
    return DialogSkin2::componentXmlFromSkin(*doc);
}

// Plays a drag from the toolbox onto the canvas: the path travels as UTF-8 under the component's
// own mime type, and the point is in canvas coordinates. The enter event goes first, as Qt
// delivers it in a real drag. sendEvent() returns after the event is handled, so the mime data on
// the stack outlives both events.
void dropComponent(DialogSkin2 *w, const QString &path, const QPoint &at)
{
    QMimeData mime;
    mime.setData("halvora/skinwidget", path.toUtf8());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->views().canvas, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->views().canvas, &drop);
}

} // namespace

// Each test builds its packages in the shared temporary directory and opens windows of its own.
// Questions the window asks go to the inherited asker, which takes queued answers and records what
// was asked. An answer therefore has to be queued before the insertion that needs it.
class TestSkinComponents : public WindowTestCase
{
    Q_OBJECT

private:
    // Shared by all tests of the class and removed with it, so files of one test stay there while
    // the others run. Names differ between tests, and a row that reuses a name writes the file
    // anew first.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // This slot hides the one of the base class, so the base set-up has to be called
        // explicitly after the tables are filled.
        initEnumTables();
        WindowTestCase::initTestCase();
    }

    void placement_data()
    {
        // The values in each row have to follow the order and the types of these columns, because
        // QFETCH looks them up by name and checks the type.
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("xUnit");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QPoint>("corner");
        // The stored place counts as an offset from the drop point: 200 + 10 and 100 + 20 give
        // (210, 120).
        QTest::newRow("top left dropped at (200, 100)") << 0 << 0 << QPoint(200, 100) << false << QPoint(210, 120);
        QTest::newRow("with Alt the stored place stays") << 0 << 0 << QPoint(200, 100) << true << QPoint(10, 20);
        QTest::newRow("toolbox insert at (0, 0) keeps it") << 0 << 0 << QPoint(0, 0) << false << QPoint(10, 20);
        // With anchor 8 the stored (10, 20) is not added; the element's pixel corner lands on the
        // drop point itself.
        QTest::newRow("bottom right goes to the point") << 8 << 0 << QPoint(200, 100) << false << QPoint(200, 100);
    }
    void placement()
    {
        QFETCH(int, anchor);
        QFETCH(int, xUnit);
        QFETCH(QPoint, at);
        QFETCH(bool, alt);
        QFETCH(QPoint, corner);
        // The row's tag gives every row its own package, and the spaces are taken out of the file
        // name.
        const QString path = dir.filePath(QStringLiteral("place%1.fhskc").arg(QTest::currentDataTag()).remove(' '));
        writeComponent(path, menuComponentXml(anchor, xUnit));
        Window w;
        w.show();
        // The drop event carries no modifier, so the key press sent to the canvas beforehand is
        // what tells it that Alt is held. The release below keeps that state from outlasting the
        // drop.
        if (alt)
            QTest::keyPress(w->views().canvas, Qt::Key_Alt, Qt::AltModifier);
        // QPoint(0, 0) counts as null, so the toolbox row calls the slot directly and sends no
        // drag events.
        if (at.isNull())
            w->slotAddDragDropWidget(SkinElementSPtr(), path, 0, 0);
        else
            dropComponent(w.w.data(), path, at);
        if (alt)
            QTest::keyRelease(w->views().canvas, Qt::Key_Alt, Qt::NoModifier);
        const SkinElementSPtr menu = w->views().skinModel->root->findById("menu", false);
        QVERIFY(menu);
        QCOMPARE(menu->anchor, anchor);
        // Moved elements are compared by their pixel position. The Alt row and the toolbox row
        // fall through to the last branch, which compares the raw stored numbers, since those are
        // what must survive there.
        if (anchor == 0 && !alt && !at.isNull()) {
            QCOMPARE(QPoint(int(menu->pixelX()), int(menu->pixelY())), corner);
        } else if (anchor == 8 && !alt) {
            QCOMPARE(QPoint(int(menu->pixelX()), int(menu->pixelY())), corner);
        } else {
            QCOMPARE(QPointF(menu->rawX(), menu->rawY()), QPointF(corner));
        }
        // Elements and variable together make up a single step, so one undo takes back the whole
        // insertion.
        QCOMPARE(w->views().undoStack->count(), 1);
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Insert Component"));
    }

    void percentKeepsItsPlace()
    {
        const QString path = dir.filePath("percent.fhskc");
        // Only x is in percent, yet both coordinates must stay. The same component in pixels would
        // go to (210, 120) for this drop point.
        writeComponent(path, menuComponentXml(0, SkinUnit::Percent));
        Window w;
        dropComponent(w.w.data(), path, QPoint(200, 100));
        const SkinElementSPtr menu = w->views().skinModel->root->findById("menu", false);
        QCOMPARE(menu->rawX(), 10.0);
        QCOMPARE(menu->rawY(), 20.0);
    }

    // Several tops renamed at once: each reference inside the component
    // follows its own top, a reference to one top never takes another's
    // new id, and the insertion is one step.
    void secondCopyRenamesEveryTopAtOnce()
    {
        // The two containers refer to each other, so a rename done one after the other could catch
        // a reference that was already changed. The target "elsewhere" names no element of the
        // component and has to come through unchanged.
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        auto menu = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, "menu", 10, 20, 100, 80);
        auto panel = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, "Panel", 150, 20, 100, 80);
        auto toPanel = SkinDocTest::add(menu, SkinKind::Rectangle, "to panel", 5, 5, 30, 20);
        auto toMenu = SkinDocTest::add(panel, SkinKind::Rectangle, "to menu", 5, 5, 30, 20);
        addAction(toPanel, 16, "Panel");
        addAction(toMenu, 16, "menu");
        addAction(toMenu, 16, "elsewhere");
        const QString path = dir.filePath("two-tops.fhskc");
        writeComponent(path, DialogSkin2::componentXmlFromSkin(*doc));
        Window w;
        dropComponent(w.w.data(), path, QPoint(10, 10));
        // The first insertion finds an empty skin and renames nothing. The index taken here lets
        // the second one, which renames both tops, be measured alone.
        const int index = w->views().undoStack->index();
        dropComponent(w.w.data(), path, QPoint(300, 200));
        QCOMPARE(w->views().undoStack->index(), index + 1);
        // The ids come level by level: all four tops first, then the children. Only the tops get a
        // suffix, so "to panel" and "to menu" each appear twice.
        QCOMPARE(elementIds(w->views().skinModel),
                 (QStringList{"menu", "Panel", "menu_1", "Panel_1", "to panel", "to menu", "to panel", "to menu"}));
        const SkinElementSPtr menu2 = w->views().skinModel->root->findById("menu_1", false);
        const SkinElementSPtr panel2 = w->views().skinModel->root->findById("Panel_1", false);
        // The copied child follows its own copy's sibling: Panel became Panel_1, and the reference
        // became Panel_1 with it.
        QCOMPARE(menu2->children.first()->actions.first()->actionTarget, QStringLiteral("Panel_1"));
        QCOMPARE(panel2->children.first()->actions.at(0)->actionTarget, QStringLiteral("menu_1"));
        QCOMPARE(panel2->children.first()->actions.at(1)->actionTarget, QStringLiteral("elsewhere"));
        w->views().undoStack->undo();
        QCOMPARE(elementIds(w->views().skinModel), (QStringList{"menu", "Panel", "to panel", "to menu"}));
    }

    void secondCopyGetsNewIds()
    {
        const QString path = dir.filePath("ids.fhskc");
        // The package is written without its variable, so the second and third drops ask nothing
        // and the test deals with ids alone.
        writeComponent(path, menuComponentXml(0, 0, false));
        Window w;
        dropComponent(w.w.data(), path, QPoint(10, 10));
        dropComponent(w.w.data(), path, QPoint(200, 200));
        dropComponent(w.w.data(), path, QPoint(400, 300));
        // The list is in order of insertion. The third copy finds menu and menu_1 taken and goes
        // on to menu_2.
        const QList<SkinElementSPtr> tops = w->views().skinModel->root->children;
        QCOMPARE(tops.size(), 3);
        QCOMPARE(tops.at(0)->id, QStringLiteral("menu"));
        QCOMPARE(tops.at(1)->id, QStringLiteral("menu_1"));
        QCOMPARE(tops.at(2)->id, QStringLiteral("menu_2"));
        // Each copy's action must point at the container of the same copy. If the rename missed
        // it, the second and third items would still show the first menu.
        QCOMPARE(tops.at(0)->children.first()->actions.first()->actionTarget, QStringLiteral("menu"));
        QCOMPARE(tops.at(1)->children.first()->actions.first()->actionTarget, QStringLiteral("menu_1"));
        QCOMPARE(tops.at(2)->children.first()->actions.first()->actionTarget, QStringLiteral("menu_2"));
        // The children keep their ids.
        QCOMPARE(tops.at(1)->children.first()->id, QStringLiteral("item"));
    }

    void variableClashes_data()
    {
        QTest::addColumn<QStringList>("skinVariables");
        QTest::addColumn<int>("skinType");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("afterwards");
        QTest::addColumn<QString>("used");
        // The component's variable has type 1, so a skin type of 1 is the same-type case and 0 the
        // other. The answer column is filled in every row, but is used only where a question is
        // expected.
        QTest::newRow("no clash") << QStringList{} << 1 << int(FhAsker::No) << false << QStringList{"vis"} << "vis";
        QTest::newRow("same type, rename") << QStringList{"vis"} << 1 << int(FhAsker::Yes) << true
                                           << QStringList{"vis", "vis_1"} << "vis_1";
        QTest::newRow("same type, use the skin's") << QStringList{"vis"} << 1 << int(FhAsker::No) << true
                                                   << QStringList{"vis"} << "vis";
        // With different types the skin's variable cannot stand in for the component's, so there
        // is no choice to offer. The rename happens without a question, although the queued answer
        // is No.
        QTest::newRow("other type renamed silently") << QStringList{"vis"} << 0 << int(FhAsker::No) << false
                                                     << QStringList{"vis", "vis_1"} << "vis_1";
        // The suffix goes up until a name is free: vis and vis_1 exist, so the new variable
        // becomes vis_2.
        QTest::newRow("vis and vis_1 taken") << QStringList{"vis", "vis_1"} << 0 << int(FhAsker::No) << false
                                             << QStringList{"vis", "vis_1", "vis_2"} << "vis_2";
    }
    void variableClashes()
    {
        QFETCH(QStringList, skinVariables);
        QFETCH(int, skinType);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QStringList, afterwards);
        QFETCH(QString, used);
        const QString path = dir.filePath("vars.fhskc");
        writeComponent(path, menuComponentXml());
        Window w;
        for (const QString &name : skinVariables)
            addVariable(*w->views().skinModel, name, skinType);
        // Queued before the drop, because the question comes up and has to be answered while the
        // drop event is still being handled.
        asker.answers << FhAsker::Button(answer);
        dropComponent(w.w.data(), path, QPoint(50, 50));
        QCOMPARE(!asker.asked.isEmpty(), asked);
        if (asked) {
            QCOMPARE(asker.asked.first().title, QStringLiteral("Variable Collision"));
            // The clashing names stand one to a line between the introduction and the question, so
            // this piece of text also shows that vis is the only name listed.
            QVERIFY(asker.asked.first().text.contains(QStringLiteral("skin:\nvis\nDo you want")));
        }
        QCOMPARE(variableNames(*w->views().skinModel), afterwards);
        const SkinElementSPtr item = w->views().skinModel->root->findById("item", false);
        // Index 1 is the action on the variable. It has to follow the name the variable ended up
        // with, for example vis_1 after a rename.
        QCOMPARE(item->actions.at(1)->actionTarget, used);

        // One undo takes elements and variables away.
        w->views().undoStack->undo();
        // The skin's own variables were there before the insertion and must remain, in the same
        // order.
        QCOMPARE(variableNames(*w->views().skinModel), skinVariables);
        QVERIFY(w->views().skinModel->root->children.isEmpty());
    }

    // A large component's document is read in parts on worker threads and
    // freed on one: it inserts as a small one does, its elements and
    // variables as the source saved them, its ids renamed when inserted
    // again, one step each. Containers and rectangles are read on the
    // workers, texts on the window's thread: mixed, they keep their order.
    // Boxes in one container, or in a chain of single ones, are read in
    // parts too, below the containers read from the rest of the document.
    // Each insertion leaves the skin the whole read leaves (the document
    // declared in another encoding is read whole).
    void largeComponentInsertsAsItsSource_data()
    {
        QTest::addColumn<int>("tops");
        QTest::addColumn<bool>("inParts");
        QTest::addColumn<int>("textEvery");
        QTest::addColumn<int>("containers");
        QTest::newRow("small-read-whole") << 3 << false << 0 << 0;
        // The second column states whether the package is expected to come back in more than one
        // part. The test checks this first, so a row cannot pass by quietly taking the other way
        // of reading.
        QTest::newRow("large-read-in-parts") << 600 << true << 0 << 0;
        QTest::newRow("large-kinds-read-on-both-threads") << 600 << true << 7 << 0;
        // 1500 boxes in one container, with every seventh item a text: this row joins the split
        // below a container with elements that are read on both threads.
        QTest::newRow("large-in-one-container") << 1500 << true << 7 << 1;
        QTest::newRow("large-in-nested-single-containers") << 600 << true << 0 << 3;
        QTest::newRow("small-in-one-container-read-whole") << 3 << false << 0 << 1;
    }
    void largeComponentInsertsAsItsSource()
    {
        QFETCH(int, tops);
        QFETCH(bool, inParts);
        QFETCH(int, textEvery);
        QFETCH(int, containers);
        const QByteArray xml = boxesComponentXml(tops, textEvery, containers);
        const QString name = QStringLiteral("boxes%1-%2-%3").arg(tops).arg(textEvery).arg(containers);
        const QString path = dir.filePath(name + QStringLiteral(".fhskc"));
        writeComponent(path, xml);
        // The package is also read on its own here, to check how it is split before any window is
        // involved.
        QCOMPARE(SkinComponentPackage::content(path).parts.size() > 1, inParts);
        const QString wholePath = dir.filePath(name + QStringLiteral("-whole.fhskc"));
        QByteArray declaredLatin1 = xml;
        // Only the declaration changes. The names and values are plain ASCII, so the bytes mean
        // the same in both encodings and the two packages hold the same elements.
        declaredLatin1.replace("encoding='utf-8'", "encoding='ISO-8859-1'");
        writeComponent(wholePath, declaredLatin1);
        QVERIFY(SkinComponentPackage::content(wholePath).parts.isEmpty());
        Window w;
        Window whole;
        // Inserting at (0, 0) keeps the stored places, which is what allows the skin to be
        // compared byte for byte with the source below.
        w->slotAddDragDropWidget(w->views().skinModel->root, path, 0, 0);
        whole->slotAddDragDropWidget(whole->views().skinModel->root, wholePath, 0, 0);
        QCOMPARE(w->views().undoStack->count(), 1);
        // An empty skin with the component inserted must export the very bytes the package was
        // made from, covering order, ids, actions and the variable at once.
        QCOMPARE(DialogSkin2::componentXmlFromSkin(*w->views().skinModel), xml);
        QCOMPARE(DialogSkin2::componentXmlFromSkin(*w->views().skinModel), DialogSkin2::componentXmlFromSkin(*whole->views().skinModel));

        asker.answers << FhAsker::No; // the skin's vis
        w->slotAddDragDropWidget(w->views().skinModel->root, path, 0, 0);
        QCOMPARE(w->views().undoStack->count(), 2);
        // Checked before the other window inserts its second copy, since both windows put their
        // questions to the same asker.
        QCOMPARE(asker.titles(), QStringList{"Variable Collision"});
        asker.answers << FhAsker::No;
        whole->slotAddDragDropWidget(whole->views().skinModel->root, wholePath, 0, 0);
        QCOMPARE(DialogSkin2::componentXmlFromSkin(*w->views().skinModel), DialogSkin2::componentXmlFromSkin(*whole->views().skinModel));
        // The second copy's tops follow those of the first. With 600 tops, 0 to 599 are the first
        // copy and 600 to 1199 the second.
        QList<SkinElementSPtr> all = w->views().skinModel->root->children;
        if (containers == 0)
            QCOMPARE(all.size(), 2 * tops);
        if (containers > 0) {
            // The chain's top is the component's one element, renamed the
            // second time; the boxes are the innermost containers' children.
            QCOMPARE(all.size(), 2);
            QCOMPARE(all.at(0)->id, QStringLiteral("outer0"));
            QCOMPARE(all.at(1)->id, QStringLiteral("outer0_1"));
            QList<SkinElementSPtr> boxes;
            // The pointer is taken by value because the inner loop moves it down the chain; the
            // list itself stays as it was.
            for (SkinElementSPtr inner : std::as_const(all)) {
                // Starts at 1 because the elements of the list are already outer0. For 3
                // containers it steps to outer1 and outer2; for 1 it does not run at all.
                for (int l = 1; l < containers; ++l) {
                    QCOMPARE(inner->children.size(), 1);
                    inner = inner->children.first();
                    QCOMPARE(inner->id, QStringLiteral("outer%1").arg(l));
                }
                QCOMPARE(inner->actions.size(), 1);
                // For a single container the second copy is outer0_1, so its action must name
                // outer0_1. In a longer chain the innermost container is not a top and keeps both
                // its id and its target.
                QCOMPARE(inner->actions.first()->actionTarget, inner->id);
                boxes += inner->children;
            }
            QCOMPARE(boxes.size(), 2 * tops);
            // The boxes are nested here and are not renamed, so the ids start again with the
            // second copy: with 600 boxes, index 600 is box0 once more.
            for (int i = 0; i < 2 * tops; ++i)
                QCOMPARE(boxes.at(i)->id, QStringLiteral("box%1").arg(i % tops));
        }
        // The loop runs only when the boxes are tops themselves. Box i of the second copy is found
        // at tops + i, so index 600 holds box0_1 in the rows of 600.
        for (int i = 0; containers == 0 && i < tops; ++i) {
            const SkinElementSPtr second = all.at(tops + i);
            QCOMPARE(second->id, QStringLiteral("box%1_1").arg(i));
            QCOMPARE(second->children.first()->id, QStringLiteral("item%1").arg(i));
            QCOMPARE(second->children.first()->actions.at(0)->actionTarget, second->id);
            // The answer was No, so the second copy uses the skin's vis, and the list of variables
            // below still has one entry.
            QCOMPARE(second->children.first()->actions.at(1)->actionTarget, QStringLiteral("vis"));
        }
        QCOMPARE(variableNames(*w->views().skinModel), QStringList{"vis"});
        // The first undo has to restore the exact bytes from before the second insertion, which
        // also shows that the first copy was not touched by it. The next one empties the skin,
        // variable included.
        w->views().undoStack->undo();
        QCOMPARE(DialogSkin2::componentXmlFromSkin(*w->views().skinModel), xml);
        w->views().undoStack->undo();
        QVERIFY(w->views().skinModel->root->children.isEmpty());
        QVERIFY(w->views().skinModel->variables.isEmpty());
    }

    // A large package whose document is damaged or hostile inside one of
    // its parts is refused whole, with the reader's reason, though its first
    // parts were read meanwhile, with the containers holding them.
    void largeDamagedComponentRefused_data()
    {
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("containers");
        // The tags are balanced, so the document is well-formed and the depth limit of the reader
        // is the one reason to refuse it.
        QTest::newRow("nested-too-deep") << QByteArray("<d>").repeated(FhXmlReading::maxDepth + 10)
                                                + QByteArray("</d>").repeated(FhXmlReading::maxDepth + 10)
                                         << "Elements nested too deeply" << 0;
        // XML does not allow a reference to an entity that was never declared. The wording of the
        // parser is left open and only the start of the position, "(line", is looked for.
        QTest::newRow("undeclared-entity") << QByteArray("&nothing;") << "(line" << 0;
        // The open tag meets the closing tag of the element around it, a mismatch that stops the
        // parser.
        QTest::newRow("tag-left-open") << QByteArray("<open>") << "(line" << 0;
        QTest::newRow("undeclared-entity-in-one-container") << QByteArray("&nothing;") << "(line" << 1;
        QTest::newRow("undeclared-entity-in-nested-containers") << QByteArray("&nothing;") << "(line" << 2;
    }
    void largeDamagedComponentRefused()
    {
        QFETCH(QByteArray, inserted);
        QFETCH(QString, reason);
        QFETCH(int, containers);
        QByteArray xml = boxesComponentXml(600, 0, containers);
        // Read before the damage is found, and forgotten with the rest.
        xml.replace(xml.indexOf("<type>container</type>"), 22, "<type>hologram</type>");
        // The damage goes before the first closing element tag past the middle of the document, so
        // the elements in the first half come before it and can be read first.
        xml.insert(xml.indexOf("</element>", xml.size() / 2), inserted);
        const QString path = dir.filePath(QStringLiteral("damaged.fhskc"));
        writeComponent(path, xml);
        // Guards the test itself: a document too short to be split would be refused as well, but
        // without having gone through the reading in parts.
        QVERIFY(xml.size() > 2 * FhXmlReading::defaultPartBytes);
        Window w;
        w->slotAddDragDropWidget(w->views().skinModel->root, path, 0, 0);
        // One message for the whole refusal, however many parts had already been read.
        QCOMPARE(asker.titles(), QStringList{"Warning"});
        const QString text = asker.asked.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("The component could not be inserted: ")), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(w->views().undoStack->count(), 0);
        QVERIFY(w->views().skinModel->root->children.isEmpty());
        // The made-up type in the first half would be noted as an unknown kind if its part were
        // kept. An empty record shows that nothing of the parts read earlier reached the skin.
        QVERIFY(w->views().skinModel->unknownKinds.isEmpty());
    }

    void newerVersionWarnsOnce()
    {
        const QString path = dir.filePath("newer.fhskc");
        // The other packages here use version 3. Version 4 brings the warning, but the component
        // is inserted all the same, as the last check shows.
        writeComponent(path, menuComponentXml(), QStringLiteral("4"));
        Window w;
        dropComponent(w.w.data(), path, QPoint(20, 20));
        QCOMPARE(asker.titles(), QStringList{"Warning"});
        QCOMPARE(asker.asked.first().text, DialogSkin2::newerComponentText());
        QVERIFY(w->views().skinModel->root->findById("menu", false));
    }

    void emptyContainerInsertsNothing()
    {
        const QString path = dir.filePath("empty.fhskc");
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        // The document has a variable but no elements. With nothing to insert, the variable must
        // not slip into the skin on its own, and no empty undo step may be left behind.
        addVariable(*doc, "lonely", 1);
        writeComponent(path, DialogSkin2::componentXmlFromSkin(*doc));
        Window w;
        dropComponent(w.w.data(), path, QPoint(20, 20));
        QVERIFY(w->views().skinModel->variables.isEmpty());
        QCOMPARE(w->views().undoStack->count(), 0);
        // Neither does a file that is no package.
        w->slotAddDragDropWidget(SkinElementSPtr(), dir.filePath("missing.fhskc"), 5, 5);
        QCOMPARE(w->views().undoStack->count(), 0);
    }

    void droppedTwiceSavedAndReloaded()
    {
        const QString path = dir.filePath("twice.fhskc");
        writeComponent(path, menuComponentXml());
        const QString skinFile = dir.filePath("twice.fhsk");
        {
            // The window lives in a block of its own, so it is gone before the file is loaded into
            // a plain document. What is compared below comes from the file alone.
            Window w;
            w.show();
            dropComponent(w.w.data(), path, QPoint(20, 20));
            // Yes asks for a rename, so the second copy brings vis_1 and its item must point
            // there, while the first copy keeps vis.
            asker.answers << FhAsker::Yes;
            dropComponent(w.w.data(), path, QPoint(250, 150));
            FhTest::saveScreenshot(w.w.data(), "skin-components-twice");
            QCOMPARE(w->views().skinModel->save(skinFile, true), 0);
        }
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        QCOMPARE(doc->load(skinFile, false), 0);
        QCOMPARE(elementIds(doc), (QStringList{"menu", "menu_1", "item", "item"}));
        QCOMPARE(variableNames(*doc), (QStringList{"vis", "vis_1"}));
        // The renamed references have to be in the saved file too, not just in the window's model:
        // the second copy names menu_1 and vis_1.
        QCOMPARE(doc->root->children.at(1)->children.first()->actions.at(0)->actionTarget, QStringLiteral("menu_1"));
        QCOMPARE(doc->root->children.at(1)->children.first()->actions.at(1)->actionTarget, QStringLiteral("vis_1"));
        QCOMPARE(doc->root->children.at(0)->children.first()->actions.at(1)->actionTarget, QStringLiteral("vis"));
    }

    void fromSelection()
    {
        Window w;
        auto a = SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, "a", 120, 40, 30, 30);
        auto b = SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, "b", 200, 10, 30, 30);
        auto box = SkinDocTest::add<SkinElementContainer>(w->views().skinModel->root, SkinKind::Container, "box", 300, 300, 50, 50);
        auto inner = SkinDocTest::add(box, SkinKind::Rectangle, "inner", 5, 5, 10, 10);
        // Lies left of the canvas and so pulls the reference corner to x -20. That is why the
        // rectangle at (120, 40) is stored at (140, 30): 120 + 20 and 40 - 10.
        auto off = SkinDocTest::add(w->views().skinModel->root, SkinKind::Rectangle, "off", -20, 100, 10, 10);
        addAction(a, 62, "used");
        addVariable(*w->views().skinModel, "used", 1);
        addVariable(*w->views().skinModel, "unused", 1);
        w->views().skinModel->refresh();
        // The child is selected along with its container on purpose, to show that it is stored
        // once, inside the container.
        for (const SkinElementSPtr &e : QList<SkinElementSPtr>{a, b, box, inner, off})
            w->views().skinModel->addToSelection(e);
        w->views().skinModel->setActiveElement(a);
        // The create-component dialog opens with the document and picture.
        QByteArray xml;
        QImage offeredPreview;
        int offers = 0;
        // Runs while the dialog is open and takes what is needed out of it before rejecting it,
        // which lets the blocking call return. A failed check in here leaves just the lambda, so
        // the count of offers then stays behind and the comparison further down fails.
        auto takeOffer = [&](QWidget *modal) {
            auto *dialog = qobject_cast<DlgCreateWidget *>(modal);
            QVERIFY(dialog);
            xml = dialog->skinXml();
            offeredPreview = dialog->preview();
            ++offers;
            dialog->reject();
        };
        {
            // The watch has to be set before the call, because the call does not return while the
            // dialog is open. The block ends it before the next watch is made.
            auto watch = FhTest::onNextModal(takeOffer);
            w->widgetFromSelection();
            QVERIFY(watch.fired());
        }
        QCOMPARE(offers, 1);
        QCOMPARE(w->views().componentsToolbox->scanCount(), 1);
        QVERIFY(!offeredPreview.isNull());
        QVERIFY(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\n<skin>"));
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement elements = document.documentElement().firstChildElement("elements");
        QStringList stored;
        for (QDomElement e = elements.firstChildElement("element"); !e.isNull(); e = e.nextSiblingElement("element"))
            stored << e.firstChildElement("id").text() + QLatin1Char(' ') + e.firstChildElement("x").text()
                          + QLatin1Char(',') + e.firstChildElement("y").text();
        // The reference corner is (-20, 10): "off" lies outside the canvas
        // and keeps its stored place; the child is nested, not repeated.
        QCOMPARE(stored, (QStringList{"a 140,30", "b 220,0", "box 320,290", "off -20,100"}));
        // Only "used" is the target of an action in the selection, so "unused" stays out of the
        // component.
        QStringList vars;
        for (QDomElement v = document.documentElement().firstChildElement("variable"); !v.isNull();
             v = v.nextSiblingElement("variable"))
            vars << v.firstChildElement("name").text();
        QCOMPARE(vars, QStringList{"used"});
        // A second component does not load the library again.
        {
            auto watch = FhTest::onNextModal(takeOffer);
            w->widgetFromSkin();
            QVERIFY(watch.fired());
        }
        QCOMPARE(w->views().componentsToolbox->scanCount(), 1);
    }

    void selectionCornerAsDescribed()
    {
        // The corner takes its x from one element and its y from the other: (120, 10). So a is
        // stored at (0, 30) and b at (80, 0).
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        auto a = SkinDocTest::add(doc->root, SkinKind::Rectangle, "a", 120, 40, 30, 30);
        auto b = SkinDocTest::add(doc->root, SkinKind::Rectangle, "b", 200, 10, 30, 30);
        doc->addToSelection(a);
        doc->addToSelection(b);
        QDomDocument document;
        QVERIFY(document.setContent(DialogSkin2::componentXmlFromSelection(*doc, {})));
        const QDomElement first = document.documentElement().firstChildElement("elements").firstChildElement("element");
        QCOMPARE(first.firstChildElement("x").text() + "," + first.firstChildElement("y").text(), QStringLiteral("0,30"));
        const QDomElement second = first.nextSiblingElement("element");
        QCOMPARE(second.firstChildElement("x").text() + "," + second.firstChildElement("y").text(),
                 QStringLiteral("80,0"));
        // No action in the selection names a variable, so the document has no variable entry at
        // all.
        QVERIFY(document.documentElement().firstChildElement("variable").isNull());
    }

    void iconsAndAnimations()
    {
        // The same picture is saved under the names the two icons need: one has companions ending
        // in _o and _a, the other just one ending in _over.
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("star.png")));
        QVERIFY(image.save(dir.filePath("star_o.png")));
        QVERIFY(image.save(dir.filePath("star_a.png")));
        QVERIFY(image.save(dir.filePath("moon.png")));
        QVERIFY(image.save(dir.filePath("moon_over.png")));
        Window w;
        w->slotAddDragDropIcon(SkinElementSPtr(), dir.filePath("star.png"), 0, 0);
        auto *star = dynamic_cast<SkinElementButton *>(w->views().skinModel->root->children.last().data());
        QVERIFY(star);
        // The two companion files were found next to the dropped one without being named in the
        // call, which gives the button three states with a picture each.
        QCOMPARE(star->images.size(), 3);
        for (const FhSkinImageSPtr &state : star->images)
            QVERIFY(state && !state->image().isNull());
        QCOMPARE(QPoint(int(star->pixelX()), int(star->pixelY())), QPoint(0, 0));
        w->slotAddDragDropIcon(SkinElementSPtr(), dir.filePath("moon.png"), 30, 30);
        auto *moon = dynamic_cast<SkinElementButton *>(w->views().skinModel->root->children.last().data());
        QVERIFY(moon);
        QVERIFY(!moon->images.at(1)->image().isNull());
        // The second icon has no third picture. The missing state may be a shorter list, a null
        // entry or an empty image, and the order of the tests keeps the index and the pointer
        // valid.
        QVERIFY(moon->images.size() < 3 || !moon->images.at(2) || moon->images.at(2)->image().isNull());

        // Files gone between drag and drop: nothing, selection kept.
        w->views().skinModel->selectOnly(w->views().skinModel->root->children.first());
        // The count is taken after the two icons went in, so any step added by the missing files
        // would show.
        const int steps = w->views().undoStack->count();
        w->slotAddDragDropIcon(SkinElementSPtr(), dir.filePath("gone.png"), 0, 0);
        w->slotAddDragDropLottie(SkinElementSPtr(), dir.filePath("gone.json"), 0, 0);
        QCOMPARE(w->views().undoStack->count(), steps);
        QCOMPARE(w->views().skinModel->selectedElements.size(), 1);
    }

    void markersFromTourNodes()
    {
        // The tour has one node with a title; the caption of the markers is checked against that
        // title.
        const QString xml = QStringLiteral(
            "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
            "<panorama><id>node1</id><userdata><title>Hall</title></userdata></panorama>"
            "</tour><panorama><id>master</id></panorama></halvoraconfig>");
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QCOMPARE(project->loadProjectXml(xml, FhProgressSPtr()), 0);
        asker.asked.clear(); // the version note of the project file
        // Made without a parent and held in a QPointer, so the test has to delete the window
        // itself at the end.
        QPointer<DialogSkin2> w = new DialogSkin2(nullptr, project, false, false);

        // Without a template: the warning, nothing else.
        w->slotAddDragDropMarker(SkinElementSPtr(), "{node1}", 10, 10);
        QCOMPARE(asker.titles(), QStringList{"No Marker Template"});
        QCOMPARE(w->views().undoStack->count(), 0);

        auto templ = SkinDocTest::add(w->views().skinModel->root, SkinKind::Mark, "markertemplate", 0, 0);
        // The template is hidden, but the markers made from it must be visible, which the loop
        // below checks.
        templ->visible = false;
        auto text = SkinDocTest::add<SkinElementText>(templ, SkinKind::Text, "caption", 0, 0, 80, 20);
        text->text = QStringLiteral("$ut");
        auto proxy = SkinDocTest::add(templ, SkinKind::Rectangle, "proxy", 0, 0, 10, 10);
        // The value in braces is replaced by the id of the node, giving {node1}. The plain hs1 of
        // the next rectangle must be copied as it is.
        proxy->hotspotProxy = QStringLiteral("{x}");
        auto plain = SkinDocTest::add(templ, SkinKind::Rectangle, "plain", 0, 0, 10, 10);
        plain->hotspotProxy = QStringLiteral("hs1");
        w->views().skinModel->refresh();

        for (const QPoint &at : {QPoint(100, 50), QPoint(200, 60)}) {
            QMimeData mime;
            mime.setData("halvora/node", "{node1}");
            w->views().skinModel->deselectAll(); // nothing active: a top-level marker
            QDragEnterEvent enter(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->views().canvas, &enter);
            QDropEvent drop(QPointF(at), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->views().canvas, &drop);
        }
        const QList<SkinElementSPtr> tops = w->views().skinModel->root->children;
        QCOMPARE(tops.size(), 3);
        // Starts at 1 because the first top is the template itself; the two markers follow in the
        // order of the drops.
        for (int i = 1; i < 3; ++i) {
            const SkinElementSPtr m = tops.at(i);
            // The id is built from the node id without its braces. Unlike component tops, markers
            // of the same node get no suffix, so both carry marker_node1, and the uniqueness check
            // after the loop expects that.
            QCOMPARE(m->id, QStringLiteral("marker_node1"));
            QCOMPARE(dynamic_cast<SkinElementMarker *>(m.data())->nodeId, QStringLiteral("{node1}"));
            QVERIFY(m->visible);
            QCOMPARE(m->children.at(0)->id, QStringLiteral("caption"));
            QCOMPARE(dynamic_cast<SkinElementText *>(m->children.at(0).data())->text, QStringLiteral("Hall"));
            QCOMPARE(m->children.at(1)->hotspotProxy, QStringLiteral("{node1}"));
            QCOMPARE(m->children.at(2)->hotspotProxy, QStringLiteral("hs1"));
        }
        QCOMPARE(int(tops.at(1)->pixelX()), 100);
        QCOMPARE(int(tops.at(2)->pixelY()), 60);
        // The template still holds its placeholder, so the replacement was made in the copies and
        // the next marker can be filled in anew.
        QCOMPARE(text->text, QStringLiteral("$ut"));
        QCOMPARE(w->views().undoStack->undoText(), QStringLiteral("Create Marker from Tour Node"));
        QVERIFY(!w->views().skinModel->isElementIdUnique(tops.at(1)));

        // With a container active, the marker goes into it.
        auto box = SkinDocTest::add<SkinElementContainer>(w->views().skinModel->root, SkinKind::Container, "box", 300, 300, 100,
                                                          100);
        w->views().skinModel->refresh();
        w->views().skinModel->selectOnly(box);
        // The project has no such node. The marker is created all the same, named after the given
        // id, and its caption keeps the placeholder because there is no title to put in.
        w->slotAddDragDropMarker(SkinElementSPtr(), "{unknown}", 310, 320);
        QCOMPARE(box->children.size(), 1);
        QCOMPARE(box->children.first()->id, QStringLiteral("marker_unknown"));
        QCOMPARE(dynamic_cast<SkinElementText *>(box->children.first()->children.at(0).data())->text,
                 QStringLiteral("$ut"));
        w->views().undoStack->setClean();
        delete w.data();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output is
// included after it; without that its meta-object would be missing at link time.
QTEST_MAIN(TestSkinComponents)
#include "tst_skincomponents.moc"
