// The controls of the skin, sound, position, appearance, accessibility and
// advanced sections, with their connections.
#include "skinproperties.h"

#include "custompropertiestable.h"
#include "fhskincontroller.h"
#include "fhanchorwidget.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "fhvalueeditors.h"
#include "skinpropertiescontrols.h"
#include "skinvaluewidgets.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace SkinPropertiesControls;

QPushButton *SkinProperties::createLogicButton()
{
    auto *b = new QPushButton(this);
    b->setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/images/logic.png")))));
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setDefault(false);
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    connect(b, &QPushButton::pressed, this, &SkinProperties::slotLogic);
    return b;
}

QWidget *SkinProperties::logicLabelCell(QWidget *label, int code)
{
    auto *cell = new QWidget(this);
    auto *h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label);
    h->addStretch();
    QPushButton *button = createLogicButton();
    h->addWidget(button);
    auto *warning = new FhWarningIcon(QString(), QString(), cell);
    h->addWidget(warning);
    h->addSpacing(5);
    logicButtons.insert(code, button);
    logicWarnings.insert(code, warning);
    return cell;
}

void SkinProperties::fillUnitCombo(QComboBox *combo, bool withAuto)
{
    combo->clear();
    combo->addItem(QIcon(), tr("Pixels"), 0);
    combo->addItem(QIcon(), tr("Percent"), 1);
    combo->addItem(QIcon(), tr("CSS"), 4);
    if (withAuto)
        combo->addItem(QIcon(), tr("auto"), 5);
}

