#include "fhdockfactory.h"

#include "dlgpanomainwindow.h"
#include "dockwidgetlistview.h"
#include "dockwidgetoverview.h"
#include "dockwidgetproperties.h"
#include "dockwidgettourbrowser.h"
#include "fhpanodockwidget.h"

#include <QCoreApplication>
#include <QMap>

namespace {

FhDockWidget *makeTourBrowser(DlgPanoMainWindow &window)
{
    auto *dock = new DockWidgetTourBrowser(window.controller, &window);
    QObject::connect(dock, &DockWidgetTourBrowser::droppedFile, &window, &DlgPanoMainWindow::loadDroppedFile);
    QObject::connect(dock, &DockWidgetTourBrowser::signalAddPano, &window, &DlgPanoMainWindow::addPanoramas);
    QObject::connect(dock, &DockWidgetTourBrowser::signalAddProject, &window, &DlgPanoMainWindow::addProject);
    return dock;
}

FhDockWidget *makeProperties(DlgPanoMainWindow &window)
{
    auto *dock = new DockWidgetProperties(window.controller, &window);
    if (FhPanoramaViewer *viewer = window.viewer) {
        QObject::connect(viewer, &FhPanoramaViewer::signalUpdateProperties, dock, &DockWidgetProperties::updateValues);
        QObject::connect(viewer, &FhPanoramaViewer::panoramaClicked, dock, &DockWidgetProperties::panoramaClicked);
        QObject::connect(dock, &DockWidgetProperties::signalFollowLink, viewer, &FhPanoramaViewer::followLink);
    }
    QObject::connect(dock, &DockWidgetProperties::signalInputImageChanged, &window,
                     &DlgPanoMainWindow::slotInputImageChanged);
    QObject::connect(dock, &DockWidgetProperties::signalToggleHotspotAnimTracks, &window,
                     &DlgPanoMainWindow::slotToggleHotspotAnimTracks);
    QObject::connect(dock, &DockWidgetProperties::signalMapMeasureMode, &window, &DlgPanoMainWindow::slotMapMeasureMode);
    QObject::connect(dock, &DockWidgetProperties::signalMapGeolocateMode, &window,
                     &DlgPanoMainWindow::slotMapGeolocateMode);
    QObject::connect(dock, &DockWidgetProperties::signalMapLimitsMode, &window, &DlgPanoMainWindow::slotMapLimitsMode);
    QObject::connect(dock, &DockWidgetProperties::signalFlyInView, &window, &DlgPanoMainWindow::setFlyInView);
    return dock;
}

FhDockWidget *makeListView(DlgPanoMainWindow &window)
{
    auto *dock = new DockWidgetListView(window.controller, &window);
    if (FhPanoramaViewer *viewer = window.viewer)
        QObject::connect(dock, &DockWidgetListView::signalFollowLink, viewer, &FhPanoramaViewer::followLink);
    return dock;
}

FhDockWidget *makeOverview(DlgPanoMainWindow &window)
{
    return new DockWidgetOverview(window.controller, &window);
}

QMap<QString, FhDockFactory::Maker> &makers()
{
    // The docks this library builds itself are known from the start.
    static QMap<QString, FhDockFactory::Maker> table{{QStringLiteral("tourbrowser"), &makeTourBrowser},
                                                     {QStringLiteral("properties"), &makeProperties},
                                                     {QStringLiteral("listview"), &makeListView},
                                                     {QStringLiteral("overview"), &makeOverview}};
    return table;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("DlgPanoMainWindow", text);
}

} // namespace

