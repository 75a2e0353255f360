// Qt's font setup keeps a few fontconfig blocks for the life of the process;
// the leak checker of the sanitizer build is told to ignore them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
