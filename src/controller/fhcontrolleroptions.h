#pragma once
// FhControllerOptions: the user's choices that steer the controller's own
// questions and dialogs (keys in fhsettingkeys.h). The application installs
// the value it read from
// the stored settings, and again when the user changes one (the preferences,
// a "Do not show this message again" box); the controller takes the
// installed one.

struct FhControllerOptions
{
    // One file dropped on the viewer adds a node; false replaces the first node's input.
    bool addNewNodeOnDrop = true;
    // The copy-to-tour question was silenced for good: it counts as accepted.
    bool ignoreCopyToTour = false;
    // The report after a copy to tour nodes is shown.
    bool showCopyMessage = true;
    // File dialogs are the platform's own.
    bool nativeDialogs = true;

    // The id of the copy-to-tour question for its "Do not show this message
    // again" box.
    static constexpr char copyToTourMessageId[] = "copytotour";

    static FhControllerOptions current();
    static void setCurrent(const FhControllerOptions &options);
};