void SkinProperties::createPositionSection()
{
    QWidget *c = m_contents[SectionPosition];
    QGridLayout *g = gridOf(c);
    positionGrid = g;
    g->setColumnStretch(2, 2);

    g->addWidget(new QLabel(tr("ID:"), c), 0, 0);
    elementId = new QLineEdit(c);
    idWarning = new FhWarningIcon(tr("This ID is not unique!"), tr("(Click the warning icon to generate a unique ID.)"),
                                  c);
    idWarning->hide();
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(elementId);
    idRow->addWidget(idWarning);
    g->addLayout(idRow, 0, 1, 1, 2);
    connect(elementId, &QLineEdit::textChanged, this, &SkinProperties::slotPropertyModified);
    connect(idWarning, &FhWarningIcon::fixMe, this, &SkinProperties::generateUniqueId);

    positionLabel = new ResetLabel(tr("Position:"), c);
    positionLabel->setToolTip(tr("Double-click to set position to 0/0."));
    g->addWidget(logicLabelCell(positionLabel, 0), 1, 0);

    auto axisRow = [&](int r, const QString &text, const QString &icon, const QString &tip, FhClickLabel *&label,
                       FhDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit, double min) {
        auto *sub = new QHBoxLayout;
        sub->addWidget(new QLabel(text, c));
        label = new FhClickLabel(c);
        label->setPixmap(QPixmap(icon).scaled(16, 16));
        label->setToolTip(tip);
        label->setCursor(Qt::PointingHandCursor);
        sub->addWidget(label);
        g->addLayout(sub, r, 1);
        auto *value = new QHBoxLayout;
        spin = doubleSpin(min, 10000, 0, 1, c);
        css = new QLineEdit(c);
        css->hide();
        unit = new QComboBox(c);
        fillUnitCombo(unit, false);
        value->addWidget(spin);
        value->addWidget(css, 2);
        value->addWidget(unit);
        g->addLayout(value, r, 2);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);
        connect(css, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);
        connect(unit, &QComboBox::currentIndexChanged, this, &SkinProperties::slotUnitChanged);
        return value;
    };
    axisRow(1, tr("X:"), QStringLiteral(":/images/posX_fromLeft.png"), tr("Double-click to set X position to 0."),
            xLabel, posX, posXCss, xUnit, -10000);
    axisRow(2, tr("Y:"), QStringLiteral(":/images/posY_fromTop.png"), tr("Double-click to set Y position to 0."),
            yLabel, posY, posYCss, yUnit, -10000);
    g->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
    // A template is drawn at each hotspot of the tour, not where it sits on the canvas.
    hotspotPositionNote = new QLabel(tr("The position of a hotspot template is an offset from the hotspot's point "
                                        "in the tour; 0/0 draws it at the point."),
                                     c);
    hotspotPositionNote->setWordWrap(true);
    hotspotPositionNote->hide();
    g->addWidget(hotspotPositionNote, 3, 1, 1, 2);
    g->addWidget(new QLabel(tr("Anchor:"), c), 4, 1);
    anchor = new FhAnchorWidget(c);
    g->addWidget(anchor, 4, 2, Qt::AlignLeft);
    connect(anchor, &FhAnchorWidget::idChanged, this, &SkinProperties::slotPropertyModified);
    sizeSpacer = new QSpacerItem(8, 8, QSizePolicy::Fixed, QSizePolicy::Fixed);
    g->addItem(sizeSpacer, 5, 0);

    auto *sizeLabel = new QLabel(tr("Size:"), c);
    QWidget *sizeCell = logicLabelCell(sizeLabel, 1);
    g->addWidget(sizeCell, 6, 0);
    auto *widthLabel = new QLabel(tr("Width:"), c);
    auto *heightLabel = new QLabel(tr("Height:"), c);
    g->addWidget(widthLabel, 6, 1);
    g->addWidget(heightLabel, 7, 1);
    FhClickLabel *unused = nullptr;
    Q_UNUSED(unused)
    auto sizeRow = [&](int r, FhDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit) {
        auto *value = new QHBoxLayout;
        spin = doubleSpin(1, 10000, 0, 1, c);
        css = new QLineEdit(c);
        css->hide();
        unit = new QComboBox(c);
        fillUnitCombo(unit, false);
        value->addWidget(spin);
        value->addWidget(css, 2);
        value->addWidget(unit);
        g->addLayout(value, r, 2);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);
        connect(css, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);
        connect(unit, &QComboBox::currentIndexChanged, this, &SkinProperties::slotUnitChanged);
        return value;
    };
    QHBoxLayout *wrow = sizeRow(6, width, widthCss, widthUnit);
    sizeRow(7, height, heightCss, heightUnit);
    lockAspect = plainButton(QString(), c);
    lockAspect->setFlat(true);
    lockAspect->setIcon(QIcon(QStringLiteral(":/images/link_disabled.png")));
    lockAspect->setToolTip(tr("Lock Aspect Ratio"));
    lockAspect->setCursor(Qt::PointingHandCursor);
    wrow->addWidget(lockAspect);
    connect(lockAspect, &QPushButton::clicked, this, &SkinProperties::slotLockAspectRatio);
    sizeRowWidgets = {sizeCell, widthLabel, heightLabel, width, height, widthUnit, heightUnit, lockAspect};

    resetSize = plainButton(tr("Reset Size"), c);
    resetSizeHalf = plainButton(tr("Reset Size / 2"), c);
    resetSizeHalf->setToolTip(tr("This will give you the best quality images for HiDPI displays."));
    auto *rrow = new QHBoxLayout;
    rrow->addWidget(resetSize);
    rrow->addWidget(resetSizeHalf);
    rrow->addStretch();
    g->addLayout(rrow, 8, 1, 1, 2);
    connect(resetSize, &QPushButton::pressed, this, &SkinProperties::resetImageSize);
    connect(resetSizeHalf, &QPushButton::pressed, this, &SkinProperties::resetImageSize);

    connect(positionLabel, &ResetLabel::doubleClicked, this, [this] {
        slotBeginUndoMacro(tr("Modify Element"));
        setSpinValueRounded(posX, 0);
        setSpinValueRounded(posY, 0);
        slotEndUndoMacro();
    });
    connect(xLabel, &FhClickLabel::mouseDoubleClick, this, [this] { setSpinValueRounded(posX, 0); });
    connect(yLabel, &FhClickLabel::mouseDoubleClick, this, [this] { setSpinValueRounded(posY, 0); });
}

