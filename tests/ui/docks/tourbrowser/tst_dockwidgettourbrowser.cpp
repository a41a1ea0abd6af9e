// The tour browser dock as the project window makes it: the real application
// object, project, controller and thumbnail jobs on the global thread pool.
// Tiles are clicked, dragged and right-clicked, the dock gets keys, questions
// are answered through the asker and menus through the modal watcher; every
// case checks the undo stack, the node order, the tags or the settings.
// Settings, home and temporary folder are private to the test process.

#include "dlgpanomainwindow.h"
#include "dockwidgettourbrowser.h"
#include "fhuserdata.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprojectfiledialog.h"
#include "fhtaglabel.h"
#include "fhtagsfilterwidget.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "panothumbnail.h"
#include "panothumbnailview.h"
#include "panothumbnailviewport.h"
#include "tagcheckbox.h"
#include "uitestsupport.h"

#include <QColorSpace>
#include <QDir>
#include <QDomDocument>
#include <QDrag>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <QWidgetAction>
#include <cstdlib>

namespace {

QList<FhAsker::Request> g_asked;
QList<FhAsker::Button> g_answers;

FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answers.isEmpty() ? FhAsker::defaultAnswer(request) : g_answers.takeFirst();
}

// The tag prompts: what the user types next, else the field as it opened.
QList<FhAsker::TextRequest> g_prompts;
QStringList g_typed;

bool answerText(const FhAsker::TextRequest &request, QString &typed)
{
    g_prompts << request;
    typed = g_typed.isEmpty() ? FhAsker::defaultText(request) : g_typed.takeFirst();
    return true;
}

QString answerSave(const FhProjectFileDialog::Request &)
{
    return QString();
}

bool writeImage(const QString &path, QColor colour)
{
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

QStringList titles(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        list << node->nodeTitle();
    return list;
}

QStringList tileTitles(const QList<PanoThumbnail *> &tiles)
{
    QStringList list;
    for (PanoThumbnail *tile : tiles)
        list << tile->node.toStrongRef()->nodeTitle();
    return list;
}

QStringList selectedTitles(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &node : project->selectedNodes())
        list << node->nodeTitle();
    return list;
}

QStringList undoTexts(const QUndoStack *stack)
{
    QStringList list;
    for (int i = 0; i < stack->count(); ++i)
        list << stack->text(i);
    return list;
}

QStringList menuTexts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The middle of a tile's picture, where clicks select and drops tag.
QPoint previewCentre(const PanoThumbnail *tile)
{
    return QPoint(tile->view->cellMargin + tile->innerWidth() / 2, tile->view->cellMargin + tile->innerHeight() / 2);
}

// Pixels of the tile's title strip, below its picture, that differ from the
// tile's background beside it: none when no title is drawn.
int titleInk(PanoThumbnail *tile)
{
    const QImage image = tile->grab().toImage();
    const qreal ratio = tile->devicePixelRatioF();
    const int H = tile->view->cellSize.height();
    const int m = tile->view->cellMargin;
    const QColor background = image.pixelColor(QPoint(1, H - 10) * ratio);
    int ink = 0;
    for (int y = m + tile->innerHeight() + 1; y < H - 1; ++y)
        for (int x = m; x < m + tile->innerWidth(); ++x)
            if (image.pixelColor(QPoint(x, y) * ratio) != background)
                ++ink;
    return ink;
}

// The tile's title strip as the screen shows it, or as the tile draws it
// now: they differ while the screen still shows an older title.
QImage titleStrip(PanoThumbnail *tile, bool onScreen)
{
    const int H = tile->view->cellSize.height();
    const int m = tile->view->cellMargin;
    const QRect strip(m, m + tile->innerHeight() + 1, tile->innerWidth(), H - m - tile->innerHeight() - 3);
    QPixmap pixmap;
    if (onScreen) {
        const QPoint at = tile->mapTo(tile->window(), strip.topLeft());
        pixmap = tile->screen()->grabWindow(tile->window()->winId(), at.x(), at.y(), strip.width(), strip.height());
    } else {
        pixmap = tile->grab(strip);
    }
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void setUserTags(const FhPanoramaNodeSPtr &node, const QStringList &tags)
{
    node->config()->userdata()->setTags(tags.join(QLatin1Char('|')));
    emit node->project()->tagsUpdated();
}

} // namespace

class TestDockWidgetTourBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void realDockInTheWindow();
    void cellHeightFollowsTheWidth_data();
    void cellHeightFollowsTheWidth();
    void sliderSizeIsStoredAndRestored();
    void orientationSetting_data();
    void orientationSetting();
    void shapeChoosesTheOrientation();
    void gridScrollsInWholeRows();
    void movesFollowTheProjectRule_data();
    void movesFollowTheProjectRule();
    void clicksSelect();
    void rubberBand();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteDoesNothingOnASinglePanorama();
    void dragFormats();
    void tileDragRearranges_data();
    void tileDragRearranges();
    void tagChipsDropOnTiles_data();
    void tagChipsDropOnTiles();
    void tagChipDragIsUtf8();
    void fileDrops_data();
    void fileDrops();
    void contextMenuRemovesSelection();
    void contextMenuChangesInputType();
    void contextMenuNewTagIsCleaned_data();
    void contextMenuNewTagIsCleaned();
    void contextMenuStartNodeAndTagRows();
    void unansweredTagPromptAddsNothing();
    void stampAllTagsVisibleNodesInOneStep();
    void stampMenuListsTagsInOrder();
    void tilePainting();
    void tilesLabelNodesWithoutPicture();
    void tileFollowsACommittedTitle();
    void toolTipAndWheel();
    void thumbnailJobsAndDeletingTheDock();
    void thumbnailsKeepToTheirBound_data();
    void thumbnailsKeepToTheirBound();
    void wideGamutThumbnailShowsSrgb();
    void screenshotsInBothOrientations();

private:
    DlgPanoMainWindow *makeWindow(int nodes, bool show = true);
    DockWidgetTourBrowser *browser(DlgPanoMainWindow *w) const
    {
        return qobject_cast<DockWidgetTourBrowser *>(w->dock(QStringLiteral("tourbrowser")));
    }
    // Timers fire several times later under ThreadSanitizer, and the
    // thumbnail jobs take longer: the fixed waits stretch with them.
