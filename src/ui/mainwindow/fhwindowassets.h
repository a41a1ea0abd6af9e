#pragma once
// FhWindowAssets: the project window's two copies of the tour for elsewhere:
// save with assets (the window asks and shows; FhProjectAssetsCopy makes the
// copy) and quick share (the current node as one shareable equirectangular
// JPEG).

#include <QString>

class DlgPanoMainWindow;
class FhWindowSeam;

class FhWindowAssets
{
public:
    FhWindowAssets(DlgPanoMainWindow &window, FhWindowSeam &seam) : m_window(window), m_seam(seam) {}

    void saveWithAssets();
    static QString quickShareProposal(const QString &base);
    static int quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi);
    void openQuickShare();

private:
    DlgPanoMainWindow &m_window;
    FhWindowSeam &m_seam;
};
