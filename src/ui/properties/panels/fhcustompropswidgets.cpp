#include "fhcustompropswidgets.h"

#include "fhasker.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "skinmodel2.h"
#include "skinvariable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

enum ValueType { TextValue = 0, NumberValue = 1, BooleanValue = 2 };
constexpr int NoPropertyType = 3;
constexpr double ValueLimit = 99999999.99;

HlvConfigPanorama *masterView(const QSharedPointer<HlvPanoramaProject> &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    return master ? master->config() : nullptr;
}

HlvConfigPanoramaCustomProperty *definitionOf(const QWeakPointer<HlvPanoramaProject> &project, const QString &name)
{
    const QSharedPointer<HlvPanoramaProject> p = project.toStrongRef();
    return p ? p->customPropertyByName(name) : nullptr;
}

QString numberText(double value)
{
    return QString::number(value, 'f', 2);
}

QVBoxLayout *columnLayout(QWidget *column)
{
    return qobject_cast<QVBoxLayout *>(column->layout());
}

QWidget *newColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    return column;
}

} // namespace

// ---- FhFocusDoubleSpinBox -----------------------------------------------------

void FhFocusDoubleSpinBox::focusOutEvent(QFocusEvent *event)
{
    emit editingFinished();
    QDoubleSpinBox::focusOutEvent(event);
}

// ---- FhCustomPropEdit ---------------------------------------------------------

FhCustomPropEdit::FhCustomPropEdit(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName,
                                   bool showCopy)
    : m_varName(varName)
    , m_project(project)
{
    HlvConfigPanoramaCustomProperty *definition = project ? project->customPropertyByName(varName) : nullptr;
    m_description = definition ? definition->description() : QString();
    m_valueType = definition ? definition->valueType() : TextValue;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString copyTip = tr("Copy custom property value to all nodes.");
    const auto makeCopyButton = [&] {
        m_copy = new QPushButton(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
        m_copy->setToolTip(copyTip);
        m_copy->setFocusPolicy(Qt::ClickFocus);
        connect(m_copy, &QPushButton::clicked, this, &FhCustomPropEdit::slotCopyToTour);
    };
    switch (m_valueType) {
    case TextValue:
        m_text = new FhMarkdownHtmlLineEdit(tr("Value"), showCopy, copyTip, false, this);
        // Texts refer to a custom property as $(*name).
        m_text->editField()->setToolTip(tr("Placeholder: $(*%1)").arg(varName));
        connect(m_text, &FhMarkdownHtmlLineEdit::editingFinished, this, &FhCustomPropEdit::slotValueEdited);
        connect(m_text, &FhMarkdownHtmlLineEdit::copyProperty, this, &FhCustomPropEdit::slotCopyToTour);
        layout->addWidget(m_text);
        break;
    case NumberValue:
    case BooleanValue: {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        if (m_valueType == NumberValue) {
            m_number = new FhFocusDoubleSpinBox(this);
            m_number->setRange(-ValueLimit, ValueLimit);
            m_number->setDecimals(2);
            connect(m_number, &FhFocusDoubleSpinBox::editingFinished, this, &FhCustomPropEdit::slotValueEdited);
            row->addWidget(m_number);
        } else {
            m_boolean = new QComboBox(this);
            m_boolean->addItem(tr("true"), QStringLiteral("true"));
            m_boolean->addItem(tr("false"), QStringLiteral("false"));
            connect(m_boolean, &QComboBox::currentIndexChanged, this, &FhCustomPropEdit::slotValueEdited);
            row->addWidget(m_boolean);
        }
        if (showCopy) {
            makeCopyButton();
            row->addWidget(m_copy);
        }
        row->addStretch();
        layout->addLayout(row);
        break;
    }
    default: {
        // Hotspot values are chosen elsewhere: no editor, but a row's height,
        // so its label shows.
        const int height = QLineEdit().sizeHint().height();
        layout->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
        break;
    }
    }
    showDefaultValue();
}

void FhCustomPropEdit::setValue(const QString &value)
{
    m_noFeedback = true;
    m_currentValue = value;
    if (m_text) {
        m_text->setValue(value);
    } else if (m_number) {
        m_number->setValue(value.toDouble());
    } else if (m_boolean) {
        m_boolean->setCurrentIndex(m_boolean->findData(value));
    }
    m_noFeedback = false;
}

void FhCustomPropEdit::showDefaultValue()
{
    if (HlvConfigPanoramaCustomProperty *definition = definitionOf(m_project, m_varName))
        setValue(definition->defaultValue());
}

void FhCustomPropEdit::setCopyVisible(bool visible)
{
    if (m_text)
        m_text->setCopyButtonVisible(visible);
    if (m_copy)
        m_copy->setVisible(visible);
}

bool FhCustomPropEdit::hasCopyControl() const
{
    return m_copy || (m_text && m_text->copyButton());
}

void FhCustomPropEdit::slotValueEdited()
{
    if (m_noFeedback)
        return;
    QString value;
    if (m_text)
        value = m_text->value();
    else if (m_number)
        value = numberText(m_number->value());
    else if (m_boolean)
        value = m_boolean->currentData().toString();
    else
        return;
    // Compared as text: a stored "2.5" left unchanged still becomes "2.50".
    if (value != m_currentValue)
        emit valueEdited(m_varName, value);
}

void FhCustomPropEdit::slotCopyToTour()
{
    emit copyToTour(m_varName, m_currentValue);
}

// ---- FhCustomPropLabel --------------------------------------------------------

FhCustomPropLabel::FhCustomPropLabel(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName)
    : m_project(project)
    , m_varName(varName)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HlvConfigPanoramaCustomProperty *definition = project ? project->customPropertyByName(varName) : nullptr;
    const QString description = definition ? definition->description() : QString();
    m_label = new QLabel((description.isEmpty() ? varName : description) + QLatin1Char(':'), this);
    layout->addWidget(m_label);
    setToolTip(tr("Custom Property Variable Name: %1\nRight-click for options").arg(varName));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhCustomPropLabel::showContextMenu);
}

