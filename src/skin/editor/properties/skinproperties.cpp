/*
 * Builds the properties panel as a column of collapsible headers, one per row of a table, and
 * hands each content widget to a section object that fills it. When the selection changes,
 * slotUpdateProperties reduces it to a bit mask of what the elements have in common; the mask
 * decides which headers show, and fillWidgets then passes the elements on to the sections. Edits
 * travel the other way, through sendElement and the undo macro slots to the controller. While the
 * panel writes values into its controls, m_filling is set and editTarget returns nothing, so
 * showing a value is not mistaken for editing it. Controller and model are held weakly, and the
 * methods here check that they still exist before using them.
 */
#include "skinproperties.h"

#include "fhapplicationservices.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "skineditorhost.h"
#include "skinlogicresources.h"
#include "skinpropertiesaccessibility.h"
#include "skinpropertiesactions.h"
#include "skinpropertiesadvanced.h"
#include "skinpropertiesappearance.h"
#include "skinpropertiesassets.h"
#include "skinpropertiesheaders.h"
#include "skinpropertiescontrols.h"
#include "skinpropertiesimage.h"
#include "skinpropertieslogic.h"
#include "skinpropertiesnotes.h"
#include "skinpropertiesposition.h"
#include "skinpropertiessection.h"
#include "skinpropertiesskin.h"
#include "skinpropertiessound.h"
#include "skinpropertiessvg.h"
#include "skinpropertiestable.h"
#include "skinpropertiestext.h"
#include "skinpropertiesvariables.h"
#include "skinvocabulary.h"

#include <QDialog>
#include <QDialogButtonBox>
#include "fhfiledialogs.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One row per section, looked up by section number. The rows must therefore stand in the order of
// the section enum: a row out of place would give a section the title, layout and stored open
// state of another.
struct SectionInfo {
    const char *title;
    const char *key;
    bool grid;
    // Locks the content widget to the size its grid asks for, so it does not stretch with the
    // panel. Like wideLabel, it is read only when grid is true.
    bool fixed;
    // Keeps the first column at least 80 pixels wide, so that the fields of different sections
    // start at about the same place.
    bool wideLabel;
};

// Display order; the open-state keys are a settings contract.
const SectionInfo sectionInfo[SkinProperties::SectionCount] = {
    {QT_TRANSLATE_NOOP("SkinProperties", "Skin Settings"), "canvaspropertiesopen", true, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Margins"), "marginspropertiesopen", true, true, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Variables"), "variablespropertiesopen", false, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "External Files"), "externalfilespropertiesopen", false, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Skin Notes"), "skinnotesopen", false, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Position"), "generalpositionpropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Appearance"), "generalappearancepropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Rectangle"), "rectanglepropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Scroll Area"), "scrollareapropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Text"), "textpropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Image"), "imagepropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Node Image"), "nodeimagepropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "SVG Image"), "svgpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Lottie Animation"), "lottiepropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "PDF Document"), "pdfpropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "External Image"), "externalpropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Hotspot Template"), "hotspotpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Node Marker"), "markerpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Cloner"), "clonerpropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Timer"), "timerpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Map"), "mappropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Video"), "videopropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Seekbar"), "seekbarpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Code Element Custom Properties"), "codecustompropertiesopen", true, false,
     true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Code Element"), "codepropertiesopen", true, false, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Accessibility"), "accessibilitypropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Advanced"), "advancedpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Sound"), "soundpropertiesopen", true, true, true},
    {QT_TRANSLATE_NOOP("SkinProperties", "Actions"), "actionspropertiesopen", false, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Modifiers"), "modifierpropertiesopen", false, false, false},
    {QT_TRANSLATE_NOOP("SkinProperties", "Notes"), "notespropertiesopen", false, false, false},
};

bool has(quint64 mask, int bit)
{
    // The bit must lie in 0 to 63, as a wider shift of a 64-bit value is undefined. For a mask of
    // 1 << 18, bit 18 gives true and bit 17 false.
    return (mask >> bit) & 1u;
}

} // namespace

// Outside the anonymous namespace: the macro declares the resource's
// registration function, which lives at global scope.
static void registerResources()
{
    Q_INIT_RESOURCE(skinproperties);
}

