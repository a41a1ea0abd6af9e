#include "fhcustompropswidgets.h"

#include "fhasker.h"
#include "fhcustompropedit.h"
#include "fhcustomproplabel.h"
#include "fhcustompropvalues.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvpanoramaproject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

using namespace FhCustomPropValues;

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
