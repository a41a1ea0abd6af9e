#pragma once
// Base of the application object: the program's look and the settings readers
// that code everywhere uses (file dialog options, units, icon size, version text).
// It answers the widgets' application seam while it exists.

#include "fhapplicationservices.h"

#include <QApplication>
#include <QFileDialog>
#include <QPalette>
#include "fhdisablewheeloncontrols.h"

class FhApplication : public QApplication, public FhApplicationServices
{
    Q_OBJECT
public:
    FhApplication(int &argc, char **argv);
    ~FhApplication() override;

    virtual void ensureHelpServer() {}
    virtual void openHelp(const QString &page) { Q_UNUSED(page); }
    virtual QString commitId() const;
    QString buildRevision() const override;
    Q_INVOKABLE virtual QString versionString() const;
    bool useSmallIcons() const override;
    // The last edge of every window road: an exception that no run caught
    // at its own edge ends what the event started, never the program.
    bool notify(QObject *receiver, QEvent *event) override;

    // The seam's side: the units setting, and help through openHelp(page).
    int units() const override;
    void openHelp(const QString &topic, const QString &anchor) override;

    static QFileDialog::Options fileDialogOptions();
    // 0 metric, 1 imperial; 0 without an application object (console mode).
    static int units(FhApplication *application);

    static QPalette darkPalette(const QPalette &start);
    static QPalette lightPalette(const QPalette &start);
    // The palette setupTheme installs for the current settings.
    static QPalette themePalette(const QPalette &start);

public slots:
    virtual void setupTheme();

private:
    int m_units = -1;
};

