/*
 * Edits one tour map, either a floor plan image or a web map, on a single page whose rows are
 * shown or hidden to suit the map's kind, provider and layer mode. Selecting a map or a change
 * signalled by the project leads to refresh, which fills the controls with m_noFeedback set. Most
 * controls report to slotPropertyEdited, which compares the page with the stored map, collects the
 * differences in a record, checks them and passes the record to send. This page does not write to
 * the map itself: send gives the record to the controller's map edits. Switching between one and
 * several layers has its own slot, as it may take two steps.
 */
#include "mappropertieswidget.h"

#include "fhmapedits.h"
#include "fhnodelistedits.h"
#include "fhstoredname.h"

#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhgeometry.h"
#include "fhiconlabels.h"
#include "fhmap.h"
#include "fhmapprovider.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhsettings.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "maplayersedittable.h"
#include "propertiespanelsignals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {

// These values are compared with the stored map type. A type that is neither 1 nor 2 shows neither
// the floor plan rows nor the web map rows.
enum MapKind { KindOther = 0, KindFloorplan = 1, MapKindWeb = 2 };
// These codes serve as item data of the provider box and are compared with the stored provider, so
// they must not be renumbered.
enum Provider { ProviderGoogle = 1, ProviderOsm = 2, ProviderMapbox = 5, ProviderGoogleStyle = 6, ProviderCustom = 99 };

// The longest list of URL templates kept in the settings; rememberUrlTemplate drops the oldest
// entries beyond it.
const int TemplateHistoryLength = 10;

// The constant stands outside the class, so the translation context is spelled out. It must stay
// the class name for tr() in slotPropertyEdited to find the text.
const char *const TemplateRefused = QT_TRANSLATE_NOOP(
    "MapPropertiesWidget",
    "Make sure that the URL template contains placeholders for the tile zoom level, column and row (\"{z}\", "
    "\"{x}\", \"{y}\").");

// The two Google codes share one entry of the provider box. A map stored with 6 is shown as 1, and
// since edits are compared through this function too, merely showing it does not change its
// provider.
int shownProvider(const HlvConfigPanoramaFloorplanItem &map)
{
    const int provider = mapProviderOf(map);
    return provider == ProviderGoogleStyle ? ProviderGoogle : provider;
}

bool isGoogle(int provider)
{
    return provider == ProviderGoogle || provider == ProviderGoogleStyle;
}

// Equal unless they differ by more than a 10^-12 part of the smaller value.
bool doublesDiffer(double a, double b)
{
    // Next to a zero any difference counts: 0 against 0.01 gives 10^10 > 0, while 0 against 0
    // gives 0 > 0 and is equal.
    return std::abs(a - b) * 1000000000000.0 > std::min(std::abs(a), std::abs(b));
}

// Floor plan paths are compared and stored as every name is stored, so a
// path written with other separators still compares equal and still opens.
QString platformPath(const QString &path)
{
    return FhStoredName::of(path);
}

QStringList defaultTemplateHistory()
{
    return {HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate};
}

QStringList templateHistory()
{
    return FhSettings::valueOr(FhSettingKeys::general::maptiletemplate, defaultTemplateHistory());
}

// Filling the box, comparing an edit and restoring a refused one all read the template through
// here, so they agree on the value of a map that uses the default.
QString storedUrlTemplate(HlvConfigPanoramaFloorplanItem *map)
{
    return map->getString("mapurltemplate", HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate);
}

// The four limits are one text in the order north, east, south, west. The default has three bars
// and thus four empty parts, the same text that four empty boxes produce.
QString storedLimits(HlvConfigPanoramaFloorplanItem *map)
{
    return map->getString("maplimits", QStringLiteral("|||"));
}

// The key is kept with the master node's floor plans, so it is shared by the maps of the project
// and is not a value of the single map. Any missing link on the way gives an empty key.
QString googleApiKeyOf(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    return view && view->floorplans() ? view->floorplans()->googleApiKey() : QString();
}

// Takes the same path through the master node as the key above and gives an empty list when a link
// is missing. slotPropertyEdited searches it for duplicate ids.
QList<HlvConfigPanoramaFloorplanItem *> allMaps(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    return view && view->floorplans() ? view->floorplans()->floorplans() : QList<HlvConfigPanoramaFloorplanItem *>();
}

QPushButton *iconButton(const char *icon, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(QLatin1String(icon)), QString(), parent);
    button->setToolTip(tip);
    return button;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine);
    line->setFixedHeight(15);
    return line;
}

void showAll(const QList<QWidget *> &widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setVisible(on);
}

// The edit owns its validator.
void withValidator(QLineEdit *edit, QValidator *validator)
{
    // QLineEdit does not take ownership in setValidator, so without this parent the validator
    // would outlive the field.
    validator->setParent(edit);
    edit->setValidator(validator);
}

} // namespace

