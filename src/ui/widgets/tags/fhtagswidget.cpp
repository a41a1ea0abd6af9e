/*
 * Keeps a list of tags in step with a row of chips. A pick in the combo box passes through
 * tagSelected to tagAdded, which checks the tag, builds and connects its chip and sends
 * tagsChanged; tagRemoved is the way back. m_chips stays in the order of adding, while m_tags may
 * be sorted. Where new tags are not allowed, the combo box must already carry them as item data
 * when setTags runs, or tagAdded refuses them. setProject also comes first, since a chip gets the
 * project when it is built.
 */
#include "fhtagswidget.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhflowlayout.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

bool lessCaseInsensitive(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Whether an item of the combo box carries the tag as its data.
bool comboHasData(const QComboBox *combo, const QString &tag)
{
    for (int i = 0; i < combo->count(); ++i) {
        // An item without data also reads as an empty string, so isValid tells it apart from an
        // item that really carries one.
        if (combo->itemData(i, Qt::UserRole).toString() == tag && combo->itemData(i, Qt::UserRole).isValid())
            return true;
    }
    return false;
}

// Checked by hand because setDuplicatesEnabled(false) covers only text the user enters, not items
// added with addItem.
bool comboHasText(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            return true;
    }
    return false;
}

} // namespace

// --------------------------------------------------------------- FhTagsWidget

FhTagsWidget::FhTagsWidget(bool allowNewTags, bool hasContextMenu, bool draggable, bool invertible, QWidget *parent)
    : QWidget(parent)
    , m_allowNewTags(allowNewTags)
    , m_hasContextMenu(hasContextMenu)
    , m_draggable(draggable)
    , m_invertible(invertible)
{
    m_layout = new FhFlowLayout(this, 0, 5, 5);
    m_container = new QWidget(this);
    auto *row = new QHBoxLayout(m_container);
    row->setContentsMargins(0, 0, 0, 0);
    m_combo = new FhTagsCombobox(m_container);
    m_combo->allowNewTags = allowNewTags;
    m_combo->setEditable(true);
    m_combo->setDuplicatesEnabled(false);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setMaximumWidth(250);
    row->addWidget(m_combo);
    m_layout->addWidget(m_container);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    connect(m_combo, &FhTagsCombobox::tagAdded, this, &FhTagsWidget::tagAdded);
    connect(m_combo, &QComboBox::textActivated, this, &FhTagsWidget::tagSelected);
}

FhTagsWidget::~FhTagsWidget() = default;

void FhTagsWidget::setProject(const QSharedPointer<HlvPanoramaProject> &project)
{
    m_project = project;
}

void FhTagsWidget::insertChip(FhTagLabel *chip)
{
    // The layout appends at its end, so the container is taken out and put back behind the new
    // chip.
    m_layout->removeWidget(m_container);
    m_layout->addWidget(chip);
    m_layout->addWidget(m_container);
}

void FhTagsWidget::deleteChip(FhTagLabel *chip)
{
    m_layout->removeWidget(chip);
    m_chips.removeOne(chip);
    delete chip;
}

void FhTagsWidget::removeAllChips()
{
    while (!m_chips.isEmpty())
        deleteChip(m_chips.first());
}

