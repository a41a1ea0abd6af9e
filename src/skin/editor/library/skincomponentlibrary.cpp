/*
 * Turns the component folders into three lists of heap records and keeps the records in step with
 * the file operations. A scan empties the lists, finds the categories and then reads each folder's
 * packages, icons and Lottie files through the add functions. Lookups by path use the records,
 * while the file lists and title queries go to the disk each time. Built-in folders are found
 * through builtInNames, so a built-in name must be in that list before its folder is opened. File
 * operations act on the disk first and touch a record only once that has worked.
 */
#include "skincomponentlibrary.h"

#include "fhxmlreading.h"
#include "skincomponentpackage.h"
#include "hlvpanoramaprojectfile.h"
#include "skinfunctions.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace SkinLibraryTexts;

namespace {

// The trailing star also lets through longer suffixes that merely begin with the component suffix.
const QStringList componentPatterns{QStringLiteral("*.") + QLatin1String(HlvProjectFile::skinComponentSuffix)
                                    + QLatin1Char('*')};
// These patterns serve twice: they choose what the icon scan sees and what removeCategories
// deletes, so a pattern added here widens both.
const QStringList imagePatterns{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                QStringLiteral("*.gif"), QStringLiteral("*.svg")};
const QStringList lottiePatterns{QStringLiteral("*.json")};

// A missing file, text that is not JSON, or a description that is not a string all end in an empty
// string, because each Qt JSON step passes on an empty value instead of failing.
QString readDescription(const QDir &folder)
{
    QFile file(folder.filePath(QLatin1String(categoryInfoFile)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.object().value(QStringLiteral("description")).toString();
}

// The path inside the renamed folder when `path` lay in the old one.
bool movePath(QString &path, const QString &oldFolder, const QString &newFolder)
{
    // The added slash stops a folder from matching a longer name with the same start. With
    // "/c/Dials" renamed to "/c/Gauges", "/c/Dials/a.png" keeps "/a.png" and becomes
    // "/c/Gauges/a.png", while "/c/Dials2/a.png" is left alone.
    if (path.isEmpty() || !path.startsWith(oldFolder + QLatin1Char('/')))
        return false;
    path = newFolder + path.mid(oldFolder.size());
    return true;
}

// Copies the file into the folder under its own name, then removes the
// source; the new path, or empty when the copy failed.
QString moveFile(const QString &path, const QDir &target, const QString &name)
{
    const QString destination = target.absoluteFilePath(name);
    // QFile::copy does not overwrite. A name already taken in the target therefore returns empty
    // and leaves both files as they were.
    if (!QFile::copy(path, destination))
        return QString();
    QFile::remove(path);
    return destination;
}

} // namespace

SkinComponentLibrary::~SkinComponentLibrary()
{
    clear();
}

QDir SkinComponentLibrary::componentsDir()
{
    return skinComponentsDir();
}

// The unwanted characters go first and the outer blanks after them, so blanks laid bare by the
// removal are trimmed too: "../ My Icons!" becomes "My Icons". Text made only of other characters
// comes back empty, which callers have to handle.
QString SkinComponentLibrary::cleanCategoryName(const QString &text)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
    return QString(text).remove(notAllowed).trimmed();
}

// The library owns its records, so each pointer taken from the lists before this call dangles
// afterwards. The lists are emptied as well, because qDeleteAll frees the objects but leaves the
// pointers in place.
void SkinComponentLibrary::clear()
{
    qDeleteAll(widgets);
    qDeleteAll(icons);
    qDeleteAll(lotties);
    widgets.clear();
    icons.clear();
    lotties.clear();
    categories.clear();
    categoryNames.clear();
    builtInNames.clear();
    descriptions.clear();
}

QList<ComponentCategory> SkinComponentLibrary::scanCategories() const
{
    QDir dir = componentsDir();
    // Created before the listing, so that the folder is already part of the result on a first run.
    if (!dir.exists(QLatin1String(userDefined)))
        dir.mkdir(QLatin1String(userDefined));
    QList<ComponentCategory> list;
    const QString builtInFolder = skinBuiltInComponentsFolder();
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &folder : folders) {
        const QString name = folder.fileName();
        if (name.startsWith(QLatin1String(builtInPrefix))) {
            // Of the folders that carry the built-in prefix only the one named by
            // skinBuiltInComponentsFolder is opened; the others are passed over and do not show up
            // as user categories.
            if (name != builtInFolder)
                continue;
            const QDir inner(folder.absoluteFilePath());
            const QFileInfoList builtIns =
                inner.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            // Built-in categories are the subfolders of that folder, one level deeper than the
            // user's, and are listed under their bare names. The flag is what later tells
            // categoryDir where to look.
            for (const QFileInfo &b : builtIns)
                list << ComponentCategory{b.fileName(), true};
            continue;
        }
        list << ComponentCategory{name, false};
    }
    return list;
}

