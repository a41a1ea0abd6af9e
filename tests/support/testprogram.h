#pragma once
// A folder's test classes linked as one program: the table of its classes,
// filled by the sources through testentry.h, and the program's main
// (testprogram.cpp), which runs the one class its first argument names,
// alone in the process, with the rest of the arguments for Qt Test
// (-functions, a function's name, -o).

namespace FhTestProgram {
using Entry = int (*)(int argc, char *argv[]);
// Registers `entry` under `name`; false, and the program refuses to run,
// when the name is taken.
bool add(const char *name, Entry entry);
} // namespace FhTestProgram