void FhTagsWidget::tagAdded(QString tag)
{
    if (tag.isEmpty() || m_tags.contains(tag))
        return;
    const bool offered = comboHasData(m_combo, tag);
    if (!m_allowNewTags && !offered)
        return;
    // Stored as item data too, so the new tag can be picked again after its chip is removed.
    if (!offered)
        m_combo->addItem(tag, tag);
    const FhTagLabel::TagType type =
        autoTagNames().contains(tag) ? FhTagLabel::TagTypeAutoTag : FhTagLabel::TagTypeTag;
    auto *chip = new FhTagLabel(tag, type, m_hasContextMenu, m_draggable, m_invertible, false, this);
    chip->setProject(m_project.toStrongRef());
    chip->setReadOnly(m_readOnly);
    chip->updateSize();
    chip->update();
    connect(chip, &FhTagLabel::tagRemoved, this, &FhTagsWidget::tagRemoved);
    connect(chip, &FhTagLabel::tagRemovedFromProject, this, &FhTagsWidget::emitTagRemovedFromProject);
    connect(chip, &FhTagLabel::tagRenamed, this, &FhTagsWidget::emitTagRenamed);
    connect(chip, &FhTagLabel::tagInverted, this, &FhTagsWidget::tagInverted);
    connect(chip, &FhTagLabel::tagColorAssigned, this, &FhTagsWidget::emitTagColorAssigned);
    connect(chip, &FhTagLabel::tagSymbolAssigned, this, &FhTagsWidget::emitTagSymbolAssigned);
    connect(chip, &FhTagLabel::dragInProgress, this, &FhTagsWidget::emitDragInProgress);
    m_chips.append(chip);
    m_tags.append(tag);
    insertChip(chip);
    if (sorted) {
        std::sort(m_tags.begin(), m_tags.end(), lessCaseInsensitive);
        // Chips come before the container, so a tag's list index is also the layout index its chip
        // needs. Adding 'lake' to Alps and Sea puts the chip at 2; sorting gives index 1, so it
        // moves from 2 to 1. A tag that sorts last is already in place.
        const int index = int(m_tags.indexOf(tag));
        const int at = m_layout->indexOf(chip);
        if (index < m_tags.size() - 1 && index != at)
            m_layout->moveItem(at, index);
    }
    updateGeometry();
    emit tagsChanged(m_tags);
}

void FhTagsWidget::tagRemoved(QString tag)
{
    for (FhTagLabel *chip : std::as_const(m_chips)) {
        const bool plainMatch = chip->tagType() == FhTagLabel::TagTypeTag && chip->text() == tag;
        const bool autoMatch = chip->tagType() == FhTagLabel::TagTypeAutoTag && chip->autoTagKey() == tag;
        if (plainMatch || autoMatch) {
            deleteChip(chip);
            m_tags.removeOne(tag);
            emit tagsChanged(m_tags);
            updateGeometry();
            // deleteChip has changed the list this loop walks, so the loop must end here.
            return;
        }
    }
}

void FhTagsWidget::tagSelected(QString text)
{
    const int index = m_combo->currentIndex();
    // Items from setAvailableTags have no data; the text becomes their data on the first pick,
    // because tagAdded looks a tag up by data.
    if (index >= 0 && !m_combo->itemData(index, Qt::UserRole).isValid())
        m_combo->setItemData(index, text, Qt::UserRole);
    if (m_combo->lineEdit())
        m_combo->lineEdit()->clear();
    // An automatic tag's item shows its name but holds its key as data, and tagAdded needs the
    // key.
    tagAdded(index >= 0 ? m_combo->itemData(index, Qt::UserRole).toString() : text);
}

void FhTagsWidget::emitTagRenamed(QString oldName, QString newName)
{
    static const QRegularExpression invalid(QStringLiteral("[^a-zA-Z0-9_\\d\\s]"));
    QString cleaned = newName;
    // 'Sea view-2' loses the hyphen here and the space in the next step and becomes 'Seaview2'. If
    // nothing is left, the rename is dropped without a message.
    cleaned.remove(invalid);
    cleaned.remove(QLatin1Char(' '));
    if (cleaned.isEmpty())
        return;
    if (m_tags.contains(cleaned)) {
        FhAsker::warning(tr("Warning"), tr("The tag name '%1' is already used!").arg(cleaned));
        return;
    }
    if (auto *chip = qobject_cast<FhTagLabel *>(sender())) {
        chip->setText(cleaned);
        chip->updateSize();
        chip->update();
    }
    const int index = int(m_tags.indexOf(oldName));
    // Replaced in place: the tag keeps its position even when sorted is set, and tagsChanged is
    // not sent.
    if (index >= 0)
        m_tags[index] = cleaned;
    emit tagRenamed(oldName, cleaned);
}