MapPropertiesWidget::MapPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    m_grid = new QGridLayout(this);
    int row = 0;
    // A row: its label in column 0, its controls in one box from column 1.
    auto addRow = [this, &row](QWidget *label, const QList<QWidget *> &controls, int span = 1,
                               bool stretch = true) {
        // A null label leaves column 0 empty, which puts buttons without a caption under the
        // controls of the row above.
        if (label)
            m_grid->addWidget(label, row, 0);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : controls)
            box->addWidget(w);
        if (stretch)
            box->addStretch();
        m_grid->addLayout(box, row, 1, 1, span);
        // The label is returned along with the controls, so that a visibility list holding the
        // result hides the whole row and leaves no caption behind.
        QList<QWidget *> all = controls;
        if (label)
            all.prepend(label);
        ++row;
        return all;
    };
    auto label = [this](const QString &text) { return new QLabel(text, this); };

    // 1, 2 Id and title
    m_id = new QLineEdit(this);
    // The pattern also accepts an empty text. That matters because editingFinished is held back
    // while the input is not acceptable: this way an emptied id reaches slotPropertyEdited, which
    // explains the refusal and restores the old one.
    m_id->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[a-zA-Z0-9_]*$")), m_id));
    addRow(label(tr("Map ID:")), {m_id}, 1, false);
    m_title = new QLineEdit(this);
    addRow(label(tr("Title:")), {m_title}, 1, false);
    connect(m_id, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
    connect(m_title, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);

    // 3 File
    m_file = new FhFileLabelEdit(QString(), this);
    m_file->dialogCaption = tr("Floor Plan File");
    m_file->directoryMode = false;
    m_file->existingFileOnly = true;
    m_file->clearAllowed = false;
    m_file->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_file->openButton->setText(QString());
    // The open button belongs to the file control but is placed by this page, so it has to be in
    // the row list to be hidden with the rest.
    m_floorplanRows << addRow(label(tr("File:")), {m_file, m_file->openButton});
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &MapPropertiesWidget::slotPropertyEdited);

    // 4 Tags
    {
        auto *tagsLabel = new QWidget(this);
        auto *box = new QHBoxLayout(tagsLabel);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new QLabel(tr("Tags:"), tagsLabel), 0, Qt::AlignTop);
        box->addWidget(new FhInfoIcon(tr("These tags will be assigned to all nodes located on this floor plan on "
                                         "output."),
                                      QString(), QString(), tagsLabel),
                       0, Qt::AlignTop);
        box->addStretch();
        m_tags = new FhTagsWidget(true, true, true, false, this);
        m_tags->setProject(project());
        m_grid->addWidget(tagsLabel, row, 0, Qt::AlignTop);
        m_grid->addWidget(m_tags, row, 1);
        m_floorplanRows << tagsLabel << m_tags;
        ++row;
        connect(m_tags, &FhTagsWidget::tagsChanged, this, &MapPropertiesWidget::slotPropertyEdited);
        connect(m_tags, &FhTagsWidget::tagRemovedFromProject, this,
                &MapPropertiesWidget::slotEmitTagRemovedFromProject);
        connect(m_tags, &FhTagsWidget::tagRenamed, this, &MapPropertiesWidget::slotEmitTagRenamed);
        connect(m_tags, &FhTagsWidget::tagColorAssigned, this, &MapPropertiesWidget::slotEmitTagColorAssigned);
        // While a tag is being dragged, refresh must not refill the tags widget; slotDoNotUpdate
        // keeps the flag for that.
        connect(m_tags, &FhTagsWidget::dragInProgress, this, &MapPropertiesWidget::slotDoNotUpdate);
    }

    // 5 separator, 6 Georeference
    {
        QFrame *line = separator(this);
        m_grid->addWidget(line, row++, 0, 1, 4);
        m_floorplanRows << line;
        auto *georef = new QWidget(this);
        auto *box = new QHBoxLayout(georef);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new QLabel(tr("Georeference:"), georef));
        m_copyGeoref = iconButton(":/images/copy.png", tr("Copy georeference data to all maps"), georef);
        box->addWidget(m_copyGeoref);
        box->addStretch();
        m_grid->addWidget(georef, row++, 0, 1, 2);
        m_floorplanRows << georef;
        connect(m_copyGeoref, &QPushButton::clicked, this, &MapPropertiesWidget::slotEmitCopyGeoref);
    }

    // 7 North, 8 Map width
    m_north = new QDoubleSpinBox(this);
    m_north->setRange(0, 360);
    m_floorplanRows << addRow(label(tr("North:")),
                              {m_north, new FhInfoIcon(tr("North can also be set by dragging the north indicator in "
                                                          "the top-right corner of the Tour Map window."),
                                                       QString(), QString(), this)});
    connect(m_north, &QDoubleSpinBox::valueChanged, this, &MapPropertiesWidget::slotPropertyEdited);
    m_scale = new QDoubleSpinBox(this);
    m_scale->setRange(0, 1000000);
    m_scale->setSuffix(QStringLiteral("m"));
    // A spin box shows this text at its minimum, so a width of 0 reads as "not set" instead of
    // "0m".
    m_scale->setSpecialValueText(tr("not set"));
    m_measure = iconButton(":/images/measure.png", tr("Measure Distance in Tour Map"), this);
    m_floorplanRows << addRow(label(tr("Map Width:")), {m_scale, m_measure});
    connect(m_scale, &QDoubleSpinBox::valueChanged, this, &MapPropertiesWidget::slotPropertyEdited);
    connect(m_measure, &QPushButton::clicked, this, &MapPropertiesWidget::slotMeasureMode);

    // 9 Latitude (with the geolocate button in the third column), 10 Longitude
    m_latitude = new QLineEdit(this);
    withValidator(m_latitude, latitudeValidator());
    m_geolocate = iconButton(":/images/map.png", tr("Geolocate Floor Plan in Tour Map"), this);
    // The button goes in before addRow is called, because addRow moves the row counter on and the
    // button would land one line too low.
    m_grid->addWidget(m_geolocate, row, 2, Qt::AlignLeft);
    m_floorplanRows << m_geolocate << addRow(label(tr("Latitude:")), {m_latitude}, 1, false);
    m_longitude = new QLineEdit(this);
    withValidator(m_longitude, longitudeValidator());
    m_floorplanRows << addRow(label(tr("Longitude:")), {m_longitude}, 1, false);
    connect(m_latitude, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotEvaluateLatitude);
    connect(m_longitude, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotEvaluateLongitude);
    connect(m_geolocate, &QPushButton::clicked, this, &MapPropertiesWidget::slotGeolocateMode);

    // 11 Nodes
    m_anchor = new QCheckBox(tr("Anchor GPS to floor plan"), this);
    // The third state stands for a stored value of -1; fillFloorplanValues switches it off again
    // for a plain yes or no.
    m_anchor->setTristate(true);
    m_floorplanRows << addRow(label(tr("Nodes:")), {m_anchor});
    connect(m_anchor, &QCheckBox::stateChanged, this, &MapPropertiesWidget::slotPropertyEdited);

    // 12 separator, 13 Output
    {
        QFrame *line = separator(this);
        m_grid->addWidget(line, row++, 0, 1, 4);
        QLabel *output = label(tr("Output:"));
        m_grid->addWidget(output, row++, 0, 1, 2);
        m_floorplanRows << line << output;
    }

    // 14 Format
    m_jpg = new QRadioButton(tr("JPG"), this);
    m_png = new QRadioButton(tr("PNG"), this);
    // The group keeps JPG and PNG exclusive between themselves. Without it they would compete with
    // the layer buttons further down, since radio buttons of the same parent exclude one another.
    m_formatGroup = new QButtonGroup(this);
    m_formatGroup->addButton(m_jpg);
    m_formatGroup->addButton(m_png);
    m_floorplanRows << addRow(label(tr("Format:")), {m_jpg, m_png});
    connect(m_formatGroup, &QButtonGroup::buttonToggled, this, &MapPropertiesWidget::slotPropertyEdited);

    // 15 Quality
    {
        QLabel *qualityLabel = label(tr("Quality:"));
        m_quality = new QSpinBox(this);
        m_quality->setRange(1, 100);
        QLabel *low = label(tr("Low"));
        m_qualitySlider = new QSlider(Qt::Horizontal, this);
        m_qualitySlider->setRange(1, 100);
        QLabel *high = label(tr("High"));
        m_grid->addWidget(qualityLabel, row, 0);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_quality);
        box->addSpacing(8);
        box->addWidget(low);
        box->addWidget(m_qualitySlider);
        box->addWidget(high);
        box->addStretch();
        m_grid->addLayout(box, row++, 1);
        m_qualityRow = {qualityLabel, m_quality, low, m_qualitySlider, high};
        m_floorplanRows << m_qualityRow;
        // Spin box and slider drive each other. The circle ends by itself because setValue with
        // the present value emits no signal. Only the spin box is tied to the edit slot, so a move
        // of the slider is not reported twice.
        connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
        connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
        connect(m_quality, &QSpinBox::valueChanged, this, &MapPropertiesWidget::slotPropertyEdited);
    }

    // 16 Rendering, 17 Background colour
    m_renderingLabel = label(tr("Rendering:"));
    m_crispEdges = new QCheckBox(tr("Crisp Edges"), this);
    m_floorplanRows << addRow(m_renderingLabel, {m_crispEdges});
    connect(m_crispEdges, &QCheckBox::stateChanged, this, &MapPropertiesWidget::slotPropertyEdited);
    m_background = new FhColorButton;
    m_background->setAlphaEnabled(true);
    m_floorplanRows << addRow(label(tr("Background Color:")), {m_background});
    connect(m_background, &FhColorButton::signalColorChanged, this, &MapPropertiesWidget::slotPropertyEdited);

    // 18 Map provider
    m_provider = new QComboBox(this);
    const QMap<int, QString> &providers = enumNames(FhEnumTable::MapProvider);
    // The entries carry the provider code as data. Their positions differ from the codes, and the
    // separator before the custom entry takes a position too, so the box is read and set through
    // the data.
    for (int code : {ProviderOsm, ProviderGoogle, ProviderMapbox})
        m_provider->addItem(providers.value(code), code);
    m_provider->insertSeparator(m_provider->count());
    m_provider->addItem(providers.value(ProviderCustom), ProviderCustom);
    m_webRows << addRow(label(tr("Map Provider:")), {m_provider});
    connect(m_provider, &QComboBox::currentIndexChanged, this, &MapPropertiesWidget::slotPropertyEdited);

    // 19 Google API key, 20 access token
    m_googleApiKey = new QLineEdit(this);
    m_googleKeyRow = addRow(label(tr("Google API Key:")), {m_googleApiKey}, 2, false);
    connect(m_googleApiKey, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
    m_mapKey = new QLineEdit(this);
    m_mapboxRows << addRow(label(tr("Access Token:")), {m_mapKey}, 2, false);
    connect(m_mapKey, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);

    // 21 Map style
    m_styleLabel = label(tr("Map Style:"));
    m_style = new QComboBox(this);
    m_styleRow = addRow(m_styleLabel, {m_style});
    connect(m_style, &QComboBox::currentIndexChanged, this, &MapPropertiesWidget::slotPropertyEdited);

    // 22 Single or several layers
    m_singleLayer = new QRadioButton(tr("Single Layer"), this);
    m_multiLayer = new QRadioButton(tr("Multilayered"), this);
    // Set before the signal is connected, so the first choice does not start an edit.
    m_singleLayer->setChecked(true);
    m_layerChoiceRow = addRow(nullptr, {m_singleLayer, m_multiLayer});
    // One button of the pair is enough: a switch in either direction toggles the single layer
    // button once, and listening to both would run the slot twice.
    connect(m_singleLayer, &QRadioButton::toggled, this, &MapPropertiesWidget::slotMultiLayersToggled);

    // 23 URL template, 24 maximum zoom
    m_urlTemplate = new QComboBox(this);
    m_urlTemplate->setEditable(true);
    // Pressing Enter must not add the text to the list, as it may yet be refused.
    // rememberUrlTemplate keeps the history instead.
    m_urlTemplate->setInsertPolicy(QComboBox::NoInsert);
    m_singleCustomRows << addRow(label(tr("URL Template:")), {m_urlTemplate}, 2, false);
    // Listening to the end of the editing, not to each change of the text, keeps a half-typed
    // template from being refused for its missing placeholders.
    connect(m_urlTemplate->lineEdit(), &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
    m_maxZoom = new QSpinBox(this);
    m_maxZoom->setRange(0, 23);
    m_singleCustomRows << addRow(label(tr("Maximum Zoom:")), {m_maxZoom});
    connect(m_maxZoom, &QSpinBox::valueChanged, this, &MapPropertiesWidget::slotPropertyEdited);

    // 25 Layers
    {
        m_layersLabel = label(tr("Layers:"));
        m_grid->addWidget(m_layersLabel, row, 0, Qt::AlignTop);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        // This order is relied on elsewhere: layerTable and updateRowVisibility use index 0 for
        // custom, 1 for Mapbox and 2 for Google.
        const int kinds[3] = {ProviderCustom, ProviderMapbox, ProviderGoogle};
        for (int i = 0; i < 3; ++i) {
            m_layerTables[i] = new MapLayersEditTable(controller, kinds[i], this);
            box->addWidget(m_layerTables[i]);
        }
        m_grid->addLayout(box, row++, 1, 1, 3);
    }

    // 26 Style URL, 27 Mapbox Studio
    m_styleUrl = new QLineEdit(this);
    m_styleUrlRow = addRow(label(tr("Style URL:")),
                           {m_styleUrl, new FhInfoIcon(tr("In Mapbox you can create custom map styles.") + QLatin1Char('\n')
                                                           + tr("Paste the Style URL here to use a custom map style."),
                                                       QString(), QString(), this)},
                           1, false);
    connect(m_styleUrl, &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
    m_mapboxStudio = iconButton(":/images/actions/openinbrowser.png", tr("Open Mapbox Studio."), this);
    m_mapboxRows << addRow(nullptr, {m_mapboxStudio});
    connect(m_mapboxStudio, &QPushButton::clicked, this, &MapPropertiesWidget::slotOpenMapboxStudio);

    // 28 Google custom style code, 29 its tool and paste buttons
    {
        QLabel *codeLabel = label(tr("Google Custom Style Code:"));
        m_grid->addWidget(codeLabel, row, 0, Qt::AlignTop);
        m_customStyle = new FhTextEdit(this);
        m_customStyle->setAcceptRichText(false);
        auto *info = new FhInfoIcon(tr("Paste the JSON code you get from the Google Map Style Tool here."), QString(),
                                    QString(), this);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(m_customStyle);
        box->addWidget(info, 0, Qt::AlignTop);
        m_grid->addLayout(box, row++, 1);
        m_customStyleRows << codeLabel << m_customStyle << info;
        connect(m_customStyle, &FhTextEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
        m_styleTool = iconButton(":/images/actions/openinbrowser.png", tr("Open Google Map Style Tool."), this);
        m_pasteStyle = iconButton(":/images/paste.png", tr("Paste code from clipboard."), this);
        m_customStyleRows << addRow(nullptr, {m_styleTool, m_pasteStyle});
        connect(m_styleTool, &QPushButton::clicked, this, &MapPropertiesWidget::slotOpenMapStyleTool);
        connect(m_pasteStyle, &QPushButton::clicked, this, &MapPropertiesWidget::slotPasteGoogleStyleCode);
    }

    // 30 separator, 31 map limits, 32 to 35 the four limits
    {
        QFrame *line = separator(this);
        m_grid->addWidget(line, row++, 0, 1, 4);
        m_webRows << line;
        m_drawLimits = iconButton(":/images/map.png", tr("Draw Map Limits in Tour Map"), this);
        m_clearLimits = iconButton(":/images/actions/remove.png", tr("Clear Map Limits"), this);
        m_webRows << addRow(label(tr("Map Limits:")), {m_drawLimits, m_clearLimits});
        connect(m_drawLimits, &QPushButton::clicked, this, &MapPropertiesWidget::slotMapLimitsMode);
        connect(m_clearLimits, &QPushButton::clicked, this, &MapPropertiesWidget::slotClearMapLimits);
        // The boxes stand in the order of the stored text. Even sides (0 north, 2 south) are
        // latitudes and odd ones (1 east, 3 west) longitudes, which is how the validator is chosen
        // below.
        const QString names[4] = {tr("North:"), tr("East:"), tr("South:"), tr("West:")};
        for (int side = 0; side < 4; ++side) {
            QWidget *sideLabel = indentedLabel(names[side]);
            sideLabel->setParent(this);
            m_limits[side] = new QLineEdit(this);
            withValidator(m_limits[side], side % 2 == 0 ? latitudeValidator() : longitudeValidator());
            m_webRows << addRow(sideLabel, {m_limits[side]}, 1, false);
            connect(m_limits[side], &QLineEdit::editingFinished, this, &MapPropertiesWidget::slotPropertyEdited);
        }
    }

    // The counter now points past the last row, and that empty row takes the spare height.
    m_grid->setRowStretch(row, 2);
    m_grid->setColumnStretch(2, 2);
    m_grid->setColumnStretch(3, 2);

    // Nothing is shown until a map arrives.
    updateRowVisibility(KindOther, 0, false);
    for (MapLayersEditTable *table : m_layerTables)
        table->hide();
    m_layersLabel->hide();
    basePathChanged();
    // The panel refreshes itself when the model changes under it.
    if (const HlvPanoramaProjectSPtr p = project()) {
        // Connected to updateValues, not to refresh, so that several signals in a row cost one
        // refill.
        connect(p.data(), &HlvPanoramaProject::floorplanUndoRedo, this, &MapPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::tagColorsChanged, this, &MapPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::basePathChanged, this, &MapPropertiesWidget::basePathChanged);
    }
}

// Gives null for a provider without a table, such as OpenStreetMap. The plain Google code is the
// one to ask with; the Google style code has no entry here.
MapLayersEditTable *MapPropertiesWidget::layerTable(int provider) const
{
    switch (provider) {
    case ProviderCustom: return m_layerTables[0];
    case ProviderMapbox: return m_layerTables[1];
    case ProviderGoogle: return m_layerTables[2];
    default: return nullptr;
    }
}

// Called once by the constructor and again when the project's base path changes. Without a project
// the file control keeps the base path it had.
void MapPropertiesWidget::basePathChanged()
{
    if (const HlvPanoramaProjectSPtr p = project())
        m_file->basePath = p->basePath(true);
}

void MapPropertiesWidget::projectChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    m_tags->setProject(p);
    if (p)
        fillTagItems(m_tags, p, false);
    else
        m_tags->setAvailableTags({});
}

void MapPropertiesWidget::setActiveMap(HlvConfigPanoramaFloorplanItem *map)
{
    // Choosing the map that is already active does not refill the page; a change in its values
    // arrives through updateValues.
    if (map == m_activeMap.data())
        return;
    m_activeMap = map;
    // With no map the controls keep their last contents, but the edit slots return early because
    // there is nothing to edit.
    if (!map)
        return;
    // The tables need the new map before refresh, which makes them reload their rows. refresh is
    // called directly, so the page shows the new map at once.
    for (MapLayersEditTable *table : m_layerTables)
        table->setMap(map);
    refresh();
}

// Puts the refill off to the next turn of the event loop and merges further requests until then:
// three signals from one change lead to one refresh. The widget is the timer's context, so nothing
// runs once the page is gone.
void MapPropertiesWidget::updateValues()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refill, so a change signalled during it can ask for another one.
        m_refreshPending = false;
        refresh();
    });
}

