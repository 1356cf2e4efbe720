// The key sub-view of the shop: the printed player code with "Copy key", or the offer to take a
// key, and the field for a key from another device.
#include <algorithm>

#include "meta/model/identity.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

ElementPtr keyView(const MetaPanel& panel, float windowWidth) {
  platform::KeyValueStore* kv = panel.deps().store;
  auto view = el("div", {.cls = "lm-key"});
  if (kv && hasKey(*kv)) {
    auto code = el("div", {.id = "lm-keytext", .text = playerCode(playerId(*kv))});
    // The code's size follows the window: 15 on a narrow one, up to 21.
    code->setStyle(overlay::Style().fontSize(std::clamp(windowWidth * 0.035f, 15.0f, 21.0f)));
    code->setAttr("data-lm", "selectkey");  // one click selects the whole code
    view->append(el("div", {.cls = "lm-keybox"}, el("div", {.cls = "lm-keylabel", .text = "Your lumora key"}),
                    std::move(code), cta("Copy key", "copykey")));
    view->append(sub({{"Use this key on any device to bring your gems, looks and season progress into every "
                       "lumora game you play. ",
                       0,
                       {}},
                      {"Keep it private", 700, "#ffffff"},
                      {": anyone with your key gets your things.", 0, {}}}));
  } else {
    view->append(
        sub("Get a free lumora key to keep your gems, looks and season progress safe and use them on any "
            "device. No email or password needed."));
    view->append(cta("Get my lumora key", "makekey"));
  }
  view->append(groupHeading("Have a key from another device?"));
  view->append(el("div", {.cls = "lm-keyrow"},
                  el("div", {.id = "lm-keyin",
                             .attrs = {{"autocomplete", "off"},
                                       {"autocapitalize", "characters"},
                                       {"spellcheck", "false"},
                                       {"maxlength", "40"}}}),
                  mini("Use my key", "usekey")));
  view->append(
      sub("Your things from that key are added to this device. Gems and looks you already have here are kept."));
  return view;
}

}  // namespace meta
