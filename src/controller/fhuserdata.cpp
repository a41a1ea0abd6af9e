/*
 * Copies a node's user data from its configuration view into plain members, with the constructor
 * going through the same reader.
 */
#include "fhuserdata.h"

#include "hlvconfigpanoramauserdata.h"

FhUserdata::FhUserdata(HlvConfigPanoramaUserdata *view)
{
    if (view)
        readFromConfig(view);
}

void FhUserdata::readFromConfig(HlvConfigPanoramaUserdata *view)
{
    // A null view leaves the members as they were; it doesn't clear them.
    if (!view)
        return;
    title = view->title();
    description = view->description();
    author = view->author();
    dateTime = view->dateTime();
    copyright = view->copyright();
    source = view->source();
    information = view->information();
    comment = view->comment();
    captureDateTime = view->captureDateTime();
    latitude = view->latitude();
    longitude = view->longitude();
    altitude = view->altitude();
    customNodeId = view->customNodeId();
    tags = view->tags();
}