#if defined(__SANITIZE_THREAD__)
    static constexpr int slowdown = 10;
#else
    static constexpr int slowdown = 1;
#endif
    // Lets the view's timer do its deferred work.
    static void settle() { QTest::qWait(130 * slowdown); }
    QString tempPath(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

void TestDockWidgetTourBrowser::init()
{
    QSettings().clear();
    g_asked.clear();
    g_answers.clear();
}

void TestDockWidgetTourBrowser::cleanup()
{
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
    QThreadPool::globalInstance()->waitForDone();
}

DlgPanoMainWindow *TestDockWidgetTourBrowser::makeWindow(int nodes, bool show)
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    QStringList images;
    for (int i = 0; i < nodes; ++i) {
        images << tempPath(QStringLiteral("n%1.jpg").arg(i));
        if (!QFileInfo::exists(images.last()))
            writeImage(images.last(), QColor::fromHsv(i * 30, 200, 200));
    }
    if (!images.isEmpty())
        w->loadDroppedFile(images);
    // Dropped files bring their folder's name as a tag; the cases set their own.
    for (const FhPanoramaNodeSPtr &node : w->project()->nodeList())
        node->config()->userdata()->setTags(QString());
    w->controller->undoStack()->clear();
    if (show) {
        w->resize(1200, 800);
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        settle();
    }
    return w;
}

void TestDockWidgetTourBrowser::realDockInTheWindow()
{
    DlgPanoMainWindow *w = makeWindow(5);
    DockWidgetTourBrowser *dock = browser(w);
    QVERIFY(dock);
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Tour Browser"));
    QCOMPARE(tileTitles(dock->thumbnailView->allThumbnails), titles(w->project()));
    QCOMPARE(dock->thumbnailView->visibleThumbnails.size(), 5);
    // Nodes added later through the controller get their tiles.
    writeImage(tempPath(QStringLiteral("late.jpg")), Qt::white);
    w->loadDroppedFile({tempPath(QStringLiteral("late.jpg"))});
    settle();
    QCOMPARE(dock->thumbnailView->allThumbnails.size(), 6);
    QCOMPARE(tileTitles(dock->thumbnailView->allThumbnails).last(), QStringLiteral("late"));
    // The window's refresh empties the grid.
    w->refreshTourBrowser();
    QVERIFY(dock->thumbnailView->allThumbnails.isEmpty());
}

void TestDockWidgetTourBrowser::cellHeightFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("innerHeight");
    QTest::newRow("default 120") << 120 << 89 << 64;
    QTest::newRow("smallest 80") << 80 << 59 << 34;
    QTest::newRow("largest 300") << 300 << 224 << 199;
}

void TestDockWidgetTourBrowser::cellHeightFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, innerHeight);
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    dock->cellSizeSlider->setValue(width);
    QCOMPARE(dock->thumbnailView->cellSize, QSize(width, height));
    settle();
    PanoThumbnail *tile = dock->thumbnailView->visibleThumbnails.first();
    QCOMPARE(tile->size(), QSize(width, height));
    QCOMPARE(tile->innerHeight(), innerHeight);
}

void TestDockWidgetTourBrowser::sliderSizeIsStoredAndRestored()
{
    DlgPanoMainWindow *w = makeWindow(4);
    browser(w)->cellSizeSlider->setValue(200);
    delete w;
    QCOMPARE(QSettings().value(QStringLiteral("tourbrowser/cellsize")).toInt(), 200);
    DlgPanoMainWindow *again = makeWindow(4);
    QCOMPARE(browser(again)->cellSizeSlider->value(), 200);
    QCOMPARE(browser(again)->thumbnailView->cellSize, QSize(200, 149));
}

void TestDockWidgetTourBrowser::orientationSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << QVariant(QStringLiteral("horizontal")) << int(Qt::Horizontal);
    QTest::newRow("capital H is not the word") << QVariant(QStringLiteral("Horizontal")) << int(Qt::Vertical);
    QTest::newRow("vertical") << QVariant(QStringLiteral("vertical")) << int(Qt::Vertical);
    QTest::newRow("missing") << QVariant() << int(Qt::Vertical);
}

void TestDockWidgetTourBrowser::orientationSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(int, orientation);
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("tourbrowser/orientation"), stored);
    DlgPanoMainWindow *w = makeWindow(4, false);
    DockWidgetTourBrowser *dock = browser(w);
    QCOMPARE(int(dock->thumbnailView->orientation), orientation);
    // The controls sit in the title bar only in the horizontal arrangement.
    QCOMPARE(dock->controlsWidget->parentWidget() != dock->thumbnailView->parentWidget(),
             orientation == int(Qt::Horizontal));
}

void TestDockWidgetTourBrowser::shapeChoosesTheOrientation()
{
    DlgPanoMainWindow *w = makeWindow(6);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    dock->setFloating(true);
    dock->resize(300, 1400);
    QTRY_VERIFY2(view->orientation == Qt::Vertical,
                 qPrintable(QStringLiteral("dock %1x%2 view %3x%4").arg(dock->width()).arg(dock->height())
                                .arg(view->width()).arg(view->height())));
    // The controls moved out of the title bar above the tiles.
    QCOMPARE(dock->controlsWidget->parentWidget(), view->parentWidget());
    dock->resize(1100, 300);
    QTRY_VERIFY2(view->orientation == Qt::Horizontal,
                 qPrintable(QStringLiteral("dock %1x%2 view %3x%4").arg(dock->width()).arg(dock->height())
                                .arg(view->width()).arg(view->height())));
    QVERIFY(dock->controlsWidget->parentWidget() != view->parentWidget());
    delete w;
    QCOMPARE(QSettings().value(QStringLiteral("tourbrowser/orientation")).toString(), QStringLiteral("horizontal"));
}

