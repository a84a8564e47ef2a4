#pragma once
// The pictures a playground's entry loads whatever its enclosure holds: the enclosure's scene,
// the amoebas' faces, the objects bar, the care items made ready, the insects parked for the day,
// the visitors its events may bring and the pictures of the items an enclosure may hold. The start
// decodes them ahead when it knows the playground comes first (AssetFolder::PrefetchSprites); a
// picture left out here is decoded at the entry as before, and one not wanted only costs its
// decoding on a worker.

#include <string>
#include <vector>

namespace PlaygroundPictures {

// Sprite names as AssetFolder::LoadSprite takes them.
std::vector<std::string> OfEveryEntry();

}  // namespace PlaygroundPictures
