// Managing the library from the toolbox: categories added, renamed and
// deleted, components created or replaced, information and pictures
// edited, items moved, deleted and taken from outside. The files change
// in the library; this side checks, asks and reports.

#include "dialogskinwidgets.h"

#include "fhasker.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "itemsthumbnailview.h"
#include "previewwidget.h"
#include "skincomponentpackage.h"
#include "widgetscategoriesview.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

// Any answer other than Yes counts as a refusal. The translation context is named by hand because
// a free function has no tr() of its own, and this keeps the text with those of the dialog.
bool askYesNo(const QString &text)
{
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = QCoreApplication::translate("DialogSkinWidgets", "Warning");
    request.text = text;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    return FhAsker::ask(request) == FhAsker::Yes;
}

} // namespace

void DialogSkinWidgets::addCategory()
{
    addCategory(QString());
}

// The library reports the title it really used in created, and that one goes to the view, since
// categoryTitle can be empty. The view is touched only on success, so a refused title leaves no
// entry behind.
void DialogSkinWidgets::addCategory(QString categoryTitle)
{
    QString created;
    const SkinComponentLibrary::Result result = m_library.addCategory(categoryTitle, created);
    if (result == SkinComponentLibrary::NameInUse) {
        FhAsker::warning(tr("Warning"), tr("This category title is already used!"));
        return;
    }
    if (result != SkinComponentLibrary::Ok) {
        FhAsker::warning(tr("Warning"), tr("Error creating the categories folder in your SkinComponents folder!"));
        return;
    }
    // The second argument is true when no title was given, as in a call through addCategory()
    // without arguments.
    m_categoriesView->addCategory(created, categoryTitle.isEmpty());
}

// The library writes the final name to renamed, which can differ from newName, so the view and the
// selection both use renamed.
void DialogSkinWidgets::renameCategory(QString oldName, QString newName)
{
    QString renamed;
    const SkinComponentLibrary::Result result = m_library.renameCategory(oldName, newName, renamed);
    if (result == SkinComponentLibrary::NameInUse) {
        FhAsker::warning(tr("Warning"), tr("This category title is already used!"));
        return;
    }
    if (result != SkinComponentLibrary::Ok)
        return;
    m_categoriesView->renameCategory(oldName, renamed);
    // An active category has to be renamed in the selection too, or the grids would go on
    // filtering by a name that no longer exists. With A and B active, renaming A to C gives C and
    // B, and applying the list again refreshes what depends on it.
    const int i = int(m_activeCategories.indexOf(oldName));
    if (i >= 0) {
        m_activeCategories.replace(i, renamed);
        setActiveCategories(m_activeCategories);
    }
}

// Deletes all active categories or none: every check and the question come before the first
// change, so one built-in category among several stops the whole request.
void DialogSkinWidgets::removeCategories()
{
    // A copy, because the active selection can change further down while this list is still
    // needed.
    const QStringList categories = m_activeCategories;
    for (const QString &c : categories) {
        if (m_library.isBuiltIn(c)) {
            FhAsker::warning(tr("Warning"), tr("You cannot delete any of the built-in categories!"));
            return;
        }
    }
    if (categories.contains(QLatin1String(SkinLibraryTexts::userDefined))) {
        FhAsker::warning(tr("Warning"), tr("You cannot delete the 'User Defined' category!"));
        return;
    }
    bool holdsComponents = false;
    // The question is asked only if at least one component lies in a selected category.
    for (const SkinWidget *w : std::as_const(m_library.widgets)) {
        if (categories.contains(w->category))
            holdsComponents = true;
    }
    if (holdsComponents) {
        const QString text =
            categories.size() == 1
                ? tr("This will also delete all components inside this category.\nDelete category anyway?")
                : tr("This will also delete all components inside the selected categories.\nDelete those "
                     "categories anyway?");
        if (!askYesNo(text))
            return;
    }
    // The thumbnails of the records about to go are dropped first.
    m_widgetsView->setWidgets(nullptr);
    m_iconsView->setIcons(nullptr);
    m_lottiesView->setLotties(nullptr);
    // This reads the category from the active records, so it has to run before the library removes
    // them.
    if ((m_activeWidget && categories.contains(m_activeWidget->category))
        || (m_activeIcon && categories.contains(m_activeIcon->category))
        || (m_activeLottie && categories.contains(m_activeLottie->category)))
        setActiveWidget(nullptr);
    m_library.removeCategories(categories);
    refillGrids();
    m_categoriesView->removeSelectedCategories();
    // The old selection names deleted categories, so a built-in one takes its place.
    setActiveCategories(QStringList{firstBuiltInCategory()});
}

