#pragma once
// FhDockFactory: the one place the project window asks for its docks. Each
// kind has a fixed short name that keys its settings ("dockwidgets/%1/...")
// and saved arrangements, a title, an icon, a default area and whether it
// opens on a fresh start. The kinds are one table here; each dock gives its
// maker by its kind's name. Kinds nobody registered a maker for yet open as
// empty project docks with their title and name, so their settings and
// places already work.

#include <QList>
#include <QString>
#include <functional>

class FhDockContext;
class FhDockWidget;

struct FhDockKind
{
    QString name;     // "properties", "tourbrowser", ...
    QString title;    // registered untranslated; kinds() gives it translated
    QString iconPath;
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    bool visibleByDefault = false;
    QString toggleKey; // the window's action key of its toggle; empty for none
};

class FhDockFactory
{
public:
    using Maker = std::function<FhDockWidget *(FhDockContext &context)>;

    // The ten kinds in the window's creation order of its members.
    static QList<FhDockKind> kinds();
    static FhDockKind kind(const QString &name);
    // Names of the docks the constructor opens, in that order (no batch dock).
    static QStringList startOrder();
    // Names in the order their state is saved at close.
    static QStringList saveOrder();

    // A dock gives how its kind is made; a null maker takes the kind back to
    // the empty stand-in. A name that is no kind is refused (false).
    static bool registerDock(const QString &name, Maker maker);
    // A registered maker makes its kind's connections itself.
    static bool hasMaker(const QString &name);
    // The registered maker's dock, else an empty project dock; its object
    // name is the kind's name. The context's window is its parent.
    static FhDockWidget *create(const QString &name, FhDockContext &context);

    static QString areaName(Qt::DockWidgetArea area);
    static Qt::DockWidgetArea areaFromName(const QString &name);
};
