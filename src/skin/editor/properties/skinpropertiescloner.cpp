/*
 * Builds the property rows for cloner elements and carries their values both ways. An edit makes a
 * new cloner with the changed field set and sends it with that field's property id; fill() writes
 * the values of the selection back into the widgets and leaves a field blank or partly checked
 * where the elements differ. A few slots show or enable the rows that depend on the source, the
 * expose box, the invert box and auto size. fill() calls those slots itself, after it has set the
 * widgets they read.
 */
#include "skinpropertiescloner.h"

#include "skinproperties.h"

#include "clonertagstable.h"
#include "fhenumtables.h"
#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"
#include "skinpropertieslogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QQueue>

namespace {

// The item data is the unit code, and the first entry depends on the direction: index 0 holds 3
// for columns but 2 for rows. An index therefore means nothing across a rebuild, and fill() looks
// the code up again with findData.
void fillRepeatUnits(QComboBox *combo, bool columns)
{
    combo->clear();
    if (columns)
        combo->addItem(SkinPropertiesCloner::tr("Columns"), 3);
    else
        combo->addItem(SkinPropertiesCloner::tr("Rows"), 2);
    combo->addItem(SkinPropertiesCloner::tr("Percent"), 1);
    combo->addItem(SkinPropertiesCloner::tr("Pixels"), 0);
}

} // namespace