void FhTagsWidget::emitTagRemovedFromProject(QString tag)
{
    emit tagRemovedFromProject(tag);
}

void FhTagsWidget::emitTagColorAssigned(QString tag, QString color)
{
    emit tagColorAssigned(tag, color);
}

void FhTagsWidget::emitTagSymbolAssigned(QString tag, QString symbol, QString color)
{
    emit tagSymbolAssigned(tag, symbol, color);
}

void FhTagsWidget::emitDragInProgress(bool v)
{
    emit dragInProgress(v);
}

// Does nothing here. tagAdded connects each chip to this virtual slot, so an override receives the
// signal without connecting chips itself.
void FhTagsWidget::tagInverted(FhTagLabel::TagType, QString)
{
}

void FhTagsWidget::setTags(const QStringList &tags)
{
    // Equal lists in the same order keep their chips and send no signal, so writing back a list
    // received from tagsChanged starts no loop.
    if (tags == m_tags) {
        update();
        return;
    }
    removeAllChips();
    m_tags.clear();
    // tagAdded signals after each tag it accepts, with the list so far: three new tags send three
    // signals.
    for (const QString &tag : tags)
        tagAdded(tag);
    if (m_combo->lineEdit())
        m_combo->lineEdit()->clear();
}

void FhTagsWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (FhTagLabel *chip : std::as_const(m_chips)) {
        chip->setReadOnly(readOnly);
        chip->updateSize();
        chip->update();
    }
    m_combo->setVisible(!readOnly);
    update();
}

QString FhTagsWidget::tagsText() const
{
    return m_tags.join(QLatin1Char('|'));
}

void FhTagsWidget::setAvailableTags(const QStringList &tags)
{
    QStringList list = tags;
    std::sort(list.begin(), list.end(), lessCaseInsensitive);
    m_combo->clear();
    for (const QString &tag : std::as_const(list)) {
        if (!comboHasText(m_combo, tag))
            m_combo->addItem(tag);
    }
    // The first item added to an empty combo box becomes current; -1 undoes this, so no tag looks
    // picked.
    m_combo->setCurrentIndex(-1);
}

void fillTagItems(FhTagsWidget *widget, const QSharedPointer<HlvPanoramaProject> &project, bool withAutoTags)
{
    if (!widget)
        return;
    QStringList list;
    auto append = [&list](const QString &tag) {
        if (!tag.isEmpty() && !list.contains(tag))
            list.append(tag);
    };
    // Without a project the list stays empty, so plain tag chips are dropped and the combo box
    // ends up empty.
    if (project) {
        for (const QString &tag : project->allTags())
            append(tag);
        FhPanoramaNodeSPtr master = project->masterNode();
        if (master && master->config() && master->config()->floorplans()) {
            for (HlvConfigPanoramaFloorplanItem *item : master->config()->floorplans()->floorplans()) {
                for (const QString &tag : item->floorplanTags().split(QLatin1Char('|')))
                    append(tag);
            }
        }
    }
    std::sort(list.begin(), list.end(), lessCaseInsensitive);
    // A copy, because tagRemoved changes the widget's own chip list during the loop.
    const QList<FhTagLabel *> chips = widget->chips();
    for (FhTagLabel *chip : chips) {
        if (!list.contains(chip->text()))
            widget->tagRemoved(chip->text());
    }
    FhTagsCombobox *combo = widget->comboBox();
    combo->clear();
    for (const QString &tag : std::as_const(list)) {
        if (!comboHasText(combo, tag))
            combo->addItem(tag, tag);
    }
    if (withAutoTags && project) {
        const QStringList autoTags = project->unmutedAutoTags();
        if (!autoTags.isEmpty()) {
            combo->insertSeparator(combo->count());
            for (const QString &key : autoTags) {
                // The item shows the name and carries the key. A name that equals a plain tag's
                // text is left out, so the plain tag stays.
                const QString name = autoTagNames().value(key);
                if (!comboHasText(combo, name))
                    combo->addItem(name, key);
            }
        }
    }
    if (combo->lineEdit())
        combo->lineEdit()->clear();
}