void TestDockWidgetTourBrowser::gridScrollsInWholeRows()
{
    DlgPanoMainWindow *w = makeWindow(10);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    view->setOrientation(Qt::Vertical);
    const int bar = view->verticalScrollBar()->sizeHint().width();
    // Three columns and two rows.
    view->resize(3 * 120 + bar + 10, 2 * 89 + 20);
    view->doLayout();
    QVERIFY(!view->stripMode());
    QCOMPARE(view->verticalScrollBar()->maximum(), 2);
    QCOMPARE(view->verticalScrollBar()->pageStep(), 2);
    QCOMPARE(view->visibleThumbnails.at(3)->geometry(), QRect(0, 89, 120, 89));
    QVERIFY(view->visibleThumbnails.at(8)->isVisible()); // the partly shown third row
    QVERIFY(!view->visibleThumbnails.at(9)->isVisible());
    // Scrolling to the last node moves by whole rows.
    view->ensureNodeVisible(w->project()->nodeAt(9));
    QCOMPARE(view->verticalScrollBar()->value(), 2);
    view->doLayout();
    QCOMPARE(view->visibleThumbnails.at(6)->geometry().topLeft(), QPoint(0, 0));
    // A filter that leaves fewer tiles than the scroll value scrolls back.
    setUserTags(w->project()->nodeAt(3), {QStringLiteral("only")});
    w->project()->filter()->setTags({QStringLiteral("only")});
    view->applyFilter();
    QCOMPARE(view->visibleThumbnails.size(), 1);
    view->doLayout();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    view->doLayout();
    QCOMPARE(view->visibleThumbnails.at(0)->geometry().topLeft(), QPoint(0, 0));
    QVERIFY(view->visibleThumbnails.at(0)->isVisible());
}

void TestDockWidgetTourBrowser::movesFollowTheProjectRule_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("first after the third") << 0 << 2 << true << QStringList{"n1", "n2", "n0", "n3"};
    QTest::newRow("fourth before the second") << 3 << 1 << false << QStringList{"n0", "n3", "n1", "n2"};
    QTest::newRow("swap with itself") << -1 << 0 << false << QStringList{"n0", "n1", "n2", "n3"};
}

void TestDockWidgetTourBrowser::movesFollowTheProjectRule()
{
    QFETCH(int, from);
    QFETCH(int, index);
    QFETCH(bool, after);
    QFETCH(QStringList, order);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    if (from < 0)
        view->swapThumbnails(p->nodeAt(0), p->nodeAt(0));
    else
        view->moveThumbnail(p->nodeAt(from), index, after);
    QCOMPARE(tileTitles(view->allThumbnails), order);
}

void TestDockWidgetTourBrowser::clicksSelect()
{
    DlgPanoMainWindow *w = makeWindow(6);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(1), Qt::LeftButton, {}, previewCentre(tile(1)));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Ctrl adds and removes single nodes, never the current one.
    QTest::mouseClick(tile(3), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(3)));
    QTest::mouseClick(tile(4), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(4)));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n3", "n4"}));
    QTest::mouseClick(tile(3), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(3)));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n4"}));
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Shift selects the visible range from the current node.
    QTest::mouseClick(tile(4), Qt::LeftButton, Qt::ShiftModifier, previewCentre(tile(4)));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n2", "n3", "n4"}));
    // A right click keeps a multiple selection for the menu.
    QTest::mouseClick(tile(5), Qt::RightButton, {}, previewCentre(tile(5)));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // A click on the title strip selects nothing.
    QTest::mouseClick(tile(5), Qt::LeftButton, {}, QPoint(tile(5)->width() / 2, tile(5)->height() - 5));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    // Selection is view state: nothing on the undo stack.
    QCOMPARE(w->controller->undoStack()->count(), 0);
}

void TestDockWidgetTourBrowser::rubberBand()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    view->setOrientation(Qt::Vertical);
    view->resize(2 * 120 + view->verticalScrollBar()->sizeHint().width() + 20, 3 * 89);
    view->doLayout();
    // Tiles 0 1 / 2 3; the band starts right of the grid and reaches into tiles 1 and 3.
    const QPoint start(2 * 120 + 5, 5);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view->viewport(), QPoint(200, 120));
    QVERIFY(view->selectionOverlay->bandActive);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(200, 120));
    QVERIFY(!view->selectionOverlay->bandActive);
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    QCOMPARE(selectedTitles(p), (QStringList{"n1", "n3"}));
    // With Ctrl the earlier selection stays and the current node remains.
    QTest::mouseClick(view->visibleThumbnails.at(0), Qt::LeftButton, Qt::ControlModifier,
                      previewCentre(view->visibleThumbnails.at(0)));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(2 * 120 + 5, 3 * 89 - 5));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(2 * 120 + 5, 3 * 89 - 5));
    QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
    QCOMPARE(selectedTitles(p), (QStringList{"n0", "n1", "n3"}));
    QCOMPARE(w->controller->undoStack()->count(), 0);
}

void TestDockWidgetTourBrowser::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("twoSelected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes, one node") << int(FhAsker::Yes) << false << QStringList{"n0", "n1", "n3"}
                                   << QStringLiteral("Remove 'n2' from the tour.\nAre you sure?");
    QTest::newRow("no keeps the tour") << int(FhAsker::No) << false << QStringList{"n0", "n1", "n2", "n3"}
                                       << QStringLiteral("Remove 'n2' from the tour.\nAre you sure?");
    QTest::newRow("yes, selection") << int(FhAsker::Yes) << true << QStringList{"n0", "n1"}
                                    << QStringLiteral("Remove selected nodes from the tour.\nAre you sure?");
}

