// Every menu entry that is offered from what the clipboard holds, with a large
// copy on the clipboard: the entry the user sees names what the copy holds
// (the clipboard is read only as far as the entry needs), and choosing it
// still pastes the whole copy as one undo step.

#include "../skin/model/document/skindocumenttestsupport.h"
#include "docktestfixture.h"
#include "editorviewfixture.h"

#include "dockwidgetlistview.h"
#include "fhelementclipboard.h"
#include "fhpanoprojectcontroller.h"
#include "fhskincontroller.h"
#include "panoramaelementstable.h"
#include "skintree.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace {

// Many copied elements; a right-click reads them no further than the second.
constexpr int Many = 400;

// What a member showed and did: the entries of its menu (or the entry it
// offers), and what choosing the paste entry brought.
struct Seen
{
    QStringList entries;
    int pasted = 0;
    QStringList undoTexts;
    bool menuShown = false;
    QString shot; // the menu's screenshot
};

// A node of `count` patches, copied as the user copies them (all or the first).
QString nodeOfPatches(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << DockFixture::patch(i % 360, 0);
    return DockFixture::node(QStringLiteral("n1"), DockFixture::patches(items));
}

QStringList undoTexts(const QUndoStack *stack)
{
    QStringList texts;
    for (int i = 0; i < stack->count(); ++i)
        texts << stack->text(i);
    return texts;
}

