/*
 * Lists the floor levels found in the master node's config and turns row actions into requests for
 * change. refresh() rebuilds m_levels, a map from number to tag and name, so rows run from the
 * lowest number up. A row index leads through that map to a tag, and the tag to the level. Adding
 * calls the controller directly, while editing, deleting and moving leave as signals. The level
 * objects are not written here, so a change shows after the next refresh().
 */
#include "streetviewlevelstabel.h"

#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhstreetviewedits.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The one way to the levels for all methods below. Returns null when the project, its master node
// or that node's config is missing, which callers treat as having no levels. The pointer is
// borrowed, so each method fetches it again instead of storing it.
HlvConfigPanoramaStreetviewProject *levelsView(const HlvPanoramaProjectSPtr &project)
{
    if (!project || !project->masterNode() || !project->masterNode()->config())
        return nullptr;
    return project->masterNode()->config()->streetviewProject();
}
} // namespace

// ------------------------------------------------------------------ levels

StreetViewLevelsTabel::StreetViewLevelsTabel(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhEditTable(parent), m_controller(controller), m_project(controller ? controller->project() : HlvPanoramaProjectSPtr())
{
    setObjectName(QStringLiteral("streetViewLevelsTable"));
    rowNoun = tr("Level");
    multiSelection = false;
    showAddRow = true;
    showDeleteButtons = true;
    showRowHandles = true;
    showEmptyRow = true;
    handleWidth = 12;
    // The order of the columns has to match the cases in cellText().
    addColumn(QStringLiteral("Tag"), 60);
    addColumn(tr("Name"), 20);
    addColumn(tr("Number"), 20);
    refresh();
}

bool StreetViewLevelsTabel::sameNumber(double a, double b)
{
    // Scaling by the smaller magnitude makes the tolerance relative. 0.1 + 0.2 and 0.3 differ by
    // about 5.5e-17, which scales to 5.5e-5 and is below 0.3, so they are equal; 1.0 and 1.1 are
    // not. Next to 0 the limit is 0, so there the difference must be exactly 0.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

double StreetViewLevelsTabel::nextLevelNumber(const QList<double> &numbers)
{
    if (numbers.isEmpty())
        return 0.0;
    // The small addition pushes a whole number on to the next one: a highest level of 2 gives
    // ceil(2.05) = 3, while 1.5 gives ceil(1.55) = 2. If all levels are below ground, say -3 at
    // the top, the offer is ceil(-2.95) = -2.
    return std::ceil(*std::max_element(numbers.begin(), numbers.end()) + 0.05);
}

void StreetViewLevelsTabel::refresh()
{
    HlvConfigPanoramaStreetviewProject *view = levelsView(m_project.toStrongRef());
    m_levels.clear();
    // Counts the levels and not the map entries. Levels with exactly the same number share one key
    // in m_levels, where the last one wins, so rowCount can be larger than the map.
    rowCount = view ? int(view->levels().size()) : 0;
    if (view) {
        for (const HlvConfigPanoramaStreetviewLevel *level : view->levels())
            m_levels.insert(level->levelIndex(), qMakePair(level->tag(), level->title()));
    }
    updateHeight();
    update();
}

QString StreetViewLevelsTabel::cellText(int row, int column)
{
    // Tested against the map and not rowCount, as a row without an entry would step past the end
    // of the map.
    if (row < 0 || row >= m_levels.size())
        return QString();
    auto it = std::next(m_levels.constBegin(), row);
    switch (column) {
    case 0:
        return it.value().first;
    case 1:
        return it.value().second;
    case 2:
        return QString::number(it.key(), 'f', 1);
    default:
        return QString();
    }
}

void StreetViewLevelsTabel::activateRow(int row)
{
    // The empty row below the levels has the index rowCount, and activating it adds a level.
    if (row >= rowCount)
        addLevel();
    else
        editLevel(row);
}

void StreetViewLevelsTabel::warn(const QString &text)
{
    FhAsker::warning(tr("Warning"), text);
}

namespace {
QLineEdit *nameEdit(QWidget *parent, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("levelName"));
    edit->setMaxLength(3);
    edit->setMaximumWidth(40);
    return edit;
}
QDoubleSpinBox *numberSpin(QWidget *parent, double value)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QStringLiteral("levelNumber"));
    // Range and decimals must be set before the value: a new spin box starts at a minimum of 0, so
    // a basement level of -1 would be clamped to 0.
    spin->setRange(-999.9, 999.9);
    spin->setDecimals(1);
    spin->setValue(value);
    return spin;
}
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}
} // namespace

