#pragma once
// What the application object needs of a project window to route the files
// the desktop hands it (a file dropped on the program's icon, "Open with"):
// the window widget, its project controller, whether its project is still
// untouched, and opening a file in it by the file's type. The project window
// implements it; the application keeps the windows in its window list.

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
