#pragma once
// FhWindowImageCommands: the project window's commands on node images:
// every node's image loaded with progress, the current one loaded or read
// again (the view and the Overview follow), and the list of nodes whose
// input changed, worked off one node per tick.

#include <QSharedPointer>

class DlgPanoMainWindow;
struct FhWindowStatusState;
class FhPanoramaNode;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class FhWindowImageCommands
{
public:
    FhWindowImageCommands(DlgPanoMainWindow &window, const FhWindowStatusState &status)
        : m_window(window), m_status(status)
    {
    }

    int loadProjectImages(bool loadQtvrInfo);
    void loadCurrentNodeImage(bool flag);
    void reloadImage();
    void updateImage();
    void slotInputImageChanged();
    void slotNodeInputReplaced(FhPanoramaNodeSPtr node);
    void reloadStep();

private:
    DlgPanoMainWindow &m_window;
    const FhWindowStatusState &m_status;
};
