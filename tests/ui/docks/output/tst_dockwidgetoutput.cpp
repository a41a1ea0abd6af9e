#include "../../../skin/model/skintestsupport.h"
#include "dockwidgetoutput.h"
#include "fhanimationrangedialog.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhenumtables.h"
#include "fhexternallink.h"
#include "fhfilelabel.h"
#include "fhlibrarysettings.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhoutputskinwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhprogresswidget.h"
#include "fhskineditorwindow.h"
#include "fhwebserverdialog.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "htmltemplatenames.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinfiletexts.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWebSocket>
#include <QtTest>

// A skin editor window holding its own skin document, as the real editor does.
class DocumentSkinEditor : public FhSkinEditorWindow
{
public:
    explicit DocumentSkinEditor(const HlvPanoramaProjectSPtr &project)
        : document(QSharedPointer<SkinModel2>::create(project))
    {
        document->resetSkin(document);
    }
    void loadSkin(const QString &path) override
    {
        file = path;
        document->load(path, false);
    }
    void setCanvasSize(int, int) override {}
    void addCustomPropertyVariables() override {}
    QString currentSkinFile() const override { return file; }

    QSharedPointer<SkinModel2> document;
    QString file;
};

// A text element named `id`, appended to the skin's root.
void addTextElement(const QSharedPointer<SkinModel2> &skin, const QString &id)
{
    SkinElementSPtr text(new SkinElementText(skin));
    text->setSelfPointer(text);
    text->id = id;
    skin->root->appendChild(text);
}

// The application's services with the small-icons setting as given.
class IconServices : public FhApplicationServices
{
public:
    explicit IconServices(bool small) : small(small) {}
    QString buildRevision() const override { return QStringLiteral("20014"); }
    int units() const override { return 0; }
    bool useSmallIcons() const override { return small; }
    bool small;
};

// The application's services answering the folder dialogs with one folder.
class FolderChooser : public FhApplicationServices
{
public:
    explicit FolderChooser(const QString &folder) : folder(folder) {}
    QString buildRevision() const override { return QStringLiteral("20014"); }
    int units() const override { return 0; }
    bool chooseFile(const FhFileDialogRequest &request, QString &answer) override
    {
        if (request.kind != FhFileDialogRequest::Folder)
            return false;
        answer = folder;
        return true;
    }
    QString folder;
};

