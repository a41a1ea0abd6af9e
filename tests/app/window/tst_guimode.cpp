// The window start-up as a user starts it. Export mode (-x) runs the built
// program itself and looks at exit codes and written files; the normal start
// runs the start-up in a child process of this test (it calls runGuiMode with
// the case's arguments), which reports the windows it saw once the first one
// is on screen and then closes them, ending the event loop as a user would.
// Every run has a private home, configuration and temporary folder.

#include "dialogskin2.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetoutput.h"
#include "fhdockcalls.h"
#include "fhasker.h"
#include "fhdockcalls.h"
#include "fhrecoveryrecords.h"
#include "fhskincontroller.h"
#include "skinziparchive.h"
#include "fhguimode.h"
#include "fhprogresswidget.h"
#include "fhskineditorwindow.h"
#include "fhwebserverdialog.h"
#include "halvoraapplication.h"
#include "panothumbnailview.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QUndoStack>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// ---- the child side ------------------------------------------------------

bool g_child = false;
QJsonArray g_asked;
int g_skinsTakenUp = 0; // auto-saved skins the case chose to take up

FhAsker::Button recordAndDecline(const FhAsker::Request &request)
{
    g_asked.append(request.title + QStringLiteral(": ") + request.text);
    // A case may take up one offer, named by a piece of its text.
    const QString accept = qEnvironmentVariable("HALVORA_TEST_ACCEPT");
    if (!accept.isEmpty() && request.text.contains(accept) && (request.buttons & FhAsker::Yes)) {
        g_skinsTakenUp += request.text.contains(QLatin1String("auto-saved skin file")) ? 1 : 0;
        return FhAsker::Yes;
    }
    // Closing the window afterwards must not wait for a save dialog.
    if (request.buttons & FhAsker::Discard)
        return FhAsker::Discard;
    if (request.buttons & FhAsker::No)
        return FhAsker::No;
    return FhAsker::defaultAnswer(request);
}

void finishReport(const QPointer<DlgPanoMainWindow> &w, const QJsonObject &out);
QList<DialogSkin2 *> shownSkinEditors();

// The rest of the report once the start-up's deferred work is done: the
// tour browser has laid out its tiles (the picture), and every auto-saved
// skin taken up has its editor on screen (they open a moment after the
// window). A start that never gets there reports what it has after 10 s.
void finishWhenSettled(const QPointer<DlgPanoMainWindow> &w, const QJsonObject &out)
{
    auto *poll = new QTimer(qApp);
    auto *since = new QElapsedTimer;
    since->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, since, w, out] {
        const auto *view = w ? w->findChild<PanoThumbnailView *>() : nullptr;
        const bool laidOut = view && !view->layoutPending && !view->filterPending && !view->warningsPending;
        const bool skinsOpen = shownSkinEditors().size() >= g_skinsTakenUp;
        if (w && !(laidOut && skinsOpen) && since->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        delete since;
        finishReport(w, out);
    });
    poll->start(20);
}

// Case "served-page": the Output dock builds the project's web output and
// opens it as the author does, before any server window was opened; the
// address the browser got is asked for, and what the server answers kept.
void openServedPage(DlgPanoMainWindow *w, QJsonObject &out)
{
    auto *dock = w->findChild<DockWidgetOutput *>();
    out.insert("dock", dock != nullptr);
    if (!dock)
        return;
    FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
    out.insert("built", static_cast<FhOutputDockCalls *>(dock)->generateActiveOutput());
    dock->setOpenOutputButtonState();
    QTest::mouseClick(dock->openButton(), Qt::LeftButton);
    const QUrl url = links.opened.value(0);
    out.insert("url", url.toString());
    if (!url.isValid() || url.scheme() != QLatin1String("http"))
        return;
    QNetworkAccessManager network;
    QUrl local = url;
    local.setHost(QStringLiteral("127.0.0.1"));
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(local)));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(20000, &wait, &QEventLoop::quit);
    wait.exec();
    out.insert("status", reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    out.insert("body", QString::fromUtf8(reply->readAll().left(200)));
}

void report()
{
    HalvoraApplication *app = HalvoraApplication::instance();
    if (!app)
        return;
    const auto windows = app->windows();
    if (windows.isEmpty() || !windows.constFirst() || !windows.constFirst()->isVisible()) {
        QTimer::singleShot(50, app, &report);
        return;
    }
    QJsonObject out;
    out.insert("windows", int(windows.size()));
    DlgPanoMainWindow *w = windows.constFirst();
    out.insert("visible", w->isVisible());
    out.insert("nodes", w->project() ? w->project()->nodeCount() : -1);
    out.insert("file", w->project() ? w->project()->fileName() : QString());
    out.insert("untouched", w->isUntouched());
    out.insert("modified", w->isWindowModified());
    if (auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data())) {
        out.insert("server", true);
        out.insert("served", QJsonArray::fromStringList(server->server()->basePaths().values()));
    }
    QJsonArray projects;
    for (const auto &window : windows)
        if (window && window->project())
            projects.append(QJsonObject{{"file", window->project()->fileName()},
                                        {"nodes", window->project()->nodeCount()},
                                        {"modified", window->isWindowModified()},
                                        {"visible", window->isVisible()}});
    out.insert("projects", projects);
    if (qEnvironmentVariable("HALVORA_TEST_CASE") == QLatin1String("served-page"))
        openServedPage(w, out);
    out.insert("asked", g_asked);
    finishWhenSettled(w, out);
}