// Fills the page from the active map. It does nothing during a tag drag or without a map or
// project, which also lets the two fill methods rely on having both.
void MapPropertiesWidget::refresh()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap.data();
    const HlvPanoramaProjectSPtr p = project();
    if (m_doNotUpdate || !map || !p)
        return;
    // The setters below send the same signals as a user's input. Until the flag is cleared, the
    // edit slots ignore them; otherwise a page half filled with the new map would be compared and
    // stored.
    m_noFeedback = true;
    const int kind = map->type();
    const int provider = shownProvider(*map);
    const bool multiLayer = map->useMultiLayer() != 0;

    m_id->setText(map->id());
    m_title->setText(map->title());
    m_tags->setProject(p);
    // The project's tags are offered first; fillFloorplanValues then marks the ones this map has.
    fillTagItems(m_tags, p, false);
    updateRowVisibility(kind, provider, multiLayer);

    // A map of no known kind shows neither part; both are filled, so that an
    // edit compares against what is stored and not against another map's values.
    if (kind != KindFloorplan)
        fillWebMapValues(map);
    if (kind != MapKindWeb)
        fillFloorplanValues(map);

    update();
    m_noFeedback = false;
}

// Decides what is shown from the arguments alone, without reading the map. For a web map of Mapbox
// with several layers, the token, the layer choice, table 1 and the limits appear, the style URL
// is hidden, and the style list stays visible although fillWebMapValues disables it.
void MapPropertiesWidget::updateRowVisibility(int kind, int provider, bool multiLayer)
{
    const bool web = kind == MapKindWeb;
    const bool google = isGoogle(provider);
    showAll(m_floorplanRows, kind == KindFloorplan);
    showAll(m_webRows, web);
    showAll(m_styleRow, web && provider != ProviderCustom);
    showAll(m_layerChoiceRow, web && provider != ProviderOsm);
    showAll(m_singleCustomRows, web && provider == ProviderCustom && !multiLayer);
    m_layersLabel->setVisible(web && provider != ProviderOsm && multiLayer);
    m_layerTables[0]->setVisible(web && multiLayer && provider == ProviderCustom);
    m_layerTables[1]->setVisible(web && multiLayer && provider == ProviderMapbox);
    m_layerTables[2]->setVisible(web && multiLayer && google);
    showAll(m_mapboxRows, web && provider == ProviderMapbox);
    showAll(m_styleUrlRow, web && provider == ProviderMapbox && !multiLayer);
    showAll(m_googleKeyRow, web && google);
    showAll(m_customStyleRows, web && google && !multiLayer);
}

