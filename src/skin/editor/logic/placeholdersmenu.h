#pragma once
// The one placeholder picker of the skin editor: the fixed placeholder
// groups, the cloner placeholders that fit the active element's cloner, and
// the skin variables; choosing an entry emits the text to insert, "$(%1)" for
// a placeholder or "$(*%1)" for a variable. The skin model is held weakly.

#include "skinmodel2.h"

#include <QIcon>
#include <QMenu>
#include <QWeakPointer>

// Icon of a variable's source (SkinVariablePropertyType); empty for none.
QIcon variablePropertyTypeIcon(int propertyType);
QString variablePropertyTypeIconPath(int propertyType);

class PlaceholdersMenu : public QMenu
{
    Q_OBJECT
public:
    PlaceholdersMenu(QSharedPointer<SkinModel2> model, QWidget *parent = nullptr);

    // Refills "Cloner" for the model's active element.
    void addPlaceholderGroups(QSharedPointer<SkinModel2> model);

    QMenu *clonerMenu() const { return m_cloner; }
    QMenu *variablesMenu() const { return m_variables; }

signals:
    void insertPlaceholder(QString text);

public slots:
    void initVariablesPlaceholders();
    void slotEmitInsertPlaceholder();

private:
    QWeakPointer<SkinModel2> m_model;
    QMenu *m_cloner = nullptr;
    QMenu *m_variables = nullptr;
};
