// Turning the edits of the panel into controller calls: the property
// dispatch, units, unique ids, the aspect lock, logic blocks, the value
// editor and project properties as variables.
#include "skinproperties.h"

#include "skinpropertiescontrols.h"

#include "custompropertiestable.h"
#include "fhanchorwidget.h"
#include "fhasker.h"
#include "fhcollapseheader.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "logiceditor.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinvaluewidgets.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// "%1px" / "%1%": general notation, 6 significant digits, a dot.
QString cssNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void SkinProperties::sendElement(const SkinElementSPtr &carrier, PropertiesElements id)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifySelectedElements(carrier, id);
}

SkinElementSPtr SkinProperties::editTarget(int kind) const
{
    if (m_filling || !m_controller.toStrongRef())
        return {};
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return {};
    SkinElementSPtr active = model->activeElement();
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

void SkinProperties::slotPropertyModified()
{
    if (m_filling)
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    QObject *s = sender();

    // With nothing selected the skin's own sections send their edits.
    if (model->selectedElements.isEmpty() && !model->containerOpened)
        return;

    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    auto element = [&model] { return SkinElementSPtr(new SkinElement(model)); };
    auto resizable = [&model] { return SkinElementSPtr(new SkinElementResizable(model)); };
    auto send = [this](const SkinElementSPtr &carrier, PropertiesElements id) { sendElement(carrier, id); };

    if (s == elementId) {
        auto c = element();
        c->id = elementId->text();
        send(c, ElementId);
    } else if (s == posX) {
        auto c = element();
        c->x = posX->value();
        c->setCachedX(float(posX->value()));
        send(c, PositionX);
    } else if (s == posY) {
        auto c = element();
        c->y = posY->value();
        c->setCachedY(float(posY->value()));
        send(c, PositionY);
    } else if (s == posXCss) {
        auto c = element();
        c->xPosCSS = posXCss->text();
        send(c, PositionXCss);
    } else if (s == posYCss) {
        auto c = element();
        c->yPosCSS = posYCss->text();
        send(c, PositionYCss);
    } else if (s == anchor) {
        auto c = element();
        c->anchor = anchor->anchorId();
        send(c, Anchor);
    } else if (s == width || s == height) {
        auto c = resizable();
        auto *r = static_cast<SkinElementResizable *>(c.data());
        if (s == width)
            r->setWidth(float(width->value()), true);
        else
            r->setHeight(float(height->value()), true);
        setAspectRatioForModElement(r);
        send(c, s == width ? Width : Height);
    } else if (s == widthCss || s == heightCss) {
        auto c = resizable();
        auto *r = static_cast<SkinElementResizable *>(c.data());
        if (s == widthCss)
            r->widthCSS = widthCss->text();
        else
            r->heightCSS = heightCss->text();
        send(c, s == widthCss ? WidthCss : HeightCss);
    } else if (s == scaleX || s == scaleY) {
        auto c = element();
        if (s == scaleX)
            c->scaleX = float(scaleX->value() / 100.0);
        else
            c->scaleY = float(scaleY->value() / 100.0);
        send(c, s == scaleX ? ScaleX : ScaleY);
    } else if (s == center) {
        auto c = element();
        c->center = center->anchorId();
        send(c, TransformOrigin);
    } else if (s == angle) {
        auto c = element();
        c->angle = float(angle->value());
        send(c, Angle);
    } else if (s == visible) {
        auto c = element();
        c->visible = visible->isChecked();
        send(c, Visible);
    } else if (s == alpha) {
        auto c = element();
        c->alpha = float(alpha->value());
        send(c, Alpha);
    } else if (s == handCursor) {
        auto c = element();
        c->handCursor = handCursor->isChecked();
        send(c, HandCursor);
    } else if (s == zIndex) {
        auto c = element();
        c->zIndex = zIndex->value();
        send(c, ZIndex);
    } else if (s == permeable) {
        auto c = element();
        c->permeable = permeable->isChecked();
        send(c, Permeable);
    } else if (s == hotspotProxy) {
        auto c = element();
        c->hotspotProxy = hotspotProxy->text();
        send(c, HotspotProxy);
    } else if (s == cssClasses) {
        auto c = element();
        c->cssClasses = cssClasses->text();
        send(c, CssClasses);
    } else if (s == cssStyles) {
        auto c = element();
        c->cssStyles = cssStyles->text();
        send(c, CssStyles);
    } else if (s == cssStylesInner) {
        auto c = element();
        c->cssStylesInner = cssStylesInner->text();
        send(c, CssStylesInner);
    } else if (s == keyCode) {
        auto c = element();
        c->keyCode = keyCode->keyCode();
        send(c, KeyCode);
    } else if (s == noTranslation) {
        auto c = element();
        c->noTranslation = noTranslation->isChecked();
        send(c, NoTranslation);
    } else if (s == tabIndex) {
        auto c = element();
        c->tabIndex = tabIndex->value();
        send(c, TabIndex);
    } else if (s == ariaLabel) {
        auto c = element();
        c->ariaLabel = ariaLabel->text();
        send(c, AriaLabel);
    } else if (s == ariaDescription) {
        auto c = element();
        c->ariaDescription = ariaDescription->text();
        send(c, AriaDescription);
    } else if (s == ariaDetails) {
        auto c = element();
        c->ariaDetails = ariaDetails->toPlainText();
        send(c, AriaDetails);
    } else if (s == ariaRole) {
        auto c = element();
        c->ariaRole = ariaRole->currentText();
        send(c, AriaRole);
    } else if (s == ariaHidden) {
        auto c = element();
        c->ariaHidden = ariaHidden->isChecked();
        send(c, AriaHidden);
    } else if (s == notes) {
        auto c = element();
        c->notes = notes->toPlainText();
        send(c, Notes);
    } else if (s == masking) {
        const int kind = active->kind();
        if (kind == SkinKind::Rectangle || kind == SkinKind::Container || kind == SkinKind::Cloner) {
            auto c = resizable();
            static_cast<SkinElementResizable *>(c.data())->mask = masking->isChecked();
            send(c, Mask);
        }
    }
}

void SkinProperties::setAspectRatioForModElement(SkinElementResizable *modifiedElement)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model || !modifiedElement)
        return;
    if (auto *active = dynamic_cast<SkinElementResizable *>(model->activeElement().data()))
        modifiedElement->aspectRatio = active->aspectRatio;
}

