#pragma once
// The real program inside a test process: made ready once per test program and closed again
// after each test.
namespace testing_support {

// The toolkit, the program's resources, RECVAULT's exports (librecvault.so lies beside the
// test programs, as it lies beside tarvelin) and the main window class; once per process.
void prepareProgramOnce();

// Closes the main window as a confirmed Exit does, drops what is left in the queue and clears
// the shell's flags, so that the next test starts as a fresh program.
void closeProgram();

} // namespace testing_support
