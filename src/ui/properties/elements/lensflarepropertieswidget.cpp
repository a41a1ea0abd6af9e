/*
 * Builds the page for a pinned lens flare and turns changes of its controls into edit steps.
 * updateIfActive picks the flare and updateValues copies it into the controls with m_noFeedback
 * set, so that filling them does not count as editing. In the other direction the controls'
 * signals meet in slotPropertyEdited, which writes the sender's field into the live flare, finds
 * the property code by comparing with a copy taken before, and hands both to the controller. Two
 * small slots keep the colour button and the angle boxes in step with the type and the lock.
 */
#include "lensflarepropertieswidget.h"

#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "fhvalueeditors.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// List positions 9 to 11 are the generic flares, the only ones with a colour.
bool isGenericPosition(int index)
{
    // The test is on the position in the list, not on the type code. Position -1, which the box
    // has when a type is not found, counts as not generic and hides the colour.
    return index >= 9 && index <= 11;
}

} // namespace

LensflarePropertiesWidget::LensflarePropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                     QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    auto *grid = new QGridLayout;
    int row = 0;
    // The row counter is captured by reference, so the order of the calls is the order of the rows
    // on the page.
    auto addRow = [grid, &row](QWidget *label, const QList<QWidget *> &controls) {
        grid->addWidget(label, row, 0);
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : controls)
            box->addWidget(w);
        box->addStretch();
        grid->addLayout(box, row, 1);
        ++row;
    };

    m_id = new QLineEdit(this);
    addRow(new QLabel(tr("ID:"), this), {m_id});

    m_type = new QComboBox(this);
    // A QMap runs in ascending key order, so the list positions follow the type codes.
    // isGenericPosition relies on that order, and the code itself travels as item data.
    const QMap<int, QString> &names = enumNames(FhEnumTable::LensflareType);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        m_type->addItem(it.value(), it.key());
    // Made without a parent; setLayout at the end of the constructor gives it this page as its
    // parent.
    m_color = new FhColorButton;
    m_color->setAlphaEnabled(false);
    m_color->setColor(Qt::white);
    addRow(new QLabel(tr("Type:"), this), {m_type, m_color});

    m_blinding = new QSpinBox(this);
    m_blinding->setRange(0, 200);
    m_blinding->setSuffix(QStringLiteral("%"));
    addRow(new QLabel(tr("Blinding:"), this), {m_blinding});

    m_alpha = new QSpinBox(this);
    m_alpha->setRange(0, 100);
    m_alpha->setSuffix(QStringLiteral("%"));
    addRow(new QLabel(tr("Alpha:"), this), {m_alpha});

    m_lock = new QCheckBox(tr("Lock"), this);
    addRow(new QLabel(tr("Position:"), this), {m_lock});

    auto angle = [this](double range) {
        auto *spin = new FhDoubleSpinBox(this);
        spin->setRange(-range, range);
        spin->setDecimals(2);
        spin->setSingleStep(1);
        spin->setWrapping(false);
        return spin;
    };
    m_pan = angle(360);
    QWidget *panLabel = indentedLabel(tr("Pan:"));
    panLabel->setParent(this);
    addRow(panLabel, {m_pan});
    m_tilt = angle(180);
    QWidget *tiltLabel = indentedLabel(tr("Tilt:"));
    tiltLabel->setParent(this);
    addRow(tiltLabel, {m_tilt});
    // The rows above take 0 to 6, so the empty row 7 receives the spare height and keeps them
    // together at the top.
    grid->setRowStretch(7, 2);

    connect(m_id, &QLineEdit::editingFinished, this, &LensflarePropertiesWidget::slotPropertyEdited);
    // Slots run in the order they were connected: the colour button is shown or hidden first, then
    // the edit is sent. The lock below works the same way.
    connect(m_type, &QComboBox::currentIndexChanged, this, &LensflarePropertiesWidget::slotTypeChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_color, &FhColorButton::signalColorChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_blinding, &QSpinBox::valueChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_alpha, &QSpinBox::valueChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_lock, &QCheckBox::stateChanged, this, &LensflarePropertiesWidget::slotLockToggled);
    connect(m_lock, &QCheckBox::stateChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_pan, &QDoubleSpinBox::valueChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    connect(m_tilt, &QDoubleSpinBox::valueChanged, this, &LensflarePropertiesWidget::slotPropertyEdited);
    setLayout(grid);
}

