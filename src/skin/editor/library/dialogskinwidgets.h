/*
 * Keeps one component library and shows it through three thumbnail grids. The grids are given the
 * addresses of the library's lists, and the active pointers refer to records in them, so a record
 * may be freed only after its grid has been given the list again, or null, and the active pointer
 * has been cleared. Requests run from a slot through the library, which changes files and records,
 * and then back to the grids, while insertions and picked graphics leave as signals. The
 * forwarding methods let other dialogs ask this same library instead of keeping one of their own.
 */
#pragma once
// The "Components Toolbox" of the skin editor: a non-modal window that
// browses the component library in three grids (components, icons, Lottie
// animations) filtered by category, text and tags, shows and edits the
// active component's information and picture, manages categories and items,
// asks the skin editor to insert items, and picks a graphic for the
// property panel. It owns the library's records; the skin editor window
// owns the toolbox and loads the library into it once.

#include "fhdialog.h"
#include "skincomponentlibrary.h"
#include "skinlibraryitems.h"
#include "skinmodel2.h"

#include <QByteArray>
#include <QDomDocument>
#include <QImage>
#include <QSharedPointer>
#include <QStringList>

class FhTagsWidget;
class FhTextEdit;
class HlvPanoramaProject;
class IconsThumbnailView;
class ItemsThumbnailView;
class LottiesThumbnailView;
class PreviewWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTabWidget;
class WidgetsCategoriesView;
class WidgetsThumbnailView;

class DialogSkinWidgets : public FhDialog
{
    Q_OBJECT
public:
    // The project is kept as a weak pointer and the skin model as a shared one, so the toolbox
    // keeps the model alive but not the project.
    DialogSkinWidgets(QWidget *parent, QSharedPointer<HlvPanoramaProject> project,
                      QSharedPointer<SkinModel2> skinModel);
    ~DialogSkinWidgets() override;

    void reloadLibrary();
    // How often the folders were scanned; the skin editor scans once.
    int scanCount() const { return m_scans; }
    // Takes one of the Pick values as a plain int; the stored kind starts as PickRasterImage.
    void startGraphicPicking(int kind);
    bool isPicking() const { return m_picking; }

    // The library operations that the skin editor and the create-component
    // dialog use.
    bool categoryDir(QDir &dir, const QString &category) const { return m_library.categoryDir(dir, category); }
    // The file lists and lookups from here on go straight to the library and leave the grids and
    // the active item alone.
    QFileInfoList componentFiles(const QString &category) const { return m_library.componentFiles(category); }
    QFileInfoList iconFiles(const QString &category) const { return m_library.iconFiles(category); }
    QFileInfoList lottieFiles(const QString &category) const { return m_library.lottieFiles(category); }
    // A result with an empty file path means that no package was found; informationEdited() tests
    // for exactly that before it writes.
    QFileInfo findComponentFile(const QString &title, const QString &category) const
    {
        return m_library.findComponentFile(title, category);
    }
    // The returned record belongs to the library. Do not keep the pointer for long: removeWidget()
    // deletes the record, and so may a removal of its category.
    SkinWidget *addComponentFile(const QFileInfo &file, const QString &category)
    {
        return m_library.addComponentFile(file, category);
    }
    SkinIcon *addIconFile(const QFileInfo &file, const QString &category)
    {
        return m_library.addIconFile(file, category);
    }
    SkinLottie *addLottieFile(const QFileInfo &file, const QString &category)
    {
        return m_library.addLottieFile(file, category);
    }
    QString componentVersion(const QString &file) const { return m_library.componentVersion(file); }
    QDomDocument componentSkinXml(const QString &file) const { return m_library.componentSkinXml(file); }
    SkinComponentPackage::Content componentContent(const QString &file,
                                                   SkinComponentPackage::ContentReader *reader = nullptr) const
    {
        return m_library.componentContent(file, reader);
    }
    QStringList userCategories() const { return m_library.userCategories(); }
    // The create-component dialog fills its replace list from these titles and also checks a new
    // title against them.
    QStringList componentTitles(const QString &category) const { return m_library.componentTitles(category); }
    void updateTagSuggestions();

    const SkinComponentLibrary &library() const { return m_library; }
    // Returned as a copy, so a caller can go through it while the selection changes.
    QStringList activeCategories() const { return m_activeCategories; }
    // Null when no component is active. This and the two getters below lend out library records,
    // which become invalid when the item is deleted.
    SkinWidget *activeWidget() const { return m_activeWidget; }
    SkinIcon *activeIcon() const { return m_activeIcon; }
    SkinLottie *activeLottie() const { return m_activeLottie; }
    QStringList tagSuggestions() const { return m_tagSuggestions; }

