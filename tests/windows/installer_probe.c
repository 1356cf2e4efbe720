/* Stand-in for the program inside a test installer: appends the command line it was started
   with, in UTF-8, to probe.txt beside itself, so the installer's relaunch switches and the
   updater's launcher can be checked. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(void) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
  while (n > 0 && path[n - 1] != L'\\') --n;
  path[n] = 0;
  wcscat(path, L"probe.txt");
  const wchar_t *line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
  char *utf8 = malloc(size > 0 ? (size_t)size : 1);
  if (!utf8) return 1;
  utf8[0] = 0;
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, size, NULL, NULL);
  FILE *out = _wfopen(path, L"ab");
  if (!out) return 1;
  fprintf(out, "%s\n", utf8);
  fclose(out);
  free(utf8);
  return 0;
}
