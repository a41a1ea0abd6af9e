/*
 * Feeds three inputs, of which one shows at a time, into the filter and mirrors its conditions as
 * chips. While the user types a text or distance, the filter gets a live value; on commit the live
 * value is dropped, a chip is made and the lasting condition is set. Tags take another path: the
 * base class keeps them in m_tags, and its tagsChanged signal hands the whole list to the filter.
 * Signals from the chips come back to slots here that remove or invert the matching condition. The
 * filter may vanish at any time, so m_filter is tested before use.
 */
#include "fhtagsfilterwidget.h"

#include "fhasker.h"
#include "fhwidgetresources.h"
#include "fhflowlayout.h"
#include "fhpanoramaprojectfilter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

const QString tagsIcon = QStringLiteral(":/images/filter_tags.png");
const QString textIcon = QStringLiteral(":/images/filter_text.png");
const QString distanceIcon = QStringLiteral(":/images/filter_distance.png");
constexpr int maximumTextLength = 30;

} // namespace

// --------------------------------------------------------- FhTagsFilterWidget

FhTagsFilterWidget::FhTagsFilterWidget(FhPanoramaProjectFilter *filter, QWidget *parent)
    : FhTagsWidget(false, false, false, true, parent)
    , m_filter(filter)
{
    initWidgetResources();
    m_typeButton = new QToolButton;
    m_typeButton->setToolTip(tr("Filter Type"));
    m_typeButton->setIcon(QIcon(tagsIcon));
    m_typeButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_typeButton);
    m_tagsAction = menu->addAction(QIcon(tagsIcon), tr("Tags"));
    m_textAction = menu->addAction(QIcon(textIcon), tr("Text"));
    m_distanceAction = menu->addAction(QIcon(distanceIcon), tr("Distance"));
    m_typeButton->setMenu(menu);
    m_textField = new QLineEdit;
    m_textField->hide();
    m_distanceField = new FhFilterDistanceSpinBox;
    m_distanceField->hide();
    // Relies on the base class having given m_container a QHBoxLayout. Both fields start hidden,
    // so the bar opens in tag mode.
    auto *row = qobject_cast<QHBoxLayout *>(m_container->layout());
    row->insertWidget(0, m_typeButton);
    row->addWidget(m_textField);
    row->addWidget(m_distanceField);

    for (QAction *action : {m_tagsAction, m_textAction, m_distanceAction})
        connect(action, &QAction::triggered, this, &FhTagsFilterWidget::filterTypeChanged);
    connect(m_textField, &QLineEdit::textEdited, this, &FhTagsFilterWidget::liveFilterTextChanged);
    connect(m_textField, &QLineEdit::editingFinished, this, &FhTagsFilterWidget::filterTextAdded);
    // One entry can reach filterDistanceSelected through both signals. The first run resets the
    // field to its minimum, so a second run finds nothing to take.
    connect(m_distanceField, &FhFilterDistanceSpinBox::distanceSelected, this,
            &FhTagsFilterWidget::filterDistanceSelected);
    connect(m_distanceField, &QDoubleSpinBox::editingFinished, this, &FhTagsFilterWidget::filterDistanceSelected);
    connect(m_distanceField, &QDoubleSpinBox::valueChanged, this, &FhTagsFilterWidget::liveFilterDistanceChanged);
    connect(m_distanceField->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
            &FhTagsFilterWidget::liveFilterDistanceChanged);
    connect(this, &FhTagsWidget::tagsChanged, this, &FhTagsFilterWidget::filterTagsChanged);
    if (m_filter)
        connect(m_filter, &FhPanoramaProjectFilter::filterCleared, this, &FhTagsFilterWidget::clearFilter);
}

// The text must have a decimal separator: "2.500" becomes "2.5" and "3.000" stops at "3.0", but
// "100" would shrink to "1". Both callers format with three decimals.
QString FhTagsFilterWidget::trimTrailingZeros(QString text)
{
    while (text.size() >= 2 && text.endsWith(QLatin1Char('0')) && text.at(text.size() - 2) != QLatin1Char('.')
           && text.at(text.size() - 2) != QLatin1Char(','))
        text.chop(1);
    return text;
}