// Runs a modal dialog for name and number; the tag is fixed. The checks come after OK, and a
// failed one warns and drops the input, so the user has to open the dialog again.
void StreetViewLevelsTabel::editLevel(int row)
{
    if (row < 0 || row >= m_levels.size())
        return;
    HlvConfigPanoramaStreetviewProject *view = levelsView(m_project.toStrongRef());
    const auto entry = std::next(m_levels.constBegin(), row);
    HlvConfigPanoramaStreetviewLevel *level = view ? view->levelWithTag(entry.value().first) : nullptr;
    if (!level)
        return;
    // Lives on the stack and takes its fields along, after which the QPointer members for them
    // become null by themselves.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Level"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_nameField = nameEdit(&dialog, level->title());
    m_numberField = numberSpin(&dialog, level->levelIndex());
    grid->addWidget(new QLabel(tr("Name:"), &dialog), 0, 0);
    grid->addWidget(m_nameField, 0, 1);
    grid->addWidget(new QLabel(tr("Number:"), &dialog), 1, 0);
    grid->addWidget(m_numberField, 1, 1);
    layout->addWidget(okCancel(&dialog));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = m_nameField->text();
    const double number = m_numberField->value();
    for (const HlvConfigPanoramaStreetviewLevel *other : view->levels()) {
        // The level may keep its own name and number, so it is not compared with itself.
        if (other == level)
            continue;
        if (other->title() == name) {
            warn(tr("Level name already exists."));
            return;
        }
        if (sameNumber(other->levelIndex(), number)) {
            warn(tr("Level number already exists."));
            return;
        }
    }
    if (name.isEmpty()) {
        warn(tr("The name must not be empty!"));
        return;
    }
    const QString tag = level->tag();
    // Old and new tag are the same, because editing does not change which tag the level belongs
    // to.
    emit signalModifyLevel(tag, tag, name, number);
}