void TestDockWidgetTourBrowser::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, twoSelected);
    QFETCH(QStringList, left);
    QFETCH(QString, text);
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    QTest::mouseClick(view->visibleThumbnails.at(2), Qt::LeftButton, {}, previewCentre(view->visibleThumbnails.at(2)));
    if (twoSelected)
        QTest::mouseClick(view->visibleThumbnails.at(3), Qt::LeftButton, Qt::ControlModifier,
                          previewCentre(view->visibleThumbnails.at(3)));
    g_answers << FhAsker::Button(answer);
    dock->setFocus();
    QTest::keyClick(dock, Qt::Key_Delete);
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).title, QStringLiteral("Remove Panorama"));
    QCOMPARE(g_asked.at(0).text, text);
    QCOMPARE(titles(p), left);
    settle();
    QCOMPARE(tileTitles(view->visibleThumbnails), left);
    if (answer == FhAsker::Yes) {
        QCOMPARE(w->controller->undoStack()->count(), 1);
        // The nearest unselected node before the removed one becomes current.
        QCOMPARE(p->currentNode()->nodeTitle(), QStringLiteral("n1"));
        w->controller->undoStack()->undo();
        QCOMPARE(titles(p), (QStringList{"n0", "n1", "n2", "n3"}));
    } else {
        QCOMPARE(w->controller->undoStack()->count(), 0);
    }
}

void TestDockWidgetTourBrowser::deleteDoesNothingOnASinglePanorama()
{
    DlgPanoMainWindow *w = makeWindow(1);
    DockWidgetTourBrowser *dock = browser(w);
    const HlvPanoramaProjectSPtr p = w->project();
    if (p->isTour())
        QSKIP("a single dropped image already makes a tour here");
    QTest::keyClick(dock, Qt::Key_Delete);
    QTest::keyClick(dock, Qt::Key_Backspace);
    QVERIFY(g_asked.isEmpty());
    QCOMPARE(p->nodeCount(), 1);
}

void TestDockWidgetTourBrowser::dragFormats()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(1), {QStringLiteral("Küche"), QStringLiteral("κουζίνα")});
    QMimeData captured;
    auto drag = [&](PanoThumbnail *tile) {
        // The drop lands nowhere; the data is read while the drag runs.
        QTimer::singleShot(0, [&]() {
            for (QDrag *d : tile->findChildren<QDrag *>())
                for (const QString &f : d->mimeData()->formats())
                    captured.setData(f, d->mimeData()->data(f));
            QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        });
        QTest::mousePress(tile, Qt::LeftButton, {}, previewCentre(tile));
        QTest::mouseMove(tile, previewCentre(tile) + QPoint(30, 0));
    };
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    QTest::mouseClick(tile, Qt::LeftButton, {}, previewCentre(tile));
    drag(tile);
    QCOMPARE(captured.formats().contains("halvora/node"), true);
    QCOMPARE(QString::fromUtf8(captured.data("halvora/node")), QLatin1Char('{') + p->nodeAt(1)->nodeId() + QLatin1Char('}'));
    QVERIFY(!captured.formats().contains("halvora/nodes"));
    QDomDocument doc;
    QVERIFY(doc.setContent(captured.data("halvora/node_details")));
    QCOMPARE(doc.doctype().name(), QStringLiteral("node"));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.attribute("nodeId"), QLatin1Char('{') + p->nodeAt(1)->nodeId() + QLatin1Char('}'));
    QStringList children;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << (e.tagName() == QLatin1String("tag") ? e.text() : e.tagName());
    QCOMPARE(children, (QStringList{"title", "description", "author", "datetime", "copyright", "source", "information",
                                    "comment", "latitude", "longitude", "Küche", "κουζίνα"}));

    // Three selected: the braced ids in node order.
    for (int i : {0, 3}) {
        PanoThumbnail *t = view->visibleThumbnails.at(i);
        QTest::mouseClick(t, Qt::LeftButton, Qt::ControlModifier, previewCentre(t));
    }
    captured.clear();
    drag(tile);
    QStringList ids;
    for (int i : {0, 1, 3})
        ids << QLatin1Char('{') + p->nodeAt(i)->nodeId() + QLatin1Char('}');
    QCOMPARE(QString::fromUtf8(captured.data("halvora/nodes")), ids.join(QLatin1Char('|')));
}

void TestDockWidgetTourBrowser::tileDragRearranges_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("onto");
    QTest::addColumn<bool>("secondHalf");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("mark");
    QTest::newRow("horizontal, before") << int(Qt::Horizontal) << 3 << 1 << false
                                        << QStringList{"n0", "n3", "n1", "n2", "n4"} << 1;
    QTest::newRow("horizontal, after") << int(Qt::Horizontal) << 0 << 2 << true
                                       << QStringList{"n1", "n2", "n0", "n3", "n4"} << 3;
    QTest::newRow("vertical, after") << int(Qt::Vertical) << 4 << 0 << true
                                     << QStringList{"n0", "n4", "n1", "n2", "n3"} << 2;
}

void TestDockWidgetTourBrowser::tileDragRearranges()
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
        QTRY_COMPARE(view->orientation, Qt::Vertical);
        settle();
    } else {
        view->setOrientation(Qt::Horizontal);
        view->resize(6 * 120, 89 + view->horizontalScrollBar()->sizeHint().height());
        view->doLayout();
    }
    PanoThumbnail *source = view->visibleThumbnails.at(dragged);
    PanoThumbnail *target = view->visibleThumbnails.at(onto);
    const QRect g = target->geometry();
    const QPoint local = orientation == Qt::Horizontal
        ? QPoint(secondHalf ? g.width() * 3 / 4 : g.width() / 4, g.height() / 2)
        : QPoint(g.width() / 2, secondHalf ? g.height() * 3 / 4 : g.height() / 4);
    int markSeen = -1;
    QTimer::singleShot(0, [&]() {
        QWindow *window = w->windowHandle();
        const QPoint at = target->mapTo(w, local);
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
    QCOMPARE(w->controller->undoStack()->count(), 1);
    QCOMPARE(w->controller->undoStack()->text(0), QStringLiteral("Rearrange Node"));
    settle();
    QCOMPARE(tileTitles(view->allThumbnails), order);
    w->controller->undoStack()->undo();
    QCOMPARE(titles(p), (QStringList{"n0", "n1", "n2", "n3", "n4"}));
}

void TestDockWidgetTourBrowser::tagChipsDropOnTiles_data()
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

void TestDockWidgetTourBrowser::tagChipsDropOnTiles()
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
    const QPoint at = onTitle ? QPoint(tile->width() / 2, tile->height() - 5) : previewCentre(tile);
    QMimeData mime;
    mime.setData(QString::fromLatin1(FhTagLabel::mimeFormat), payload);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tile, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tile, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    QCOMPARE(p->nodeAt(2)->tags(), tags);
    const QUndoStack *stack = w->controller->undoStack();
    QCOMPARE(undoTexts(stack), tags.size() == 2 ? QStringList{"Modify Tags"} : QStringList());
}

