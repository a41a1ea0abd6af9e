/*
 * Joins one fixed table of dock kinds with a map of makers that is filled at run time.
 * registerDock checks a name against the table and stores the maker; create looks up the same
 * name, calls the maker with the window's context, and falls back to an empty FhPanoDockWidget.
 * The name ties the parts together: table, maker map, start and save orders, and the finished
 * widget's object name. A maker has to be registered before create runs for its kind, as a dock
 * already built is not replaced.
 */
#include "fhdockfactory.h"

#include "fhdockcontext.h"
#include "fhpanodockwidget.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMap>

#include <algorithm>

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation still finds a ready map.
QMap<QString, FhDockFactory::Maker> &registered()
{
    static QMap<QString, FhDockFactory::Maker> table;
    return table;
}

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the English text.
QString tr(const QString &text)
{
    return QCoreApplication::translate("DlgPanoMainWindow", text.toUtf8().constData());
}

// The one table of the program's docks: a dock's library gives only its
// maker, by the kind's name, so a kind is described here alone and a name
// outside the table cannot be registered.
QList<FhDockKind> dockKinds()
{
    // Each row follows the field order of FhDockKind. The titles are only marked for translation
    // here and stay English until kinds() translates them.
    return {
        {QStringLiteral("properties"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Properties")), QStringLiteral(":/images/Toolbar_Properties.png"),
         Qt::LeftDockWidgetArea, true, QStringLiteral("Main_Properties")},
        {QStringLiteral("tourbrowser"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Browser")),
         QStringLiteral(":/images/Toolbar_TourBrowser.png"), Qt::BottomDockWidgetArea, true,
         QStringLiteral("Main_TourBrowser")},
        {QStringLiteral("floorplan"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Tour Map")), QStringLiteral(":/images/Toolbar_TourMap.png"),
         Qt::RightDockWidgetArea, false, QStringLiteral("Main_TourMap")},
        {QStringLiteral("history"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "History")), QStringLiteral(":/images/Toolbar_History.png"),
         Qt::LeftDockWidgetArea, false, QStringLiteral("Main_History")},
        {QStringLiteral("overview"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Overview")), QStringLiteral(":/images/Toolbar_Overview.png"),
         Qt::LeftDockWidgetArea, true, QStringLiteral("Main_Overview")},
        {QStringLiteral("batchprocessing"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Batch Processing")), QString(), Qt::LeftDockWidgetArea,
         false, QStringLiteral("Batch Processing")},
        {QStringLiteral("output"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Output")), QStringLiteral(":/images/Toolbar_Output.png"),
         Qt::RightDockWidgetArea, true, QStringLiteral("Main_Output")},
        {QStringLiteral("listview"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "List View")), QStringLiteral(":/images/Toolbar_Listview.png"),
         Qt::RightDockWidgetArea, true, QStringLiteral("Main_ListView")},
        {QStringLiteral("streetview"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Google Street View")),
         QStringLiteral(":/images/Toolbar_Streetview.png"), Qt::RightDockWidgetArea, false,
         QStringLiteral("Main_StreetView")},
        {QStringLiteral("animation"), QLatin1String(QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Animation")), QStringLiteral(":/images/Toolbar_Animation.png"),
         Qt::BottomDockWidgetArea, false, QStringLiteral("Main_Animation")},
    };
}

} // namespace

QList<FhDockKind> FhDockFactory::kinds()
{
    QList<FhDockKind> all = dockKinds();
    // Done on each call, so a translator installed later takes effect the next time the kinds are
    // asked for.
    for (FhDockKind &k : all)
        k.title = tr(k.title);
    return all;
}

FhDockKind FhDockFactory::kind(const QString &name)
{
    for (const FhDockKind &k : kinds())
        if (k.name == name)
            return k;
    // An unknown name yields a kind whose name is empty, which is what create() tests for.
    return {};
}

QStringList FhDockFactory::startOrder()
{
    return {QStringLiteral("properties"), QStringLiteral("tourbrowser"), QStringLiteral("floorplan"),
            QStringLiteral("history"),    QStringLiteral("overview"),    QStringLiteral("output"),
            QStringLiteral("streetview"), QStringLiteral("listview"),    QStringLiteral("animation")};
}

// A new kind has to be added here by hand as well, as nothing derives this list from the table.
QStringList FhDockFactory::saveOrder()
{
    return {QStringLiteral("tourbrowser"), QStringLiteral("properties"), QStringLiteral("history"),
            QStringLiteral("floorplan"),   QStringLiteral("overview"),   QStringLiteral("batchprocessing"),
            QStringLiteral("output"),      QStringLiteral("streetview"), QStringLiteral("listview"),
            QStringLiteral("animation")};
}

bool FhDockFactory::registerDock(const QString &name, Maker maker)
{
    const QList<FhDockKind> all = dockKinds();
    const bool known = std::any_of(all.cbegin(), all.cend(), [&name](const FhDockKind &k) { return k.name == name; });
    if (!known) {
        qWarning("A dock of the unknown kind \"%s\" is not registered", qPrintable(name));
        return false;
    }
    // insert replaces an earlier maker, so the last registration for a name wins.
    if (maker)
        registered().insert(name, std::move(maker));
    else
        registered().remove(name);
    return true;
}

FhDockWidget *FhDockFactory::create(const QString &name, FhDockContext &context)
{
    const FhDockKind k = kind(name);
    if (k.name.isEmpty())
        return nullptr;
    FhDockWidget *dock = nullptr;
    // value() gives an empty function for a kind without a maker, and that tests false. A maker
    // that returns null also reaches the fallback below.
    if (const Maker maker = registered().value(name))
        dock = maker(context);
    if (!dock)
        dock = new FhPanoDockWidget(context.dockController(), k.title, k.iconPath, context.dockWindow());
    // Set last, so it overrides a name the maker gave: the History dock names itself
    // "dockWidgetHistory" in its constructor and leaves here as "history".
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
    // NoDockWidgetArea ends here as an empty string, which areaFromName turns back into
    // NoDockWidgetArea.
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
    return bool(registered().value(name));
}