// The Output dock as a user meets it: the real dock in a main window over a
// real controller and a saved project of one small equirectangular node,
// with isolated settings, template folders and message answers.
class tst_DockWidgetOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<FhTest::IsolatedSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSharedPointer<FhPanoProjectController> m_controller;
    std::unique_ptr<QMainWindow> m_window;
    DockWidgetOutput *m_dock = nullptr;
    QList<FhAsker::Request> m_asked;
    QList<FhAsker::Button> m_answers;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    HlvPanoramaProjectSPtr project() const { return m_controller->project(); }
    QList<HlvConfigPanoramaOutputItem *> outputs() const
    {
        return project()->masterNode()->config()->output()->items();
    }
    QStringList history() const
    {
        QStringList texts;
        for (int i = 0; i < m_controller->undoStack()->count(); ++i)
            texts << m_controller->undoStack()->text(i);
        return texts;
    }
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const FhAsker::Request &r : m_asked)
            texts << r.text;
        return texts;
    }

    // Writes and opens the tiny project with these output elements (and any
    // further master elements), then builds the dock over it the way the
    // project window does. More than one input type makes a tour of that
    // many nodes, node1, node2 ...
    void openProject(const QString &outputs, const QString &masterExtra = QString(),
                     const QStringList &inputTypes = {QStringLiteral("equirectangular")},
                     const QStringList &files = QStringList())
    {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QDir().mkpath(path(QStringLiteral("tour")));
        QVERIFY(image.save(path(QStringLiteral("tour/pano.png"))));
        // Each node's file, pano.png unless told.
        int nodes = 0;
        auto input = [&](const QString &type) {
            const QString file = files.value(nodes++, QStringLiteral("pano.png"));
            return QStringLiteral("<input><type>%1</type><filename>%2</filename></input>").arg(type, file);
        };
        QString body;
        if (inputTypes.size() == 1) {
            body = QStringLiteral("<panorama><id>node1</id>%1<viewingparameter/><output>%2</output>%3</panorama>")
                       .arg(input(inputTypes.first()), outputs, masterExtra);
        } else {
            body = QStringLiteral("<tour>");
            for (int i = 0; i < inputTypes.size(); ++i)
                body += QStringLiteral("<panorama><id>node%1</id>%2<viewingparameter/></panorama>")
                            .arg(i + 1)
                            .arg(input(inputTypes.at(i)));
            body += QStringLiteral("</tour><panorama><id>master</id><output>%1</output>%2</panorama>")
                        .arg(outputs, masterExtra);
        }
        const QByteArray xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                           "%1</halvoraconfig>\n")
                .arg(body)
                .toUtf8();
        QFile file(path(QStringLiteral("tour/tour.hlvr")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        m_controller = QSharedPointer<FhPanoProjectController>::create();
        QCOMPARE(project()->open(file.fileName(), {}, QString()), 0);
        m_controller->clearUndoStack();
        m_window = std::make_unique<QMainWindow>();
        m_dock = new DockWidgetOutput(m_controller, m_window.get());
        connect(project().data(), &HlvPanoramaProject::activeOutputEdited, m_dock, &DockWidgetOutput::undoRedo);
        m_window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
        m_window->resize(500, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // An animation output of animation "A" (a one-second clip, four frames a
    // second) rendering 64 x 48 frames into tour/anim.
    void openAnimationProject(bool movie, const QString &clips = QStringLiteral("<clip><title>Intro #1</title>"
                                                                              "<length>10</length></clip>"),
                              const QString &sequence = QStringLiteral(
                                  "<sequenceelement><nodeid>node1</nodeid><cliptitle>Intro #1</cliptitle>"
                                  "</sequenceelement>"))
    {
        openProject(QStringLiteral("<animation><animation>A</animation><filename>anim/frame.png</filename>"
                                   "<width>64</width><height>48</height><framerate>4</framerate>"
                                   "<generatemovie>%1</generatemovie><html><enabled>0</enabled></html></animation>")
                        .arg(movie ? 1 : 0),
                    QStringLiteral("<userdata><title>Hall</title></userdata>%1"
                                   "<animation><title>A</title>%2</animation>")
                        .arg(clips, sequence));
    }
    QString frame(int n) const { return path(QStringLiteral("tour/anim/frame-%1.png").arg(n, 6, 10, QLatin1Char('0'))); }

    void add(QAction *action) { action->trigger(); }

    // Answers the next frame-range dialog with "All Frames" and Render.
    FhTest::ModalWatcher renderAllFramesWhenAsked()
    {
        return FhTest::onNextModal([](QWidget *modal) {
            auto *range = qobject_cast<FhAnimationRangeDialog *>(modal);
            if (!range)
                return;
            range->allFramesButton->click();
            for (QAbstractButton *button : range->findChildren<QDialogButtonBox *>().first()->buttons())
                if (button->text() == QLatin1String("Render"))
                    button->click();
        });
    }
    void writeFile(const QString &name, const QByteArray &data) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString storedXml() const { return project()->projectToString(); }

private slots:
    void initTestCase()
    {
        initEnumTables();
        FhNodeImageBackend::install();
        m_settings = std::make_unique<FhTest::IsolatedSettings>();
    }

    void init()
    {
        m_settings->clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings().setValue(QStringLiteral("general/outputtemplatedir7"), path(QStringLiteral("templates")));
        QDir().mkpath(path(QStringLiteral("templates")));
        QSettings().setValue(QStringLiteral("output/liveupdate"), false);
        m_asked.clear();
        m_answers.clear();
        FhAsker::setHandler([this](const FhAsker::Request &request) {
            m_asked.append(request);
            return m_answers.isEmpty() ? FhAsker::defaultAnswer(request) : m_answers.takeFirst();
        });
    }

    void cleanup()
    {
        m_window.reset();
        m_dock = nullptr;
        m_controller.reset();
        FhAsker::setHandler({});
        DockWidgetOutput::setPublishStarter({});
        DockWidgetOutput::setWebServerProvider({});
        DockWidgetOutput::setCloudApiProvider({});
    }

    void emptyProjectShowsTheHint()
    {
        openProject(QString());
        QVERIFY(!m_dock->outputList()->isVisible());
        QVERIFY(m_dock->firstOutputHint()->isVisible());
        QVERIFY(!m_dock->generateButton()->isVisible());
        QVERIFY(!m_dock->deleteButton()->isVisible());
        QVERIFY(!project()->activeOutput());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-empty")).isEmpty());
    }

    void addingGivesEachOutputItsOwnFolder()
    {
        openProject(QString());
        add(m_dock->webAction());
        add(m_dock->transformationAction());
        add(m_dock->animationAction());
        QCOMPARE(history(), (QStringList{"Create Web Output", "Create Transformation Output", "Create Animation Output"}));
        QCOMPARE(outputs().size(), 3);
        QCOMPARE(outputs().at(0)->filename(), QStringLiteral("output/pano.xml"));
        QCOMPARE(outputs().at(0)->html()->filename(), QStringLiteral("output/index.html"));
        QCOMPARE(outputs().at(1)->filename(), QStringLiteral("output-1/pano.png"));
        QCOMPARE(outputs().at(1)->html()->enabled(), false);
        QCOMPARE(outputs().at(2)->filename(), QStringLiteral("output-2/pano.tiff"));
        QVERIFY(m_dock->outputList()->isVisible());
        QCOMPARE(m_dock->outputList()->count(), 3);
        QCOMPARE(m_dock->outputList()->currentIndex(), 2);
        QCOMPARE(project()->activeOutput().data(), outputs().at(2));
        // An animation output has no skin, package or upload.
        QVERIFY(!m_dock->packageButton()->isVisible());
        QVERIFY(!m_dock->uploadButton()->isVisible());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-animation")).isEmpty());
        m_dock->outputList()->setCurrentIndex(0);
        QVERIFY(m_dock->packageButton()->isVisible());
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-web")).isEmpty());
        m_dock->outputList()->setCurrentIndex(1);
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-transformation")).isEmpty());
        QVERIFY(storedXml().contains(QStringLiteral("<filename>output-1/pano.png</filename>")));
    }

    void newOutputBesideAnUsedFolder()
    {
        // The folder output-1 on disk does not matter: only "output" is looked for on disk.
        openProject(QStringLiteral("<thumb><filename>output/pano.png</filename></thumb>"));
        QDir().mkpath(path(QStringLiteral("tour/output-1")));
        add(m_dock->webAction());
        QCOMPARE(outputs().last()->filename(), QStringLiteral("output-1/pano.xml"));
        QCOMPARE(outputs().last()->html()->filename(), QStringLiteral("output-1/index.html"));
    }

    // The create command holds the whole new output, names and first values
    // included: the project its command makes is the one the dock shows, one
    // undo gives back the project before, one redo the output again.
    void creatingIsOneUndoStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("web") << 0 << QStringLiteral("Create Web Output");
        QTest::newRow("transformation") << 1 << QStringLiteral("Create Transformation Output");
        QTest::newRow("animation") << 2 << QStringLiteral("Create Animation Output");
    }
    void creatingIsOneUndoStep()
    {
        QFETCH(int, kind);
        QFETCH(QString, undoText);
        openProject(QStringLiteral("<htmlcss><filename>output/pano.xml</filename></htmlcss>"));
        const QString before = storedXml();
        QString atCommand;
        QObject listening;
        connect(m_controller->undoStack(), &QUndoStack::indexChanged, &listening, [&] { atCommand = storedXml(); });
        QAction *actions[] = {m_dock->webAction(), m_dock->transformationAction(), m_dock->animationAction()};
        add(actions[kind]);
        const QString after = storedXml();
        QCOMPARE(history(), QStringList{undoText});
        QVERIFY(after.contains(QStringLiteral("<filename>output-1/")));
        QCOMPARE(atCommand, after);
        m_controller->undoStack()->undo();
        QCOMPARE(storedXml(), before);
        QCOMPARE(m_dock->outputList()->count(), 1);
        m_controller->undoStack()->redo();
        QCOMPARE(storedXml(), after);
        QCOMPARE(m_dock->outputList()->count(), 2);
        QCOMPARE(m_dock->outputList()->itemText(1), QStringLiteral("output-1"));
    }

    void deletingChoosesTheNextOutput_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("activeAfter");
        QTest::newRow("last makes the first active") << 2 << QStringLiteral("a/pano.xml");
        QTest::newRow("middle makes the former third active") << 1 << QStringLiteral("c/pano.xml");
    }
    void deletingChoosesTheNextOutput()
    {
        QFETCH(int, deleted);
        QFETCH(QString, activeAfter);
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename></htmlcss>"
                                   "<htmlcss><filename>b/pano.xml</filename></htmlcss>"
                                   "<htmlcss><filename>c/pano.xml</filename></htmlcss>"));
        QCOMPARE(m_dock->outputList()->count(), 3);
        m_dock->outputList()->setCurrentIndex(deleted);
        m_dock->deleteOutputAction()->trigger();
        QCOMPARE(history(), QStringList{QStringLiteral("Delete Web Output")});
        QCOMPARE(outputs().size(), 2);
        QVERIFY(m_dock->activeOutput());
        QCOMPARE(m_dock->activeOutput()->filename(), activeAfter);
        QCOMPARE(project()->activeOutput().data(), m_dock->activeOutput());
        m_controller->undoStack()->undo();
        QCOMPARE(outputs().size(), 3);
        QCOMPARE(m_dock->outputList()->count(), 3);
    }

    void deletingTheOnlyOutputShowsTheHintAgain()
    {
        openProject(QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>"));
        QVERIFY(m_dock->generateButton()->isVisible());
        m_dock->deleteOutputAction()->trigger();
        QCOMPARE(history(), QStringList{QStringLiteral("Delete Transformation Output")});
        QVERIFY(!m_dock->outputList()->isVisible());
        QVERIFY(m_dock->firstOutputHint()->isVisible());
        QVERIFY(!project()->activeOutput());
    }

    void sameSkinRecordsNothing()
    {
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename><skinfile>simple.fhsk</skinfile></htmlcss>"));
        QMetaObject::invokeMethod(m_dock, "outputEdited");
        QVERIFY(history().isEmpty());
    }

    void templates_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("root");
        QTest::newRow("web") << "<htmlcss><filename>w/pano.xml</filename></htmlcss>" << "htmlcss";
        QTest::newRow("transformation") << "<thumb><filename>t/pano.png</filename></thumb>" << "thumb";
        QTest::newRow("animation") << "<animation><filename>v/pano.tiff</filename></animation>" << "animation";
    }
    void templates()
    {
        QFETCH(QString, output);
        QFETCH(QString, root);
        openProject(output);
        // Three refused names, then a good one; each refusal asks again with the entered text.
        FhTest::TextAnswers names(
            {QStringLiteral("Tour 1"), QStringLiteral("a-b"), QStringLiteral(""), QStringLiteral("Tour_1")});
        m_dock->saveTemplateAction()->trigger();
        QStringList prefilled;
        for (const FhAsker::TextRequest &r : names.requests) {
            QCOMPARE(r.title, QStringLiteral("Template Name"));
            QCOMPARE(r.label, QStringLiteral("Template Name:"));
            prefilled << r.text;
        }
        QCOMPARE(m_asked.size(), 3);
        QVERIFY(m_asked.first().text.contains(
            QStringLiteral("You may only use characters 'A-Z', 'a-z', '0-9' and '_'!")));
        QCOMPARE(prefilled, (QStringList{QString(), "Tour 1", "a-b", QString()}));
        QFile file(path(QStringLiteral("templates/Tour_1.fht")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(file.readAll()));
        QCOMPARE(document.firstChild().nodeName(), root);
        file.close();
        QCOMPARE(m_dock->fromTemplateMenu()->actions().size(), 1);

        // Saving again under the same name and answering Yes adds no second entries.
        m_asked.clear();
        m_answers = {FhAsker::Yes};
        names.answers = {QStringLiteral("Tour_1")};
        m_dock->saveTemplateAction()->trigger();
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().text.contains(QStringLiteral("already exists")));
        QCOMPARE(m_dock->fromTemplateMenu()->actions().size(), 1);
        QCOMPARE(m_dock->replaceTemplateMenu()->actions().size(), 1);
        QCOMPARE(m_dock->deleteTemplateMenu()->actions().size(), 1);

        // A new output from the template keeps its file names.
        m_dock->fromTemplateMenu()->actions().first()->trigger();
        QCOMPARE(outputs().size(), 2);
        QCOMPARE(outputs().at(1)->filename(), outputs().at(0)->filename());
        QCOMPARE(history().size(), 1);

        // Deleting the template takes its three entries away.
        m_answers = {FhAsker::Yes};
        m_dock->deleteTemplateMenu()->actions().first()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("templates/Tour_1.fht"))));
        QVERIFY(m_dock->fromTemplateMenu()->actions().isEmpty());
        QVERIFY(m_dock->replaceTemplateMenu()->actions().isEmpty());
        QVERIFY(m_dock->deleteTemplateMenu()->actions().isEmpty());
    }

    void eraseKeepsProjectAndHomeFolders()
    {
        const QByteArray oldHome = qgetenv("HOME");
        openProject(QStringLiteral("<thumb><filename>out/sub/pano.png</filename></thumb>"
                                   "<thumb><filename>pano.png</filename></thumb>"
                                   "<thumb><filename>../pano.png</filename></thumb>"));
        // HOME is the scratch folder's home, the project lives elsewhere inside it.
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("tour/out"))));
        QDir().mkpath(path(QStringLiteral("tour/out/sub/tiles")));
        QFile locked(path(QStringLiteral("tour/out/sub/locked.png")));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        locked.close();
        QVERIFY(QFile::setPermissions(locked.fileName(), QFile::ReadOwner));

        // A subfolder is erased after one Yes, read-only files included.
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.first().text.startsWith(QStringLiteral("Do you really want to erase")));
        QVERIFY(QDir(path(QStringLiteral("tour/out/sub"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/tour.hlvr"))));

        // The project folder and its parent are refused without a question.
        for (int index : {1, 2}) {
            m_asked.clear();
            m_dock->outputList()->setCurrentIndex(index);
            QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
            QCOMPARE(askedTexts(),
                     QStringList{QStringLiteral("You cannot erase the output directory since it contains the project files!")});
        }
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/tour.hlvr"))));
        qputenv("HOME", oldHome);
    }

    void eraseDoesNothingBeforeTheFirstSave()
    {
        openProject(QStringLiteral("<thumb><filename>out/pano.png</filename></thumb>"));
        // As if the project had never been saved; relative output paths
        // would resolve against the working folder, so make that the one
        // holding the output folder.
        project()->setFileName(QString());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path(QStringLiteral("tour"))));
        const auto restore = qScopeGuard([before] { QDir::setCurrent(before); });
        QDir().mkpath(path(QStringLiteral("tour/out")));
        QFile kept(path(QStringLiteral("tour/out/keep.png")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        m_answers = {FhAsker::Yes, FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        m_dock->eraseButton()->menu()->actions().first()->trigger(); // keeping the tiles
        QVERIFY(m_asked.isEmpty());
        QVERIFY(QFileInfo::exists(kept.fileName()));
    }

    void eraseOfAMissingFolderAsksAndRefreshes()
    {
        openProject(QStringLiteral("<thumb><filename>out/pano.png</filename></thumb>"));
        QDir().mkpath(path(QStringLiteral("tour/out")));
        QFile output(path(QStringLiteral("tour/out/pano.png")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        output.close();
        m_dock->setOpenOutputButtonState();
        QVERIFY(m_dock->openButton()->isEnabled());
        // Removed behind the dock's back, which still offers to open it.
        QVERIFY(QDir(path(QStringLiteral("tour/out"))).removeRecursively());
        QVERIFY(m_dock->openButton()->isEnabled());
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->eraseButton(), Qt::LeftButton);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral(
                                   "Do you really want to erase the output folders content, including all subdirectories?")});
        QVERIFY(!m_dock->openButton()->isEnabled());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/out"))));
    }

    void choosingAFolderThatIsNotEmptyAsksFirst_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("useIt");
        QTest::addColumn<QString>("undoText");
        const QString web = QStringLiteral("<htmlcss><filename>w/pano.xml</filename>"
                                           "<html><filename>w/index.html</filename></html></htmlcss>");
        const QString transformation = QStringLiteral("<thumb><filename>w/pano.png</filename></thumb>");
        const QString animation = QStringLiteral("<animation><filename>w/frame.png</filename></animation>");
        QTest::newRow("web, kept") << web << "pano.xml" << false << QString();
        QTest::newRow("web, used") << web << "pano.xml" << true << "Modify Web Output";
        QTest::newRow("transformation, kept") << transformation << "pano.png" << false << QString();
        QTest::newRow("transformation, used") << transformation << "pano.png" << true
                                              << "Modify Transformation Output";
        QTest::newRow("animation, kept") << animation << "frame.png" << false << QString();
        QTest::newRow("animation, used") << animation << "frame.png" << true << "Modify Animation Output";
    }
    void choosingAFolderThatIsNotEmptyAsksFirst()
    {
        QFETCH(QString, output);
        QFETCH(QString, file);
        QFETCH(bool, useIt);
        QFETCH(QString, undoText);
        openProject(output);
        QDir().mkpath(path(QStringLiteral("tour/full")));
        QFile other(path(QStringLiteral("tour/full/other.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        FolderChooser chooser(path(QStringLiteral("tour/full")));
        FhApplicationServices *before = FhApplicationServices::instance();
        FhApplicationServices::setInstance(&chooser);
        const auto restore = qScopeGuard([before] { FhApplicationServices::setInstance(before); });
        FhFileLabelEdit *field = m_dock->outputFolderField();
        QVERIFY(field->openButton && field->openButton->isVisible());
        m_answers = {useIt ? FhAsker::Yes : FhAsker::No};
        QTest::mouseClick(field->openButton, Qt::LeftButton);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("The output folder you selected is not empty!\nUse it anyway?")});
        const QString folder = useIt ? QStringLiteral("full") : QStringLiteral("w");
        QCOMPARE(outputs().first()->filename(), folder + QLatin1Char('/') + file);
        QCOMPARE(history(), useIt ? QStringList{undoText} : QStringList());
        QCOMPARE(QFileInfo(field->absoluteFileName()).absoluteFilePath(), path(QStringLiteral("tour/") + folder));
        if (useIt) {
            m_controller->undoStack()->undo();
            QCOMPARE(outputs().first()->filename(), QStringLiteral("w/") + file);
        }
    }

    void packageDialogFollowsTheNativeSetting_data()
    {
        QTest::addColumn<bool>("native");
        QTest::newRow("platform dialogs") << true;
        QTest::newRow("the program's own dialogs") << false;
    }
    void packageDialogFollowsTheNativeSetting()
    {
        QFETCH(bool, native);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        QSettings().setValue(QStringLiteral("general/nativedialogs"), native);
        FhLibrarySettings::apply();
        bool ownDialog = native;
        QString title, proposal;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
                title = dialog->windowTitle();
                proposal = dialog->selectedFiles().value(0);
            }
            modal->close();
        });
        QTest::mouseClick(m_dock->packageButton(), Qt::LeftButton);
        QVERIFY(watcher.fired());
        QCOMPARE(title, QStringLiteral("Save Fernhollow Package File"));
        QCOMPARE(ownDialog, !native);
        QCOMPARE(QFileInfo(proposal).fileName(), QStringLiteral("tour.fhpkg"));
        // Cancelled: nothing is built.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web"))));
        QVERIFY(m_asked.isEmpty());
    }

    void generateWritesTheTourAndAsksBeforeOverwriting()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QString config = path(QStringLiteral("tour/web/pano.xml"));
        QVERIFY2(QFileInfo::exists(config), qPrintable(askedTexts().join('\n')));
        const QDateTime first = QFileInfo(config).lastModified();
        QVERIFY(m_dock->outputSizeLabel()->text().startsWith(QStringLiteral("Output Size:")));

        // The existing target asks; No leaves it alone.
        m_asked.clear();
        m_answers = {FhAsker::No};
        QTest::qWait(20);
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QCOMPARE(askedTexts(), QStringList{QStringLiteral(
                                   "This will recreate and overwrite the file 'pano.xml'! Do you want to continue?")});
        QCOMPARE(QFileInfo(config).lastModified(), first);
    }

    // A photo cut short: the summary after Generate says why it cannot be
    // read, as the box shown when it was read did, not only its name.
    void generateSummaryGivesTheReason()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(2, QStringLiteral("equirectangular")));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QImage pixels(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(pixels.save(&buffer, "PNG"));
        QFile file(path(QStringLiteral("tour/pano.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png.left(png.size() / 2));
        file.close();
        for (const FhPanoramaNodeSPtr &node : project()->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QStringList asked = askedTexts();
        QVERIFY2(!asked.isEmpty() && asked.last().contains(QStringLiteral("pano.png"))
                     && asked.last().contains(QStringLiteral("cut off")),
                 qPrintable(asked.join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-summary-reason")).isEmpty());
    }

    // A photo whose data the codec reports as damaged is tiled as decoded,
    // and the summary after Generate says so once, as the console does,
    // whichever node it is.
    void generateSummarySaysDamagedData_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("start-node") << QStringList{"damaged.jpg", "good.jpg"};
        QTest::newRow("second-node") << QStringList{"good.jpg", "damaged.jpg"};
    }
    void generateSummarySaysDamagedData()
    {
        QFETCH(QStringList, files);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(2, QStringLiteral("equirectangular")), files);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QImage pixels(512, 256, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QVERIFY(pixels.save(path(QStringLiteral("tour/good.jpg"))));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(pixels.save(&buffer, "JPEG"));
        // A restart marker the file never announced, in the middle of its scan.
        const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
        const qsizetype middle = scan + (jpeg.size() - scan) / 2;
        jpeg[middle] = char(0xff);
        jpeg[middle + 1] = char(0xd3);
        writeFile(QStringLiteral("tour/damaged.jpg"), jpeg);
        for (const FhPanoramaNodeSPtr &node : project()->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QVERIFY2(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))), qPrintable(askedTexts().join('\n')));
        const QString told = askedTexts().join('\n');
        QCOMPARE(told.count(QStringLiteral("has damaged data")), 1);
        QVERIFY2(told.contains(QStringLiteral("damaged.jpg")) && told.contains(QStringLiteral("Corrupt JPEG data")),
                 qPrintable(told));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-summary-damaged")).isEmpty());
    }

    // A photo replaced on disk while the project is open (a copy over it,
    // keeping or not keeping its time): the next Generate reads it again
    // and its tiles show the new photo, not the pixels read before.
    void generateTilesAReplacedPhoto_data()
    {
        QTest::addColumn<int>("ageSeconds"); // of the copy, against the photo it replaces
        QTest::newRow("newer-copy") << 5;
        QTest::newRow("older-copy-that-keeps-its-time") << -3600;
    }
    void generateTilesAReplacedPhoto()
    {
        QFETCH(int, ageSeconds);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString photo = path(QStringLiteral("tour/pano.png"));
        QImage red(256, 128, QImage::Format_RGB32);
        red.fill(qRgb(220, 30, 30));
        QVERIFY(red.save(photo));
        FhNodeImageLoader::markNeedsReload(*project()->nodeAt(0));
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QString tile = path(QStringLiteral("tour/web/tiles/node1/cf_0/l_0/c_0/tile_0.jpg"));
        QVERIFY2(QFileInfo::exists(tile), qPrintable(askedTexts().join('\n')));
        QCOMPARE(QColor(QImage(tile).pixel(8, 8)).red() > 150, true);

        const QDateTime was = QFileInfo(photo).lastModified();
        QImage green(256, 128, QImage::Format_RGB32);
        green.fill(qRgb(30, 200, 30));
        QVERIFY(green.save(photo));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(was.addSecs(ageSeconds), QFileDevice::FileModificationTime));
        }
        m_asked.clear();
        m_answers = {FhAsker::Yes};
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        const QColor seen = QImage(tile).pixel(8, 8);
        QVERIFY2(seen.green() > 150 && seen.red() < 100, qPrintable(seen.name() + QLatin1Char(' ') + askedTexts().join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-replaced-photo")).isEmpty());
    }

    // Generate cancelled while the tiles of a tour are written: what the run
    // wrote goes, what was there before stays as it was, and the user is told.
    void cancelledGenerateLeavesThePreviousOutput_data()
    {
        QTest::addColumn<bool>("builtBefore");
        QTest::newRow("over-a-built-tour") << true;
        QTest::newRow("into-a-fresh-folder") << false;
    }
    void cancelledGenerateLeavesThePreviousOutput()
    {
        QFETCH(bool, builtBefore);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"),
                    QString(), QStringList(8, QStringLiteral("equirectangular")));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // Pictures large enough that their tiles take a while, read as the window reads them.
        QImage pixels(2048, 1024, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255));
        QVERIFY(pixels.save(path(QStringLiteral("tour/pano.png"))));
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        const auto contents = [this] {
            QMap<QString, QByteArray> files;
            const QDir web(path(QStringLiteral("tour/web")));
            QDirIterator it(web.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                // The run's hold on the folder is no file of the output: it
                // stands from the start until the run has decided.
                if (QFileInfo(f).fileName() == QLatin1String(FhWriteJournal::lockName))
                    continue;
                if (f.open(QIODevice::ReadOnly))
                    files.insert(web.relativeFilePath(f.fileName()), f.readAll());
            }
            return files;
        };
        QMap<QString, QByteArray> before;
        if (builtBefore) {
            QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
            before = contents();
            QVERIFY2(before.contains(QStringLiteral("pano.xml")), qPrintable(askedTexts().join('\n')));
            // Other pixels: the run writes every tile again.
            pixels.invertPixels();
            QTest::qWait(1100);
            QVERIFY(pixels.save(path(QStringLiteral("tour/pano.png"))));
            for (const FhPanoramaNodeSPtr &node : project()->nodeList())
                FhNodeImageLoader::markNeedsReload(*node);
            FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
            FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
            m_answers = {FhAsker::Yes};
        }
        m_asked.clear();
        // Once the run has changed a file of the output.
        QTimer cancel;
        cancel.setInterval(1);
        connect(&cancel, &QTimer::timeout, this, [&] {
            if (contents() == before)
                return;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<FhProgressDialog *>(widget); dialog && dialog->isVisible())
                    dialog->progress()->setCanceled(true);
        });
        cancel.start();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        cancel.stop();
        const QMap<QString, QByteArray> after = contents();
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        if (!builtBefore)
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web"))));
        const QStringList asked = askedTexts();
        QVERIFY2(!asked.isEmpty() && asked.last().startsWith(QStringLiteral("The output was cancelled."))
                     && asked.last().contains(QStringLiteral("was left as it was before this run")),
                 qPrintable(asked.join('\n')));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-cancelled-generate")).isEmpty());
    }

    void generateAllGoesOnAfterARefusal()
    {
        openProject(QStringLiteral("<htmlcss><filename>a/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"
                                   "<htmlcss><filename>b/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"
                                   "<htmlcss><filename>c/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // b exists already and the overwrite is refused; c still runs.
        QDir().mkpath(path(QStringLiteral("tour/b")));
        QFile existing(path(QStringLiteral("tour/b/pano.xml")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        m_answers = {FhAsker::No};
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, Qt::AltModifier);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/a/pano.xml"))));
        QCOMPARE(QFileInfo(path(QStringLiteral("tour/b/pano.xml"))).size(), qint64(3));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/c/pano.xml"))));
    }

    void publishGeneratesThenStartsTheRun()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QList<HlvConfigPanoramaOutputItem *> started;
        DockWidgetOutput::setPublishStarter(
            [&](QSharedPointer<FhPanoProjectController> controller, QWidget *, HlvConfigPanoramaOutputItem *output) {
                QCOMPARE(controller, m_controller);
                started << output;
            });
        QTest::mouseClick(m_dock->uploadButton(), Qt::LeftButton);
        QCOMPARE(started, QList<HlvConfigPanoramaOutputItem *>{outputs().first()});
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
    }

    void publishIsNotStartedAfterAWriteError()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        // A folder where the configuration goes: the writer cannot write it
        // and goes on, so the build is incomplete.
        QVERIFY(QDir().mkpath(path(QStringLiteral("tour/web/pano.xml"))));
        int started = 0;
        DockWidgetOutput::setPublishStarter(
            [&](QSharedPointer<FhPanoProjectController>, QWidget *, HlvConfigPanoramaOutputItem *) { ++started; });
        QTest::mouseClick(m_dock->uploadButton(), Qt::LeftButton);
        QCOMPARE(started, 0);
        QVERIFY(QFileInfo(path(QStringLiteral("tour/web/pano.xml"))).isDir());
    }

    // The browser may not start (a desktop refuses one for root): the user is
    // told so, with the address to open by hand.
    void openingWithABrowserThatDoesNotStartGivesTheAddress()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        QList<QUrl> tried;
        setBrowserStarter([&tried](const QUrl &url) {
            tried << url;
            return false;
        });
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile page(path(QStringLiteral("tour/web/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        m_dock->setOpenOutputButtonState();
        m_asked.clear();
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        setBrowserStarter({});
        QCOMPARE(tried.size(), 1);
        QCOMPARE(tried.first().host(), QStringLiteral("localhost"));
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().title, QStringLiteral("Open in Browser"));
        QCOMPARE(m_asked.first().text, QStringLiteral("The browser could not be started. Open this address in a "
                                                      "browser:\n") + tried.first().toString());
    }

    void openingServesThePageFromThePreviewServer()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile page(path(QStringLiteral("tour/web/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        m_dock->setOpenOutputButtonState();
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        const QUrl url = links.opened.first();
        QCOMPARE(url.host(), QStringLiteral("localhost"));
        QCOMPARE(url.port(), int(server.serverPort()));
        QVERIFY(url.path().startsWith(QStringLiteral("/%1~").arg(m_dock->servedPrefix())));
        QVERIFY(url.path().endsWith(QStringLiteral("/index.html")));
        QVERIFY(!m_dock->servedPrefix().isEmpty());

        // The URL really serves the page.
        QNetworkAccessManager network;
        QUrl local = url;
        local.setHost(QStringLiteral("127.0.0.1"));
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(local)));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("<html></html>"));

        // With the page connected, opening again sends it "goto" instead of a new tab.
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        QTRY_VERIFY(server.wsIsPrefixOpen(m_dock->servedPrefix()));
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(links.opened.size(), 1);
        QVERIFY(received.first().contains(QStringLiteral("goto")));
        // The page goes to the same file under a token of its own: each
        // opening draws a new random 32-bit number, written in base 36.
        const QRegularExpression served(QStringLiteral("/%1~([0-9a-z]+)/index\\.html")
                                            .arg(QRegularExpression::escape(m_dock->servedPrefix())));
        const QRegularExpressionMatch first = served.match(url.path());
        const QRegularExpressionMatch second = served.match(received.first());
        QVERIFY(first.hasMatch());
        QVERIFY2(second.hasMatch(), qPrintable(received.first()));
        QVERIFY(first.captured(1) != second.captured(1));
        for (const QRegularExpressionMatch &match : {first, second}) {
            bool ok = false;
            QVERIFY(match.captured(1).toULongLong(&ok, 36) <= 0xffffffffULL);
            QVERIFY(ok);
        }

        // Ten skin edits in quick succession give one regeneration and one reload.
        // They come in one turn of the event loop: with a pause between them a
        // loaded machine lets the live-update tick fall among them, and the
        // edits after it rightly make a second run a second later.
        m_dock->liveUpdateButton()->click();
        QVERIFY(m_dock->liveUpdateButton()->isChecked());
        for (int i = 0; i < 10; ++i)
            QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE(received.size(), 2);
        QVERIFY(received.last().contains(QStringLiteral("reload")));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QTest::qWait(1200);
        QCOMPARE(m_dock->liveUpdateCount(), 1);
        QCOMPARE(links.opened.size(), 1);
    }

    void animationRenderChoices_data()
    {
        QTest::addColumn<QString>("choice"); // all, range (frames 1 to 2), cancel, alt (generate all)
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("rendered");
        QTest::addColumn<bool>("missingFramesBox");
        using L = QList<int>;
        QTest::newRow("all frames") << "all" << false << L{} << L{0, 1, 2, 3} << false;
        QTest::newRow("a range of frames needs no others") << "range" << false << L{} << L{1, 2} << false;
        QTest::newRow("a range of a video with a frame missing") << "range" << true << L{0} << L{} << true;
        QTest::newRow("a range of a video with the others there") << "range" << true << L{0, 3} << L{1, 2} << false;
        QTest::newRow("cancelled") << "cancel" << false << L{} << L{} << false;
        QTest::newRow("generate all asks nothing") << "alt" << false << L{} << L{0, 1, 2, 3} << false;
    }
    void animationRenderChoices()
    {
        QFETCH(QString, choice);
        QFETCH(bool, movie);
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, rendered);
        QFETCH(bool, missingFramesBox);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (movie && !missingFramesBox && ffmpeg.isEmpty())
            QSKIP("encoding the video needs ffmpeg");
        // Any existing file stands for the encoder in the refused case: it never runs.
        QSettings().setValue(QStringLiteral("ffmpeg/executable"),
                             ffmpeg.isEmpty() ? QCoreApplication::applicationFilePath() : ffmpeg);
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openAnimationProject(movie);
        QDir().mkpath(path(QStringLiteral("tour/anim")));
        for (int n : present) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(frame(n)));
        }
        bool dialogShown = false;
        int lastFrame = -1;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            auto *range = qobject_cast<FhAnimationRangeDialog *>(modal);
            if (!range)
                return; // the progress window of a generate-all run
            dialogShown = true;
            lastFrame = range->endSpin->maximum();
            if (choice == QLatin1String("cancel")) {
                range->reject();
                return;
            }
            if (choice == QLatin1String("range")) {
                // Typed in, as when the user leaves each field.
                range->rangeButton->click();
                range->startSpin->setValue(1);
                emit range->startSpin->editingFinished();
                range->endSpin->setValue(2);
                emit range->endSpin->editingFinished();
            } else {
                range->allFramesButton->click();
            }
            for (QAbstractButton *button : range->findChildren<QDialogButtonBox *>().first()->buttons())
                if (button->text() == QLatin1String("Render"))
                    button->click();
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton,
                          choice == QLatin1String("alt") ? Qt::AltModifier : Qt::NoModifier);
        watcher.stop();
        QCOMPARE(dialogShown, choice != QLatin1String("alt"));
        if (dialogShown)
            QCOMPARE(lastFrame, 3);
        QCOMPARE(askedTexts().contains(QStringLiteral(
                     "'Generate video file' is selected for this output!\nFrames are missing to successfully "
                     "generate the video.\nTherefore the output is cancelled.")),
                 missingFramesBox);
        for (int n = 0; n < 4; ++n)
            QCOMPARE(QFileInfo::exists(frame(n)), rendered.contains(n) || present.contains(n));
        if (movie && !missingFramesBox)
            QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/anim/frame.mp4"))));
    }

    void warningsBeforeAWebBuild_data()
    {
        QTest::addColumn<QStringList>("maps"); // "google" or "leaflet", "+floor" a floor plan, "+key" its own key
        QTest::addColumn<QString>("projectKey");
        QTest::addColumn<bool>("singleRes");
        QTest::addColumn<QStringList>("inputTypes");
        QTest::addColumn<bool>("mapWarning");
        QTest::addColumn<int>("flatWarnings");
        const QStringList one{QStringLiteral("equirectangular")};
        QTest::newRow("google map without a key") << QStringList{"google"} << QString() << false << one << true << 0;
        QTest::newRow("google floor plan") << QStringList{"google+floor"} << QString() << false << one << false << 0;
        QTest::newRow("a key on any map counts") << QStringList{"google", "leaflet+key"} << QString() << false << one
                                                 << false << 0;
        QTest::newRow("the project's key counts") << QStringList{"google"} << "K1" << false << one << false << 0;
        QTest::newRow("single res with two flat nodes")
            << QStringList{} << QString() << true << QStringList{"flat", "equirectangular", "flat"} << false << 2;
        QTest::newRow("multi res with flat nodes")
            << QStringList{} << QString() << false << QStringList{"flat", "flat"} << false << 0;
    }
    void warningsBeforeAWebBuild()
    {
        QFETCH(QStringList, maps);
        QFETCH(QString, projectKey);
        QFETCH(bool, singleRes);
        QFETCH(QStringList, inputTypes);
        QFETCH(bool, mapWarning);
        QFETCH(int, flatWarnings);
        QString skinFile;
        if (!maps.isEmpty()) {
            auto skin = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
            skin->resetSkin(skin);
            for (const QString &map : maps) {
                auto *element = new SkinElementMap(skin);
                element->mapApi = SkinVocabulary::value(SkinEnum::MapApi,
                                                        map.startsWith(QLatin1String("google")) ? "googleapi"
                                                                                                 : "leafjsapi",
                                                        0);
                element->isFloorplan = map.contains(QLatin1String("+floor"));
                element->apiKey = map.contains(QLatin1String("+key")) ? QStringLiteral("AIza-own") : QString();
                SkinElementSPtr pointer(element);
                pointer->setSelfPointer(pointer);
                skin->root->appendChild(pointer);
            }
            skinFile = path(QStringLiteral("maps.fhsk"));
            QCOMPARE(skin->save(skinFile, false), 0);
        }
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<leveltileenabled>%2</leveltileenabled><html><enabled>0</enabled></html></htmlcss>")
                        .arg(skinFile)
                        .arg(singleRes ? 0 : 1),
                    projectKey.isEmpty()
                        ? QString()
                        : QStringLiteral("<floorplans><googleapikey>%1</googleapikey></floorplans>").arg(projectKey),
                    inputTypes);
        // The warnings come before the overwrite question, which ends the run here.
        QDir().mkpath(path(QStringLiteral("tour/web")));
        QFile existing(path(QStringLiteral("tour/web/pano.xml")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        for (int i = 0; i < flatWarnings + (mapWarning ? 1 : 0); ++i)
            m_answers << FhAsker::Ok;
        m_answers << FhAsker::No;
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        // The map warning comes first, once per user: it carries its id.
        if (mapWarning) {
            QVERIFY(!m_asked.isEmpty());
            QVERIFY(m_asked.first().text.startsWith(
                QStringLiteral("This skin contains map elements which are using the Google Maps API")));
            QCOMPARE(m_asked.first().id, QStringLiteral("htmlskin"));
            m_asked.removeFirst();
        }
        const QString flat = QStringLiteral("This project contains flat panoramas and 'Single Res' in the Image panel "
                                            "has been selected.\nWeb output of flat panoramas does not support "
                                            "'Single Res'.");
        QStringList expected(flatWarnings, flat);
        expected << QStringLiteral("This will recreate and overwrite the file 'pano.xml'! Do you want to continue?");
        QCOMPARE(askedTexts(), expected);
    }

    void openButtonOffersTheAnimationVideos_data()
    {
        QTest::addColumn<QStringList>("videos"); // suffixes after tour/anim/frame, before ".mp4"
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("menu");   // empty: no menu
        QTest::addColumn<int>("picked");         // menu entry picked; -1 clicks the button
        QTest::addColumn<QString>("opened");
        const QStringList all{"", "-node1-Intro1", "-node1-Outro"};
        const QStringList fullMenu{"Main Animation", "", "Hall-Intro1", "Hall-Outro"};
        QTest::newRow("a clip of main and two clips") << all << true << fullMenu << 2 << "-node1-Intro1";
        QTest::newRow("main entry of main and two clips") << all << true << fullMenu << 0 << "";
        QTest::newRow("main video only") << QStringList{""} << true << QStringList{} << -1 << "";
        QTest::newRow("one clip only") << QStringList{"-node1-Outro"} << true << QStringList{"Hall-Outro"} << 0
                                       << "-node1-Outro";
        QTest::newRow("no video") << QStringList{} << false << QStringList{} << -1 << QString();
    }
    void openButtonOffersTheAnimationVideos()
    {
        QFETCH(QStringList, videos);
        QFETCH(bool, enabled);
        QFETCH(QStringList, menu);
        QFETCH(int, picked);
        QFETCH(QString, opened);
        openAnimationProject(
            false,
            QStringLiteral("<clip><title>Intro #1</title><length>10</length></clip>"
                           "<clip><title>Outro</title><length>10</length></clip>"),
            QStringLiteral("<sequenceelement><nodeid>node1</nodeid><cliptitle>Intro #1</cliptitle></sequenceelement>"
                           "<sequenceelement><nodeid>node1</nodeid><cliptitle>Outro</cliptitle></sequenceelement>"));
        FhTest::LinkSink links({QStringLiteral("file")});
        QDir().mkpath(path(QStringLiteral("tour/anim")));
        for (const QString &suffix : videos) {
            QFile video(path(QStringLiteral("tour/anim/frame%1.mp4").arg(suffix)));
            QVERIFY(video.open(QIODevice::WriteOnly));
        }
        m_dock->setOpenOutputButtonState();
        QCOMPARE(m_dock->openButton()->isEnabled(), enabled);
        QStringList texts;
        if (m_dock->openMenu())
            for (QAction *action : m_dock->openMenu()->actions())
                texts << action->text();
        QCOMPARE(texts, menu);
        QCOMPARE(m_dock->openButton()->menu(), m_dock->openMenu());
        if (!enabled)
            return;
        if (picked < 0)
            QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        else
            m_dock->openMenu()->actions().at(picked)->trigger();
        QCOMPARE(links.opened,
                 QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("tour/anim/frame%1.mp4").arg(opened)))});
    }

    void openButtonFollowsTheOutputFile_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("written"); // empty: nothing on disk
        QTest::addColumn<bool>("enabled");
        const QString transformation = QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>");
        const QString web = QStringLiteral("<htmlcss><filename>w/pano.xml</filename>"
                                           "<html><filename>w/index.html</filename></html></htmlcss>");
        QTest::newRow("transformation not generated yet") << transformation << QString() << false;
        QTest::newRow("transformation generated") << transformation << "t/pano.png" << true;
        QTest::newRow("web page missing, configuration there") << web << "w/pano.xml" << false;
        QTest::newRow("web page there") << web << "w/index.html" << true;
    }
    void openButtonFollowsTheOutputFile()
    {
        QFETCH(QString, output);
        QFETCH(QString, written);
        QFETCH(bool, enabled);
        openProject(output);
        if (!written.isEmpty()) {
            QDir().mkpath(QFileInfo(path(QStringLiteral("tour/") + written)).absolutePath());
            QFile file(path(QStringLiteral("tour/") + written));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_dock->setOpenOutputButtonState();
        QCOMPARE(m_dock->openButton()->isEnabled(), enabled);
    }

    void cloudStatusMenu_data()
    {
        QTest::addColumn<QString>("linkedAccount"); // empty: the project was never uploaded
        QTest::addColumn<int>("picked");            // 0 disconnect, 1 select the account, -1 none
        QTest::addColumn<QString>("cloudIdAfter");
        QTest::addColumn<QString>("currentAccountAfter");
        QTest::newRow("never uploaded: both entries off") << QString() << -1 << QString() << "acc1";
        QTest::newRow("disconnect") << "acc2" << 0 << QString() << "acc1";
        QTest::newRow("select the linked account") << "acc2" << 1 << "p1" << "acc2";
        QTest::newRow("linked account unknown to the client") << "acc9" << 1 << "p1" << "acc1";
    }
    void cloudStatusMenu()
    {
        QFETCH(QString, linkedAccount);
        QFETCH(int, picked);
        QFETCH(QString, cloudIdAfter);
        QFETCH(QString, currentAccountAfter);
        FhcloudApi api;
        for (const char *id : {"acc1", "acc2"}) {
            FhcloudAccountSPtr account(new FhcloudAccount);
            account->id = QString::fromLatin1(id);
            api.accounts << account;
        }
        api.setCurrentAccount(api.accounts.first());
        DockWidgetOutput::setCloudApiProvider([&api] { return &api; });
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"),
                    linkedAccount.isEmpty()
                        ? QString()
                        : QStringLiteral("<fhcloudproject><id>p1</id><accountid>%1</accountid></fhcloudproject>")
                              .arg(linkedAccount));
        QLabel *status = m_dock->cloudStatusLabel();
        QVERIFY(status->isVisible());
        QCOMPARE(status->toolTip(), linkedAccount.isEmpty() ? QStringLiteral("This project has not been uploaded yet!")
                                                            : QStringLiteral("This project has been uploaded."));
        const QPoint pos(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, status->mapToGlobal(pos));
        QApplication::sendEvent(status, &event);
        QTRY_VERIFY(m_dock->statusMenu() && m_dock->statusMenu()->isVisible());
        const QList<QAction *> actions = m_dock->statusMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Disconnect from Fernhollow Cloud"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Select Fernhollow Cloud Account"));
        for (QAction *action : actions)
            QCOMPARE(action->isEnabled(), !linkedAccount.isEmpty());
        if (picked >= 0)
            actions.at(picked)->trigger();
        m_dock->statusMenu()->close();
        QCOMPARE(project()->fhcloudId(), cloudIdAfter);
        QCOMPARE(api.currentAccount->id, currentAccountAfter);
        if (picked == 0) {
            // One undoable edit, and the icon says so at once.
            QCOMPARE(m_controller->undoStack()->count(), 1);
            QCOMPARE(status->toolTip(), QStringLiteral("This project has not been uploaded yet!"));
            m_controller->undoStack()->undo();
            QCOMPARE(project()->fhcloudId(), QStringLiteral("p1"));
            QCOMPARE(status->toolTip(), QStringLiteral("This project has been uploaded."));
        } else {
            QCOMPARE(m_controller->undoStack()->count(), 0);
        }
    }

    void liveUpdateTakesTheOpenEditorsSkin_data()
    {
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("an open editor's unsaved edits") << true;
        QTest::newRow("no editor: the saved skin file") << false;
    }
    void liveUpdateTakesTheOpenEditorsSkin()
    {
        QFETCH(bool, editorOpen);
        auto saved = QSharedPointer<SkinModel2>::create(QSharedPointer<FhProject>());
        saved->resetSkin(saved);
        addTextElement(saved, QStringLiteral("SavedMarker"));
        const QString skinFile = path(QStringLiteral("live.fhsk"));
        QCOMPARE(saved->save(skinFile, false), 0);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        QPointer<DocumentSkinEditor> editor;
        FhSkinEditorWindow::setFactory([&editor](QSharedPointer<HlvPanoramaProject> project, bool, bool) {
            editor = new DocumentSkinEditor(project);
            return editor.data();
        });
        DockWidgetOutput::setEditorSkinSource([](FhSkinEditorWindow *window) -> Skin * {
            auto *document = dynamic_cast<DocumentSkinEditor *>(window);
            return document ? document->document.data() : nullptr;
        });
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);

        // Generated and opened once, the page connects to the preview server.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        const QString skinScript = path(QStringLiteral("tour/web/skin.js"));
        QVERIFY(QFileInfo::exists(skinScript));
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        QTRY_VERIFY(server.wsIsPrefixOpen(m_dock->servedPrefix()));

        m_dock->liveUpdateButton()->click();
        if (editorOpen) {
            m_dock->openSkinEditor();
            QVERIFY(editor);
            QCOMPARE(editor->currentSkinFile(), skinFile);
            // An edit the user has not saved; the editor reports the change.
            addTextElement(editor->document, QStringLiteral("EditedMarker"));
            emit editor->signalSkinChanged();
        } else {
            QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        }
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_VERIFY(!received.isEmpty());
        QVERIFY(received.last().contains(QStringLiteral("reload")));
        QFile script(skinScript);
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        QVERIFY(text.contains("SavedMarker"));
        QCOMPARE(text.contains("EditedMarker"), editorOpen);
        // The editor's own document is left as the user has it.
        if (editorOpen) {
            QCOMPARE(editor->document->root->children.size(), 2);
            delete editor.data();
        }
        FhSkinEditorWindow::setFactory({});
        DockWidgetOutput::setEditorSkinSource({});
    }

    void liveUpdateFollowsThePage()
    {
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
        auto shows = [this](const char *icon) {
            const QSize size(16, 16);
            return m_dock->liveUpdateButton()->icon().pixmap(size).toImage() ==
                   QIcon(QString::fromLatin1(icon)).pixmap(size).toImage();
        };
        QVERIFY(shows(":/images/liveupdate_off.png"));

        // On without a connected page: the lost icon, and saving regenerates nothing.
        m_dock->liveUpdateButton()->click();
        QVERIFY(QSettings().value(QStringLiteral("output/liveupdate")).toBool());
        QTRY_VERIFY(shows(":/images/liveupdate_lost.png"));
        QVERIFY(m_controller->save());
        QTest::qWait(250);
        QCOMPARE(m_dock->liveUpdateCount(), 0);

        // Generated, opened and connected: the on icon.
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);
        QWebSocket socket(QStringLiteral("http://localhost:%1").arg(server.serverPort()));
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) { received << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.wsPort())));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral("{\"action\":\"register\",\"folder\":\"%1\"}").arg(m_dock->servedPrefix()));
        QTRY_VERIFY(m_dock->isLivePageOpen());
        QTRY_VERIFY(shows(":/images/liveupdate_on.png"));

        // Saving the project regenerates and reloads the page.
        QVERIFY(m_controller->save());
        QTRY_COMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(received.last().contains(QStringLiteral("reload")));

        // A change right after a run waits until a second has passed since its end.
        QElapsedTimer sinceRun;
        sinceRun.start();
        QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        QTest::qWait(400);
        QCOMPARE(m_dock->liveUpdateCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_dock->liveUpdateCount(), 2, 5000);
        QVERIFY(sinceRun.elapsed() >= 800);
        QTRY_COMPARE(received.size(), 2);

        // A failed build reloads nothing.
        QTest::qWait(1100);
        // A folder where the page goes: it cannot be written.
        QVERIFY(QFile::remove(path(QStringLiteral("tour/web/index.html"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("tour/web/index.html"))));
        QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        QTRY_COMPARE(m_dock->liveUpdateCount(), 3);
        QTest::qWait(300);
        QCOMPARE(received.size(), 2);

        // Off: the off icon, and no more runs.
        m_dock->liveUpdateButton()->click();
        QVERIFY(shows(":/images/liveupdate_off.png"));
        QVERIFY(!QSettings().value(QStringLiteral("output/liveupdate")).toBool());
        QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        QTest::qWait(1200);
        QCOMPARE(m_dock->liveUpdateCount(), 3);
    }

    void pressInTheDockActivatesItsOutput_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("output list") << "output list";
        QTest::newRow("skin name") << "skin name";
        QTest::newRow("skin editor button") << "skin editor button";
        QTest::newRow("skin configuration button") << "skin configuration button";
        QTest::newRow("generate button") << "generate button";
    }
    void pressInTheDockActivatesItsOutput()
    {
        QFETCH(QString, control);
        openProject(QStringLiteral("<thumb><filename>a/pano.png</filename></thumb>"
                                   "<htmlcss><filename>b/pano.xml</filename></htmlcss>"));
        m_dock->outputList()->setCurrentIndex(1);
        const QMap<QString, QWidget *> controls{
            {QStringLiteral("output list"), m_dock->outputList()},
            {QStringLiteral("skin name"), m_dock->skinWidget()->comboBox()->lineEdit()},
            {QStringLiteral("skin editor button"), m_dock->skinWidget()->editorButton()},
            {QStringLiteral("skin configuration button"), m_dock->skinWidget()->configureButton()},
            {QStringLiteral("generate button"), m_dock->generateButton()}};
        QWidget *pressed = controls.value(control);
        QVERIFY(pressed);
        QVERIFY(pressed->isVisible());
        // Another panel took the project's active output away.
        project()->setActiveOutput(nullptr, false);
        QTest::mousePress(pressed, Qt::LeftButton);
        // Let go outside, so a button is pressed but not clicked.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(project()->activeOutput().data(), outputs().at(1));
        QCOMPARE(m_dock->activeOutput(), outputs().at(1));
        QVERIFY(history().isEmpty());
        QVERIFY(m_asked.isEmpty());
    }

    void iconSizesFollowTheSmallIconsSetting_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("menus");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("small icons") << true << 20 << 16 << 24 << 30;
        QTest::newRow("normal icons") << false << 28 << 22 << 32 << 60;
    }
    void iconSizesFollowTheSmallIconsSetting()
    {
        QFETCH(bool, small);
        QFETCH(int, list);
        QFETCH(int, menus);
        QFETCH(int, actions);
        QFETCH(int, rowHeight);
        IconServices services(small);
        FhApplicationServices *before = FhApplicationServices::instance();
        FhApplicationServices::setInstance(&services);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        FhApplicationServices::setInstance(before);
        QCOMPARE(m_dock->outputList()->iconSize(), QSize(list, list));
        for (QPushButton *button : {m_dock->addButton(), m_dock->deleteButton(), m_dock->templateButton()})
            QCOMPARE(button->iconSize(), QSize(menus, menus));
        for (QAbstractButton *button :
             std::initializer_list<QAbstractButton *>{m_dock->generateButton(), m_dock->openButton(),
                                                      m_dock->packageButton(), m_dock->uploadButton(),
                                                      m_dock->liveUpdateButton()})
            QCOMPARE(button->iconSize(), QSize(actions, actions));
        QCOMPARE(m_dock->generateButton()->parentWidget()->minimumHeight(), rowHeight);
        QVERIFY(!FhTest::saveScreenshot(m_dock, small ? QStringLiteral("output-dock-small-icons")
                                                      : QStringLiteral("output-dock-normal-icons"))
                     .isEmpty());
    }

    void transformationOutputsNeverRegenerate()
    {
        openProject(QStringLiteral("<thumb><filename>t/pano.png</filename></thumb>"));
        m_dock->liveUpdateButton()->click();
        QMetaObject::invokeMethod(m_dock, "autoGenerateOutput");
        QTest::qWait(300);
        QCOMPARE(m_dock->liveUpdateCount(), 0);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/t"))));
    }

    void animationRerenderAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("existing"); // in tour/anim
        QTest::addColumn<bool>("movie");
        QTest::addColumn<bool>("generateAll");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("asks");
        QTest::newRow("an-earlier-frame") << "frame-000002.png" << false << false << true << true;
        QTest::newRow("an-earlier-video") << "frame.mp4" << true << false << true << true;
        QTest::newRow("an-earlier-frame-in-generate-all") << "frame-000000.png" << false << true << true << true;
        QTest::newRow("confirm-off-replaces-without-asking") << "frame-000002.png" << false << false << false << false;
        QTest::newRow("other-files-ask-nothing") << "notes.txt" << false << false << true << false;
    }
    void animationRerenderAsksBeforeReplacing()
    {
        QFETCH(QString, existing);
        QFETCH(bool, movie);
        QFETCH(bool, generateAll);
        QFETCH(bool, confirm);
        QFETCH(bool, asks);
        // Refused before the encoder would run; were it run, it fails at once.
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), QStandardPaths::findExecutable(QStringLiteral("false")));
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), confirm);
        openAnimationProject(movie);
        writeFile(QStringLiteral("tour/anim/") + existing, "old");
        m_answers = {FhAsker::No};
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, generateAll ? Qt::AltModifier : Qt::NoModifier);
        watcher.stop();
        const QString question =
            QStringLiteral("This will recreate and overwrite the file '%1'! Do you want to continue?").arg(existing);
        QCOMPARE(askedTexts().contains(question), asks);
        // Refused: nothing of the earlier render is replaced, nothing new written.
        QCOMPARE(readFile(QStringLiteral("tour/anim/") + existing) == "old", asks || existing == "notes.txt");
        QCOMPARE(QFileInfo::exists(frame(1)), !asks && !movie);
    }

    // An animation that cannot be made is refused by the export run's checks
    // before any question: no frame range, no overwrite question for a
    // render that would not happen, nothing written.
    void animationThatCannotBeMadeIsRefusedFirst_data()
    {
        QTest::addColumn<bool>("emptySequence");
        QTest::addColumn<bool>("generateAll");
        QTest::addColumn<QString>("refusal");
        const QString empty = QStringLiteral("The sequence for this animation output is empty.\nFirst, add a clip to "
                                             "the animation sequence.");
        const QString noEncoder = QStringLiteral("FFmpeg must be installed and its executable specified in Halvora's "
                                                 "settings in order to generate a video.");
        QTest::newRow("empty-sequence") << true << false << empty;
        QTest::newRow("video-without-ffmpeg") << false << false << noEncoder;
        QTest::newRow("video-without-ffmpeg-in-generate-all") << false << true << noEncoder;
    }
    void animationThatCannotBeMadeIsRefusedFirst()
    {
        QFETCH(bool, emptySequence);
        QFETCH(bool, generateAll);
        QFETCH(QString, refusal);
        QSettings().remove(QStringLiteral("ffmpeg/executable"));
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        if (emptySequence)
            openAnimationProject(false, QStringLiteral("<clip><title>Intro #1</title><length>10</length></clip>"),
                                 QString());
        else
            openAnimationProject(true);
        // An earlier video: a render would ask before replacing it.
        writeFile(QStringLiteral("tour/anim/frame.mp4"), "old");
        bool rangeShown = false;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            if (auto *range = qobject_cast<FhAnimationRangeDialog *>(modal)) {
                rangeShown = true;
                range->reject();
            }
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton, generateAll ? Qt::AltModifier : Qt::NoModifier);
        watcher.stop();
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("The output was not generated:\n\n") + refusal});
        QVERIFY(!rangeShown);
        QCOMPARE(readFile(QStringLiteral("tour/anim/frame.mp4")), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(frame(0)));
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-refused-%1").arg(QTest::currentDataTag()))
                     .isEmpty());
    }

    // Started from the dock, a render shows its progress; Cancel while FFmpeg
    // encodes stops it at once and leaves no cut video behind.
    void animationRenderShowsProgressAndCancels()
    {
        QFile fake(path(QStringLiteral("slow-ffmpeg.sh")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("#!/bin/sh\nfor a; do last=\"$a\"; done\nout=\"${last#file:}\"\n"
                   "case \"$out\" in *.mp4) printf half > \"$out\";; esac\nexec sleep 10\n");
        fake.close();
        fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings().setValue(QStringLiteral("ffmpeg/executable"), fake.fileName());
        FhLibrarySettings::apply();
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openAnimationProject(true);
        const QString video = path(QStringLiteral("tour/anim/frame.mp4"));
        QString shownLabel;
        QTimer cancelWhenEncoding;
        cancelWhenEncoding.setInterval(20);
        connect(&cancelWhenEncoding, &QTimer::timeout, this, [&] {
            FhProgressDialog *dialog = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *candidate = qobject_cast<FhProgressDialog *>(top); candidate && candidate->isVisible())
                    dialog = candidate;
            if (!dialog || !QFileInfo::exists(video))
                return;
            // The panel shows what the run reports on its next refresh.
            const QString labels = FhTest::labelTexts(dialog).join('\n');
            if (!labels.contains(QStringLiteral("Generate Movie:")))
                return;
            cancelWhenEncoding.stop();
            shownLabel = labels;
            QVERIFY(!FhTest::saveScreenshot(dialog, QStringLiteral("animation-render-progress")).isEmpty());
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        cancelWhenEncoding.start();
        FhTest::ModalWatcher watcher = renderAllFramesWhenAsked();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        watcher.stop();
        QVERIFY2(clock.elapsed() < 8000, "the encoder ran on after Cancel");
        QVERIFY2(shownLabel.contains(QStringLiteral("Generate Movie:")), qPrintable(shownLabel));
        QVERIFY(!QFileInfo::exists(video));
        // The frames were done before the encoder started and stay.
        for (int n = 0; n < 4; ++n)
            QVERIFY(QFileInfo::exists(frame(n)));
    }

    void transformationInATour_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: the new output's own name
        QTest::addColumn<bool>("written");
        QTest::newRow("new-output-writes-one-image-per-node") << QString() << true;
        QTest::newRow("a-name-without-n-says-how") << "output/still.png" << false;
    }
    void transformationInATour()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, written);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openProject(QString(), QString(), {QStringLiteral("equirectangular"), QStringLiteral("equirectangular")});
        add(m_dock->transformationAction());
        QCOMPARE(outputs().size(), 1);
        QCOMPARE(outputs().first()->filename(), QStringLiteral("output/pano_$n.png"));
        if (!fileName.isEmpty())
            outputs().first()->setFilename(fileName);
        // As the project window's load queue does.
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // The progress panel shows a failure in a box of its own.
        QStringList boxTexts;
        FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
            boxTexts = FhTest::labelTexts(modal);
            FhTest::clickButton(modal, QStringLiteral("OK"));
        });
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        watcher.stop();
        QStringList files;
        for (QDirIterator it(path(QStringLiteral("tour")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        const QStringList images = QDir(path(QStringLiteral("tour/output"))).entryList({QStringLiteral("*.png")});
        const QString said = (boxTexts + askedTexts()).join('\n');
        QVERIFY2(!images.isEmpty() == written, qPrintable(files.join('\n') + '\n' + said));
        const QString how = QStringLiteral("The tour has no image of its own to transform: put $n in the file name "
                                           "(as in pano_$n.png) to write one image per node.");
        QVERIFY2(said.contains(how) == !written, qPrintable(said));
    }

    // What a window export collected reaches the author in one box with the
    // writers' reasons, not a bare error code, nothing at all, or a box per
    // file: here each output's folder is a file, as on a full disk nothing fits.
    void exportFailuresInOneBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("web-output") << "web";
        QTest::newRow("transformation") << "transformation";
        // The tour itself can be written; the package's folder cannot.
        QTest::newRow("package") << "package";
    }
    void exportFailuresInOneBox()
    {
        QFETCH(QString, kind);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString outputs = kind == "transformation"
                                    ? QStringLiteral("<thumb><filename>blocked/still.png</filename></thumb>")
                                    : QStringLiteral("<htmlcss><filename>%1/pano.xml</filename></htmlcss>")
                                          .arg(kind == "web" ? QStringLiteral("blocked") : QStringLiteral("web"));
        openProject(outputs);
        QFile blocker(path(QStringLiteral("tour/blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        project()->setActiveOutput(this->outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        const QString package = path(QStringLiteral("tour/blocked/tour.fhpkg"));
        if (kind == "package") {
            QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
            FhLibrarySettings::apply();
            FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
                if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                    dialog->selectFile(package);
                    static_cast<QDialog *>(dialog)->accept();
                } else {
                    modal->close();
                }
            });
            QTest::mouseClick(m_dock->packageButton(), Qt::LeftButton);
            QVERIFY(watcher.fired());
        } else {
            QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        }
        const QStringList said = askedTexts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(path(QStringLiteral("tour/blocked"))), qPrintable(said.first()));
        QVERIFY(!QFileInfo::exists(package));
        // The box the window shows for it, over the dock.
        QMessageBox box(QMessageBox::Warning, m_asked.last().title, m_asked.last().text, QMessageBox::Ok,
                        m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-failed-") + kind).isEmpty());
    }

    // A skin that could not be read came in the window as "2 errors
    // occurred during build." over a line with the writer's code and the
    // sentence: one fault, told once.
    void refusedSkinIsOneLineInTheBox()
    {
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString skinFile = path(QStringLiteral("moved/design.fhsk"));
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QVERIFY(!static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().text,
                 QStringLiteral("1 errors occurred during build.\n\n") + SkinFileTexts::missing(skinFile));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QMessageBox box(QMessageBox::Warning, m_asked.first().title, m_asked.first().text, QMessageBox::Ok,
                        m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-missing-skin")).isEmpty());
    }

    // A skin from a newer version, with an element of a kind this one does
    // not know: Generate keeps the output with the elements inside it and
    // says the notice once, as a warning of its own; beside real failures it
    // joins their one box. Only the failures make the build incomplete.
    void unknownSkinKindIsSaidOnceInTheBox_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("notice-alone-keeps-the-output") << false;
        QTest::newRow("notice-joins-the-error-box") << true;
    }
    void unknownSkinKindIsSaidOnceInTheBox()
    {
        QFETCH(bool, blocked);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        const QString skinFile = path(QStringLiteral("newer.fhsk"));
        QCOMPARE(SkinTest::writeSkinOfAnUnknownKind(skinFile), 0);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename><skinfile>%1</skinfile>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>")
                        .arg(skinFile));
        if (blocked) {
            QFile blocker(path(QStringLiteral("tour/web")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        // As the project window asks the dock, which tells whether the build is whole.
        const bool complete = static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput();
        const QString notice = SkinFileTexts::unknownKinds(skinFile, {QStringLiteral("hologram")});
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().icon, FhAsker::Warning);
        const QString said = m_asked.first().text;
        QCOMPARE(said.count(notice), 1);
        QCOMPARE(complete, !blocked);
        if (blocked) {
            // The failures under their summary first, the notice after them.
            QVERIFY2(said.contains(QStringLiteral(" errors occurred during build.")), qPrintable(said));
            QVERIFY2(said.contains(path(QStringLiteral("tour/web"))), qPrintable(said));
            QVERIFY2(said.endsWith(notice), qPrintable(said));
            return;
        }
        QCOMPARE(said, notice);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/index.html"))));
        const QByteArray script = readFile(QStringLiteral("tour/web/skin.js"));
        QVERIFY(script.contains("holo"));
        QVERIFY(script.contains("inner label"));
    }

    // A photo a pixel short of 2:1 is a cylinder by the exact rule; Generate
    // keeps the output and says, as the console does, which projection was
    // chosen and why, once, as a warning of its own.
    void nearlyTwoToOneIsSaidOnGenerate_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("said"); // empty: nothing
        const QString text = QStringLiteral("is %1 x %2 pixels, not exactly 2:1: it is shown as a cylinder, not as a "
                                            "full sphere (at 512 x 256 pixels it would be one)");
        QTest::newRow("a-row-short") << QSize(512, 255) << text.arg(512).arg(255);
        QTest::newRow("a-column-short") << QSize(511, 256) << text.arg(511).arg(256);
        QTest::newRow("exactly-2-to-1") << QSize(512, 256) << QString();
    }
    void nearlyTwoToOneIsSaidOnGenerate()
    {
        QFETCH(QSize, size);
        QFETCH(QString, said);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"), QString(),
                    {QStringLiteral("auto")});
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(path(QStringLiteral("tour/pano.png"))));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        m_asked.clear();
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        if (said.isEmpty()) {
            QVERIFY2(m_asked.isEmpty(), qPrintable(askedTexts().join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().icon, FhAsker::Warning);
        const QString text = m_asked.first().text;
        QVERIFY2(text.contains(said) && text.contains(QStringLiteral("pano.png")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("not exactly 2:1")), 1);
        QMessageBox box(QMessageBox::Warning, m_asked.first().title, text, QMessageBox::Ok, m_window.get());
        box.show();
        QVERIFY(!FhTest::saveScreenshot(&box, QStringLiteral("output-dock-nearly-2-to-1")).isEmpty());
    }

    // A photo swapped for another of the same size and the same file time:
    // the second Generate tiles the new photo, not the picture still held.
    void swappedPhotoOfTheSameSizeAndTimeIsTiledAgain()
    {
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        const QString photo = path(QStringLiteral("tour/pano.png"));
        auto save = [&](const QColor &colour) {
            QImage image(512, 256, QImage::Format_RGB32);
            image.fill(colour);
            // Stored without compression: every colour gives the same byte size.
            return image.save(photo, "PNG", 100);
        };
        QVERIFY(save(Qt::darkCyan));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        auto tileColours = [&]() {
            QList<QRgb> colours;
            QDirIterator it(path(QStringLiteral("tour/web")), {QStringLiteral("*.jpg"), QStringLiteral("*.png")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (!file.contains(QStringLiteral("tiles")))
                    continue;
                const QImage tile(file);
                if (!tile.isNull())
                    colours.append(tile.pixel(tile.width() / 2, tile.height() / 2));
            }
            return colours;
        };
        const QList<QRgb> first = tileColours();
        QVERIFY(!first.isEmpty());
        const QFileInfo before(photo);
        const qint64 size = before.size();
        const QDateTime time = before.lastModified();
        QVERIFY(save(Qt::red));
        QFile swapped(photo);
        QCOMPARE(swapped.size(), size);
        QVERIFY(swapped.open(QIODevice::ReadWrite));
        QVERIFY(swapped.setFileTime(time, QFileDevice::FileModificationTime));
        swapped.close();
        m_asked.clear();
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        const QList<QRgb> second = tileColours();
        QCOMPARE(second.size(), first.size());
        for (const QRgb colour : second)
            QVERIFY2(qRed(colour) > 200 && qGreen(colour) < 60 && qBlue(colour) < 60,
                     qPrintable(QColor(colour).name()));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-swapped-photo")).isEmpty());
    }
};

QTEST_MAIN(tst_DockWidgetOutput)
#include "tst_dockwidgetoutput.moc"
