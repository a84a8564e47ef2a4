#pragma once
// The sounds the main scene's managers and screens load in one frame as the start builds them;
// the start reads them ahead with its pictures (StartPictures).

#include <string>
#include <vector>

namespace StartSounds {

// The names, as AssetFolder::LoadClip takes them, in the order they are loaded.
std::vector<std::string> OfTheMainScene();

}  // namespace StartSounds