void TestDockWidgetTourBrowser::tagChipDragIsUtf8()
{
    // A real chip dragged onto a real tile: the text crosses as UTF-8, an
    // automatic tag's chip carries its key and the tile refuses it.
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    struct Case { QString text; FhTagLabel::TagType type; QStringList tags; };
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

void TestDockWidgetTourBrowser::fileDrops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpg") << QStringLiteral("drop.jpg") << true;
    QTest::newRow("fakeimg") << QStringLiteral("drop.fakeimg") << true;
    QTest::newRow("folder") << QStringLiteral("dropfolder") << true;
    QTest::newRow("txt") << QStringLiteral("drop.txt") << false;
}

void TestDockWidgetTourBrowser::fileDrops()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const QString path = tempPath(name);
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
    if (name == QLatin1String("drop.jpg")) {
        QDropEvent drop(QPointF(at), Qt::LinkAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
        QCOMPARE(w->project()->nodeCount(), 5);
        QCOMPARE(undoTexts(w->controller->undoStack()), QStringList{"Adding Nodes"});
        settle();
        QCOMPARE(view->visibleThumbnails.size(), 5);
    }
}

void TestDockWidgetTourBrowser::contextMenuRemovesSelection()
{
    DlgPanoMainWindow *w = makeWindow(5);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(1), Qt::LeftButton, {}, previewCentre(tile(1)));
    QTest::mouseClick(tile(2), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(2)));
    QStringList entries;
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
    g_answers << FhAsker::Yes;
    // Whatever tile is asked about, the selection goes.
    emit view->customContextMenuRequested(tile(4)->geometry().center() - QPoint(0, 15));
    QVERIFY(watch.fired());
    QCOMPARE(entries, (QStringList{"Set as Start Panorama", "Change Input Type", "Remove Selected Panoramas from Tour",
                                   "Add/Remove Tag", "---", "Sort By", "---", "Show in Explorer"}));
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.at(0).text, QStringLiteral("Remove selected nodes from the tour.\nAre you sure?"));
    QCOMPARE(titles(p), (QStringList{"n0", "n3", "n4"}));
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

void TestDockWidgetTourBrowser::contextMenuChangesInputType()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    QTest::mouseClick(tile(0), Qt::LeftButton, {}, previewCentre(tile(0)));
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
    QStringList marked; // the entries shown checked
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
        emit view->customContextMenuRequested(tile(on)->geometry().topLeft() + previewCentre(tile(on)));
        return types;
    };
    // On a selected tile: every selected node, one step.
    const QStringList types = choose(1, QStringLiteral("Flat"));
    QCOMPARE(types.size(), 10);
    QCOMPARE(types.first(), QStringLiteral("Auto"));
    QCOMPARE(undoTexts(w->controller->undoStack()), QStringList{"Change Input Type"});
    QCOMPARE(p->nodeAt(0)->config()->input()->inputType(), 5);
    QCOMPARE(p->nodeAt(1)->config()->input()->inputType(), 5);
    QVERIFY(p->nodeAt(3)->config()->input()->inputType() != 5);
    // On an unselected tile: that node alone.
    choose(3, QStringLiteral("Cylindrical"));
    QCOMPARE(w->controller->undoStack()->count(), 2);
    QCOMPARE(p->nodeAt(3)->config()->input()->inputType(), 4);
    QCOMPARE(p->nodeAt(0)->config()->input()->inputType(), 5);
    // The node's own input type is the one marked.
    choose(3, QString());
    QCOMPARE(marked, QStringList{"Cylindrical"});
    choose(0, QString());
    QCOMPARE(marked, QStringList{"Flat"});
    w->controller->undoStack()->undo();
    w->controller->undoStack()->undo();
    QVERIFY(p->nodeAt(0)->config()->input()->inputType() != 5);
}

void TestDockWidgetTourBrowser::contextMenuNewTagIsCleaned_data()
{
    QTest::addColumn<bool>("clickedIsSelected");
    QTest::addColumn<QStringList>("tagged"); // the node indexes whose tags gain the new one
    QTest::newRow("unselected-tile-alone") << false << QStringList{"2"};
    QTest::newRow("selected-tile-tags-the-selection") << true << QStringList{"1", "2"};
}

void TestDockWidgetTourBrowser::contextMenuNewTagIsCleaned()
{
    QFETCH(bool, clickedIsSelected);
    QFETCH(QStringList, tagged);
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("b"), QStringLiteral("a")});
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
        for (QAction *a : tags->actions())
            if (auto *wa = qobject_cast<QWidgetAction *>(a))
                tagRows << wa->defaultWidget()->findChild<TagCheckbox *>()->tag;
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
    QCOMPARE(undoTexts(w->controller->undoStack()), QStringList{"Add tag to nodes"});
}

// Without anybody to type (console mode, a test without answers) the tag
// prompt takes its empty default: no box waits, no tag, no undo step.
void TestDockWidgetTourBrowser::unansweredTagPromptAddsNothing()
{
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    dock->tagsDirty = true;
    settle();
    QVERIFY(dock->newTagAction);
    FhAsker::setTextHandler({});
    FhAsker::clearRecorded();
    const FhTest::ModalWatcher none = FhTest::clickInNextModal(QDialogButtonBox::Cancel, 300);
    dock->newTagAction->trigger();
    FhAsker::setTextHandler(&answerText);
    QVERIFY(!none.fired());
    const QList<FhAsker::TextRequest> asked = FhAsker::recordedText();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("New Tag"));
    QCOMPARE(asked.first().label, QStringLiteral("Tag:"));
    QVERIFY(!dock->stampTagsMode);
    QVERIFY(dock->stampTag.isEmpty());
    QCOMPARE(w->controller->undoStack()->count(), 0);
}