FhSettingKey<bool> SkinProperties::sectionKey(int section)
{
    // A number outside the table gets a default-made key instead of a read past the array.
    if (section < 0 || section >= SectionCount)
        return {};
    return FhSettingKeys::skineditor::section(QLatin1String(sectionInfo[section].key));
}

// The order of the steps matters: headers and contents first, then the helpers, then the sections
// that use both, then the signal wiring, and last the stored open states.
SkinProperties::SkinProperties(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> model,
                               QWidget *window, QScrollArea *scrollArea)
    : QWidget(window), m_controller(controller), m_model(model), m_window(window)
{
    Q_UNUSED(scrollArea)
    static const bool resources = (registerResources(), initSkinLogicResources(), true);
    Q_UNUSED(resources)
    m_lastPath = FhSettings::value(FhSettingKeys::general::lastpath);

    auto *box = new QVBoxLayout;
    for (int i = 0; i < SectionCount; ++i) {
        const SectionInfo &info = sectionInfo[i];
        auto *content = new QWidget(this);
        if (i == SectionActions || i == SectionModifiers || i == SectionNotes) {
            auto *v = new QVBoxLayout(content);
            v->setContentsMargins(2, 2, 2, 2);
        } else if (info.grid) {
            auto *g = new QGridLayout(content);
            if (info.fixed)
                g->setSizeConstraint(QLayout::SetFixedSize);
            if (info.wideLabel)
                g->setColumnMinimumWidth(0, 80);
            // The other columns have no stretch, so this one takes the spare width; the cloner
            // does the same with its fourth column.
            if (i == SectionText)
                g->setColumnStretch(1, 10);
            if (i == SectionCloner)
                g->setColumnStretch(3, 10);
        } else {
            new QVBoxLayout(content);
        }
        auto *header = new FhCollapseHeader(tr(info.title), content, this);
        box->addWidget(header);
        box->addWidget(content);
        // Both lists are indexed by section number everywhere else, so each pass must append
        // exactly one entry to each.
        m_headers << header;
        m_contents << content;
    }
    box->addStretch(1);

    // Made before the sections, which receive this panel in their constructors: createLogicButton,
    // logicLabelCell and setAssetButton go straight to these two helpers without a null check.
    m_logic = new SkinPropertiesLogic(this);
    m_assets = new SkinPropertiesAssets(m_controller, m_model, this);
    // Made in the order Tab has always walked their controls (a widget joins
    // the focus chain when it is made); filled in the order below.
    m_skin = new SkinPropertiesSkin(this, m_contents[SectionSkinSettings]);
    m_sound = new SkinPropertiesSound(this, m_contents[SectionSound]);
    // The initializers of a braced list run from left to right, so the order written here is also
    // the order in which the controls join the focus chain. Function arguments would not give that
    // guarantee.
    const QList<SkinPropertiesSection *> shared{
        new SkinPropertiesPosition(this, m_contents[SectionPosition]),
        new SkinPropertiesAppearance(this, m_contents[SectionAppearance]),
        new SkinPropertiesAccessibility(this, m_contents[SectionAccessibility]),
        new SkinPropertiesAdvanced(this, m_contents[SectionAdvanced])};
    const QList<SkinPropertiesSection *> kinds = SkinPropertiesTable::makeKindSections(this);
    m_actions = new SkinPropertiesActions(this, m_contents[SectionActions]);
    m_variables = new SkinPropertiesVariables(this, m_contents[SectionVariables]);
    // The order of m_sections is the order of filling and also the order in which sections are
    // asked about a picked graphic. It differs from the order of creation: the sound section, for
    // instance, is made before the position section but its header stands far below it.
    m_sections << m_skin << m_sound << m_actions << m_variables;
    // The sections every element shows, filled before those of its class.
    m_sections << shared << kinds;

    for (FhWarningIcon *icon : std::as_const(m_logic->logicWarnings)) {
        icon->setWarning(tr("This logic block contains invalid variables."), QString());
        icon->hide();
    }

    // Appended after all others, so the notes are filled last as well as reached last by Tab.
    m_sections << new SkinPropertiesNotes(this, m_contents[SectionNotes]);

    setLayout(box);

    // Initial visibility: the skin sections show, the element ones wait for
    // a selection; Position, Sound, Actions and Modifiers open when shown.
    for (int i = 0; i < SectionCount; ++i) {
        FhCollapseHeader *h = m_headers[i];
        switch (i) {
        case SectionSkinSettings:
        case SectionMargins:
            h->setExpanded(true, true);
            h->setVisible(true);
            break;
        // Hidden only for now; the end of the constructor shows these three again, once their open
        // state has been settled.
        case SectionVariables:
        case SectionExternalFiles:
        case SectionSkinNotes:
            h->setExpanded(false, true);
            h->setVisible(false);
            break;
        case SectionPosition:
        case SectionSound:
        case SectionActions:
        case SectionModifiers:
            h->setExpanded(true, false);
            h->setVisible(false);
            break;
        default:
            h->setExpanded(false, true);
            h->setVisible(false);
            break;
        }
    }
    // Every header but the sound's takes part in solo mode, opening all and stepping.
    QList<FhCollapseHeader *> stepped;
    for (int i = 0; i < SectionCount; ++i) {
        if (i != SectionSound)
            stepped << m_headers[i];
    }
    m_open = new SkinPropertiesHeaders(this, stepped);
    // A change of solo mode leaves the panel as signalToggleSoloMode, and the headers listen to
    // that same signal below. Headers and outside listeners thus learn of it from one source.
    connect(m_open, &SkinPropertiesHeaders::soloModeChanged, this, &SkinProperties::signalToggleSoloMode);
    for (FhCollapseHeader *header : std::as_const(stepped)) {
        // The signal carries only the new state, so the lambda adds which header it came from.
        connect(header, &FhCollapseHeader::toggled, m_open,
                [this, header](bool open) { m_open->headerToggled(header, open); });
        connect(header, &FhCollapseHeader::toggleSoloMode, m_open, &SkinPropertiesHeaders::takeSoloMode);
        connect(header, &FhCollapseHeader::toggleAllOpen, m_open, &SkinPropertiesHeaders::toggleAllOpen);
        connect(this, &SkinProperties::signalToggleSoloMode, header, &FhCollapseHeader::setSoloMode);
    }

    // Stored states replace the defaults set by the switch above, the sound's included. With the
    // setting off the defaults stay, though saveOpenStates still writes the states when the panel
    // goes.
    if (FhSettings::value(FhSettingKeys::skineditor::rememberpropertiesopen)) {
        for (int i = 0; i < SectionCount; ++i)
            m_headers[i]->setExpanded(FhSettings::value(sectionKey(i)), false);
    }
    m_headers[SectionExternalFiles]->setVisible(true);
    m_headers[SectionVariables]->setVisible(true);
    m_headers[SectionSkinNotes]->setVisible(true);
}