SkinPropertiesCloner::SkinPropertiesCloner(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The content widget must already have a grid layout, since the cast does not check it.
    auto *grid = static_cast<QGridLayout *>(c->layout());
    HlvPanoramaProjectSPtr project;
    if (const SkinModel2SPtr model = m_model.toStrongRef())
        project = panoramaProjectFromWeak(model->owner);
    auto check = [c](const QString &text) { return new QCheckBox(text, c); };
    auto stretched = [](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        h->addStretch();
        return h;
    };

    clonerDirection = new QComboBox(c);
    clonerDirection->addItem(tr("Horizontal"), 0);
    clonerDirection->addItem(tr("Vertical"), 1);
    clonerDirection->addItem(tr("Single Row"), 2);
    clonerDirection->addItem(tr("Single Column"), 3);
    clonerInvert = check(tr("Invert"));
    clonerInvertOrder = check(tr("Invert clone order"));
    clonerAutoSize = check(tr("Auto Size"));
    clonerCenter = check(tr("Center in Parent"));
    clonerTransition = check(tr("Enabled"));
    clonerTransitionLabel = new QLabel(tr("Transition:"), c);
    clonerTimeLabel = new QLabel(tr("Time:"), c);
    clonerSecondsLabel = new QLabel(tr("Seconds"), c);
    clonerTransitionTime = new FhDoubleSpinBox(c);
    clonerTransitionTime->setRange(0, 10);
    clonerTransitionTime->setDecimals(3);
    clonerRepeatLabel = new QLabel(tr("Vertical:"), c);
    clonerRepeat = new FhDoubleSpinBox(c);
    clonerRepeat->setRange(1, 999);
    clonerRepeat->setDecimals(0);
    clonerRepeatUnit = new QComboBox(c);
    fillRepeatUnits(clonerRepeatUnit, false);
    clonerSource = new QComboBox(c);
    // The entries are shown in the order 0, 1, 3, 2, 4, while names is indexed by the code. Source
    // 3 thus lands at index 2 with the text for hotspots, so the rest of the code reads the item
    // data and not the index.
    for (int source : {0, 1, 3, 2, 4}) {
        static const char *const names[] = {QT_TR_NOOP("Nodes"), QT_TR_NOOP("Table"), QT_TR_NOOP("Translations"),
                                            QT_TR_NOOP("Hotspots"), QT_TR_NOOP("Floor Plans")};
        const QString name = SkinVocabulary::displayName(SkinEnum::ClonerSource, source);
        clonerSource->addItem(name.isEmpty() ? tr(names[source]) : name, source);
    }
    clonerFilterLabel = new QLabel(tr("Filter:"), c);
    clonerFilterKindLabel = new QLabel(tr("Tags:"), c);
    clonerTags = new FhTagsWidget(true, false, false, false, c);
    clonerTags->setProject(project);
    clonerSkinId = new QComboBox(c);
    // An id that is not in the list can be typed, and NoInsert keeps such text from being added as
    // an entry.
    clonerSkinId->setEditable(true);
    clonerSkinId->setInsertPolicy(QComboBox::NoInsert);
    clonerTable = new ClonerTagsTable(project, m_panel);
    clonerExpose = check(tr("Expose"));
    clonerDescriptionLabel = new QLabel(tr("Description"), c);
    clonerDescription = new QLineEdit(c);
    clonerSkipEmpty = check(tr("Skip empty entries"));
    clonerInheritTags = check(tr("Inherit filter tags from parent cloner"));
    clonerActiveNodeLabel = new QLabel(tr("Active Node:"), c);
    clonerScrollToView = check(tr("scroll to view"));

    grid->addWidget(new QLabel(tr("Clone Direction:"), c), 0, 0);
    grid->addWidget(clonerDirection, 0, 1);
    grid->addWidget(clonerInvert, 0, 2);
    grid->addWidget(clonerInvertOrder, 1, 2);
    grid->addWidget(clonerAutoSize, 2, 1);
    grid->addWidget(clonerCenter, 3, 1);
    grid->addWidget(clonerTransitionLabel, 4, 0);
    grid->addWidget(clonerTransition, 4, 1);
    grid->addLayout(stretched({clonerTimeLabel, clonerTransitionTime, clonerSecondsLabel}), 5, 1, 1, 2);
    auto *repeatCell = new QHBoxLayout;
    repeatCell->addWidget(clonerRepeatLabel);
    repeatCell->addStretch();
    clonerRepeatLogic = m_panel->createLogicButton();
    repeatCell->addWidget(clonerRepeatLogic);
    auto *repeatWarning = new FhWarningIcon(QString(), QString(), c);
    repeatCell->addWidget(repeatWarning);
    repeatCell->addSpacing(5);
    // The button and its warning icon go in under the same number and have to stay a pair.
    m_panel->logic()->logicButtons.insert(12, clonerRepeatLogic);
    m_panel->logic()->logicWarnings.insert(12, repeatWarning);
    grid->addLayout(repeatCell, 6, 0);
    grid->addWidget(clonerRepeat, 6, 1);
    grid->addWidget(clonerRepeatUnit, 6, 2);
    grid->addWidget(new QLabel(tr("Source:"), c), 7, 0);
    grid->addLayout(stretched({clonerSource}), 7, 1, 1, 2);
    grid->addWidget(clonerFilterLabel, 8, 0, Qt::AlignVCenter);
    // The tag editor and the skin id box share this row; slotClonerSourceChanged shows at most one
    // of them.
    auto *filter = new QHBoxLayout;
    filter->addWidget(clonerFilterKindLabel, 0, Qt::AlignVCenter);
    filter->addWidget(clonerTags, 1);
    filter->addWidget(clonerSkinId);
    filter->addStretch();
    grid->addLayout(filter, 8, 1, 1, 3);
    grid->addWidget(clonerTable, 9, 1, 1, 3);
    clonerTable->hide();
    grid->addWidget(clonerExpose, 10, 1);
    grid->addLayout(stretched({clonerDescriptionLabel, clonerDescription}), 11, 1, 1, 3);
    grid->addWidget(clonerSkipEmpty, 12, 1, 1, 2);
    clonerSkipEmpty->hide();
    grid->addWidget(clonerInheritTags, 13, 1, 1, 3);
    grid->addWidget(clonerActiveNodeLabel, 14, 0);
    grid->addWidget(clonerScrollToView, 14, 1);

    // The edits below go out through here. The new cloner keeps its constructor's values in the
    // other fields, so the id must name the very field that set() writes. Nothing is built when
    // editTarget refuses, and the shared pointer takes the carrier over after set() has run.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementCloner &)> &set) {
        if (!editTarget(SkinKind::Cloner))
            return;
        auto *carrier = new SkinElementCloner(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    connect(clonerDirection, &QComboBox::currentIndexChanged, this, [this, send] {
        const int d = clonerDirection->currentData().toInt();
        send(ClonerDirection, [d](SkinElementCloner &e) { e.clonerDirection = d; });
    });
    // A partially checked box sends as checked.
    auto on = [](QCheckBox *box) { return box->checkState() != Qt::Unchecked; };
    const QList<QPair<QCheckBox *, PropertiesElements>> checks{
        {clonerInvert, ClonerInvert},           {clonerInvertOrder, ClonerInvertOrder},
        {clonerAutoSize, ClonerAutoSize},       {clonerCenter, ClonerCenter},
        {clonerTransition, ClonerTransition},   {clonerExpose, ClonerExpose},
        {clonerInheritTags, ClonerInheritTags}, {clonerSkipEmpty, ClonerSkipEmpty},
        {clonerScrollToView, ClonerScrollToView}};
    // Connected before the loop below, so the description field is switched before the new value
    // is sent; Qt calls slots in the order of connection.
    connect(clonerExpose, &QCheckBox::stateChanged, this, &SkinPropertiesCloner::slotClonerExposeChanged);
    for (const auto &[box, id] : checks) {
        connect(box, &QCheckBox::stateChanged, this, [send, on, box = box, id = id] {
            const bool v = on(box);
            send(id, [v, id](SkinElementCloner &e) {
                switch (id) {
                case ClonerInvert: e.clonerInvert = v; break;
                case ClonerInvertOrder: e.clonerInvertOrder = v; break;
                case ClonerAutoSize: e.clonerAutoSize = v; break;
                case ClonerCenter: e.clonerCenter = v; break;
                case ClonerTransition: e.clonerTransition = v; break;
                case ClonerExpose: e.clonerExpose = v; break;
                case ClonerInheritTags: e.clonerInheritTags = v; break;
                case ClonerSkipEmpty: e.clonerSkipEmpty = v; break;
                // The scroll option takes the default branch, so a box added to the list without
                // its own case would write this field.
                default: e.clonerScrollToView = v; break;
                }
            });
        });
    }
    connect(clonerTransitionTime, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(ClonerTransitionTime, [v](SkinElementCloner &e) { e.clonerTransitionTime = v; });
    });
    connect(clonerRepeat, &QDoubleSpinBox::valueChanged, this, [send](double v) {
        send(ClonerRepeat, [v](SkinElementCloner &e) { e.clonerRepeat = float(v); });
    });
    connect(clonerRepeatUnit, &QComboBox::currentIndexChanged, this, [this, send] {
        // Rebuilding the list and a mixed selection both set the index to -1. The item data would
        // then read as 0, the code for pixels.
        if (clonerRepeatUnit->currentIndex() < 0)
            return;
        const int u = clonerRepeatUnit->currentData().toInt();
        send(ClonerRepeatUnit, [u](SkinElementCloner &e) { e.clonerRepeatUnit = u; });
    });
    connect(clonerSource, &QComboBox::currentIndexChanged, this, &SkinPropertiesCloner::slotClonerSourceChanged);
    connect(clonerSource, &QComboBox::currentIndexChanged, this, [this, send] {
        const int s = clonerSource->currentData().toInt();
        send(ClonerSource, [s](SkinElementCloner &e) { e.clonerSource = s; });
    });
    connect(clonerTags, &FhTagsWidget::tagsChanged, this, [send](const QStringList &tags) {
        send(ClonerFilterTags, [tags](SkinElementCloner &e) { e.clonerFilterTags = tags; });
    });
    auto sendSkinId = [this, send] {
        const QString id = clonerSkinId->currentText();
        send(ClonerFilterHotspotSkinId, [id](SkinElementCloner &e) { e.clonerFilterHsSkinId = id; });
    };
    connect(clonerSkinId, &QComboBox::currentIndexChanged, this, sendSkinId);
    // Typing an id that is not in the list changes the text but not the index, so the index signal
    // alone would miss it.
    connect(clonerSkinId, &QComboBox::currentTextChanged, this, sendSkinId);
    connect(clonerTable, &ClonerTagsTable::signalTableContentChanged, this, [this, send] {
        const QStringList content = clonerTable->tableContent;
        send(ClonerTitles, [content](SkinElementCloner &e) { e.clonerTableContent = content; });
    });
    // textEdited fires for typing but not for setText, so a value written by fill() is not sent
    // back. The cleaned text goes to the element only; the field itself is not changed here.
    connect(clonerDescription, &QLineEdit::textEdited, this, [send](QString text) {
        // A backslash would break the exposed table's title in the output.
        text.remove(QLatin1Char('\\'));
        send(ClonerExposeDescription, [text](SkinElementCloner &e) { e.clonerExposeDescription = text; });
    });
    // No signal has fired yet, so the dependent controls get their first state by direct calls.
    slotClonerInvertControls();
    slotClonerTransitionControls();
}

