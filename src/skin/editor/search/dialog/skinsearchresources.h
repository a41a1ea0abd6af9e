#pragma once
// The search window's images live in its static library; whoever loads one
// calls this first so they are registered.

void initSkinSearchResources();
