#pragma once
// Shared set-up of the tour browser tests: the answers that stand in for boxes
// and prompts, the windows a case opens, and the process's start.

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

inline QList<FhAsker::Request> g_asked;
inline QList<FhAsker::Button> g_answers;

inline FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answers.isEmpty() ? FhAsker::defaultAnswer(request) : g_answers.takeFirst();
}

// The tag prompts: what the user types next, else the field as it opened.
inline QList<FhAsker::TextRequest> g_prompts;
inline QStringList g_typed;

inline bool answerText(const FhAsker::TextRequest &request, QString &typed)
{
    g_prompts << request;
    typed = g_typed.isEmpty() ? FhAsker::defaultText(request) : g_typed.takeFirst();
    return true;
}

inline QString answerSave(const FhProjectFileDialog::Request &)
{
    return QString();
}

inline bool writeImage(const QString &path, QColor colour)
{
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

inline QStringList titles(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        list << node->nodeTitle();
    return list;
}

inline QStringList tileTitles(const QList<PanoThumbnail *> &tiles)
{
    QStringList list;
    for (PanoThumbnail *tile : tiles)
        list << tile->node.toStrongRef()->nodeTitle();
    return list;
}

inline QStringList selectedTitles(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &node : project->selectedNodes())
        list << node->nodeTitle();
    return list;
}

inline QStringList undoTexts(const QUndoStack *stack)
{
    QStringList list;
    for (int i = 0; i < stack->count(); ++i)
        list << stack->text(i);
    return list;
}

inline QStringList menuTexts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

inline QAction *menuAction(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The middle of a tile's picture, where clicks select and drops tag.
inline QPoint previewCentre(const PanoThumbnail *tile)
{
    return QPoint(tile->view->cellMargin + tile->innerWidth() / 2, tile->view->cellMargin + tile->innerHeight() / 2);
}

// Pixels of the tile's title strip, below its picture, that differ from the
// tile's background beside it: none when no title is drawn.
inline int titleInk(PanoThumbnail *tile)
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
inline QImage titleStrip(PanoThumbnail *tile, bool onScreen)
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

inline void setUserTags(const FhPanoramaNodeSPtr &node, const QStringList &tags)
{
    node->config()->userdata()->setTags(tags.join(QLatin1Char('|')));
    emit node->project()->tagsUpdated();
}

class TourBrowserTest : public QObject
{
protected:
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

inline DlgPanoMainWindow *TourBrowserTest::makeWindow(int nodes, bool show)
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
    w->dockController()->undoStack()->clear();
    if (show) {
        w->resize(1200, 800);
        w->show();
        (void)QTest::qWaitForWindowExposed(w);
        settle();
    }
    return w;
}

template <class Test>
int runTourBrowserTest(int argc, char **argv)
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
        Test test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}