// The skin editor windows on screen.
QList<DialogSkin2 *> shownSkinEditors()
{
    QList<DialogSkin2 *> editors;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<DialogSkin2 *>(top); editor && editor->isVisible())
            editors << editor;
    return editors;
}

void printLine(const QJsonObject &out)
{
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// Unsaved work in the window and in a skin editor of its own, each backed up
// at once as the timers would.
void makeUnsavedWork(DlgPanoMainWindow *w, bool outputEditor)
{
    if (!outputEditor) {
        w->loadDroppedFile({QDir::current().absoluteFilePath(QStringLiteral("kitchen.jpg"))});
        w->autobackup();
        w->openSkinEditor(true);
    } else {
        w->action(QStringLiteral("Main_SkinEditorOutput"))->trigger();
    }
    for (DialogSkin2 *editor : shownSkinEditors()) {
        editor->views().skinController->slotCreateElement(SkinEditorTools::ToolRectangle, 5, 5, 20, 20);
        editor->views().skinModel->root->children.last()->id = QStringLiteral("recovered mark");
        editor->autobackup();
    }
}

// File > Exit of the window, then what is left on screen; whatever stayed
// is closed so that the run ends.
void exitAndReport(const QPointer<DlgPanoMainWindow> &w, QJsonObject out)
{
    if (w)
        w->action(QStringLiteral("Main_ExitApplication"))->trigger();
    out.insert("exited", !w || !w->isVisible());
    out.insert("editorsLeft", int(shownSkinEditors().size()));
    printLine(out);
    QApplication::closeAllWindows();
    if (QWidget *server = HalvoraApplication::webServerWindow())
        server->close();
}

// The cases that do something as a user before the run ends. True when the
// case takes over the end of the run.
bool runCase(const QPointer<DlgPanoMainWindow> &w, const QJsonObject &seen)
{
    const QString name = qEnvironmentVariable("HALVORA_TEST_CASE");
    if (name == QLatin1String("crash") || name == QLatin1String("crash-output-skin")) {
        // Unsaved work, backed up, then the process is killed.
        makeUnsavedWork(w, name == QLatin1String("crash-output-skin"));
        printLine(QJsonObject{{"records", int(FhRecoveryRecords::own().size())}});
        ::kill(::getpid(), SIGKILL);
        return true;
    }
    if (name == QLatin1String("hold")) {
        // Runs on (with unsaved work when asked) until the parent releases it.
        if (qEnvironmentVariableIsSet("HALVORA_TEST_EDIT"))
            makeUnsavedWork(w, false);
        QJsonObject out = seen;
        out.insert("records", int(FhRecoveryRecords::own().size()));
        printLine(out);
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, w] {
            if (!QFileInfo::exists(qEnvironmentVariable("HALVORA_TEST_RELEASE")))
                return;
            poll->stop();
            exitAndReport(w, QJsonObject{});
        });
        poll->start(50);
        return true;
    }
    if (name == QLatin1String("save-recovered-skin")) {
        // The recovered output editor: bound to the output again, saved
        // where it was, and gone with the window.
        QJsonObject out = seen;
        QList<FhSkinEditorWindow *> bound;
        if (FhOutputDockCalls *output = w->dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
            bound = output->projectSkinEditors();
        out.insert("boundEditors", int(bound.size()));
        auto *editor = bound.isEmpty() ? nullptr : qobject_cast<DialogSkin2 *>(bound.first());
        out.insert("skinFile", editor ? editor->currentSkinFile() : QString());
        out.insert("skinModified", editor && editor->isWindowModified());
        if (editor)
            FhTest::saveScreenshot(editor, QStringLiteral("guimode_recovered-output-skin-editor"));
        out.insert("saved", editor && editor->saveFile());
        exitAndReport(w, out);
        return true;
    }
    return false;
}

void finishReport(const QPointer<DlgPanoMainWindow> &w, const QJsonObject &seen)
{
    if (runCase(w, seen))
        return;
    QJsonObject out = seen;
    if (w) {
        FhTest::saveScreenshot(w, QStringLiteral("guimode_") + qEnvironmentVariable("HALVORA_TEST_CASE"));
        // The skin editors open a moment after the window (crash recovery).
        QJsonArray editors;
        for (const QPointer<FhSkinEditorWindow> &editor : w->skinEditors()) {
            if (editor)
                editors.append(QJsonObject{{"title", editor->windowTitle()},
                                           {"modified", editor->isWindowModified()},
                                           {"visible", editor->isVisible()}});
        }
        out.insert("skinEditors", editors);
    }
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    QApplication::closeAllWindows();
    if (QWidget *server = HalvoraApplication::webServerWindow())
        server->close();
}