QString FhCustomPropLabel::text() const
{
    return m_label->text();
}

void FhCustomPropLabel::showContextMenu(QPoint pos)
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    QMenu menu(this);
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/edit_remove.png")),
                                     tr("Delete Custom Property"));
    QAction *description = menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Edit Description"));
    QAction *defaultValue =
        menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Edit Default Value"));
    QAction *chosen = menu.exec(mapToGlobal(pos));
    if (!chosen)
        return;
    if (chosen == remove) {
        emit propDeleted(m_varName);
        return;
    }
    HlvConfigPanoramaCustomProperty *definition = project->customPropertyByName(m_varName);
    if (!definition)
        return;
    if (chosen == description) {
        bool ok = false;
        const QString text =
            FhAsker::getText(tr("Edit Description"), tr("Description:"), definition->description(), &ok);
        if (ok)
            emit descriptionEdited(m_varName, text, definition->defaultValue());
    } else if (chosen == defaultValue) {
        editDefaultValue(definition);
    }
}

void FhCustomPropLabel::editDefaultValue(HlvConfigPanoramaCustomProperty *definition)
{
    const QString title = tr("Edit Default Value");
    const QString label = tr("Default Value:");
    // The dialogs may outlive the definition view: keep what is needed.
    const QString name = m_varName;
    const QString description = definition->description();
    bool ok = false;
    QString value;
    switch (definition->valueType()) {
    case TextValue:
        value = FhAsker::getText(title, label, definition->defaultValue(), &ok);
        break;
    case NumberValue: {
        const double number = FhAsker::getNumber(title, label, definition->defaultValue().toDouble(), -ValueLimit,
                                                 ValueLimit, 2, &ok);
        // Short general notation, with enough digits for the whole range:
        // six would turn 1234567.89 into 1.23457e+06.
        value = QString::number(number, 'g', 10);
        break;
    }
    case BooleanValue: {
        const QStringList words{tr("false"), tr("true")};
        QString word;
        ok = FhAsker::askText({title, label, QString(), words, 0}, word);
        // The keyword, never the translated word.
        value = words.indexOf(word) == 1 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    }
    default:
        return;
    }
    if (ok)
        emit defaultValueEdited(name, description, value);
}

// ---- FhCustomPropsWidgets -----------------------------------------------------

FhCustomPropsWidgets::FhCustomPropsWidgets(const QSharedPointer<HlvPanoramaProject> &project, int propertyType,
                                           QObject *parent)
    : QObject(parent)
    , labelsWidget(newColumn())
    , editorsWidget(newColumn())
    , m_project(project)
    , m_propertyType(propertyType)
{
}

