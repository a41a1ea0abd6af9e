#pragma once
// What the application object needs of a project window to route the files
// the desktop hands it (a file dropped on the program's icon, "Open with"):
// the window widget, its project controller, whether its project is still
// untouched, and opening a file in it by the file's type. A real project
// window answers through FhMainWindowHandle; the application keeps the
// handles in its window list.

#include <QString>

class FhPanoProjectController;
class QWidget;

class FhProjectWindowHandle
{
public:
    virtual ~FhProjectWindowHandle() = default;
    virtual QWidget *windowWidget() = 0;
    virtual FhPanoProjectController *projectController() = 0;
    virtual bool isUntouched() const = 0;
    // substitute: a name to give the opened project, empty for none.
    virtual void openFileByType(const QString &fileName, const QString &substitute) = 0;
};
