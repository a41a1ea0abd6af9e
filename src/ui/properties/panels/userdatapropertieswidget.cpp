/*
 * Shows and edits the user data of the project's current node, and serves as the editor of the
 * tour-wide texts while the master node is current. updateUserdata fills the controls from the
 * node's config; slotUserdataEdited goes the other way and collects them in one FhUserdata record
 * for the controller. m_noFeedback keeps the first direction from setting off the second. Copying
 * to the tour, tag actions, north and custom properties have slots of their own. The altitude
 * look-up is a chain of network requests, one after the other, whose results are written together
 * at the end as one undo step.
 */
#include "userdatapropertieswidget.h"

#include "fhasker.h"
#include "fhcollapseheader.h"
#include "fhaddcustompropbutton.h"
#include "fhcustompropertyedits.h"
#include "fhcustompropswidgets.h"
#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhnodelistedits.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhpropertyedits.h"
#include "fhsettings.h"
#include "fhtagswidget.h"
#include "fhuserdata.h"
#include "fhvalueeditors.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// The values index the titles, the tips, FieldTokens, m_rich and the text pointers in
// readControls, and are cast to UserdataProperty when a field is copied to the tour. A new field
// or a changed order has to be carried through all of them. FieldCount must stay last, as it sizes
// the arrays.
enum Field { Title, Description, Author, DateTime, Copyright, Source, Information, Comment, FieldCount };

// One placeholder token for each Field, in the same order. userdataPlaceholderIndex turns a token
// into the index that placeholderTooltip takes.
const char *const FieldTokens[FieldCount] = {"ut", "ud", "ua", "ue", "uc", "us", "ui", "uo"};

// Compares the token with the table entries 0 to 199 and returns the first match, or -1 when there
// is none.
int userdataPlaceholderIndex(const char *token)
{
    const QString wanted = QString::fromLatin1(token);
    for (int i = 0; i < 200; ++i)
        if (placeholderToken(i) == wanted)
            return i;
    return -1;
}

// Equal within a relative tolerance, so a refresh does not nudge a box.
bool nearlyEqual(double a, double b)
{
    // The difference times 1e12 is held against the smaller magnitude. For 100 and 100.00000000001
    // that is about 10 against 100, so they count as equal; for 100 and 100.01 it is 1e10 against
    // 100, so they do not. Zero equals only zero, as the right side is then 0.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

void setBoxValue(QDoubleSpinBox *box, double value)
{
    if (!nearlyEqual(box->value(), value))
        box->setValue(value);
}

// The pointer must not be null. Date and time is read by its key, with an empty text as fallback.
// Comment has no case of its own and is served by the default branch, as any other number would
// be.
QString fieldText(const HlvConfigPanoramaUserdata *u, int field)
{
    switch (field) {
    case Title: return u->title();
    case Description: return u->description();
    case Author: return u->author();
    case DateTime: return u->getString("datetime", QString());
    case Copyright: return u->copyright();
    case Source: return u->source();
    case Information: return u->information();
    default: return u->comment();
    }
}

// Gives null when the node, its config or its user data is missing, so callers can pass an empty
// node pointer and test only the result.
HlvConfigPanoramaUserdata *userdataOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *c = node ? node->config() : nullptr;
    return c ? c->userdata() : nullptr;
}

// Stands in the text fields while there is no node with user data to show.
const QString kDash = QStringLiteral("-");

} // namespace

// Stands for "no capture date". The capture box has it as its minimum, updateUserdata shows it for
// an invalid date, and readControls turns it back into an invalid date, so they all have to use
// this one value.
QDateTime UserdataPropertiesWidget::noCaptureDateTime()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
}