void MapPropertiesWidget::fillWebMapValues(HlvConfigPanoramaFloorplanItem *map)
{
    const int provider = shownProvider(*map);
    const bool multiLayer = map->useMultiLayer() != 0;
    const bool google = isGoogle(provider);

    // The style list is usable where nothing else decides the look. A Mapbox style URL, a Google
    // custom style code or the use of several layers takes its place, while OpenStreetMap has none
    // of these.
    bool styleEnabled = false;
    if (provider == ProviderOsm)
        styleEnabled = true;
    else if (provider == ProviderMapbox)
        styleEnabled = map->styleUrl().isEmpty() && !multiLayer;
    else if (google)
        styleEnabled = map->googleCustomStyleCode().isEmpty() && !multiLayer;
    m_styleLabel->setEnabled(styleEnabled);
    m_style->setEnabled(styleEnabled);

    m_provider->setCurrentIndex(m_provider->findData(provider));
    // The list is rebuilt because its entries depend on the provider: Google offers four styles,
    // Mapbox and custom maps three, OpenStreetMap Streets and Terrain. The order shown is not the
    // order of the codes, so the stored style is looked up by its data.
    m_style->clear();
    m_style->addItem(QStringLiteral("Streets"), 0);
    if (google)
        m_style->addItem(QStringLiteral("Hybrid"), 3);
    m_style->addItem(QStringLiteral("Terrain"), 1);
    if (provider != ProviderOsm)
        m_style->addItem(QStringLiteral("Satellite"), 2);
    m_style->setCurrentIndex(m_style->findData(map->mapStyle()));

    m_urlTemplate->clear();
    if (provider == ProviderCustom)
        m_urlTemplate->addItems(templateHistory());
    // Must come after the history is added: filling an empty combo box selects its first entry and
    // would replace the text shown.
    m_urlTemplate->setEditText(storedUrlTemplate(map));
    m_maxZoom->setValue(map->mapMaxZoom());
    for (MapLayersEditTable *table : m_layerTables)
        table->refresh();
    // Both lines are needed. The checked button of an exclusive pair ignores setChecked(false) and
    // gives way when its partner is checked, so in either mode the line that passes true does the
    // switching.
    m_singleLayer->setChecked(!multiLayer);
    m_multiLayer->setChecked(multiLayer);
    m_mapKey->setText(map->mapKey());
    m_styleUrl->setText(map->getString("styleurl", QString()));
    m_googleApiKey->setText(googleApiKeyOf(project()));
    m_customStyle->setPlainText(map->googleCustomStyleCode());

    // A stored "50|8|47|5" becomes north 50, east 8, south 47 and west 5. The default "|||" splits
    // into four empty parts and so empties the boxes.
    const QStringList limits = storedLimits(map).split(QLatin1Char('|'));
    if (limits.size() == 4)
        for (int side = 0; side < 4; ++side)
            m_limits[side]->setText(limits.at(side));
    // The clear button is enabled when all four boxes are filled.
    bool allSet = true;
    for (QLineEdit *edit : m_limits)
        allSet = allSet && !edit->text().isEmpty();
    m_clearLimits->setEnabled(allSet);
}

