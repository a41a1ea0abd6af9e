#pragma once
// DockWidgetBatch: the "Batch Processing" dock. The user collects image,
// movie and project files in a list and runs the window's single-panorama
// project as a template over each: the template is restored, the file opened
// into it, and the project optionally saved beside the file and its outputs
// generated.

#include "dropfilelist.h"
#include "fhdockwidget.h"

class FhDockContext;
class QCheckBox;
class QPushButton;

class DockWidgetBatch : public FhDockWidget
{
    Q_OBJECT
public:
    DockWidgetBatch(FhDockContext *window, QWidget *parent);
    ~DockWidgetBatch() override;

    DropFileList *fileList() const { return m_list; }
    bool isRunning() const { return m_running; }

protected slots:
    void runBatch();
    void addFiles();

private:
    FhDockContext *m_window = nullptr;
    DropFileList *m_list = nullptr;
    QCheckBox *m_viewing = nullptr;
    QCheckBox *m_userData = nullptr;
    QCheckBox *m_save = nullptr;
    QCheckBox *m_noOutput = nullptr;
    QPushButton *m_run = nullptr;
    QString m_lastFolder;
    bool m_running = false;
};