UserdataPropertiesWidget::UserdataPropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                   QWidget *parent)
    : FhPropsPanel(controller, parent)
{
    // ---- User Data
    auto *userBody = new QWidget(this);
    auto *grid = new QGridLayout(userBody);
    const char *const *tokens = FieldTokens;
    const QStringList titles{tr("Title"), tr("Description"), tr("Author"), tr("Date and Time"),
                             tr("Copyright"), tr("Source"), tr("Information"), tr("Comment")};
    const QStringList tips{tr("Copy title to all nodes."), tr("Copy description to all nodes."),
                           tr("Copy author to all nodes."), tr("Copy date and time to all nodes."),
                           tr("Copy copyright to all nodes."), tr("Copy source to all nodes."),
                           tr("Copy information to all nodes."), tr("Copy comment to all nodes.")};
    int row = 0;
    for (int f = 0; f < FieldCount; ++f) {
        grid->addWidget(new QLabel(titles.at(f) + QLatin1Char(':'), userBody), row, 0);
        // These two are plain line edits without the built-in copy button of the rich editor, so
        // copyButton() makes one to stand beside them.
        if (f == Author || f == DateTime) {
            auto *edit = new QLineEdit(userBody);
            edit->setToolTip(placeholderTooltip(userdataPlaceholderIndex(tokens[f])));
            connect(edit, &QLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotUserdataEdited);
            auto *line = new QHBoxLayout;
            line->addWidget(edit, 1);
            line->addWidget(copyButton(tips.at(f), f, userBody));
            grid->addLayout(line, row++, 1, 1, 2);
            (f == Author ? m_author : m_dateTime) = edit;
            // Keeps m_rich in step with Field: the entry at index f belongs to field f, and null
            // marks the two plain line edits.
            m_rich << nullptr;
            continue;
        }
        auto *input = new FhMarkdownHtmlLineEdit(titles.at(f), true, tips.at(f), false, userBody);
        input->editField()->setToolTip(placeholderTooltip(userdataPlaceholderIndex(tokens[f])));
        // Entered so that applyVisibility reaches this button too. The click arrives as
        // copyProperty with the input as sender, so slotCopyToTour finds the field by its place in
        // m_rich and not through this entry.
        m_copyCodes.insert(input->copyButton(), f);
        connect(input, &FhMarkdownHtmlLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotUserdataEdited);
        connect(input, &FhMarkdownHtmlLineEdit::copyProperty, this, &UserdataPropertiesWidget::slotCopyToTour);
        grid->addWidget(input, row++, 1, 1, 2);
        m_rich << input;
    }
    auto *idLabel = new QHBoxLayout;
    idLabel->addWidget(new QLabel(tr("Custom Node ID:"), userBody));
    idLabel->addWidget(new FhInfoIcon(tr("To see what you can do with custom node IDs, click here."),
                                      QStringLiteral("panel-user-data"), QStringLiteral("custom-node-id"), userBody));
    grid->addLayout(idLabel, row, 0);
    m_customNodeId = new QLineEdit(userBody);
    m_customNodeId->setToolTip(placeholderTooltip(userdataPlaceholderIndex("ucnode")));
    // The ID goes through a checking slot first, which calls slotUserdataEdited itself once the
    // text has passed.
    connect(m_customNodeId, &QLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotCheckCustomNodeId);
    m_idWarning = new FhWarningIcon(tr("This Node ID is already used in the current project."), QString(), userBody);
    m_idWarning->hide();
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(m_customNodeId, 1);
    idRow->addWidget(m_idWarning);
    grid->addLayout(idRow, row++, 1, 1, 2);
    m_editMaster = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Edit Master Node User Data"),
                                   userBody);
    connect(m_editMaster, &QPushButton::clicked, this, &UserdataPropertiesWidget::slotEditMasterNode);
    grid->addWidget(m_editMaster, row++, 1, 1, 2);
    auto *line = new QFrame(userBody);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(15);
    grid->addWidget(line, row++, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Custom Properties:"), userBody), row, 0);
    m_addCustomProp = new FhAddCustomPropButton(project(), 0, userBody);
    connect(m_addCustomProp, &QToolButton::clicked, this, &UserdataPropertiesWidget::slotAddCustomProperty);
    // New properties are announced both by this button and by m_customProps; both signals lead to
    // the same slot.
    connect(m_addCustomProp, &FhAddCustomPropButton::propertyFromSkinVariable, this,
            &UserdataPropertiesWidget::slotCustomPropertyCreated);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_addCustomProp);
    addRow->addStretch();
    grid->addLayout(addRow, row++, 1, 1, 2);
    m_customProps = new FhCustomPropsWidgets(project(), 0, this);
    grid->addWidget(m_customProps->labelsWidget, row, 0, Qt::AlignTop);
    grid->addWidget(m_customProps->editorsWidget, row++, 1, 1, 2);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyCreated, this,
            &UserdataPropertiesWidget::slotCustomPropertyCreated);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyValueEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyValueEdited);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyValueCopyToTour, this,
            &UserdataPropertiesWidget::slotCustomPropertyValueCopyToTour);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDeleted, this,
            &UserdataPropertiesWidget::slotCustomPropertyDeleted);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDescriptionEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyDescriptionEdited);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDefaultValueEdited, this,
            &UserdataPropertiesWidget::slotCustomPropertyDefaultValueEdited);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    m_userHeader = addSection(QT_TR_NOOP("User Data"), userBody, true);

    // ---- Capture
    m_captureBody = new QWidget(this);
    auto *cap = new QGridLayout(m_captureBody);
    row = 0;
    m_capture = new QDateTimeEdit(m_captureBody);
    m_capture->setCalendarPopup(true);
    // The calendar's header text is unreadable on the dark theme's header colour.
    if (FhSettings::value(FhSettingKeys::general::darktheme)) {
        QTextCharFormat header = m_capture->calendarWidget()->headerTextFormat();
        header.setForeground(Qt::gray);
        m_capture->calendarWidget()->setHeaderTextFormat(header);
    }
    // A date-time edit shows its special value text while it stands at its minimum, so the minimum
    // doubles as the "not available" state.
    m_capture->setMinimumDateTime(noCaptureDateTime());
    m_capture->setSpecialValueText(tr("not available"));
    connect(m_capture, &QDateTimeEdit::editingFinished, this, &UserdataPropertiesWidget::slotUserdataEdited);
    cap->addWidget(new QLabel(tr("Capture Date and Time:"), m_captureBody), row, 0);
    auto *capRow = new QHBoxLayout;
    capRow->addWidget(m_capture, 1);
    capRow->addWidget(copyButton(tr("Copy capture date and time to all nodes."), UserdataCaptureDateTime, m_captureBody));
    cap->addLayout(capRow, row++, 1, 1, 2);

    m_latitude = new QLineEdit(m_captureBody);
    // With a validator set, QLineEdit emits editingFinished only for acceptable input, so a
    // half-typed coordinate does not reach the evaluating slot.
    m_latitude->setValidator(latitudeValidator(m_latitude));
    m_latitude->setToolTip(placeholderTooltip(userdataPlaceholderIndex("lat")));
    connect(m_latitude, &QLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotEvaluateLatitude);
    auto *latRow = new QHBoxLayout;
    latRow->addWidget(m_latitude, 1);
    latRow->addWidget(copyButton(tr("Copy latitude and longitude to all nodes."), UserdataLatLong, m_captureBody));
    latRow->addWidget(new FhInfoIcon(tr("You can also set a node's position by double-clicking in the tour map,\n"
                                        "or change the node position by dragging the red pin!"),
                                     QStringLiteral("panel-tour-map"), QString(), m_captureBody));
    cap->addWidget(new QLabel(tr("Latitude:"), m_captureBody), row, 0);
    cap->addLayout(latRow, row++, 1, 1, 2);
    m_longitude = new QLineEdit(m_captureBody);
    m_longitude->setValidator(longitudeValidator(m_longitude));
    m_longitude->setToolTip(placeholderTooltip(userdataPlaceholderIndex("lng")));
    connect(m_longitude, &QLineEdit::editingFinished, this, &UserdataPropertiesWidget::slotEvaluateLongitude);
    cap->addWidget(new QLabel(tr("Longitude:"), m_captureBody), row, 0);
    cap->addWidget(m_longitude, row++, 1, 1, 2);

    m_altitude = new QDoubleSpinBox(m_captureBody);
    // The bottom of the range is the marker for no altitude. The box shows "not set" there,
    // slotClearAltitude moves to it, and readControls translates it back.
    m_altitude->setRange(FhUserdata::NoAltitude, 100000);
    m_altitude->setDecimals(2);
    m_altitude->setSingleStep(1);
    m_altitude->setSpecialValueText(tr("not set"));
    m_altitude->setToolTip(tr("Placeholder: $(%1) / $(%2)").arg(QStringLiteral("alt"), QStringLiteral("altf")));
    m_altitude->setValue(FhUserdata::NoAltitude);
    // Connected after the first setValue. A signal at that point would lead to readControls, which
    // reads m_tags, and that widget is made only further down.
    connect(m_altitude, &QDoubleSpinBox::valueChanged, this, &UserdataPropertiesWidget::slotUserdataEdited);
    m_clearAltitude = new QToolButton(m_captureBody);
    m_clearAltitude->setText(tr("Clear"));
    connect(m_clearAltitude, &QToolButton::clicked, this, &UserdataPropertiesWidget::slotClearAltitude);
    m_retrieve = new QPushButton(QIcon(QStringLiteral(":/images/gps_data.png")), QString(), m_captureBody);
    m_retrieve->setToolTip(tr("Retrieve Altitude from Google"));
    connect(m_retrieve, &QPushButton::clicked, this, &UserdataPropertiesWidget::slotRetrieveAltitude);
    auto *altRow = new QHBoxLayout;
    altRow->addWidget(m_altitude, 1);
    altRow->addWidget(m_clearAltitude);
    altRow->addWidget(m_retrieve);
    altRow->addWidget(new FhInfoIcon(tr("To retrieve altitude for a selection of nodes, select the nodes in the "
                                        "Tour Browser first."),
                                     QString(), QString(), m_captureBody));
    cap->addWidget(new QLabel(tr("Altitude (WGS84):"), m_captureBody), row, 0);
    cap->addLayout(altRow, row++, 1, 1, 2);

    m_north = new QDoubleSpinBox(m_captureBody);
    m_north->setRange(-360, 360);
    m_north->setDecimals(2);
    m_north->setSingleStep(1);
    m_north->setSuffix(QStringLiteral("\u00B0"));
    m_north->setToolTip(tr("Pan to north alignment"));
    connect(m_north, &QDoubleSpinBox::valueChanged, this, &UserdataPropertiesWidget::slotViewingParametersEdited);
    m_setNorth = new QToolButton(m_captureBody);
    m_setNorth->setText(tr("Set"));
    connect(m_setNorth, &QToolButton::clicked, this, &UserdataPropertiesWidget::slotSetNorth);
    // Made by hand and not with copyButton(), because its click goes to slotCopyNorthToTour and it
    // has no code in m_copyCodes. applyVisibility therefore handles it separately.
    m_northCopy = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), m_captureBody);
    m_northCopy->setToolTip(tr("Copy north to all nodes."));
    m_northCopy->setFocusPolicy(Qt::ClickFocus);
    connect(m_northCopy, &QPushButton::clicked, this, &UserdataPropertiesWidget::slotCopyNorthToTour);
    auto *northRow = new QHBoxLayout;
    northRow->addWidget(m_north, 1);
    northRow->addWidget(m_setNorth);
    northRow->addWidget(m_northCopy);
    northRow->addWidget(new FhInfoIcon(tr("North can also be set by holding 'N' and dragging in the Viewer."), QString(),
                                       QString(), m_captureBody));
    cap->addWidget(new QLabel(tr("North:"), m_captureBody), row, 0);
    cap->addLayout(northRow, row++, 1, 1, 2);
    cap->setColumnStretch(1, 1);
    cap->setColumnStretch(2, 1);
    m_captureHeader = addSection(QT_TR_NOOP("Capture"), m_captureBody, false);

    // ---- Tags
    m_tagsBody = new QWidget(this);
    auto *tagGrid = new QGridLayout(m_tagsBody);
    m_tags = new FhTagsWidget(true, true, true, false, m_tagsBody);
    m_tags->sorted = true;
    m_tags->setProject(project());
    connect(m_tags, &FhTagsWidget::tagsChanged, this, &UserdataPropertiesWidget::slotUserdataEdited);
    auto *tagsLabel = new QHBoxLayout;
    tagsLabel->addWidget(new QLabel(tr("Tags:"), m_tagsBody));
    m_tagsInfo = new FhInfoIcon(tr("Right-click and select `Assign Color` to assign colors to tags.\n"
                                   "Tag colors will also appear in the Tour Browser."),
                                QString(), QString(), m_tagsBody);
    tagsLabel->addWidget(m_tagsInfo);
    tagsLabel->addStretch();
    tagGrid->addLayout(tagsLabel, 0, 0, Qt::AlignTop);
    tagGrid->addWidget(m_tags, 0, 1);
    tagGrid->addItem(new QSpacerItem(10, 10), 1, 0);
    m_autoTagsLabel = new QLabel(tr("Auto Tags:"), m_tagsBody);
    m_autoTags = new FhAutoTagsWidget(m_tagsBody);
    m_autoTags->setProject(project());
    tagGrid->addWidget(m_autoTagsLabel, 2, 0, Qt::AlignTop);
    tagGrid->addWidget(m_autoTags, 2, 1);
    // The floor plans' tags are shown, not edited here.
    m_floorplanTagsLabel = new QLabel(tr("Floor Plan Tags:"), m_tagsBody);
    m_floorplanTags = new FhTagsWidget(false, true, true, false, m_tagsBody);
    m_floorplanTags->setProject(project());
    m_floorplanTags->setReadOnly(true);
    tagGrid->addWidget(m_floorplanTagsLabel, 3, 0, Qt::AlignTop);
    tagGrid->addWidget(m_floorplanTags, 3, 1);
    tagGrid->setColumnStretch(1, 2);
    tagGrid->setRowStretch(4, 2);
    // Renaming, removing, colours and symbols concern the tag in the whole project, so they are
    // connected for the read-only floor plan tags as well. Only m_tags reports its list to
    // slotUserdataEdited.
    for (FhTagsWidget *widget : {m_tags, m_floorplanTags}) {
        connect(widget, &FhTagsWidget::tagRemovedFromProject, this,
                &UserdataPropertiesWidget::slotEmitTagRemovedFromProject);
        connect(widget, &FhTagsWidget::tagRenamed, this, &UserdataPropertiesWidget::slotEmitTagRenamed);
        connect(widget, &FhTagsWidget::tagColorAssigned, this, &UserdataPropertiesWidget::slotEmitTagColorAssigned);
        connect(widget, &FhTagsWidget::tagSymbolAssigned, this, &UserdataPropertiesWidget::slotEmitTagSymbolAssigned);
        connect(widget, &FhTagsWidget::dragInProgress, this, &UserdataPropertiesWidget::slotDoNotUpdate);
    }
    connect(m_autoTags, &FhAutoTagsWidget::tagColorAssigned, this, &UserdataPropertiesWidget::slotEmitTagColorAssigned);
    connect(m_autoTags, &FhAutoTagsWidget::tagSymbolAssigned, this,
            &UserdataPropertiesWidget::slotEmitTagSymbolAssigned);
    connect(m_autoTags, &FhAutoTagsWidget::tagMuted, this, &UserdataPropertiesWidget::slotEmitTagMuted);
    connect(m_autoTags, &FhAutoTagsWidget::autoTagExported, this, &UserdataPropertiesWidget::slotEmitAutoTagExported);
    m_tagsHeader = addSection(QT_TR_NOOP("Tags"), m_tagsBody, false);

    panelLayout()->addStretch();
    // The units have to be known before the first fill, as updateUserdata converts the altitude by
    // them.
    readUnits();
    updateUserdata();
    // updateUserdata normally ends with this call, but it returns early when there is no project.
    // The call here hides the tour-only buttons in that case too.
    applyVisibility();

    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::panoramaProjectInitialized, this,
                &UserdataPropertiesWidget::projectChanged);
        connect(p.data(), &HlvPanoramaProject::afterCurrentNodeChanged, this,
                &UserdataPropertiesWidget::updateUserdata);
        connect(p.data(), &HlvPanoramaProject::userdataUpdated, this, &UserdataPropertiesWidget::slotUserdataUpdated);
    }
}