void SkinProperties::createAppearanceSection()
{
    QWidget *c = m_contents[SectionAppearance];
    QGridLayout *g = gridOf(c);
    scalingLabel = new ResetLabel(tr("Scaling:"), c);
    g->addWidget(logicLabelCell(scalingLabel, 2), 0, 0);
    g->addWidget(new QLabel(tr("X:"), c), 0, 1);
    scaleX = doubleSpin(0, 10000, 0, 1, c);
    scaleX->setSuffix(QStringLiteral("%"));
    g->addWidget(scaleX, 0, 2);
    auto *centerBox = new QHBoxLayout;
    centerBox->addWidget(new QLabel(tr("Center:"), c));
    center = new FhAnchorWidget(c);
    centerBox->addWidget(center);
    centerBox->addStretch();
    g->addLayout(centerBox, 0, 3, 2, 1);
    g->addWidget(new QLabel(tr("Y:"), c), 1, 1);
    scaleY = doubleSpin(0, 10000, 0, 1, c);
    scaleY->setSuffix(QStringLiteral("%"));
    g->addWidget(scaleY, 1, 2);
    angleLabel = new ResetLabel(tr("Angle:"), c);
    g->addWidget(logicLabelCell(angleLabel, 3), 2, 0);
    angle = doubleSpin(-360, 360, 1, 5, c);
    g->addWidget(angle, 2, 2);
    g->addWidget(logicLabelCell(new QLabel(tr("Visible:"), c), 4), 3, 0);
    visible = new QCheckBox(c);
    g->addWidget(visible, 3, 2);
    alphaLabel = new ResetLabel(tr("Alpha:"), c);
    g->addWidget(logicLabelCell(alphaLabel, 5), 4, 0);
    alpha = doubleSpin(0, 1, 3, 0.10001, c);
    g->addWidget(alpha, 4, 2);
    g->addWidget(new QLabel(tr("Hand Cursor:"), c), 5, 0);
    handCursor = new QCheckBox(c);
    g->addWidget(handCursor, 5, 2);
    maskingLabel = new QLabel(tr("Masking:"), c);
    g->addWidget(maskingLabel, 6, 0);
    masking = new QCheckBox(tr("Enabled"), c);
    g->addWidget(masking, 6, 1, 1, 3);

    for (QDoubleSpinBox *s : {static_cast<QDoubleSpinBox *>(scaleX), static_cast<QDoubleSpinBox *>(scaleY),
                              static_cast<QDoubleSpinBox *>(angle), static_cast<QDoubleSpinBox *>(alpha)})
        connect(s, &QDoubleSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);
    for (QCheckBox *b : {visible, handCursor, masking})
        connect(b, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
    connect(center, &FhAnchorWidget::idChanged, this, &SkinProperties::slotPropertyModified);
    connect(scalingLabel, &ResetLabel::doubleClicked, this, [this] {
        slotBeginUndoMacro(tr("Modify Element"));
        setSpinValueRounded(scaleX, 100);
        setSpinValueRounded(scaleY, 100);
        slotEndUndoMacro();
    });
    connect(angleLabel, &ResetLabel::doubleClicked, this, [this] { setSpinValueRounded(angle, 0); });
    connect(alphaLabel, &ResetLabel::doubleClicked, this, [this] { setSpinValueRounded(alpha, 1); });
}

void SkinProperties::createAccessibilitySection()
{
    QWidget *c = m_contents[SectionAccessibility];
    QGridLayout *g = gridOf(c);
    g->addWidget(logicLabelCell(new QLabel(tr("Tab Index:"), c), 16), 0, 0, Qt::AlignVCenter);
    tabIndex = intSpin(-1, 99, 1, c);
    auto *th = new QHBoxLayout;
    th->addWidget(tabIndex);
    th->addStretch();
    g->addLayout(th, 0, 1);
    g->addWidget(new QLabel(tr("ARIA Label:"), c), 1, 0);
    ariaLabel = new QLineEdit(c);
    g->addWidget(ariaLabel, 1, 1);
    g->addWidget(new QLabel(tr("ARIA Description:"), c), 2, 0);
    ariaDescription = new QLineEdit(c);
    g->addWidget(ariaDescription, 2, 1);
    g->addWidget(new QLabel(tr("ARIA Details:"), c), 3, 0, Qt::AlignVCenter);
    ariaDetails = new SkinPropsTextEdit(c);
    ariaDetails->setMaximumHeight(50);
    g->addWidget(ariaDetails, 3, 1);
    g->addWidget(new QLabel(tr("ARIA Role:"), c), 4, 0);
    ariaRole = new QComboBox(c);
    ariaRole->setEditable(true);
    ariaRole->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    ariaRole->addItems({QString(), QStringLiteral("banner"), QStringLiteral("button"), QStringLiteral("combobox"),
                        QStringLiteral("contentinfo"), QStringLiteral("dialog"), QStringLiteral("list"),
                        QStringLiteral("listbox"), QStringLiteral("listitem"), QStringLiteral("main"),
                        QStringLiteral("navigation"), QStringLiteral("option"), QStringLiteral("region"),
                        QStringLiteral("status"), QStringLiteral("toolbar"), QStringLiteral("tooltip")});
    ariaRole->setCurrentIndex(0);
    g->addWidget(ariaRole, 4, 1);
    g->addWidget(new QLabel(tr("ARIA Hidden:"), c), 5, 0);
    ariaHidden = new QCheckBox(c);
    g->addWidget(ariaHidden, 5, 1);
    connect(tabIndex, &QSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);
    connect(ariaLabel, &QLineEdit::editingFinished, this, &SkinProperties::slotPropertyModified);
    connect(ariaDescription, &QLineEdit::editingFinished, this, &SkinProperties::slotPropertyModified);
    connect(ariaDetails, &SkinPropsTextEdit::editingFinished, this, &SkinProperties::slotPropertyModified);
    connect(ariaRole, &QComboBox::currentTextChanged, this, &SkinProperties::slotPropertyModified);
    connect(ariaHidden, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
}

void SkinProperties::createAdvancedSection()
{
    QWidget *c = m_contents[SectionAdvanced];
    QGridLayout *g = gridOf(c);
    g->addWidget(new QLabel(tr("Z-Index:"), c), 0, 0);
    zIndex = new FhEnableSpinBox(c);
    zIndex->setRange(-10000, 9999);
    zIndex->setSpecialValueText(tr("default"));
    zIndexDefault = new QCheckBox(tr("default"), c);
    auto *zh = new QHBoxLayout;
    zh->addWidget(zIndex);
    zh->addWidget(zIndexDefault);
    zh->addStretch();
    g->addLayout(zh, 0, 1);
    g->addWidget(new QLabel(tr("Permeable:"), c), 1, 0);
    permeable = new QCheckBox(c);
    g->addWidget(permeable, 1, 1);
    g->addWidget(new QLabel(tr("Hotspot Proxy ID:"), c), 2, 0);
    hotspotProxy = new QLineEdit(c);
    g->addWidget(hotspotProxy, 2, 1);
    auto cssRow = [&](int r, QWidget *label, const QString &title, QLineEdit *&edit, QPushButton *&button) {
        g->addWidget(label, r, 0, Qt::AlignVCenter);
        edit = new QLineEdit(c);
        button = createValueEditorButton(edit, title, false);
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(button);
        g->addLayout(h, r, 1);
        connect(edit, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);
    };
    cssRow(3, logicLabelCell(new QLabel(tr("CSS Classes:"), c), 17), tr("CSS Classes:"), cssClasses, cssClassesEdit);
    cssRow(4, new QLabel(tr("CSS Styles:"), c), tr("CSS Styles:"), cssStyles, cssStylesEdit);
    cssStylesInnerLabel = new QLabel(tr("CSS Styles Inner Element:"), c);
    cssRow(5, cssStylesInnerLabel, tr("CSS Styles Inner Element:"), cssStylesInner, cssStylesInnerEdit);
    g->addWidget(new QLabel(tr("Keyboard Shortcut:"), c), 6, 0);
    keyCode = new KeycodeLineEdit(c);
    keyCode->setFixedWidth(60);
    keyCodeClear = plainButton(tr("Clear"), c);
    auto *kh = new QHBoxLayout;
    kh->addWidget(keyCode);
    kh->addWidget(keyCodeClear);
    kh->addStretch(10);
    g->addLayout(kh, 6, 1);
    g->addWidget(new QLabel(tr("Exclude from Translation:"), c), 7, 0);
    noTranslation = new QCheckBox(c);
    g->addWidget(noTranslation, 7, 1);

    connect(zIndex, &QSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);
    connect(zIndex, &FhEnableSpinBox::signalEnable, this, &SkinProperties::slotEnableZIndex);
    connect(zIndexDefault, &QCheckBox::stateChanged, this, &SkinProperties::slotDisableZIndex);
    connect(permeable, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
    connect(hotspotProxy, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);
    connect(keyCode, &KeycodeLineEdit::keyCodeEdited, this, &SkinProperties::slotPropertyModified);
    connect(keyCodeClear, &QPushButton::clicked, this, &SkinProperties::slotClearKeyCode);
    connect(noTranslation, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
}

void SkinProperties::slotEnableZIndex()
{
    zIndexDefault->setChecked(false);
}

void SkinProperties::slotDisableZIndex()
{
    const bool isDefault = zIndexDefault->checkState() == Qt::Checked;
    zIndex->setEnabled(!isDefault);
    zIndex->setValue(isDefault ? -10000 : 0);
}

void SkinProperties::slotClearKeyCode()
{
    keyCode->setKeyCode(-1, true);
}