FhCustomPropsWidgets::~FhCustomPropsWidgets()
{
    // The columns belong to the panel that placed them; unplaced ones go here.
    for (QWidget *column : {labelsWidget.data(), editorsWidget.data()})
        if (column && !column->parent())
            delete column;
}

bool FhCustomPropsWidgets::checkVariableName(const QSharedPointer<HlvPanoramaProject> &project, const QString &name,
                                             bool checkUnique)
{
    const char *context = "Check Variable Name";
    const QString title = QCoreApplication::translate(context, "Warning");
    if (name.isEmpty()) {
        FhAsker::warning(title, QCoreApplication::translate(context, "The variable name must not be empty!"));
        return false;
    }
    static const QRegularExpression rule(QStringLiteral("^[a-zA-Z0-9_]*?$"));
    if (!rule.match(name).hasMatch()) {
        FhAsker::warning(title,
                         QCoreApplication::translate(context, "Variable names may only contain letters, digits and _."));
        return false;
    }
    if (checkUnique) {
        if (HlvConfigPanorama *master = masterView(project)) {
            for (const HlvConfigPanoramaCustomProperty *definition : master->customProperties()) {
                if (definition->variableName() == name) {
                    FhAsker::warning(title, QCoreApplication::translate(context,
                                                                        "The variable name is already used in this "
                                                                        "project.\nVariable names must be unique."));
                    return false;
                }
            }
        }
    }
    return true;
}

QList<HlvConfigPanoramaCustomProperty *> FhCustomPropsWidgets::rowDefinitions() const
{
    QList<HlvConfigPanoramaCustomProperty *> result;
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master || !project->currentNode())
        return result;
    // The master node of a tour holds only the tour-wide texts.
    const bool textsOnly = project->isTour() && project->currentNode() == project->masterNode();
    for (HlvConfigPanoramaCustomProperty *definition : master->customProperties()) {
        if (definition->propertyType() != m_propertyType)
            continue;
        if (textsOnly && definition->valueType() != TextValue)
            continue;
        result << definition;
    }
    return result;
}

void FhCustomPropsWidgets::removeRows()
{
    for (FhCustomPropEdit *edit : std::as_const(m_edits)) {
        if (editorsWidget)
            columnLayout(editorsWidget)->removeWidget(edit);
        edit->hide();
        // Later: the row may be rebuilt from inside one of its own signals.
        edit->deleteLater();
    }
    for (FhCustomPropLabel *label : std::as_const(m_labels)) {
        if (labelsWidget)
            columnLayout(labelsWidget)->removeWidget(label);
        label->hide();
        label->deleteLater();
    }
    m_edits.clear();
    m_labels.clear();
}

void FhCustomPropsWidgets::createPropertyRows()
{
    for (FhCustomPropEdit *edit : std::as_const(m_edits))
        edit->showDefaultValue();
    const QList<HlvConfigPanoramaCustomProperty *> definitions = rowDefinitions();
    int agreeing = 0;
    for (const HlvConfigPanoramaCustomProperty *definition : definitions) {
        for (const FhCustomPropEdit *edit : std::as_const(m_edits)) {
            if (edit->varName() == definition->variableName() && edit->description() == definition->description()
                && edit->valueType() == definition->valueType()) {
                ++agreeing;
                break;
            }
        }
    }
    if (agreeing == m_edits.size() && agreeing == definitions.size())
        return;
    removeRows();
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project || !labelsWidget || !editorsWidget)
        return;
    const bool withCopy = m_propertyType == 0;
    for (const HlvConfigPanoramaCustomProperty *definition : definitions) {
        auto *edit = new FhCustomPropEdit(project, definition->variableName(), withCopy);
        auto *label = new FhCustomPropLabel(project, definition->variableName());
        connect(edit, &FhCustomPropEdit::valueEdited, this, &FhCustomPropsWidgets::propValueEdited);
        connect(edit, &FhCustomPropEdit::copyToTour, this, &FhCustomPropsWidgets::propValueCopyToTour);
        connect(label, &FhCustomPropLabel::descriptionEdited, this, &FhCustomPropsWidgets::propDescriptionEdited);
        connect(label, &FhCustomPropLabel::defaultValueEdited, this, &FhCustomPropsWidgets::propDefaultValueEdited);
        connect(label, &FhCustomPropLabel::propDeleted, this, &FhCustomPropsWidgets::propDeleted);
        // One height for both, so the two columns stay aligned.
        label->setFixedHeight(edit->sizeHint().height());
        columnLayout(editorsWidget)->addWidget(edit);
        columnLayout(labelsWidget)->addWidget(label);
        // Shown with their columns, whenever those are shown.
        edit->show();
        label->show();
        m_edits << edit;
        m_labels << label;
    }
}

