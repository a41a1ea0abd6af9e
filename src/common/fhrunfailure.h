#pragma once
// FhRunFailure: the one sentence the user gets when an exception ended an
// export, a save, an open or a publish. Each such run catches whatever was
// thrown at its own edge (its journal then puts the previous files back)
// and says what failed here, so that nothing thrown below ends the program.

#include <QString>
#include <exception>

namespace FhRunFailure {

enum class Action { Write, Read, Publish };

// "could not write '<file>': <cause>". The file is the one the exception
// names, when it names one (a file-system error), else the run's own. An
// exception of memory refused is noted as the run's lack (noteLack).
QString sentence(std::exception_ptr error, Action action, const QString &file);
// What was thrown, as a reason: an exception's own text, a file-system
// error's system message, "not enough memory"; through the wrapper a
// worker thread's exception arrives in.
QString cause(std::exception_ptr error);
// The file the exception names, or an empty string.
QString namedFile(std::exception_ptr error);
// What a run that the system gave no more memory says, and notes as its
// lack (fhNoteLack): "not enough memory: the system gave no more".
QString notEnoughMemory();
void noteMemoryRefused();
// Notes the lack an exception stands for (memory refused), if any.
void noteLack(std::exception_ptr error);

// For an exception no run caught, where nobody knows what was being done:
// "the action was stopped: <cause>", naming the file when it names one.
QString stopped(std::exception_ptr error);

} // namespace FhRunFailure
