#pragma once
// SkinWindowNavigation: finding things in the skin from the editor: the
// search window with its modes, the active element brought into view in
// the canvas and the tree, and the project's custom properties added as
// skin variables.

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class SkinWindowHost;
struct SkinWindowViews;
class DlgSkinSearch;

class SkinWindowNavigation
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    // `searchDialog`: the window's search window, made here on first use.
    SkinWindowNavigation(SkinWindowHost &host, const SkinWindowViews &views, QPointer<DlgSkinSearch> &searchDialog)
        : m_host(host)
        , m_views(views)
        , m_searchDialog(searchDialog)
    {
    }

    void makeSearchDialog();
    void showSearchDialog();
    void openSearchDialog();
    void findElements();
    void findWarnings();
    void findElementUsage(bool rename);
    void findElementUsage();
    void renameElement();
    void findVariableUsage(QString varName, bool rename);
    void findVariableUsage(QString varName);
    void revealInCanvas();
    void revealInTree();
    void addCustomPropertyVariables();

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    QPointer<DlgSkinSearch> &m_searchDialog;
};
