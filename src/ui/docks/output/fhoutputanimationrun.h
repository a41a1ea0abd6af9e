#pragma once
// FhOutputAnimationRun: the Output dock's render of one animation output:
// asks which frames or clips to render, refuses a video's range while frames
// of it are missing, asks before replacing files, and renders behind a
// progress window that can cancel. The dock keeps the output and the run;
// this only walks the road.

#include "hlvpanoramaproject.h"

#include <QString>

class FhOutputGeneration;
class HlvConfigPanoramaOutputAnimation;
class QWidget;

class FhOutputAnimationRun
{
public:
    // 0 when rendered; outputFolder is the folder the dock shows, as stored.
    static int run(FhOutputGeneration &generation, HlvConfigPanoramaOutputAnimation *output,
                   const HlvPanoramaProjectSPtr &project, const QString &outputFolder, QWidget *window);
};