SkinProperties::~SkinProperties()
{
    // The headers are child widgets, which the base class deletes only after this body has run, so
    // their state can still be read here.
    saveOpenStates();
}

void SkinProperties::saveOpenStates() const
{
    for (int i = 0; i < SectionCount; ++i)
        FhSettings::setValue(sectionKey(i), m_headers[i]->isExpanded());
}

void SkinProperties::setSoloMode(bool v)
{
    m_open->setSoloMode(v);
}

bool SkinProperties::inSoloMode() const
{
    return m_open->soloMode();
}

void SkinProperties::openPropertiesHeader(FhCollapseHeader *header)
{
    m_open->open(header);
}

void SkinProperties::slotShowPrevNextPane(bool next)
{
    m_open->showPrevNext(next);
}

void SkinProperties::showOnlySection(bool actions)
{
    m_open->showOnly(m_headers[actions ? SectionActions : SectionModifiers]);
}

void SkinProperties::setSoundStarter(SoundStarter starter)
{
    // Set on the class and not through m_sound, so the starter does not belong to this one panel.
    SkinPropertiesSound::setSoundStarter(std::move(starter));
}

QString SkinProperties::soundPreviewFile() const
{
    return m_sound->soundPreviewFile();
}

QMediaPlayer *SkinProperties::soundPlayer() const
{
    return m_sound->soundPlayer();
}

