#pragma once
// Shared set-up of the Output dock tests: the real dock in a main window over a
// real controller and a saved tiny project, and the stand-ins they answer with.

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
#include "fhtilecache.h"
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
inline void addTextElement(const QSharedPointer<SkinModel2> &skin, const QString &id)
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
class DockWidgetOutputTest : public QObject
{
protected:
    // The set-up and clean-up every part of the suite runs alike.
    void setUpSuite()
    {
        initEnumTables();
        FhNodeImageBackend::install();
        m_settings = std::make_unique<FhTest::IsolatedSettings>();
    }

    void setUpTest()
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

    void tearDownTest()
    {
        m_window.reset();
        m_dock = nullptr;
        m_controller.reset();
        FhAsker::setHandler({});
        DockWidgetOutput::setPublishStarter({});
        DockWidgetOutput::setWebServerProvider({});
        DockWidgetOutput::setCloudApiProvider({});
    }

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

    // The files below a folder by their relative path, with their bytes; the
    // run's hold on an output folder is no file of the output.
    static QMap<QString, QByteArray> filesBelow(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        const QDir root(folder);
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (QFileInfo(f).fileName() == QLatin1String(FhWriteJournal::lockName))
                continue;
            if (f.open(QIODevice::ReadOnly))
                files.insert(root.relativeFilePath(f.fileName()), f.readAll());
        }
        return files;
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
};