UserdataPropertiesWidget::~UserdataPropertiesWidget() = default;

// The header is returned because applyVisibility needs it later, to hide a whole section for the
// master node and to ask whether its body is expanded.
FhCollapseHeader *UserdataPropertiesWidget::addSection(const char *title, QWidget *body, bool defaultOpen)
{
    auto *header = new FhCollapseHeader(tr(title), body, this);
    panelLayout()->addWidget(header);
    panelLayout()->addWidget(body);
    addCollapseHeader(header, defaultOpen, title);
    return header;
}

// Enters the button with its code in m_copyCodes. slotCopyToTour looks the sender up there to
// learn what to copy, and applyVisibility shows or hides the buttons by walking the same map.
QPushButton *UserdataPropertiesWidget::copyButton(const QString &tip, int code, QWidget *parent)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), parent);
    b->setToolTip(tip);
    // On a click the button takes the focus from the field being edited, so that field's
    // editingFinished runs before the button's clicked and the pending text is handled first.
    // Click focus also leaves the button out of the Tab order.
    b->setFocusPolicy(Qt::ClickFocus);
    m_copyCodes.insert(b, code);
    connect(b, &QPushButton::clicked, this, &UserdataPropertiesWidget::slotCopyToTour);
    return b;
}

void UserdataPropertiesWidget::readUnits()
{
    // The value 1 means feet, anything else is shown as metres. This concerns the display only;
    // records and the capture height setting hold metres.
    m_units = FhSettings::value(FhSettingKeys::general::units);
    m_altitude->setSuffix(m_units == 1 ? tr("ft") : tr("m"));
}

