#pragma once
// The embeddable progress panel: five rows of label and bar (rows 2 to 5 for
// nested sub-tasks), a Cancel button and an error collection. Each row is a
// progress sink that the running operation writes; the panel's 50 ms timer
// shows what the rows hold. FhProgressDialog wraps one panel in a modal
// "Progress" dialog. All of it lives on the GUI thread.

#include "fhprogress.h"
#include "fhprogressdialog.h"
#include "fhprogresswidgetsub.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <atomic>

class FhProgressWidget;
class QDialogButtonBox;
class QVBoxLayout;

class FhProgressWidget : public QWidget
{
    Q_OBJECT
public:
    // With hidden true the panel never shows itself; watch() or its owner does.
    explicit FhProgressWidget(QWidget *parent, bool hidden = false);
    ~FhProgressWidget() override;

    static constexpr int rowCount = 5;

    virtual void stopRowsAfter(int row);
    virtual bool isCanceled() const;
    virtual void setCanceled(bool canceled);
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual void addError(const QString &error);
    virtual bool showErrors();
    virtual void watch(FhAsyncProgressSPtr handle, bool deleteWhenFinished);
    virtual void disableCancel();

    // The sink of the current row; null when there is none.
    FhProgressSPtr progress();
    FhProgressSPtr row(int index) const;
    QStringList errors() const;

public slots:
    void cancelPressed();

private:
    void tick();

    QVBoxLayout *m_layout;
    // Read and written by the operation's threads as well as the panel's.
    std::atomic<bool> m_canceled{false};
    bool m_shown = false;
    std::atomic<bool> m_collectErrors{false};
    int m_currentRow = 0;
    mutable QMutex m_errorsMutex;
    QStringList m_errors;
    QDialogButtonBox *m_buttons;
    QList<QSharedPointer<FhProgressWidgetSub>> m_rows;
};
