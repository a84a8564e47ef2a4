#pragma once
// The intro's art and sound for the asset maker: the music, the explosion, the sky picture and the
// genes of the intro's amoebas, written as genetics records in the game's record form.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace make_assets {

// Writes one file of the asset folder, named by its path inside it.
using AssetSink = std::function<void(const std::string& relative, const std::vector<uint8_t>& bytes)>;

// False (with the reason printed) when something could not be made.
bool MakeIntroAssets(const AssetSink& write);

}  // namespace make_assets