// Shows the rows that fit the source code. Nodes (0) and Table (1) filter by tags, Hotspots (3) by
// skin id, Translations (2) and Floor Plans (4) have no filter, and only Table has the table,
// expose, description and skip rows.
void SkinPropertiesCloner::slotClonerSourceChanged()
{
    // A mixed selection has index -1 and is laid out like source 0.
    const int s = clonerSource->currentIndex() < 0 ? 0 : clonerSource->currentData().toInt();
    const bool table = s == 1, tagged = s == 0 || s == 1;
    for (QWidget *w : {static_cast<QWidget *>(clonerTable), static_cast<QWidget *>(clonerExpose),
                       static_cast<QWidget *>(clonerDescriptionLabel), static_cast<QWidget *>(clonerDescription),
                       static_cast<QWidget *>(clonerSkipEmpty)})
        w->setVisible(table);
    const bool filtered = s != 2 && s != 4;
    clonerFilterLabel->setVisible(filtered);
    clonerFilterKindLabel->setVisible(filtered);
    clonerFilterKindLabel->setText(tagged ? tr("Tags:") : tr("Skin ID:"));
    clonerTags->setVisible(tagged);
    clonerSkinId->setVisible(s == 3);
    clonerInheritTags->setVisible(tagged);
    clonerActiveNodeLabel->setVisible(tagged);
    clonerScrollToView->setVisible(tagged);
}

