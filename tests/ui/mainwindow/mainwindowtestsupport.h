#pragma once
// Shared set-up of the project window tests: the answers that stand in for
// boxes and file dialogs, the windows a case opens, and the process's start.

// The project window as window mode builds it: the real application object,
// a real project and controller, the GL editor view. Menus and commands are
// driven through their actions and shortcuts, file dialogs answered through
// the application services and the controller's save dialog seam, boxes
// through the asker. Settings, home and temporary folder are private to the
// test process.

#include "dialogskin2.h"
#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "projectpropertieswidget.h"
#include "propertypanels.h"
#include "propertypanelsfixture.h"
#include "windowmodepanels.h"
#include "skinfunctions.h"
#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhglobalshortcuts.h"
#include "fhpanoprojectcontroller.h"
#include "fhprojectfiledialog.h"
#include "fhprogressstatusbar.h"
#include "fhvideopanocontrols.h"
#include "fhpanoramaviewer.h"
#include "fhdatafromvideo.h"
#include "fhnodeimageloader.h"
#include "fhtilecache.h"
#include "fhpanoramaelementhotspot.h"
#include "fhviewersettings.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanorama.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QAction>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <clocale>
#include <cstdlib>

using DialogAnswers = FhTest::QueuedDialogAnswers;

inline DialogAnswers *g_dialogs = nullptr;
inline QList<FhAsker::Request> g_asked;
inline QList<FhAsker::Button> g_answers;

inline FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return g_answers.isEmpty() ? FhAsker::defaultAnswer(request) : g_answers.takeFirst();
}

// Input dialogs (titles, categories) are cancelled unless a case answers.
inline QStringList g_inputAnswers;
inline bool answerInput(const FhAsker::TextRequest &, QString &answer)
{
    if (g_inputAnswers.isEmpty())
        return false;
    answer = g_inputAnswers.takeFirst();
    return true;
}

inline QStringList g_saveAnswers;
inline QString answerSave(const FhProjectFileDialog::Request &)
{
    return g_saveAnswers.isEmpty() ? QString() : g_saveAnswers.takeFirst();
}

inline QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

inline bool writeImage(const QString &path, QColor colour)
{
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

inline QDomDocument readXml(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return doc;
}

inline QString titleShown(const QWidget &w)
{
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

class MainWindowTest : public QObject
{
protected:
    // The set-up and clean-up every part of the suite runs alike.
    void setUpTest()
    {
        QSettings().clear();
        g_asked.clear();
        g_answers.clear();
        g_saveAnswers.clear();
        g_inputAnswers.clear();
        g_dialogs->answers.clear();
        g_dialogs->requests.clear();
        QFile::remove(DlgPanoMainWindow::defaultProjectFile());
    }

    void tearDownTest()
    {
        for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
    }

    DlgPanoMainWindow *makeWindow();
    QString tempPath(const QString &name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

inline DlgPanoMainWindow *MainWindowTest::makeWindow()
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    return w;
}

// The program's home, settings and temporary folder live in one private
// folder; the application object is made as window mode makes it.
template <class Test>
int runMainWindowTest(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("mainwindow");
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
        FhApplicationServices::setInstance(&dialogs);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        Test test;
        result = QTest::qExec(&test, argc, argv);
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}
