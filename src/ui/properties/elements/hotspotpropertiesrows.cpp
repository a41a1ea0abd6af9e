/*
 * Fills the grid of a HotspotPropertiesWidget with its labels and editors. build() walks a table
 * of row functions; each creates its controls, stores them in the widget's members and connects
 * them to the widget's slots. Labels go into column 0 and editors into column 1, placed by
 * rowBox() or angleRow(). Where a row has alternative editors, they are all created at once and
 * share one box, some of them hidden. Controls get their entries, ranges and first states before
 * they are connected, so that building the panel is not taken for an edit.
 */
#include "hotspotpropertiesrows.h"

#include "hotspotlinktypes.h"
#include "hotspotpropertieswidget.h"

#include "fhcolorbutton.h"
#include "fhaddcustompropbutton.h"
#include "fhcustompropswidgets.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhtournodescombobox.h"
#include "fhtourtargetcombobox.h"
#include "fhvalueeditors.h"
#include "fhvideoidedit.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace HotspotLinkTypes;

namespace {

// Placeholder indices of the project vocabulary.
enum { PhTitle = 14, PhUrl = 16, PhTarget = 17, PhCustomImage = 25, PhId = 26, PhSkinId = 27 };

} // namespace

// Needs w.m_grid to exist, since the rows add to it without a check. It is meant to run once for a
// widget: a second call would start at row 0 again, lay new controls over the old ones and
// overwrite the members.
void HotspotPropertiesRows::build(HotspotPropertiesWidget &w)
{
    struct Row {
        const char *label; // null: no label, or one the row keeps to set itself
        void (*make)(HotspotPropertiesWidget &w, const QString &label, int row);
    };
    // The order here is the order on screen, and an entry's place is its grid row: "ID:" is row 0
    // and the Fov entry row 16. The labels stay untranslated because the table is static; they are
    // translated when build() runs, in the language then in use.
    static const Row rows[] = {
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "ID:"), &HotspotPropertiesRows::rowId},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Type:"), &HotspotPropertiesRows::rowTypeAndSource},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Skin-ID:"), &HotspotPropertiesRows::rowSkinId},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Title:"), &HotspotPropertiesRows::rowTitle},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Description:"), &HotspotPropertiesRows::rowDescription},
        {nullptr, &HotspotPropertiesRows::rowLink},
        {nullptr, &HotspotPropertiesRows::rowTarget},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Color:"), &HotspotPropertiesRows::rowColours},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Distance:"), &HotspotPropertiesRows::rowDistance},
        {nullptr, &HotspotPropertiesRows::rowAutoPlace},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Position:"), &HotspotPropertiesRows::rowPosition},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Pan:"), &HotspotPropertiesRows::rowPan},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Tilt:"), &HotspotPropertiesRows::rowTilt},
        {QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Custom Image:"), &HotspotPropertiesRows::rowCustomImage},
        {nullptr, &HotspotPropertiesRows::rowDistorted},
        {nullptr, &HotspotPropertiesRows::rowSize},
        {nullptr, &HotspotPropertiesRows::rowFov},
    };
    int row = 0;
    for (const Row &r : rows) {
        // An entry without a label passes a null QString, which rowBox() recognises with isNull()
        // and answers with no QLabel.
        r.make(w, r.label ? HotspotPropertiesWidget::tr(r.label) : QString(), row);
        ++row;
    }
    // A separator, then room below.
    auto *line = new QFrame(&w);
    line->setFrameShape(QFrame::HLine);
    line->setMinimumHeight(15);
    // With 17 table entries this is row 17, across three columns; the custom properties then start
    // at row 18.
    w.m_grid->addWidget(line, row++, 0, 1, 3);
    // Custom properties of point hotspots: values only, no copies.
    rowsCustomProperties(w, row);
    // rowsCustomProperties() takes row by reference and moves it on by two, from 18 to 20. The
    // spacer goes into row 20, and the empty row 21 gets the stretch, so spare height collects
    // below the controls instead of spreading them apart.
    w.m_grid->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Minimum), row, 0);
    w.m_grid->setRowStretch(row + 1, 2);
}

