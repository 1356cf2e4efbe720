/* Stand-in for the program inside a test installer: appends the command line it was started
   with, in UTF-8, to probe.txt beside itself, so the installer's relaunch switches and the
   updater's launcher can be checked. Started with --hold it plays a running game: it holds the
   game's named mutex, writes held.txt beside itself and waits (at most a minute) for a file
   release.txt there before it ends. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

static void besideSelf(wchar_t *path, const wchar_t *name) {
  DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
  while (n > 0 && path[n - 1] != L'\\') --n;
  path[n] = 0;
  wcscat(path, name);
}

static int hold(void) {
  wchar_t held[MAX_PATH], release[MAX_PATH];
  besideSelf(held, L"held.txt");
  besideSelf(release, L"release.txt");
  HANDLE mutex = CreateMutexW(NULL, FALSE, L"com.lumora.skidlark.running");
  if (!mutex) return 1;
  FILE *mark = _wfopen(held, L"wb");
  if (!mark) return 1;
  fclose(mark);
  for (int i = 0; i < 600 && GetFileAttributesW(release) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  CloseHandle(mutex);
  return 0;
}

int main(void) {
  wchar_t path[MAX_PATH];
  besideSelf(path, L"probe.txt");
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
  return wcsstr(line, L" --hold") ? hold() : 0;
}
