// The tool bar: the element tool palette in five labelled groups, undo with
// its history, Find, the zoom box and the tool widgets; it drops its labels
// and then shrinks its icons as the window narrows.

#include "dialogskin2.h"

#include "fhapplicationservices.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "skineditor2.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

// The running services decide; the stored setting counts only when there is no services instance.
// resizeEvent() asks again each time, so a changed preference shows at the next resize.
bool smallIcons()
{
    if (const FhApplicationServices *services = FhApplicationServices::instance())
        return services->useSmallIcons();
    return FhSettings::value(FhSettingKeys::toolbar::smallicons);
}

// Paired by index with builtInPreviewSizes(), so both lists must keep the same order and length.
// The pixel figure in a name is not the preview width: the 320px entry belongs to 310x352.
QStringList builtInPreviewDescriptions()
{
    return {QStringLiteral("iPhone Portrait (320px)"), QStringLiteral("iPhone Landscape (480px)"),
            QStringLiteral("iPad Portrait (768px)"), QStringLiteral("iPad Landscape (1024px)")};
}

// Written as width, "x", height, the same form buildToolBar() gives to stored sizes, so both kinds
// produce the same menu text, such as "310x352 - iPhone Portrait (320px)".
QStringList builtInPreviewSizes()
{
    return {QStringLiteral("310x352"), QStringLiteral("468x202"), QStringLiteral("750x920"),
            QStringLiteral("1010x660")};
}

// One row per element tool. The row's position matters: the action made from row i is also entry i
// of toolActions, and slotToolSelected() relies on that match.
struct ToolRow {
    // Title and tip are only marked for translation here; tr() translates them when the action is
    // built, since a static table may be set up before a translator is installed.
    const char *title;
    const char *icon;
    const char *tip;
    // The key under which sequenceOf() looks up the tool's shortcut.
    const char *id;
    SkinEditorTools::ElementTool tool;
};

// Tool bar order; the group sizes follow in buildToolBar.
const ToolRow toolRows[] = {
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Select"), ":/images/element_select.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Selecting cursor."), "SkinEditor_ElementSelect", SkinEditorTools::ToolSelect},
    {QT_TRANSLATE_NOOP("DialogSkin2", "C&ontainer"), ":/images/element_container.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw container."), "SkinEditor_ElementContainer",
     SkinEditorTools::ToolContainer},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Rectangle"), ":/images/element_rectangle.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw rectangle."), "SkinEditor_ElementRectangle",
     SkinEditorTools::ToolRectangle},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Text"), ":/images/element_text.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw text box."), "SkinEditor_ElementText", SkinEditorTools::ToolText},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Image"), ":/images/element_image.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add image."), "SkinEditor_ElementImage", SkinEditorTools::ToolImage},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Button"), ":/images/element_button.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add button."), "SkinEditor_ElementButton", SkinEditorTools::ToolButton},
    {QT_TRANSLATE_NOOP("DialogSkin2", "SV&G"), ":/images/element_svg.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add Scalable Vector Graphics."), "SkinEditor_ElementSvg",
     SkinEditorTools::ToolSvg},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Lottie Animation"), ":/images/element_lottie.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add Lottie Animation."), "SkinEditor_ElementLottie",
     SkinEditorTools::ToolLottie},
    {QT_TRANSLATE_NOOP("DialogSkin2", "PDF"), ":/images/element_pdf.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add PDF Document."), "SkinEditor_ElementPdf", SkinEditorTools::ToolPdf},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&External"), ":/images/element_external.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw external image."), "SkinEditor_ElementExternal",
     SkinEditorTools::ToolExternal},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Node Image"), ":/images/element_nodeimage.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add node image."), "SkinEditor_ElementNodeImage",
     SkinEditorTools::ToolNodeImage},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Scroll &Area"), ":/images/element_scrollarea.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw scroll area."), "SkinEditor_ElementScrollArea",
     SkinEditorTools::ToolScrollarea},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Cloner"), ":/images/element_cloner.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw cloner."), "SkinEditor_ElementCloner", SkinEditorTools::ToolCloner},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Timer"), ":/images/element_timer.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw timer."), "SkinEditor_ElementTimer", SkinEditorTools::ToolTimer},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Hotspot Template"), ":/images/element_hotspot.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add hotspot template."), "SkinEditor_ElementHotspot",
     SkinEditorTools::ToolHotspot},
    {QT_TRANSLATE_NOOP("DialogSkin2", "&Marker"), ":/images/element_marker.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Add node marker."), "SkinEditor_ElementMarker", SkinEditorTools::ToolMarker},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Map"), ":/images/element_map.png", QT_TRANSLATE_NOOP("DialogSkin2", "Draw map."),
     "SkinEditor_ElementMap", SkinEditorTools::ToolMap},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Video"), ":/images/element_video.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw video."), "SkinEditor_ElementVideo", SkinEditorTools::ToolVideo},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Seekbar"), ":/images/element_seekbar.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw seekbar."), "SkinEditor_ElementSeekbar", SkinEditorTools::ToolSeekbar},
    {QT_TRANSLATE_NOOP("DialogSkin2", "Code Element"), ":/images/element_code.png",
     QT_TRANSLATE_NOOP("DialogSkin2", "Draw Code Element."), "SkinEditor_ElementCode", SkinEditorTools::ToolCode},
};

