#pragma once
// What the skin controller asks of the editor window that owns it, so that
// the controller itself needs no widgets: the window implements it; without
// a window (output generation, console mode) the controller has none.

#include "skineditortools.h"
#include "skinpropertyselection.h"

#include <QString>
#include <QStringList>

class QObject;

class SkinEditorHost
{
public:
    virtual ~SkinEditorHost() = default;

    // The object that owns the dialogs a slot opens.
    virtual QObject *dialogOwner() = 0;
    // Where file choosers start.
    virtual QString lastFolder() const = 0;
    // The files the user chose; empty when cancelled.
    virtual QStringList chooseFiles(const QString &title, const QString &filter, const QString &folder) = 0;
    // The canvas's display state (0 normal, 1 mouse over, 2 pressed) and tool.
    virtual int displayState() const = 0;
    virtual SkinEditorTools::ElementTool currentTool() const = 0;
    // The property panel's selected table rows; null while there is no panel.
    virtual SkinPropertySelection *propertySelection() { return nullptr; }
    // The property panel's requests the window answers with its own tools:
    // the search for a variable's uses (and its rename), and the component
    // toolbox opened to pick a graphic of a kind (0 image, 1 SVG, 2 Lottie).
    virtual void findVariableUsage(QString varName, bool rename) {}
    virtual void widgetsToolboxPickGraphic(int type) {}
};