// Records the next menu's entries and keeps a screenshot of it, as the case
// at hand shows it; chooses `choose` when it is there, closes the menu otherwise.
FhTest::ModalWatcher answerMenu(Seen &seen, const QString &choose)
{
    return FhTest::onNextModal([&seen, choose](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        QStringList &entries = seen.entries;
        seen.menuShown = true;
        seen.shot = FhTest::saveScreenshot(menu, QStringLiteral("paste-offers-%1").arg(QTest::currentDataTag()));
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            entries << a->text();
            if (a->text() == choose)
                chosen = a;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

using Member = std::function<Seen(int copied, const QString &choose)>;

// The panorama view's right-click menu, on the node the elements were copied from.
Seen viewerMenu(int copied, const QString &choose)
{
    Seen seen;
    EditorFixture::Scene scene;
    if (!scene.open({nodeOfPatches(Many)}, QStringLiteral("n1")))
        return seen;
    QObject::connect(scene.viewer.get(), &FhPanoramaViewer::signalPastePanoramaElements, &scene.controller,
                     qOverload<FhPanoramaNodeList, bool, double, double>(&FhPanoProjectController::slotPasteElements));
    scene.controller.slotCopyElements(scene.node()->elements().mid(0, copied), scene.node());
    const int before = scene.node()->elements().size();
    auto watch = answerMenu(seen, choose);
    emit scene.viewer->customContextMenuRequested(QPoint(320, 240));
    if (!watch.fired())
        return seen;
    seen.pasted = scene.node()->elements().size() - before;
    seen.undoTexts = undoTexts(scene.controller.undoStack());
    return seen;
}

// The element list's right-click menu, on its first row.
Seen elementsTableMenu(int copied, const QString &choose)
{
    Seen seen;
    DockFixture::Tour tour;
    if (!tour.load(DockFixture::tourXml({nodeOfPatches(Many)})))
        return seen;
    tour.controller->slotPanoSelectedId(QStringLiteral("n1"));
    const FhPanoramaNodeSPtr node = tour.project()->nodeById(QStringLiteral("n1"));
    tour.controller->slotCopyElements(node->elements().mid(0, copied), node);
    auto *dock = new DockWidgetListView(tour.controller, &tour.window);
    tour.window.addDockWidget(Qt::RightDockWidgetArea, dock);
    tour.window.resize(700, 700);
    tour.window.show();
    if (!QTest::qWaitForWindowExposed(&tour.window))
        return seen;
    tour.controller->clearUndoStack();
    const int before = node->elements().size();
    PanoramaElementsTable *table = dock->currentNodeTable();
    const QPoint pos(table->width() / 2, 24 + 12);
    auto watch = answerMenu(seen, choose);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->mapToGlobal(pos));
    QApplication::sendEvent(table, &event);
    if (!watch.fired())
        return seen;
    seen.pasted = node->elements().size() - before;
    seen.undoTexts = undoTexts(tour.undo());
    return seen;
}

// The skin tree's Paste entry (its element menu and the menu below its rows),
// for a skin copy as another program hands it over: text; chosen, the
// window's paste reads it.
Seen skinTreeMenu(int copied, const QString &choose)
{
    Seen seen;
    {
        SkinModel2SPtr from = SkinDocTest::newDocument();
        FhSkinController copier(from, nullptr);
        for (int i = 0; i < copied; ++i) {
            const SkinElementSPtr e = SkinDocTest::add(from->root, SkinKind::Rectangle, QStringLiteral("r%1").arg(i),
                                                       10, 10, 20, 20);
            from->addToSelection(e);
        }
        copier.slotCutCopy(false);
        // A line more than the copy's own text: no copy of this process.
        QApplication::clipboard()->setText(QApplication::clipboard()->text() + QLatin1Char('\n'));
    }
    const QString entry = SkinTree::pasteText(false);
    if (!entry.isEmpty())
        seen.entries << entry;
    if (entry != choose)
        return seen;
    SkinModel2SPtr into = SkinDocTest::newDocument();
    FhSkinController controller(into, nullptr);
    controller.slotPaste();
    seen.pasted = into->root->children.size();
    seen.undoTexts = undoTexts(controller.undoStack());
    return seen;
}

const QHash<QString, Member> &members()
{
    static const QHash<QString, Member> table{
        {QStringLiteral("viewer-menu"), viewerMenu},
        {QStringLiteral("elements-table-menu"), elementsTableMenu},
        {QStringLiteral("skin-tree-menu"), skinTreeMenu},
    };
    return table;
}

} // namespace

class tst_PasteOffers : public QObject
{
    Q_OBJECT
    FhTest::IsolatedSettings m_settings;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void entryNamesTheCopyAndPastesIt_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("copied");
        QTest::addColumn<QString>("entry"); // the paste entry seen; empty: none
        QTest::addColumn<QStringList>("steps"); // the undo steps of choosing it

        // The view pastes one element at the clicked direction; several it does not offer.
        QTest::newRow("viewer-menu-one-patch") << "viewer-menu" << 1 << "Paste Patch" << QStringList{"Paste Patch"};
        QTest::newRow("viewer-menu-many-patches") << "viewer-menu" << Many << "" << QStringList{};
        QTest::newRow("elements-table-menu-one-patch")
            << "elements-table-menu" << 1 << "Paste" << QStringList{"Paste Patch"};
        QTest::newRow("elements-table-menu-many-patches")
            << "elements-table-menu" << Many << "Paste" << QStringList{"Paste Elements"};
        QTest::newRow("skin-tree-menu-one-element")
            << "skin-tree-menu" << 1 << "Paste Element" << QStringList{"Paste Element \"r0\""};
        QTest::newRow("skin-tree-menu-many-elements")
            << "skin-tree-menu" << Many << "Paste Elements" << QStringList{"Paste Elements"};
    }

    void entryNamesTheCopyAndPastesIt()
    {
        QFETCH(QString, member);
        QFETCH(int, copied);
        QFETCH(QString, entry);
        QFETCH(QStringList, steps);
        const Seen seen = members().value(member)(copied, entry.isEmpty() ? QStringLiteral("-") : entry);
        QVERIFY2(!seen.menuShown || !seen.shot.isEmpty(), "the menu's screenshot was kept");
        if (entry.isEmpty()) {
            QVERIFY2(!seen.entries.isEmpty(), "the menu was shown");
            for (const QString &text : seen.entries)
                QVERIFY2(!text.startsWith(QLatin1String("Paste")), qPrintable(text));
            QCOMPARE(seen.pasted, 0);
            return;
        }
        QVERIFY2(seen.entries.contains(entry), qPrintable(seen.entries.join(QLatin1String(", "))));
        QCOMPARE(seen.pasted, copied);
        QCOMPARE(seen.undoTexts, steps);
    }
};

QTEST_MAIN(tst_PasteOffers)
#include "tst_pasteoffers.moc"
