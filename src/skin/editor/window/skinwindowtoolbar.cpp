/*
 * Lays out the skin editor's tool bar, fits it to the window's width and turns the checked palette
 * action into the canvas's current tool. buildToolBar has to run first, because it creates the
 * labels, spacers and zoom box that the width code measures and changes. computeToolbarWidths then
 * leaves two thresholds in the shared widget struct, and fitToWidth compares the window's new
 * width with them. The choice of tool runs apart from this: slotResetTool checks an action, and
 * slotToolSelected reads the checked action and writes the canvas's currentTool.
 */
#include "skinwindowtoolbar.h"

#include "fhapplicationservices.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "skineditor2.h"
#include "skinmodel2.h"
#include "skinwindowactions.h"
#include "skinwindowseams.h"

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

// The application services decide when an instance exists; the stored setting is read only without
// one.
bool smallIcons()
{
    if (const FhApplicationServices *services = FhApplicationServices::instance())
        return services->useSmallIcons();
    return FhSettings::value(FhSettingKeys::toolbar::smallicons);
}

// Paired by index with builtInPreviewSizes. The preview menu walks the sizes and looks up the
// description at the same index, so an entry added here needs its partner there.
QStringList builtInPreviewDescriptions()
{
    return {QStringLiteral("iPhone Portrait (320px)"), QStringLiteral("iPhone Landscape (480px)"),
            QStringLiteral("iPad Portrait (768px)"), QStringLiteral("iPad Landscape (1024px)")};
}

QStringList builtInPreviewSizes()
{
    return {QStringLiteral("310x352"), QStringLiteral("468x202"), QStringLiteral("750x920"),
            QStringLiteral("1010x660")};
}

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

