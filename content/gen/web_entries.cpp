/*
 * Produces three web texts as strings: an HTML page, its style sheet and a JSON manifest. The page
 * is one fixed literal, the manifest is fixed but for the app id, and the style sheet puts font
 * rules generated from kFontFiles ahead of fixed ones. The texts depend on each other by absolute
 * path and by class name: the page links the style sheet and the manifest, and the style sheet
 * points to the fonts under /assets/.
 */
#include "content/gen/web_entries.h"

#include "content/font_names.h"

namespace content {

// The classes logo, lead and karts are the hooks for rules in indexCss, so renaming one means
// changing both. The text is a raw literal, which ends at the first closing parenthesis followed
// by a double quote; that pair must not occur inside the page.
std::string indexHtml() {
  return R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>skidlark</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<link rel="manifest" href="/manifest.webmanifest">
<link rel="stylesheet" href="/assets/index.css">
</head>
<body>
<main>
<img class="logo" src="/lumora-logo.svg" alt="lumora">
<h1>skidlark</h1>
<p class="lead">A kart racer built on the drift. Hold the drift through a bend, charge a mini-turbo
in three levels and let it go as a boost.</p>
<section>
<h2>The racers</h2>
<ul class="karts">
<li><img src="/karts/kart-oobi.webp" alt="" width="80" height="80">Blaze</li>
<li><img src="/karts/kart-oodi.webp" alt="" width="80" height="80">Dash</li>
<li><img src="/karts/kart-ooli.webp" alt="" width="80" height="80">Lime</li>
<li><img src="/karts/kart-oopi.webp" alt="" width="80" height="80">Pixie</li>
<li><img src="/karts/kart-oozi.webp" alt="" width="80" height="80">Zap</li>
</ul>
</section>
<section>
<h2>Circuits and modes</h2>
<p>Three circuits: Sunny Circuit, Sunset Speedway and Night Ring. Race four rivals over three laps,
chase your best time alone in a time trial, or win the three-race Grand Prix cup.</p>
</section>
<section>
<h2>Controls</h2>
<dl>
<dt>Arrow keys or W A S D</dt><dd>drive and steer</dd>
<dt>Space or Shift</dt><dd>drift</dd>
<dt>E, Enter or Ctrl</dt><dd>use your item</dd>
<dt>Escape or P</dt><dd>pause</dd>
</dl>
</section>
<footer>The interface font is Fredoka, under the <a href="/assets/fredoka-OFL.txt">SIL Open Font License</a>.</footer>
</main>
</body>
</html>
)";
}

namespace {

// One face per weight of the interface font, the WOFF2 file first and the WOFF one as fallback.
std::string fontFaces() {
  std::string css;
  // These are the two weights the fixed rules in indexCss ask for: 600 for body text, 700 for the
  // headings.
  for (const int weight : {600, 700}) {
    css += "@font-face {\n  font-family: \"" + std::string(kFontFamily) +
           "\";\n  font-weight: " + std::to_string(weight) + ";\n  src: ";
    // A browser takes the first source whose format it supports, so this outer loop sets the
    // order, whatever the order of kFontFiles.
    for (const bool woff2 : {true, false}) {
      for (const FontFile& font : kFontFiles) {
        if (font.weight != weight || font.woff2 != woff2) continue;
        // Only the WOFF entry brings a comma, to part it from the WOFF2 entry before it. This
        // relies on one file of each format per weight: without the WOFF2 one, src would start
        // with a comma and the browser would drop it.
        css += std::string(woff2 ? "" : ",\n       ") + "url(\"/assets/" + std::string(font.tableName) +
               "\") format(\"" + (woff2 ? "woff2" : "woff") + "\")";
      }
    }
    css += ";\n}\n";
  }
  return css;
}

}  // namespace

// The body rule spells out the family "Fredoka", while the generated faces take theirs from
// kFontFamily. The two must agree, or text falls back to sans-serif.
std::string indexCss() {
  return fontFaces() + R"(html { background: #131824; color: #e8edf5; }
body { margin: 0; font: 600 17px/1.5 "Fredoka", sans-serif; }
main { max-width: 720px; margin: 0 auto; padding: 40px 24px; }
.logo { width: min(62%, 340px); display: block; margin: 0 auto 12px; }
h1 { font-weight: 700; font-size: 44px; text-align: center; margin: 0; color: #ffd23a; }
h2 { font-weight: 700; font-size: 22px; color: #5cbde0; }
.lead { text-align: center; color: #98a2b3; }
.karts { display: flex; gap: 12px; list-style: none; padding: 0; justify-content: center; }
.karts li { display: flex; flex-direction: column; align-items: center; gap: 4px;
  background: #0f1428a6; border-radius: 14px; padding: 6px 4px; box-shadow: inset 0 0 0 2px #ffffff33; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 4px 16px; }
dt { color: #ffe27a; }
dd { margin: 0; }
footer { margin-top: 32px; font-size: 14px; color: #98a2b3; }
a { color: #5cbde0; }
)";
}

// The id is placed between the quotes unescaped, so it must hold no double quote, backslash or
// control character, or the JSON breaks. The colour #131824 is also the html background in
// indexCss; change them together to keep the launch screen and the page alike.
std::string webManifest(std::string_view appId) {
  return R"({
  "name": "skidlark",
  "short_name": "skidlark",
  "id": ")" +
         std::string(appId) + R"(",
  "start_url": "/",
  "display": "standalone",
  "background_color": "#131824",
  "theme_color": "#131824",
  "icons": [
    {"src": "/icon-192.png", "sizes": "192x192", "type": "image/png"},
    {"src": "/icon-512.png", "sizes": "512x512", "type": "image/png"},
    {"src": "/icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    {"src": "/favicon.svg", "sizes": "any", "type": "image/svg+xml"}
  ]
}
)";
}

}  // namespace content