void FhCustomPropsWidgets::setPropertyValues(const QString &varName, const QString &value)
{
    for (FhCustomPropEdit *edit : std::as_const(m_edits)) {
        if (edit->varName() == varName) {
            edit->setValue(value);
            return;
        }
    }
}

void FhCustomPropsWidgets::updateCopyToTourButtons()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    const bool tour = project && project->isTour();
    for (FhCustomPropEdit *edit : std::as_const(m_edits))
        edit->setCopyVisible(tour);
}

void FhCustomPropsWidgets::addCustomPropertyDialog()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!masterView(project))
        return;
    QDialog dialog;
    dialog.setWindowTitle(tr("Add Custom Property"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(tr("Property Parameters"), &dialog);
    auto *grid = new QGridLayout(group);
    auto *description = new QLineEdit(group);
    description->setObjectName(QStringLiteral("description"));
    auto *name = new QLineEdit(group);
    name->setObjectName(QStringLiteral("variableName"));
    m_typeBox = new QComboBox(group);
    m_typeBox->addItem(tr("Text"), TextValue);
    m_typeBox->addItem(tr("Number"), NumberValue);
    m_typeBox->addItem(tr("True/False"), BooleanValue);
    m_defaultText = new QLineEdit(group);
    m_defaultNumber = new QDoubleSpinBox(group);
    m_defaultNumber->setRange(-ValueLimit, ValueLimit);
    m_defaultNumber->setDecimals(2);
    m_defaultBoolean = new QComboBox(group);
    m_defaultBoolean->addItem(tr("false"), QStringLiteral("false"));
    m_defaultBoolean->addItem(tr("true"), QStringLiteral("true"));
    m_typeBox->setObjectName(QStringLiteral("type"));
    m_defaultText->setObjectName(QStringLiteral("defaultText"));
    m_defaultNumber->setObjectName(QStringLiteral("defaultNumber"));
    m_defaultBoolean->setObjectName(QStringLiteral("defaultBoolean"));
    grid->addWidget(new QLabel(tr("Description:"), group), 0, 0);
    grid->addWidget(description, 0, 1);
    grid->addWidget(new QLabel(tr("Variable Name:"), group), 1, 0);
    grid->addWidget(name, 1, 1);
    grid->addWidget(new QLabel(tr("Type:"), group), 2, 0);
    grid->addWidget(m_typeBox, 2, 1);
    grid->addWidget(new QLabel(tr("Default Value:"), group), 3, 0);
    auto *defaults = new QHBoxLayout;
    defaults->setContentsMargins(0, 0, 0, 0);
    defaults->addWidget(m_defaultText);
    defaults->addWidget(m_defaultNumber);
    defaults->addWidget(m_defaultBoolean);
    grid->addLayout(defaults, 3, 1);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, &FhCustomPropsWidgets::propTypeChanged);
    m_typeBox->setCurrentIndex(0);
    propTypeChanged();

    const bool accepted = dialog.exec() == QDialog::Accepted;
    const int type = m_typeBox->currentData().toInt();
    QString defaultValue;
    if (type == NumberValue)
        defaultValue = numberText(m_defaultNumber->value());
    else if (type == BooleanValue)
        defaultValue = m_defaultBoolean->currentData().toString();
    else
        defaultValue = m_defaultText->text();
    QString varName = name->text();
    varName.remove(QLatin1Char(' '));
    const QString text = description->text();
    m_typeBox = nullptr;
    m_defaultText = nullptr;
    m_defaultNumber = nullptr;
    m_defaultBoolean = nullptr;
    if (!accepted || !checkVariableName(project, varName, true))
        return;
    emit signalPropertyCreated(varName, type, text, m_propertyType, defaultValue);
}