// The number has to be converted along with the suffix. With the suffix alone, 100 m would turn
// into 100 ft, where about 328 ft is right.
void UserdataPropertiesWidget::changeUnits()
{
    readUnits();
    updateUserdata();
}

// True only in a tour. In a project that is not one, the master node may be current and the panel
// still shows all its sections.
bool UserdataPropertiesWidget::isMasterMode() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p && p->isTour() && p->currentNode() && p->currentNode() == p->masterNode();
}

// Works out visibility from the project's present state alone, so it can be called at any time and
// repeatedly. Copying needs a tour and an ordinary node as the source, hence the common condition
// for the copy buttons.
void UserdataPropertiesWidget::applyVisibility()
{
    const HlvPanoramaProjectSPtr p = project();
    const bool master = isMasterMode();
    const bool copies = p && p->isTour() && !master;
    for (FhMarkdownHtmlLineEdit *input : std::as_const(m_rich))
        if (input)
            input->setCopyButtonVisible(copies);
    for (auto it = m_copyCodes.cbegin(); it != m_copyCodes.cend(); ++it)
        it.key()->setVisible(copies);
    m_northCopy->setVisible(copies);
    m_editMaster->setVisible(p && p->isTour());
    m_editMaster->setEnabled(!master);
    m_addCustomProp->setVisible(!master);
    m_tagsInfo->setVisible(!master);
    m_autoTagsLabel->setVisible(!master);
    m_autoTags->setVisible(!master);
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    // The floor plan tags take up room only when the node has some; label and list are shown or
    // hidden together.
    const bool floorplanTags = node && !master && !node->floorplanTags().isEmpty();
    m_floorplanTagsLabel->setVisible(floorplanTags);
    m_floorplanTags->setVisible(floorplanTags);
    m_customProps->updateCopyToTourButtons();
    // The master node holds only the tour-wide texts.
    m_captureHeader->setVisible(!master);
    // The expanded state has to be asked as well: making the body visible by the node alone would
    // open a section that the user has collapsed.
    m_captureBody->setVisible(!master && m_captureHeader->isExpanded());
    m_tagsHeader->setVisible(!master);
    m_tagsBody->setVisible(!master && m_tagsHeader->isExpanded());
}

// Filling the tag list runs under m_noFeedback, so signals from it cannot store anything. The flag
// is a plain bool and not a counter: updateUserdata sets and clears it itself, which is why it is
// called only after this guarded stretch has ended.
void UserdataPropertiesWidget::projectChanged()
{
    m_noFeedback = true;
    const HlvPanoramaProjectSPtr p = project();
    m_tags->setProject(p);
    m_autoTags->setProject(p);
    m_floorplanTags->setProject(p);
    fillTagItems(m_tags, p, false);
    m_noFeedback = false;
    updateUserdata();
}

void UserdataPropertiesWidget::slotUserdataUpdated(FhPanoramaNodeSPtr node)
{
    const HlvPanoramaProjectSPtr p = project();
    // The master node counts too, because its texts are the hints in the current node's empty
    // fields. Changes to other nodes do not show here.
    if (p && node && (node == p->currentNode() || node == p->masterNode()))
        updateUserdata();
}

