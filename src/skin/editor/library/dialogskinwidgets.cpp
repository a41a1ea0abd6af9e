// The toolbox window: its layout, settings, browsing, selection, filters,
// keyboard, insertion and picking, and managing the library.

#include "dialogskinwidgets.h"

#include "fhasker.h"
#include "fhiconpixmap.h"
#include "fhsettings.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "hlvpanoramaproject.h"
#include "iconsthumbnailview.h"
#include "itemsthumbnailview.h"
#include "lottiesthumbnailview.h"
#include "lottiethumbnail.h"
#include "previewwidget.h"
#include "skincomponentpackage.h"
#include "skinlibraryresources.h"
#include "widgetscategoriesview.h"
#include "widgetsthumbnailview.h"
#include "widgetthumbnail.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes an icon button without a frame. The icon side and the greatest width are separate, so a 20
// pixel picture can sit in a 32 pixel button.
QPushButton *flatButton(const QString &image, int iconSide, int maxWidth, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setIcon(QIcon(iconPixmapFromFile(b, image, QSize(iconSide, iconSide))));
    b->setIconSize(QSize(iconSide, iconSide));
    b->setFlat(true);
    b->setMaximumWidth(maxWidth);
    b->setToolTip(tip);
    // Qt makes push buttons inside a dialog auto-default, so Return would press one that has the
    // focus. Clearing both flags stops that.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel *pictureLabel(const QString &image, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(iconPixmapFromFile(l, image, QSize(16, 16)));
    l->setFixedSize(16, 16);
    return l;
}

} // namespace

// Builds the widgets first and then applies the stored settings, because the splitter states and
// the cell size need existing children to act on. The constructor does not itself scan the
// library; reloadLibrary does that.
DialogSkinWidgets::DialogSkinWidgets(QWidget *parent, QSharedPointer<HlvPanoramaProject> project,
                                     QSharedPointer<SkinModel2> skinModel)
    : FhDialog(parent)
    , m_project(project)
    , m_skinModel(skinModel)
{
    initSkinLibraryResources();
    buildLayout();
    setWindowTitle(tr("Components Toolbox"));
    // Closing must not delete the dialog, since createWidget can show the same object again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    // The default size is for a dialog without stored geometry. It is set before loadSettings.
    if (!FhSettings::contains(FhSettingKeys::dialog::geometry(QStringLiteral("skinwidgets"))))
        resize(1200, 900);
    loadSettings(QStringLiteral("skinwidgets"));

    // buildLayout sets the slider before its valueChanged is connected, so the grids have not
    // heard of the stored size yet. This call passes it on.
    cellSizeChanged(m_slider->value());
    m_hsplitter->restoreState(FhSettings::value(FhSettingKeys::skinwidgets::hsplittervalue));
    m_vsplitter->restoreState(FhSettings::value(FhSettingKeys::skinwidgets::vsplittervalue));
    // Without a stored selection the first built-in category is chosen.
    setActiveCategories(
        FhSettings::valueOr(FhSettingKeys::skinwidgets::activecategories, QStringList{firstBuiltInCategory()}));
    clearInfoFields();
}

// The views are child widgets, and QWidget's destructor deletes those after this class's own
// members are gone. Emptying the views here keeps them from holding pointers into a library that
// no longer exists.
DialogSkinWidgets::~DialogSkinWidgets()
{
    // The thumbnails point at the records; they go first.
    m_widgetsView->setWidgets(nullptr);
    m_iconsView->setIcons(nullptr);
    m_lottiesView->setLotties(nullptr);
}

