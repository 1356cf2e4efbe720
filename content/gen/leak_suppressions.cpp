// Leak checker settings for the content tools and tests (only read in sanitizer builds).
//
// Pango keeps a reference to the fontconfig configuration it is given and never drops it, and
// fontconfig's parsed configuration and font patterns live until the process ends; neither grows
// with use. Those allocations are not ours to free, so they are left out of the leak report; every
// other leak is still reported.
// The leak checker looks its hooks up by these reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// NOLINTEND(bugprone-reserved-identifier)