// Refills the panel from the current node while m_noFeedback is set, as setting spin boxes or tags
// raises the same signals as an edit by the user. Without user data the panel is disabled and its
// text fields show a dash. Both early returns come before the flag is set, so it cannot stay on.
void UserdataPropertiesWidget::updateUserdata()
{
    if (m_doNotUpdate)
        return;
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    m_noFeedback = true;
    const FhPanoramaNodeSPtr node = p->currentNode();
    HlvConfigPanoramaUserdata *u = userdataOf(node);
    const bool master = isMasterMode();
    // The tour-wide texts stand in for empty node fields.
    HlvConfigPanoramaUserdata *tourWide = p->isTour() && !master ? userdataOf(p->masterNode()) : nullptr;
    // Variables in a tour-wide text are expanded for the current node, so the hint reads as it
    // would for this node. It is placeholder text only, which readControls does not pick up.
    const auto placeholder = [&](const QString &text) { return node ? node->expandVariables(text) : text; };
    fillTagItems(m_tags, p, false);
    fillTagItems(m_floorplanTags, p, false);
    if (u) {
        // userdataOf gives a result only for a node with a config, so the node needs no further
        // test in this branch.
        setEnabled(true);
        for (int f = 0; f < FieldCount; ++f) {
            const QString text = fieldText(u, f);
            const QString hint = tourWide ? placeholder(fieldText(tourWide, f)) : QString();
            if (FhMarkdownHtmlLineEdit *input = m_rich.at(f)) {
                input->setValue(text);
                input->lineEdit()->setPlaceholderText(hint);
            } else {
                QLineEdit *edit = f == Author ? m_author : m_dateTime;
                edit->setText(text);
                edit->setPlaceholderText(hint);
            }
            // The tour-wide texts are no placeholders themselves.
            QWidget *field = m_rich.at(f) ? m_rich.at(f)->editField() : (f == Author ? m_author : m_dateTime);
            field->setToolTip(master ? QString() : placeholderTooltip(userdataPlaceholderIndex(FieldTokens[f])));
        }
        // A node without a capture date gives an invalid date, which the box cannot show. It is
        // replaced by the box's minimum, displayed as "not available".
        const QDateTime capture = u->captureDateTime();
        m_capture->setDateTime(capture.isValid() ? capture : noCaptureDateTime());
        m_latitude->setText(u->latitude());
        m_longitude->setText(u->longitude());
        m_latitude->setPlaceholderText(tourWide ? placeholder(tourWide->latitude()) : QString());
        m_longitude->setPlaceholderText(tourWide ? placeholder(tourWide->longitude()) : QString());
        double altitude = u->altitude();
        // Only a value above the marker is converted. Converting the marker itself would move it
        // off the box's minimum, and the box would show a number where it should say "not set".
        if (m_units == 1 && altitude > FhUserdata::NoAltitude)
            altitude = metersToFeet(altitude);
        setBoxValue(m_altitude, std::max(altitude, m_altitude->minimum()));
        // The service is asked by position, so the button needs both coordinates.
        m_retrieve->setEnabled(!u->latitude().isEmpty() && !u->longitude().isEmpty());
        setBoxValue(m_north, node->panNorth());
        m_customNodeId->setText(u->customNodeId());
        m_customNodeId->setPlaceholderText(tourWide ? placeholder(tourWide->customNodeId()) : QString());
        // Called directly here, so the sender is not the ID field: the check refreshes the warning
        // icon but does not store the ID. m_noFeedback would stop an edit in any case.
        slotCheckCustomNodeId();
        m_tags->setTags(node->tags());
        m_autoTags->setTags(node->autoTags());
        m_floorplanTags->setTags(node->floorplanTags());
        // The rows have to exist before the node's values are put into them by variable name. A
        // property without a value at this node keeps its freshly made row.
        m_customProps->createPropertyRows();
        if (HlvConfigPanoramaCustomPropsValues *values = u->customProps())
            for (const HlvConfigPanoramaCustomPropValue *value : values->values())
                m_customProps->setPropertyValues(value->variableName(), value->propValue());
    } else {
        setEnabled(false);
        for (int f = 0; f < FieldCount; ++f) {
            if (FhMarkdownHtmlLineEdit *input = m_rich.at(f))
                input->setValue(kDash);
            else
                (f == Author ? m_author : m_dateTime)->setText(kDash);
        }
        m_customNodeId->setText(kDash);
        m_latitude->setText(kDash);
        m_longitude->setText(kDash);
        m_tags->setTags({});
        m_autoTags->setTags({});
        m_floorplanTags->setTags({});
        m_customProps->createPropertyRows();
    }
    applyVisibility();
    m_noFeedback = false;
}

// Fills the record from all the user data controls, not just the edited one, so it relies on
// updateUserdata having brought them in line with the node. North is not among them; it belongs to
// the viewing parameters.
void UserdataPropertiesWidget::readControls(FhUserdata &record) const
{
    // The pointers stand in the order of Field, so the loop can assign field f without a switch.
    QString *texts[FieldCount] = {&record.title,     &record.description, &record.author,      &record.dateTime,
                                  &record.copyright, &record.source,      &record.information, &record.comment};
    for (int f = 0; f < FieldCount; ++f)
        *texts[f] = m_rich.at(f) ? m_rich.at(f)->value() : (f == Author ? m_author : m_dateTime)->text();
    const QDateTime capture = m_capture->dateTime();
    record.captureDateTime = capture == noCaptureDateTime() ? QDateTime() : capture;
    record.latitude = m_latitude->text();
    record.longitude = m_longitude->text();
    record.customNodeId = m_customNodeId->text();
    record.tags = m_tags->tagsText();
    // The bottom of the box is stored as the marker for no altitude. Other values go back to
    // metres: with feet on display, 328.08 is stored as about 100.
    if (m_altitude->value() <= m_altitude->minimum())
        record.altitude = FhUserdata::NoAltitude;
    else
        record.altitude = m_units == 1 ? feetToMeters(m_altitude->value()) : m_altitude->value();
}

// The common end of the user data edits: it finds the control that caused the call, returns if
// that control still matches the node, and otherwise sends one record with all the fields. The
// comparison is needed because editingFinished is also raised when the focus merely leaves a
// field.
void UserdataPropertiesWidget::slotUserdataEdited()
{
    if (m_noFeedback)
        return;
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaUserdata *u = userdataOf(node);
    if (!c || !u)
        return;
    // m_editSender names the field when another slot of this class calls in after its own checks;
    // for a signal connected straight to this slot, sender() does.
    QObject *from = m_editSender ? m_editSender : sender();
    // Leaving a field unchanged is no edit; the altitude box always is.
    for (int f = 0; f < FieldCount; ++f) {
        const bool isField = m_rich.at(f) ? from == m_rich.at(f) : from == (f == Author ? m_author : m_dateTime);
        if (!isField)
            continue;
        const QString shown = m_rich.at(f) ? m_rich.at(f)->value() : (f == Author ? m_author : m_dateTime)->text();
        if (shown == fieldText(u, f))
            return;
    }
    if ((from == m_latitude && m_latitude->text() == u->latitude())
        || (from == m_longitude && m_longitude->text() == u->longitude())
        || (from == m_customNodeId && m_customNodeId->text() == u->customNodeId())
        || (from == m_tags && m_tags->tagsText() == u->getString("tags", QString())))
        return;
    // The box's minimum is turned into an invalid date before comparing. Qt treats all invalid
    // QDateTimes as equal, so a node without a date and a box at "not available" count as
    // unchanged.
    if (from == m_capture) {
        const QDateTime shown = m_capture->dateTime() == noCaptureDateTime() ? QDateTime() : m_capture->dateTime();
        if (shown == u->captureDateTime())
            return;
    }
    // Made on the heap, passed to the controller and not freed here.
    auto *record = new FhUserdata;
    readControls(*record);
    c->propertyEdits().slotModifyUserdata(node, record, QString());
}

// Brings a typed coordinate into one form before it is stored. If the parser reads "48.5" as 48.5,
// the field becomes "48.50000000"; when that is already the stored text, slotUserdataEdited sees
// no change and no edit follows. An empty field is valid and removes the coordinate.
void UserdataPropertiesWidget::evaluateCoordinate(QLineEdit *edit, bool latitude)
{
    if (m_noFeedback)
        return;
    HlvConfigPanoramaUserdata *u = userdataOf(project() ? project()->currentNode() : FhPanoramaNodeSPtr());
    if (!u)
        return;
    const QString text = edit->text().trimmed();
    if (text == (latitude ? u->latitude() : u->longitude()))
        return;
    if (!text.isEmpty()) {
        bool ok = false;
        // The common parser lets a leading minus sign the whole value.
        const double value = latitude ? parseLatitude(text, &ok) : parseLongitude(text, &ok);
        // Text the parser rejects stays in the field for correction and is not stored.
        if (!ok)
            return;
        edit->setText(QString::number(value, 'f', 8));
    } else {
        edit->clear();
    }
    // Set only around the call. If it stayed set, later edits of other controls would be compared
    // as if they came from this field.
    m_editSender = edit;
    slotUserdataEdited();
    m_editSender = nullptr;
}

