// A shared library without an export table: no module for the loader.
extern "C" int quorrelBareModule() {
    return 1;
}
