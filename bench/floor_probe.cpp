// What the libraries alone take in memory for what the menu needs, with none of the game's own
// code or content: the window and its GL context, the 3D view's render target and shadow map, a
// program per kind of material, text through Pango, the store and an HTTPS request. Each step
// prints the resident memory after it, so a figure of the game at the menu can be read against
// what the platform under it costs on this machine (bench/platform-floor runs it). The request goes
// through the game's own HTTPS client, which loads libcurl as the game does.
#include <SDL.h>
#include <cairo.h>
#include <epoxy/gl.h>
#include <pango/pangocairo.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/net/curl_http_client.h"

namespace {

// Takes the line that starts with the field name and a colon, then strtol skips the blanks and
// stops at the unit, so "VmRSS:   20480 kB" gives 20480. An absent field or a file that can't be
// opened gives 0.
long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return 0;
}

// The previous step's reading in KiB. It starts at 0, so the first report shows the whole size of
// the process as growth.
long last = 0;
void report(const char* step) {
  const long now = statusKiB("VmRSS");
  std::printf("%-58s %6.1f MiB  (%+5.1f)\n", step, now / 1024.0, (now - last) / 1024.0);
  // Flushed at each step, so the figures so far are out even if the output is a pipe and a later
  // step ends the process.
  std::fflush(stdout);
  last = now;
}

GLuint compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

// Deleting a shader that is still attached only marks it, and GL frees it along with its program.
// The programs here are never deleted, so their shaders stay too.
GLuint link(const std::string& vs, const std::string& fs) {
  GLuint program = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  return program;
}

// A lit, textured material with fog and a shadow lookup, as the scene's materials are; `variant`
// changes its constants and which parts it has, so each program is its own.
GLuint material(int variant) {
  const std::string head = "#version 330 core\n#define VARIANT " + std::to_string(variant) + "\n";
  const std::string vs = head + R"(
    layout(location = 0) in vec3 aPos;
    out vec2 vUv; out vec3 vNormal; out vec4 vShadow; out float vFog;
    uniform mat4 uMvp; uniform mat4 uShadowMatrix;
    void main() {
      vec4 p = uMvp * vec4(aPos, 1.0);
      vUv = aPos.xy * 0.5 + 0.5; vNormal = normalize(vec3(aPos.xy, 1.0));
      vShadow = uShadowMatrix * vec4(aPos, 1.0); vFog = clamp(p.z / 200.0, 0.0, 1.0);
      gl_Position = p;
    })";
  // VARIANT scales the texture coordinates, and its parity picks the shadow code: 0 and 2 average
  // four lookups (four times 0.25 is 1 when fully lit), while 1 and 3 leave the loop out.
  const std::string fs = head + R"(
    in vec2 vUv; in vec3 vNormal; in vec4 vShadow; in float vFog;
    out vec4 colour;
    uniform sampler2D uMap; uniform sampler2DShadow uShadowMap;
    void main() {
      vec4 base = texture(uMap, vUv * float(VARIANT + 1));
      float lit = max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, 0.25))), 0.0);
    #if VARIANT % 2 == 0
      float shade = 0.0;
      for (int i = 0; i < 4; ++i)
        shade += texture(uShadowMap, vShadow.xyz + vec3(float(i) * 0.0005, 0.0, 0.0));
      lit *= shade * 0.25;
    #endif
      vec3 c = base.rgb * (0.35 + lit * 2.4);
      c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
      colour = vec4(mix(c, vec3(0.6, 0.75, 0.9), vFog), base.a);
    })";
  GLuint program = link(vs, fs);
  // glUniform calls act on the current program, so it is made current first. It stays current on
  // return, and the caller draws with it straight away.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uMap"), 0);
  // Odd variants never read uShadowMap, so its location may be -1, which GL ignores without an
  // error.
  glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(program, "uMvp"), 1, GL_FALSE, identity);
  glUniformMatrix4fv(glGetUniformLocation(program, "uShadowMatrix"), 1, GL_FALSE, identity);
  return program;
}

GLuint depthOnly() {
  const std::string vs =
      "#version 330 core\nlayout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
  const std::string fs = "#version 330 core\nvoid main() {}\n";
  return link(vs, fs);
}

}  // namespace