void SkinPropertiesCloner::slotClonerExposeChanged()
{
    // isChecked() is also true for a partly checked box, so a selection that differs in this
    // option keeps the description editable.
    const bool on = clonerExpose->isChecked();
    clonerDescriptionLabel->setEnabled(on);
    clonerDescription->setEnabled(on);
}

void SkinPropertiesCloner::slotClonerInvertControls()
{
    // Reads the box and not the element, so fill() has to set clonerInvert first.
    clonerInvertOrder->setEnabled(clonerInvert->isChecked());
}

// Works in two steps: auto size enables the transition box, and both together enable the time.
// With auto size off and transition ticked, the tick stays but the three time widgets are
// disabled.
void SkinPropertiesCloner::slotClonerTransitionControls()
{
    const bool autoSize = clonerAutoSize->isChecked();
    clonerTransitionLabel->setEnabled(autoSize);
    clonerTransition->setEnabled(autoSize);
    const bool time = autoSize && clonerTransition->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(clonerTimeLabel), static_cast<QWidget *>(clonerTransitionTime),
                       static_cast<QWidget *>(clonerSecondsLabel)})
        w->setEnabled(time);
}

// Rebuilds the id list as an empty entry, the default ids of the six link types and then the ids
// of the hotspot elements in the skin, breadth first. removeDuplicates keeps the first of equal
// ids, so a hotspot that uses a default id does not appear twice.
void SkinPropertiesCloner::fillClonerSkinIds(const SkinModel2SPtr &model)
{
    QStringList ids{QString()};
    for (int linkType : {HotspotLinkUrl, HotspotLinkNode, HotspotLinkInfo, HotspotLinkImage, HotspotLinkVideo,
                         HotspotLinkPdf})
        ids << hotspotDefaultSkinId(linkType);
    if (model->root) {
        QQueue<SkinElementSPtr> queue;
        for (const SkinElementSPtr &child : std::as_const(model->root->children))
            queue.enqueue(child);
        while (!queue.isEmpty()) {
            const SkinElementSPtr e = queue.dequeue();
            for (const SkinElementSPtr &child : std::as_const(e->children))
                queue.enqueue(child);
            if (e->kind() == SkinKind::Hotspot)
                ids << e->id;
        }
    }
    ids.removeDuplicates();
    // clear() and addItems() fire the signals that are wired to send the skin id. The flag is
    // raised around them to mark the changes as filling, and its old value is restored because the
    // caller may already be filling.
    const bool wasFilling = filling();
    m_panel->setFilling(true);
    clonerSkinId->clear();
    clonerSkinId->addItems(ids);
    m_panel->setFilling(wasFilling);
}

