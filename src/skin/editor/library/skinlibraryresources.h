#pragma once
// Registers the images of the component library once; a static library's
// resources are not registered by themselves.
void initSkinLibraryResources();
