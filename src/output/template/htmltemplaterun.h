#pragma once
// HtmlTemplateRun: the HTML page step of an HTML5 output. Loads the chosen
// template, runs its output script with the build's variables and stored
// form values, and then either writes the page and its files beside the
// page (page mode) or, when the script asked for one, packs the page and its
// files into one ZIP file (package mode, HtmlTemplatePackage).
//
// Templates are shared files: every file entry must stay where the program
// allows it. Targets are relative names without ".." that stay inside the
// page's folder, also through symbolic links; sources must lie in the
// template folders, the output folders, or be a file the user named in the
// form. Nothing outside the page's folder is deleted or written. Errors go
// into the result's list; a script error also goes to FhAsker as the
// "Template Error" warning, so console mode never waits for a box.

#include "fhprogress.h"
#include "htmltemplate.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class FhFileRegistry;
class FhProject;

struct HtmlTemplateRunRequest
{
    QString templateFile;          // the ".fht" to run (see htmlTemplateFile)
    QString templateFolder;        // relative sources resolve here: the "html5" folder
    QString templateRoot;          // the whole template folder; empty: templateFolder
    QString pageFilePath;          // absolute path of the page
    QString packageFilePath;       // where a package goes; empty: the page path
    QVariantMap variables;         // the writer's template variables
    QVariantMap storedValues;      // the output's stored form values, merged over the variables
    QStringList outputFolders;     // further folders the build wrote (the player configuration's)
    QSharedPointer<FhProject> project;
    QObject *config = nullptr;     // the master node's view
    QObject *output = nullptr;     // the output item's view
    FhFileRegistry *registry = nullptr; // null: the output item's own registry
    FhProgressSPtr progress;       // package writing; may be null
    int timeoutMs = HtmlTemplateDefaultTimeoutMs;
};

// One entry of a package, in order; the page comes first when it is named.
struct HtmlTemplatePackageEntry
{
    QString name;       // checked entry name (relative, no "..")
    QString sourcePath; // checked absolute file to read, or empty
    QByteArray data;    // the bytes when sourcePath is empty
};

struct HtmlTemplateRunResult
{
    int code = 0;
    QStringList errors;
    QStringList messages;       // texts the script showed with alert()
    bool package = false;       // the script asked for a package
    QString packageFilePath;
    QList<HtmlTemplatePackageEntry> packageEntries; // what went into the package
    QStringList writtenFiles;   // page mode: the page and every entry, as registered
    int failedLine = 0;         // the template's line its script stopped at; 0: none or not known
};

class HtmlTemplateRun
{
public:
    enum Code {
        Ok = 0,
        ProjectGone = 1,
        PageNotWritable = 22,
        ScriptFailed = 23,
        TemplateMissing = 24,
        FileRefused = 25,
        FileNotWritten = 26,
        PackageNotWritten = 27,
        Canceled = 28,
    };

    static HtmlTemplateRunResult run(const HtmlTemplateRunRequest &request);

    // Whether name is a relative path without ".." parts, as file targets
    // and package entries must be.
    static bool isSafeRelativeName(const QString &name);
};