void SkinPropertiesCloner::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    // Has to run before the filter id is written further down, since rebuilding the list also
    // resets the edit text.
    fillClonerSkinIds(model);
    // The first element is the reference for all comparisons; if it is not a cloner, only the id
    // list has been renewed.
    auto *ref = dynamic_cast<const SkinElementCloner *>(elements.first().data());
    if (!ref)
        return;
    // True when every cloner in the selection agrees with the reference on this field. Elements of
    // other kinds are passed over and do not count as different.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            auto *x = dynamic_cast<const SkinElementCloner *>(e.data());
            if (x && !(get(*x) == get(*ref)))
                return false;
        }
        return true;
    };
    auto check = [&](QCheckBox *box, auto get) {
        box->setCheckState(same(get) ? (get(*ref) ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };

    const QList<QWidget *> repeatRow{clonerRepeatLogic, clonerRepeatUnit, clonerRepeatLabel, clonerRepeat};
    if (same([](const SkinElementCloner &e) { return e.clonerDirection; })) {
        const int d = ref->clonerDirection;
        clonerDirection->setCurrentIndex(clonerDirection->findData(d));
        for (QWidget *w : repeatRow)
            w->setEnabled(true);
        // Directions 2 and 3 are a single row or column, so they disable the repeat row and enable
        // centering. For 3 the label reads Horizontal and the unit list offers Columns; for 0 the
        // label reads Vertical, the list offers Rows and centering stays disabled.
        clonerCenter->setEnabled(false);
        const bool columns = d == 1 || d == 3;
        clonerRepeatLabel->setText(columns ? tr("Horizontal:") : tr("Vertical:"));
        // Must come before the unit is looked up below. With the list for rows still in place,
        // findData(3) would give -1 and the unit would appear blank.
        fillRepeatUnits(clonerRepeatUnit, columns);
        if (d == 2 || d == 3) {
            for (QWidget *w : repeatRow)
                w->setEnabled(false);
            clonerCenter->setEnabled(true);
        }
    } else {
        clonerDirection->setCurrentIndex(-1);
        for (QWidget *w : repeatRow)
            w->setEnabled(false);
        clonerRepeatUnit->setCurrentIndex(-1);
    }
    check(clonerInvert, [](const SkinElementCloner &e) { return e.clonerInvert; });
    slotClonerInvertControls();
    check(clonerInvertOrder, [](const SkinElementCloner &e) { return e.clonerInvertOrder; });
    check(clonerAutoSize, [](const SkinElementCloner &e) { return e.clonerAutoSize; });
    check(clonerCenter, [](const SkinElementCloner &e) { return e.clonerCenter; });
    check(clonerTransition, [](const SkinElementCloner &e) { return e.clonerTransition; });
    if (same([](const SkinElementCloner &e) { return e.clonerTransitionTime; })) {
        setSpinValueRounded(clonerTransitionTime, ref->clonerTransitionTime);
    } else {
        // clear() empties the text but leaves the number. The step moves that number on where the
        // range allows, so typing the former value counts as a change.
        clonerTransitionTime->stepUp();
        clonerTransitionTime->clear();
    }
    // Reads both auto size and transition, so it has to follow the check() calls for those two
    // boxes.
    slotClonerTransitionControls();
    if (same([](const SkinElementCloner &e) { return e.clonerRepeatUnit; })) {
        clonerRepeatUnit->setCurrentIndex(clonerRepeatUnit->findData(ref->clonerRepeatUnit));
        // Percentages take two decimals; rows, columns and pixels take none. The decimals have to
        // be set before the value: with none, the spin box would round 33.25 percent to 33.
        setDecimalsIfChanged(clonerRepeat, ref->clonerRepeatUnit == 1 ? 2 : 0);
    } else {
        clonerRepeatUnit->setCurrentIndex(-1);
    }
    if (same([](const SkinElementCloner &e) { return e.clonerRepeat; })) {
        setSpinValueRounded(clonerRepeat, ref->clonerRepeat);
    } else {
        clonerRepeat->stepUp();
        clonerRepeat->clear();
    }
    // Looked up by code since the entries are not in code order; a mixed selection gives -1.
    clonerSource->setCurrentIndex(same([](const SkinElementCloner &e) { return e.clonerSource; })
                                      ? clonerSource->findData(ref->clonerSource)
                                      : -1);
    slotClonerSourceChanged();
    clonerTags->setTags(same([](const SkinElementCloner &e) { return e.clonerFilterTags; }) ? ref->clonerFilterTags
                                                                                             : QStringList());
    // setEditText also takes an id that is not in the list; index -1 empties the field.
    if (same([](const SkinElementCloner &e) { return e.clonerFilterHsSkinId; }))
        clonerSkinId->setEditText(ref->clonerFilterHsSkinId);
    else
        clonerSkinId->setCurrentIndex(-1);
    const QStringList table = same([](const SkinElementCloner &e) { return e.clonerTableContent; })
                                  ? ref->clonerTableContent
                                  : QStringList();
    // Written only when it differs, so an edit that returns from the model unchanged does not
    // disturb the table.
    if (clonerTable->tableContent != table)
        clonerTable->setTableContent(table);
    check(clonerExpose, [](const SkinElementCloner &e) { return e.clonerExpose; });
    if (same([](const SkinElementCloner &e) { return e.clonerExposeDescription; })) {
        // setText would move the cursor to the end, so text that already matches is left alone
        // while the user types.
        if (clonerDescription->text() != ref->clonerExposeDescription)
            clonerDescription->setText(ref->clonerExposeDescription);
    } else {
        clonerDescription->clear();
    }
    slotClonerExposeChanged();
    // No other widget here depends on these three, so no slot has to follow them.
    check(clonerInheritTags, [](const SkinElementCloner &e) { return e.clonerInheritTags; });
    check(clonerSkipEmpty, [](const SkinElementCloner &e) { return e.clonerSkipEmpty; });
    check(clonerScrollToView, [](const SkinElementCloner &e) { return e.clonerScrollToView; });
}