void SkinComponentLibrary::scan()
{
    clear();
    categories = scanCategories();
    for (const ComponentCategory &c : std::as_const(categories)) {
        categoryNames << c.name;
        // This has to come before the categoryDir call and the file lists below: they check
        // builtInNames to decide whether to step into the built-in folder first, and would look
        // for the category directly under the components folder otherwise.
        if (c.builtIn)
            builtInNames << c.name;
        QDir dir;
        descriptions.insert(c.name, categoryDir(dir, c.name) ? readDescription(dir) : QString());
        for (const QFileInfo &f : componentFiles(c.name))
            addComponentFile(f, c.name);
        for (const QFileInfo &f : iconFiles(c.name))
            addIconFile(f, c.name);
        for (const QFileInfo &f : lottieFiles(c.name))
            addLottieFile(f, c.name);
    }
}

// Works on a copy and assigns `dir` only on success, so after a false result the caller's
// directory is unchanged. The category folder has to exist, as cd fails on a missing one.
bool SkinComponentLibrary::categoryDir(QDir &dir, const QString &category) const
{
    QDir d = componentsDir();
    if (builtInNames.contains(category) && !d.cd(skinBuiltInComponentsFolder()))
        return false;
    // The empty name needs its own test, because QDir::cd accepts an empty name and stays where it
    // is; the parent folder would then pass for a category.
    if (category.isEmpty() || !d.cd(category))
        return false;
    dir = d;
    return true;
}

// Lists one folder without descending into subfolders. QDir name filters ignore case unless told
// otherwise, so "A.PNG" matches "*.png". An unknown category gives an empty list, the same as an
// empty folder.
QFileInfoList SkinComponentLibrary::filesOf(const QString &category, const QStringList &patterns) const
{
    QDir dir;
    if (!categoryDir(dir, category))
        return {};
    return dir.entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QFileInfoList SkinComponentLibrary::componentFiles(const QString &category) const
{
    return filesOf(category, componentPatterns);
}

QFileInfoList SkinComponentLibrary::iconFiles(const QString &category) const
{
    QFileInfoList list = filesOf(category, imagePatterns);
    // State variants are left out because they do not get records of their own; addIconFile
    // attaches their paths to the record of the normal icon.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const QFileInfo &f) { return isIconVariantName(f.fileName()); }),
               list.end());
    return list;
}

QFileInfoList SkinComponentLibrary::lottieFiles(const QString &category) const
{
    QFileInfoList list = filesOf(category, lottiePatterns);
    // The category's information file also matches the JSON pattern and would otherwise appear as
    // an animation.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const QFileInfo &f) { return f.fileName() == QLatin1String(categoryInfoFile); }),
               list.end());
    return list;
}

// Opens the packages one by one, in name order, until a title fits, so the cost grows with the
// folder. It reads the disk and not the records, and so also finds packages that have not been
// scanned. Without a match the result is a QFileInfo that refers to no file.
QFileInfo SkinComponentLibrary::findComponentFile(const QString &title, const QString &category) const
{
    for (const QFileInfo &f : componentFiles(category)) {
        if (SkinComponentPackage::title(f.canonicalFilePath()) == title)
            return f;
    }
    return QFileInfo();
}

