#pragma once
// File names, setting keys and fixed texts of the HTML template engine, in
// one place so that the runners, the page writer and the callers agree.

#include "fhsettingkeys.h"

#include <QCoreApplication>
#include <QString>

namespace HtmlTemplateNames {
// Template files and folders.
inline const QString pageTemplate = QStringLiteral("normal.fht");
inline const QString packageTemplate = QStringLiteral("fhpkg.fht");
inline const QString templateSuffix = QStringLiteral(".fht");
inline const QString packageTemplateSuffix = QStringLiteral("_fhpkg.fht");
inline const QString html5Folder = QStringLiteral("html5");
inline const QString libraryFolder = QStringLiteral("3rdparty");
// Levels below the application-data folder when no folder is configured.
inline const QString companyFolder = QStringLiteral("FernhollowSoftware");
inline const QString productFolder = QStringLiteral("Halvora7");
inline const QString templatesFolder = QStringLiteral("HtmlTemplates");
// Where the built-in templates live among the program's resources.
inline const QString builtinFolder = QStringLiteral(":/resources/Halvora/HtmlTemplates/html5");

// The setting that names the template folder (named for the templates'
// major version).
inline const QString majorVersion = QStringLiteral("7");
inline QString templateDirKey()
{
    return FhSettingKeys::general::html_dir7.name;
}

// Script globals.
inline constexpr char formGlobal[] = "form";
inline constexpr char documentGlobal[] = "document";
inline constexpr char configGlobal[] = "config";
inline constexpr char outputGlobal[] = "output";
inline constexpr char formValueGlobal[] = "formvalue";
inline constexpr char outputFileGlobal[] = "outputfile";
inline constexpr char outputVrSkinFileGlobal[] = "outputvrskinfile";
inline constexpr char outputSkinFileGlobal[] = "outputskinfile";
inline constexpr char outputBaseGlobal[] = "outputbase";

// Fixed texts of reports and boxes; these stand as users and scripts know them.
inline const QString errorTitle = QStringLiteral("Template Error");
inline const QString alertTitle = QStringLiteral("HTML");
inline const QString errorHead = QStringLiteral("Template script:\nException: ");
inline const QString errorLineSeparator = QStringLiteral("\n@\n");

// Messages that more than one step of a generation reports.
inline QString sourceNotFound(const QString &path)
{
    return QCoreApplication::translate("HtmlTemplate", "Source file '%1' not found").arg(path);
}
inline QString packageNotWritten(const QString &path)
{
    return QCoreApplication::translate("HtmlTemplate", "Cannot write the package '%1'").arg(path);
}
} // namespace HtmlTemplateNames
