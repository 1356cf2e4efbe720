// The main menu, the track choice, help, loading and pause cards on a real game: what each
// card shows, in which order, and what its buttons do.
#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "race/debug_handle.h"
#include "ui/screens/menu_cards.h"
#include "ui/screens/portraits.h"

namespace ui::testing {
namespace {

using overlay::Element;

// Gives the deep text of the elements under `root` that carry `attr`, whatever its value, in the
// order findAll meets them. The tests compare the whole list, so a missing, extra or moved button
// fails as surely as a wrong label.
std::vector<std::string> textsWith(Element& root, const char* attr) {
  std::vector<std::string> out;
  for (Element* e : root.findAll([&](const Element& x) { return x.hasAttr(attr); })) out.push_back(deepText(*e));
  return out;
}

TEST(MainMenu, ShowsItsPartsInOrderWithSaveDefaults) {
  PresentationRig rig;
  ASSERT_EQ(rig.g().state().phase, race::Phase::menu);
  EXPECT_TRUE(rig.uiHas("menu"));
  Element* card = rig.card();
  ASSERT_NE(card, nullptr);

  Element* title = card->findByClass("title");
  ASSERT_NE(title, nullptr);
  // The count is asserted before the spans are indexed: with fewer than two, the reads below would
  // run past the end.
  ASSERT_EQ(title->spans().size(), 2u);
  EXPECT_EQ(title->spans()[0].text, "skid");
  EXPECT_EQ(title->spans()[1].text, "lark");
  EXPECT_EQ(title->spans()[1].color, overlay::Color("#ffd23a"));
  EXPECT_EQ(card->findByClass("sub")->text(), "Kart Racer");

  // The attribute's value is the kart's id, not its label: "kart-oopi" finds the button that reads
  // "Pixie". Labels are checked here, ids where a single button is looked up.
  EXPECT_EQ(textsWith(*card, "data-kart"), (std::vector<std::string>{"Blaze", "Dash", "Lime", "Pixie", "Zap"}));
  EXPECT_TRUE(card->findByAttr("data-kart", "kart-oobi")->hasClass("on"));
  // `data-diff` holds the number kept in the save: 0 for Easy, 1 for Normal, 2 for Hard. A save
  // with no choice made yet marks 1.
  EXPECT_EQ(textsWith(*card, "data-diff"), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
  EXPECT_TRUE(card->findByAttr("data-diff", "1")->hasClass("on"));
  EXPECT_EQ(card->findByAttr("data-act", "pick")->text(), "Race");
  // deepText puts the button's two lines together with nothing between them, hence "Prix3" and,
  // below, "TrialBeat".
  EXPECT_EQ(deepText(*card->findByAttr("data-act", "gp")), "🏆 Grand Prix3 races, most points wins");
  EXPECT_EQ(deepText(*card->findByAttr("data-act", "trialpick")), "⏱️ Time TrialBeat your best lap");

  Element* foot = card->findByClass("foot");
  EXPECT_EQ(childTexts(*foot), (std::vector<std::string>{"0 wins · 0 cups", "🔊 Sound on", "Options", "How to play"}));

  // Parts in order: title, subtitle, kart row, difficulty row, Race, mode row, footer, the cup switch.
  std::vector<std::string> order;
  // A child is named by its first class, or by its tag when it has none; front() on an empty class
  // list would be undefined, so emptiness is tested first.
  for (const auto& c : card->children()) order.push_back(c->classes().empty() ? c->tag() : c->classes().front());
  EXPECT_EQ(order, (std::vector<std::string>{"title", "sub", "karts", "seg", "go", "row", "foot", "link"}));
}

// Builds the card straight from a save, with no rig or running game. One takes the singular and
// zero takes the plural, as in "2 wins · 0 cups".
TEST(MenuFooter, CountsWinsAndCupsInTheSingularForOne) {
  const struct {
    int wins, cups;
    const char* text;
  } cases[] = {{1, 1, "1 win · 1 cup"}, {2, 0, "2 wins · 0 cups"}, {0, 3, "0 wins · 3 cups"}};
  // The loader finds no bytes for whatever picture is asked of it, so the card has to come out
  // complete without its portraits.
  Portraits portraits{[](std::string_view) { return std::optional<platform::Bytes>(); }};
  for (const auto& c : cases) {
    race::GameSave save;
    save.wins = c.wins;
    save.cups = c.cups;
    const overlay::ElementPtr card = mainMenuCard(save, portraits, nullptr);
    // `foot` points into `card`, which therefore has to live until the last check of the round.
    const Element* foot = card->findByClass("foot");
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(childTexts(*foot).front(), c.text);
  }
}

TEST(MainMenu, KartChoiceRedrawsAtOnceAndSwapsTheKartOnceLoaded) {
  PresentationRig rig;
  Element* pixie = rig.card()->findByAttr("data-kart", "kart-oopi");
  // A click on the name inside the button chooses the kart.
  ASSERT_TRUE(rig.clickElement(pixie->findByText("Pixie")));
  // The click has replaced the card, so the buttons are looked up again; `pixie` belongs to the
  // old one and must not be used from here on.
  EXPECT_TRUE(rig.card()->findByAttr("data-kart", "kart-oopi")->hasClass("on"));
  EXPECT_FALSE(rig.card()->findByAttr("data-kart", "kart-oobi")->hasClass("on"));
  EXPECT_EQ(rig.g().save().kart, "kart-oopi");
  // Indexing the store adds an empty string when nothing was saved, so a missing write shows up as
  // a failed find.
  EXPECT_NE(rig.store.values[race::kSaveKey].find("kart-oopi"), std::string::npos);
  // The save names the kart at once, but this is the kart object of the game itself, which changes
  // when the new one has loaded.
  EXPECT_EQ(rig.g().debug()->kart()->id, "kart-oopi");
  // A lower bound, because the test asks that a click unlocks the sound, not how many times it
  // does so.
  EXPECT_GE(rig.sound.unlocks, 1);
}

TEST(MainMenu, PortraitClickChoosesItsKart) {
  PresentationRig rig;
  Element* dash = rig.card()->findByAttr("data-kart", "kart-oodi");
  // The picture is an element of its own inside the button, so the click has to reach the button
  // from its child.
  ASSERT_TRUE(rig.clickElement(dash->findByClass("pic")));
  EXPECT_EQ(rig.g().save().kartId(), "kart-oodi");
}

TEST(MainMenu, ClicksRightAfterARedrawHitTheNewCard) {
  // Two clicks handled in one batch of events, before the next frame lays the new card out.
  PresentationRig rig;
  // Sends press and release to the middle of the element's current box, with no layout or frame
  // before, between or after them.
  auto clickNow = [&](const char* text) {
    const overlay::Rect b = rig.find(text)->box();
    rig.ui->pointerDown(0, b.x + b.w / 2, b.y + b.h / 2);
    rig.ui->pointerUp(0, b.x + b.w / 2, b.y + b.h / 2);
  };
  // Copied before the first click: that click replaces the card, and the new "Hard" has no box to
  // aim at until the next layout.
  const overlay::Rect hard = rig.find("Hard")->box();
  clickNow("Pixie");
  // Makes sure the test is in the state it is about. If the new card were laid out by now, the
  // second click would prove nothing.
  EXPECT_TRUE(rig.card()->findByAttr("data-diff", "2")->box().empty());  // not laid out yet
  rig.ui->pointerDown(0, hard.x + hard.w / 2, hard.y + hard.h / 2);
  rig.ui->pointerUp(0, hard.x + hard.w / 2, hard.y + hard.h / 2);
  // Both choices have to hold: the second click lands on the new card and must not bring back the
  // kart from before the first.
  EXPECT_EQ(rig.g().save().diff, 2);
  EXPECT_EQ(rig.g().save().kart, "kart-oopi");
}

TEST(MainMenu, DifficultyChoiceIsSavedAndMarked) {
  PresentationRig rig;
  ASSERT_TRUE(rig.click("Hard"));
  EXPECT_EQ(rig.g().save().diff, 2);
  EXPECT_TRUE(rig.card()->findByAttr("data-diff", "2")->hasClass("on"));
  // Normal was marked by default, so this tells a mark that moved from one that was merely added.
  EXPECT_FALSE(rig.card()->findByAttr("data-diff", "1")->hasClass("on"));
}

TEST(MainMenu, SoundLinkTurnsOffFirstThenOnAgain) {
  PresentationRig rig;
  // The label tells the present state, not what a click will do: clicking "Sound on" mutes. The
  // clicks go by label, so the second one also needs the redrawn text.
  ASSERT_TRUE(rig.click("🔊 Sound on"));
  EXPECT_NE(rig.find("🔇 Sound off"), nullptr);
  EXPECT_TRUE(rig.sound.muted());
  EXPECT_EQ(rig.g().save().sound, false);
  ASSERT_TRUE(rig.click("🔇 Sound off"));
  EXPECT_NE(rig.find("🔊 Sound on"), nullptr);
  EXPECT_FALSE(rig.sound.muted());
}

TEST(MainMenu, FailedWriteKeepsTheChoiceInMemory) {
  PresentationRig rig;
  // Set before the click so that the choice's own write is the one refused. Easy is 0 and the
  // default is 1, so the change in memory can be seen.
  rig.store.readOnly = true;
  ASSERT_TRUE(rig.click("Easy"));
  EXPECT_EQ(rig.g().save().diff, 0);
  EXPECT_TRUE(rig.card()->findByAttr("data-diff", "0")->hasClass("on"));
  // count() is used because indexing would insert the very key whose absence is checked.
  EXPECT_EQ(rig.store.values.count(race::kSaveKey), 0u);
}

TEST(MainMenu, QuitLinkClosesTheGame) {
  // Declared before the rig, whose callback holds a reference to it, so that it outlives the rig.
  int quits = 0;
  PresentationRig rig({.quit = [&quits] { ++quits; }});
  PresentationRig plain;  // a host that cannot close the game: no link
  EXPECT_EQ(plain.find("Quit"), nullptr);
  Element* quit = rig.find("Quit");
  ASSERT_NE(quit, nullptr);
  rig.layout();
  plain.layout();
  // In the card's top right corner, taking no room from the rest of the card.
  const overlay::Rect card = rig.card()->box(), link = quit->box();
  EXPECT_NEAR(link.right(), card.right(), 1.0f);
  EXPECT_NEAR(link.y, card.y, 1.0f);
  // The two rigs differ in the quit callback alone, so equal boxes for "Race" show that the link
  // pushes nothing aside.
  EXPECT_EQ(rig.find("Race")->box(), plain.find("Race")->box());
  ASSERT_TRUE(rig.click("Quit"));
  EXPECT_EQ(quits, 1);
}

TEST(MainMenu, EscapeOnTheMenuDoesNothing) {
  PresentationRig rig;
  Element* before = rig.card();
  rig.g().keyDown("Escape");
  rig.frame();
  EXPECT_EQ(rig.g().state().phase, race::Phase::menu);
  // Compares the pointers: the card is not even rebuilt, which a check of its contents would not
  // tell.
  EXPECT_EQ(rig.card(), before);
}

TEST(TrackPick, ListsTracksWithLapsNightMarkAndBestTime) {
  PresentationRig rig;
  // Set before the card is opened, so that it is there when the card is built. 83.456 s is one
  // minute and 23.456 s, shown to the hundredth as 1:23.46.
  rig.g().debug()->save().best["Sunset Speedway"] = 83.456;
  ASSERT_TRUE(rig.click("Race"));
  EXPECT_EQ(rig.g().state().mode, race::Mode::race);
  Element* card = rig.card();
  EXPECT_EQ(card->findByClass("heading")->text(), "Choose a track");
  auto tracks = card->findAll([](const Element& e) { return e.hasAttr("data-track"); });
  ASSERT_EQ(tracks.size(), 3u);
  // The first text of each row is empty because the first child is the track's picture. A best
  // time takes the place of the lap count, as on the second track, while the night mark stands in
  // front of it.
  const std::vector<std::vector<std::string>> expected = {
      {"", "Sunny Circuit", "3 laps"}, {"", "Sunset Speedway", "Best 1:23.46"}, {"", "Night Ring", "Night · 3 laps"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(childTexts(*tracks[i]), expected[i]);
    // The picture's class follows the track's place in the list: tp0, tp1, tp2.
    EXPECT_TRUE(tracks[i]->children()[0]->hasClass("tp" + std::to_string(i)));
  }
  ASSERT_TRUE(rig.click("← Back"));
  EXPECT_NE(rig.card()->findByClass("karts"), nullptr);
}

TEST(TrackPick, TimeTrialHeadingAndModeThenLoadingAndRace) {
  PresentationRig rig;
  ASSERT_TRUE(rig.click("⏱️ Time Trial"));
  EXPECT_EQ(rig.g().state().mode, race::Mode::trial);
  EXPECT_EQ(rig.card()->findByClass("heading")->text(), "Time Trial");

  // The loading card shows while the loads run, then the overlay hides for the countdown.
  rig.layout();
  Element* night = rig.find("Night Ring");
  // The pointer events are sent by hand so that the queued loads do not run yet and the loading
  // card can be seen. The box is copied first because the press and release replace the card.
  const overlay::Rect b = night->box();
  rig.ui->pointerDown(0, b.x + b.w / 2, b.y + b.h / 2);
  rig.ui->pointerUp(0, b.x + b.w / 2, b.y + b.h / 2);
  EXPECT_EQ(deepText(*rig.card()), "Loading track…");
  EXPECT_TRUE(rig.uiHas("menu"));
  // Runs the queued loads to their end, which takes the game from the loading card to the
  // countdown.
  rig.tasks.runUntilIdle();
  EXPECT_EQ(rig.g().state().phase, race::Phase::count);
  EXPECT_TRUE(rig.uiHas("hidden"));
  EXPECT_EQ(rig.g().track()->def.name, "Night Ring");
}

TEST(HelpCard, TextsFollowThePointer) {
  struct Case {
    bool coarse;
    std::vector<std::string> needles;
  };
  const std::vector<Case> cases = {
      {false, {"Drive: arrows or WASD.", "hold Space while turning", "Press E to use it"}},
      {true, {"Hold ◀ ▶ to steer, BRAKE to slow down.", "hold DRIFT while turning", "Tap the item button to use it"}},
  };
  for (const Case& c : cases) {
    // A new rig for each case, since the kind of pointer is given when the rig is made.
    PresentationRig rig({.coarsePointer = c.coarse});
    ASSERT_TRUE(rig.click("How to play"));
    Element* card = rig.card();
    ASSERT_TRUE(card->hasClass("how"));
    EXPECT_EQ(card->findByClass("heading")->text(), "How to play");
    auto paras = card->findAll([](const Element& e) { return e.hasClass("para"); });
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(paras[0]->spans()[0].text, "Drive:");
    EXPECT_EQ(paras[3]->text(), "Boost pads: orange arrows on the road give a burst of speed.");
    std::string all;
    // The line break between paragraphs keeps a needle from matching across the end of one and the
    // start of the next.
    for (Element* p : paras) all += p->text() + "\n";
    for (const auto& n : c.needles) EXPECT_NE(all.find(n), std::string::npos) << n;
    ASSERT_TRUE(rig.click("Got it"));
    EXPECT_NE(rig.card()->findByClass("karts"), nullptr);
  }
}

TEST(PauseCard, PausesResumesRestartsAndQuits) {
  PresentationRig rig;
  rig.click("Race");
  rig.click("Sunny Circuit");
  rig.frames(3);
  // The two clicks above are not checked on their own; a failure in either of them stops the test
  // here.
  ASSERT_EQ(rig.g().state().phase, race::Phase::count);
  Element* pause = rig.ui->hud().element("pause");
  ASSERT_FALSE(pause->hidden());
  rig.clickElement(pause);
  ASSERT_EQ(rig.g().state().phase, race::Phase::paused);
  EXPECT_TRUE(rig.uiHas("dim"));
  EXPECT_EQ(childTexts(*rig.card()),
            (std::vector<std::string>{"Paused", "Keep racing", "Restart", "Options", "Quit to menu"}));
  // Read while paused, to show after "Keep racing" that neither the pause nor the resume used up
  // any of the count.
  const double left = rig.g().state().countT;

  ASSERT_TRUE(rig.click("Keep racing"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::count);
  EXPECT_DOUBLE_EQ(rig.g().state().countT, left);
  EXPECT_TRUE(rig.uiHas("hidden"));

  rig.g().keyDown("Escape");
  ASSERT_EQ(rig.g().state().phase, race::Phase::paused);
  ASSERT_TRUE(rig.click("Restart"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::count);
  // Unlike resuming, a restart begins the count anew at its full length, whatever was left of it.
  EXPECT_DOUBLE_EQ(rig.g().state().countT, race::Game::kCountdown);

  // "p" pauses as Escape does; if it did not, there would be no "Quit to menu" to click on the
  // next line.
  rig.g().keyDown("p");
  ASSERT_TRUE(rig.click("Quit to menu"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::menu);
  EXPECT_TRUE(rig.ui->hud().element("hud")->hidden());
  EXPECT_TRUE(rig.ui->hud().element("pause")->hidden());
  EXPECT_NE(rig.card()->findByClass("karts"), nullptr);
}

// The race's passing texts never show through a card: the count under "Paused", "BOOST!" under the
// results; they come back as the card goes.
TEST(PauseCard, TheCountAndBoostGiveWayToTheCard) {
  PresentationRig rig;
  rig.click("Race");
  rig.click("Sunny Circuit");
  rig.frames(30);
  ASSERT_EQ(rig.g().state().phase, race::Phase::count);
  Element* count = rig.ui->hud().element("count");
  Element* boost = rig.ui->hud().element("boost");
  ASSERT_TRUE(count->hasClass("show"));
  boost->addClass("on");  // as a boost shows it
  rig.layout();
  // Both texts are shown to be fully visible first, so that the zeros below can be put down to the
  // card.
  EXPECT_EQ(count->computed().opacity, 1.0f);
  EXPECT_EQ(boost->computed().opacity, 1.0f);
  rig.g().keyDown("Escape");
  rig.layout();
  ASSERT_TRUE(rig.uiHas("dim"));
  // Opacity is read instead of the class: `boost` has its "on" from this test and is visible again
  // after the resume without getting it anew.
  EXPECT_EQ(count->computed().opacity, 0.0f);
  EXPECT_EQ(boost->computed().opacity, 0.0f);
  ASSERT_TRUE(rig.click("Keep racing"));
  EXPECT_EQ(count->computed().opacity, 1.0f);
  EXPECT_EQ(boost->computed().opacity, 1.0f);
}

// At the window's smallest sizes a card that does not fit scrolls: its top stays in the window
// (below the race clock) and the wheel brings its last button into view. (The main menu here has
// no meta bar, so the last size is one it surely overflows.)
TEST(SmallWindow, CardsThatDoNotFitScroll) {
  struct Size {
    float w, h;
  };
  for (const Size size : {Size{360, 520}, Size{640, 480}, Size{360, 400}}) {
    PresentationRig rig;
    rig.overlay->setViewport(size.w, size.h, 1);
    rig.layout();
    // The scroll range belongs to the layer that holds the card, not to the card itself.
    Element& ui = rig.ui->screens().ui();
    const Element* foot = rig.card()->findByClass("foot");
    EXPECT_GE(rig.card()->box().y, 0) << size.w;
    // Scrolling is demanded at the 400 high window alone; at the other sizes the menu may fit, and
    // the checks around this one hold either way.
    if (size.h == 400) {
      EXPECT_GT(ui.maxScrollY(), 0);
    }
    // 40 notches of 48 make 1920, well over three times the tallest window here, so the scroll
    // ends at its limit and not partway.
    for (int notch = 0; notch < 40; ++notch) rig.overlay->wheel(size.w / 2, size.h / 2, 48);
    rig.layout();
    EXPECT_LE(foot->box().bottom(), size.h) << "scrolled into view " << size.w;

    ASSERT_TRUE(rig.click("Race"));
    rig.raceTrack("Sunny Circuit");
    ASSERT_NE(rig.card()->findByClass("results"), nullptr);
    rig.layout();
    // The HUD's top row (lap and clock pills, 12 px from the top and 40 high) stays clear.
    EXPECT_GE(rig.card()->box().y, 52) << "the results card below the clock " << size.w;
  }
  // A window the cards fit in does not scroll.
  PresentationRig big;
  // Laid out at the rig's own viewport size, which is not changed here.
  big.layout();
  EXPECT_EQ(big.ui->screens().ui().maxScrollY(), 0);
}

// A card up during a race never covers the HUD's clock and minimap, which keep moving: it keeps
// between the HUD's side columns where the window has room for both, and takes the width where it
// has not, the minimap, position and speed then giving way to it.
TEST(SmallWindow, CardsInARaceKeepClearOfTheClockAndMinimap) {
  struct Size {
    float w, h;
    bool hudGivesWay;
  };
  for (const Size size : {Size{1100, 800, false}, Size{640, 480, false}, Size{360, 520, true}}) {
    PresentationRig rig;
    rig.overlay->setViewport(size.w, size.h, 1);
    // The HUD's elements are fetched once and used through the pause, the race and the results:
    // cards come and go, these stay.
    const Element* mini = rig.ui->hud().element("mini");
    const Element* clock = rig.ui->hud().element("time");
    const Element* lap = rig.ui->hud().element("lap");
    // Lays out and fetches the card on every call, so the same checks serve the pause card and,
    // later, the results card that takes its place.
    auto expectClear = [&](const char* card) {
      rig.layout();
      const overlay::Rect box = rig.card()->box();
      EXPECT_TRUE(box.intersected(clock->box()).empty()) << card << " over the clock at " << size.w;
      EXPECT_TRUE(lap->box().intersected(clock->box()).empty()) << "the lap over the clock at " << size.w;
      // At 360 wide there is no room for both, so the minimap has to be invisible and its overlap
      // with the card does not matter. The clock gets no such exception.
      if (size.hudGivesWay) {
        EXPECT_EQ(mini->computed().opacity, 0.0f) << card << " at " << size.w;
      } else {
        EXPECT_TRUE(box.intersected(mini->box()).empty()) << card << " over the minimap at " << size.w;
        EXPECT_EQ(mini->computed().opacity, 1.0f) << card << " at " << size.w;
      }
      EXPECT_LE(box.right(), size.w) << card << " at " << size.w;
    };
    ASSERT_TRUE(rig.click("Race"));
    ASSERT_TRUE(rig.click("Sunny Circuit"));
    rig.frames(30);
    rig.g().keyDown("Escape");
    ASSERT_TRUE(rig.uiHas("dim"));
    expectClear("the pause card");
    ASSERT_TRUE(rig.click("Keep racing"));
    rig.layout();
    EXPECT_EQ(mini->computed().opacity, 1.0f) << "the minimap back with the race at " << size.w;
    rig.driveToFinish();
    // The results card comes some time after the finish, so driving to the finish is not enough to
    // have it on screen.
    rig.waitForResults();
    ASSERT_NE(rig.card()->findByClass("results"), nullptr);
    expectClear("the results card");
  }
}

TEST(Splash, FadesAfterBootAndIsRemovedHalfASecondLater) {
  // Boot is held back so that the splash can be seen as it is before the game is ready.
  PresentationRig rig({.boot = false});
  Element* splash = rig.ui->screens().splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->findByClass("by")->text(), "a lumora game by brindle");
  EXPECT_FALSE(splash->hasClass("out"));
  // Above everything: the last layer of the overlay.
  EXPECT_EQ(rig.overlay->root().children().back().get(), splash);
  EXPECT_TRUE(rig.uiHas("hidden"));

  rig.boot();
  ASSERT_NE(rig.ui->screens().splash(), nullptr);
  EXPECT_TRUE(rig.ui->screens().splash()->hasClass("out"));
  // The two waits bracket the half second: at 450 ms the splash is still there, at 550 ms it is
  // gone.
  rig.wait(450);
  EXPECT_NE(rig.ui->screens().splash(), nullptr);
  rig.wait(100);
  EXPECT_EQ(rig.ui->screens().splash(), nullptr);
  // Looked up by id because the old `splash` pointer may no longer be used; this shows that the
  // element has left the overlay too, not just the screens' own record of it.
  EXPECT_EQ(rig.overlay->root().findFirst([](const Element& e) { return e.id() == "splash"; }), nullptr);
}

}  // namespace
}  // namespace ui::testing