// Offers the tags that have no level yet, then sends the checked input to the controller.
// Accepting with no tag left in the box ends in the warning about an empty tag.
void StreetViewLevelsTabel::addLevel()
{
    // These strong references keep project and controller alive while the dialog runs its own
    // event loop.
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    HlvConfigPanoramaStreetviewProject *view = levelsView(project);
    if (!project || !controller || !view)
        return;
    // Candidates are the floor plan tags plus any non-empty node tag not yet in the list.
    QStringList tags = project->floorplanTags();
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        for (const QString &tag : node->tags())
            if (!tag.isEmpty() && !tags.contains(tag))
                tags << tag;
    std::sort(tags.begin(), tags.end());
    QList<double> numbers;
    for (const HlvConfigPanoramaStreetviewLevel *level : view->levels()) {
        // A tag can carry one level, so used ones leave the list; with EG, OG and UG as candidates
        // and a level on OG, EG and UG remain.
        const qsizetype at = tags.indexOf(level->tag());
        if (at >= 0)
            tags.removeAt(at);
        numbers << level->levelIndex();
    }

    QDialog dialog(this);
    dialog.setWindowTitle(tr("Add Level"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_tagBox = new QComboBox(&dialog);
    m_tagBox->setObjectName(QStringLiteral("levelTag"));
    m_tagBox->addItems(tags);
    m_nameField = nameEdit(&dialog, QString());
    m_numberField = numberSpin(&dialog, nextLevelNumber(numbers));
    grid->addWidget(new QLabel(tr("Tag:"), &dialog), 0, 0);
    grid->addWidget(m_tagBox, 0, 1);
    grid->addWidget(new QLabel(tr("Name:"), &dialog), 1, 0);
    grid->addWidget(m_nameField, 1, 1);
    grid->addWidget(new FhInfoIcon(tr("A name assigned to this level, restricted to 3 characters. Consider how the "
                                      "elevator buttons would be labeled for this level if there was an elevator."),
                                   QString(), QString(), &dialog),
                    1, 2);
    grid->addWidget(new QLabel(tr("Number:"), &dialog), 2, 0);
    grid->addWidget(m_numberField, 2, 1);
    grid->addWidget(new FhInfoIcon(tr("Floor number, used for ordering. 0 indicates the ground level, 1 indicates the "
                                      "first level above ground level, -1 indicates the first level under ground "
                                      "level. Non-integer values are OK."),
                                   QString(), QString(), &dialog),
                    2, 2);
    layout->addWidget(okCancel(&dialog));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Called by hand once, since the box selected its first item before the connection below
    // existed.
    tagSelected();
    connect(m_tagBox, &QComboBox::currentIndexChanged, this, &StreetViewLevelsTabel::tagSelected);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString tag = m_tagBox->currentText();
    // The placeholder counts as input: leaving the field empty accepts the name proposed by
    // tagSelected().
    const QString name = m_nameField->text().isEmpty() ? m_nameField->placeholderText() : m_nameField->text();
    const double number = m_numberField->value();
    if (tag.isEmpty()) {
        warn(tr("The tag must not be empty!"));
        return;
    }
    if (name.isEmpty()) {
        warn(tr("The name must not be empty!"));
        return;
    }
    for (const HlvConfigPanoramaStreetviewLevel *level : view->levels()) {
        if (level->title() == name) {
            warn(tr("This level name already exists in your project."));
            return;
        }
        if (sameNumber(level->levelIndex(), number)) {
            warn(tr("This level number already exists in your project."));
            return;
        }
    }
    controller->streetViewEdits().slotStreetviewAddLevel(tag, name, number);
}

void StreetViewLevelsTabel::tagSelected()
{
    if (!m_tagBox || !m_nameField)
        return;
    const QString tag = m_tagBox->currentText();
    // A tag of up to two characters doubles as the proposed name, so EG proposes "EG". Roof
    // proposes nothing, and then a name has to be typed.
    m_nameField->setPlaceholderText(tag.size() <= 2 ? tag : QString());
}

void StreetViewLevelsTabel::deleteRow(int row)
{
    if (row < 0 || row >= m_levels.size())
        return;
    HlvConfigPanoramaStreetviewProject *view = levelsView(m_project.toStrongRef());
    HlvConfigPanoramaStreetviewLevel *level = view ? view->levelWithTag((std::next(m_levels.constBegin(), row)).value().first) : nullptr;
    if (level)
        emit signalRemoveLevel(level);
}

// Reorders by handing the numbers out again: the sorted set of numbers stays as it is, and tags
// with their names move across it. With A, B, C on 0, 1, 2, dragging A to the end (from 0, to 3)
// gives target 2 and the order B, C, A, so B gets 0, C gets 1 and A gets 2.
void StreetViewLevelsTabel::moveRow(int from, int to)
{
    if (from < 0 || from >= m_levels.size())
        return;
    HlvConfigPanoramaStreetviewProject *view = levelsView(m_project.toStrongRef());
    if (!view)
        return;
    // Numbers and pairs are copies, so the loop below is not disturbed if a receiver of the
    // signals triggers refresh().
    const QList<double> numbers = m_levels.keys();
    QList<QPair<QString, QString>> pairs = m_levels.values();
    // to is a gap between rows, counted while the dragged row is still in place; moving down
    // therefore lands one lower.
    int target = from < to ? to - 1 : to;
    // A drop beyond the empty row counts as the end: with three rows, from 0 to 4 gives 3 and then
    // 2.
    if (target >= rowCount)
        --target;
    // Rows without an entry (shared numbers) cannot take part in the move.
    target = std::clamp(target, 0, int(pairs.size()) - 1);
    if (target != from)
        pairs.move(from, target);
    // Groups the single modifications, so that one undo can take back the whole drag.
    emit signalBeginUndoMacro(tr("Rearrange level"));
    for (int i = 0; i < numbers.size(); ++i) {
        const QString tag = pairs.at(i).first;
        HlvConfigPanoramaStreetviewLevel *level = view->levelWithTag(tag);
        // Levels whose number stays the same are skipped; dropping a row where it was sends an
        // empty macro.
        if (level && !sameNumber(level->levelIndex(), numbers.at(i)))
            emit signalModifyLevel(tag, tag, pairs.at(i).second, numbers.at(i));
    }
    emit signalEndUndoMacro();
}

// ------------------------------------------------------------------ links