// Needs a project, which refresh has checked before calling.
void MapPropertiesWidget::fillFloorplanValues(HlvConfigPanoramaFloorplanItem *map)
{
    const HlvPanoramaProjectSPtr p = project();
    m_file->basePath = p->basePath(true);
    m_file->setFile(p->expandFilename(map->floorplanFileName(), true));
    const QString tags = map->floorplanTags();
    // Tags are stored as one text joined by bars. An empty text is handled apart because splitting
    // it would give one tag without a name.
    m_tags->setTags(tags.isEmpty() ? QStringList() : tags.split(QLatin1Char('|')));
    m_latitude->setText(map->floorplanLatitude());
    m_longitude->setText(map->floorplanLongitude());
    // The third state is offered while -1 is stored. With a stored 0 or 1 a click moves between
    // off and on, so a user cannot return to the mixed state by clicking.
    switch (map->floorplanAnchorNodes()) {
    case -1:
        m_anchor->setTristate(true);
        m_anchor->setCheckState(Qt::PartiallyChecked);
        break;
    case 0:
        m_anchor->setTristate(false);
        m_anchor->setCheckState(Qt::Unchecked);
        break;
    case 1:
        m_anchor->setTristate(false);
        m_anchor->setCheckState(Qt::Checked);
        break;
    default: break;
    }
    m_north->setValue(map->floorplanNorth());
    m_scale->setValue(map->floorplanScale());
    if (map->floorplanOutputFormat() == 0)
        m_jpg->setChecked(true);
    else if (map->floorplanOutputFormat() == 1)
        m_png->setChecked(true);
    // Reads the two format buttons, so it has to follow the lines that check them.
    updateFormatEnabling();
    m_quality->setValue(map->floorplanOutputQuality());
    m_crispEdges->setChecked(map->floorplanOutputCrispEdges());
    m_background->setColor(map->floorplanOutputBackgroundColor(), false);
}

