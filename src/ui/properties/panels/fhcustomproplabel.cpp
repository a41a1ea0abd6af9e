/*
 * Shows a property's label and offers its context menu, whose results leave as signals; neither
 * the definition nor the label text is changed here. Description and default value travel
 * together, so editing one sends the other along unchanged. The definition is looked up by name
 * when needed, because only a weak project reference and the name are kept.
 */
#include "fhcustomproplabel.h"

#include "fhasker.h"
#include "fhcustompropvalues.h"
#include "hlvconfigpanoramacustomproperty.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

using namespace FhCustomPropValues;

FhCustomPropLabel::FhCustomPropLabel(const QSharedPointer<HlvPanoramaProject> &project, const QString &varName)
    : m_project(project)
    , m_varName(varName)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HlvConfigPanoramaCustomProperty *definition = project ? project->customPropertyByName(varName) : nullptr;
    const QString description = definition ? definition->description() : QString();
    // A property "speed" without a description reads "speed:"; with the description "Fan speed" it
    // reads "Fan speed:". text() returns the colon too.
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
    // This strong reference keeps the project alive while the menu and the dialogs run their own
    // event loops.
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
    // Deleting needs only the name, so it is handled before the definition is looked up.
    if (chosen == remove) {
        emit propDeleted(m_varName);
        return;
    }
    // Fetched after the menu has closed, as the definition may have gone while it was open.
    HlvConfigPanoramaCustomProperty *definition = project->customPropertyByName(m_varName);
    if (!definition)
        return;
    if (chosen == description) {
        // Tells a cancelled dialog from an emptied text: an empty description is sent on, and a
        // label built from it shows the variable name.
        bool ok = false;
        const QString text =
            FhAsker::getText(tr("Edit Description"), tr("Description:"), definition->description(), &ok);
        if (ok)
            emit descriptionEdited(m_varName, text, definition->defaultValue());
    } else if (chosen == defaultValue) {
        editDefaultValue(definition);
    }
}

// Asks with a dialog suited to the value type and sends the answer as text. On cancel ok stays
// false and nothing is emitted.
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
        // A default that is no number starts the dialog at 0. An answer of 2.5 becomes "2.5" here,
        // without the padding to "2.50" that the row editor applies.
        const double number = FhAsker::getNumber(title, label, definition->defaultValue().toDouble(), -ValueLimit,
                                                 ValueLimit, 2, &ok);
        // Short general notation, with enough digits for the whole range:
        // six would turn 1234567.89 into 1.23457e+06.
        value = QString::number(number, 'g', 10);
        break;
    }
    case BooleanValue: {
        // The order matters: index 1 means true. In a German interface "wahr" would be found at 1
        // and stored as "true"; a word not in the list gives -1 and counts as false.
        const QStringList words{tr("false"), tr("true")};
        QString word;
        ok = FhAsker::askText({title, label, QString(), words, 0}, word);
        // The keyword, never the translated word.
        value = words.indexOf(word) == 1 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    }
    // Other value types have no dialog, so choosing the entry ends here without a signal.
    default:
        return;
    }
    if (ok)
        emit defaultValueEdited(name, description, value);
}
