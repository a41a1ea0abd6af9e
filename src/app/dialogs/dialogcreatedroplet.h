#pragma once
// DialogCreateDroplet: names a droplet, chooses its batch options, saves the
// project as the droplet's template and writes a desktop launcher that runs
// the program in export mode with that template on the files handed to it.

#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class DialogCreateDroplet : public QDialog
{
    Q_OBJECT
public:
    DialogCreateDroplet(HlvPanoramaProjectSPtr project, QWidget *parent);

    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *saveValues() const { return m_saveValues; }
    QCheckBox *foreground() const { return m_foreground; }
    QCheckBox *createTour() const { return m_createTour; }
    QCheckBox *autoLink() const { return m_autoLink; }

    // Where the template and the launcher of a droplet go.
    static QString templatePath(const QString &name);
    static QString launcherPath(const QString &name);
    // The launcher's arguments before the dropped files.
    QString arguments(const QString &templateFile) const;
    // A name becomes part of two file names and of a command line: no
    // folder separator and no quote may be in it.
    static bool isAcceptableName(const QString &name);

protected slots:
    void createDroplet();

private:
    HlvPanoramaProjectSPtr m_project;
    QLineEdit *m_name;
    QCheckBox *m_saveValues;
    QCheckBox *m_foreground;
    QCheckBox *m_createTour;
    QCheckBox *m_autoLink;
    QDialogButtonBox *m_buttons;
};