// Puts an empty horizontal box into the editor column and returns it for the caller to fill, with
// the label or null. The box joins the grid before it is filled, so widgets added to it later get
// the grid's widget as their parent.
std::pair<QLabel *, QHBoxLayout *> HotspotPropertiesRows::rowBox(HotspotPropertiesWidget &w, const QString &label,
                                                                 int row)
{
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    QLabel *l = label.isNull() ? nullptr : new QLabel(label, &w);
    if (l)
        w.m_grid->addWidget(l, row, 0);
    w.m_grid->addLayout(box, row, 1);
    return std::make_pair(l, box);
}

// Shared by Pan and Tilt. The range is symmetric: 360 gives -360 to 360 and 180 gives -180 to 180.
// The label comes back through labelOut because indentedLabel() creates it here, while the spin
// box is the return value.
FhDoubleSpinBox *HotspotPropertiesRows::angleRow(HotspotPropertiesWidget &w, const QString &label, double range,
                                                 QWidget *&labelOut, int row)
{
    labelOut = indentedLabel(label);
    // indentedLabel() was given no parent, so the label is handed to the panel here.
    labelOut->setParent(&w);
    auto *spin = new FhDoubleSpinBox(&w);
    spin->setRange(-range, range);
    w.m_grid->addWidget(labelOut, row, 0);
    // The alignment keeps the spin box at its own width; without it the box would fill the whole
    // column.
    w.m_grid->addWidget(spin, row, 1, Qt::AlignLeft);
    // valueChanged fires for setValue() in code as well as for typing, so loading a different
    // angle reaches slotPropertyEdited() too unless signals are blocked.
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    return spin;
}

void HotspotPropertiesRows::rowPan(HotspotPropertiesWidget &w, const QString &label, int row)
{
    w.m_pan = angleRow(w, label, 360, w.m_panLabel, row);
}

void HotspotPropertiesRows::rowTilt(HotspotPropertiesWidget &w, const QString &label, int row)
{
    w.m_tilt = angleRow(w, label, 180, w.m_tiltLabel, row);
}

void HotspotPropertiesRows::rowId(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    // The binding has to name both parts. This row has no further use for its label, so it is
    // marked unused; other rows do the same.
    Q_UNUSED(l);
    w.m_id = new QLineEdit(&w);
    w.m_id->setMaximumWidth(200);
    w.m_id->setToolTip(placeholderTooltip(PhId));
    w.m_idWarning =
        new FhWarningIcon(HotspotPropertiesWidget::tr("This ID is already assigned to another hotspot!"),
                          HotspotPropertiesWidget::tr("(Click the warning icon to generate a unique ID.)"), &w);
    // Starts hidden, as no hotspot has been loaded yet whose ID could clash.
    w.m_idWarning->hide();
    box->addWidget(w.m_id);
    box->addWidget(w.m_idWarning);
    box->addStretch();
    // editingFinished comes on Return or when focus leaves, so a half-typed ID is not reported key
    // by key.
    QObject::connect(w.m_id, &QLineEdit::editingFinished, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_idWarning, &FhWarningIcon::fixMe, &w, &HotspotPropertiesWidget::generateUniqueId);
}

