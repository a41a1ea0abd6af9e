#pragma once
// FhOutputBuildReports: what the Output dock asks before a build and tells
// after it, through the asker: replacing files, the checks' refusals, the
// warnings of a web build, missing frames of a video, and everything the
// writers collected, in one box. Texts in the dock's context.

#include "fhoutputgeneration.h"

#include <QStringList>

class FhProgressDialog;

class FhOutputBuildReports
{
public:
    // Asks before a run replaces files, when the settings ask for it; true
    // when it may go on.
    static bool confirmOverwrite(const QStringList &files);
    // What the export run's checks refused, in one box.
    static void showRefusals(const QStringList &refusals);
    // Everything a window export collected, in one box after its progress
    // window has gone: the writers' texts, what was kept of an earlier output,
    // then the notices (alone they make a plain warning, not an error summary).
    static void showExportErrors(const QStringList &errors, const QStringList &notices, bool cancelled);
    // What a run and its writers collected, in one box once the progress
    // window is gone; an output folder another run holds is a refusal, said
    // alone.
    static void reportRun(FhProgressDialog &dialog, const FhOutputGeneration &generation, int result);
    // A web build's maps without a key (once) and its flat nodes without levels.
    static void showWebBuildWarnings(const FhOutputGeneration::WebBuildWarnings &warnings);
    // A video is encoded from all frames: rendering a range with frames missing is refused.
    static void refuseMissingFrames();
};
