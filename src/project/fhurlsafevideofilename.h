#pragma once
// URL-safe copy name of a node's video file: its base name without URL
// reserved characters, numbered while another node's "urlsafevideofile"
// already holds the name for a different video. Stores nothing.

#include <QString>

class HlvPanoramaProject;

QString updateUrlSafeVideoFileName(HlvPanoramaProject *project, const QString &videoFileName);