// Case "export-cancel": watches the export's progress window from inside
// the running export (its rows turn the event loop), and presses Cancel once
// a label starting with HALVORA_TEST_CANCEL_AT is shown, the phase the case
// stops. Prints what it saw as one JSON line; every new label goes to
// standard error as it is seen.
void watchExportWindow()
{
    static QStringList labels;
    static bool shown = false;
    static bool pressed = false;
    const QString phase = qEnvironmentVariable("HALVORA_TEST_CANCEL_AT", QStringLiteral("Exporting "));
    FhProgressDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<FhProgressDialog *>(w))
            dialog = d;
    }
    if (dialog && dialog->isVisible() && !pressed) {
        shown = true;
        // The rows hold what the export wrote last; the labels show it at
        // their next refresh.
        QStringList texts = FhTest::labelTexts(dialog);
        for (int row = 0; row < FhProgressWidget::rowCount; ++row)
            if (FhProgressSPtr sink = dialog->panel()->row(row))
                texts.append(sink->label());
        for (const QString &text : std::as_const(texts)) {
            if (!text.isEmpty() && text != QLatin1String("-") && !labels.contains(text)) {
                labels.append(text);
                std::fprintf(stderr, "label: %s\n", qPrintable(text));
            }
        }
        const bool reached = std::any_of(labels.cbegin(), labels.cend(),
                                         [&phase](const QString &l) { return l.startsWith(phase); });
        if (reached) {
            FhTest::saveScreenshot(dialog, QStringLiteral("export-mode-progress"));
            pressed = FhTest::clickButton(dialog, QStringLiteral("Cancel"));
            QJsonObject out{{"progressShown", shown}, {"labels", QJsonArray::fromStringList(labels)},
                            {"cancelPressed", pressed}};
            std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
            std::fflush(stdout);
        }
    }
    if (!pressed)
        QTimer::singleShot(20, qApp, &watchExportWindow);
}

void childStartup()
{
    if (!g_child)
        return;
    if (qEnvironmentVariable("HALVORA_TEST_CASE") == QLatin1String("export-cancel"))
        QTimer::singleShot(0, &watchExportWindow);
    else
        QTimer::singleShot(0, &report);
}
Q_COREAPP_STARTUP_FUNCTION(childStartup)

int runChild(int argc, char **argv)
{
    g_child = true;
    FhAsker::setHandler(&recordAndDecline);
    // argv: program --child <args...>; the start-up sees program <args...>.
    std::vector<char *> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    const int code = runGuiMode(count, args.data());
    // Case "export-asked": what the run asked or told, once it ended.
    if (qEnvironmentVariable("HALVORA_TEST_CASE") == QLatin1String("export-asked")) {
        std::printf("%s\n", QJsonDocument(QJsonObject{{"asked", g_asked}}).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
    }
    return code;
}

// ---- the parent side -----------------------------------------------------

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject seen;
};

} // namespace

