#pragma once
// FhAddCustomPropButton: the custom properties' add button: a click asks for
// the add dialog (clicked()); a long press opens the menu that also lists the
// output skins' exposed variables.

#include <QMap>
#include <QSharedPointer>
#include <QToolButton>
#include <QWeakPointer>

class HlvPanoramaProject;

class FhAddCustomPropButton : public QToolButton
{
    Q_OBJECT
public:
    FhAddCustomPropButton(const QSharedPointer<HlvPanoramaProject> &project, int propertyType, QWidget *parent);
    ~FhAddCustomPropButton() override;

    // What a skin variable brings to a new property.
    struct OfferedVariable {
        QString name;
        int valueType = 1;
        QString initValue;
        QString description;
        int propertyType = 3;
    };

signals:
    void propertyFromSkinVariable(QString varName, int varType, QString description, int propType,
                                  QString defaultValue);

private slots:
    void populateMenu();
    void skinVariableSelected();
    void emitClicked();

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    int m_propertyType = 0;
    QMenu *m_menu = nullptr;
    QMap<QString, OfferedVariable> m_offered;
};