QFont labelFont()
{
    QFont font;
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

void SkinWindowToolBar::buildToolBar()
{
    m_views.toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_views.toolBar->setContentsMargins(0, 0, 0, 0);
    // A starting size: once fitToWidth gets past its guard it sets 38 or 26 instead. Until then
    // computeToolbarWidths measures with this value.
    const int icon = smallIcons() ? 32 : 38;
    m_views.toolBar->setIconSize(QSize(icon, icon));

    const QPalette palette = m_host.editorWindow().palette();
    const QString link = palette.color(QPalette::Link).name(QColor::HexRgb);
    // Appends to groupLabels in call order, and fitToWidth restores the texts by index. The four
    // palette groups must therefore be labelled before Tools, which is expected at index 4.
    auto groupLabel = [&](const QString &text, bool tools) {
        auto *label = new QLabel(text, m_views.toolBar);
        label->setPalette(palette);
        label->setFont(labelFont());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBackgroundRole(QPalette::Highlight);
        label->setStyleSheet(tools ? QStringLiteral("QLabel{ margin-left: 25px; margin-right: 3px; color:%1}").arg(link)
                                   : QStringLiteral("QLabel{ margin-right: 3px; color:%1}").arg(link));
        m_widgets.groupLabels << label;
        m_views.toolBar->addWidget(label);
    };
    auto spacer = [&] {
        auto *label = new QLabel(QString(), m_views.toolBar);
        label->setMinimumWidth(20);
        m_widgets.spacerLabels << label;
        m_views.toolBar->addWidget(label);
    };

    // The element tool palette, in the command table's order and groups.
    int tool = 0;
    // `tool` counts the element tool rows alone, so it serves as the index into toolActions. Those
    // actions must already exist, one for each such row and in table order.
    for (const SkinWindowCommandRow &row : SkinWindowActions::commandTable()) {
        if (!row.elementTool)
            continue;
        if (row.paletteSeparator)
            m_views.toolBar->addSeparator();
        // A row with a paletteGroup opens a new group. For the first group `tool` is still 0, so
        // no gap is put in front of it.
        if (row.paletteGroup) {
            if (tool > 0)
                spacer();
            groupLabel(tr(row.paletteGroup), false);
        }
        m_views.toolBar->addAction(m_commands.toolActions.at(tool++));
    }

    auto *stretch = new QWidget(m_views.toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_views.toolBar->addWidget(stretch);

    m_widgets.undoButton = new QToolButton(m_views.toolBar);
    m_widgets.undoButton->setIcon(SkinWindowActions::resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    m_widgets.undoButton->setToolTip(tr("Undo"));
    m_widgets.undoButton->setPopupMode(QToolButton::DelayedPopup);
    // A click goes through undoAct rather than straight to the stack. With DelayedPopup, holding
    // the button down opens the undo history instead.
    QObject::connect(m_widgets.undoButton, &QToolButton::released, m_commands.undoAct, &QAction::trigger);
    auto *undoMenu = new QMenu(m_widgets.undoButton);
    auto *undoLayout = new QVBoxLayout(undoMenu);
    undoLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_widgets.undoView = new QUndoView(m_views.undoStack, undoMenu);
    undoLayout->addWidget(m_widgets.undoView);
    m_widgets.undoButton->setMenu(undoMenu);
    m_views.toolBar->addWidget(m_widgets.undoButton);
    m_views.toolBar->addAction(m_commands.findAct);

    m_widgets.zoomLabel = new QLabel(tr("Zoom:"), m_views.toolBar);
    m_widgets.zoomLabel->setStyleSheet(QStringLiteral("QLabel{ margin-left: 5px; color:%1}").arg(link));
    m_views.toolBar->addWidget(m_widgets.zoomLabel);
    m_widgets.zoomCombo = new QComboBox(m_views.toolBar);
    // The factor travels as item data, which SkinWindowView reads back. Keep the factors rising:
    // zoom in and out step by index, and zoom to fit keeps the last factor that fits.
    const QList<QPair<QString, double>> steps{{QStringLiteral("50%"), 0.5}, {QStringLiteral("100%"), 1.0},
                                              {QStringLiteral("150%"), 1.5}, {QStringLiteral("200%"), 2.0},
                                              {QStringLiteral("300%"), 3.0}, {QStringLiteral("400%"), 4.0}};
    for (const auto &step : steps)
        m_widgets.zoomCombo->addItem(step.first, step.second);
    // Selecting 100% before the signal is connected keeps slotZoomChanged from being called while
    // the bar is still being built.
    m_widgets.zoomCombo->setCurrentIndex(1);
    m_widgets.zoomCombo->setStyleSheet(QStringLiteral("QComboBox{margin-right: 5px; padding-left: 5px;}"));
    QObject::connect(m_widgets.zoomCombo, &QComboBox::currentIndexChanged, &m_host.editorWindow(),
                     [host = &m_host](int index) { host->slotZoomChanged(index); });
    m_views.toolBar->addWidget(m_widgets.zoomCombo);

    groupLabel(tr("Tools:"), true);

    m_widgets.livePreviewButton = new QToolButton(m_views.toolBar);
    m_widgets.livePreviewButton->setToolTip(tr("Live Preview"));
    m_widgets.livePreviewButton->setIcon(SkinWindowActions::resourceIcon(QStringLiteral(":/images/preview.png")));
    m_widgets.livePreviewButton->setPopupMode(QToolButton::DelayedPopup);
    QObject::connect(m_widgets.livePreviewButton, &QToolButton::released, &m_host.editorWindow(),
                     [host = &m_host] { host->slotLivePreview(); });
    m_widgets.previewMenu = new QMenu(m_widgets.livePreviewButton);
    m_widgets.previewMenu->addAction(m_commands.previewAsMobileAction);
    m_widgets.previewMenu->addSeparator();
    QStringList descriptions, sizes;
    const QList<QVariantMap> stored = FhSettings::records(FhSettingKeys::skineditor::skinpreviewsizes);
    for (const QVariantMap &record : stored) {
        descriptions << record.value(QStringLiteral("description")).toString();
        sizes << QStringLiteral("%1x%2")
                     .arg(record.value(QStringLiteral("width")).toInt())
                     .arg(record.value(QStringLiteral("height")).toInt());
    }
    // The built-in sizes are used only when no record is stored; a single stored record replaces
    // the whole list.
    if (stored.isEmpty()) {
        descriptions = builtInPreviewDescriptions();
        sizes = builtInPreviewSizes();
    }
    for (int i = 0; i < sizes.size(); ++i)
        m_widgets.previewMenu->addAction(QStringLiteral("%1 - %2").arg(sizes.at(i), descriptions.value(i)));
    // The signal covers the whole menu, so previewAsMobileAction arrives at
    // slotPreviewSizeSelected as well as the size entries.
    QObject::connect(m_widgets.previewMenu, &QMenu::triggered, &m_host.editorWindow(),
                     [host = &m_host](QAction *action) { host->slotPreviewSizeSelected(action); });
    m_widgets.livePreviewButton->setMenu(m_widgets.previewMenu);
    m_views.toolBar->addWidget(m_widgets.livePreviewButton);

    m_views.toolBar->addAction(m_commands.colorToolAct);

    m_widgets.translationsButton = new QToolButton(m_views.toolBar);
    m_widgets.translationsButton->setToolTip(tr("Generate Translations Template"));
    m_widgets.translationsButton->setIcon(SkinWindowActions::resourceIcon(QStringLiteral(":/images/translate.png")));
    m_widgets.translationsButton->setPopupMode(QToolButton::DelayedPopup);
    m_widgets.translationsButton->addAction(m_commands.translationsFolderAction);
    QObject::connect(m_widgets.translationsButton, &QToolButton::released, &m_host.editorWindow(),
                     [host = &m_host] { host->slotSkinTranslations(); });
    m_views.toolBar->addWidget(m_widgets.translationsButton);

    m_views.toolBar->addAction(m_commands.componentsAct);

    // A command whose picture is not in the resources shows its title, so
    // no tool button is blank.
    for (QAction *action : m_views.toolBar->actions()) {
        if (action->isSeparator() || !action->icon().isNull())
            continue;
        // Labels and the zoom box are also in actions(), as widget actions without an icon; the
        // cast passes over them.
        if (auto *button = qobject_cast<QToolButton *>(m_views.toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (QToolButton *button : {m_widgets.undoButton, m_widgets.livePreviewButton, m_widgets.translationsButton}) {
        if (button->icon().isNull()) {
            button->setText(button->toolTip());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }

}

// Estimates the width at which everything fits, by adding up text widths, margins and icon slots
// instead of asking the layout. It uses the bar's icon size and spacing of the moment, so a call
// made after fitToWidth has shrunk them gives lower thresholds.
void SkinWindowToolBar::computeToolbarWidths(const QMargins &mainMargins)
{
    const QFontMetrics bold(labelFont());
    const QFontMetrics plain{QFont()};
    const int w = m_views.toolBar->iconSize().width();
    const int j = m_views.toolBar->layout()->spacing();
    const QMargins barMargins = m_views.toolBar->contentsMargins();
    auto adv = [&](const QString &text) { return bold.horizontalAdvance(text); };
    int full = mainMargins.left() + mainMargins.right() + barMargins.left() + barMargins.right();
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        full += adv(label) + 3 + j;
    // Each slot is an icon plus the layout's spacing. There are 1 + 3 + 7 + 9 palette tools and
    // two more for undo and Find: with w = 38 and j = 2 this adds 22 * 40 + 100 = 980. A new tool
    // needs a new slot here.
    full += (w + j + 20) + 3 * (w + j) + 20 + 7 * (w + j) + 20 + 9 * (w + j) + 2 * (w + j) + 40;
    full += plain.horizontalAdvance(tr("Zoom:")) + 5 + j;
    full += m_widgets.zoomCombo->sizeHint().width() + 10 + j;
    // 28 is the 25 pixel left and 3 pixel right margin in the style sheet of the Tools label.
    full += adv(tr("Tools:")) + 28 + j;
    full += 4 * (w + j) + 260;
    m_widgets.fullToolbarWidth = full;
    int labels = 0;
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        labels += adv(label) + 3 + j;
    labels += adv(tr("Tools:")) + 28 + j;
    // Taking 50 off the labels' width raises the point where the icons shrink. With a full width
    // of 1600 and labels of 300, the texts go at 1600 and the large icons at 1600 - 250 = 1350.
    m_widgets.groupLabelsWidth = labels - 50;
}

void SkinWindowToolBar::fitToWidth(QResizeEvent *event)
{
    // A resize can come before buildToolBar has made all five labels, and the loop below indexes
    // them without a check.
    if (!m_views.toolBar || m_widgets.groupLabels.size() < 5)
        return;
    const int w = event->size().width();
    const QStringList texts{tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:"), tr("Tools:")};
    const bool labels = w > m_widgets.fullToolbarWidth;
    for (int i = 0; i < 5; ++i)
        m_widgets.groupLabels.at(i)->setText(labels ? texts.at(i) : QString());
    // The second stage: the room freed by the empty labels lets the large icons stay for longer.
    // The small icons preference rules them out at any width, but leaves the label texts to the
    // first test.
    const bool large = !smallIcons() && w > m_widgets.fullToolbarWidth - m_widgets.groupLabelsWidth;
    m_views.toolBar->setIconSize(large ? QSize(38, 38) : QSize(26, 26));
    m_views.toolBar->layout()->setSpacing(large ? 2 : 0);
    for (QLabel *spacerLabel : std::as_const(m_widgets.spacerLabels))
        spacerLabel->setMinimumWidth(large ? 20 : 1);
    m_widgets.zoomLabel->setText(large ? tr("Zoom:") : QString());
}

// Takes the tool from the checked state of the actions, not from a sender, so it can be called
// after any change in the group. If no action is checked, currentTool stays as it was.
void SkinWindowToolBar::slotToolSelected()
{
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    // toolActions carries no tool of its own, so the tool is worked out from the position. The
    // result is null while that action has not been created yet.
    auto actionOf = [this](SkinEditorTools::ElementTool t) -> QAction * {
        for (int i = 0; i < m_commands.toolActions.size(); ++i) {
            if (SkinWindowActions::toolOfAction(i) == t)
                return m_commands.toolActions.at(i);
        }
        return nullptr;
    };
    for (SkinEditorTools::ElementTool t : lookupOrder) {
        QAction *a = actionOf(t);
        if (a && a->isChecked()) {
            // A tool acts on the canvas: picked by its key, the canvas
            // takes the keys, so that Enter inserts the element.
            if (t != SkinEditorTools::ToolSelect && m_views.canvas->currentTool != t
                && m_host.editorWindow().isVisible())
                m_views.canvas->setFocus(Qt::ShortcutFocusReason);
            // Written after the focus test, which needs the previous tool to tell a real change
            // from a repeated call.
            m_views.canvas->currentTool = t;
            break;
        }
    }
    QAction *select = actionOf(SkinEditorTools::ToolSelect);
    QAction *container = actionOf(SkinEditorTools::ToolContainer);
    // Until every tool exists the group is still being built.
    if (!select || !container || m_commands.toolActions.size() < 20)
        return;
    // Select and Container keep the current selection; picking another tool drops it unless Alt is
    // held.
    if (!select->isChecked() && !container->isChecked() && !(mods & Qt::AltModifier))
        m_host.deselect();
}

// Changes the action alone; currentTool is written in slotToolSelected.
void SkinWindowToolBar::slotResetTool()
{
    m_host.editorWindow().raise();
    m_commands.selectToolAct->setChecked(true);
}
