// Built into the programs that draw with OpenGL (the GL tests and the
// program itself) of an AddressSanitizer build only.
//
// Mesa unloads its software driver when the last GL context goes, before
// LeakSanitizer looks at the heap at exit. The buffers the driver keeps for
// the whole process then belong to no loaded module, so the suppression that
// names the driver cannot match them. Loading the driver once more, never to
// be unloaded, keeps it in place; unlike a preload, it does not pass on to
// the programs a test starts.

#include <dlfcn.h>

namespace {

[[maybe_unused]] void *const pinnedDriver = dlopen(HALVORA_MESA_SOFTWARE_DRIVER, RTLD_NOW | RTLD_NODELETE);

} // namespace
