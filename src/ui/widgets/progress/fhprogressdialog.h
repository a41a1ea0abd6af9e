/*
 * Declares a modal dialog around one progress panel, whose calls pass on to that panel.
 */
#pragma once
// FhProgressDialog: one progress panel in a modal "Progress" dialog (see
// fhprogresswidget.h).

#include "fhprogress.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class FhProgressWidget;

class FhProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FhProgressDialog(QWidget *parent);
    ~FhProgressDialog() override;

    virtual void watch(FhAsyncProgressSPtr handle, bool deleteWhenFinished);
    virtual void disableCancel();
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual bool showErrors();

    FhProgressSPtr progress();
    FhProgressWidget *panel() const { return m_panel; }

private:
    // Guarded, as the panel can be deleted before the dialog when its watched operation finishes;
    // callers of panel() must expect null then.
    QPointer<FhProgressWidget> m_panel;
};
