#pragma once
// What the project model and the shared widgets ask of the application
// object, which lives in a library above this one. The window start-up registers it; console mode has
// no application object and leaves it null, which callers test first.

#include <QString>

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

    // Null in console mode. The caller keeps ownership.
    static FhApplicationServices *instance();
    static void setInstance(FhApplicationServices *services);
};
