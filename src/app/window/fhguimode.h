#pragma once
// The window start-up: the application object, the first project window, the
// export mode of option -x (batch export with a progress dialog, then exit
// without an event loop) or the normal run until the last window closes.

int runGuiMode(int argc, char **argv);
