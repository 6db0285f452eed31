// The tarvelin executable: the program's resources, then the entry function under the
// platform's one-copy rule.
#include "app/entry.h"
#include "platform/instance.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    registerProgramResources();
    return platform::runProgram(argc, argv, "TARVELIN", WinMain);
}