void TestDockWidgetTourBrowser::contextMenuStartNodeAndTagRows()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    auto tile = [&](int i) { return view->visibleThumbnails.at(i); };
    setUserTags(p->nodeAt(0), {QStringLiteral("x")});
    setUserTags(p->nodeAt(1), {QStringLiteral("x")});
    setUserTags(p->nodeAt(2), {QStringLiteral("y")});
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
    QCOMPARE(undoTexts(w->controller->undoStack()), QStringList{"Set Start Panorama"});

    QTest::mouseClick(tile(0), Qt::LeftButton, {}, previewCentre(tile(0)));
    QTest::mouseClick(tile(1), Qt::LeftButton, Qt::ControlModifier, previewCentre(tile(1)));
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
    QCOMPARE(undoTexts(w->controller->undoStack()).last(), QStringLiteral("Remove tag from nodes"));
    // On an unselected tile only that node changes.
    QVERIFY(openOn(3, [&](QMenu *menu) {
        const auto boxes = rows(menu);
        QVERIFY(!boxes.value("y")->isChecked());
        boxes.value("y")->setChecked(true);
    }));
    QCOMPARE(p->nodeAt(3)->tags(), QStringList{"y"});
    QCOMPARE(p->nodeAt(0)->tags(), QStringList());
    QCOMPARE(undoTexts(w->controller->undoStack()).last(), QStringLiteral("Modify Tags"));
}

void TestDockWidgetTourBrowser::stampAllTagsVisibleNodesInOneStep()
{
    DlgPanoMainWindow *w = makeWindow(6);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("room")});
    setUserTags(p->nodeAt(3), {QStringLiteral("room")});
    p->filter()->setTags({QStringLiteral("room")});
    settle();
    QCOMPARE(tileTitles(view->visibleThumbnails), (QStringList{"n0", "n3"}));
    dock->tagsDirty = true;
    settle();
    // The stamp menu's entry of an existing tag turns the mode on.
    QAction *room = nullptr;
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
    g_typed << QStringLiteral("new tag!");
    dock->newTagAction->trigger();
    QCOMPARE(g_prompts.size(), 1);
    QCOMPARE(g_prompts.first().title, QStringLiteral("New Tag"));
    QCOMPARE(g_prompts.first().label, QStringLiteral("Tag:"));
    QCOMPARE(g_prompts.first().text, QString());
    QCOMPARE(dock->stampTag, QStringLiteral("newtag"));
    QCOMPARE(view->stampTag, QStringLiteral("newtag"));
    QTest::mouseClick(dock->stampAllButton, Qt::LeftButton);
    QCOMPARE(undoTexts(w->controller->undoStack()), QStringList{"Stamp tag to nodes"});
    QCOMPARE(p->nodeAt(0)->tags(), (QStringList{"room", "newtag"}));
    QCOMPARE(p->nodeAt(3)->tags(), (QStringList{"room", "newtag"}));
    QCOMPARE(p->nodeAt(1)->tags(), QStringList());
    w->controller->undoStack()->undo();
    QCOMPARE(p->nodeAt(0)->tags(), QStringList{"room"});
    QCOMPARE(p->nodeAt(3)->tags(), QStringList{"room"});
    // A click on a tile stamps, a second one removes; the cursor tells which.
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    QTest::mouseClick(tile, Qt::LeftButton, {}, previewCentre(tile));
    QCOMPARE(p->nodeAt(3)->tags(), (QStringList{"room", "newtag"}));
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

void TestDockWidgetTourBrowser::stampMenuListsTagsInOrder()
{
    DlgPanoMainWindow *w = makeWindow(4);
    DockWidgetTourBrowser *dock = browser(w);
    QCOMPARE(menuTexts(dock->stampTagsMenu), QStringList{"New Tag"});
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("b")});
    setUserTags(p->nodeAt(1), {QStringLiteral("B"), QStringLiteral("b")});
    setUserTags(p->nodeAt(2), {QStringLiteral("a")});
    dock->tagsDirty = true;
    settle();
    QCOMPARE(menuTexts(dock->stampTagsMenu), (QStringList{"B", "a", "b", "---", "New Tag"}));
}