void UserdataPropertiesWidget::slotEvaluateLatitude()
{
    evaluateCoordinate(m_latitude, true);
}

void UserdataPropertiesWidget::slotEvaluateLongitude()
{
    evaluateCoordinate(m_longitude, false);
}

// Runs both when the user leaves the field and at each refill by updateUserdata. Forbidden forms
// are refused with a message and the stored ID is put back; an ID already in use only brings up
// the warning icon and is still stored.
void UserdataPropertiesWidget::slotCheckCustomNodeId()
{
    m_idWarning->hide();
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaUserdata *u = userdataOf(node);
    if (!u)
        return;
    // Tells an edit by the user from the direct call in updateUserdata; only the former may store
    // something.
    const bool fromField = sender() == m_customNodeId;
    const QString id = m_customNodeId->text();
    const auto runEdit = [&] {
        if (!fromField)
            return;
        m_editSender = m_customNodeId;
        slotUserdataEdited();
        m_editSender = nullptr;
    };
    // An empty ID is allowed and needs no further checks; storing it removes the node's custom ID.
    if (id.isEmpty()) {
        runEdit();
        return;
    }
    static const QRegularExpression internalForm(QStringLiteral("^node[0-9]*$"));
    // Matches "node" alone or followed by digits only, so "node12" is refused while "node12a" and
    // "Node12" pass. Without this rule a custom ID could look like the internal ID of another
    // node.
    if (internalForm.match(id).hasMatch()) {
        FhAsker::warning(tr("Warning"), tr("You cannot use the naming scheme of the internal node IDs."));
        m_customNodeId->setText(u->customNodeId());
        return;
    }
    // Text with a dollar sign may hold placeholders, whose result is not known here, so neither
    // the character rule nor the search for duplicates is applied to it.
    if (!id.contains(QLatin1Char('$'))) {
        // A letter first, then letters, digits or underscores: "hall_1" passes, "1hall" and
        // "hall-1" do not.
        static const QRegularExpression allowed(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        if (!allowed.match(id).hasMatch()) {
            FhAsker::warning(tr("Warning"), tr("Custom Node IDs must begin with a letter and may only contain "
                                               "letters, digits or underscores."));
            m_customNodeId->setText(u->customNodeId());
            return;
        }
        for (const FhPanoramaNodeSPtr &other : p->nodeList()) {
            HlvConfigPanoramaUserdata *ou = userdataOf(other);
            // Looks at the internal IDs as well as the custom ones. The node's own custom ID is
            // left out, or each stored ID would be reported as a duplicate of itself. One hit is
            // enough for the icon.
            if (other->nodeId() == id || (other != node && ou && ou->customNodeId() == id)) {
                m_idWarning->show();
                break;
            }
        }
    }
    runEdit();
}

// North is part of the viewing parameters and so has its own slot and its own kind of record.
void UserdataPropertiesWidget::slotViewingParametersEdited()
{
    if (m_noFeedback)
        return;
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaViewingparameter *vp = node && node->config() ? node->config()->viewingparameter() : nullptr;
    if (!c || !vp)
        return;
    // Ends the call when the box already agrees with the node, so no edit is made without a
    // change.
    if (node->panNorth() == m_north->value())
        return;
    // All stored viewing parameters are read first and only north is replaced. The code
    // ViewingPanNorth tells the controller which value the edit is about.
    auto *copy = new FhViewingParameters;
    copy->readFromConfig(vp);
    copy->panNorth = m_north->value();
    c->slotModifyViewingParameters(node, copy, ViewingPanNorth, tr("Modify Pan North"));
}

// Only sets the box to the project's current pan. The valueChanged signal of the box then runs
// slotViewingParametersEdited, which does the storing.
void UserdataPropertiesWidget::slotSetNorth()
{
    if (const HlvPanoramaProjectSPtr p = project())
        m_north->setValue(p->currentPan());
}

// Serves the buttons from copyButton() and the rich fields alike: the first are found in
// m_copyCodes, the second by their place in m_rich. With fewer than two nodes there is nothing to
// copy to.
void UserdataPropertiesWidget::slotCopyToTour()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || p->nodeList().size() < 2 || !p->currentNode())
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    int code = -1;
    if (button)
        code = m_copyCodes.value(button, -1);
    // Runs only if the sender was no known button. The null entries for author and date are
    // skipped; their buttons have already been found in the map.
    for (int f = 0; code < 0 && f < FieldCount; ++f)
        if (m_rich.at(f) && sender() == m_rich.at(f))
            code = f;
    if (code < 0)
        return;
    // Indexed by the copy code, so the order has to stay that of Field, followed by capture date
    // and position. A new code needs a name here too.
    static const char *const names[] = {
        QT_TR_NOOP("Title"),     QT_TR_NOOP("Description"), QT_TR_NOOP("Author"),
        QT_TR_NOOP("Date and Time"), QT_TR_NOOP("Copyright"), QT_TR_NOOP("Source"),
        QT_TR_NOOP("Information"), QT_TR_NOOP("Comment"), QT_TR_NOOP("Capture Date and Time"),
        QT_TR_NOOP("Latitude and Longitude")};
    // The whole record is filled from the controls, and the code says which part is to be copied.
    // It sits on the stack, so it is valid only for the length of the call.
    FhUserdata record;
    readControls(record);
    // A custom ID is meant to belong to one node, so it is taken out before the record goes to the
    // others.
    record.customNodeId.clear();
    c->propertyEdits().slotCopyUserdataToTourNodes(p->currentNode(), &record, UserdataProperty(code), tr(names[code]));
}

// The other viewing parameters are read from the node, while north comes from the box. As in
// slotCopyToTour, the record is local and only valid during the call.
void UserdataPropertiesWidget::slotCopyNorthToTour()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!c || !node || p->nodeList().size() < 2 || !node->config() || !node->config()->viewingparameter())
        return;
    FhViewingParameters copy;
    copy.readFromConfig(node->config()->viewingparameter());
    copy.panNorth = m_north->value();
    c->propertyEdits().slotCopyViewingParameterToTourNodes(node, &copy, ViewingPanNorth, tr("North"));
}

