// Linked into the tests of an AddressSanitizer build. LeakSanitizer asks for these
// at start-up: fontconfig keeps its configuration for the life of the process and
// libdbus a buffer of its connection; neither is the program's leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