void TestDockWidgetTourBrowser::tilePainting()
{
    DlgPanoMainWindow *w = makeWindow(4);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    QTest::mouseClick(view->visibleThumbnails.at(0), Qt::LeftButton, {}, previewCentre(view->visibleThumbnails.at(0)));
    p->setHighlightNode(p->nodeAt(2));
    HlvConfigPanoramaUserdata *master = p->masterNode()->config()->userdata();
    master->setTagColors(QVariantMap{{QStringLiteral("x"), QStringLiteral("orange")},
                                     {QStringLiteral("y"), QStringLiteral("orange")},
                                     {QStringLiteral("z"), QStringLiteral("orange")}});
    setUserTags(p->nodeAt(3), {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    settle();
    auto pixel = [&](int i, QPoint at) {
        PanoThumbnail *tile = view->visibleThumbnails.at(i);
        return tile->grab().toImage().pixelColor(at * tile->devicePixelRatioF());
    };
    // Background just inside the top-left corner, above the picture.
    QCOMPARE(pixel(0, QPoint(2, 2)), QColor(Qt::lightGray));
    QCOMPARE(pixel(2, QPoint(2, 2)), QColor(QStringLiteral("#E8BF54")));
    const int H = view->cellSize.height();
    const int m = view->cellMargin;
    // One chip for three tags of one colour: orange at the first place after
    // the warning mark, none at the second.
    QVERIFY(view->visibleThumbnails.at(3)->showWarning);
    QCOMPARE(pixel(3, QPoint(m + 20 + 6, H - m - 22)), QColor(QStringLiteral("#ffc427")));
    QVERIFY(pixel(3, QPoint(m + 34 + 6, H - m - 22)) != QColor(QStringLiteral("#ffc427")));
    FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-tiles"));
}

// A node whose picture is missing keeps its title under its tile, as the
// author needs it to tell which picture to find.
void TestDockWidgetTourBrowser::tilesLabelNodesWithoutPicture()
{
    const QString folder = tempPath(QStringLiteral("missing-picture"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeImage(folder + QStringLiteral("/attic.jpg"), Qt::darkRed));
    const QString file = folder + QStringLiteral("/tour.hlvr");
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
                  "<panorama><id>node1</id><userdata><title>Attic Room</title></userdata>"
                  "<input><filename>attic.jpg</filename></input></panorama>"
                  "<panorama><id>node2</id><userdata><title>Cellar Vault</title></userdata>"
                  "<input><filename>cellar.jpg</filename></input></panorama>"
                  "</tour><panorama><id>master</id></panorama></halvoraconfig>");
    }
    DlgPanoMainWindow *w = makeWindow(0);
    QCOMPARE(w->openProjectFile(file), 0);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    QTRY_COMPARE(tileTitles(view->visibleThumbnails), (QStringList{"Attic Room", "Cellar Vault"}));
    QTRY_VERIFY(!w->project()->nodeAt(0)->isImageNull());
    settle();
    QVERIFY(w->project()->nodeAt(1)->isImageNull());
    const int withPicture = titleInk(view->visibleThumbnails.at(0));
    QVERIFY(withPicture > 0);
    QVERIFY2(titleInk(view->visibleThumbnails.at(1)) > 0, "the tile of the missing picture shows no title");
    QVERIFY(!FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-missing-picture")).isEmpty());
}

// A title committed to a node, by its fields or by an undo, is drawn under
// the node's tile at once instead of at some later repaint.
void TestDockWidgetTourBrowser::tileFollowsACommittedTitle()
{
    DlgPanoMainWindow *w = makeWindow(3);
    const HlvPanoramaProjectSPtr p = w->project();
    PanoThumbnailView *view = browser(w)->thumbnailView;
    PanoThumbnail *tile = view->visibleThumbnails.at(1);
    QCOMPARE(tile->node.toStrongRef(), p->nodeAt(1));
    QTRY_COMPARE(titleStrip(tile, true), titleStrip(tile, false));
    const QImage before = titleStrip(tile, true);

    auto *record = new FhUserdata(p->nodeAt(1)->config()->userdata());
    record->title = QStringLiteral("Cellar Vault");
    w->controller->slotModifyUserdata(p->nodeAt(1), record);
    QCOMPARE(p->nodeAt(1)->nodeTitle(), QStringLiteral("Cellar Vault"));
    QVERIFY(titleStrip(tile, false) != before);
    QTRY_COMPARE(titleStrip(tile, true), titleStrip(tile, false));
    QVERIFY(!FhTest::saveScreenshot(view, QStringLiteral("tourbrowser-committed-title")).isEmpty());

    w->controller->undoStack()->undo();
    QCOMPARE(p->nodeAt(1)->nodeTitle(), QStringLiteral("n1"));
    QTRY_COMPARE(titleStrip(tile, true), before);
}

void TestDockWidgetTourBrowser::toolTipAndWheel()
{
    QSettings().setValue(QStringLiteral("tourbrowser/shownodeid"), true);
    DlgPanoMainWindow *w = makeWindow(10);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    setUserTags(p->nodeAt(0), {QStringLiteral("Küche")});
    w->controller->slotSetStartPano(p->nodeAt(0));
    view->layoutThumbnails();
    settle();
    PanoThumbnail *tile = view->visibleThumbnails.at(0);
    QHelpEvent help(QEvent::ToolTip, previewCentre(tile), tile->mapToGlobal(previewCentre(tile)));
    QCoreApplication::sendEvent(tile, &help);
    const QString tip = tile->toolTip();
    QVERIFY2(tip.startsWith(QLatin1String("<table>")) && tip.endsWith(QLatin1String("</table>")), qPrintable(tip));
    QVERIFY(tip.contains(QLatin1String("Name:&nbsp;</td><td style='white-space:pre'>n0</td>")));
    QVERIFY(tip.contains(QLatin1String("Node ID:&nbsp;</td><td style='white-space:pre'>") + p->nodeAt(0)->nodeId()));
    QVERIFY(tip.contains(QStringLiteral("Tags:&nbsp;</td><td style='white-space:pre'>Küche</td>")));
    QVERIFY(tip.contains(QLatin1String("This node is the start panorama.")));
    QVERIFY(tip.contains(QLatin1String("<b>This node has no incoming or outgoing hotspots!</b>")));

    // The wheel scrolls whole rows of the grid.
    view->setOrientation(Qt::Vertical);
    view->resize(3 * 120 + view->verticalScrollBar()->sizeHint().width() + 10, 2 * 89 + 20);
    view->doLayout();
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    QWheelEvent down(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &down);
    QCOMPARE(view->verticalScrollBar()->value(), 1);
    QWheelEvent tiny(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 3), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &tiny);
    QCOMPARE(view->verticalScrollBar()->value(), 1);
}

void TestDockWidgetTourBrowser::thumbnailJobsAndDeletingTheDock()
{
    DlgPanoMainWindow *w = makeWindow(12);
    DockWidgetTourBrowser *dock = browser(w);
    PanoThumbnailView *view = dock->thumbnailView;
    const HlvPanoramaProjectSPtr p = w->project();
    // Pictures arrive from the pool; a node without image shows the plain stand-by.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(view->allThumbnails.cbegin(), view->allThumbnails.cend(),
                                         [](PanoThumbnail *t) { return !t->image.isNull(); }),
                             10000);
    for (PanoThumbnail *t : view->allThumbnails)
        QCOMPARE(t->image.size(), QSize(190, 125));
    // Many jobs at once, then the dock goes while they run.
    for (int round = 0; round < 5; ++round)
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            node->emitPreviewUpdated();
    QPointer<DockWidgetTourBrowser> guard(dock);
    delete dock;
    QVERIFY(guard.isNull());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(p->nodeCount(), 12);
}

// Scrolled through a tour longer than the screen, the grid and the strip
// hold thumbnails only for the cells seen last, within the view's bound, and
// every cell on screen shows its picture, again after it was let go.
void TestDockWidgetTourBrowser::thumbnailsKeepToTheirBound_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("grid") << int(Qt::Vertical);
    QTest::newRow("strip") << int(Qt::Horizontal);
}