// This slot and the other tag slots below pass project-wide tag changes on to the node list edits.
// They touch no control themselves, and the request is dropped when there is no controller.
void UserdataPropertiesWidget::slotEmitTagRemovedFromProject(QString tag)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotRemoveTagFromProject(tag);
}

void UserdataPropertiesWidget::slotEmitTagRenamed(QString oldName, QString newName)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotRenameTag(oldName, newName);
}

void UserdataPropertiesWidget::slotEmitTagMuted(QString tag, bool mute)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotMuteTag(tag, mute);
}

void UserdataPropertiesWidget::slotEmitTagColorAssigned(QString tag, QString color)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotAssignTagColor(tag, color);
}

void UserdataPropertiesWidget::slotEmitTagSymbolAssigned(QString tag, QString symbol, QString color)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotAssignTagSymbol(tag, symbol, color);
}

void UserdataPropertiesWidget::slotEmitAutoTagExported(QString tag, QString exportTitle)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotExportAutoTag(tag, exportTitle);
}

// The tag widgets set this while a drag is going on. updateUserdata returns at once until it is
// cleared, so the tag lists are not rebuilt under the drag.
void UserdataPropertiesWidget::slotDoNotUpdate(bool v)
{
    m_doNotUpdate = v;
}

// Only switches the current node. The project's afterCurrentNodeChanged then refills the panel,
// and applyVisibility leaves just the parts meant for the master node.
void UserdataPropertiesWidget::slotEditMasterNode()
{
    if (const HlvPanoramaProjectSPtr p = project())
        p->setCurrentNode(p->masterNode());
}

// Goes through the box: its valueChanged leads to slotUserdataEdited, and readControls turns the
// minimum into the marker for no altitude. If the box is already there, no signal and no edit
// follow.
void UserdataPropertiesWidget::slotClearAltitude()
{
    m_altitude->setValue(m_altitude->minimum());
}

// ---- custom properties -----------------------------------------------------

void UserdataPropertiesWidget::slotAddCustomProperty()
{
    m_customProps->addCustomPropertyDialog();
}

void UserdataPropertiesWidget::slotCustomPropertyCreated(QString varName, int varType, QString description,
                                                         int propType, QString defaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesAddProp(varName, varType, description, propType, defaultValue);
}

// The node is passed by its ID, unlike in the user data edits, which take the node pointer.
void UserdataPropertiesWidget::slotCustomPropertyValueEdited(QString varName, QString newValue)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!p || !c || !p->currentNode())
        return;
    c->customPropertyEdits().slotCustomPropertiesModifyUserdataCustomProp(p->currentNode()->nodeId(), varName,
                                                                          newValue);
}

// The value comes with the signal, so what is shown in the row is copied. A project with a single
// node has no target.
void UserdataPropertiesWidget::slotCustomPropertyValueCopyToTour(QString varName, QString value)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (p && c && p->nodeList().size() > 1)
        c->propertyEdits().slotCustomPropertiesCopyUserdataCustomPropToTour(varName, value);
}

void UserdataPropertiesWidget::slotCustomPropertyDeleted(QString varName)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesDeleteProp(varName);
}

// Description and default value are sent together although only one has changed. The last argument
// says which: true here for the description, false in the slot for the default value.
void UserdataPropertiesWidget::slotCustomPropertyDescriptionEdited(QString varName, QString newDescription,
                                                                   QString defaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesModifyProp(varName, newDescription, defaultValue, true);
}

void UserdataPropertiesWidget::slotCustomPropertyDefaultValueEdited(QString varName, QString description,
                                                                    QString newDefaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->customPropertyEdits().slotCustomPropertiesModifyProp(varName, description, newDefaultValue, false);
}

// ---- altitude look-up ------------------------------------------------------

namespace {

// Upper limit for the positions in one request; a longer list is split by addLocationsQueryItem.
constexpr int BatchSize = 512;

// Height of the camera above the ground in metres, whatever unit is on display. It is added to
// each elevation found.
double captureHeightSetting()
{
    return FhSettings::value(FhSettingKeys::general::captureheight);
}

// Asked both when a request is put together and when its answer is matched, so a node left out of
// the request is not considered for a result either.
bool hasGeoPosition(const FhPanoramaNodeSPtr &node)
{
    const FhGeoPosition pos = node->geoLocation();
    return pos.latitude() != 0 && pos.longitude() != 0;
}

} // namespace

QString UserdataPropertiesWidget::elevationServiceUrl()
{
    const QString host = FhSettings::value(FhSettingKeys::general::elevationhost);
    return host + QStringLiteral("/maps/api/elevation/json");
}

// Asks for the camera height and, if several nodes are selected, for the scope, then starts the
// first request and returns. The rest happens in slotReplyRetrieveAltitude as answers come in.
// Cancelling the height question ends it before anything is stored or sent.
void UserdataPropertiesWidget::slotRetrieveAltitude()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !controller())
        return;
    // One look-up at a time: a second start would mix the two lists.
    if (m_reply) {
        FhAsker::warning(tr("Warning"), tr("Altitude data is still being retrieved."));
        return;
    }
    if (!node->hasGeoLocation()) {
        FhAsker::warning(tr("Location missing"), tr("No GPS data!"));
        return;
    }
    const bool feet = m_units == 1;
    double height = captureHeightSetting();
    // The setting is in metres, but the question is put in the unit on display: 1.5 m is offered
    // as about 4.92 ft, and the answer is converted back before it is saved.
    if (feet)
        height = metersToFeet(height);
    bool ok = false;
    height = FhAsker::getNumber(tr("Capture Height"),
                                feet ? QStringLiteral("Capture Height in Feet(Tripod):")
                                     : QStringLiteral("Capture Height in Meters(Tripod):"),
                                height, 0, 999, 1, &ok);
    if (!ok)
        return;
    // Saved before the requests go out, because slotReplyRetrieveAltitude reads the height from
    // the settings again.
    FhSettings::setValue(FhSettingKeys::general::captureheight, feet ? feetToMeters(height) : height);

    m_lookup = {node};
    if (p->selectedNodeCount() >= 2) {
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = tr("Retrieve Altitude");
        request.text = tr("Do you want to retrieve altitude data for all selected nodes, or just the current node?");
        request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
        request.defaultButton = FhAsker::Yes;
        request.labels = {{FhAsker::Yes, tr("Selected Nodes")}, {FhAsker::No, tr("Current Node")}};
        if (FhAsker::ask(request) == FhAsker::Yes) {
            const FhPanoramaNodeList selected = p->selectedNodes();
            m_lookup.clear();
            // Walking the node list instead of the selection gives the look-up the order of the
            // tour.
            for (const FhPanoramaNodeSPtr &n : p->nodeList())
                if (selected.contains(n))
                    m_lookup << n;
        }
    }
    // m_lookup stays complete and is walked by index to build the requests; m_pending shrinks as
    // results are matched to nodes.
    m_pending = m_lookup;
    m_found.clear();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // Both counters run on across the batches of one look-up, so they are reset only here.
    m_lookupIndex = 0;
    m_batchPosition = 0;
    batchGetAltitude();
}