void SkinProperties::slotLockAspectRatio()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    model->aspectRatioLocked = !model->aspectRatioLocked;
    lockAspect->setIcon(QIcon(model->aspectRatioLocked ? QStringLiteral(":/images/link.png")
                                                       : QStringLiteral(":/images/link_disabled.png")));
    if (model->aspectRatioLocked) {
        if (auto *active = dynamic_cast<SkinElementResizable *>(model->activeElement().data())) {
            if (active->pixelHeight() != 0)
                active->aspectRatio = active->pixelWidth() / active->pixelHeight();
        }
    }
}

void SkinProperties::generateUniqueId()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    const QString base = elementId->text();
    const QList<SkinElementSPtr> selection = model->selectedElements;
    controller->slotBeginUndoMacro(selection.size() < 2 ? tr("Make element ID unique")
                                                        : tr("Make element IDs unique"));
    for (const SkinElementSPtr &e : selection) {
        auto carrier = SkinElementSPtr(new SkinElement(model));
        carrier->id = model->uniqueElementId(base, QLatin1Char('_'));
        controller->slotModifyElement(e, carrier, ElementId);
    }
    controller->slotEndUndoMacro();
}

void SkinProperties::slotUnitChanged()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (m_filling || !combo)
        return;
    unitChanged(combo);
}

