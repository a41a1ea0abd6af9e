#pragma once
// FhPanoInput: the complete input settings of one tour node as a plain value
// (source files, stereo order, video settings, field of view, levelling).
// Panels fill one with the state they want; the input commands keep an old
// and a new one and write either back. Copyable; owns nothing else.

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class FhConfigNode;
class FhPanoramaNode;
class HlvConfigPanoramaInput;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class FhPanoInput
{
public:
    static constexpr int CubeFaceCount = 6;
    static constexpr int AltVideoCount = 3;

    // Empty texts, zero numbers and false flags; the lists hold their
    // entries (all empty) so that every index is valid.
    FhPanoInput();
    // Empty when the view is null, else read from it.
    explicit FhPanoInput(HlvConfigPanoramaInput *view);
    // Reads the input view of the node (empty without node or view).
    explicit FhPanoInput(const FhPanoramaNodeSPtr &node);

    void readFromConfig(HlvConfigPanoramaInput *view);
    // Called after `type` was set to a new value: between auto and cube faces
    // the file names move between "filename" and the six face names.
    void applyInputTypeChange(HlvConfigPanoramaInput *view, const FhPanoramaNodeSPtr &node);

    int type = 0;
    QString filename;
    QStringList cubeFaceFilenames;
    bool stereoLR = false;
    QString videoFile;
    QStringList altVideoFiles;
    double videoLevel = 0.0;
    QStringList urlSafeAltVideoFiles;
    int videoType = 0;
    bool startOnLoad = false;
    bool startMutedMobile = false;
    int videoEndAction = 0;
    QString nextNodeId;
    QString targetView;
    double hFov = 0.0;
    double levelPitch = 0.0;
    double levelRoll = 0.0;
};

// Reads "videoendaction": "loop" 0, "stop" 1, "exit" 2, "opennode" 100, any
// other text (or none) 0.
int readVideoEndActionKey(const FhConfigNode *view);
// Writes the keyword of action codes 0, 1, 2 and 100; any other code writes nothing.
void writeVideoEndActionKey(FhConfigNode *view, int action);