// Takes the next nodes from m_lookup and returns their positions joined with "|". It moves
// m_lookupIndex forward, so it must be called once per request; a second call would skip nodes.
// Nodes without a usable position are passed over and do not count towards the batch.
QString UserdataPropertiesWidget::addLocationsQueryItem()
{
    QStringList entries;
    while (m_lookupIndex < m_lookup.size()) {
        const FhPanoramaNodeSPtr n = m_lookup.at(m_lookupIndex++);
        if (!hasGeoPosition(n))
            continue;
        const FhGeoPosition pos = n->geoLocation();
        // Eight decimals in plain notation, the form evaluateCoordinate also gives to typed
        // coordinates. Large or tiny numbers therefore never appear with an exponent.
        entries << QStringLiteral("%1,%2").arg(pos.latitude(), 0, 'f', 8).arg(pos.longitude(), 0, 'f', 8);
        ++m_batchPosition;
        // Ends the batch before it can grow beyond BatchSize. The next call goes on with the node
        // after the last one taken.
        if ((m_batchPosition + 1) % BatchSize == 0)
            break;
    }
    return entries.join(QLatin1Char('|'));
}

// Sends one request for the next batch and returns at once. The finished signal is raised after a
// failure as well, so slotReplyRetrieveAltitude is the one place where the look-up goes on or
// ends.
void UserdataPropertiesWidget::batchGetAltitude()
{
    QUrlQuery query;
    const QString key = FhSettings::value(FhSettingKeys::general::google_api_key);
    if (!key.isEmpty())
        query.addQueryItem(QStringLiteral("key"), key);
    query.addQueryItem(QStringLiteral("locations"), addLocationsQueryItem());
    QUrl url(elevationServiceUrl());
    url.setQuery(query);
    m_reply = m_network->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::finished, this, &UserdataPropertiesWidget::slotReplyRetrieveAltitude);
    // The lambda needs a pointer of its own, as m_reply is cleared or replaced while the look-up
    // moves on. It only logs; the user is told in the finished slot.
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::errorOccurred, this, [reply] { qDebug() << reply->errorString(); });
}

// Takes in one answer, then either asks for the next batch or ends the look-up. Each way out after
// m_reply is cleared leads to finishLookup or a new request, so results from earlier batches are
// still written when a later one fails.
void UserdataPropertiesWidget::slotReplyRetrieveAltitude()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Comes before the comparison, so a reply that is no longer the current one is freed too.
    // Deletion waits for the event loop, and the body can still be read below.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    // Marks the look-up as idle, which lets slotRetrieveAltitude start again; batchGetAltitude
    // sets it anew if there is more to fetch.
    m_reply = nullptr;
    const double height = captureHeightSetting();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        for (const auto &header : reply->rawHeaderPairs())
            qDebug() << header.first << header.second;
        qDebug() << body;
        qCritical() << "Maps error:" << reply->errorString();
        FhAsker::warning(tr("Warning"),
                         tr("An error occurred while retrieving altitude data (%1)!").arg(reply->errorString()));
        finishLookup();
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        finishLookup();
        return;
    }
    const QJsonObject object = doc.object();
    // A refusal can arrive as a normal answer without a network error, so the status in the body
    // is checked separately and the service's own message is shown.
    if (object.value(QStringLiteral("status")).toString() == QLatin1String("REQUEST_DENIED")) {
        FhAsker::warning(tr("Warning"), object.value(QStringLiteral("error_message")).toString());
        finishLookup();
        return;
    }
    const QJsonArray results = object.value(QStringLiteral("results")).toArray();
    if (results.isEmpty()) {
        finishLookup();
        return;
    }
    for (const QJsonValue &value : results) {
        const QJsonObject result = value.toObject();
        const QJsonObject location = result.value(QStringLiteral("location")).toObject();
        // An entry without elevation or position cannot be assigned to a node and is skipped; the
        // others are still used.
        if (!result.contains(QStringLiteral("elevation")) || !location.contains(QStringLiteral("lat"))
            || !location.contains(QStringLiteral("lng")))
            continue;
        const double lat = location.value(QStringLiteral("lat")).toDouble();
        const double lng = location.value(QStringLiteral("lng")).toDouble();
        // Results are matched by position and not by their order in the answer. A match needs
        // agreement within the narrow relative tolerance of nearlyEqual.
        for (int i = 0; i < m_pending.size(); ++i) {
            const FhPanoramaNodeSPtr n = m_pending.at(i);
            if (!hasGeoPosition(n))
                continue;
            const FhGeoPosition pos = n->geoLocation();
            if (nearlyEqual(pos.latitude(), lat) && nearlyEqual(pos.longitude(), lng)) {
                // Elevation and camera height are both in metres: 520 from the service and 1.5 for
                // the tripod give 521.5.
                m_found << qMakePair(n, result.value(QStringLiteral("elevation")).toDouble() + height);
                // A node that has its result leaves the list. Two nodes at the same spot thus get
                // one result each, and the first does not take both. The loop must end here, as
                // the list has just changed.
                m_pending.removeAt(i);
                break;
            }
        }
    }
    // The next request starts only after this answer is worked through, so no more than one is out
    // at a time.
    if (m_lookupIndex < m_lookup.size())
        batchGetAltitude();
    else
        finishLookup();
}

void UserdataPropertiesWidget::finishLookup()
{
    // The edits go in only now, so that what the user does while a request
    // is out stays out of the look-up's undo step.
    const QSharedPointer<FhPanoProjectController> c = controller();
    // The undo step is opened only when something was found, so a failed look-up leaves no empty
    // step behind.
    if (c && !m_found.isEmpty()) {
        c->slotBeginUndoMacro(tr("Retrieve Altitude"));
        for (const auto &found : std::as_const(m_found)) {
            HlvConfigPanoramaUserdata *u = userdataOf(found.first);
            if (!u)
                continue;
            // The record is read afresh from the node and only the altitude is replaced, so other
            // changes made while the requests were out are kept.
            auto *record = new FhUserdata;
            record->readFromConfig(u);
            record->altitude = found.second;
            c->propertyEdits().slotModifyUserdata(found.first, record, QString());
        }
        c->slotEndUndoMacro();
    }
    // Runs also when nothing was written. The lists hold shared pointers to nodes, and emptying
    // them lets go of those nodes.
    m_found.clear();
    m_lookup.clear();
    m_pending.clear();
}