void SkinProperties::unitChanged(QComboBox *combo)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    const int newUnit = combo->currentData().toInt();
    if (combo->currentIndex() < 0)
        return;
    auto *sized = dynamic_cast<SkinElementResizable *>(active.data());
    const bool sizeAxis = combo == widthUnit || combo == heightUnit;
    if (sizeAxis && !sized)
        return;

    const QList<SkinElementSPtr> &sel = model->selectedElements;
    slotBeginUndoMacro(sel.size() == 1 ? tr("Modify Element \"%1\"").arg(sel.first()->id) : tr("Modify Elements"));

    int stored = 0;
    bool useCss = false;
    QString css;
    double value = 0;
    PropertiesElements flagId, cssId, unitId;
    if (combo == xUnit) {
        stored = active->xUnit();
        useCss = active->useXPosCSS;
        css = active->xPosCSS;
        value = stored == 0 ? active->x : std::round(double(active->x) * 100.0) / 100.0;
        flagId = UsePositionXCss, cssId = PositionXCss, unitId = PositionXUnit;
    } else if (combo == yUnit) {
        stored = active->yUnit();
        useCss = active->useYPosCSS;
        css = active->yPosCSS;
        value = stored == 0 ? active->y : std::round(double(active->y) * 100.0) / 100.0;
        flagId = UsePositionYCss, cssId = PositionYCss, unitId = PositionYUnit;
    } else if (combo == widthUnit) {
        stored = sized->widthUnit;
        useCss = sized->useWidthCSS;
        css = sized->widthCSS;
        value = stored == 0 ? sized->pixelWidth() : sized->percentWidth();
        flagId = UseWidthCss, cssId = WidthCss, unitId = WidthUnit;
    } else {
        stored = sized->heightUnit;
        useCss = sized->useHeightCSS;
        css = sized->heightCSS;
        value = stored == 0 ? sized->pixelHeight() : sized->percentHeight();
        flagId = UseHeightCss, cssId = HeightCss, unitId = HeightUnit;
    }
    const int old = useCss ? 4 : stored;
    auto carrier = [&]() -> SkinElementSPtr {
        if (sizeAxis)
            return SkinElementSPtr(new SkinElementResizable(model));
        return SkinElementSPtr(new SkinElement(model));
    };
    bool done = false;
    if (newUnit == 4 || old == 4) {
        auto c = carrier();
        const bool on = newUnit == 4;
        if (combo == xUnit)
            c->useXPosCSS = on;
        else if (combo == yUnit)
            c->useYPosCSS = on;
        else if (combo == widthUnit)
            static_cast<SkinElementResizable *>(c.data())->useWidthCSS = on;
        else
            static_cast<SkinElementResizable *>(c.data())->useHeightCSS = on;
        sendElement(c, flagId);
        if (on) {
            if (css.isEmpty()) {
                const QString text = cssNumber(value) + (old == 0 ? QStringLiteral("px") : QStringLiteral("%"));
                auto t = carrier();
                if (combo == xUnit)
                    t->xPosCSS = text;
                else if (combo == yUnit)
                    t->yPosCSS = text;
                else if (combo == widthUnit)
                    static_cast<SkinElementResizable *>(t.data())->widthCSS = text;
                else
                    static_cast<SkinElementResizable *>(t.data())->heightCSS = text;
                sendElement(t, cssId);
            }
            done = true;
        }
    }
    if (!done && newUnit != 4 && stored != newUnit) {
        auto c = carrier();
        if (combo == xUnit)
            c->setXUnit(newUnit);
        else if (combo == yUnit)
            c->setYUnit(newUnit);
        else if (combo == widthUnit)
            static_cast<SkinElementResizable *>(c.data())->widthUnit = newUnit;
        else
            static_cast<SkinElementResizable *>(c.data())->heightUnit = newUnit;
        sendElement(c, unitId);
    }
    slotEndUndoMacro();
}

// ---- logic blocks ----