// The connections are made at the very end on purpose. Adding the first tab and setting the slider
// already emit signals, and a slot such as currentTabChanged uses the information fields and the
// preview, which do not exist at that point. New widgets whose setup emits signals belong above
// the connections.
void DialogSkinWidgets::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    m_hsplitter = new QSplitter(Qt::Horizontal, this);
    m_hsplitter->setHandleWidth(5);
    m_hsplitter->setChildrenCollapsible(false);
    main->addWidget(m_hsplitter, 1);

    // Content: the three grids and the size slider.
    auto *content = new QGroupBox(tr("Content"), m_hsplitter);
    auto *contentLayout = new QVBoxLayout(content);
    m_tabs = new QTabWidget(content);
    m_widgetsView = new WidgetsThumbnailView(m_skinModel, m_tabs);
    m_iconsView = new IconsThumbnailView(m_skinModel, m_tabs);
    m_lottiesView = new LottiesThumbnailView(m_skinModel, m_tabs);
    m_lottiesView->setAspectRatio(1.0f);
    m_lottiesView->setCellSize(QSize(120, 120));
    // The tab pointers name the same objects as the typed view pointers. They serve for indexOf
    // and for comparing with the current tab page, where a plain widget is enough.
    m_widgetsTab = m_widgetsView;
    m_iconsTab = m_iconsView;
    m_lottiesTab = m_lottiesView;
    m_tabs->addTab(m_widgetsView, tr("Components"));
    m_tabs->addTab(m_iconsView, tr("Icons"));
    m_tabs->addTab(m_lottiesView, tr("Lottie Animations"));
    contentLayout->addWidget(m_tabs, 1);
    auto *sizeRow = new QHBoxLayout;
    m_description = new QLabel(content);
    m_description->setTextFormat(Qt::RichText);
    // Descriptions come from the library's files: only web and local-file
    // links are opened (FhDialog::linkActivated), never other schemes.
    m_description->setOpenExternalLinks(false);
    connect(m_description, &QLabel::linkActivated, this, &FhDialog::linkActivated);
    sizeRow->addWidget(m_description);
    sizeRow->addStretch();
    sizeRow->setSpacing(4);
    sizeRow->addWidget(pictureLabel(QStringLiteral(":/images/zoomout_small.png"), content), 0, Qt::AlignVCenter);
    m_slider = new QSlider(Qt::Horizontal, content);
    // The range has to come before the value: a new QSlider runs from 0 to 99 and would cut a
    // stored 200 down to 99. With the range set, a stored 40 is raised to 80 instead.
    m_slider->setRange(80, 250);
    m_slider->setPageStep(20);
    m_slider->setFixedWidth(200);
    m_slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slider->setValue(FhSettings::value(FhSettingKeys::skinwidgets::thumbsize));
    sizeRow->addWidget(m_slider);
    sizeRow->addWidget(pictureLabel(QStringLiteral(":/images/zoomin_small.png"), content), 0, Qt::AlignVCenter);
    contentLayout->addLayout(sizeRow);
    m_hsplitter->addWidget(content);

    // Right: categories, filter, information, preview.
    m_vsplitter = new QSplitter(Qt::Vertical, m_hsplitter);
    m_vsplitter->setChildrenCollapsible(false);
    auto *categories = new QGroupBox(tr("Categories"), m_vsplitter);
    auto *categoriesLayout = new QVBoxLayout(categories);
    categoriesLayout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    m_selectAll =
        flatButton(QStringLiteral(":/images/actions/select_all.png"), 40, 40, tr("Select All Categories"), categories);
    m_add = flatButton(QStringLiteral(":/images/actions/add.png"), 20, 32, tr("Add Category"), categories);
    m_remove = flatButton(QStringLiteral(":/images/actions/remove.png"), 20, 32, tr("Remove Category"), categories);
    buttons->addWidget(m_selectAll);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    categoriesLayout->addLayout(buttons);
    m_categoriesView = new WidgetsCategoriesView(categories);
    categoriesLayout->addWidget(m_categoriesView, 1);

    auto *filter = new QGroupBox(tr("Filter"), m_vsplitter);
    auto *filterGrid = new QGridLayout(filter);
    filterGrid->addWidget(new QLabel(tr("Text:"), filter), 0, 0);
    m_filterText = new QLineEdit(filter);
    filterGrid->addWidget(m_filterText, 0, 1);
    filterGrid->addWidget(new QLabel(tr("Tags:"), filter), 1, 0);
    m_filterTags = new FhTagsWidget(false, false, false, false, filter);
    m_filterTags->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    filterGrid->addWidget(m_filterTags, 1, 1);
    auto *resetRow = new QHBoxLayout;
    auto *reset = new QPushButton(tr("Reset Filter"), filter);
    reset->setObjectName(QStringLiteral("resetFilter"));
    reset->setAutoDefault(false);
    reset->setDefault(false);
    resetRow->addWidget(reset);
    resetRow->addStretch();
    filterGrid->addLayout(resetRow, 2, 1);

    m_information = new QGroupBox(tr("Information"), m_vsplitter);
    auto *infoLayout = new QVBoxLayout(m_information);
    auto *infoGrid = new QGridLayout;
    infoGrid->addWidget(new QLabel(tr("Title:"), m_information), 0, 0);
    m_title = new QLineEdit(m_information);
    infoGrid->addWidget(m_title, 0, 1);
    infoGrid->addWidget(new QLabel(tr("Author:"), m_information), 1, 0);
    m_author = new QLineEdit(m_information);
    infoGrid->addWidget(m_author, 1, 1);
    infoGrid->addWidget(new QLabel(tr("Copyright:"), m_information), 2, 0);
    m_copyright = new QLineEdit(m_information);
    infoGrid->addWidget(m_copyright, 2, 1);
    infoGrid->addWidget(new QLabel(tr("Tags:"), m_information), 3, 0);
    m_infoTags = new FhTagsWidget(true, false, false, false, m_information);
    infoGrid->addWidget(m_infoTags, 3, 1);
    infoGrid->addWidget(new QLabel(tr("Description:"), m_information), 4, 0, Qt::AlignTop);
    m_descriptionEdit = new FhTextEdit(m_information);
    m_descriptionEdit->setAcceptRichText(false);
    infoGrid->addWidget(m_descriptionEdit, 4, 1);
    infoLayout->addLayout(infoGrid);
    infoLayout->addStretch();

    auto *previewGroup = new QGroupBox(tr("Preview"), m_vsplitter);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    m_preview = new PreviewWidget(previewGroup);
    m_preview->setMinimumHeight(120);
    previewLayout->addWidget(m_preview);

    m_vsplitter->addWidget(categories);
    m_vsplitter->addWidget(filter);
    m_vsplitter->addWidget(m_information);
    m_vsplitter->addWidget(previewGroup);
    // The numbers are positions in the splitter, by the order of the addWidget calls above: 0 is
    // the categories pane and 3 the preview. A pane inserted between them shifts these indexes.
    m_vsplitter->setStretchFactor(0, 2);
    m_vsplitter->setStretchFactor(3, 2);
    m_hsplitter->addWidget(m_vsplitter);
    m_hsplitter->setStretchFactor(0, 2);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    // Cancel appears just while a graphic is being picked; startGraphicPicking shows it and done
    // hides it again.
    m_cancel->hide();
    m_close = new QPushButton(tr("Close"), this);
    m_close->setAutoDefault(false);
    m_close->setDefault(false);
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_close);
    main->addLayout(buttonRow);

    connect(m_widgetsView, &WidgetsThumbnailView::activeWidgetChanged, this, &DialogSkinWidgets::setActiveWidget);
    connect(m_widgetsView, &WidgetsThumbnailView::removeWidget, this, &DialogSkinWidgets::removeWidget);
    connect(m_widgetsView, &WidgetsThumbnailView::insertWidgetIntoSkin, this, &DialogSkinWidgets::insertWidgetIntoSkin);
    connect(m_widgetsView, &ItemsThumbnailView::addWidgets, this, &DialogSkinWidgets::addWidgets);
    connect(m_iconsView, &IconsThumbnailView::activeIconChanged, this, &DialogSkinWidgets::setActiveIcon);
    connect(m_iconsView, &IconsThumbnailView::insertIconIntoSkin, this, &DialogSkinWidgets::insertIconIntoSkin);
    connect(m_iconsView, &IconsThumbnailView::removeIcon, this, &DialogSkinWidgets::removeIcon);
    connect(m_iconsView, &ItemsThumbnailView::addWidgets, this, &DialogSkinWidgets::addWidgets);
    connect(m_lottiesView, &LottiesThumbnailView::activeLottieChanged, this, &DialogSkinWidgets::setActiveLottie);
    connect(m_lottiesView, &LottiesThumbnailView::insertLottieIntoSkin, this, &DialogSkinWidgets::insertLottieIntoSkin);
    connect(m_lottiesView, &LottiesThumbnailView::removeLottie, this, &DialogSkinWidgets::removeLottie);
    connect(m_lottiesView, &ItemsThumbnailView::addWidgets, this, &DialogSkinWidgets::addWidgets);
    connect(m_tabs, &QTabWidget::currentChanged, this, &DialogSkinWidgets::currentTabChanged);
    connect(m_slider, &QSlider::valueChanged, this, &DialogSkinWidgets::cellSizeChanged);
    connect(m_categoriesView, &WidgetsCategoriesView::activeCategoriesChanged, this,
            &DialogSkinWidgets::setActiveCategories);
    connect(m_categoriesView, &WidgetsCategoriesView::categoryRenamed, this, &DialogSkinWidgets::renameCategory);
    connect(m_categoriesView, &WidgetsCategoriesView::widgetMoved, this, &DialogSkinWidgets::moveWidget);
    connect(m_selectAll, &QPushButton::pressed, m_categoriesView, &WidgetsCategoriesView::selectAllCategories);
    // addCategory is overloaded, so the version without arguments has to be named explicitly. It
    // passes an empty title on to the other one.
    connect(m_add, &QPushButton::pressed, this, qOverload<>(&DialogSkinWidgets::addCategory));
    connect(m_remove, &QPushButton::pressed, this, &DialogSkinWidgets::removeCategories);
    // textEdited reports typing and not changes made by code, which is why resetFilter has to call
    // filterEdited itself.
    connect(m_filterText, &QLineEdit::textEdited, this, &DialogSkinWidgets::filterEdited);
    connect(m_filterTags, &FhTagsWidget::tagsChanged, this, &DialogSkinWidgets::filterEdited);
    connect(reset, &QPushButton::clicked, this, &DialogSkinWidgets::resetFilter);
    // editingFinished comes on Return and when the field loses the focus, and it may come without
    // a change. informationEdited therefore compares the fields with the record instead of
    // trusting the signal.
    connect(m_title, &QLineEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(m_author, &QLineEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(m_copyright, &QLineEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(m_descriptionEdit, &FhTextEdit::editingFinished, this, &DialogSkinWidgets::informationEdited);
    connect(m_infoTags, &FhTagsWidget::tagsChanged, this, &DialogSkinWidgets::informationEdited);
    connect(m_preview, &PreviewWidget::imageChanged, this, &DialogSkinWidgets::previewImageChanged);
    connect(m_cancel, &QPushButton::pressed, this, &DialogSkinWidgets::reject);
    connect(m_close, &QPushButton::pressed, this, &DialogSkinWidgets::accept);
}

// Gives an empty string when the library has no built-in category. Callers wrap the result in a
// list, so they then pass one empty name and not an empty list.
QString DialogSkinWidgets::firstBuiltInCategory() const
{
    return m_library.builtInNames.isEmpty() ? QString() : m_library.builtInNames.first();
}

// Gives the views pointers to the library's own lists, then restores the selection. The three
// active pointers must be null or point to records still in the library, so a caller that deletes
// records has to clear the affected pointers before it comes here.
void DialogSkinWidgets::refillGrids()
{
    m_widgetsView->setWidgets(&m_library.widgets);
    m_iconsView->setIcons(&m_library.icons);
    m_lottiesView->setLotties(&m_library.lotties);
    m_widgetsView->setActiveWidget(m_activeWidget);
    m_iconsView->setActiveIcon(m_activeIcon);
    m_lottiesView->setActiveLottie(m_activeLottie);
}

// Replaces the whole content of the toolbox with a new scan. The order matters: detach the views,
// forget the selection, scan, attach again. No selection survives, neither of items nor of
// categories, because the old records cannot be matched by pointer afterwards.
void DialogSkinWidgets::reloadLibrary()
{
    ++m_scans;
    // The thumbnails point at the records the scan replaces.
    m_widgetsView->setWidgets(nullptr);
    m_iconsView->setIcons(nullptr);
    m_lottiesView->setLotties(nullptr);
    // These would point at replaced records after the scan, and refillGrids hands them straight to
    // the views.
    m_activeWidget = nullptr;
    m_activeIcon = nullptr;
    m_activeLottie = nullptr;
    m_library.scan();
    refillGrids();
    // The loop's braced list needs one element type, hence the casts to the common base class.
    for (ItemsThumbnailView *view : {static_cast<ItemsThumbnailView *>(m_widgetsView),
                                     static_cast<ItemsThumbnailView *>(m_iconsView),
                                     static_cast<ItemsThumbnailView *>(m_lottiesView)})
        view->setBuiltInCategories(m_library.builtInNames);
    m_categoriesView->setCategories(m_library.categories);
    setActiveCategories(QStringList{firstBuiltInCategory()});
    // With null this also empties and disables the information fields and clears the preview.
    setActiveWidget(nullptr);
    updateTagSuggestions();
}

// Rebuilds the tag suggestions from the library and gives the same list to the filter field and
// the information field. It has to run again whenever a component's tags change, as
// informationEdited does.
void DialogSkinWidgets::updateTagSuggestions()
{
    m_tagSuggestions = m_library.tagSuggestions();
    for (FhTagsWidget *field : {m_filterTags, m_infoTags}) {
        field->setAvailableTags(m_tagSuggestions);
        // A suggestion typed in full counts as offered, not only one picked
        // from the list (the filter field takes offered tags only).
        QComboBox *combo = field->comboBox();
        // Each entry gets its own text as user data, so an entry reading "clock" carries "clock".
        // This follows setAvailableTags because the data belongs to the entries that are in the
        // combo box now.
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemData(i, combo->itemText(i), Qt::UserRole);
    }
}

// The one place where the category selection changes: the category list, the three grids and the
// description are kept equal to m_activeCategories here. The argument is a copy, so a caller may
// pass m_activeCategories itself, as renameCategory does.
void DialogSkinWidgets::setActiveCategories(QStringList categories)
{
    m_activeCategories = categories;
    m_categoriesView->setActiveCategories(categories);
    m_widgetsView->setActiveCategories(categories);
    m_iconsView->setActiveCategories(categories);
    m_lottiesView->setActiveCategories(categories);
    showDescription();
}

// A description is shown for exactly one active category. With none or several the label is
// emptied, since no single text would fit, and a category without a description gives an empty
// text too.
void DialogSkinWidgets::showDescription()
{
    m_description->setText(m_activeCategories.size() == 1
                               ? m_library.descriptions.value(m_activeCategories.first())
                               : QString());
}

// A selection belongs to the tab it was made in, so changing the tab drops it. This also runs when
// code switches tabs, as startGraphicPicking and done can do, and it is why accept reports the
// pick before the dialog finishes.
void DialogSkinWidgets::currentTabChanged()
{
    clearInfoFields();
    m_activeWidget = nullptr;
    m_activeIcon = nullptr;
    m_activeLottie = nullptr;
    m_widgetsView->setActiveWidget(nullptr);
    m_iconsView->setActiveIcon(nullptr);
    m_lottiesView->setActiveLottie(nullptr);
    // Tags filter components alone; filterEdited passes them to no other grid.
    m_filterTags->setEnabled(m_tabs->currentWidget() == m_widgetsTab);
}

// Empties and disables the information fields and clears the preview, leaving the active pointers
// to the caller.
void DialogSkinWidgets::clearInfoFields()
{
    for (QLineEdit *e : {m_title, m_author, m_copyright}) {
        // The blocker has to cover setEnabled as well. Disabling a field that has the focus moves
        // the focus away, which makes it emit editingFinished. currentTabChanged calls this while
        // m_activeWidget is still set, so informationEdited would take the emptied title for an
        // edit and write it to the component.
        const QSignalBlocker block(e);
        e->clear();
        e->setEnabled(false);
    }
    {
        const QSignalBlocker block(m_descriptionEdit);
        m_descriptionEdit->clear();
        m_descriptionEdit->setEnabled(false);
    }
    {
        const QSignalBlocker block(m_infoTags);
        m_infoTags->setTags(QStringList{QString()});
        m_infoTags->setEnabled(false);
    }
    m_preview->setWidget(nullptr);
    m_preview->setImage(QImage());
    m_preview->updatePixmap();
}

// Makes a component the active item, or nothing when given null. At most one of the three active
// pointers is set at a time, so the other two are cleared here and their grids told. Null is the
// usual way to drop a selection of any kind, as reloadLibrary and removeCategories do.
void DialogSkinWidgets::setActiveWidget(SkinWidget *widget)
{
    m_activeWidget = widget;
    m_activeIcon = nullptr;
    m_activeLottie = nullptr;
    const bool readOnly = widget && widget->readOnly;
    auto fill = [&](QLineEdit *edit, const QString &text) {
        const QSignalBlocker block(edit);
        edit->setText(text);
        // The pointer is used as a bool. Without a component the field is disabled; with a
        // read-only one it stays enabled but refuses edits, so its text can still be selected and
        // copied.
        edit->setEnabled(widget);
        edit->setReadOnly(readOnly);
    };
    fill(m_title, widget ? widget->title : QString());
    fill(m_author, widget ? widget->author : QString());
    fill(m_copyright, widget ? widget->copyright : QString());
    {
        const QSignalBlocker block(m_descriptionEdit);
        m_descriptionEdit->setPlainText(widget ? widget->description : QString());
        m_descriptionEdit->setEnabled(widget);
        m_descriptionEdit->setReadOnly(readOnly);
    }
    {
        // Showing a component is no edit.
        const QSignalBlocker block(m_infoTags);
        m_infoTags->setTags(widget ? widget->tags : QStringList{QString()});
        m_infoTags->setEnabled(widget);
        m_infoTags->setReadOnly(readOnly);
    }
    // The preview gets the record as well as the picture, unlike for an icon, where the record
    // stays null and just the image is set.
    m_preview->setWidget(widget);
    m_preview->setImage(widget ? widget->preview : QImage());
    m_preview->updatePixmap();
    m_widgetsView->setActiveWidget(widget);
    m_iconsView->setActiveIcon(nullptr);
    m_lottiesView->setActiveLottie(nullptr);
}

void DialogSkinWidgets::setActiveIcon(SkinIcon *icon)
{
    m_activeIcon = icon;
    m_activeWidget = nullptr;
    m_activeLottie = nullptr;
    // The active component is already null at this point, so nothing that happens while the fields
    // are emptied can count as an edit of it.
    clearInfoFields();
    m_iconsView->setActiveIcon(icon);
    m_widgetsView->setActiveWidget(nullptr);
    m_lottiesView->setActiveLottie(nullptr);
    // This has to follow clearInfoFields, which empties the preview.
    m_preview->setImage(icon ? icon->preview : QImage());
    m_preview->updatePixmap();
}

// Works like setActiveIcon, except that the preview stays empty as clearInfoFields leaves it.
void DialogSkinWidgets::setActiveLottie(SkinLottie *lottie)
{
    m_activeLottie = lottie;
    m_activeWidget = nullptr;
    m_activeIcon = nullptr;
    clearInfoFields();
    m_lottiesView->setActiveLottie(lottie);
    m_widgetsView->setActiveWidget(nullptr);
    m_iconsView->setActiveIcon(nullptr);
}

// The text goes to all three grids, including those on hidden tabs, so the filter already holds
// when the user changes the tab.
void DialogSkinWidgets::filterEdited()
{
    m_widgetsView->setFilterString(m_filterText->text());
    m_widgetsView->setFilterTags(m_filterTags->tags());
    m_iconsView->setFilterString(m_filterText->text());
    m_lottiesView->setFilterString(m_filterText->text());
}

// Both fields are emptied with their signals blocked, and the grids are then filtered once with
// the final state. Otherwise a signal from the tags field could start a filter run of its own.
void DialogSkinWidgets::resetFilter()
{
    {
        const QSignalBlocker a(m_filterText);
        const QSignalBlocker b(m_filterTags);
        m_filterText->clear();
        m_filterTags->setTags(QStringList());
    }
    filterEdited();
}

// Takes the slider's value as the new thumbnail size and passes it to the three grids. The
// existing component and Lottie thumbnails are resized before the layout calls at the end, so that
// these place cells of the new size.
void DialogSkinWidgets::cellSizeChanged(int value)
{
    m_widgetsView->setThumbnailSize(value);
    m_lottiesView->setThumbnailSize(value);
    // Icons get half the size, rounded down: 200 gives 100 and 125 gives 62. The slider's range of
    // 80 to 250 thus means 40 to 125 for icons.
    m_iconsView->setThumbnailSize(int(value * 0.5));
    // Components and Lottie thumbnails take the new cell as their size.
    for (WidgetThumbnail *t : m_widgetsView->thumbnails())
        t->setFixedSize(m_widgetsView->cellSize());
    for (LottieThumbnail *t : m_lottiesView->thumbnails())
        t->setFixedSize(m_lottiesView->cellSize());
    m_widgetsView->layoutThumbnails();
    m_lottiesView->layoutThumbnails();
}

void DialogSkinWidgets::keyPressEvent(QKeyEvent *event)
{
    // An editable text field with the focus uses these keys itself, so erasing text does not reach
    // this point and delete a component.
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The remove methods ask before they delete anything, and removeWidget ignores read-only
        // components.
        if (m_activeWidget)
            removeWidget(m_activeWidget);
        else if (m_activeIcon)
            removeIcon(m_activeIcon);
        break;
    case Qt::Key_Left:
        m_widgetsView->stepActiveWidget(-1);
        break;
    case Qt::Key_Right:
        m_widgetsView->stepActiveWidget(1);
        break;
    default:
        break;
    }
    // Every key ends here: Escape does not close the toolbox.
    event->accept();
}

// Passes the request on with the component's file path instead of the record, so the receiver does
// not depend on how long the record lives. There is no check for picking as in the two methods
// below, because startGraphicPicking hides the components tab.
void DialogSkinWidgets::insertWidgetIntoSkin(SkinElementSPtr parent, SkinWidget *widget, int x, int y)
{
    if (widget)
        emit signalInsertWidgetIntoSkin(parent, widget->filePath, x, y);
}

void DialogSkinWidgets::insertIconIntoSkin(SkinElementSPtr parent, SkinIcon *icon, int x, int y)
{
    // While picking, an insertion request such as a double-click means the same as Ok. accept
    // reports the active icon, not the one passed in here.
    if (m_picking) {
        accept();
        return;
    }
    if (icon)
        emit signalInsertIconIntoSkin(parent, icon->filePath, x, y);
}

void DialogSkinWidgets::insertLottieIntoSkin(SkinElementSPtr parent, SkinLottie *lottie, int x, int y)
{
    // As with icons, the request confirms the pick, and accept reports the active animation.
    if (m_picking) {
        accept();
        return;
    }
    if (lottie)
        emit signalInsertLottieIntoSkin(parent, lottie->filePath, x, y);
}

// Turns the toolbox into a chooser for one kind of graphic. Raster images and SVG files share the
// icons tab, so the kind is also passed to the grids and kept for accept. For PickSvg, for
// example, the components and Lottie tabs disappear and the icons tab becomes current. done
// reverses these changes, so anything altered here needs its counterpart there.
void DialogSkinWidgets::startGraphicPicking(int kind)
{
    m_picking = true;
    m_pickingKind = kind;
    m_tabs->setTabVisible(m_tabs->indexOf(m_widgetsTab), false);
    m_tabs->setTabVisible(m_tabs->indexOf(m_iconsTab), kind == PickRasterImage || kind == PickSvg);
    m_tabs->setTabVisible(m_tabs->indexOf(m_lottiesTab), kind == PickLottie);
    m_tabs->setCurrentWidget(kind == PickLottie ? m_lottiesTab : m_iconsTab);
    m_iconsView->setPicking(true, kind);
    m_lottiesView->setPicking(true, kind);
    m_iconsView->layoutThumbnails();
    m_cancel->show();
    m_close->setText(tr("Ok"));
    // The information fields describe components, which cannot be chosen in this mode.
    m_information->hide();
}

// Stores what the constructor and buildLayout read back: the splitter states, the thumbnail size
// and the active categories. Both accept and reject call it, so the layout is kept even when a
// pick is cancelled.
void DialogSkinWidgets::saveSettings()
{
    FhSettings::setValue(FhSettingKeys::skinwidgets::vsplittervalue, m_vsplitter->saveState());
    FhSettings::setValue(FhSettingKeys::skinwidgets::hsplittervalue, m_hsplitter->saveState());
    FhSettings::setValue(FhSettingKeys::skinwidgets::thumbsize, m_slider->value());
    FhSettings::setValue(FhSettingKeys::skinwidgets::activecategories, m_activeCategories);
    FhDialog::saveSettings();
}

// Closes the toolbox and, while picking, first reports the chosen files. The signal has to go out
// before FhDialog::accept, because QDialog's accept ends in done, which clears m_picking and can
// drop the selection by changing the tab. With nothing selected the dialog closes without a
// signal.
void DialogSkinWidgets::accept()
{
    saveSettings();
    if (m_picking) {
        // The active pointer is checked together with the kind. An icon is reported as three paths
        // in a fixed order, normal, over and active, and an animation as one path, so receivers
        // can go by position.
        if ((m_pickingKind == PickRasterImage || m_pickingKind == PickSvg) && m_activeIcon)
            emit signalGraphicPicked(
                {m_activeIcon->filePath, m_activeIcon->overFilePath, m_activeIcon->activeFilePath});
        else if (m_pickingKind == PickLottie && m_activeLottie)
            emit signalGraphicPicked({m_activeLottie->filePath});
    }
    FhDialog::accept();
}

// Stores the settings like accept but reports no pick.
void DialogSkinWidgets::reject()
{
    saveSettings();
    FhDialog::reject();
}

// QDialog's accept and reject both end here, so this is where picking mode is undone whichever way
// the dialog closes. It also runs after plain browsing, so the toolbox opens on the components tab
// the next time.
void DialogSkinWidgets::done(int r)
{
    m_picking = false;
    for (QWidget *tab : {m_widgetsTab, m_iconsTab, m_lottiesTab})
        m_tabs->setTabVisible(m_tabs->indexOf(tab), true);
    // Leaving another tab this way triggers currentTabChanged, which drops the selection made
    // there.
    m_tabs->setCurrentWidget(m_widgetsTab);
    m_iconsView->setPicking(false, PickRasterImage);
    m_lottiesView->setPicking(false, PickLottie);
    m_information->show();
    m_cancel->hide();
    m_close->setText(tr("Close"));
    FhDialog::done(r);
}

void DialogSkinWidgets::graphicPicked(QStringList filenames)
{
    emit signalGraphicPicked(filenames);
    accept();
}

// Managing the library from the toolbox: categories added, renamed and
// deleted, components created or replaced, information and pictures
// edited, items moved, deleted and taken from outside. The files change
// in the library; this side checks, asks and reports.

namespace {

// Asks a question and returns true for Yes alone; any other answer counts as a refusal, so callers
// can simply return on false.
bool askYesNo(const QString &text)
{
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    // A free function has no tr of its own, so the class name is given as the translation context.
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

// Creates a category in the library and then shows it in the list. The view is touched after
// success alone, so a refused title leaves the list as it was.
void DialogSkinWidgets::addCategory(QString categoryTitle)
{
    QString created;
    // The library returns the name it really used in created. That name goes to the view, because
    // the requested title may be empty.
    const SkinComponentLibrary::Result result = m_library.addCategory(categoryTitle, created);
    if (result == SkinComponentLibrary::NameInUse) {
        FhAsker::warning(tr("Warning"), tr("This category title is already used!"));
        return;
    }
    if (result != SkinComponentLibrary::Ok) {
        FhAsker::warning(tr("Warning"), tr("Error creating the categories folder in your SkinComponents folder!"));
        return;
    }
    // The flag is true when no title was given, which tells the view that this name did not come
    // from the caller.
    m_categoriesView->addCategory(created, categoryTitle.isEmpty());
}

// Renames in the library first and updates the toolbox when that has succeeded. The name that
// comes back in renamed is used from there on, not the one typed.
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
    // The selection is kept by name, so an active category must be renamed there too, in its old
    // position: renaming A to C turns A, B into C, B. Setting the list again makes the grids
    // filter by the new name. An inactive category needs nothing more.
    const int i = int(m_activeCategories.indexOf(oldName));
    if (i >= 0) {
        m_activeCategories.replace(i, renamed);
        setActiveCategories(m_activeCategories);
    }
}

// Deletes the active categories together with their content. All checks and the question come
// before the first change, so a refusal leaves everything untouched.
void DialogSkinWidgets::removeCategories()
{
    // This copy keeps the names fixed for the whole method, whatever happens to the selection on
    // the way.
    const QStringList categories = m_activeCategories;
    // One built-in category in the selection stops the whole removal; the others are not deleted
    // on their own.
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
    // Just components are counted here, so the question appears when at least one of them would
    // go.
    bool holdsComponents = false;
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
    // This has to happen before the library deletes the records, since it reads their category. If
    // the active item is in one of the categories, the selection is dropped, whichever kind it is;
    // an active item elsewhere stays selected.
    if ((m_activeWidget && categories.contains(m_activeWidget->category))
        || (m_activeIcon && categories.contains(m_activeIcon->category))
        || (m_activeLottie && categories.contains(m_activeLottie->category)))
        setActiveWidget(nullptr);
    m_library.removeCategories(categories);
    // The active pointers are now null or point to surviving records, as refillGrids requires.
    refillGrids();
    m_categoriesView->removeSelectedCategories();
    setActiveCategories(QStringList{firstBuiltInCategory()});
}

// Saves a component under a title in a category, and on request opens the toolbox with it
// selected. The library either adds a record or reuses an existing one, which it reports through
// replaced. A null result means nothing was saved, and why may then hold a reason.
void DialogSkinWidgets::createWidget(QString title, QString category, QByteArray skinXML, QImage preview,
                                     bool openToolbox)
{
    bool replaced = false;
    QString why;
    SkinWidget *widget = m_library.createWidget(title, category, skinXML, preview, replaced, &why);
    if (!widget) {
        const QString text = tr("Could not save component '%1'!").arg(title);
        // A reason goes on a second line and gets its full stop here, so the library's text should
        // come without one.
        FhAsker::warning(tr("Warning"), why.isEmpty() ? text : text + QLatin1Char('\n') + why + QLatin1Char('.'));
        return;
    }
    // A new record means the grid has to take the list again to get a thumbnail for it. A replaced
    // one is already in the list, so a new layout is enough.
    if (!replaced)
        m_widgetsView->setWidgets(&m_library.widgets);
    else
        m_widgetsView->layoutThumbnails();
    if (!openToolbox)
        return;
    show();
    activateWindow();
    raise();
    // The category comes first, so that the component belongs to the categories shown when it is
    // selected.
    setActiveCategories(QStringList{category});
    setActiveWidget(widget);
}

// Takes an edit of the information fields over into the component's package and record. Several
// signals share this slot, so it finds the edited field by comparing the fields with the record.
// Without an active component there is nothing to write to.
void DialogSkinWidgets::informationEdited()
{
    // A message box takes the focus from the field, which can emit editingFinished again while
    // this method is still running. The flag stops that second call, so each way out below has to
    // reset it.
    if (m_editingInformation || !m_activeWidget)
        return;
    m_editingInformation = true;
    SkinWidget *w = m_activeWidget;
    // Titles must be unique within a category, because the package is looked up by title and
    // category further down. The same title in another category is allowed. On a clash the field
    // gets the record's title back and nothing is written.
    if (sender() == m_title) {
        for (const SkinWidget *other : std::as_const(m_library.widgets)) {
            if (other != w && other->category == w->category && other->title == m_title->text()) {
                FhAsker::warning(tr("Warning"), tr("This title is already used by another component.\nComponent "
                                                   "titles must be unique inside each category!"));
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
        // Tags are written as one text with a bar between them: "clock" and "round" become
        // "clock|round".
        text = m_infoTags->tags().join(QLatin1Char('|'));
    }
    if (item.isEmpty()) {
        m_editingInformation = false;
        return;
    }
    // The lookup uses the record's old title, so it has to come before the record takes the new
    // one.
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
            // The record keeps the tags as a list, not as the joined text, and the suggestions are
            // rebuilt because a tag may have appeared or gone.
            w->tags = m_infoTags->tags();
            updateTagSuggestions();
        }
    }
    m_widgetsView->viewport()->update();
    // The thumbnails are children of the viewport, and each is asked to repaint so that it draws
    // the changed record.
    for (QWidget *t : m_widgetsView->viewport()->findChildren<QWidget *>())
        t->update();
    m_editingInformation = false;
}

// Gives the active component a new picture. The package, the record, the grid and the preview pane
// are brought up to date one after the other, so no new scan is needed.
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

// Moves an item to another category by its file path. The library finds out what the file is and
// returns 0 for a component, 1 for an icon or 2 for an animation, so just the grid concerned is
// laid out again. Any other value changes nothing on screen.
void DialogSkinWidgets::moveWidget(QString filename, QString category)
{
    const int kind = m_library.moveItem(filename, category);
    if (kind == 0)
        m_widgetsView->layoutThumbnails();
    else if (kind == 1)
        m_iconsView->layoutThumbnails();
    else if (kind == 2)
        m_lottiesView->layoutThumbnails();
}

// Deletes a component after asking. The steps run from the file to the grid to the selection and
// end with the record itself, so that nothing here still points at it when it is deleted.
// Read-only components are ignored without a message.
void DialogSkinWidgets::removeWidget(SkinWidget *widget)
{
    if (!widget || widget->readOnly)
        return;
    if (!askYesNo(tr("Do you really want to delete the component '%1'?").arg(widget->title)))
        return;
    // On failure the method ends before the record is touched, so the component stays in the grid.
    if (!m_library.removeWidgetFile(widget)) {
        FhAsker::warning(tr("Warning"), tr("Error deleting the component '%1'!").arg(widget->title));
        return;
    }
    // The grid takes the list again so that it lets go of the thumbnail before the record is
    // deleted.
    m_widgetsView->setWidgets(&m_library.widgets);
    if (m_activeWidget == widget)
        setActiveWidget(nullptr);
    delete widget;
}

// Follows the same order as removeWidget. An icon is named by its file in the messages, and that
// name is taken before anything is removed.
void DialogSkinWidgets::removeIcon(SkinIcon *icon)
{
    if (!icon)
        return;
    const QString name = QFileInfo(icon->filePath).fileName();
    if (!askYesNo(tr("Do you really want to delete the icon '%1'?").arg(name)))
        return;
    if (!m_library.removeIconFile(icon)) {
        FhAsker::warning(tr("Warning"), tr("Error deleting the icon '%1'!").arg(name));
        return;
    }
    m_iconsView->setIcons(&m_library.icons);
    // The selection is cleared if it is this very icon; another selected item stays as it is.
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
    // The information fields and the preview are already empty while an animation is active, so
    // clearing the pointer and the grid's selection is enough.
    if (m_activeLottie == lottie) {
        m_activeLottie = nullptr;
        m_lottiesView->setActiveLottie(nullptr);
    }
    delete lottie;
}

// Takes files from outside into the library. They need one definite target, so with no active
// category or with several the call does nothing.
void DialogSkinWidgets::addWidgets(QStringList files)
{
    if (m_activeCategories.size() != 1)
        return;
    m_library.addFiles(files, m_activeCategories.first());
    // All three grids are refilled, whatever kinds of files came in, and the current selection is
    // set again.
    refillGrids();
}
