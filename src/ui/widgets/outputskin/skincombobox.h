/*
 * A combo box that takes dropped skin files; it adds no signals of its own and reports a drop
 * through the inherited currentIndexChanged.
 */
#pragma once
// SkinComboBox: the skin chooser of FhOutputSkinWidget (see fhoutputskinwidget.h).

#include "fhskineditorwindow.h"
#include <QComboBox>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>
#include <QWeakPointer>

class SkinComboBox : public QComboBox
{
public:
    SkinComboBox(const QSharedPointer<HlvPanoramaProject> &project, bool vrSkin);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Weak, so the box does not keep a closed project alive; dropEvent() must lock it before use.
    QWeakPointer<HlvPanoramaProject> m_project;
    bool m_vrSkin;
};
