#pragma once
// Rules of the Output dock that need no widget: template names, the size
// line, which folders may be erased, and which folder the preview server
// serves for a generated page.

#include <QString>

namespace FhOutputRules {

// A template name is one or more ASCII letters, digits or underscores.
bool isValidTemplateName(const QString &name);

// "%L1 kB" up to 1000000 bytes, "%L1 MB" above, right-aligned in ten places.
QString formatOutputSize(qint64 bytes);

enum class EraseRefusal { None, Root, ProjectFiles, HomeFolder };
// Why a folder must not be erased: a file-system root, the project folder or
// one of its ancestors, the home folder or one of its ancestors. Paths are
// compared by whole components.
EraseRefusal eraseRefusal(const QString &folder, const QString &projectFolder, const QString &homeFolder);

// True when ancestor is folder itself or one of its parents (whole components).
bool isSameOrAncestor(const QString &ancestor, const QString &folder);

// The folder served for a page: climbing from the page's folder, the first
// folder that holds the configuration file's folder, but never above the
// project folder; else the page's folder.
QString serveRoot(const QString &pageFolder, const QString &configFolder, const QString &projectFolder);

// Erases a file after giving its owner write access (read-only files).
bool removeFileForce(const QString &path);

} // namespace FhOutputRules