// The order in which the checked tool is looked for.
const SkinEditorTools::ElementTool lookupOrder[] = {
    SkinEditorTools::ToolSelect,    SkinEditorTools::ToolContainer, SkinEditorTools::ToolScrollarea,
    SkinEditorTools::ToolTimer,     SkinEditorTools::ToolRectangle, SkinEditorTools::ToolText,
    SkinEditorTools::ToolImage,     SkinEditorTools::ToolButton,    SkinEditorTools::ToolSvg,
    SkinEditorTools::ToolLottie,    SkinEditorTools::ToolPdf,       SkinEditorTools::ToolExternal,
    SkinEditorTools::ToolHotspot,   SkinEditorTools::ToolNodeImage, SkinEditorTools::ToolCloner,
    SkinEditorTools::ToolMarker,    SkinEditorTools::ToolMap,       SkinEditorTools::ToolVideo,
    SkinEditorTools::ToolSeekbar,   SkinEditorTools::ToolCode,
};

// Shared by the group labels and computeToolbarWidths(), so the measured text widths match what is
// drawn.
QFont labelFont()
{
    QFont font;
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

// There is no range check: index must be from 0 to 19, the rows of the table.
SkinEditorTools::ElementTool DialogSkin2::toolOfAction(int index)
{
    return toolRows[index].tool;
}

// Builds the bar from left to right. The shared actions (undo, find, colours, components), the
// undo stack, the elements menu, the controller and the main layout are used here, so they must
// exist before the call. The order of the calls below fixes the indexes that resizeEvent() and
// slotToolSelected() use.
void DialogSkin2::buildToolBar()
{
    toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    toolBar->setContentsMargins(0, 0, 0, 0);
    // Only a starting size: once resizeEvent() gets past its guard, it sets either 38 or 26.
    const int icon = smallIcons() ? 32 : 38;
    toolBar->setIconSize(QSize(icon, icon));
    toolActionGroup = new QActionGroup(toolBar);
    // Checking one tool unchecks the previous one; slotResetTool() depends on this.
    toolActionGroup->setExclusive(true);

    const QPalette palette = this->palette();
    const QString link = palette.color(QPalette::Link).name(QColor::HexRgb);
    // Labels are recorded in the order they are made: Select, Basic, Images, Advanced, Tools.
    // resizeEvent() restores their texts by that index, so a new label in between would shift
    // them. The margins in the style sheets are counted again in computeToolbarWidths().
    auto groupLabel = [&](const QString &text, bool tools) {
        auto *label = new QLabel(text, toolBar);
        label->setPalette(palette);
        label->setFont(labelFont());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBackgroundRole(QPalette::Highlight);
        label->setStyleSheet(tools ? QStringLiteral("QLabel{ margin-left: 25px; margin-right: 3px; color:%1}").arg(link)
                                   : QStringLiteral("QLabel{ margin-right: 3px; color:%1}").arg(link));
        groupLabels << label;
        toolBar->addWidget(label);
    };
    // Spacers are kept in a list so that resizeEvent() can shrink them from 20 pixels to 1 along
    // with the icons.
    auto spacer = [&] {
        auto *label = new QLabel(QString(), toolBar);
        label->setMinimumWidth(20);
        spacerLabels << label;
        toolBar->addWidget(label);
    };
    // Must be called for the rows in ascending order without gaps. Appending the action for row 5
    // before row 4 would make slotToolSelected() report the wrong tool for both.
    auto tool = [&](int index) {
        const ToolRow &row = toolRows[index];
        auto *action = new QAction(resourceIcon(QLatin1String(row.icon)), tr(row.title), this);
        action->setToolTip(tr(row.tip));
        action->setCheckable(true);
        action->setShortcut(sequenceOf(QLatin1String(row.id)));
        // Stops Qt on macOS from moving the action into the application menu because of its text.
        action->setMenuRole(QAction::NoRole);
        if (row.tool == SkinEditorTools::ToolSelect) {
            // Checked before the connection below is made, so this first check does not run
            // slotToolSelected().
            action->setChecked(true);
            selectToolAct = action;
        }
        // changed() fires for any property of the action, not just the check mark, and for the
        // action being unchecked too. The slot therefore works out the tool from the current
        // state, not from the sender.
        connect(action, &QAction::changed, this, &DialogSkin2::slotToolSelected);
        toolBar->addAction(action);
        elementsMenu->addAction(action);
        toolActionGroup->addAction(action);
        toolActions << action;
    };

    groupLabel(tr("Select:"), false);
    tool(0);
    spacer();
    groupLabel(tr("Basic:"), false);
    // Rows 1 to 3: container, rectangle and text. The ranges here and below must follow any change
    // to the table, as must the button counts in computeToolbarWidths().
    for (int i = 1; i <= 3; ++i)
        tool(i);
    spacer();
    groupLabel(tr("Images:"), false);
    // Rows 4 to 10, the seven from image to node image.
    for (int i = 4; i <= 10; ++i)
        tool(i);
    spacer();
    groupLabel(tr("Advanced:"), false);
    // Rows 11 to 16, scroll area to map; rows 17 to 19 follow after the separator and belong to
    // the same labelled group.
    for (int i = 11; i <= 16; ++i)
        tool(i);
    toolBar->addSeparator();
    for (int i = 17; i <= 19; ++i)
        tool(i);

    auto *stretch = new QWidget(toolBar);
    // Takes up the spare width and so pushes everything added after it to the right end of the
    // bar.
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolBar->addWidget(stretch);

    undoButton = new QToolButton(toolBar);
    undoButton->setIcon(resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    undoButton->setToolTip(tr("Undo"));
    // A short click undoes one step; holding the button down opens the history.
    undoButton->setPopupMode(QToolButton::DelayedPopup);
    connect(undoButton, &QToolButton::released, undoAct, &QAction::trigger);
    auto *undoMenu = new QMenu(undoButton);
    auto *undoLayout = new QVBoxLayout(undoMenu);
    // The popup always takes the size its content asks for and cannot be resized by hand.
    undoLayout->setSizeConstraint(QLayout::SetFixedSize);
    // The view works on the window's own undo stack, so choosing an entry there undoes or redoes
    // up to that point.
    undoView = new QUndoView(undoStack, undoMenu);
    undoLayout->addWidget(undoView);
    undoButton->setMenu(undoMenu);
    toolBar->addWidget(undoButton);
    toolBar->addAction(findAct);

    zoomLabel = new QLabel(tr("Zoom:"), toolBar);
    zoomLabel->setStyleSheet(QStringLiteral("QLabel{ margin-left: 5px; color:%1}").arg(link));
    toolBar->addWidget(zoomLabel);
    zoomCombo = new QComboBox(toolBar);
    // The factor is stored as item data, and the slots read it from there instead of parsing the
    // text. The steps must stay in ascending order: zooming in and out moves by index, and
    // slotZoomFit() keeps the last factor that fits.
    const QList<QPair<QString, double>> steps{{QStringLiteral("50%"), 0.5}, {QStringLiteral("100%"), 1.0},
                                              {QStringLiteral("150%"), 1.5}, {QStringLiteral("200%"), 2.0},
                                              {QStringLiteral("300%"), 3.0}, {QStringLiteral("400%"), 4.0}};
    for (const auto &step : steps)
        zoomCombo->addItem(step.first, step.second);
    // Index 1 is 100%. It is set before the signal is connected, so slotZoomChanged() does not run
    // during the build.
    zoomCombo->setCurrentIndex(1);
    zoomCombo->setStyleSheet(QStringLiteral("QComboBox{margin-right: 5px; padding-left: 5px;}"));
    connect(zoomCombo, &QComboBox::currentIndexChanged, this, &DialogSkin2::slotZoomChanged);
    toolBar->addWidget(zoomCombo);

    groupLabel(tr("Tools:"), true);

    livePreviewButton = new QToolButton(toolBar);
    livePreviewButton->setToolTip(tr("Live Preview"));
    livePreviewButton->setIcon(resourceIcon(QStringLiteral(":/images/preview.png")));
    livePreviewButton->setPopupMode(QToolButton::DelayedPopup);
    connect(livePreviewButton, &QToolButton::released, this, &DialogSkin2::slotLivePreview);
    previewMenu = new QMenu(livePreviewButton);
    previewAsMobileAction = previewMenu->addAction(tr("Preview as mobile"));
    previewAsMobileAction->setCheckable(true);
    connect(previewAsMobileAction, &QAction::triggered, this, &DialogSkin2::slotLivePreviewToggleIsMobile);
    previewMenu->addSeparator();
    QStringList descriptions, sizes;
    const QList<QVariantMap> stored = FhSettings::records(FhSettingKeys::skineditor::skinpreviewsizes);
    for (const QVariantMap &record : stored) {
        descriptions << record.value(QStringLiteral("description")).toString();
        // A missing or non-numeric value becomes 0, so a record with only a width of 600 is listed
        // as "600x0".
        sizes << QStringLiteral("%1x%2")
                     .arg(record.value(QStringLiteral("width")).toInt())
                     .arg(record.value(QStringLiteral("height")).toInt());
    }
    // The built-in sizes are a substitute, not an addition: a single stored record is enough to
    // replace all four.
    if (stored.isEmpty()) {
        descriptions = builtInPreviewDescriptions();
        sizes = builtInPreviewSizes();
    }
    // value() gives an empty text when there is no description at that index, where at() would
    // require one.
    for (int i = 0; i < sizes.size(); ++i)
        previewMenu->addAction(QStringLiteral("%1 - %2").arg(sizes.at(i), descriptions.value(i)));
    // QMenu reports every triggered action of the menu, so this slot is also reached by "Preview
    // as mobile", not only by the sizes.
    connect(previewMenu, &QMenu::triggered, this, &DialogSkin2::slotPreviewSizeSelected);
    livePreviewButton->setMenu(previewMenu);
    toolBar->addWidget(livePreviewButton);

    toolBar->addAction(colorToolAct);

    translationsButton = new QToolButton(toolBar);
    translationsButton->setToolTip(tr("Generate Translations Template"));
    translationsButton->setIcon(resourceIcon(QStringLiteral(":/images/translate.png")));
    translationsButton->setPopupMode(QToolButton::DelayedPopup);
    translationsFolderAction = new QAction(tr("Open Translations Template Folder"), nullptr);
    translationsFolderAction->setParent(translationsButton);
    // No menu is set on this button: QToolButton offers its own actions as the popup when it is
    // held down.
    translationsButton->addAction(translationsFolderAction);
    connect(translationsFolderAction, &QAction::triggered, this, &DialogSkin2::slotTranslationsFolder);
    connect(translationsButton, &QToolButton::released, this, &DialogSkin2::slotSkinTranslations);
    toolBar->addWidget(translationsButton);

    toolBar->addAction(componentsAct);

    addSoundAct = new QAction(resourceIcon(QStringLiteral(":/images/skin_sound.png")), tr("Add Sound..."), this);
    addSoundAct->setShortcut(sequenceOf(QStringLiteral("SkinEditor_Sound")));
    addSoundAct->setMenuRole(QAction::NoRole);
    // Slots run in the order they were connected, so the window is raised after slotAddSound() has
    // returned.
    connect(addSoundAct, &QAction::triggered, skinController.data(), &FhSkinController::slotAddSound);
    connect(addSoundAct, &QAction::triggered, this, &QWidget::raise);
    elementsMenu->addAction(addSoundAct);
    // Gives the window itself the element actions, so their shortcuts work wherever the focus is
    // in it. Only what the menu holds by now is taken over, so this has to follow the last
    // addition.
    addActions(elementsMenu->actions());

    // A command whose picture is not in the resources shows its title, so
    // no tool button is blank.
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator() || !action->icon().isNull())
            continue;
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (QToolButton *button : {undoButton, livePreviewButton, translationsButton}) {
        if (button->icon().isNull()) {
            button->setText(button->toolTip());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }

    m_mainLayout->addWidget(toolBar);
}

// Estimates two widths for resizeEvent(): the whole bar with labels, and the part the labels take
// up. It must run after buildToolBar(), and the result depends on the icon size and spacing at the
// time of the call. The texts are taken from tr(), not from the labels, which resizeEvent() may
// have emptied.
void DialogSkin2::computeToolbarWidths()
{
    const QFontMetrics bold(labelFont());
    const QFontMetrics plain{QFont()};
    const int w = toolBar->iconSize().width();
    const int j = toolBar->layout()->spacing();
    const QMargins mainMargins = m_mainLayout->contentsMargins();
    const QMargins barMargins = toolBar->contentsMargins();
    auto adv = [&](const QString &text) { return bold.horizontalAdvance(text); };
    int full = mainMargins.left() + mainMargins.right() + barMargins.left() + barMargins.right();
    // Per label: the text, the 3 pixels of right margin from its style sheet, and the layout
    // spacing.
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        full += adv(label) + 3 + j;
    // The counts 1, 3, 7 and 9 are the tool buttons by group, with a 20 pixel spacer after each of
    // the first three; the two further buttons are undo and find. With 38 pixel icons and a
    // spacing of 2, the line adds 60 + 120 + 20 + 280 + 20 + 360 + 80 + 40 = 980.
    full += (w + j + 20) + 3 * (w + j) + 20 + 7 * (w + j) + 20 + 9 * (w + j) + 2 * (w + j) + 40;
    // The 5 is the left margin of the zoom label, and the 10 below is the combo box's right margin
    // plus its left padding.
    full += plain.horizontalAdvance(tr("Zoom:")) + 5 + j;
    full += zoomCombo->sizeHint().width() + 10 + j;
    // The Tools label has 25 pixels of margin on the left and 3 on the right, hence 28.
    full += adv(tr("Tools:")) + 28 + j;
    // The four buttons are live preview, colours, translations and components.
    full += 4 * (w + j) + 260;
    fullToolbarWidth = full;
    int labels = 0;
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        labels += adv(label) + 3 + j;
    labels += adv(tr("Tools:")) + 28 + j;
    // Taking off 50 makes the icons shrink a little earlier. If the labels need 350,
    // groupLabelsWidth is 300, so a bar of 1800 switches to small icons at 1500, not at 1450.
    groupLabelsWidth = labels - 50;
}

// Narrows the bar in two steps. With fullToolbarWidth 1800 and groupLabelsWidth 300, a window 1900
// wide shows labels and large icons, one of 1600 loses the group labels, and one of 1500 also gets
// small icons, tight spacing and no zoom label.
void DialogSkin2::resizeEvent(QResizeEvent *event)
{
    FhSkinEditorWindow::resizeEvent(event);
    // A resize can arrive before the bar is complete, and the loop below reads five labels by
    // index.
    if (!toolBar || groupLabels.size() < 5)
        return;
    const int w = event->size().width();
    const QStringList texts{tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:"), tr("Tools:")};
    const bool labels = w > fullToolbarWidth;
    for (int i = 0; i < 5; ++i)
        groupLabels.at(i)->setText(labels ? texts.at(i) : QString());
    // The small icons preference gives 26 pixel icons at any width and also hides the zoom label;
    // the group labels depend on the width alone.
    const bool large = !smallIcons() && w > fullToolbarWidth - groupLabelsWidth;
    toolBar->setIconSize(large ? QSize(38, 38) : QSize(26, 26));
    toolBar->layout()->setSpacing(large ? 2 : 0);
    for (QLabel *spacerLabel : std::as_const(spacerLabels))
        spacerLabel->setMinimumWidth(large ? 20 : 1);
    zoomLabel->setText(large ? tr("Zoom:") : QString());
}

// Runs on each change of any tool action. It passes the checked tool to the canvas and drops the
// selection for tools that draw something new. If no action is checked, the canvas keeps its
// current tool.
void DialogSkin2::slotToolSelected()
{
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    // Looks only through the actions made so far, so it gives null for a tool that buildToolBar()
    // has not reached yet.
    auto actionOf = [this](SkinEditorTools::ElementTool t) -> QAction * {
        for (int i = 0; i < toolActions.size(); ++i) {
            if (toolRows[i].tool == t)
                return toolActions.at(i);
        }
        return nullptr;
    };
    // During a switch, changed() can arrive while the old and the new tool are both checked. The
    // earlier one in lookupOrder then counts, until unchecking the old tool brings the next call.
    for (SkinEditorTools::ElementTool t : lookupOrder) {
        QAction *a = actionOf(t);
        if (a && a->isChecked()) {
            canvas->currentTool = t;
            break;
        }
    }
    QAction *select = actionOf(SkinEditorTools::ToolSelect);
    QAction *container = actionOf(SkinEditorTools::ToolContainer);
    // Until every tool exists the group is still being built.
    if (!select || !container || toolActions.size() < 20)
        return;
    // The select and container tools keep the selection, and holding Alt keeps it for the others
    // too. Choosing the rectangle tool without Alt clears it.
    if (!select->isChecked() && !container->isChecked() && !(mods & Qt::AltModifier))
        deselect();
}

// Checking the select action is enough: the group unchecks the previous tool, and the resulting
// changed() lets slotToolSelected() update the canvas. If it is already checked, no signal follows
// and the canvas is left as it is.
void DialogSkin2::slotResetTool()
{
    raise();
    selectToolAct->setChecked(true);
}
