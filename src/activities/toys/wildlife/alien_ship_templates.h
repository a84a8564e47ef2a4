#pragma once
// The alien ship's template "visitor_alienship" (the saucer, its dome with Zuze's head, the two
// plumes, the shadow and the sounds) and the playground's links to the ship's gift popup.

namespace AlienShipTemplates {

// The template (unless its name is taken already) and the gift popup's picture and text links.
void Register();

}  // namespace AlienShipTemplates