SkinWidget *SkinComponentLibrary::addComponentFile(const QFileInfo &file, const QString &category)
{
    // A package that cannot be opened or has no info entry gets no record, and the caller receives
    // null.
    SkinWidget *w = SkinComponentPackage::read(file, category);
    if (!w)
        return nullptr;
    // Installed built-in packages are read-only even for an account that
    // could write them anyway.
    if (builtInNames.contains(category))
        w->readOnly = true;
    widgets << w;
    return w;
}

SkinIcon *SkinComponentLibrary::addIconFile(const QFileInfo &file, const QString &category)
{
    auto *icon = new SkinIcon;
    QString normal;
    // Called for the two variant paths, which go straight into the record; the icon's own path is
    // taken from `file` below.
    skinIconStateFiles(file, normal, icon->overFilePath, icon->activeFilePath);
    icon->filePath = file.absoluteFilePath();
    icon->category = category;
    icon->kind = SkinIcon::kindOfSuffix(file.suffix());
    icon->builtIn = builtInNames.contains(category);
    icons << icon;
    return icon;
}

SkinLottie *SkinComponentLibrary::addLottieFile(const QFileInfo &file, const QString &category)
{
    auto *lottie = new SkinLottie;
    lottie->name = file.fileName();
    lottie->filePath = file.absoluteFilePath();
    lottie->category = category;
    lottie->builtIn = builtInNames.contains(category);
    lotties << lottie;
    return lottie;
}

// A package in the library answers from its record without opening the archive. For other paths
// the file is read, and "0" stands for a version that could not be found.
QString SkinComponentLibrary::componentVersion(const QString &file) const
{
    if (const SkinWidget *w = widgetByPath(file))
        return w->version;
    return SkinComponentPackage::version(file);
}

QDomDocument SkinComponentLibrary::componentSkinXml(const QString &file) const
{
    // QDomDocument copies share their nodes, so a plain copy would let the caller's edits reach
    // the record. The deep clone keeps the two apart.
    if (const SkinWidget *w = widgetByPath(file))
        return w->skinDocument.cloneNode(true).toDocument();
    return SkinComponentPackage::skinXml(file);
}

// Has three sources: the record's text for a large document, a clone of the record's nodes for a
// smaller one, and the file itself when there is no record or its document is null. The first and
// last go through contentOf, which may return the document as a frame with separate parts, so
// callers must handle both forms.
SkinComponentPackage::Content SkinComponentLibrary::componentContent(const QString &file,
                                                                    SkinComponentPackage::ContentReader *reader) const
{
    // A package whose document was refused is read again for the reason.
    if (const SkinWidget *w = widgetByPath(file); w && !w->skinDocument.isNull()) {
        // A large document is parsed again from its text, in parts, rather
        // than copied node by node: the same nodes.
        if (w->skinXml.size() >= 2 * FhXmlReading::defaultPartBytes)
            return SkinComponentPackage::contentOf(w->version, w->skinXml, reader);
        // The whole document goes into `skin` here. `reader` is not called on this path, so a
        // caller must take the result from the returned content.
        SkinComponentPackage::Content content;
        content.version = w->version;
        content.skin = w->skinDocument.cloneNode(true).toDocument();
        return content;
    }
    return SkinComponentPackage::content(file, reader);
}

QStringList SkinComponentLibrary::userCategories() const
{
    QStringList list;
    for (const QString &name : categoryNames) {
        if (!builtInNames.contains(name))
            list << name;
    }
    return list;
}

QStringList SkinComponentLibrary::componentTitles(const QString &category) const
{
    QStringList titles;
    // Titles come from the package files, not from the records, and two packages with the same
    // title give two entries. Packages without a readable title are left out.
    for (const QFileInfo &f : componentFiles(category)) {
        const QString title = SkinComponentPackage::title(f.canonicalFilePath());
        if (!title.isEmpty())
            titles << title;
    }
    return titles;
}

QStringList SkinComponentLibrary::tagSuggestions() const
{
    QStringList tags;
    for (const SkinWidget *w : widgets) {
        // The linear search keeps first-seen order, which a set would lose: components tagged a, b
        // and then b, c give a, b, c.
        for (const QString &tag : w->tags) {
            if (!tags.contains(tag))
                tags << tag;
        }
    }
    return tags;
}

