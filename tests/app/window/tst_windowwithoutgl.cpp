// The project window started as window mode starts it, on the offscreen
// platform where no OpenGL context can be made: the window comes up and
// paints, the editor view's frame says that it cannot draw, and the view
// still follows the project. Home, settings and temporary folder are private.

#include "dlgpanomainwindow.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaviewer.h"
#include "halvoraapplication.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUndoStack>

namespace {

QList<FhAsker::Request> g_asked;

FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return FhAsker::defaultAnswer(request);
}

} // namespace

class TestWindowWithoutGl : public QObject
{
    Q_OBJECT

private slots:
    void windowStartsAndSaysTheViewCannotDraw();
};

void TestWindowWithoutGl::windowStartsAndSaysTheViewCannotDraw()
{
    if (GlPanoViewer::openGLAvailable())
        QSKIP("this platform gives an OpenGL context");
    QPointer<DlgPanoMainWindow> w = new DlgPanoMainWindow(0, nullptr);
    w->resize(1280, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Several paints and flushes of the whole window.
    for (int i = 0; i < 5; ++i) {
        w->update();
        QTest::qWait(100);
    }
    QVERIFY(w->findChild<FhPanoramaViewerFrame *>()->noDrawingLabel);
    QVERIFY(w->findChild<FhPanoramaViewerFrame *>()->noDrawingLabel->isVisible());
    QCOMPARE(w->findChild<FhPanoramaViewerFrame *>()->noDrawingLabel->text(),
             QStringLiteral("The view cannot draw: this system gives no OpenGL context."));
    // The view is no part of the window, yet it follows the project.
    QVERIFY(w->dockViewer());
    QVERIFY(!w->dockViewer()->parent());
    QVERIFY(!w->dockViewer()->isVisible());
    w->project()->setCurrentView(33.0, 5.0, 80.0);
    w->dockViewer()->currentNodeChanged();
    FhTest::saveScreenshot(w, QStringLiteral("mainwindow-without-opengl"));
    // No box waits for anyone at the start.
    for (const FhAsker::Request &r : std::as_const(g_asked))
        QVERIFY2(!r.text.contains(QStringLiteral("OpenGL")), qPrintable(r.text));
    QVERIFY(w->close());
    QTRY_VERIFY(!w);
}

int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("withoutgl");
    if (home.isEmpty())
        return 2;
    // Offscreen with no X display: no OpenGL context can be made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    FhAsker::setHandler(&answer);
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestWindowWithoutGl test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_windowwithoutgl.moc"
