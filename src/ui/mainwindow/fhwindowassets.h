#pragma once
// FhWindowAssets: the project window's two copies of the tour for elsewhere:
// save with assets (the window asks and shows; FhProjectAssetsCopy makes the
// copy) and quick share (the current node as one shareable equirectangular
// JPEG).

#include <QString>

class DlgPanoMainWindow;

class FhWindowAssets
{
public:
    explicit FhWindowAssets(DlgPanoMainWindow &window) : m_window(window) {}

    void saveWithAssets();
    static QString quickShareProposal(const QString &base);
    static int quickShareWidth(int panoramaType, int imageWidth, double hfov, bool usePi);
    void openQuickShare();

private:
    DlgPanoMainWindow &m_window;
};