// Titles are not unique by rule, so the first record in list order wins. createWidget relies on
// this lookup to choose between replacing a package and creating one.
SkinWidget *SkinComponentLibrary::findWidget(const QString &category, const QString &title) const
{
    for (SkinWidget *w : widgets) {
        if (w->category == category && w->title == title)
            return w;
    }
    return nullptr;
}

// Compares the strings exactly against the absolute path stored in the record. A relative path, or
// another spelling of the same file, finds nothing.
SkinWidget *SkinComponentLibrary::widgetByPath(const QString &path) const
{
    for (SkinWidget *w : widgets) {
        if (w->filePath == path)
            return w;
    }
    return nullptr;
}

SkinIcon *SkinComponentLibrary::iconByPath(const QString &path) const
{
    for (SkinIcon *i : icons) {
        if (i->filePath == path)
            return i;
    }
    return nullptr;
}

SkinLottie *SkinComponentLibrary::lottieByPath(const QString &path) const
{
    for (SkinLottie *l : lotties) {
        if (l->filePath == path)
            return l;
    }
    return nullptr;
}

SkinComponentLibrary::Result SkinComponentLibrary::addCategory(const QString &title, QString &created)
{
    QString name = title;
    if (!title.isEmpty()) {
        if (categoryNames.contains(title))
            return NameInUse;
    } else {
        const QString base = QCoreApplication::translate("DialogSkinWidgets", "New Category");
        name = base;
        // The loop tests the plain name before it numbers: with "New Category" and "New
        // Category-1" taken, it stops at "New Category-2".
        for (int n = 1; categoryNames.contains(name); ++n)
            name = base + QStringLiteral("-%1").arg(n);
    }
    QDir dir = componentsDir();
    // A name that would leave the components folder is never made a folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String(".") || !dir.mkdir(name))
        return FolderFailed;
    categoryNames << name;
    descriptions.insert(name, QString());
    created = name;
    return Ok;
}

SkinComponentLibrary::Result SkinComponentLibrary::renameCategory(const QString &oldName, const QString &newName,
                                                                 QString &renamed)
{
    // Typed text becomes a folder name: cleaned like a new category's.
    const QString name = cleanCategoryName(newName);
    if (name.isEmpty())
        return FolderFailed;
    // Both spellings are tested, since cleaning can turn a free name into a taken one: "Dials!"
    // becomes "Dials". Renaming a category to its present name is reported as in use too.
    if (categoryNames.contains(newName) || categoryNames.contains(name))
        return NameInUse;
    if (builtInNames.contains(oldName) || oldName == QLatin1String(userDefined))
        return BuiltInRefused;
    QDir dir = componentsDir();
    if (oldName.isEmpty() || !dir.exists(oldName) || !dir.rename(oldName, name))
        return FolderFailed;
    // absoluteFilePath only joins text and does not need the folder to exist, so the old path can
    // still be formed after the rename. It has to match the prefix stored in the records.
    const QString oldFolder = dir.absoluteFilePath(oldName);
    const QString newFolder = dir.absoluteFilePath(name);
    categoryNames.replace(categoryNames.indexOf(oldName), name);
    // take removes the old key and hands over its text, so the description moves along with the
    // name.
    descriptions.insert(name, descriptions.take(oldName));
    // Records are changed in place, so pointers held by views stay valid. They are picked by path
    // and not by category name, which leaves items in other folders untouched.
    for (SkinWidget *w : std::as_const(widgets)) {
        if (movePath(w->filePath, oldFolder, newFolder))
            w->category = name;
    }
    for (SkinIcon *i : std::as_const(icons)) {
        if (movePath(i->filePath, oldFolder, newFolder)) {
            i->category = name;
            // The variants follow their icon; a variant path that is empty stays empty.
            movePath(i->overFilePath, oldFolder, newFolder);
            movePath(i->activeFilePath, oldFolder, newFolder);
        }
    }
    for (SkinLottie *l : std::as_const(lotties)) {
        if (movePath(l->filePath, oldFolder, newFolder))
            l->category = name;
    }
    renamed = name;
    return Ok;
}