QList<FhDockKind> FhDockFactory::kinds()
{
    return {
        {QStringLiteral("properties"), tr("Properties"), QStringLiteral(":/images/Toolbar_Properties.png"),
         Qt::LeftDockWidgetArea, true, QStringLiteral("Main_Properties")},
        {QStringLiteral("tourbrowser"), tr("Tour Browser"), QStringLiteral(":/images/Toolbar_TourBrowser.png"),
         Qt::BottomDockWidgetArea, true, QStringLiteral("Main_TourBrowser")},
        {QStringLiteral("floorplan"), tr("Tour Map"), QStringLiteral(":/images/Toolbar_TourMap.png"),
         Qt::RightDockWidgetArea, false, QStringLiteral("Main_TourMap")},
        {QStringLiteral("history"), tr("History"), QStringLiteral(":/images/Toolbar_History.png"),
         Qt::LeftDockWidgetArea, false, QStringLiteral("Main_History")},
        {QStringLiteral("overview"), tr("Overview"), QStringLiteral(":/images/Toolbar_Overview.png"),
         Qt::LeftDockWidgetArea, true, QStringLiteral("Main_Overview")},
        {QStringLiteral("batchprocessing"), tr("Batch Processing"), QString(), Qt::LeftDockWidgetArea, false,
         QString()},
        {QStringLiteral("output"), tr("Output"), QStringLiteral(":/images/Toolbar_Output.png"),
         Qt::RightDockWidgetArea, true, QStringLiteral("Main_Output")},
        {QStringLiteral("listview"), tr("List View"), QStringLiteral(":/images/Toolbar_Listview.png"),
         Qt::RightDockWidgetArea, true, QStringLiteral("Main_ListView")},
        {QStringLiteral("streetview"), tr("Google Street View"), QStringLiteral(":/images/Toolbar_Streetview.png"),
         Qt::RightDockWidgetArea, false, QStringLiteral("Main_StreetView")},
        {QStringLiteral("animation"), tr("Animation"), QStringLiteral(":/images/Toolbar_Animation.png"),
         Qt::BottomDockWidgetArea, false, QStringLiteral("Main_Animation")},
    };
}

FhDockKind FhDockFactory::kind(const QString &name)
{
    for (const FhDockKind &k : kinds())
        if (k.name == name)
            return k;
    return {};
}

QStringList FhDockFactory::startOrder()
{
    return {QStringLiteral("properties"), QStringLiteral("tourbrowser"), QStringLiteral("floorplan"),
            QStringLiteral("history"),    QStringLiteral("overview"),    QStringLiteral("output"),
            QStringLiteral("streetview"), QStringLiteral("listview"),    QStringLiteral("animation")};
}

QStringList FhDockFactory::saveOrder()
{
    return {QStringLiteral("tourbrowser"), QStringLiteral("properties"), QStringLiteral("history"),
            QStringLiteral("floorplan"),   QStringLiteral("overview"),   QStringLiteral("batchprocessing"),
            QStringLiteral("output"),      QStringLiteral("streetview"), QStringLiteral("listview"),
            QStringLiteral("animation")};
}

void FhDockFactory::registerMaker(const QString &name, Maker maker)
{
    makers().insert(name, std::move(maker));
}

FhDockWidget *FhDockFactory::create(const QString &name, DlgPanoMainWindow &window)
{
    const FhDockKind k = kind(name);
    if (k.name.isEmpty())
        return nullptr;
    FhDockWidget *dock = nullptr;
    if (const Maker maker = makers().value(name))
        dock = maker(window);
    if (!dock)
        dock = new FhPanoDockWidget(window.controller, k.title, k.iconPath, &window);
    dock->setObjectName(name);
    return dock;
}

QString FhDockFactory::areaName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return QStringLiteral("left");
    case Qt::RightDockWidgetArea: return QStringLiteral("right");
    case Qt::TopDockWidgetArea: return QStringLiteral("top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("bottom");
    default: return QString();
    }
}

Qt::DockWidgetArea FhDockFactory::areaFromName(const QString &name)
{
    if (name == QLatin1String("top"))
        return Qt::TopDockWidgetArea;
    if (name == QLatin1String("left"))
        return Qt::LeftDockWidgetArea;
    if (name == QLatin1String("right"))
        return Qt::RightDockWidgetArea;
    if (name == QLatin1String("bottom"))
        return Qt::BottomDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

bool FhDockFactory::hasMaker(const QString &name)
{
    return bool(makers().value(name));
}