// Quality applies to JPG output and crisp edges to PNG, so one group is greyed out while the other
// can be used.
void MapPropertiesWidget::updateFormatEnabling()
{
    for (QWidget *w : std::as_const(m_qualityRow))
        w->setEnabled(m_jpg->isChecked());
    m_renderingLabel->setEnabled(m_png->isChecked());
    m_crispEdges->setEnabled(m_png->isChecked());
}

// The caller gives up the record with this call: it is deleted here when there is no controller or
// map, and otherwise handed on to the map edits. The result tells whether the record was passed
// on, not whether the map took the change.
bool MapPropertiesWidget::send(FhMap *record, int code, const QString &text)
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    HlvConfigPanoramaFloorplanItem *map = m_activeMap.data();
    if (!c || !map) {
        delete record;
        return false;
    }
    // The record names its map even when the id is not the edit: successive
    // steps merge only when they edit the same map.
    if (code != MapPropertyId)
        record->id = map->id();
    c->mapEdits().slotModifyFloorplan(map, record, code, text);
    return true;
}

// Does not ask which control sent the signal. It compares the controls that belong to the map's
// kind with the stored map, puts what differs into a record, checks the edit and sends it. A
// control that merely lost the focus gives no difference, and the slot ends without a step.
void MapPropertiesWidget::slotPropertyEdited()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap.data();
    if (m_noFeedback || !map)
        return;
    const HlvPanoramaProjectSPtr p = project();
    // Owned here until the end, so that a refusal below can simply return and the record is freed.
    auto record = std::make_unique<FhMap>();
    int code = MapPropertyNone;
    QString text;
    // Notes which property is edited and its undo text. A later difference replaces an earlier
    // one, so code and text belong to the last one found, while the record holds the fields of
    // all.
    auto changed = [&code, &text](int c, const char *undoText) {
        code = c;
        text = tr(undoText);
    };

    if (m_id->text() != map->id()) {
        record->id = m_id->text();
        changed(MapPropertyId, QT_TR_NOOP("Modify Map ID"));
    }
    if (m_title->text() != map->title()) {
        record->title = m_title->text();
        changed(MapPropertyTitle, QT_TR_NOOP("Modify Map Title"));
    }
    const int kind = map->type();
    if (kind == KindFloorplan) {
        const QString file = platformPath(m_file->filePath);
        if (file != platformPath(map->floorplanFileName())) {
            record->fileName = file;
            changed(MapPropertyImageFile, QT_TR_NOOP("Modify Map File"));
        }
        if (m_tags->tagsText() != map->floorplanTags()) {
            record->tags = m_tags->tags();
            changed(MapPropertyTags, QT_TR_NOOP("Modify Map Tags"));
        }
        // A plain comparison would take rounding in the last digits for an edit, so north and
        // width go through doublesDiffer.
        if (doublesDiffer(m_north->value(), map->floorplanNorth())) {
            record->north = m_north->value();
            changed(MapPropertyNorth, QT_TR_NOOP("Modify Map North"));
        }
        if (doublesDiffer(m_scale->value(), map->floorplanScale())) {
            record->scale = m_scale->value();
            changed(MapPropertyScale, QT_TR_NOOP("Modify Map Scale"));
        }
        if (m_longitude->text() != map->floorplanLongitude()) {
            record->longitude = m_longitude->text();
            changed(MapPropertyLongitude, QT_TR_NOOP("Modify Map Longitude"));
        }
        if (m_latitude->text() != map->floorplanLatitude()) {
            record->latitude = m_latitude->text();
            changed(MapPropertyLatitude, QT_TR_NOOP("Modify Map Latitude"));
        }
        // The same coding as in fillFloorplanValues: -1 for the mixed state, 1 for on, 0 for off.
        // The mixed state has to be tested first because isChecked is true for it as well.
        const int anchor = m_anchor->checkState() == Qt::PartiallyChecked ? -1 : (m_anchor->isChecked() ? 1 : 0);
        if (anchor != map->floorplanAnchorNodes()) {
            record->anchorNodes = anchor;
            changed(MapPropertyAnchorNodes, QT_TR_NOOP("Modify Map Anchor Nodes"));
        }
        // 0 is JPG and 1 is PNG; with neither button checked the format counts as JPG.
        const int format = m_jpg->isChecked() ? 0 : (m_png->isChecked() ? 1 : 0);
        if (format != map->floorplanOutputFormat()) {
            record->outputFormat = format;
            changed(MapPropertyOutputFormat, QT_TR_NOOP("Modify Map Output Format"));
        }
        if (m_quality->value() != map->floorplanOutputQuality()) {
            record->outputQuality = m_quality->value();
            changed(MapPropertyOutputQuality, QT_TR_NOOP("Modify Map Output Quality"));
        }
        if (m_crispEdges->isChecked() != map->floorplanOutputCrispEdges()) {
            record->outputCrispEdges = m_crispEdges->isChecked();
            changed(MapPropertyOutputCrispEdges, QT_TR_NOOP("Modify Map Output Rendering"));
        }
        if (m_background->color() != map->floorplanOutputBackgroundColor()) {
            record->outputBackgroundColor = m_background->color();
            changed(MapPropertyOutputBackground, QT_TR_NOOP("Modify Map Output Background Color"));
        }
    } else {
        const int provider = m_provider->currentIndex() < 0 ? 0 : m_provider->currentData().toInt();
        // Compared with the provider as shown, so a map stored under the Google style code does
        // not count as changed.
        if (provider != shownProvider(*map)) {
            record->mapProvider = provider;
            changed(MapPropertyProvider, QT_TR_NOOP("Modify Map Provider"));
        }
        const int style = m_style->currentIndex() < 0 ? 0 : m_style->currentData().toInt();
        if (style != map->mapStyle()) {
            record->mapStyle = style;
            changed(MapPropertyStyle, QT_TR_NOOP("Modify Map Style"));
        }
        if (m_urlTemplate->currentText() != storedUrlTemplate(map)) {
            record->urlTemplate = m_urlTemplate->currentText();
            changed(MapPropertyUrlTemplate, QT_TR_NOOP("Modify Map URL Template"));
        }
        if (m_maxZoom->value() != map->mapMaxZoom()) {
            record->maxZoom = m_maxZoom->value();
            changed(MapPropertyMaxZoom, QT_TR_NOOP("Modify Map Maximum Zoom"));
        }
        if (m_mapKey->text() != map->mapKey()) {
            record->mapKey = m_mapKey->text();
            changed(MapPropertyKey, QT_TR_NOOP("Modify Map Key"));
        }
        if (m_styleUrl->text() != map->getString("styleurl", QString())) {
            record->styleUrl = m_styleUrl->text();
            changed(MapPropertyStyleUrl, QT_TR_NOOP("Modify Style URL"));
        }
        // This is compared with the key of the project, not of the map, though it travels in a map
        // record like the rest.
        if (m_googleApiKey->text() != googleApiKeyOf(p)) {
            record->googleApiKey = m_googleApiKey->text();
            changed(MapPropertyGoogleApiKey, QT_TR_NOOP("Modify Google API Key"));
        }
        if (m_customStyle->toPlainText() != map->googleCustomStyleCode()) {
            record->googleCustomStyleCode = m_customStyle->toPlainText();
            changed(MapPropertyGoogleCustomStyle, QT_TR_NOOP("Modify Google Custom Style Code"));
        }
        // Four empty boxes give "|||", which equals the default of storedLimits, so a map without
        // limits shows no difference.
        const QString limits = QStringLiteral("%1|%2|%3|%4")
                                   .arg(m_limits[0]->text(), m_limits[1]->text(), m_limits[2]->text(),
                                        m_limits[3]->text());
        if (limits != storedLimits(map)) {
            record->limits = limits;
            changed(MapPropertyLimits, QT_TR_NOOP("Modify Map Limits"));
        }
    }

    const QString warning = tr("Warning");
    // The checks run before anything is sent. A refused id, file or template puts the stored value
    // back and returns, whereas a missing Mapbox token brings a warning but lets the edit through.
    switch (code) {
    case MapPropertyNone: return;
    case MapPropertyId: {
        QString refusal;
        if (record->id.isEmpty()) {
            refusal = tr("The ID must not be empty!");
        } else {
            // The map itself is left out of the search. An id held by another map is refused, so
            // that ids stay distinct.
            for (HlvConfigPanoramaFloorplanItem *other : allMaps(p))
                if (other != map && other->id() == record->id)
                    refusal = tr("This ID is already assigned to another map!");
        }
        if (!refusal.isEmpty()) {
            FhAsker::warning(warning, refusal);
            // setText does not emit editingFinished, so putting the old id back does not start
            // this slot again.
            m_id->setText(map->id());
            return;
        }
        break;
    }
    case MapPropertyImageFile:
        // The path is expanded against the project before the test, as the stored name may be
        // relative. Without a project it cannot be resolved and is refused too.
        if (!p || !QFileInfo(p->expandFilename(record->fileName, true)).isFile()) {
            FhAsker::warning(warning, tr("The file you entered does not exist!"));
            if (p)
                m_file->setFile(p->expandFilename(map->floorplanFileName(), true));
            return;
        }
        break;
    case MapPropertyProvider:
        // The provider change goes through all the same, since the token field appears once Mapbox
        // is the provider.
        if (record->mapProvider == ProviderMapbox && map->mapKey().isEmpty())
            FhAsker::warning(warning, tr("Mapbox maps require an access token!"));
        break;
    case MapPropertyUrlTemplate:
        // Each of the three placeholders must occur somewhere in the text; their order is free. A
        // template with {z} and {x} but no {y} is refused at the third turn of the loop.
        for (const char *placeholder : {"{z}", "{x}", "{y}"}) {
            if (!record->urlTemplate.contains(QLatin1String(placeholder))) {
                FhAsker::warning(warning, tr(TemplateRefused));
                m_urlTemplate->setEditText(storedUrlTemplate(map));
                return;
            }
        }
        break;
    case MapPropertyKey:
        if (mapProviderOf(*map) == ProviderMapbox && record->mapKey.isEmpty())
            FhAsker::warning(warning, tr("Mapbox maps require an access token!"));
        break;
    default: break;
    }

    // The record passes to send here. The template is remembered after that, and only if it was
    // sent, because rememberUrlTemplate reads it back from the map.
    if (send(record.release(), code, text) && code == MapPropertyUrlTemplate)
        rememberUrlTemplate();
}

