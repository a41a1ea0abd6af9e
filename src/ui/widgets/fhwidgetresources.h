#pragma once
// The images of the shared widgets live in a static library; every widget
// that loads one calls this first so the resources are registered.

void initWidgetResources();
// Setting "darktheme" of group "general" (default true): bright icon variants.
bool darkTheme();
