// module_probe NAME VALUE: loads the module NAME as the program does and prints what its
// ordinal 7 makes of VALUE, or "not found". The module tests copy it into a tree laid out as an
// installed one, to see where the loader looks.
#include "platform/module.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const HMODULE module = LoadLibrary(argv[1]);
    if (module < 32) {
        std::puts("not found");
        return 1;
    }
    auto ordinal7 = reinterpret_cast<int16_t (*)(int16_t)>(GetProcAddress(module, 7));
    if (ordinal7 == nullptr) {
        std::puts("no ordinal 7");
        FreeLibrary(module);
        return 1;
    }
    std::printf("%d\n", ordinal7(static_cast<int16_t>(std::atoi(argv[2]))));
    FreeLibrary(module);
    return 0;
}
