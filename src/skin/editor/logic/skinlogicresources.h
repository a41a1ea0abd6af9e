#pragma once
// Registers the images of the logic editors once; a static library's
// resources are not registered by themselves.
void initSkinLogicResources();
