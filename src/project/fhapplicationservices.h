#pragma once
// What the project model and the shared widgets ask of the application
// object, which lives in a library above this one. The window start-up registers it; console mode has
// no application object and leaves it null, which callers test first.

#include <QString>

class QWidget;

// A file or folder dialog that a shared widget wants to show.
struct FhFileDialogRequest
{
    enum Kind { OpenFile, SaveFile, Folder };
    Kind kind = OpenFile;
    QWidget *parent = nullptr;
    QString caption;
    QString startPath;
    QString filter;       // ";;"-separated; empty for folders
    bool nativeDialog = true; // from "general/nativedialogs"; folders always native
};

class FhApplicationServices
{
public:
    virtual ~FhApplicationServices();

    // The build revision the project file is stamped with.
    virtual QString buildRevision() const = 0;
    // The measuring units setting; 0 metric, anything else miles.
    virtual int units() const = 0;
    // Opens the documentation topic (and anchor, when not empty) in the
    // system browser; nothing when help cannot be served.
    virtual void openHelp(const QString &topic, const QString &anchor);
    // Title bars and tool buttons use 24-pixel icons when true, else 32.
    virtual bool useSmallIcons() const;
    // Answers a file or folder dialog of the shared widgets (answer empty when
    // cancelled) and returns true; false leaves the platform dialog to the widget.
    virtual bool chooseFile(const FhFileDialogRequest &request, QString &answer);
    // Keeps what the panorama viewer found out about OpenGL (vendor, renderer
    // and its feature list) for the about box; nothing by default.
    virtual void setGlInformation(const QString &vendor, const QString &renderer, const QString &features);
    // Shows the first project window in front (after a browser sign-in);
    // nothing by default.
    virtual void bringToFront();

    // Null in console mode. The caller keeps ownership.
    static FhApplicationServices *instance();
    static void setInstance(FhApplicationServices *services);
};