QList<SkinElementActionSPtr> SkinProperties::selectedActions() const
{
    // The skin and sound sections are made before m_actions, so a null pointer is answered with an
    // empty list. The two getters below do the same.
    return m_actions ? m_actions->selectedActions() : QList<SkinElementActionSPtr>();
}

QList<SkinElementModifierSPtr> SkinProperties::selectedModifiers() const
{
    return m_actions ? m_actions->selectedModifiers() : QList<SkinElementModifierSPtr>();
}

QList<SkinVariable *> SkinProperties::selectedVariables() const
{
    return m_variables ? m_variables->selectedVariables() : QList<SkinVariable *>();
}

QPushButton *SkinProperties::createLogicButton()
{
    return m_logic->createButton();
}

QWidget *SkinProperties::logicLabelCell(QWidget *label, int code)
{
    return m_logic->labelCell(label, code);
}

void SkinProperties::openTextEdit()
{
    if (auto *text = section<SkinPropertiesText>())
        text->openTextEdit();
}


// ---- linked files ----

void SkinProperties::setAssetButton(int slot, QPushButton *button)
{
    m_assets->setButton(slot, button);
}

void SkinProperties::fillRefreshButtons(const QList<SkinElementSPtr> &elements)
{
    m_assets->fillButtons(elements);
}

void SkinProperties::slotRefreshAssets()
{
    // A refresh button reloads its own slot, the window's command all.
    m_assets->refresh(sender());
}

void SkinProperties::slotRemoveAssetsLinks(QWidget *sender)
{
    m_assets->removeLinks(sender);
}

void SkinProperties::showContextMenuRefreshButtons(QPoint pos)
{
    // The button is taken from sender(), so this works only as the target of a button's signal;
    // with any other sender the cast gives null.
    m_assets->showMenu(qobject_cast<QPushButton *>(sender()), pos, this);
}

// ---- file dialogs and the components toolbox ----

QString SkinProperties::chooseOpenFile(const QString &title, const QString &filter)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.caption = title;
    request.startPath = m_lastPath;
    request.filter = filter;
    request.nativeDialog = FhSettings::value(FhSettingKeys::general::nativedialogs);
    // The answer may hold several paths separated by line breaks, and only the first is wanted:
    // "a.png\nb.png" gives "a.png". An empty answer stays empty.
    return askFileName(request).section(QLatin1Char('\n'), 0, 0);
}

void SkinProperties::setImageFromFilename(QString fn, bool svg, QWidget *senderButton)
{
    if (svg) {
        if (auto *drawing = section<SkinPropertiesSvg>())
            drawing->setImageFromFilename(fn, senderButton);
    } else if (auto *image = section<SkinPropertiesImage>()) {
        image->setImageFromFilename(fn, senderButton);
    }
}

void SkinProperties::pickFromToolbox(QPushButton *button, int kind)
{
    // Remembered because the answer arrives later, in compToolboxGraphicPicked, which has only the
    // file names. It is stored ahead of the check, so a null button also cancels an earlier
    // request.
    pickRequester = button;
    if (!pickRequester || !m_window)
        return;
    // The window opens the toolbox; it lives a layer above the panel.
    if (auto *host = dynamic_cast<SkinEditorHost *>(m_window))
        host->widgetsToolboxPickGraphic(kind);
}

void SkinProperties::compToolboxGraphicPicked(QStringList filenames)
{
    if (!pickRequester || filenames.isEmpty())
        return;
    // Sections are asked in turn until one returns true, so each must accept only a button of its
    // own. The requester stays set, and a further pick goes to the same button.
    for (SkinPropertiesSection *section : std::as_const(m_sections)) {
        if (section->toolboxGraphicPicked(pickRequester, filenames))
            return;
    }
}

// ---- the undo wiring the sections share ----

void SkinProperties::sendElement(const SkinElementSPtr &carrier, PropertiesElements id)
{
    // With the controller gone the edit is dropped silently. The carrier holds the new value, and
    // the id says which property of it is meant.
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifySelectedElements(carrier, id);
}

