// Linked only into test programs that create a web view. Debian's QtWebEngine 6.4 frees with a
// mismatched delete inside its own library at view teardown, and leaks inside it and fontconfig;
// everything else stays checked.
extern "C" {

const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n";
}

} // extern "C"
