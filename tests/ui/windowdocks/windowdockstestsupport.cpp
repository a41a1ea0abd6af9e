// The file manager stand-in of the header is a QObject whose slot the
// desktop services call by name: its meta-object is compiled here, once,
// for every test that includes the header.
#include "windowdockstestsupport.h"
