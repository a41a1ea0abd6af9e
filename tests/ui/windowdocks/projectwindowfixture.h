#pragma once
// What the tests of whole project windows on saved tours share: boxes
// answered with their defaults through the asker and kept, project file
// dialogs answered from a queue, small photos written, stored XML read back,
// and a saved tour of two photos with one web output reopened in a shown
// window. Settings, home and temporary folder are the test process's own.

#include "dialogskin2.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "fhasker.h"
#include "fhbuiltincontent.h"
#include "fhelementedits.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhprojectfiledialog.h"
#include "fhpropertycodes.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hotspotpropertieswidget.h"
#include "outputpanels.h"
#include "propertypanels.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QPointer>
#include <QTest>

namespace ProjectWindowFixture {

inline QList<FhAsker::Request> &asked()
{
    static QList<FhAsker::Request> requests;
    return requests;
}

inline FhAsker::Button answer(const FhAsker::Request &request)
{
    asked() << request;
    return FhAsker::defaultAnswer(request);
}

inline QStringList askedTexts()
{
    QStringList texts;
    for (const FhAsker::Request &r : std::as_const(asked()))
        texts << r.text;
    return texts;
}

inline QStringList &saveAnswers()
{
    static QStringList answers;
    return answers;
}

inline QString answerSave(const FhProjectFileDialog::Request &)
{
    return saveAnswers().isEmpty() ? QString() : saveAnswers().takeFirst();
}

// Both seams answered by the fixture; call before the first window.
inline void installAnswers()
{
    FhAsker::setHandler(&answer);
    FhProjectFileDialog::setHandler(&answerSave);
}

inline bool writeImage(const QString &path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

// The text of the first element of this tag in a stored project file.
inline QString storedText(const QString &projectFile, const QString &tag)
{
    QFile file(projectFile);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("<unreadable>");
    return document.elementsByTagName(tag).item(0).toElement().text();
}

inline DockWidgetOutput *outputDock(DlgPanoMainWindow *w)
{
    return qobject_cast<DockWidgetOutput *>(w->dock(QStringLiteral("output")));
}

inline QList<HlvConfigPanoramaOutputItem *> outputs(DlgPanoMainWindow *w)
{
    return w->project()->masterNode()->config()->output()->items();
}

// The first web output's skin set as the Output dock sets it: one undoable
// step. False when the output did not take it.
inline bool setOutputSkin(DlgPanoMainWindow *w, const QString &skin)
{
    auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).value(0));
    if (!web)
        return false;
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(web->element().cloneNode(true));
    copy->setSkinFile(skin);
    w->dockController()->elementEdits().slotModifyOutput(web, copy, OutputSkinFile,
                                                         QStringLiteral("Modify Web Output"));
    auto *now = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).value(0));
    return now && now->skinFile() == skin;
}

// A new link hotspot on the first node, selected: the hotspot panel the
// Properties dock shows for it (null when it shows none).
inline HotspotPropertiesWidget *showNewHotspot(DlgPanoMainWindow *w)
{
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkUrl);
    w->dockController()->slotCreatePanoramaElement(w->project()->nodeAt(0), QStringLiteral("Add"), hotspot, false);
    w->project()->setActivePanoramaElement(hotspot, true);
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    return properties ? qobject_cast<HotspotPropertiesWidget *>(properties->panel(PropertiesPanelHotspot)) : nullptr;
}

// Runs the test object in a private program home with the application
// object, its tables, the skin editor, the Output dock and the property and
// output panels set up as window mode sets them up, and the built-in skins
// installed as a first start installs them.
template <class Test>
int runInWindowMode(const char *name, int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome(name);
    if (home.isEmpty())
        return 2;
    installAnswers();
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        copyBuiltinSkins(false, false);
        skinVocabularyTables();
        initEnumTables();
        DialogSkin2::installFactory();
        DialogSkin2::setShortcutRegistry(&app.shortcuts());
        DockWidgetOutput::registerDock({});
        registerPropertyPanels(&DockWidgetProperties::registerPanel);
        registerOutputPanels(&DockWidgetProperties::registerPanel);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        Test test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

// Makes and keeps the windows of one test; deletes them at its end.
class Windows
{
public:
    ~Windows() { clear(); }
    DlgPanoMainWindow *make()
    {
        auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
        m_windows << w;
        return w;
    }
    void clear()
    {
        for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
            delete w.data();
        m_windows.clear();
    }

    // A saved tour of two nodes (pics/room1.jpg, pics/room2.jpg) in the
    // folder with one web output, reopened in a fresh window shown on screen.
    DlgPanoMainWindow *openTourWithOutput(const QString &folder)
    {
        if (!writeImage(folder + "/pics/room1.jpg", Qt::red) || !writeImage(folder + "/pics/room2.jpg", Qt::blue))
            return nullptr;
        DlgPanoMainWindow *maker = make();
        maker->loadDroppedFile({folder + "/pics/room1.jpg", folder + "/pics/room2.jpg"});
        const QString file = folder + "/tour.hlvr";
        saveAnswers() << file;
        if (maker->saveAsFile() != 0)
            return nullptr;
        DockWidgetOutput *dock = outputDock(maker);
        if (!dock)
            return nullptr;
        dock->webAction()->trigger();
        if (!maker->saveFile())
            return nullptr;
        delete maker;
        DlgPanoMainWindow *w = make();
        if (w->openProjectFile(file) != 0)
            return nullptr;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }

private:
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

} // namespace ProjectWindowFixture