void FhCustomPropsWidgets::propTypeChanged()
{
    if (!m_typeBox)
        return;
    const int type = m_typeBox->currentData().toInt();
    m_defaultText->setVisible(type == TextValue);
    m_defaultNumber->setVisible(type == NumberValue);
    m_defaultBoolean->setVisible(type == BooleanValue);
}

void FhCustomPropsWidgets::propValueEdited(QString varName, QString newValue)
{
    emit signalPropertyValueEdited(varName, newValue);
}

void FhCustomPropsWidgets::propValueCopyToTour(QString varName, QString value)
{
    emit signalPropertyValueCopyToTour(varName, value);
}

void FhCustomPropsWidgets::propDescriptionEdited(QString varName, QString newDescription, QString defaultValue)
{
    emit signalPropertyDescriptionEdited(varName, newDescription, defaultValue);
}

void FhCustomPropsWidgets::propDefaultValueEdited(QString varName, QString description, QString newDefaultValue)
{
    emit signalPropertyDefaultValueEdited(varName, description, newDefaultValue);
}

void FhCustomPropsWidgets::propDeleted(QString varName)
{
    emit signalPropertyDeleted(varName);
}

// ---- FhAddCustomPropButton ----------------------------------------------------

FhAddCustomPropButton::FhAddCustomPropButton(const QSharedPointer<HlvPanoramaProject> &project, int propertyType,
                                             QWidget *parent)
    : QToolButton(parent)
    , m_project(project)
    , m_propertyType(propertyType)
{
    setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    setToolTip(tr("Add Custom Property"));
    m_menu = new QMenu(this);
    setMenu(m_menu);
    // A click asks for the dialog, a long press opens the menu.
    setPopupMode(QToolButton::DelayedPopup);
    connect(m_menu, &QMenu::aboutToShow, this, &FhAddCustomPropButton::populateMenu);
}

FhAddCustomPropButton::~FhAddCustomPropButton() = default;

void FhAddCustomPropButton::populateMenu()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    if (!master)
        return;
    m_menu->clear();
    m_offered.clear();
    QAction *add = m_menu->addAction(tr("Add Custom Property"));
    connect(add, &QAction::triggered, this, &FhAddCustomPropButton::emitClicked);
    QMenu *fromSkin = m_menu->addMenu(tr("Create Property from Skin Variable"));

    QStringList taken;
    for (const HlvConfigPanoramaCustomProperty *definition : master->customProperties())
        taken << definition->variableName();
    HlvConfigPanoramaOutput *outputs = master->output();
    const QList<HlvConfigPanoramaOutputItem *> items = outputs ? outputs->items() : QList<HlvConfigPanoramaOutputItem *>();
    for (HlvConfigPanoramaOutputItem *item : items) {
        auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        if (!html || html->skinFile().isEmpty())
            continue;
        QString path = html->skinFile();
        resolveSkinFilename(project.data(), path, false);
        QSharedPointer<SkinModel2> skin(new SkinModel2(project));
        skin->resetSkin(skin);
        skin->reset();
        // A skin that does not load has reported itself and offers nothing.
        if (!QFileInfo(path).isFile() || skin->load(path, true) != 0)
            continue;
        for (const SkinVariable *variable : std::as_const(skin->variables)) {
            if (variable->propertyType == NoPropertyType || variable->propertyType != m_propertyType)
                continue;
            if (taken.contains(variable->name) || m_offered.contains(variable->name))
                continue;
            OfferedVariable offered;
            offered.name = variable->name;
            offered.valueType = variable->variableType;
            offered.initValue = variable->initValue;
            offered.description = variable->description;
            offered.propertyType = variable->propertyType;
            m_offered.insert(variable->name, offered);
            QAction *entry = fromSkin->addAction(variable->name);
            entry->setData(variable->name);
            connect(entry, &QAction::triggered, this, &FhAddCustomPropButton::skinVariableSelected);
        }
    }
    fromSkin->setEnabled(!m_offered.isEmpty());
}

void FhAddCustomPropButton::skinVariableSelected()
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (!entry)
        return;
    const auto it = m_offered.constFind(entry->data().toString());
    if (it == m_offered.constEnd())
        return;
    // Skin variables keep their names: the name rules are not applied here.
    emit propertyFromSkinVariable(it->name, it->valueType, it->description, it->propertyType, it->initValue);
}

void FhAddCustomPropButton::emitClicked()
{
    emit clicked();
}
