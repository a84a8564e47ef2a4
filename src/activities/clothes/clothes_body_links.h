#pragma once
// What the amoeba body asks of the clothes: body skins drawn into its skin, the composite of the
// body skins it wears, its worn clothes loaded from the owned record, and the item of a worn
// accessory. The game connects these at start-up; programs that show dressed amoebas without the
// game's scenes connect them the same way.

namespace ClothesBodyLinks {

void Connect();

}  // namespace ClothesBodyLinks