void SkinComponentLibrary::removeCategories(const QStringList &list)
{
    QStringList libraryPatterns = componentPatterns + imagePatterns + lottiePatterns;
    for (const QString &category : list) {
        if (builtInNames.contains(category) || category == QLatin1String(userDefined))
            continue;
        QDir root = componentsDir();
        QDir dir = root;
        // An empty name must stop here: cd would accept it and stay in the components folder, and
        // the deletion below would then run on that folder's own files.
        if (category.isEmpty() || !dir.cd(category))
            continue;
        const QFileInfoList files = dir.entryInfoList(libraryPatterns, QDir::Files);
        QStringList deleted;
        for (const QFileInfo &f : files) {
            // Only files that really went are noted, so a file that could not be deleted keeps its
            // record.
            if (QFile::remove(f.absoluteFilePath()))
                deleted << f.absoluteFilePath();
        }
        // Records of deleted files go with them, so a later category of the
        // same name does not show items whose files are gone.
        auto dropDeleted = [&deleted](auto &list) {
            // erase returns the next element, so the iterator moves on by itself only when nothing
            // was erased. The record is freed before its slot goes, while the iterator still
            // points at it.
            for (auto it = list.begin(); it != list.end();) {
                if (deleted.contains((*it)->filePath)) {
                    delete *it;
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        };
        dropDeleted(widgets);
        dropDeleted(icons);
        dropDeleted(lotties);
        // rmdir removes empty folders only, which is what protects files of other kinds left
        // inside.
        root.rmdir(category);
        categoryNames.removeAll(category);
        descriptions.remove(category);
    }
}

SkinWidget *SkinComponentLibrary::createWidget(const QString &title, const QString &category,
                                               const QByteArray &skinXml, const QImage &preview, bool &replaced,
                                               QString *why)
{
    replaced = false;
    // The existing record is updated in place and returned, so its pointer and file path stay the
    // same. On failure `replaced` remains false.
    if (SkinWidget *existing = findWidget(category, title)) {
        if (!SkinComponentPackage::replaceContent(existing, skinXml, preview, why))
            return nullptr;
        replaced = true;
        return existing;
    }
    QDir dir = componentsDir();
    // These names are refused before the folder is entered or made, since they would lead to the
    // components folder itself, to its parent or to a nested path.
    if (category.isEmpty() || category.contains(QLatin1Char('/')) || category.contains(QLatin1Char('\\'))
        || category == QLatin1String(".."))
        return nullptr;
    if (!dir.cd(category)) {
        if (!dir.mkdir(category) || !dir.cd(category))
            return nullptr;
    }
    // The file name is made unique within the folder, so creating a package does not overwrite
    // another whose title reduces to the same name.
    const QString path = dir.absoluteFilePath(SkinComponentPackage::newPackageFileName(dir, title));
    const QString author = SkinComponentPackage::currentAuthor();
    if (!SkinComponentPackage::create(path, title, author, skinXml, preview, why))
        return nullptr;
    // The record is filled from the values just written instead of reading the package back, and
    // it is made only after the file exists.
    auto *w = new SkinWidget;
    w->title = title;
    w->author = author;
    w->category = category;
    w->preview = preview;
    w->filePath = path;
    FhXmlReading::parse(w->skinDocument, skinXml);
    w->version = QLatin1String(currentVersion);
    w->readOnly = false;
    widgets << w;
    return w;
}

// The path is looked up among components, then icons, then Lottie files, and the first hit decides
// the kind. The target category must already have a folder and must not be built-in; a path
// without a record moves nothing.
int SkinComponentLibrary::moveItem(const QString &path, const QString &category)
{
    QDir target = componentsDir();
    if (builtInNames.contains(category) || category.isEmpty() || !target.cd(category))
        return -1;
    if (SkinWidget *w = widgetByPath(path)) {
        // Packages give way to a name clash by taking a number, for example "Dial-1". Icons and
        // Lottie files below keep their names, so for them a clash makes the copy fail and returns
        // -1.
        const QString name = SkinComponentPackage::movedPackageFileName(target, QFileInfo(path).fileName());
        const QString moved = moveFile(path, target, name);
        if (moved.isEmpty())
            return -1;
        w->filePath = moved;
        w->category = category;
        return 0;
    }
    if (SkinIcon *icon = iconByPath(path)) {
        const QString moved = moveFile(path, target, QFileInfo(path).fileName());
        if (moved.isEmpty())
            return -1;
        icon->filePath = moved;
        icon->category = category;
        // By now the icon itself has moved, so trouble with a variant no longer changes the
        // result. A variant that could not be copied keeps its old path in the record.
        for (QString *variant : {&icon->overFilePath, &icon->activeFilePath}) {
            if (variant->isEmpty() || !QFileInfo::exists(*variant))
                continue;
            const QString v = moveFile(*variant, target, QFileInfo(*variant).fileName());
            if (!v.isEmpty())
                *variant = v;
        }
        return 1;
    }
    if (SkinLottie *lottie = lottieByPath(path)) {
        const QString moved = moveFile(path, target, QFileInfo(path).fileName());
        if (moved.isEmpty())
            return -1;
        lottie->filePath = moved;
        lottie->category = category;
        return 2;
    }
    return -1;
}

bool SkinComponentLibrary::removeWidgetFile(SkinWidget *widget)
{
    // The order of the tests matters: null first, then the read-only flag, and the deletion last
    // because it has an effect. If the file stays, so does the record in the list.
    if (!widget || widget->readOnly || !QFile::remove(widget->filePath))
        return false;
    widgets.removeAll(widget);
    return true;
}

bool SkinComponentLibrary::removeIconFile(SkinIcon *icon)
{
    // Built-in files are installed read-only; they stay even where the
    // file system would let them go.
    if (!icon || icon->builtIn || !QFile::remove(icon->filePath))
        return false;
    // From here on clear no longer frees this record; it belongs to the caller. The variants are
    // deleted afterwards, and their outcome does not affect the result.
    icons.removeAll(icon);
    if (!icon->overFilePath.isEmpty())
        QFile::remove(icon->overFilePath);
    if (!icon->activeFilePath.isEmpty())
        QFile::remove(icon->activeFilePath);
    return true;
}

bool SkinComponentLibrary::removeLottieFile(SkinLottie *lottie)
{
    // Follows the same order as the two functions above, with the built-in flag tested before the
    // file is touched.
    if (!lottie || lottie->builtIn || !QFile::remove(lottie->filePath))
        return false;
    lotties.removeAll(lottie);
    return true;
}

void SkinComponentLibrary::addFiles(const QStringList &files, const QString &category)
{
    QDir target = componentsDir();
    if (builtInNames.contains(category) || category.isEmpty() || !target.cd(category))
        return;
    for (const QString &file : files) {
        const QFileInfo source(file);
        const QString suffix = source.suffix().toLower();
        const QString destination = target.absoluteFilePath(source.fileName());
        if (suffix == QLatin1String(HlvProjectFile::skinComponentSuffix) || suffix == QLatin1String("json")) {
            // An existing file of that name makes the copy fail; it is then skipped, which also
            // avoids a second record for the same path.
            if (!QFile::copy(source.absoluteFilePath(), destination))
                continue;
            if (suffix == QLatin1String(HlvProjectFile::skinComponentSuffix))
                addComponentFile(QFileInfo(destination), category);
            else
                addLottieFile(QFileInfo(destination), category);
            continue;
        }
        // A variant in the list is passed over because its normal icon brings it along below,
        // whether or not the user picked it.
        if (isIconVariantName(source.fileName()))
            continue;
        const bool copied = QFile::copy(source.absoluteFilePath(), destination);
        QString normal, over, active;
        skinIconStateFiles(source, normal, over, active);
        // The variants are looked up beside the source and copied before addIconFile runs, so they
        // already lie next to the icon when its record is made.
        for (const QString &variant : {over, active}) {
            if (!variant.isEmpty())
                QFile::copy(variant, target.absoluteFilePath(QFileInfo(variant).fileName()));
        }
        // When the icon was already there its variants are still copied if they are missing, but
        // no second record is added.
        if (copied)
            addIconFile(QFileInfo(destination), category);
    }
}