void HotspotPropertiesRows::rowTypeAndSource(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    w.m_type = new QComboBox(&w);
    w.m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The type number is stored as item data because the list position says nothing about it:
    // video sits at index 3 and info at index 4. Read the choice with currentData(), not with the
    // index. LinkUnknown is left out, so the user cannot pick it.
    for (int t : {LinkUrl, LinkNode, LinkImage, LinkVideo, LinkInfo, LinkPdf})
        w.m_type->addItem(QCoreApplication::translate("HotspotLinkType", linkTypeName(t)), t);
    w.m_sourceLabel = new QLabel(QStringLiteral("Source:"), &w);
    w.m_source = new QComboBox(&w);
    w.m_source->addItem(HotspotPropertiesWidget::tr("File"), SourceFile);
    w.m_source->addItem(HotspotPropertiesWidget::tr("URL"), SourceUrl);
    w.m_source->addItem(HotspotPropertiesWidget::tr("YouTube"), SourceYouTube);
    w.m_source->addItem(HotspotPropertiesWidget::tr("Vimeo"), SourceVimeo);
    // A source belongs to video links, and the type list starts on its first entry, URL, so label
    // and list begin hidden.
    w.m_sourceLabel->hide();
    w.m_source->hide();
    box->addWidget(w.m_type);
    box->addSpacing(10);
    box->addWidget(w.m_sourceLabel);
    box->addWidget(w.m_source);
    box->addStretch();
    // Slots run in the order they were connected. slotLinkTypeChanged() comes first so that
    // slotPropertyEdited() runs after the panel has reacted to the new type. The connections come
    // after the lists are filled, because adding the first item moves the index from -1 to 0 and
    // would signal a change.
    QObject::connect(w.m_type, &QComboBox::currentIndexChanged, &w, &HotspotPropertiesWidget::slotLinkTypeChanged);
    QObject::connect(w.m_type, &QComboBox::currentIndexChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    // videoSourceChanged() is overloaded, and qOverload<>() picks the version without arguments.
    // The source list has no connection to slotPropertyEdited() here, so a new source reaches the
    // panel through this slot alone.
    QObject::connect(w.m_source, &QComboBox::currentIndexChanged, &w,
                     qOverload<>(&HotspotPropertiesWidget::videoSourceChanged));
}

void HotspotPropertiesRows::rowSkinId(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    w.m_skinIdLabel = l;
    w.m_skinId = new QComboBox(&w);
    // Editable, so an ID that is not in the list can be typed; NoInsert keeps typed text from
    // being added to the entries.
    w.m_skinId->setEditable(true);
    w.m_skinId->setInsertPolicy(QComboBox::NoInsert);
    w.m_skinId->setToolTip(placeholderTooltip(PhSkinId));
    w.m_skinId->setMinimumWidth(125);
    w.m_skinId->setMaximumWidth(250);
    w.m_skinId->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->addWidget(w.m_skinId);
    box->addStretch();
    // Typed text is reported through the line edit and a pick from the list through the index, so
    // both connections are needed. lineEdit() is null until setEditable(true) has run, and turning
    // editing off later would delete the line edit together with this connection.
    QObject::connect(w.m_skinId->lineEdit(), &QLineEdit::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_skinId, &QComboBox::currentIndexChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowTitle(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    const HlvPanoramaProjectSPtr pr = w.project();
    w.m_title = new FhMarkdownHtmlLineEdit(HotspotPropertiesWidget::tr("Title"), false, QString(), false, &w);
    w.m_title->setProject(pr);
    w.m_title->editField()->setToolTip(placeholderTooltip(PhTitle));
    // A second editor for the same title, sharing the box with m_title. Both have stretch 2, and a
    // hidden widget takes no room, so whichever is shown gets the width. The panel starts with
    // m_title visible and this box and the edit button hidden.
    w.m_titleBox = new QComboBox(&w);
    w.m_titleBox->setEditable(true);
    w.m_titleBox->setInsertPolicy(QComboBox::NoInsert);
    w.m_titleBox->setToolTip(placeholderTooltip(PhTitle));
    w.m_titleBox->setMinimumWidth(200);
    // The first entry carries empty data and stands for a title of one's own; the second carries
    // the placeholder $(ut) as data while showing a readable caption.
    w.m_titleBox->addItem(HotspotPropertiesWidget::tr("Custom Title"), QString());
    w.m_titleBox->addItem(HotspotPropertiesWidget::tr("User Data Title (Target)"), QStringLiteral("$(ut)"));
    w.m_titleBox->hide();
    w.m_titleEditButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString(), &w);
    w.m_titleEditButton->hide();
    box->addWidget(w.m_title, 2);
    box->addWidget(w.m_titleBox, 2);
    box->addWidget(w.m_titleEditButton);
    QObject::connect(w.m_title, &FhMarkdownHtmlLineEdit::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_titleBox->lineEdit(), &QLineEdit::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    // A pick from the list goes to titleItemSelected() and not straight to slotPropertyEdited();
    // typed text takes the direct way through the line edit above.
    QObject::connect(w.m_titleBox, &QComboBox::currentIndexChanged, &w, &HotspotPropertiesWidget::titleItemSelected);
    QObject::connect(w.m_titleEditButton, &QPushButton::clicked, &w, &HotspotPropertiesWidget::slotEditor);
}

void HotspotPropertiesRows::rowDescription(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    // Keeps the label level with the top of the editor instead of centred beside it.
    // setAlignment() works only on a widget already in the grid, which rowBox() has seen to.
    w.m_grid->setAlignment(l, Qt::AlignTop);
    w.m_description =
        new FhMarkdownHtmlLineEdit(HotspotPropertiesWidget::tr("Description"), false, QString(), true, &w);
    box->addWidget(w.m_description);
    // Unlike the title, the description reports each text change, not just the end of editing.
    QObject::connect(w.m_description, &FhMarkdownHtmlLineEdit::textChanged, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowLink(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    const HlvPanoramaProjectSPtr pr = w.project();
    // The table gives this row no label, so rowBox() made none. The row adds its own empty one and
    // keeps it in a member, so that its text can be set later to suit the link.
    w.m_linkLabel = new QLabel(&w);
    w.m_grid->addWidget(w.m_linkLabel, row, 0);
    w.m_nodePicker = new FhTourNodesCombobox(pr, false, &w);
    w.m_nodePicker->setToolTip(placeholderTooltip(PhUrl));
    w.m_nodePicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    w.m_urlBox = new QComboBox(&w);
    w.m_urlBox->setEditable(true);
    w.m_urlBox->setInsertPolicy(QComboBox::NoInsert);
    w.m_urlBox->setToolTip(placeholderTooltip(PhUrl));
    w.m_urlBox->setMinimumWidth(120);
    w.m_urlBox->hide();
    w.m_linkFile = new FhFileLabelEdit(QString(), &w);
    w.m_linkFile->setToolTip(placeholderTooltip(PhUrl));
    w.m_linkFile->dialogCaption = HotspotPropertiesWidget::tr("Image File");
    w.m_linkFile->fileFilter = HotspotPropertiesWidget::tr(ImageFilter);
    w.m_linkFile->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    w.m_linkFile->openButton->setText(QString());
    w.m_linkFile->hide();
    // The open button is placed in the box as a widget of its own, so hiding the file field does
    // not hide it; the two have to be shown and hidden together.
    w.m_linkFile->openButton->hide();
    w.m_videoId = new FhVideoIdEdit(&w);
    w.m_videoId->setToolTip(placeholderTooltip(PhUrl));
    w.m_videoUrl = new QLineEdit(&w);
    w.m_videoUrl->setToolTip(placeholderTooltip(PhUrl));
    w.m_followLink = new QPushButton(QIcon(QStringLiteral(":/images/actions/link.png")), QString(), &w);
    w.m_followLink->setToolTip(HotspotPropertiesWidget::tr("Follow Hotspot Link"));
    // Disabled at first, as a panel without a hotspot has no link to follow.
    w.m_followLink->setEnabled(false);
    // The link editors share one box. With a single editor of stretch 2 visible, the closing
    // stretch of 1 leaves it about two thirds of the spare width, for example 200 of 300 pixels.
    // The video ID field has no stretch and keeps its preferred width.
    box->addWidget(w.m_nodePicker, 2);
    box->addWidget(w.m_urlBox, 2);
    box->addWidget(w.m_linkFile, 2);
    box->addWidget(w.m_linkFile->openButton);
    box->addWidget(w.m_videoId);
    box->addWidget(w.m_videoUrl, 2);
    box->addWidget(w.m_followLink);
    box->addStretch(1);
    // Without a project the picker is simply left unconnected. Otherwise changes to the nodes or
    // the user data call setComboboxDirty(), so that its entries do not go stale. The raw pointer
    // is used just to connect; Qt drops the connections when either end is destroyed, so none
    // needs to be undone by hand.
    if (pr) {
        HlvPanoramaProject *p = pr.data();
        QObject::connect(p, &HlvPanoramaProject::nodeAdded, w.m_nodePicker, &FhTourNodesCombobox::setComboboxDirty);
        QObject::connect(p, &HlvPanoramaProject::nodeInputReplaced, w.m_nodePicker,
                         &FhTourNodesCombobox::setComboboxDirty);
        QObject::connect(p, &HlvPanoramaProject::nodeInserted, w.m_nodePicker, &FhTourNodesCombobox::setComboboxDirty);
        QObject::connect(p, &HlvPanoramaProject::nodeDeleted, w.m_nodePicker, &FhTourNodesCombobox::setComboboxDirty);
        QObject::connect(p, &HlvPanoramaProject::nodeMoved, w.m_nodePicker, &FhTourNodesCombobox::setComboboxDirty);
        QObject::connect(p, &HlvPanoramaProject::userdataUpdated, w.m_nodePicker,
                         &FhTourNodesCombobox::setComboboxDirty);
    }
    // Picking a node goes to urlPanoSelected(), while text finished in the picker goes to
    // slotPropertyEdited().
    QObject::connect(w.m_nodePicker, &FhTourNodesCombobox::panoSelected, &w, &HotspotPropertiesWidget::urlPanoSelected);
    QObject::connect(w.m_nodePicker, &FhTourNodesCombobox::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_urlBox->lineEdit(), &QLineEdit::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_urlBox, &QComboBox::currentIndexChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_linkFile, &FhFileLabelEdit::editingFinished, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    // A dropped file has a signal of its own, so it is connected besides editingFinished.
    QObject::connect(w.m_linkFile, &FhFileLabelEdit::fileDropped, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_videoId, &FhVideoIdEdit::editingFinished, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_videoUrl, &QLineEdit::editingFinished, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_followLink, &QPushButton::clicked, &w, &HotspotPropertiesWidget::slotNextPano);
}

void HotspotPropertiesRows::rowTarget(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    // As in the link row, the label is created here without text, because the table passes none.
    w.m_targetLabel = new QLabel(&w);
    w.m_grid->addWidget(w.m_targetLabel, row, 0);
    w.m_target = new FhTourTargetCombobox(&w);
    w.m_target->setToolTip(placeholderTooltip(PhTarget));
    w.m_target->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    w.m_target->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Mode 0 offers browser windows, which fits URL, the first entry of the type list. A switch to
    // node links needs another call with mode 1.
    FhTourTargetCombobox::fillTargets(w.m_target, 0);
    w.m_targetViewButton = new QPushButton(QIcon(QStringLiteral(":/images/actions/target.png")), QString(), &w);
    w.m_targetViewButton->setToolTip(HotspotPropertiesWidget::tr("Target Viewing Parameters"));
    w.m_targetViewButton->setEnabled(false);
    w.m_copyTarget = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), &w);
    w.m_copyTarget->setToolTip(HotspotPropertiesWidget::tr("Copy target to all point hotspots."));
    w.m_copyTarget->setEnabled(false);
    box->addWidget(w.m_target);
    box->addWidget(w.m_targetViewButton);
    box->addWidget(w.m_copyTarget);
    box->addStretch(2);
    // The target reports only editingFinished, which the combobox emits when it loses focus or on
    // Return while editable. A pick from the list is therefore reported once focus leaves, not at
    // the moment of the click.
    QObject::connect(w.m_target, &FhTourTargetCombobox::editingFinished, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_targetViewButton, &QPushButton::clicked, &w, &HotspotPropertiesWidget::slotTargetPointing);
    QObject::connect(w.m_copyTarget, &QPushButton::clicked, &w, &HotspotPropertiesWidget::slotCopyTarget);
}

void HotspotPropertiesRows::rowColours(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    w.m_colorLabel = l;
    w.m_useDefault = new QCheckBox(HotspotPropertiesWidget::tr("Use Default"), &w);
    // The checked box and the two disabled colour buttons below belong together: with the default
    // in use there is no colour to choose. Keep these starting states in step.
    w.m_useDefault->setChecked(true);
    w.m_backgroundLabel = new QLabel(HotspotPropertiesWidget::tr("Background:"), &w);
    // Created without a parent; adding the button to the box, which is already in the grid, gives
    // it one. The border button gets its parent the same way.
    w.m_background = new FhColorButton;
    w.m_background->setEnabled(false);
    w.m_borderLabel = new QLabel(HotspotPropertiesWidget::tr("Border:"), &w);
    w.m_border = new FhColorButton;
    w.m_border->setEnabled(false);
    box->addWidget(w.m_useDefault);
    box->addSpacing(5);
    box->addWidget(w.m_backgroundLabel);
    box->addWidget(w.m_background);
    box->addWidget(w.m_borderLabel);
    box->addWidget(w.m_border);
    box->addStretch();
    // defaultColorToggled() is connected first so that it has run before slotPropertyEdited() is
    // called for the same click.
    QObject::connect(w.m_useDefault, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::defaultColorToggled);
    QObject::connect(w.m_useDefault, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_background, &FhColorButton::signalColorChanged, &w,
                     &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_border, &FhColorButton::signalColorChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowDistance(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    w.m_distanceLabel = l;
    w.m_distance = new FhDoubleSpinBox(&w);
    w.m_distance->setRange(0, 999999);
    w.m_distance->setDecimals(2);
    QString tip = HotspotPropertiesWidget::tr("Placeholder: $(%1) / $(%2) / $(%3) / $(%4) / $(%5)");
    // Each arg() replaces the lowest numbered marker left, so the five passes fill %1 to %5 in
    // turn and the tip reads $(hDm) / $(hDk) / $(hDf) / $(hDmi) / $(hDy). This keeps the
    // placeholder names out of the text to translate, and the order of this list decides where
    // each one lands.
    for (const char *t : {"hDm", "hDk", "hDf", "hDmi", "hDy"})
        tip = tip.arg(QLatin1String(t));
    w.m_distance->setToolTip(tip);
    w.m_distanceAuto = new QCheckBox(HotspotPropertiesWidget::tr("Auto"), &w);
    box->addWidget(w.m_distance);
    box->addWidget(w.m_distanceAuto);
    box->addStretch();
    QObject::connect(w.m_distance, &QDoubleSpinBox::valueChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    // Here too the toggle slot comes before slotPropertyEdited(), so the edit is handled after the
    // panel has reacted to the checkbox.
    QObject::connect(w.m_distanceAuto, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::distanceAutoToggled);
    QObject::connect(w.m_distanceAuto, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowAutoPlace(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    w.m_autoPlace = new QCheckBox(HotspotPropertiesWidget::tr("Auto Place / Lock Position"), &w);
    box->addWidget(w.m_autoPlace);
    // Same order as for the automatic distance: autoPlaceToggled() first, then the edit.
    QObject::connect(w.m_autoPlace, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::autoPlaceToggled);
    QObject::connect(w.m_autoPlace, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowPosition(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    w.m_positionLabel = l;
    w.m_positionButton = new QPushButton(QIcon(QStringLiteral(":/images/keyframe.png")), QString(), &w);
    w.m_positionButton->setToolTip(
        HotspotPropertiesWidget::tr("Create animation tracks for this hotspot in the currently active clip."));
    box->addWidget(w.m_positionButton);
    box->addStretch();
    // The button acts on animation tracks and does not report a property edit; the position's
    // numbers are in the Pan and Tilt rows that follow.
    QObject::connect(w.m_positionButton, &QPushButton::clicked, &w,
                     &HotspotPropertiesWidget::slotToggleAnimationTracks);
}

void HotspotPropertiesRows::rowCustomImage(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    w.m_customImageLabel = l;
    w.m_customImage = new FhFileLabelEdit(QString(), &w);
    w.m_customImage->setToolTip(placeholderTooltip(PhCustomImage));
    w.m_customImage->dialogCaption = HotspotPropertiesWidget::tr("Image File");
    // The patterns are inserted through %1, so translators see only the caption and cannot alter
    // the list of file types.
    w.m_customImage->fileFilter =
        HotspotPropertiesWidget::tr("Images (%1)").arg(QStringLiteral("*.png *.jpeg *.webp *.tiff *.svg"));
    w.m_customImage->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    w.m_customImage->openButton->setText(QString());
    box->addWidget(w.m_customImage);
    box->addWidget(w.m_customImage->openButton);
    box->addStretch();
    // A new image, typed or dropped, goes to takeImageSize() and not to slotPropertyEdited(), so
    // that slot is the only way this row's change reaches the panel. The Reset button in the size
    // row runs the same slot.
    QObject::connect(w.m_customImage, &FhFileLabelEdit::editingFinished, &w, &HotspotPropertiesWidget::takeImageSize);
    QObject::connect(w.m_customImage, &FhFileLabelEdit::fileDropped, &w, &HotspotPropertiesWidget::takeImageSize);
}

void HotspotPropertiesRows::rowDistorted(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    w.m_use3d = new QCheckBox(HotspotPropertiesWidget::tr("3D Distorted"), &w);
    box->addWidget(w.m_use3d);
    QObject::connect(w.m_use3d, &QCheckBox::stateChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

void HotspotPropertiesRows::rowSize(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    w.m_widthLabel = new QLabel(HotspotPropertiesWidget::tr("Width:"), &w);
    w.m_width = new QSpinBox(&w);
    w.m_width->setRange(0, 10000);
    w.m_heightLabel = new QLabel(HotspotPropertiesWidget::tr("Height:"), &w);
    w.m_height = new QSpinBox(&w);
    w.m_height->setRange(0, 10000);
    w.m_reset = new QToolButton(&w);
    w.m_reset->setText(HotspotPropertiesWidget::tr("Reset"));
    box->addWidget(w.m_widthLabel);
    box->addWidget(w.m_width);
    box->addWidget(w.m_heightLabel);
    box->addWidget(w.m_height);
    box->addWidget(w.m_reset);
    box->addStretch();
    // Width and height report separately, so changing both calls slotPropertyEdited() twice.
    QObject::connect(w.m_width, &QSpinBox::valueChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_height, &QSpinBox::valueChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
    QObject::connect(w.m_reset, &QToolButton::clicked, &w, &HotspotPropertiesWidget::takeImageSize);
}

void HotspotPropertiesRows::rowFov(HotspotPropertiesWidget &w, const QString &label, int row)
{
    auto [l, box] = rowBox(w, label, row);
    Q_UNUSED(l);
    w.m_fovLabel = new QLabel(HotspotPropertiesWidget::tr("Fov:"), &w);
    w.m_fov = new FhDoubleSpinBox(&w);
    // setRange() lifts a value below 1 to 1 and signals the change, so the connection is made
    // after it. The limits keep the angle above 0 and below 180 degrees, where a flat view is
    // still defined.
    w.m_fov->setRange(1, 179);
    box->addWidget(w.m_fovLabel);
    box->addWidget(w.m_fov);
    box->addStretch();
    QObject::connect(w.m_fov, &QDoubleSpinBox::valueChanged, &w, &HotspotPropertiesWidget::slotPropertyEdited);
}

// Uses two grid rows and leaves row on the first free one: from 18, the heading with its add
// button takes 18, the property list takes 19, and build() goes on at 20. The increments sit in
// the second call of each pair, so label and editor share a row.
void HotspotPropertiesRows::rowsCustomProperties(HotspotPropertiesWidget &w, int &row)
{
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    w.m_grid->addWidget(new QLabel(HotspotPropertiesWidget::tr("Custom Properties:"), &w), row, 0);
    w.m_grid->addLayout(box, row++, 1);
    w.m_addCustomProp = new FhAddCustomPropButton(w.project(), 1, &w);
    box->addWidget(w.m_addCustomProp);
    box->addStretch();
    // A click asks for a new property through slotAddCustomProperty(), while one made from a skin
    // variable goes directly to slotCustomPropertyCreated(), the slot that the property list below
    // reports to as well.
    QObject::connect(w.m_addCustomProp, &QToolButton::clicked, &w, &HotspotPropertiesWidget::slotAddCustomProperty);
    QObject::connect(w.m_addCustomProp, &FhAddCustomPropButton::propertyFromSkinVariable, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyCreated);
    w.m_customProps = new FhCustomPropsWidgets(w.project(), 1, &w);
    // The list supplies two widgets, one for each column, and only these go into the grid; the
    // object itself is kept in m_customProps with the panel passed as its parent. The top
    // alignment holds the labels at the upper edge if the editors' side is taller.
    w.m_grid->addWidget(w.m_customProps->labelsWidget, row, 0, Qt::AlignTop);
    w.m_grid->addWidget(w.m_customProps->editorsWidget, row++, 1);
    // Custom properties bypass slotPropertyEdited(): creating, deleting and changing the value,
    // description or default value each have their own slot, so the panel can tell which part
    // changed.
    QObject::connect(w.m_customProps, &FhCustomPropsWidgets::signalPropertyCreated, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyCreated);
    QObject::connect(w.m_customProps, &FhCustomPropsWidgets::signalPropertyValueEdited, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyValueEdited);
    QObject::connect(w.m_customProps, &FhCustomPropsWidgets::signalPropertyDescriptionEdited, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited);
    QObject::connect(w.m_customProps, &FhCustomPropsWidgets::signalPropertyDefaultValueEdited, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited);
    QObject::connect(w.m_customProps, &FhCustomPropsWidgets::signalPropertyDeleted, &w,
                     &HotspotPropertiesWidget::slotCustomPropertyDeleted);
}