    // The parts, for the window's tests.
    QTabWidget *tabs() const { return m_tabs; }
    WidgetsThumbnailView *widgetsView() const { return m_widgetsView; }
    IconsThumbnailView *iconsView() const { return m_iconsView; }
    LottiesThumbnailView *lottiesView() const { return m_lottiesView; }
    WidgetsCategoriesView *categoriesView() const { return m_categoriesView; }
    PreviewWidget *previewWidget() const { return m_preview; }
    QSlider *sizeSlider() const { return m_slider; }
    QLabel *descriptionLabel() const { return m_description; }
    QLineEdit *filterEdit() const { return m_filterText; }
    FhTagsWidget *filterTagsWidget() const { return m_filterTags; }
    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *authorEdit() const { return m_author; }
    QLineEdit *copyrightEdit() const { return m_copyright; }
    FhTextEdit *descriptionEdit() const { return m_descriptionEdit; }
    FhTagsWidget *infoTagsWidget() const { return m_infoTags; }
    QGroupBox *informationGroup() const { return m_information; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QSplitter *horizontalSplitter() const { return m_hsplitter; }
    QSplitter *verticalSplitter() const { return m_vsplitter; }

    void saveSettings();

signals:
    // The three insert signals carry a file name and not a record, so a receiver does not depend
    // on how long the record lives.
    void signalInsertWidgetIntoSkin(SkinElementSPtr parent, QString widgetFile, int x, int y);
    void signalInsertIconIntoSkin(SkinElementSPtr parent, QString iconFile, int x, int y);
    void signalInsertLottieIntoSkin(SkinElementSPtr parent, QString lottieFile, int x, int y);
    void signalGraphicPicked(QStringList filenames);

public slots:
    // The list comes by value on purpose: renameCategory() passes m_activeCategories itself, which
    // would be risky with a reference.
    void setActiveCategories(QStringList categories);
    // Null clears the active component. Deleting code calls it that way while the old record still
    // exists.
    void setActiveWidget(SkinWidget *widget);
    // Reached from the create-component dialog.
    void addCategory(QString categoryTitle);
    // With openToolbox false only the library and the component grid change; with true the window
    // also comes to the front with the component active.
    void createWidget(QString title, QString category, QByteArray skinXML, QImage preview, bool openToolbox);
    void accept() override;
    void reject() override;
    void done(int r) override;

private slots:
    void currentTabChanged();
    void clearInfoFields();
    void setActiveIcon(SkinIcon *icon);
    void setActiveLottie(SkinLottie *lottie);
    void renameCategory(QString oldName, QString newName);
    // Adds a category with an empty title; the overload above is for callers that already have
    // one.
    void addCategory();
    void removeCategories();
    void moveWidget(QString filename, QString category);
    void removeWidget(SkinWidget *widget);
    void insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y);
    void removeIcon(SkinIcon *icon);
    void insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y);
    void removeLottie(SkinLottie *lottie);
    void insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y);
    // Does nothing unless exactly one category is active, because the files need a single
    // destination.
    void addWidgets(QStringList files);
    void graphicPicked(QStringList filenames);
    void cellSizeChanged(int value);
    // Uses sender() to recognise the title field, so it has to be reached through a signal and not
    // by a direct call.
    void informationEdited();
    void previewImageChanged(QString imageFile);
    void filterEdited();
    void resetFilter();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void refillGrids();
    void showDescription();
    // Supplies the selection after categories were deleted; removeCategories() refuses built-in
    // ones, so they remain available for this.
    QString firstBuiltInCategory() const;

    // Must be turned into a strong pointer and tested before use, as the project can be gone.
    QWeakPointer<HlvPanoramaProject> m_project;
    QSharedPointer<SkinModel2> m_skinModel;
    // Held by value, so it is destroyed before the child widgets that Qt deletes in the base class
    // destructor. A view still alive then must not read the library's lists in its own destructor.
    SkinComponentLibrary m_library;
    QStringList m_activeCategories;
    // The three active pointers own nothing and must be cleared before the record behind them is
    // deleted.
    SkinWidget *m_activeWidget = nullptr;
    SkinIcon *m_activeIcon = nullptr;
    SkinLottie *m_activeLottie = nullptr;
    bool m_picking = false;
    int m_pickingKind = PickRasterImage;
    QStringList m_tagSuggestions;
    // True while informationEdited() is at work, so that a nested call returns at once.
    bool m_editingInformation = false;
    int m_scans = 0;

    QSplitter *m_hsplitter = nullptr;
    QSplitter *m_vsplitter = nullptr;
    QTabWidget *m_tabs = nullptr;
    WidgetsThumbnailView *m_widgetsView = nullptr;
    IconsThumbnailView *m_iconsView = nullptr;
    LottiesThumbnailView *m_lottiesView = nullptr;
    QWidget *m_widgetsTab = nullptr;
    QWidget *m_iconsTab = nullptr;
    QWidget *m_lottiesTab = nullptr;
    QLabel *m_description = nullptr;
    QSlider *m_slider = nullptr;
    WidgetsCategoriesView *m_categoriesView = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLineEdit *m_filterText = nullptr;
    FhTagsWidget *m_filterTags = nullptr;
    QGroupBox *m_information = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_copyright = nullptr;
    FhTextEdit *m_descriptionEdit = nullptr;
    FhTagsWidget *m_infoTags = nullptr;
    PreviewWidget *m_preview = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
};