class TstGuiMode : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> sandbox;

    QString work(const QString &name = QString()) const
    {
        return sandbox->path() + QStringLiteral("/work") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }

    Run run(const QString &program, const QStringList &args, const QString &caseName, bool display,
            const QString &accept = QString(), const QString &cancelAt = QString())
    {
        QProcess p;
        start(p, program, args, caseName, display, accept, cancelAt);
        return finish(p);
    }

    // A child of this test started as a user starts the program, in the
    // case's private home; finish() waits for its end and reads its report.
    void start(QProcess &p, const QString &program, const QStringList &args, const QString &caseName, bool display,
               const QString &accept = QString(), const QString &cancelAt = QString(),
               const QMap<QString, QString> &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = sandbox->path();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("TMPDIR", root + "/tmp");
        env.insert("HALVORA_TEST_CASE", caseName);
        env.insert("HALVORA_TEST_ACCEPT", accept);
        if (!cancelAt.isEmpty())
            env.insert("HALVORA_TEST_CANCEL_AT", cancelAt);
        if (!display) {
            // Export mode with "nogui" needs no screen at all.
            env.insert("QT_QPA_PLATFORM", "offscreen");
        }
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work());
        p.start(program, args);
    }

    // The child's first report line, once it has one.
    static QJsonObject firstLine(QProcess &p)
    {
        while (p.canReadLine() || p.waitForReadyRead(300000)) {
            if (!p.canReadLine())
                continue;
            const QByteArray line = p.readLine();
            if (line.startsWith('{'))
                return QJsonDocument::fromJson(line).object();
        }
        return QJsonObject();
    }

    Run finish(QProcess &p)
    {
        Run r;
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
            r.err = QString::fromUtf8(p.readAllStandardError());
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        const QStringList lines = r.out.trimmed().split('\n');
        for (const QString &line : lines)
            if (line.startsWith('{'))
                r.seen = QJsonDocument::fromJson(line.toUtf8()).object();
        return r;
    }

    int nodesIn(const QString &projectFile)
    {
        QFile f(projectFile);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        QDomDocument doc;
        if (!doc.setContent(&f))
            return -1;
        // One input image per tour node.
        int images = 0;
        const QDomNodeList inputs = doc.elementsByTagName("input");
        for (int i = 0; i < inputs.size(); ++i)
            images += inputs.at(i).firstChildElement("filename").text().endsWith(".jpg");
        return images;
    }

    // Every file below the folder: its bytes and its modification time.
    static QMap<QString, QByteArray> folderState(const QString &folder)
    {
        QMap<QString, QByteArray> state;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            state.insert(QDir(folder).relativeFilePath(path),
                         f.readAll() + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8());
        }
        return state;
    }

    void writeSettings(const QVariantMap &values)
    {
        QSettings s(sandbox->path() + "/config/FernhollowSoftware/Halvora.conf", QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            s.setValue(it.key(), it.value());
    }

private slots:
    void init()
    {
        sandbox.reset(new QTemporaryDir);
        QVERIFY(sandbox->isValid());
        for (const char *sub : {"home", "config", "data", "tmp", "work"})
            QDir(sandbox->path()).mkpath(sub);
        for (const char *f : {"hall.jpg", "kitchen.jpg", "garden.jpg", "template.hlvr"})
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_SAMPLES "/") + f, work(f)));
        // The welcome dialog has cases of its own.
        // The welcome dialog has cases of its own; no run reaches the
        // maker's update site.
        writeSettings({{"general/welcomescreen", false}, {"versioncheck/url_v7", "http://127.0.0.1:1/feed.xml"}});
    }

    // Export mode as a droplet or a script runs it.
    void exportMode_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("tourFile");
        QTest::addColumn<int>("nodes");
        QTest::newRow("tour-of-three-images")
            << QStringList{"--nogui", "--createtour", "--createprojectfile", "-t", "template.hlvr", "-x", "hall.jpg",
                           "kitchen.jpg", "garden.jpg"}
            << 0 << "tour.hlvr" << 3;
        QTest::newRow("with-progress-dialog")
            << QStringList{"--createtour", "--createprojectfile", "-t", "template.hlvr", "-x", "hall.jpg",
                           "kitchen.jpg"}
            << 0 << "tour.hlvr" << 2;
        // A stored project keeps "nogui": no box may stop the run.
        QTest::newRow("project-input") << QStringList{"--nogui", "-x", "template.hlvr"} << 0 << QString() << 0;
        QTest::newRow("broken-project") << QStringList{"--nogui", "-x", "broken.hlvr"} << 1 << QString() << 0;
    }
    void exportMode()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, tourFile);
        QFETCH(int, nodes);
        QFile broken(work("broken.hlvr"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<panorama><not closed");
        broken.close();
        const bool dialog = !args.contains("--nogui");
        const Run r = run(QStringLiteral(HALVORA_EXECUTABLE), args, QTest::currentDataTag(), dialog);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
        if (!tourFile.isEmpty())
            QCOMPARE(nodesIn(work(tourFile)), nodes);
        if (exitCode != 0)
            QVERIFY2(r.err.contains("cannot export"), qPrintable(r.err));
        // No crash-recovery question, no welcome: export mode never waits for anyone.
        QVERIFY(!r.err.contains("Restore"));
    }

    // An unclean exit of an earlier run leaves an auto-saved project; export
    // mode runs for nobody at the screen and must not ask about it.
    void exportModeAsksNothingAfterCrash()
    {
        QFile backup(work("backup.hlvr"));
        QVERIFY(QFile::copy(work("template.hlvr"), backup.fileName()));
        writeSettings({{"general/autobackupprojects",
                        QVariantMap{{"1", QStringList{work("template.hlvr"), backup.fileName()}}}}});
        const Run r = run(QStringLiteral(HALVORA_EXECUTABLE), {"--nogui", "-x", "template.hlvr"}, "crash", false);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(!r.err.contains("did not close correctly"), qPrintable(r.err));

        // The same record in a normal start is offered, so export mode saw it too.
        writeSettings({{"general/autobackupprojects",
                        QVariantMap{{"1", QStringList{work("template.hlvr"), backup.fileName()}}}}});
        const Run normal = run(QCoreApplication::applicationFilePath(), {"--child", "--nows"}, "crash-normal", true);
        QVERIFY2(!normal.seen.isEmpty(), qPrintable(normal.out + normal.err));
        QVERIFY2(normal.seen.value("asked").toArray().size() == 1, qPrintable(normal.out));
        QVERIFY(normal.seen.value("asked").toArray().at(0).toString().contains("did not close correctly"));
    }

    // A start with a project on its command line that takes up the
    // auto-saved work of a crashed run shows that work, unsaved, and does not
    // open the named file over it.
    void restoredBackupIsNotReplacedByTheCommandLine()
    {
        const Run tour = run(QStringLiteral(HALVORA_EXECUTABLE),
                             {"--nogui", "--createtour", "--createprojectfile", "-t", "template.hlvr", "-x",
                              "hall.jpg", "kitchen.jpg", "garden.jpg"},
                             "backup-source", false);
        QVERIFY2(tour.exitCode == 0, qPrintable(tour.err));
        QVERIFY(QFile::rename(work("tour.hlvr"), work("backup.hlvr")));
        writeSettings({{"general/autobackupprojects",
                        QVariantMap{{"1", QStringList{work("template.hlvr"), work("backup.hlvr")}}}}});
        const Run r = run(QCoreApplication::applicationFilePath(), {"--child", "--nows", "template.hlvr"},
                          "restored-backup", true, "did not close correctly");
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QCOMPARE(r.seen.value("asked").toArray().size(), 1);
        QCOMPARE(r.seen.value("nodes").toInt(), 3);
        QCOMPARE(r.seen.value("file").toString(), work("template.hlvr"));
        QVERIFY(r.seen.value("modified").toBool());
    }

    // Export mode never opens the project window: with nothing to export
    // it refuses as the console does, a usage error, from the program and
    // from the start-up alike; an unknown option is refused in every mode.
    void exportModeRefusesNothingToExport_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("usage");
        const QString nothing = "halvora: nothing to export: name a project, or photos with a template (-t)";
        QTest::newRow("no-inputs") << QStringList{"-x"} << QStringList{nothing} << false;
        QTest::newRow("no-inputs-nogui") << QStringList{"--nogui", "-x"} << QStringList{nothing} << false;
        QTest::newRow("photos-without-template")
            << QStringList{"--nogui", "-x", "hall.jpg", "kitchen.jpg"}
            << QStringList{"halvora: a photo needs a template (-t template.hlvr): '%w/hall.jpg', '%w/kitchen.jpg'"}
            << false;
        QTest::newRow("folder-of-photos-without-template")
            << QStringList{"-x", "."}
            << QStringList{"halvora: a photo needs a template (-t template.hlvr): '%w/garden.jpg', '%w/hall.jpg', "
                           "'%w/kitchen.jpg'"}
            << false;
        QTest::newRow("createtour-without-template")
            << QStringList{"--createtour", "-x", "hall.jpg", "kitchen.jpg"}
            << QStringList{"halvora: --createtour needs a template (-t template.hlvr)"} << false;
        QTest::newRow("said-then-refused")
            << QStringList{"-x", "--nows", "hall.jpg"}
            << QStringList{"halvora: --nows is ignored with -x: there is no welcome screen",
                           "halvora: a photo needs a template (-t template.hlvr): '%w/hall.jpg'"}
            << false;
        QTest::newRow("unknown-option") << QStringList{"-x", "--bogus", "template.hlvr"}
                                        << QStringList{"halvora: unknown option '--bogus'"} << true;
        QTest::newRow("window-unknown-option") << QStringList{"--bogus", "template.hlvr"}
                                               << QStringList{"halvora: unknown option '--bogus'"} << true;
        QTest::newRow("x-is-a-whole-word") << QStringList{"-xyz", "template.hlvr"}
                                           << QStringList{"halvora: unknown option '-xyz'"} << true;
    }
    void exportModeRefusesNothingToExport()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, lines);
        QFETCH(bool, usage);
        lines.replaceInStrings("%w", work());
        const QMap<QString, QByteArray> before = folderState(work());
        // The program, then the start-up itself (its child reports a window
        // once one is on screen).
        for (const bool startup : {false, true}) {
            const Run r = startup ? run(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args,
                                        QTest::currentDataTag(), true)
                                  : run(QStringLiteral(HALVORA_EXECUTABLE), args, QTest::currentDataTag(), false);
            QVERIFY2(r.exitCode == 2, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.err)));
            QVERIFY2(r.seen.isEmpty(), qPrintable(r.out));
            // Qt's own word about the runtime folder of the sandbox aside.
            QStringList err = r.err.trimmed().split('\n', Qt::SkipEmptyParts);
            err.removeIf([](const QString &l) { return l.startsWith(QLatin1String("QStandardPaths: ")); });
            QVERIFY2(err.size() >= lines.size(), qPrintable(r.err));
            QCOMPARE(err.mid(0, lines.size()), lines);
            if (usage)
                QCOMPARE(err.value(lines.size()), QStringLiteral("Usage:"));
            else
                QCOMPARE(err.size(), lines.size());
            QCOMPARE(folderState(work()), before);
        }
    }

    // The record files the runs left beside the settings.
    QStringList recoveryRecords() const
    {
        return QDir(sandbox->path() + "/config/FernhollowSoftware/recovery").entryList({"*.json"}, QDir::Files);
    }

    // Each process's recovery record is its own. A running instance's
    // unsaved work is never offered by another start (the shared record
    // used to offer it as soon as the first instance had quit, and one
    // Ctrl+S would have put its intermediate state over the file), and two
    // clean exits leave nothing to recover: File > Exit closes the window's
    // skin editors with it, and neither leaves a record.
    void runningInstanceIsNotRecovered()
    {
        const QString releaseFirst = sandbox->path() + "/tmp/release-first";
        const QString releaseSecond = sandbox->path() + "/tmp/release-second";
        const QString program = QCoreApplication::applicationFilePath();
        QProcess first;
        first.setStandardErrorFile(sandbox->path() + "/tmp/first.err");
        start(first, program, {"--child", "--nows", "template.hlvr"}, "hold", true, {}, {},
              {{"HALVORA_TEST_RELEASE", releaseFirst}});
        const QJsonObject firstReady = firstLine(first);
        QVERIFY2(!firstReady.isEmpty(), qPrintable(QString::fromUtf8(first.readAllStandardError())));
        QCOMPARE(firstReady.value("records").toInt(), 0); // nothing unsaved, nothing recorded
        QProcess second;
        second.setStandardErrorFile(sandbox->path() + "/tmp/second.err");
        start(second, program, {"--child", "--nows", "template.hlvr"}, "hold", true, {}, {},
              {{"HALVORA_TEST_RELEASE", releaseSecond}, {"HALVORA_TEST_EDIT", "1"}});
        const QJsonObject secondReady = firstLine(second);
        QVERIFY(!secondReady.isEmpty());
        QCOMPARE(secondReady.value("records").toInt(), 2); // its project and its skin editor
        QCOMPARE(recoveryRecords().size(), 1);

        // The first quits; a start while the second still runs asks nothing.
        QFile(releaseFirst).open(QIODevice::WriteOnly);
        const Run firstEnd = finish(first);
        QCOMPARE(firstEnd.exitCode, 0);
        QVERIFY(firstEnd.seen.value("exited").toBool());
        const Run meanwhile = run(program, {"--child", "--nows"}, "meanwhile", true);
        QVERIFY2(!meanwhile.seen.isEmpty(), qPrintable(meanwhile.err));
        QCOMPARE(meanwhile.seen.value("asked").toArray(), QJsonArray());
        QCOMPARE(recoveryRecords().size(), 1);

        // The second quits by File > Exit, discarding its work: its skin
        // editor goes with the window and its record with the process.
        QFile(releaseSecond).open(QIODevice::WriteOnly);
        const Run secondEnd = finish(second);
        QCOMPARE(secondEnd.exitCode, 0);
        QVERIFY(secondEnd.seen.value("exited").toBool());
        QCOMPARE(secondEnd.seen.value("editorsLeft").toInt(), 0);
        QCOMPARE(recoveryRecords(), QStringList());
        const Run next = run(program, {"--child", "--nows"}, "after-two-clean-exits", true);
        QVERIFY2(!next.seen.isEmpty(), qPrintable(next.err));
        QCOMPARE(next.seen.value("asked").toArray(), QJsonArray());
    }

    // The work of a run that was killed is offered at the next start; taken
    // up, it opens beside the project named on the command line instead of
    // in its place, unsaved, under its own project's name.
    void recoveredWorkOpensBesideTheNamedProject()
    {
        QVERIFY(QFile::copy(work("template.hlvr"), work("other.hlvr")));
        const QString program = QCoreApplication::applicationFilePath();
        const Run crashed = run(program, {"--child", "--nows", "template.hlvr"}, "crash", true);
        QCOMPARE(crashed.exitCode, -2); // killed
        QCOMPARE(recoveryRecords().size(), 1);
        const Run r = run(program, {"--child", "--nows", "other.hlvr"}, "recovered-beside", true,
                          "auto-saved project file for project 'template.hlvr'");
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QStringList asked;
        for (const QJsonValue &v : r.seen.value("asked").toArray())
            asked << v.toString();
        QCOMPARE(asked.size(), 2); // the project and its skin editor
        QCOMPARE(r.seen.value("file").toString(), work("other.hlvr"));
        QVERIFY(!r.seen.value("modified").toBool());
        const QJsonArray projects = r.seen.value("projects").toArray();
        QCOMPARE(projects.size(), 2);
        const QJsonObject recovered = projects.at(1).toObject();
        QCOMPARE(recovered.value("file").toString(), work("template.hlvr"));
        QCOMPARE(recovered.value("nodes").toInt(), 1); // the sample's node, its photo added unsaved
        QVERIFY(recovered.value("modified").toBool());
        QVERIFY(recovered.value("visible").toBool());
        // Offered once: the next start asks nothing.
        QCOMPARE(recoveryRecords(), QStringList());
    }

    // A recovered skin editor of a project's output goes back to that
    // output: Save writes the skin file it had, no name asked for, and
    // File > Exit closes it with the project window. It used to open as a
    // loose editor that stayed on after the window had gone.
    void recoveredOutputSkinEditorKeepsItsFile()
    {
        QVERIFY(QFile::copy(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz/seed-small.fhsk"), work("own.fhsk")));
        {
            QFile sample(work("template.hlvr"));
            QVERIFY(sample.open(QIODevice::ReadOnly));
            QByteArray text = sample.readAll();
            text.replace("<skinfile>venis</skinfile>", "<skinfile>$d/own.fhsk</skinfile>");
            QFile project(work("skinned.hlvr"));
            QVERIFY(project.open(QIODevice::WriteOnly));
            project.write(text);
        }
        const QString program = QCoreApplication::applicationFilePath();
        const Run crashed = run(program, {"--child", "--nows", "skinned.hlvr"}, "crash-output-skin", true);
        QCOMPARE(crashed.exitCode, -2);
        QVERIFY2(crashed.out.contains("\"records\":1"), qPrintable(crashed.out + crashed.err));
        const Run r = run(program, {"--child", "--nows", "skinned.hlvr"}, "save-recovered-skin", true,
                          "auto-saved skin file for skin 'own.fhsk'");
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QCOMPARE(r.seen.value("asked").toArray().size(), 1);
        QCOMPARE(r.seen.value("boundEditors").toInt(), 1);
        QCOMPARE(r.seen.value("skinFile").toString(), work("own.fhsk"));
        QVERIFY(r.seen.value("skinModified").toBool());
        QVERIFY(r.seen.value("saved").toBool());
        QVERIFY(r.seen.value("exited").toBool());
        QCOMPARE(r.seen.value("editorsLeft").toInt(), 0);
        SkinZipArchive saved;
        QCOMPARE(saved.read(work("own.fhsk")), 0);
        QVERIFY(saved.data(QStringLiteral("skin.xml")).contains("recovered mark"));
        QCOMPARE(recoveryRecords(), QStringList());
    }

    // Three skin editors left auto-saved work behind: every one is offered
    // at the next start, each accepted backup opens in an editor of its own,
    // and each shows its skin as modified; only the last used to be offered,
    // and it opened as if saved.
    void everyAutoSavedSkinIsRecovered()
    {
        QStringList backups;
        for (int i = 1; i <= 3; ++i) {
            backups << work(QStringLiteral("skin-backup-%1.fhsk").arg(i));
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz/seed-small.fhsk"), backups.last()));
        }
        writeSettings({{"general/autobackupskins",
                        QVariantMap{{"7-1", QStringList{work("var.fhsk"), backups[0]}},
                                    {"7-2", QStringList{QString(), backups[1]}},
                                    {"7-3", QStringList{work("orb.fhsk"), backups[2]}}}}});
        const Run r = run(QCoreApplication::applicationFilePath(), {"--child", "--nows"}, "skin-recovery", true,
                          "auto-saved skin file");
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QStringList asked;
        for (const QJsonValue &v : r.seen.value("asked").toArray())
            asked << v.toString();
        QCOMPARE(asked.size(), 3);
        for (const QString &question : std::as_const(asked))
            QVERIFY2(question.contains("auto-saved skin file"), qPrintable(question));
        QStringList titles;
        for (const QJsonValue &v : r.seen.value("skinEditors").toArray()) {
            const QJsonObject editor = v.toObject();
            QVERIFY(editor.value("visible").toBool());
            QVERIFY2(editor.value("modified").toBool(), qPrintable(editor.value("title").toString()));
            titles << editor.value("title").toString();
        }
        titles.sort();
        QCOMPARE(titles, (QStringList{"Skin Editor[*]", "orb.fhsk[*] - Skin Editor", "var.fhsk[*] - Skin Editor"}));
    }


    // Several skins named on the command line each open in an editor of
    // their own, beside the project named with them, and each goes to the
    // skin editor's Recent Files; only the first used to open, and it went
    // to none.
    void everySkinOnTheCommandLineOpens_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("skins");
        QTest::newRow("three-skins") << QStringList{"a.fhsk", "b.fhsk", "c.fhsk"} << QStringList{"a.fhsk", "b.fhsk", "c.fhsk"};
        QTest::newRow("project-and-two-skins") << QStringList{"a.fhsk", "template.hlvr", "b.fhsk"} << QStringList{"a.fhsk", "b.fhsk"};
        QTest::newRow("one-skin") << QStringList{"c.fhsk"} << QStringList{"c.fhsk"};
    }
    void everySkinOnTheCommandLineOpens()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, skins);
        for (const char *name : {"a.fhsk", "b.fhsk", "c.fhsk"})
            QVERIFY(QFile::copy(QStringLiteral(HALVORA_TEST_DATA "/skin/fuzz/seed-small.fhsk"), work(name)));
        const Run r = run(QCoreApplication::applicationFilePath(), QStringList{"--child", "--nows"} + args,
                          QTest::currentDataTag(), true);
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QVERIFY2(r.seen.value("asked").toArray().isEmpty(), qPrintable(r.out));
        if (args.contains(QStringLiteral("template.hlvr")))
            QCOMPARE(r.seen.value("file").toString(), work("template.hlvr"));
        QStringList titles;
        for (const QJsonValue &v : r.seen.value("skinEditors").toArray()) {
            QVERIFY(v.toObject().value("visible").toBool());
            titles << v.toObject().value("title").toString();
        }
        titles.sort();
        QStringList expected;
        QStringList paths;
        for (const QString &skin : std::as_const(skins)) {
            expected << skin + QStringLiteral("[*] - Skin Editor");
            paths << work(skin);
        }
        QCOMPARE(titles, expected);
        QSettings stored(sandbox->path() + "/config/FernhollowSoftware/Halvora.conf", QSettings::IniFormat);
        QStringList recent = stored.value("skineditor/recentfiles").toStringList();
        recent.sort();
        QCOMPARE(recent, paths);
    }

    // The Output dock's Open, in the started program before the server's
    // window was ever opened, leads to a page the server serves.
    void openedOutputIsServed()
    {
        QFile templ(work("template.hlvr"));
        QVERIFY(templ.open(QIODevice::ReadOnly));
        QByteArray xml = templ.readAll();
        templ.close();
        xml.replace("<type>auto</type>", "<type>auto</type><filename>hall.jpg</filename>");
        QFile project(work("served.hlvr"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(xml);
        project.close();
        writeSettings({{"export/openaftercreate", false}, {"webserver/enabled", true}});
        const Run r =
            run(QCoreApplication::applicationFilePath(), {"--child", "--nows", "served.hlvr"}, "served-page", true);
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QVERIFY(r.seen.value("dock").toBool());
        QVERIFY2(r.seen.value("built").toBool(), qPrintable(r.out));
        QVERIFY2(r.seen.value("url").toString().startsWith(QStringLiteral("http://localhost:")), qPrintable(r.out));
        QCOMPARE(r.seen.value("status").toInt(), 200);
    }

    // The normal start opens its inputs in the first window.
    void normalStart_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<QString>("file");
        QTest::newRow("two-images") << QStringList{"hall.jpg", "kitchen.jpg"} << 2 << QString();
        QTest::newRow("project-then-image") << QStringList{"template.hlvr", "hall.jpg"} << -2 << "template.hlvr";
        QTest::newRow("template-alone") << QStringList{"-t", "template.hlvr"} << -2 << "template.hlvr";
        // Said on standard error, the export's options do nothing here.
        QTest::newRow("export-options-without-x")
            << QStringList{"--createtour", "--nogui", "hall.jpg", "kitchen.jpg"} << 2 << QString();
    }
    void normalStart()
    {
        QFETCH(QStringList, args);
        QFETCH(int, nodes);
        QFETCH(QString, file);
        const Run r = run(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args,
                          QTest::currentDataTag(), true);
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.seen.value("windows").toInt(), 1);
        QVERIFY(r.seen.value("visible").toBool());
        if (nodes >= 0)
            QCOMPARE(r.seen.value("nodes").toInt(), nodes);
        if (!file.isEmpty())
            QCOMPARE(r.seen.value("file").toString(), work(file));
        QVERIFY2(r.seen.value("asked").toArray().isEmpty(), qPrintable(r.out));
    }

    // "halvora -x" shows its progress window, which moves while the tour is
    // written; Cancel there, in whichever phase, ends the run and leaves the
    // output as it was before it.
    void exportWindowCancels_data()
    {
        QTest::addColumn<QString>("phase"); // the start of a label the phase shows
        QTest::newRow("loading-the-photos") << "Loading Image";
        QTest::newRow("remapping") << "Remapping...";
        QTest::newRow("tiles") << "Saving Level";
        QTest::newRow("the-page") << "HTML file";
        QTest::newRow("an-output-begins") << "Exporting ";
    }
    void exportWindowCancels()
    {
        QFETCH(QString, phase);
        const QStringList args{"--createtour", "-t", "template.hlvr", "-x", "hall.jpg", "kitchen.jpg", "garden.jpg"};
        // A first, whole export: the output a later run could replace.
        const Run first = run(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args, "export-full", true);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        // New pictures under the same names: the next run builds every node
        // again, remapping and tiling, instead of keeping the tiles it has.
        QVERIFY(QFile::rename(work("hall.jpg"), work("swap.jpg")));
        QVERIFY(QFile::rename(work("garden.jpg"), work("hall.jpg")));
        QVERIFY(QFile::rename(work("swap.jpg"), work("garden.jpg")));
        const QMap<QString, QByteArray> before = folderState(work());
        QVERIFY(before.size() > 4); // the inputs and the written tour

        const Run r = run(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args, "export-cancel", true,
                          QString(), phase);
        QVERIFY2(r.seen.value("progressShown").toBool(), qPrintable(r.out + r.err));
        QVERIFY2(r.seen.value("cancelPressed").toBool(), qPrintable(r.out));
        // It moved: the rows named the inputs and the output being written.
        const QStringList labels = r.seen.value("labels").toVariant().toStringList();
        QVERIFY2(labels.size() >= 2, qPrintable(labels.join('|')));
        QCOMPARE(r.exitCode, 1);
        // One line says so, naming the photos, and ends in a sentence.
        const QStringList said = r.err.split('\n').filter(QRegularExpression("^halvora: "));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QStringLiteral("halvora: '%1' canceled: ")
                                             .arg(QStringList{work("hall.jpg"), work("kitchen.jpg"), work("garden.jpg")}
                                                      .join(", "))),
                 qPrintable(said.first()));
        QVERIFY2(!said.first().contains("result ") && !said.first().endsWith(';'), qPrintable(said.first()));
        const QMap<QString, QByteArray> after = folderState(work());
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    // A photo a pixel short of 2:1 is a cylinder by the exact rule, and the
    // export window says so once for the photo, however many outputs show
    // it: the run that loaded it and the outputs that wrote it do not each
    // say it again.
    void nearlyTwoToOneIsSaidOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("outputs");
        QTest::newRow("one-photo-one-output") << QStringList{"-t", "template.hlvr", "-x", "room.jpg"} << 1;
        QTest::newRow("one-photo-two-outputs") << QStringList{"-t", "template.hlvr", "-x", "room.jpg"} << 2;
        QTest::newRow("tour-two-outputs")
            << QStringList{"--createtour", "-t", "template.hlvr", "-x", "room.jpg", "hall.jpg"} << 2;
    }
    void nearlyTwoToOneIsSaidOnce()
    {
        QFETCH(QStringList, args);
        QFETCH(int, outputs);
        QImage photo(512, 255, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(work("room.jpg"), "JPEG", 90));
        if (outputs == 2) {
            QFile file(work("template.hlvr"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray xml = file.readAll();
            file.close();
            const qsizetype end = xml.indexOf("</output>");
            QVERIFY(end > 0);
            xml.insert(end, "<htmlcss><filename>second/pano.xml</filename></htmlcss>");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(xml);
        }
        const Run r = run(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args, "export-asked", true);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(work("output/pano.xml")));
        if (outputs == 2)
            QVERIFY(QFileInfo::exists(work("second/pano.xml")));
        const QStringList asked = r.seen.value("asked").toVariant().toStringList();
        const QStringList said = asked.filter(QStringLiteral("not exactly 2:1"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral("room.jpg")), qPrintable(said.first()));
        QCOMPARE(said.first().count(QStringLiteral("not exactly 2:1")), 1);
    }

    void serveFolder()
    {
        QDir().mkpath(work("site"));
        const Run r = run(QCoreApplication::applicationFilePath(), {"--child", "-s", work("site")}, "serve", true);
        QVERIFY2(!r.seen.isEmpty(), qPrintable(r.out + r.err));
        QVERIFY(r.seen.value("server").toBool());
        bool found = false;
        for (const QJsonValue &v : r.seen.value("served").toArray())
            found |= QDir(v.toString()) == QDir(work("site"));
        QVERIFY2(found, qPrintable(r.out));
    }
};

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TstGuiMode test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guimode.moc"
