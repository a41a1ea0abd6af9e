#include "skinwindowtoolbar.h"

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

bool smallIcons()
{
    if (const FhApplicationServices *services = FhApplicationServices::instance())
        return services->useSmallIcons();
    return FhSettings::value(FhSettingKeys::toolbar::smallicons);
}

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

struct ToolRow {
    const char *title;
    const char *icon;
    const char *tip;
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

QFont labelFont()
{
    QFont font;
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

SkinEditorTools::ElementTool SkinWindowToolBar::toolOfAction(int index)
{
    return toolRows[index].tool;
}

void SkinWindowToolBar::buildToolBar()
{
    m_window.toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_window.toolBar->setContentsMargins(0, 0, 0, 0);
    const int icon = smallIcons() ? 32 : 38;
    m_window.toolBar->setIconSize(QSize(icon, icon));
    m_window.toolActionGroup = new QActionGroup(m_window.toolBar);
    m_window.toolActionGroup->setExclusive(true);

    const QPalette palette = m_window.palette();
    const QString link = palette.color(QPalette::Link).name(QColor::HexRgb);
    auto groupLabel = [&](const QString &text, bool tools) {
        auto *label = new QLabel(text, m_window.toolBar);
        label->setPalette(palette);
        label->setFont(labelFont());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBackgroundRole(QPalette::Highlight);
        label->setStyleSheet(tools ? QStringLiteral("QLabel{ margin-left: 25px; margin-right: 3px; color:%1}").arg(link)
                                   : QStringLiteral("QLabel{ margin-right: 3px; color:%1}").arg(link));
        m_window.groupLabels << label;
        m_window.toolBar->addWidget(label);
    };
    auto spacer = [&] {
        auto *label = new QLabel(QString(), m_window.toolBar);
        label->setMinimumWidth(20);
        m_window.spacerLabels << label;
        m_window.toolBar->addWidget(label);
    };
    auto tool = [&](int index) {
        const ToolRow &row = toolRows[index];
        auto *action = new QAction(DialogSkin2::resourceIcon(QLatin1String(row.icon)), tr(row.title), &m_window);
        action->setToolTip(tr(row.tip));
        action->setCheckable(true);
        action->setShortcut(m_window.sequenceOf(QLatin1String(row.id)));
        action->setMenuRole(QAction::NoRole);
        if (row.tool == SkinEditorTools::ToolSelect) {
            action->setChecked(true);
            m_window.selectToolAct = action;
        }
        QObject::connect(action, &QAction::changed, &m_window, &DialogSkin2::slotToolSelected);
        m_window.toolBar->addAction(action);
        m_window.elementsMenu->addAction(action);
        m_window.toolActionGroup->addAction(action);
        m_window.toolActions << action;
    };

    groupLabel(tr("Select:"), false);
    tool(0);
    spacer();
    groupLabel(tr("Basic:"), false);
    for (int i = 1; i <= 3; ++i)
        tool(i);
    spacer();
    groupLabel(tr("Images:"), false);
    for (int i = 4; i <= 10; ++i)
        tool(i);
    spacer();
    groupLabel(tr("Advanced:"), false);
    for (int i = 11; i <= 16; ++i)
        tool(i);
    m_window.toolBar->addSeparator();
    for (int i = 17; i <= 19; ++i)
        tool(i);

    auto *stretch = new QWidget(m_window.toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_window.toolBar->addWidget(stretch);

    m_window.undoButton = new QToolButton(m_window.toolBar);
    m_window.undoButton->setIcon(DialogSkin2::resourceIcon(QStringLiteral(":/images/actions/undo.png")));
    m_window.undoButton->setToolTip(tr("Undo"));
    m_window.undoButton->setPopupMode(QToolButton::DelayedPopup);
    QObject::connect(m_window.undoButton, &QToolButton::released, m_window.undoAct, &QAction::trigger);
    auto *undoMenu = new QMenu(m_window.undoButton);
    auto *undoLayout = new QVBoxLayout(undoMenu);
    undoLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_window.undoView = new QUndoView(m_window.undoStack, undoMenu);
    undoLayout->addWidget(m_window.undoView);
    m_window.undoButton->setMenu(undoMenu);
    m_window.toolBar->addWidget(m_window.undoButton);
    m_window.toolBar->addAction(m_window.findAct);

    m_window.zoomLabel = new QLabel(tr("Zoom:"), m_window.toolBar);
    m_window.zoomLabel->setStyleSheet(QStringLiteral("QLabel{ margin-left: 5px; color:%1}").arg(link));
    m_window.toolBar->addWidget(m_window.zoomLabel);
    m_window.zoomCombo = new QComboBox(m_window.toolBar);
    const QList<QPair<QString, double>> steps{{QStringLiteral("50%"), 0.5}, {QStringLiteral("100%"), 1.0},
                                              {QStringLiteral("150%"), 1.5}, {QStringLiteral("200%"), 2.0},
                                              {QStringLiteral("300%"), 3.0}, {QStringLiteral("400%"), 4.0}};
    for (const auto &step : steps)
        m_window.zoomCombo->addItem(step.first, step.second);
    m_window.zoomCombo->setCurrentIndex(1);
    m_window.zoomCombo->setStyleSheet(QStringLiteral("QComboBox{margin-right: 5px; padding-left: 5px;}"));
    QObject::connect(m_window.zoomCombo, &QComboBox::currentIndexChanged, &m_window, &DialogSkin2::slotZoomChanged);
    m_window.toolBar->addWidget(m_window.zoomCombo);

    groupLabel(tr("Tools:"), true);

    m_window.livePreviewButton = new QToolButton(m_window.toolBar);
    m_window.livePreviewButton->setToolTip(tr("Live Preview"));
    m_window.livePreviewButton->setIcon(DialogSkin2::resourceIcon(QStringLiteral(":/images/preview.png")));
    m_window.livePreviewButton->setPopupMode(QToolButton::DelayedPopup);
    QObject::connect(m_window.livePreviewButton, &QToolButton::released, &m_window, &DialogSkin2::slotLivePreview);
    m_window.previewMenu = new QMenu(m_window.livePreviewButton);
    m_window.previewAsMobileAction = m_window.previewMenu->addAction(tr("Preview as mobile"));
    m_window.previewAsMobileAction->setCheckable(true);
    QObject::connect(m_window.previewAsMobileAction, &QAction::triggered, &m_window,
                     &DialogSkin2::slotLivePreviewToggleIsMobile);
    m_window.previewMenu->addSeparator();
    QStringList descriptions, sizes;
    const QList<QVariantMap> stored = FhSettings::records(FhSettingKeys::skineditor::skinpreviewsizes);
    for (const QVariantMap &record : stored) {
        descriptions << record.value(QStringLiteral("description")).toString();
        sizes << QStringLiteral("%1x%2")
                     .arg(record.value(QStringLiteral("width")).toInt())
                     .arg(record.value(QStringLiteral("height")).toInt());
    }
    if (stored.isEmpty()) {
        descriptions = builtInPreviewDescriptions();
        sizes = builtInPreviewSizes();
    }
    for (int i = 0; i < sizes.size(); ++i)
        m_window.previewMenu->addAction(QStringLiteral("%1 - %2").arg(sizes.at(i), descriptions.value(i)));
    QObject::connect(m_window.previewMenu, &QMenu::triggered, &m_window, &DialogSkin2::slotPreviewSizeSelected);
    m_window.livePreviewButton->setMenu(m_window.previewMenu);
    m_window.toolBar->addWidget(m_window.livePreviewButton);

    m_window.toolBar->addAction(m_window.colorToolAct);

    m_window.translationsButton = new QToolButton(m_window.toolBar);
    m_window.translationsButton->setToolTip(tr("Generate Translations Template"));
    m_window.translationsButton->setIcon(DialogSkin2::resourceIcon(QStringLiteral(":/images/translate.png")));
    m_window.translationsButton->setPopupMode(QToolButton::DelayedPopup);
    m_window.translationsFolderAction = new QAction(tr("Open Translations Template Folder"), nullptr);
    m_window.translationsFolderAction->setParent(m_window.translationsButton);
    m_window.translationsButton->addAction(m_window.translationsFolderAction);
    QObject::connect(m_window.translationsFolderAction, &QAction::triggered, &m_window,
                     &DialogSkin2::slotTranslationsFolder);
    QObject::connect(m_window.translationsButton, &QToolButton::released, &m_window,
                     &DialogSkin2::slotSkinTranslations);
    m_window.toolBar->addWidget(m_window.translationsButton);

    m_window.toolBar->addAction(m_window.componentsAct);

    m_window.addSoundAct = new QAction(DialogSkin2::resourceIcon(QStringLiteral(":/images/skin_sound.png")),
                                       tr("Add Sound..."), &m_window);
    m_window.addSoundAct->setShortcut(m_window.sequenceOf(QStringLiteral("SkinEditor_Sound")));
    m_window.addSoundAct->setMenuRole(QAction::NoRole);
    QObject::connect(m_window.addSoundAct, &QAction::triggered, m_window.skinController.data(),
                     &FhSkinController::slotAddSound);
    QObject::connect(m_window.addSoundAct, &QAction::triggered, &m_window, &QWidget::raise);
    m_window.elementsMenu->addAction(m_window.addSoundAct);
    m_window.addActions(m_window.elementsMenu->actions());

    // A command whose picture is not in the resources shows its title, so
    // no tool button is blank.
    for (QAction *action : m_window.toolBar->actions()) {
        if (action->isSeparator() || !action->icon().isNull())
            continue;
        if (auto *button = qobject_cast<QToolButton *>(m_window.toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (QToolButton *button : {m_window.undoButton, m_window.livePreviewButton, m_window.translationsButton}) {
        if (button->icon().isNull()) {
            button->setText(button->toolTip());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }

    m_window.m_mainLayout->addWidget(m_window.toolBar);
}

void SkinWindowToolBar::computeToolbarWidths()
{
    const QFontMetrics bold(labelFont());
    const QFontMetrics plain{QFont()};
    const int w = m_window.toolBar->iconSize().width();
    const int j = m_window.toolBar->layout()->spacing();
    const QMargins mainMargins = m_window.m_mainLayout->contentsMargins();
    const QMargins barMargins = m_window.toolBar->contentsMargins();
    auto adv = [&](const QString &text) { return bold.horizontalAdvance(text); };
    int full = mainMargins.left() + mainMargins.right() + barMargins.left() + barMargins.right();
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        full += adv(label) + 3 + j;
    full += (w + j + 20) + 3 * (w + j) + 20 + 7 * (w + j) + 20 + 9 * (w + j) + 2 * (w + j) + 40;
    full += plain.horizontalAdvance(tr("Zoom:")) + 5 + j;
    full += m_window.zoomCombo->sizeHint().width() + 10 + j;
    full += adv(tr("Tools:")) + 28 + j;
    full += 4 * (w + j) + 260;
    m_window.fullToolbarWidth = full;
    int labels = 0;
    for (const QString &label : {tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:")})
        labels += adv(label) + 3 + j;
    labels += adv(tr("Tools:")) + 28 + j;
    m_window.groupLabelsWidth = labels - 50;
}

void SkinWindowToolBar::fitToWidth(QResizeEvent *event)
{
    if (!m_window.toolBar || m_window.groupLabels.size() < 5)
        return;
    const int w = event->size().width();
    const QStringList texts{tr("Select:"), tr("Basic:"), tr("Images:"), tr("Advanced:"), tr("Tools:")};
    const bool labels = w > m_window.fullToolbarWidth;
    for (int i = 0; i < 5; ++i)
        m_window.groupLabels.at(i)->setText(labels ? texts.at(i) : QString());
    const bool large = !smallIcons() && w > m_window.fullToolbarWidth - m_window.groupLabelsWidth;
    m_window.toolBar->setIconSize(large ? QSize(38, 38) : QSize(26, 26));
    m_window.toolBar->layout()->setSpacing(large ? 2 : 0);
    for (QLabel *spacerLabel : std::as_const(m_window.spacerLabels))
        spacerLabel->setMinimumWidth(large ? 20 : 1);
    m_window.zoomLabel->setText(large ? tr("Zoom:") : QString());
}

void SkinWindowToolBar::slotToolSelected()
{
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    auto actionOf = [this](SkinEditorTools::ElementTool t) -> QAction * {
        for (int i = 0; i < m_window.toolActions.size(); ++i) {
            if (toolRows[i].tool == t)
                return m_window.toolActions.at(i);
        }
        return nullptr;
    };
    for (SkinEditorTools::ElementTool t : lookupOrder) {
        QAction *a = actionOf(t);
        if (a && a->isChecked()) {
            m_window.canvas->currentTool = t;
            break;
        }
    }
    QAction *select = actionOf(SkinEditorTools::ToolSelect);
    QAction *container = actionOf(SkinEditorTools::ToolContainer);
    // Until every tool exists the group is still being built.
    if (!select || !container || m_window.toolActions.size() < 20)
        return;
    if (!select->isChecked() && !container->isChecked() && !(mods & Qt::AltModifier))
        m_window.deselect();
}

void SkinWindowToolBar::slotResetTool()
{
    m_window.raise();
    m_window.selectToolAct->setChecked(true);
}
