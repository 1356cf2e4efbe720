/*
 * Answers two yes-or-no questions about the user's system, with a separate route for each
 * platform. When the reduced-motion setting cannot be read, the answer is false.
 */
#include "platform/app/system_queries.h"

#include <SDL.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <string>
#ifdef SKIDLARK_HAVE_GIO
#include <gio/gio.h>
#endif
#endif

namespace platform {

bool systemCoarsePointer() {
#ifdef _WIN32
  return GetSystemMetrics(SM_MAXIMUMTOUCHES) > 0 && GetSystemMetrics(SM_MOUSEPRESENT) == 0;
#else
  if (SDL_GetNumTouchDevices() <= 0) return false;
  std::ifstream devices("/proc/bus/input/devices");
  std::string line;
  // A line such as "H: Handlers=mouse0 event5" means a mouse is present. If the list cannot be
  // opened the loop never runs, and the touch device alone decides.
  while (std::getline(devices, line))
    if (line.rfind("H: Handlers=", 0) == 0 && line.find("mouse") != std::string::npos) return false;
  return true;
#endif
}

bool systemReducedMotion() {
#ifdef _WIN32
  BOOL animate = TRUE;
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0)) return !animate;
  return false;
#elif defined(SKIDLARK_HAVE_GIO)
  const char* kSchema = "org.gnome.desktop.interface";
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  // The schema and the key are both checked first because GSettings aborts the program when asked
  // for one that does not exist.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return false;
  bool reduced = false;
  if (g_settings_schema_has_key(schema, "enable-animations")) {
    GSettings* settings = g_settings_new(kSchema);
    reduced = !g_settings_get_boolean(settings, "enable-animations");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return reduced;
#else
  return false;
#endif
}

}  // namespace platform
