// What the layer above the game's screens (the player's panel) may rely on in the one element tree
// they share, without either knowing the other: the id of the screens' container, whose first
// child is the card shown, and the class of the lists of finishers on the end cards. The screens
// build their elements with these names and the panel looks for them.
#pragma once

namespace overlay {

inline constexpr char kScreensId[] = "ui";
inline constexpr char kFinishersClass[] = "results";

}  // namespace overlay
