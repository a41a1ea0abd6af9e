#pragma once
// FhWindowDockTable: the docks every project window offers, one row each,
// each row the dock's own registration of its maker (the maker lives with
// the dock, in its folder; the kinds are FhDockFactory's one table). The window asks FhDockFactory for docks by name and
// makes none itself; the application's start-up registers the docks that
// need its services (Output, Animation, Street View, Tour Map, batch).

class FhWindowDockTable
{
public:
    // Registers every row once; later calls do nothing.
    static void registerDocks();
};