QString SkinProperties::logicIconFile(int code) const
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    QString file = QStringLiteral(":/images/logic.png");
    if (model) {
        bool any = false;
        for (const SkinElementSPtr &e : model->selectedElements)
            any = any || !e->logicBlock(code).isNull();
        if (any) {
            const SkinElementSPtr active = model->activeElement();
            const SkinElementLogicBlockSPtr lb = active ? active->logicBlock(code) : SkinElementLogicBlockSPtr();
            file = lb && lb->additiveMode ? QStringLiteral(":/images/logic_active_additive.png")
                                          : QStringLiteral(":/images/logic_active.png");
        }
    }
    return file;
}

QIcon SkinProperties::logicButtonIcon(int code) const
{
    return QIcon(QPixmap::fromImage(QImage(logicIconFile(code))));
}

void SkinProperties::updateLogic(const SkinModel2SPtr &model)
{
    for (auto it = logicButtons.cbegin(); it != logicButtons.cend(); ++it) {
        it.value()->setIcon(logicButtonIcon(it.key()));
        it.value()->setProperty("logicIcon", logicIconFile(it.key()));
    }
    const SkinElementSPtr active = model->activeElement();
    const QList<int> invalid = active ? model->logicBlockWarnings.value(active) : QList<int>();
    for (auto it = logicWarnings.cbegin(); it != logicWarnings.cend(); ++it)
        it.value()->setVisible(invalid.contains(it.key()));
}

void SkinProperties::slotLogic()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    auto *button = qobject_cast<QPushButton *>(sender());
    const int code = button ? logicButtons.key(button, -1) : -1;
    if (code < 0)
        return;
    button->setDown(false);
    const SkinElementSPtr active = model->activeElement();
    if (!active)
        return;
    const SkinElementLogicBlockSPtr own = active->logicBlock(code);
    const bool isNew = own.isNull();
    bool markChanged = false;
    if (model->selectedElements.size() >= 2) {
        bool consistent = true;
        for (const SkinElementSPtr &e : model->selectedElements) {
            const SkinElementLogicBlockSPtr lb = e->logicBlock(code);
            if (own)
                consistent = consistent && lb && *lb == *own;
            else
                consistent = consistent && lb.isNull();
        }
        if (!consistent) {
            FhAsker::Request r;
            r.icon = FhAsker::Warning;
            r.title = tr("Warning");
            r.text = tr("You have selected a number of skin elements with different logic blocks for this "
                        "property.\nDo you want to assign the active element's logic block to all elements in the "
                        "selection?");
            r.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
            if (FhAsker::ask(r) != FhAsker::Yes)
                return;
            markChanged = true;
        }
    }
    LogicEditor editor(model, active, nullptr, code, isNew, m_window);
    if (markChanged)
        editor.setModified(true);
    if (m_window)
        connect(&editor, &QDialog::finished, m_window, &QWidget::raise);
    connect(&editor, &LogicEditor::signalCreateLogicBlock, this, &SkinProperties::slotCreateLogicBlock);
    connect(&editor, &LogicEditor::signalModifyLogicBlock, this, &SkinProperties::slotModifyLogicBlock);
    connect(&editor, &LogicEditor::signalRemoveLogicBlock, this, &SkinProperties::slotRemoveLogicBlock);
    editor.exec();
}

void SkinProperties::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotCreateLogicBlock(lb);
}

void SkinProperties::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotModifyLogicBlock(lb);
}

void SkinProperties::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotRemoveLogicBlock(lb);
}

QPushButton *SkinProperties::createValueEditorButton(QLineEdit *field, const QString &label, bool finished)
{
    auto *b = SkinPropertiesControls::plainButton(QString(), this);
    b->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
    connect(b, &QPushButton::clicked, this, [this, field, label, finished] { openValueEditor(field, label, finished); });
    return b;
}

void SkinProperties::openValueEditor(QLineEdit *field, const QString &label, bool finished)
{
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
    field->setText(edit->toPlainText());
    // As if typed: the field sends the value the way it sends a typed one.
    if (finished)
        emit field->editingFinished();
    else
        emit field->textEdited(field->text());
}
