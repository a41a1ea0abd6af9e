#pragma once
// The built-in skins, VR skins, skin components, HTML templates and script
// libraries travel inside the program as resources; these functions keep the
// user's copies of them in step with the program version. The version whose
// content was last installed is kept in "install/version".

#include <QString>
#include <QStringList>

namespace FhBuiltinContent {
inline constexpr char skinsResource[] = ":/resources/skins";
inline constexpr char vrSkinsResource[] = ":/resources/vrskins";
inline constexpr char componentsResource[] = ":/resources/skincomponents";
inline constexpr char templatesResource[] = ":/resources/Halvora/HtmlTemplates";
inline constexpr char librariesResource[] = ":/resources/3rdparty";
inline constexpr char librariesFolder[] = "3rdparty";
// Said once while a run waits for another run's install (translated in the
// context "FhBuiltinContent").
inline constexpr char installWaitText[] = "Waiting for another run to install the built-in content in '%1'";
// Said when the home could not take every file of the built-in content.
inline constexpr char homeFullText[] =
    "The home's data folder '%1' cannot hold the built-in content: '%2' could not be written (%3)%4; the program's own "
    "copy is read instead";
inline constexpr char moreNotWrittenText[] = ", nor %1 more files";
// The folder of the built-in components inside the skin components folder.
inline QString componentsFolder()
{
    return QStringLiteral("Built-in_%1").arg(QStringLiteral("Halvora7"));
}
} // namespace FhBuiltinContent

// Copies the built-in skins (vr: VR skins) into the user's folder of that
// kind. Without updateResources only a missing folder or one without plain
// files gets them; returns whether the copy ran.
bool copyBuiltinSkins(bool updateResources, bool vr);

// Copies the script libraries (document viewer, maps, animations) into the
// template folder, where the writer takes those a skin needs. Without
// updateResources only a missing or empty folder gets them; returns whether
// the copy ran.
bool copyBuiltinLibraries(bool updateResources);

// What one installation did.
struct FhInstallReport
{
    bool versionChanged = false;
    bool skinsCopied = false;
    bool vrSkinsCopied = false;
    bool componentsCopied = false;
    bool templatesCopied = false;
    // Some content could not be installed (no writable home, a home that
    // filled): the program's own copy is read instead.
    bool readFromProgram = false;
    // A stop of the run came before the install was done.
    bool stopped = false;
    // The files that could not be written, and the system's reason for the first.
    QStringList notCopied;
    QString firstReason;
    // What is said of them when the home filled (its disk or its quota), or
    // an empty text: a home this user may not write is read past silently.
    QString sentence() const;
};

// Installs the built-in content that is missing or, when "install/version"
// differs from buildRevision, all of it (only files the update made newer).
// "install/version" is set once the templates were copied. One run at a
// time installs; runs that start meanwhile wait for it and find the
// content there. What cannot be installed is read from the program.
FhInstallReport installBuiltinContent(const QString &buildRevision);