void FhTagsFilterWidget::filterTypeChanged()
{
    // Works only as a slot of the three menu actions, as sender() tells them apart. Just the
    // visible input changes; chips already made stay.
    QObject *action = sender();
    const bool tags = action == m_tagsAction;
    const bool text = action == m_textAction;
    const bool distance = action == m_distanceAction;
    if (!tags && !text && !distance)
        return;
    m_typeButton->setIcon(QIcon(tags ? tagsIcon : text ? textIcon : distanceIcon));
    comboBox()->setVisible(tags);
    m_textField->setVisible(text);
    m_distanceField->setVisible(distance);
}

void FhTagsFilterWidget::filterTextAdded()
{
    QString text = m_textField->text();
    // Cleared before the warning below: if that takes the focus, editingFinished can fire again,
    // and the nested call then finds an empty text and returns.
    m_textField->clear();
    if (m_filter) {
        // Blocked so that dropping the live text is not announced by itself; addText below runs
        // with signals on.
        const QSignalBlocker quiet(m_filter);
        m_filter->setLiveText(QString());
    }
    if (text.isEmpty())
        return;
    if (text.size() == 1) {
        FhAsker::warning(tr("Warning"), tr("The filter text must be at least 2 characters long!"));
        return;
    }
    // Longer texts are cut, not refused. The cut comes before the duplicate test, so two texts
    // that share their first 30 characters count as the same.
    text = text.left(maximumTextLength);
    if (!m_filter || m_filter->texts().contains(text))
        return;
    auto *chip = new FhTagLabel(text, FhTagLabel::TagTypeText, true, false, true, false, this);
    connect(chip, &FhTagLabel::tagRemoved, this, &FhTagsFilterWidget::textRemoved);
    connect(chip, &FhTagLabel::textScopeChanged, this, &FhTagsFilterWidget::textScopeChanged);
    connect(chip, &FhTagLabel::tagInverted, this, &FhTagsFilterWidget::tagInverted);
    m_chips.append(chip);
    m_filter->addText(text);
    // UserData is also the scope a new chip starts with, so chip and filter agree from the
    // beginning.
    m_filter->setTextScope(text, FhPanoramaProjectFilter::UserData);
    insertChip(chip);
    updateGeometry();
}

void FhTagsFilterWidget::liveFilterTextChanged()
{
    if (!m_filter)
        return;
    const QString text = m_textField->text();
    // Uses the same lower limit as filterTextAdded: "a" gives an empty live text, "ab" is passed
    // on.
    m_filter->setLiveText(text.size() < 2 ? QString() : text);
}

// Returning the first match is enough, since filterDistanceSelected deletes the old distance chip
// before it adds another. Null when no distance is set.
FhTagLabel *FhTagsFilterWidget::distanceChip() const
{
    for (FhTagLabel *chip : m_chips) {
        if (chip->tagType() == FhTagLabel::TagTypeDistance)
            return chip;
    }
    return nullptr;
}

// The inverted flag belongs to the filter, not to the chip, so it would outlive a deleted distance
// chip and apply to the next one. The filter offers a toggle, hence the test first.
void FhTagsFilterWidget::clearDistanceInversion()
{
    if (m_filter && m_filter->isInverted()) {
        const QSignalBlocker quiet(m_filter);
        m_filter->toggleInverted();
    }
}

