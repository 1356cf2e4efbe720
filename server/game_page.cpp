// A small, self-contained HTML page: title, one line about the game, no scripts.
#include "server/game_page.h"

namespace server {

// The view refers to a string literal, so it stays valid for the whole run and nothing is copied
// here. The page must stay in one piece: the server sends it with a content policy that admits
// inline styles and nothing else, so an added script, image or linked style sheet would not load.
std::string_view builtInGamePage() {
  return R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>skidlark, the free 3D kart racer</title>
<meta name="description" content="Race five karts over three circuits, drift through the bends and fire a boost.">
<style>
  body { margin: 0; min-height: 100vh; display: grid; place-items: center; font-family: system-ui, sans-serif;
         background: linear-gradient(160deg, #1b2a6b, #4a1f6b); color: #fff; text-align: center; }
  main { max-width: 34rem; padding: 2rem; }
  h1 { font-size: 3rem; margin: 0 0 .5rem; letter-spacing: .02em; }
  p { font-size: 1.2rem; line-height: 1.5; opacity: .9; }
</style>
</head>
<body>
<main>
<h1>skidlark</h1>
<p>The free 3D kart racer for the Windows desktop. Pick a kart, drift through the bends,
charge a mini-turbo and race the computer over three circuits.</p>
<p>A friend challenged you? Start skidlark and beat their time.</p>
</main>
</body>
</html>
)html";
}

}  // namespace server