// The library decides between a new record and an existing one and tells which through replaced.
// On failure it returns null, and neither the grid nor the active item changes.
void DialogSkinWidgets::createWidget(QString title, QString category, QByteArray skinXML, QImage preview,
                                     bool openToolbox)
{
    bool replaced = false;
    SkinWidget *widget = m_library.createWidget(title, category, skinXML, preview, replaced);
    if (!widget) {
        FhAsker::warning(tr("Warning"), tr("Could not save component '%1'!").arg(title));
        return;
    }
    // A new record changes the list, so the grid is given it again; a replaced one is already in
    // there and needs only a new layout.
    if (!replaced)
        m_widgetsView->setWidgets(&m_library.widgets);
    else
        m_widgetsView->layoutThumbnails();
    if (!openToolbox)
        return;
    show();
    activateWindow();
    raise();
    // The category is selected first, so that the component belongs to the visible selection when
    // it becomes active.
    setActiveCategories(QStringList{category});
    setActiveWidget(widget);
}

void DialogSkinWidgets::informationEdited()
{
    if (m_editingInformation || !m_activeWidget)
        return;
    m_editingInformation = true;
    SkinWidget *w = m_activeWidget;
    if (sender() == m_title) {
        // Titles must be unique within a category because findComponentFile() looks a package up
        // by title and category. The same title in another category is accepted.
        for (const SkinWidget *other : std::as_const(m_library.widgets)) {
            if (other != w && other->category == w->category && other->title == m_title->text()) {
                FhAsker::warning(tr("Warning"), tr("This title is already used by another component.\nComponent "
                                                   "titles must be unique inside each category!"));
                // Putting the old title back must not emit signals, or it would look like another
                // edit.
                const QSignalBlocker block(m_title);
                m_title->setText(w->title);
                m_editingInformation = false;
                return;
            }
        }
    }
    QString item;
    QString text;
    if (m_title->text() != w->title) {
        item = QStringLiteral("title");
        text = m_title->text();
    } else if (m_author->text() != w->author) {
        item = QStringLiteral("author");
        text = m_author->text();
    } else if (m_copyright->text() != w->copyright) {
        item = QStringLiteral("copyright");
        text = m_copyright->text();
    } else if (m_descriptionEdit->toPlainText() != w->description) {
        item = QStringLiteral("description");
        text = m_descriptionEdit->toPlainText();
    } else if (m_infoTags->tags() != w->tags) {
        item = QStringLiteral("tags");
        // Tags are stored as one string: the tags map and button become "map|button".
        text = m_infoTags->tags().join(QLatin1Char('|'));
    }
    if (item.isEmpty()) {
        m_editingInformation = false;
        return;
    }
    // The lookup needs the old title, so it comes before w->title is overwritten below.
    const QFileInfo file = m_library.findComponentFile(w->title, w->category);
    // Nothing is written, and the record keeps its value, when the package
    // is gone; a failed write is not reported and the record follows the edit.
    if (!file.filePath().isEmpty()) {
        SkinComponentPackage::writeInfoItem(file.absoluteFilePath(), item, text);
        if (item == QLatin1String("title")) {
            w->title = text;
        } else if (item == QLatin1String("author")) {
            w->author = text;
        } else if (item == QLatin1String("copyright")) {
            w->copyright = text;
        } else if (item == QLatin1String("description")) {
            w->description = text;
        } else {
            w->tags = m_infoTags->tags();
            updateTagSuggestions();
        }
    }
    m_widgetsView->viewport()->update();
    for (QWidget *t : m_widgetsView->viewport()->findChildren<QWidget *>())
        t->update();
    m_editingInformation = false;
}

