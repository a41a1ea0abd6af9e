/*
 * Lets the user edit a marker's tour node or tag and the ids of the two elements cloned for its
 * looks. An edit travels out as a fresh SkinElementMarker with one field set, sent together with
 * the property id naming that field. In the other direction, fill() compares the selected markers
 * with the first one and shows a shared value or an empty editor. The warning icons follow the
 * active element's entries in the model's warnings.
 */
#include "skinpropertiesmarker.h"

#include "skinproperties.h"

#include "fhiconlabels.h"
#include "fhskincontroller.h"
#include "fhtournodescombobox.h"
#include "skinelementmarker.h"
#include "skinvocabulary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Warning codes of the model for the two clone ids of a marker.
constexpr int NormalCloneInvalid = 6;
constexpr int ActiveCloneInvalid = 7;

} // namespace

SkinPropertiesMarker::SkinPropertiesMarker(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The content widget must already carry a QGridLayout, because the cast is unchecked.
    auto *grid = static_cast<QGridLayout *>(c->layout());
    HlvPanoramaProjectSPtr project;
    if (const SkinModel2SPtr model = m_model.toStrongRef())
        project = panoramaProjectFromWeak(model->owner);
    markerNode = new FhTourNodesCombobox(project, true, c);
    markerNode->setFreeEntryHint(tr("Enter Tag"));
    auto row = [&](int r, const QString &label, QWidget *editor, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(label, c), r, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(editor);
        if (after)
            h->addWidget(after);
        h->addStretch();
        grid->addLayout(h, r, 1);
    };
    auto cloneCombo = [c] {
        auto *combo = new QComboBox(c);
        // Editable, so an id can be typed that no element has yet; NoInsert keeps such text out of
        // the list, which therefore stays equal to m_markerCloneIds.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(12);
        return combo;
    };
    markerNormalClone = cloneCombo();
    markerActiveClone = cloneCombo();
    const QString missing = tr("The skin does not contain an element with the given ID!");
    markerNormalWarning = new FhWarningIcon(missing, QString(), c);
    markerActiveWarning = new FhWarningIcon(missing, QString(), c);
    row(0, tr("Tour Node/Tag:"), markerNode);
    row(1, tr("Clone as Normal:"), markerNormalClone, markerNormalWarning);
    row(2, tr("Clone as Active:"), markerActiveClone, markerActiveWarning);

    auto sendNode = [this] {
        if (!editTarget(SkinKind::Mark))
            return;
        auto *carrier = new SkinElementMarker(m_model.toStrongRef());
        carrier->nodeId = markerNode->currentValue();
        sendElement(SkinElementSPtr(carrier), MarkerNodeId);
    };
    // Typed text that matches no entry moves no index, so the text signal is needed besides the
    // index signal.
    connect(markerNode, &QComboBox::editTextChanged, this, sendNode);
    connect(markerNode, &QComboBox::currentIndexChanged, this, sendNode);
    auto sendClone = [this](QComboBox *combo) {
        if (!editTarget(SkinKind::Mark))
            return;
        auto *carrier = new SkinElementMarker(m_model.toStrongRef());
        // The combo's identity picks both the field and the property id; the two choices must
        // agree, or the edit would name a field the carrier never set.
        const bool normal = combo == markerNormalClone;
        (normal ? carrier->normalCloneId : carrier->activeCloneId) = combo->currentText();
        sendElement(SkinElementSPtr(carrier), normal ? MarkerNormalCloneId : MarkerActiveCloneId);
    };
    for (QComboBox *combo : {markerNormalClone, markerActiveClone}) {
        connect(combo, &QComboBox::editTextChanged, this, [sendClone, combo] { sendClone(combo); });
        connect(combo, &QComboBox::currentIndexChanged, this, [sendClone, combo] { sendClone(combo); });
    }
}

// Expects a non-empty selection, and leaves the editors untouched unless both the first and the
// active element are markers.
void SkinPropertiesMarker::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    auto *ref = dynamic_cast<const SkinElementMarker *>(elements.first().data());
    const SkinElementSPtr active = model->activeElement();
    if (!ref || !active || active->kind() != SkinKind::Mark)
        return;

    // Anything but the root, maps and markers can be a marker's look.
    const QStringList ids = cloneCandidateIds(model);
    // The lists are rebuilt just when the ids changed. Refilling an emptied combo selects its
    // first entry, so the clone ids have to be written back afterwards, as the end of this method
    // does.
    if (ids != m_markerCloneIds) {
        m_markerCloneIds = ids;
        for (QComboBox *combo : {markerNormalClone, markerActiveClone}) {
            combo->clear();
            combo->addItems(ids);
        }
    }

    // With node ids "a", "a", "b" nodeSame ends false and the node editor goes empty; a single
    // marker matches itself. Elements of other kinds are skipped.
    bool nodeSame = true, normalSame = true, activeSame = true;
    for (const SkinElementSPtr &e : elements) {
        auto *m = dynamic_cast<const SkinElementMarker *>(e.data());
        if (!m)
            continue;
        nodeSame = nodeSame && m->nodeId == ref->nodeId;
        normalSame = normalSame && m->normalCloneId == ref->normalCloneId;
        activeSame = activeSame && m->activeCloneId == ref->activeCloneId;
    }
    markerNode->setCurrentValue(nodeSame ? ref->nodeId : QString());
    const QList<int> warnings = model->elementWarnings.value(active);
    auto clone = [&](QComboBox *combo, FhWarningIcon *icon, bool same, const QString &id, int code) {
        if (same) {
            // Setting equal text again would still move the cursor to the end, disturbing someone
            // who is typing.
            if (combo->currentText() != id)
                combo->setCurrentText(id);
            icon->setVisible(warnings.contains(code));
        } else {
            combo->setCurrentText(QString());
            icon->hide();
        }
    };
    clone(markerNormalClone, markerNormalWarning, normalSame, ref->normalCloneId, NormalCloneInvalid);
    clone(markerActiveClone, markerActiveWarning, activeSame, ref->activeCloneId, ActiveCloneInvalid);
}