// Adds the map's stored template to the end of the history in the settings. One already listed
// keeps its place.
void MapPropertiesWidget::rememberUrlTemplate()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap.data();
    if (!map)
        return;
    QStringList history = templateHistory();
    const QString current = storedUrlTemplate(map);
    if (history.contains(current))
        return;
    history.append(current);
    // The oldest entries are at the front: with ten stored, an eleventh pushes the first one out.
    // The loop also shortens a list that was longer to begin with.
    while (history.size() > TemplateHistoryLength)
        history.removeFirst();
    FhSettings::setValue(FhSettingKeys::general::maptiletemplate, history);
}

// This and the next two slots just pass a button press on as a signal. connectSignals ties those
// signals to the relay, so the page does not need to know who carries out the mode.
void MapPropertiesWidget::slotMeasureMode()
{
    emit mapMeasureMode();
}

void MapPropertiesWidget::slotGeolocateMode()
{
    emit mapGeolocateMode();
}

void MapPropertiesWidget::slotMapLimitsMode()
{
    emit mapLimitsMode();
}

void MapPropertiesWidget::slotClearMapLimits()
{
    if (!m_activeMap)
        return;
    auto *record = new FhMap;
    // The text that four empty boxes would give. The boxes are not touched here; they follow when
    // the page is refilled from the map.
    record->limits = QStringLiteral("|||");
    send(record, MapPropertyLimits, tr("Clear Map Limits"));
}

