/* Stand-in for the program inside a test installer: appends the command line it was started
   with to probe.txt beside itself, so the installer's relaunch switches can be checked. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
  while (n > 0 && path[n - 1] != L'\\') --n;
  path[n] = 0;
  wcscat(path, L"probe.txt");
  FILE *out = _wfopen(path, L"a");
  if (!out) return 1;
  fprintf(out, "%ls\n", GetCommandLineW());
  fclose(out);
  return 0;
}