// The steps build on one another: the vertex array, the shadow map and the first program are used
// again further down, and the GL, text and store objects are kept to the end. The optional
// argument is the number of material programs.
int main(int argc, char** argv) {
  const int programs = argc > 1 ? std::atoi(argv[1]) : 10;
  report("process started");

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  report("SDL video and game controllers");

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window itself asks for no depth or stencil, since the 3D view below brings its own depth
  // texture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100, 800, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  // Waits until the queued work is done, so memory the driver takes while doing it falls in this
  // step and not the next. The later GL steps end the same way.
  glFinish();
  report("1100 x 800 GL 3.3 window, one frame presented");

  const float triangle[] = {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  GLuint first = material(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  SDL_GL_SwapWindow(window);
  glFinish();
  report("one shaded triangle drawn");

  GLuint targets[3];
  glGenTextures(3, targets);
  glBindTexture(GL_TEXTURE_2D, targets[0]);
  // A null pointer reserves storage with undefined contents, which is why both attachments are
  // cleared before the draw.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1100, 800, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, targets[1]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1100, 800, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  GLuint sceneTarget = 0;
  glGenFramebuffers(1, &sceneTarget);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[0], 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, targets[1], 0);
  glViewport(0, 0, 1100, 800);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glFinish();
  report("3D view's target: 1100 x 800 colour and depth");

  glBindTexture(GL_TEXTURE_2D, targets[2]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 2048, 2048, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // The material shader reads this texture through sampler2DShadow, which needs the compare mode:
  // a lookup then returns the result of a depth comparison and not the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // The default minifying filter expects mipmaps, and with a single level the texture would count
  // as incomplete. The one-texel texture below needs the same setting.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLuint shadowTarget = 0;
  glGenFramebuffers(1, &shadowTarget);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, targets[2], 0);
  glDrawBuffer(GL_NONE);
  glViewport(0, 0, 2048, 2048);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthOnly());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glFinish();
  report("2048 x 2048 shadow map, drawn into");

  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
  glViewport(0, 0, 1100, 800);
  // Units 1 and 0 match the sampler numbers set in material(). Unit 0 has to be active again
  // before the next bind, or that bind would replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, targets[2]);
  glActiveTexture(GL_TEXTURE0);
  GLuint map = 0;
  glGenTextures(1, &map);
  glBindTexture(GL_TEXTURE_2D, map);
  const unsigned char texel[4] = {200, 180, 120, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glUseProgram(first);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Program 0 exists since the triangle step and is part of the count, so 10 means nine new ones
  // here.
  for (int i = 1; i < programs; ++i) {
    glUseProgram(material(i));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window);
  glFinish();
  const std::string drawn = std::to_string(programs) + " material programs, each drawn once";
  report(drawn.c_str());

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 64);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans Bold 24");
  pango_layout_set_font_description(layout, font);
  // Letters and a four-byte UTF-8 character share the line, so Pango may have to bring in a second
  // font.
  pango_layout_set_text(layout, "Race \xF0\x9F\x8F\x81", -1);
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(surface);
  report("a line of text through Pango and Cairo");

  sqlite3* db = nullptr;
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/floor-probe.sqlite3";
  sqlite3_open(path.c_str(), &db);
  // The file is not removed at the end, and IF NOT EXISTS lets a later run open it again. The rows
  // read are dropped, as there is no callback.
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT); SELECT * FROM kv;", nullptr,
               nullptr, nullptr);
  report("an SQLite store opened and read");

  {
    platform::SystemClock clock;
    platform::TaskQueue tasks(clock);
    platform::CurlHttpClient client(tasks);
    platform::HttpRequest request;
    request.url = "https://127.0.0.1:9/";  // nothing listens on the discard port
    request.totalTimeoutMs = 2000;
    bool answered = false;
    client.send(request, [&answered](platform::HttpResponse) { answered = true; });
    // Up to 300 turns of 10 ms make about 3 s, longer than the 2 s the request may take. The queue
    // is run by hand, as there is no main loop to do it.
    for (int i = 0; i < 300 && !answered; ++i) {
      tasks.runPending();
      SDL_Delay(10);
    }
    report("the HTTPS client loaded, a request answered");
  }

  // The kernel's own high-water mark, which can lie above the last reading if a step took memory
  // and gave it back.
  std::printf("%-58s %6.1f MiB\n", "peak", statusKiB("VmHWM") / 1024.0);
  return 0;
}
