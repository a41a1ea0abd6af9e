// Names written as read: every file field of the window that stores a name
// (the background sound, a video, a floor plan, a patch), given a file as the
// user gives one (picked with the field's button), in a saved project with the file
// beside it (stored relative), far from it (stored absolute) and in a project
// not yet saved. The name stored separates its folders with '/', resolves to
// the file, and the tour's configuration builds with the file copied in.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "bgsoundpropertieswidget.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhaudiofilelabeledit.h"
#include "fhfiledialogs.h"
#include "fhhtmlpanorama.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "mappropertieswidget.h"
#include "mediapropertieswidget.h"
#include "patchpropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

using namespace DockFixture;

// The file chooser's answers, as the window's services give them.
struct FileAnswers : FhApplicationServices
{
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    // Ignores the request and answers with next at once, so no dialog opens. The same answer is
    // given again until next is changed.
    bool chooseFile(const FhFileDialogRequest &, QString &answer) override
    {
        answer = next;
        return true;
    }
    QString next;
};

// The user picks the file with the field's open button, and answers any
// question (a patch's position data) with its default.
void chooseFile(FhFileLabelEdit *field, FileAnswers &answers, const QString &path)
{
    // Has to be set before the click, as the chooser may be asked while mouseClick() is still
    // running.
    answers.next = path;
    QTest::mouseClick(field->openButton, Qt::LeftButton);
    // Lets work queued by the choice run before the caller reads the stored name.
    QCoreApplication::processEvents();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile creates no folders, so they are made first. The result is true only if every byte was
    // taken, and the file is closed when the function returns.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// One case runs over every pair of field and place. Each run writes a file, loads a tour that has
// the field, picks the file through the panel and then follows the stored name into a build.
class TstFileFieldNames : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_settings.clear();
        // Installed before any panel exists, because the open buttons ask these services. m_files
        // is a member and so outlives the panels of a case.
        FhApplicationServices::setInstance(&m_files);
        // Questions get their default answer, so no box waits for a user.
        FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
        // Fills the dock's table of panels, which has to happen before a dock is built and asked
        // for one.
        registerPropertyPanels(&DockWidgetProperties::registerPanel);
    }
    void cleanup()
    {
        // The registrations and the services pointer are shared by the whole process. Qt Test
        // calls cleanup() after a failed case too, so neither leaks into the next one.
        DockFixture::forgetPropertyPanels();
        FhApplicationServices::setInstance(nullptr);
    }

    void storedNameResolvesAndBuilds_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("place");
        // Four fields times three places make twelve rows with tags such as video-absolute; the
        // tag later names the screenshot.
        for (const char *field : {"background-sound", "video", "floor-plan", "patch"})
            for (const char *place : {"relative", "absolute", "unsaved"})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(field), QLatin1String(place))))
                    << QString::fromLatin1(field) << QString::fromLatin1(place);
    }

    void storedNameResolvesAndBuilds()
    {
        QFETCH(QString, field);
        QFETCH(QString, place);
        // The project lies in shoot/tours and the near file in shoot/assets, so the way between
        // them is ../assets/. Both folders vanish with their contents at the end of the row.
        QTemporaryDir shoot;
        QTemporaryDir elsewhere;
        const QString projectFile = shoot.filePath(QStringLiteral("tours/tour.hlvr"));
        QDir().mkpath(QFileInfo(projectFile).absolutePath());
        // The two picture fields get a real image, the sound and the video a few bytes, as only
        // the name matters there.
        const bool picture = field == QLatin1String("floor-plan") || field == QLatin1String("patch");
        const QString name = picture ? QStringLiteral("plan.png") : QStringLiteral("music.mp3");
        // The unsaved row uses the same place as the relative one, so the missing project name
        // alone makes the difference between them.
        const QString file = (place == QLatin1String("absolute") ? elsewhere.path() + QStringLiteral("/srv/shoot/assets/")
                                                                 : shoot.filePath(QStringLiteral("assets/")))
                             + name;
        if (picture) {
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QDir().mkpath(QFileInfo(file).absolutePath());
            // The .png suffix selects the format. QImage creates no folders, hence the mkpath()
            // before it.
            QVERIFY(image.save(file));
        } else {
            QVERIFY(writeFile(file, QByteArrayLiteral("ID3 sound")));
        }

        Tour tour;
        // Only the video and the patch need an element in n1. The floor plan is put into the
        // master part instead, and the sound starts with nothing.
        const QString n1 = node(QStringLiteral("n1"),
                                field == QLatin1String("video") ? sounds({media(QStringLiteral("v1"), QStringLiteral("video"))})
                                : field == QLatin1String("patch") ? patches({patch(20)})
                                                                  : QString());
        const QString master = field == QLatin1String("floor-plan")
                                   ? QStringLiteral("<floorplans><floorplan><id>plan1</id><type>file</type>"
                                                    "<floorplantitle>Plan</floorplantitle></floorplan></floorplans>")
                                   : QString();
        QVERIFY(tour.load(tourXml({n1, node(QStringLiteral("n2"))}, master)));
        // Gives the project the folder that names are made relative to; it has to be known before
        // the file is picked.
        if (place != QLatin1String("unsaved"))
            tour.project()->setFileName(projectFile);
        tour.project()->setCurrentNodeById(QStringLiteral("n1"));
        auto *dock = new DockWidgetProperties(tour.controller, &tour.window);
        tour.window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        tour.window.resize(520, 900);
        tour.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tour.window));

        QString stored;
        std::unique_ptr<BgSoundPropertiesWidget> soundPanel;
        if (field == QLatin1String("background-sound")) {
            // This panel is made directly and not taken from the dock, so the first updateValues()
            // has to be called here.
            soundPanel = std::make_unique<BgSoundPropertiesWidget>(tour.controller, false, nullptr);
            soundPanel->updateValues();
            soundPanel->show();
            chooseFile(soundPanel->soundFile(), m_files, file);
            FhPanoramaElementPinnedMedia *sound = tour.project()->currentNode()->backgroundSoundElement();
            // The tour was loaded without a sound, so the element has to be there after the
            // choice.
            QVERIFY(sound);
            stored = sound->filename();
        } else if (field == QLatin1String("video")) {
            FhPanoramaElement *e = tour.element(QStringLiteral("n1"), 0);
            // The panel edits the active element, so the element is made active before the panel
            // is fetched.
            tour.project()->setActivePanoramaElement(e, true);
            auto *panel = qobject_cast<MediaPropertiesWidget *>(dock->panel(PropertiesPanelMedia));
            QVERIFY(panel);
            chooseFile(panel->fileEdit(), m_files, file);
            // Looked up again and not read through e, so the check does not rely on e surviving
            // the edit. The cast holds because element 0 of n1 is the video built above.
            stored = static_cast<FhPanoramaElementPinnedMedia *>(tour.element(QStringLiteral("n1"), 0))->filename();
        } else if (field == QLatin1String("patch")) {
            tour.project()->setActivePanoramaElement(tour.element(QStringLiteral("n1"), 0), true);
            auto *panel = qobject_cast<PatchPropertiesWidget *>(dock->panel(PropertiesPanelPatch));
            QVERIFY(panel);
            chooseFile(panel->fileEdit(), m_files, file);
            stored = static_cast<FhPanoramaElementPatch *>(tour.element(QStringLiteral("n1"), 0))->filename();
        } else {
            // The id is the one in the floor plan XML above.
            tour.project()->setActiveMap(QStringLiteral("plan1"), true);
            auto *panel = qobject_cast<MapPropertiesWidget *>(dock->panel(PropertiesPanelMap));
            QVERIFY(panel && panel->activeMap());
            chooseFile(panel->fileEdit(), m_files, file);
            stored = panel->activeMap()->floorplanFileName();
        }
        FhTest::saveScreenshot(&tour.window, QStringLiteral("filefield-%1").arg(QLatin1String(QTest::currentDataTag())));
        // Checked first, since Qt counts an empty path as relative and the cause would be harder
        // to see.
        QVERIFY2(!stored.isEmpty(), "the field stored no name");
        QVERIFY2(!stored.contains(QLatin1Char('\\')), qPrintable(stored));
        QCOMPARE(QDir::isRelativePath(stored), place == QLatin1String("relative"));
        // Both sides are made absolute, so only the file meant is compared, not the way it is
        // written.
        QCOMPARE(QFileInfo(tour.project()->expandFilename(stored, true)).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
        // It reads back so from the saved file, and the tour builds with it.
        if (place != QLatin1String("unsaved"))
            QCOMPARE(tour.project()->save(projectFile, FhProgressSPtr()), 0);
        QDomDocument outputDocument;
        // The output needs no more than a target name; it lies in out/ below the temporary folder,
        // away from the project and its file.
        outputDocument.setContent(QStringLiteral("<output><filename>%1/out/pano.xml</filename></output>").arg(shoot.path()));
        HlvConfigPanoramaOutputHtmlCss output(outputDocument.documentElement());
        QVariantMap variables;
        FhHtmlPanorama writer(tour.project(), &output, &variables);
        writer.write(FhProgressSPtr());
        // Only errors that mention the file fail the row; other complaints about so bare a tour
        // are not judged.
        for (const QString &error : writer.errors())
            QVERIFY2(!error.contains(name), qPrintable(error));
        // Removes the dock while the tour and its controller still exist. If a check returned
        // early, the window deletes it as its child.
        delete dock;
    }

private:
    FhTest::IsolatedSettings m_settings;
    FileAnswers m_files;
};

QTEST_MAIN(TstFileFieldNames)
#include "tst_filefieldnames.moc"