SkinElementSPtr SkinProperties::editTarget(int kind) const
{
    // The gate for edits. A control changed by fillWidgets raises its signals just as one changed
    // by the user does; returning nothing here lets the handler stop before it sends the value
    // back as an undoable edit.
    if (m_filling || !m_controller.toStrongRef())
        return {};
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return {};
    SkinElementSPtr active = model->activeElement();
    // The kind is compared so that a caller can treat the result as the element class it edits. A
    // section left over from an earlier selection gets nothing instead of an element of another
    // class.
    if (!active || active->kind() != kind)
        return {};
    return active;
}

void SkinProperties::slotBeginUndoMacro(QString text)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotBeginUndoMacro(text);
}

void SkinProperties::slotEndUndoMacro()
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotEndUndoMacro();
}

// The click handler keeps the bare field pointer, so the field must live as long as the button can
// be clicked. The last argument must match the signal the field's handler listens to:
// editingFinished when true, textEdited when false.
QPushButton *SkinProperties::createValueEditorButton(QLineEdit *field, const QString &label, bool finished)
{
    auto *b = SkinPropertiesControls::plainButton(QString(), this);
    b->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
    connect(b, &QPushButton::clicked, this,
            [this, field, label, finished] { openValueEditor(field, label, finished); });
    return b;
}

void SkinProperties::openValueEditor(QLineEdit *field, const QString &label, bool finished)
{
    // Lives on the stack and owns the widgets made below, so every way out of this method frees
    // them all. Cancel leaves the field untouched and sends nothing.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("valueEditor"));
    dialog.setWindowTitle(tr("Enter Value"));
    auto *v = new QVBoxLayout(&dialog);
    v->addWidget(new QLabel(label, &dialog));
    auto *edit = new QPlainTextEdit(field->text(), &dialog);
    edit->selectAll();
    v->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    v->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // QLineEdit::setText emits neither textEdited nor editingFinished, so without the emit below
    // the new value would be visible but its handler would not hear of it. The text is read back
    // from the field because the field may have cut it to its maximum length.
    field->setText(edit->toPlainText());
    // As if typed: the field sends the value the way it sends a typed one.
    if (finished)
        emit field->editingFinished();
    else
        emit field->textEdited(field->text());
}

void SkinProperties::fillUnitCombo(QComboBox *combo, bool withAuto)
{
    // Cleared first so that filling twice does not double the entries. The unit is the item's data
    // and not its index: CSS stands at index 2 but carries 4, so look units up by data.
    combo->clear();
    combo->addItem(QIcon(), tr("Pixels"), 0);
    combo->addItem(QIcon(), tr("Percent"), 1);
    combo->addItem(QIcon(), tr("CSS"), 4);
    if (withAuto)
        combo->addItem(QIcon(), tr("auto"), 5);
}

// ---- showing the selection ----

quint64 SkinProperties::sectionMask(const SkinElementSPtr &element)
{
    // No element gives 0, the same mask that stands for the skin itself.
    return element ? SkinPropertiesTable::sectionMask(element->kind()) : 0;
}

// Actions, Modifiers and Notes are missing here on purpose of the mask's meaning: they depend on
// how many elements are selected, which a mask cannot tell, and slotUpdateProperties sets them.
void SkinProperties::applyMask(quint64 mask)
{
    auto show = [this](int section, bool on) { m_headers[section]->setVisible(on); };
    // One bit of a group is enough to show its header. A mask with only bits 3 and 7 shows
    // Appearance, Accessibility and Advanced and hides the other headers handled here.
    show(SectionPosition, has(mask, 0) || has(mask, 1) || has(mask, 2));
    show(SectionAppearance, has(mask, 3) || has(mask, 4) || has(mask, 5));
    show(SectionAccessibility, has(mask, 7));
    show(SectionAdvanced, has(mask, 7));
    show(SectionRectangle, has(mask, 8) || has(mask, 9) || has(mask, 21) || has(mask, 32));
    show(SectionText, has(mask, 10));
    show(SectionImage, has(mask, 11) || has(mask, 12) || has(mask, 13) || has(mask, 14));
    show(SectionExternalImage, has(mask, 15));
    show(SectionHotspotTemplate, has(mask, 16));
    show(SectionNodeMarker, has(mask, 17));
    show(SectionSound, has(mask, 18));
    show(SectionSvgImage, has(mask, 19));
    show(SectionScrollArea, has(mask, 20));
    show(SectionNodeImage, has(mask, 23));
    show(SectionCloner, has(mask, 24));
    show(SectionTimer, has(mask, 25));
    show(SectionMap, has(mask, 26));
    show(SectionVideo, has(mask, 27));
    show(SectionSeekbar, has(mask, 28));
    show(SectionPdf, has(mask, 30));
    show(SectionLottie, has(mask, 31));
    show(SectionCode, has(mask, 33));
    show(SectionCodeCustomProperties, has(mask, 33));
    // Each section gets the whole mask too, since several bits can share one header and the header
    // alone does not tell which of them are set.
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->applyMask(mask);
    const bool skin = mask == 0;
    for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
        show(s, skin);
}

