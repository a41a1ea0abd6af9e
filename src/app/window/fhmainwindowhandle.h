#pragma once
// FhMainWindowHandle: a real project window as the application's file routing
// sees it. It holds the window weakly, so a window that is gone answers with
// nothing instead of a dangling pointer.

#include "dlgpanomainwindow.h"
#include "fhprojectwindowhandle.h"

#include <QPointer>

class FhMainWindowHandle : public FhProjectWindowHandle
{
public:
    explicit FhMainWindowHandle(DlgPanoMainWindow *window) : m_window(window) {}

    DlgPanoMainWindow *window() const { return m_window; }
    QWidget *windowWidget() override { return m_window; }
    FhPanoProjectController *projectController() override
    {
        return m_window ? m_window->dockController().data() : nullptr;
    }
    bool isUntouched() const override { return m_window && m_window->isUntouched(); }
    void openFileByType(const QString &fileName, const QString &substitute) override
    {
        if (m_window)
            m_window->openFileByType(fileName, substitute);
    }

private:
    QPointer<DlgPanoMainWindow> m_window;
};
