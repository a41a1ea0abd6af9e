#pragma once
// Opens a name below a served folder from the folder's own descriptor, one
// component at a time, and says what was opened: the caller judges the
// descriptor it gets (kind, size, date) and serves from it, never the name
// again, so that a link or folder swapped between a check and an open has
// nothing to swap. No step lets the system follow a link: each link is read
// from its own descriptor and its target walked by the same rules (a target
// may lead anywhere inside the folder, never out of it, never into a hidden
// name).

#include <QByteArray>

#include <sys/stat.h>

class FhBeneathOpen
{
public:
    enum class Outcome {
        Opened,     // descriptor and status are set
        Missing,    // some component does not exist (or is no folder)
        Outside,    // a link or ".." leads out of the folder
        Hidden,     // a component, or one a link leads through, begins with a dot
        Unreadable, // it exists but the system does not let it be read
    };
    // How each component is opened: by openat2 with RESOLVE_BENEATH (and no
    // link followed) where the kernel has it, else by openat with
    // O_NOFOLLOW; Components asks for the latter whatever the kernel.
    enum class Steps { Kernel, Components };

    struct Result {
        Outcome outcome = Outcome::Missing;
        // Readable descriptor of a file or folder (the caller closes it);
        // -1 for anything else, whose kind status still tells.
        int descriptor = -1;
        struct stat status {};
    };

    // folder: the served folder's path (it may itself lie behind links);
    // below: the request's name below it, its components split at "/".
    static Result open(const QByteArray &folder, const QByteArray &below, Steps steps = Steps::Kernel);
    // Whether this kernel opens by openat2.
    static bool kernelHasOpenat2();
    // Links read in one walk at most, as the system's own limit.
    static constexpr int maxLinks = 40;
};