void SkinProperties::slotUpdateProperties()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    m_filling = true;

    const QList<SkinElementSPtr> selection = model->selectedElements;
    quint64 mask = 0;
    if (!selection.isEmpty()) {
        // Starting from all ones, each AND keeps only what every element so far supports: binary
        // 1011 and 0110 leave 0010. Starting from 0 would leave nothing.
        mask = ~quint64(0);
        for (const SkinElementSPtr &e : selection)
            mask &= sectionMask(e);
    } else if (model->selectedSound && !model->containerOpened) {
        // The bit that applyMask reads for the Sound header. An opened container goes before a
        // selected sound, as it does in fillWidgets.
        mask = quint64(1) << 18;
    }

    // Actions and Modifiers need exactly one owner, a single element or the opened container.
    // Notes show for any number of selected elements but not for a container.
    const bool one = selection.size() == 1;
    const bool container = selection.isEmpty() && model->containerOpened;
    m_headers[SectionActions]->setVisible(one || container);
    m_headers[SectionModifiers]->setVisible(one || container);
    m_headers[SectionNotes]->setVisible(!selection.isEmpty());

    // Going from one element to another with the same mask skips this, so the visibility is not
    // worked through again; the values are still filled below.
    if (mask != m_lastMask) {
        m_lastMask = mask;
        applyMask(mask);
    }
    // A selection whose mask is 0 shows no skin section either.
    if (mask == 0 && !selection.isEmpty()) {
        // Mask 0 means either nothing selected or elements with nothing in common, and the
        // comparison above cannot tell these apart. Going from one to the other skips applyMask,
        // so the skin sections are set here each time.
        for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
            m_headers[s]->setVisible(false);
    } else if (mask == 0) {
        for (int s : {SectionSkinSettings, SectionMargins, SectionVariables, SectionExternalFiles, SectionSkinNotes})
            m_headers[s]->setVisible(true);
    }

    m_logic->update(model);
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->refresh(model);
    adjustSize();
    fillWidgets();

    // Still before m_filling is cleared, so that editTarget goes on refusing edits while these
    // values are written.
    m_variables->updateProjectProperties(model);
    m_filling = false;
}

void SkinProperties::fillWidgets()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // Restored at the end instead of set to false: slotUpdateProperties calls this with the flag
    // already set and has more to write afterwards.
    const bool wasFilling = m_filling;
    m_filling = true;
    // The first match wins: selected elements, then the opened container, then the sound, and the
    // skin when none of these applies. The container is wrapped in a list of one and so takes the
    // same path as a selected element.
    if (!model->selectedElements.isEmpty()) {
        fillElements(model->selectedElements, model);
    } else if (model->containerOpened && model->openedContainer()) {
        fillElements({model->openedContainer()}, model);
    } else if (model->selectedSound) {
        m_sound->showSound(model->selectedSound);
    } else {
        m_skin->showSkin(model);
    }
    m_filling = wasFilling;
}

void SkinProperties::fillElements(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    // Sections whose header is hidden are called as well, so each must cope with elements it has
    // no fields for.
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->fill(elements, model);
}

void SkinProperties::slotSkinChanged()
{
    // Runs in the order of m_sections, the same as filling: skin, sound, actions, variables, the
    // shared sections, those of single kinds, notes.
    for (SkinPropertiesSection *section : std::as_const(m_sections))
        section->skinOpened();
}
