#pragma once
// Shared set-up of the project window's dock and menu tests: the answers that
// stand in for boxes and dialogs, the windows a case opens, and the process's
// start.

// The project window's docks and arrangements, its node and view commands,
// the Animation menu and frame overlays, save with assets, quick share, the
// windows it opens and the About box. The real application object, window,
// project and controller; file dialogs are answered through the application
// services and the controller's save dialog seam, boxes through the asker,
// titles and categories through the window's input seam. Settings, home and
// temporary folder are private to the test process.

#include "dialogsettings.h"
#include "dlgpanoabout.h"
#include "dlgsupportpackage.h"
#include "dockwidgetstreetview.h"
#include "fhwindowseams.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetanimation.h"
#include "fhdockfactory.h"
#include "dockwidgethistory.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhdockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaviewer.h"
#include "fhprojectfiledialog.h"
#include "fhskineditorwindow.h"
#include "fhvideopanoramaqt6.h"
#include "fhviewersettings.h"
#include "halvoraapplication.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "skinfunctions.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QUndoView>
#include <QUrl>
#include <cstdlib>

using DialogAnswers = FhTest::QueuedDialogAnswers;

inline DialogAnswers *g_dialogs = nullptr;
inline QList<FhAsker::Request> g_asked;
inline QMap<QString, FhAsker::Button> g_answerByTitle;

inline FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answerByTitle.value(request.title, FhAsker::defaultAnswer(request));
}

inline QStringList askedTexts()
{
    QStringList texts;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        texts << r.text;
    return texts;
}

inline QStringList g_saveAnswers;
inline QString answerSave(const FhProjectFileDialog::Request &)
{
    return g_saveAnswers.isEmpty() ? QString() : g_saveAnswers.takeFirst();
}

inline QStringList g_inputAnswers;
inline QList<FhAsker::TextRequest> g_inputs;
inline bool answerInput(const FhAsker::TextRequest &request, QString &answer)
{
    g_inputs << request;
    if (g_inputAnswers.isEmpty())
        return false;
    answer = g_inputAnswers.takeFirst();
    return true;
}

// Folders the file manager was asked to show.
class Revealed : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};
inline Revealed *g_revealed = nullptr;

inline bool writeImage(const QString &path, QColor colour, int width = 256, int height = 128)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

inline QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

inline QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

inline QString titleShown(const QWidget &w)
{
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

inline QStringList dockNames(const DlgPanoMainWindow &w)
{
    QStringList names;
    for (FhDockWidget *d : w.dockList())
        names << d->objectName();
    return names;
}

inline double defaultPan(const FhPanoramaNodeSPtr &node)
{
    return node->config()->viewingparameter()->pan()->start();
}

// A skin editor that only counts what it was asked to do.
class StandInEditor : public FhSkinEditorWindow
{
public:
    StandInEditor() : FhSkinEditorWindow(nullptr) {}
    void loadSkin(const QString &path) override { loaded << path; }
    void setCanvasSize(int, int) override {}
    void addCustomPropertyVariables() override {}
    QString currentSkinFile() const override { return loaded.value(loaded.size() - 1); }
    bool maybeSave() override
    {
        ++saveQuestions;
        return keepsReplacing;
    }
    QStringList loaded;
    int saveQuestions = 0;
    bool keepsReplacing = true;
};

// Every skin editor the window makes from now on is a stand-in, listed in made.
inline void makeStandInEditors(QList<QPointer<StandInEditor>> &made)
{
    FhSkinEditorWindow::setFactory([&made](QSharedPointer<HlvPanoramaProject>, bool, bool) {
        auto *editor = new StandInEditor;
        made << editor;
        return editor;
    });
}

class WindowDocksTest : public QObject
{
protected:
    // The set-up and clean-up every part of the suite runs alike.
    void setUpTest()
    {
        QSettings().clear();
        g_asked.clear();
        g_answerByTitle.clear();
        g_saveAnswers.clear();
        g_inputAnswers.clear();
        g_inputs.clear();
        g_dialogs->answers.clear();
        g_dialogs->requests.clear();
        g_revealed->urls.clear();
        QFile::remove(DlgPanoMainWindow::defaultProjectFile());
    }

    void tearDownTest()
    {
        for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
        DlgPanoMainWindow::setSettingsDialogHook({});
        FhSkinEditorWindow::setFactory({});
    }

    DlgPanoMainWindow *makeWindow();
    // A saved tour of three nodes with images, reopened in a fresh window.
    DlgPanoMainWindow *openFixtureTour(const QString &folder);
    QString tempPath(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

inline DlgPanoMainWindow *WindowDocksTest::makeWindow()
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    return w;
}

inline DlgPanoMainWindow *WindowDocksTest::openFixtureTour(const QString &folder)
{
    QDir().mkpath(folder);
    const QStringList images{folder + "/room1.jpg", folder + "/room2.jpg", folder + "/room3.jpg"};
    const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        writeImage(images.at(i), colours[i]);
    DlgPanoMainWindow *maker = makeWindow();
    maker->loadDroppedFile(images);
    const QString file = folder + "/tour.hlvr";
    g_saveAnswers << file;
    if (maker->saveAsFile() != 0)
        return nullptr;
    delete maker;
    DlgPanoMainWindow *w = makeWindow();
    if (w->openProjectFile(file) != 0)
        return nullptr;
    return w;
}

// The program's home, settings and temporary folder live in one private
// folder; the application object is made as window mode makes it.
template <class Test>
int runWindowDocksTest(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("windowdocks");
    if (home.isEmpty())
        return 2;
    FhAsker::setHandler(&answer);
    FhProjectFileDialog::setHandler(&answerSave);
    FhAsker::setTextHandler(&answerInput);
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        DialogAnswers dialogs(&app);
        g_dialogs = &dialogs;
        Revealed revealed;
        g_revealed = &revealed;
        QDesktopServices::setUrlHandler("file", &revealed, "open");
        FhApplicationServices::setInstance(&dialogs);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        Test test;
        result = QTest::qExec(&test, argc, argv);
        QDesktopServices::unsetUrlHandler("file");
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}