QDoubleSpinBox *LensflarePropertiesWidget::panBox() const
{
    return m_pan;
}

QDoubleSpinBox *LensflarePropertiesWidget::tiltBox() const
{
    return m_tilt;
}

// The cast gives null for another kind of element as well as for null. The controls then keep
// their old contents, but edits are ignored because no flare is active.
void LensflarePropertiesWidget::updateIfActive(FhPanoramaElement *element)
{
    m_activeElement = qobject_cast<FhPanoramaElementPinnedLensflare *>(element);
    if (m_activeElement)
        updateValues();
}

void LensflarePropertiesWidget::updateValues()
{
    FhPanoramaElementPinnedLensflare *f = m_activeElement.data();
    if (!f)
        return;
    // The setters below emit the same signals as a user's change. Without this flag, filling the
    // page for another flare would write half-filled controls back as edits.
    m_noFeedback = true;
    m_id->setText(f->id());
    m_type->setCurrentIndex(m_type->findData(f->lensflareType()));
    m_color->setVisible(isGenericPosition(m_type->currentIndex()));
    m_color->setColor(f->color(), false);
    m_blinding->setValue(f->blinding());
    m_alpha->setValue(f->alpha());
    m_lock->setChecked(f->locked());
    // Called directly because setChecked emits nothing when the state stays the same.
    slotLockToggled();
    setSpinValueRounded(m_pan, f->pan());
    setSpinValueRounded(m_tilt, f->tilt());
    m_noFeedback = false;
}

void LensflarePropertiesWidget::slotTypeChanged()
{
    m_color->setVisible(isGenericPosition(m_type->currentIndex()));
}

void LensflarePropertiesWidget::slotLockToggled()
{
    m_pan->setEnabled(!m_lock->isChecked());
    m_tilt->setEnabled(!m_lock->isChecked());
}

void LensflarePropertiesWidget::slotPropertyEdited()
{
    FhPanoramaElementPinnedLensflare *f = m_activeElement.data();
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (m_noFeedback || !f || !p || !c)
        return;
    // editingFinished also comes when the field merely loses the focus, so an unchanged id must
    // not become an edit step.
    if (sender() == m_id && m_id->text() == f->id())
        return;
    // Taken before the write below: the codes are found by comparing with it, and it is the old
    // state given to the controller. It lives on the stack and is gone when this slot returns.
    FhPanoramaElementPinnedLensflare old(*f);
    // The field edited alone: the others keep what is stored, also a value
    // past the range of its box.
    const QObject *from = sender();
    if (from == m_id)
        f->setId(m_id->text());
    else if (from == m_type)
        f->setLensflareType(m_type->currentData().toInt());
    else if (from == m_color)
        f->setColor(m_color->color());
    else if (from == m_blinding)
        f->setBlinding(m_blinding->value());
    else if (from == m_alpha)
        f->setAlpha(m_alpha->value());
    else if (from == m_lock)
        f->setLocked(m_lock->isChecked());
    else if (from == m_pan)
        f->setPan(m_pan->value());
    else if (from == m_tilt)
        f->setTilt(m_tilt->value());

    // One field at most was written above, so the comparisons single out its code. If several
    // differed, the last one in this order would win.
    int code = 0;
    if (old.id() != f->id())
        code = LensFlareId;
    if (old.lensflareType() != f->lensflareType())
        code = LensFlareKind;
    if (old.color() != f->color())
        code = LensFlareColor;
    if (old.blinding() != f->blinding())
        code = LensFlareBlinding;
    if (old.alpha() != f->alpha())
        code = LensFlareAlpha;
    if (old.locked() != f->locked())
        code = LensFlareLocked;
    if (old.pan() != f->pan())
        code = LensFlarePan;
    if (old.tilt() != f->tilt())
        code = LensFlareTilt;

    // The step has to name the node that holds the flare. One that is not in the current node is
    // reported under the master node.
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(f))
        node = p->masterNode();
    c->slotModifyPanoramaElement(node, tr("Modify Pinned Lens Flare"), &old, f, PanoramaElementProperty(code));
}
