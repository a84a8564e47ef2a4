#pragma once
// The scene pieces that an enclosure's walls make: the carrier of a wall collider, on the "Wall"
// layer; the background quad behind the enclosure, whose touch handler takes the touches on the
// enclosure's empty floor; the fill drawn above the top wall when the view may scroll past it;
// and one background bubble.
//
// The background lies on a layer that collides with nothing, so it only answers touches. It draws
// first, under the floor of the enclosure's model; the bubbles drift over that floor, below the
// amoebas, items and walls.

struct EnclosureSceneTemplates {
    static constexpr const char* Wall = "EnclosureWall";
    static constexpr const char* Background = "EnclosureBackground";
    static constexpr const char* BorderFill = "EnclosureBorderFill";
    static constexpr const char* Bubble = "EnclosureBubble";
    static constexpr const char* BackgroundSprite = "enclosure_background";
    static constexpr const char* BorderFillSprite = "enclosure_border_fill";
    static constexpr const char* BubbleSprite = "enclosure_bubble";
    static constexpr int backgroundSortingOrder = -3;
    static constexpr int floorSortingOrder = -2;
    static constexpr int bubbleSortingOrder = -1;

    // The layer mask of the background: the engine's "Ignore Raycast" layer, which the path
    // finder's rays pass through.
    static unsigned BackgroundLayerMask();
    // Registers the four templates (once) and keeps the background's layer out of every collision.
    static void Register();
};