void FhTagsFilterWidget::filterDistanceSelected()
{
    const double value = m_distanceField->value();
    // The filter gets a locale-independent number, the chip a localized one: 2.5 is "2.5" for the
    // filter and "2,5" on the chip where the locale uses a decimal comma.
    const QString filterText = trimTrailingZeros(QString::number(value, 'f', 3));
    const QString displayText = trimTrailingZeros(QStringLiteral("%L1").arg(value, 0, 'f', 3));
    // Must follow the reading of value and precede the clearing of the live distance, because a
    // changed value runs liveFilterDistanceChanged, which sets the live distance again.
    m_distanceField->setValue(m_distanceField->minimum());
    if (!m_filter)
        return;
    {
        const QSignalBlocker quiet(m_filter);
        m_filter->setLiveDistance(QString());
    }
    // Return at "unlimited" sends editingFinished as well; nothing to take then.
    if (value <= m_distanceField->minimum())
        return;
    // Entering the current distance again keeps the chip and its inversion.
    if (filterText == m_filter->distance())
        return;
    if (!m_filter->distance().isEmpty()) {
        if (FhTagLabel *old = distanceChip())
            deleteChip(old);
        clearDistanceInversion();
    }
    auto *chip = new FhTagLabel(displayText, FhTagLabel::TagTypeDistance, true, false, true, false, this);
    connect(chip, &FhTagLabel::tagRemoved, this, &FhTagsFilterWidget::distanceRemoved);
    connect(chip, &FhTagLabel::tagInverted, this, &FhTagsFilterWidget::tagInverted);
    m_chips.append(chip);
    m_filter->setDistance(filterText);
    insertChip(chip);
    updateGeometry();
}

void FhTagsFilterWidget::liveFilterDistanceChanged()
{
    if (!m_filter)
        return;
    // Reads the text so that half-typed input counts too. The last two characters are cut as the
    // unit, so "2,5km" becomes "2,5", then "2.5". Anything that is not a number gives an empty
    // live distance.
    QString shown = m_distanceField->text();
    shown.chop(2);
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = shown.toDouble(&ok);
    m_filter->setLiveDistance(ok ? QString::number(value) : QString());
}

void FhTagsFilterWidget::filterTagsChanged()
{
    if (m_filter)
        m_filter->setTags(m_tags);
}

void FhTagsFilterWidget::textRemoved(QString text)
{
    for (FhTagLabel *chip : std::as_const(m_chips)) {
        if (chip->tagType() == FhTagLabel::TagTypeText && chip->text().compare(text, Qt::CaseInsensitive) == 0) {
            // The loop is left right after this, so neither m_chips nor chip is used again. text
            // is a copy and stays valid for removeText.
            deleteChip(chip);
            if (m_filter)
                m_filter->removeText(text);
            updateGeometry();
            return;
        }
    }
}

void FhTagsFilterWidget::textScopeChanged(QString text, FhPanoramaProjectFilter::TextScope textScope)
{
    if (m_filter)
        m_filter->setTextScope(text, textScope);
}

// Expects the text shown on the chip, such as "2,5", not the filter's own "2.5".
void FhTagsFilterWidget::distanceRemoved(QString distance)
{
    for (FhTagLabel *chip : std::as_const(m_chips)) {
        if (chip->tagType() == FhTagLabel::TagTypeDistance && chip->text() == distance) {
            deleteChip(chip);
            clearDistanceInversion();
            if (m_filter)
                m_filter->setDistance(QString());
            updateGeometry();
            return;
        }
    }
}

// Only the filter's state is flipped here. A distance needs no text, as there is just one.
// filterChanged is emitted even when the filter is gone.
void FhTagsFilterWidget::tagInverted(FhTagLabel::TagType type, QString text)
{
    if (m_filter) {
        switch (type) {
        case FhTagLabel::TagTypeTag:
        case FhTagLabel::TagTypeAutoTag:
            m_filter->toggleInvertedTag(text);
            break;
        case FhTagLabel::TagTypeText:
            m_filter->toggleInvertedText(text);
            break;
        case FhTagLabel::TagTypeDistance:
            m_filter->toggleInverted();
            break;
        }
    }
    emit filterChanged(this);
}

void FhTagsFilterWidget::tagRemoved(QString tag)
{
    FhTagsWidget::tagRemoved(tag);
    // Removes this one tag by name, whereas filterTagsChanged replaces the filter's whole list.
    if (m_filter)
        m_filter->removeTag(tag);
}

// Also runs when the filter reports filterCleared, so that the chips follow a reset made
// elsewhere.
void FhTagsFilterWidget::clearFilter()
{
    // A list of one empty text differs from every list, so every chip goes;
    // the empty entry itself is never added.
    FhTagsWidget::setTags(QStringList{QString()});
}