// The new picture goes to four places that must agree: the package, the record, the grid and the
// large preview.
void DialogSkinWidgets::previewImageChanged(QString imageFile)
{
    if (!m_activeWidget)
        return;
    const QImage image(imageFile);
    SkinComponentPackage::replacePreview(m_activeWidget->filePath, image);
    m_activeWidget->preview = image;
    m_widgetsView->layoutThumbnails();
    m_preview->setImage(image);
    m_preview->updatePixmap();
}

void DialogSkinWidgets::moveWidget(QString filename, QString category)
{
    // The result tells which grid holds the moved item: 0 for components, 1 for icons, 2 for
    // Lottie animations. With any other value no grid is laid out again.
    const int kind = m_library.moveItem(filename, category);
    if (kind == 0)
        m_widgetsView->layoutThumbnails();
    else if (kind == 1)
        m_iconsView->layoutThumbnails();
    else if (kind == 2)
        m_lottiesView->layoutThumbnails();
}

// Read-only components are ignored without a message. If the file cannot be deleted, the record
// stays in use and the grid is left as it was.
void DialogSkinWidgets::removeWidget(SkinWidget *widget)
{
    if (!widget || widget->readOnly)
        return;
    if (!askYesNo(tr("Do you really want to delete the component '%1'?").arg(widget->title)))
        return;
    if (!m_library.removeWidgetFile(widget)) {
        FhAsker::warning(tr("Warning"), tr("Error deleting the component '%1'!").arg(widget->title));
        return;
    }
    m_widgetsView->setWidgets(&m_library.widgets);
    if (m_activeWidget == widget)
        setActiveWidget(nullptr);
    // Deleted last, because the grid and setActiveWidget() may still look at the old record until
    // they have been updated.
    delete widget;
}

void DialogSkinWidgets::removeIcon(SkinIcon *icon)
{
    if (!icon)
        return;
    // The name is taken up front, as both the question and the error message need it.
    const QString name = QFileInfo(icon->filePath).fileName();
    if (!askYesNo(tr("Do you really want to delete the icon '%1'?").arg(name)))
        return;
    if (!m_library.removeIconFile(icon)) {
        FhAsker::warning(tr("Warning"), tr("Error deleting the icon '%1'!").arg(name));
        return;
    }
    m_iconsView->setIcons(&m_library.icons);
    // All active pointers and the selection of each grid are reset by hand here, and the
    // information fields are emptied, before the icon is freed.
    if (m_activeIcon == icon) {
        m_activeIcon = nullptr;
        m_activeWidget = nullptr;
        m_activeLottie = nullptr;
        clearInfoFields();
        m_widgetsView->setActiveWidget(nullptr);
        m_iconsView->setActiveIcon(nullptr);
        m_lottiesView->setActiveLottie(nullptr);
    }
    delete icon;
}

void DialogSkinWidgets::removeLottie(SkinLottie *lottie)
{
    if (!lottie)
        return;
    const QString name = QFileInfo(lottie->filePath).fileName();
    if (!askYesNo(tr("Do you really want to delete the lottie file '%1'?").arg(name)))
        return;
    if (!m_library.removeLottieFile(lottie)) {
        FhAsker::warning(tr("Warning"), tr("Error deleting the lottie file '%1'!").arg(name));
        return;
    }
    m_lottiesView->setLotties(&m_library.lotties);
    // Only the Lottie selection is reset, and it has to happen before the delete below.
    if (m_activeLottie == lottie) {
        m_activeLottie = nullptr;
        m_lottiesView->setActiveLottie(nullptr);
    }
    delete lottie;
}

void DialogSkinWidgets::addWidgets(QStringList files)
{
    if (m_activeCategories.size() != 1)
        return;
    // Since new files can be of different kinds, all grids are refilled and not just the visible
    // one.
    m_library.addFiles(files, m_activeCategories.first());
    refillGrids();
}