void MapPropertiesWidget::slotEvaluateLatitude()
{
    // An empty field is a valid entry that removes the latitude, so it skips the parser, which
    // would have no number to find.
    if (m_latitude->text().isEmpty()) {
        slotPropertyEdited();
        return;
    }
    bool ok = false;
    const double value = parseLatitude(m_latitude->text(), &ok);
    // Text that cannot be read as a latitude stays in the field for correction and is not sent.
    if (!ok)
        return;
    // Rewritten in one form before it is compared and stored as text: 48.2 becomes "48.20000000",
    // with a point as the decimal sign in any locale.
    m_latitude->setText(QString::number(value, 'f', 8));
    slotPropertyEdited();
}

// The counterpart of slotEvaluateLatitude, with the same handling of empty and unreadable text but
// the parser for longitudes.
void MapPropertiesWidget::slotEvaluateLongitude()
{
    if (m_longitude->text().isEmpty()) {
        slotPropertyEdited();
        return;
    }
    bool ok = false;
    const double value = parseLongitude(m_longitude->text(), &ok);
    if (!ok)
        return;
    m_longitude->setText(QString::number(value, 'f', 8));
    slotPropertyEdited();
}

void MapPropertiesWidget::slotEmitCopyGeoref()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->mapEdits().slotCopyFloorplanGeoref(m_activeMap.data(), false);
}

// Removing, renaming or colouring a tag concerns the whole project, so these three slots use the
// node list edits. Which tags this map carries is an edit of the map and goes through
// slotPropertyEdited.
void MapPropertiesWidget::slotEmitTagRemovedFromProject(QString tag)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotRemoveTagFromProject(tag);
}

void MapPropertiesWidget::slotEmitTagRenamed(QString oldName, QString newName)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotRenameTag(oldName, newName);
}

void MapPropertiesWidget::slotEmitTagColorAssigned(QString tag, QString color)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->nodeListEdits().slotAssignTagColor(tag, color);
}

// Set for as long as a tag is being dragged; refresh returns early meanwhile, so the tags widget
// is not refilled under the drag.
void MapPropertiesWidget::slotDoNotUpdate(bool v)
{
    m_doNotUpdate = v;
}

void MapPropertiesWidget::slotOpenMapboxStudio()
{
    QDesktopServices::openUrl(
        QUrl(FhSettings::value(FhSettingKeys::general::mapboxstudiourl)));
}

void MapPropertiesWidget::slotOpenMapStyleTool()
{
    QDesktopServices::openUrl(
        QUrl(FhSettings::value(FhSettingKeys::general::googlemapstyletoolurl)));
}

void MapPropertiesWidget::slotPasteGoogleStyleCode()
{
    const QString code = QGuiApplication::clipboard()->text();
    // An empty clipboard, or one without text, leaves the present code alone.
    if (code.isEmpty())
        return;
    m_customStyle->setPlainText(code);
    // The text was set by the program and not typed, so the edit slot is called directly to store
    // it at once.
    slotPropertyEdited();
}

// Switches the map between one layer and several. On the first switch to several, the single
// layer's settings become the first layer, so the map does not start out empty. Existing layers
// are not removed on the way back, and then no new one is added at the next switch.
void MapPropertiesWidget::slotMultiLayersToggled()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap.data();
    const QSharedPointer<FhPanoProjectController> c = controller();
    // refresh sets the radio buttons too, and the flag keeps that from being taken for a user's
    // switch.
    if (m_noFeedback || !map || !c)
        return;
    const bool multi = m_multiLayer->isChecked();
    // The values are read before the first record is sent, since carrying it out may change the
    // map they come from.
    const int provider = mapProviderOf(*map);
    const int style = map->mapStyle();
    const bool seed = multi && map->mapLayers().isEmpty();
    const QString mapUrlTemplate = storedUrlTemplate(map);
    const int maxZoom = map->mapMaxZoom();
    const QString styleUrl = map->getString("styleurl", QString());

    // The macro joins the switch and the first layer into one undo step. There is no return before
    // its end, so it is closed on every path.
    c->slotBeginUndoMacro(tr("Modify Map Multi Layers"));
    auto *record = new FhMap;
    record->useMultiLayer = multi;
    send(record, 20, QString());
    if (seed) {
        FhMapLayer layer;
        bool add = true;
        if (provider == ProviderCustom) {
            layer.templateOrStyle = mapUrlTemplate;
            layer.maxZoom = maxZoom;
        } else if (provider == ProviderMapbox) {
            layer.templateOrStyle = styleUrl;
        } else if (isGoogle(provider)) {
            static const char *const names[4] = {"Map", "Terrain", "Satellite", "Hybrid"};
            static const char *const types[4] = {"roadmap", "terrain", "satellite", "hybrid"};
            // The stored style code is the index into both tables, with anything outside 0 to 3
            // taken as 0. Style 2 gives a layer named "Satellite" of type "satellite", style 0 one
            // named "Map" of type "roadmap".
            const int s = style >= 0 && style < 4 ? style : 0;
            layer.name = QLatin1String(names[s]);
            layer.templateOrStyle = QLatin1String(types[s]);
        } else {
            // A provider without layer tables, such as OpenStreetMap, gets no first layer.
            add = false;
        }
        if (add) {
            // A record of its own, because the one above was given away to send and must not be
            // used again.
            auto *layers = new FhMap;
            layers->layers.append(layer);
            send(layers, 21, QString());
        }
    }
    c->slotEndUndoMacro();
}

// Connects signal to signal, so a request passes through the relay without a slot in between.
void MapPropertiesWidget::connectSignals(PropertiesPanelSignals *relay)
{
    connect(this, &MapPropertiesWidget::mapMeasureMode, relay, &PropertiesPanelSignals::mapMeasureMode);
    connect(this, &MapPropertiesWidget::mapGeolocateMode, relay, &PropertiesPanelSignals::mapGeolocateMode);
    connect(this, &MapPropertiesWidget::mapLimitsMode, relay, &PropertiesPanelSignals::mapLimitsMode);
}