void TestDockWidgetTourBrowser::thumbnailsKeepToTheirBound()
{
    QFETCH(int, orientation);
    DlgPanoMainWindow *w = makeWindow(20);
    PanoThumbnailView *view = browser(w)->thumbnailView;
    view->keptThumbnails = 8;
    view->setOrientation(Qt::Orientation(orientation));
    const bool grid = orientation == Qt::Vertical;
    QScrollBar *bar = grid ? view->verticalScrollBar() : view->horizontalScrollBar();
    // Fixed, so that the dock's layout keeps it this small.
    if (grid)
        view->setFixedSize(2 * 120 + bar->sizeHint().width() + 10, 2 * 89 + 20);
    else
        view->setFixedSize(3 * 120 + 10, 89 + bar->sizeHint().height() + 5);
    const auto shown = [view]() {
        QList<PanoThumbnail *> list;
        for (PanoThumbnail *t : view->allThumbnails)
            if (!t->isHidden())
                list << t;
        return list;
    };
    // The picture of the node, not the stand-by of one without picture.
    const auto pictured = [view](const QList<PanoThumbnail *> &tiles) {
        return std::all_of(tiles.cbegin(), tiles.cend(), [view](PanoThumbnail *t) {
            const FhPanoramaNodeSPtr node = t->node.toStrongRef();
            return node && !t->image.isNull() && !node->isImageNull() && t->image.size() == QSize(190, 125)
                   && t->image.constBits() != std::as_const(view->emptyThumbnail).constBits();
        });
    };
    const auto held = [view]() {
        return std::count_if(view->allThumbnails.cbegin(), view->allThumbnails.cend(),
                             [](PanoThumbnail *t) { return !t->image.isNull(); });
    };
    view->doLayout();
    QVERIFY(bar->maximum() >= 3);
    for (int value = 0; value <= bar->maximum(); ++value) {
        bar->setValue(value);
        view->doLayout();
        QVERIFY(!shown().isEmpty());
        QVERIFY(shown().size() < view->keptThumbnails);
        QTRY_VERIFY_WITH_TIMEOUT(pictured(shown()), 10000);
        QVERIFY2(held() <= view->keptThumbnails, qPrintable(QStringLiteral("%1 held at %2").arg(held()).arg(value)));
    }
    // Back at the start, the first cells were let go and are made again.
    bar->setValue(0);
    view->doLayout();
    QTRY_VERIFY_WITH_TIMEOUT(pictured(shown()), 10000);
    QVERIFY(held() <= view->keptThumbnails);
}

// An Adobe RGB picture's thumbnail shows the colours its tour shows (sRGB),
// not its raw values.
void TestDockWidgetTourBrowser::wideGamutThumbnailShowsSrgb()
{
    DlgPanoMainWindow *w = makeWindow(0);
    const QColor raw(144, 255, 60);
    QImage pixels(256, 128, QImage::Format_RGB32);
    pixels.fill(raw);
    pixels.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    QVERIFY(pixels.save(tempPath(QStringLiteral("wide.jpg")), "JPG", 95));
    const QColor expected = pixels.colorSpace().transformationToColorSpace(QColorSpace(QColorSpace::SRgb)).map(raw);
    w->loadDroppedFile({tempPath(QStringLiteral("wide.jpg"))});
    PanoThumbnailView *view = browser(w)->thumbnailView;
    QTRY_VERIFY_WITH_TIMEOUT(view->allThumbnails.size() == 1 && !view->allThumbnails.first()->image.isNull()
                                 && view->allThumbnails.first()->image.pixelColor(95, 62) != QColor(Qt::black),
                             10000);
    QTest::qWait(300 * slowdown);
    const QImage shown = view->allThumbnails.first()->image;
    const QColor seen = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    const auto off = [](const QColor &a, const QColor &b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    QVERIFY(off(raw, expected) >= 40);
    QVERIFY2(off(seen, expected) <= 12, qPrintable(QStringLiteral("shown %1, sRGB %2").arg(seen.name(), expected.name())));
    QVERIFY(!FhTest::saveScreenshot(browser(w), QStringLiteral("tourbrowser-wide-gamut")).isEmpty());
}

void TestDockWidgetTourBrowser::screenshotsInBothOrientations()
{
    DlgPanoMainWindow *w = makeWindow(8);
    DockWidgetTourBrowser *dock = browser(w);
    const HlvPanoramaProjectSPtr p = w->project();
    for (int i : {1, 2, 5})
        setUserTags(p->nodeAt(i), {QStringLiteral("garden")});
    dock->tagsDirty = true;
    settle();
    // Chosen in the filter as the user picks it, so its chip shows.
    dock->tagsFilterWidget->tagAdded(QStringLiteral("garden"));
    QCOMPARE(p->filter()->tags(), QStringList{"garden"});
    QCOMPARE(dock->tagsFilterWidget->chips().size(), 1);
    dock->setFloating(true);
    dock->resize(1000, 260);
    QTRY_COMPARE(dock->thumbnailView->orientation, Qt::Horizontal);
    // (The filter's refresh runs on a timer, which a busy machine fires late.)
    QTRY_COMPARE(tileTitles(dock->thumbnailView->visibleThumbnails), (QStringList{"n1", "n2", "n5"}));
    settle();
    QVERIFY(!FhTest::saveScreenshot(dock, QStringLiteral("tourbrowser-horizontal-filtered")).isEmpty());
    dock->resize(320, 800);
    QTRY_COMPARE(dock->thumbnailView->orientation, Qt::Vertical);
    QTRY_COMPARE(tileTitles(dock->thumbnailView->visibleThumbnails), (QStringList{"n1", "n2", "n5"}));
    settle();
    QVERIFY(!FhTest::saveScreenshot(dock, QStringLiteral("tourbrowser-vertical-filtered")).isEmpty());
}

int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("tourbrowser");
    if (home.isEmpty())
        return 2;
    FhAsker::setHandler(&answer);
    FhAsker::setTextHandler(&answerText);
    FhProjectFileDialog::setHandler(&answerSave);
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestDockWidgetTourBrowser test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_dockwidgettourbrowser.moc"
