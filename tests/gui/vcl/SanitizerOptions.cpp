// The toolkit, fontconfig and GLib keep caches for the life of the process, which the leak
// checker would report; the component library's own ownership is checked by the tests instead
// (live COM objects, forms and pending exceptions).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
