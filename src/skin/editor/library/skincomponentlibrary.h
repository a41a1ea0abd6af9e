#pragma once
// The skin component library on disk and its records: the category folders
// inside the components folder (built-in ones in "Built-in_Halvora7"), the
// scan that turns them into component, icon and Lottie records, and the
// file operations behind the toolbox's management commands. It owns the
// records; the toolbox shows them and tells the user what went wrong. No
// widgets.

#include "skincomponentpackage.h"
#include "skinlibraryitems.h"

#include <QDir>
#include <QFileInfoList>
#include <QList>
#include <QMap>
#include <QStringList>

class SkinComponentLibrary
{
public:
    SkinComponentLibrary() = default;
    SkinComponentLibrary(const SkinComponentLibrary &) = delete;
    SkinComponentLibrary &operator=(const SkinComponentLibrary &) = delete;
    ~SkinComponentLibrary();

    enum Result { Ok = 0, NameInUse, FolderFailed, NotFound, WriteFailed, BuiltInRefused, UserDefinedRefused };

    // The folder setting "skin/componentsdir" of group "general" names it.
    static QDir componentsDir();
    // Category names as a user may type them: only ASCII letters, digits and
    // blanks stay (so no path separators or ".." reach a folder name).
    static QString cleanCategoryName(const QString &text);

    // Creates "User Defined" when missing and lists the categories.
    QList<ComponentCategory> scanCategories() const;
    // Empties everything and reads the folders again.
    void scan();
    void clear();

    bool categoryDir(QDir &dir, const QString &category) const;
    QFileInfoList componentFiles(const QString &category) const;
    QFileInfoList iconFiles(const QString &category) const;
    QFileInfoList lottieFiles(const QString &category) const;
    QFileInfo findComponentFile(const QString &title, const QString &category) const;

    SkinWidget *addComponentFile(const QFileInfo &file, const QString &category);
    SkinIcon *addIconFile(const QFileInfo &file, const QString &category);
    SkinLottie *addLottieFile(const QFileInfo &file, const QString &category);

    QString componentVersion(const QString &file) const;
    QDomDocument componentSkinXml(const QString &file) const;
    // The version and a copy of the skin document, from one read of a
    // package outside the library.
    SkinComponentPackage::Content componentContent(const QString &file,
                                                   SkinComponentPackage::ContentReader *reader = nullptr) const;
    QStringList userCategories() const;
    QStringList componentTitles(const QString &category) const;
    // Every tag of every component once, in first-seen order.
    QStringList tagSuggestions() const;
    bool isBuiltIn(const QString &category) const { return builtInNames.contains(category); }

    SkinWidget *findWidget(const QString &category, const QString &title) const;
    SkinWidget *widgetByPath(const QString &path) const;
    SkinIcon *iconByPath(const QString &path) const;
    SkinLottie *lottieByPath(const QString &path) const;

    // An empty title takes the translated "New Category", then "-1", ... until free.
    Result addCategory(const QString &title, QString &created);
    // The new name is cleaned as cleanCategoryName does; `renamed` gets it.
    Result renameCategory(const QString &oldName, const QString &newName, QString &renamed);
    // Deletes the library files of each category folder (packages, images,
    // Lottie files and "info.json"; other files and the folder holding them
    // stay) and forgets the category and the records of the deleted files.
    // The callers' views must drop their thumbnails first.
    void removeCategories(const QStringList &categories);
    // A new package, or the content of the category's package of that title
    // replaced; null when writing failed (*why, when given, says why a
    // package too large was refused). `replaced` tells which.
    SkinWidget *createWidget(const QString &title, const QString &category, const QByteArray &skinXml,
                             const QImage &preview, bool &replaced, QString *why = nullptr);
    // Moves a component, icon (with its variants) or Lottie file into the
    // user category; the kind moved (0, 1, 2) or -1 when nothing moved.
    int moveItem(const QString &path, const QString &category);
    // Deletes the file; on success the record leaves its list (the caller
    // deletes it).
    bool removeWidgetFile(SkinWidget *widget);
    bool removeIconFile(SkinIcon *icon);
    bool removeLottieFile(SkinLottie *lottie);
    // Copies outside files into the user category and reads them.
    void addFiles(const QStringList &files, const QString &category);

    QList<SkinWidget *> widgets;
    QList<SkinIcon *> icons;
    QList<SkinLottie *> lotties;
    QList<ComponentCategory> categories; // as scanned
    QStringList categoryNames;
    QStringList builtInNames;
    QMap<QString, QString> descriptions;

private:
    QFileInfoList filesOf(const QString &category, const QStringList &patterns) const;
};
