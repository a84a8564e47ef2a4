#pragma once
// The amoebas' portraits the home screen's rows load on a plain start, decoded ahead on a worker
// from the program's start: the rows are made in the frame that first shows the home screen, and
// their portraits' PNG files are the most of that frame's work. The names are worked out from the
// player's files as they are at the start (the enclosures, their groups and the amoebas' latest
// portraits); a row loads its portrait as always when its file is not among them, not decoded
// yet, or written since. The decoding belongs to the running engine: it is stopped and its worker
// joined once the home screen's list is built, at a reset of the start's manager, and when the
// engine goes away.

#include <string>
#include <vector>

#include "base/storage/amoeba_file.h"
#include "base/storage/pictures_ahead.h"
#include "engine/core/engine.h"

class StartPortraits : public engine::EngineModule {
public:
    ~StartPortraits() override { portraits_.Reset(); }

    // The portraits' full paths, as the rows give them to AmoebaFile::LoadImage.
    static std::vector<std::string> OfTheHomeScreen();

    // Starts decoding them for the running engine (none running: nothing is decoded ahead).
    static void Begin();
    // The portraits not taken are forgotten and the worker joined.
    static void End();
    // Whether the running engine's start still holds its portraits.
    static bool Held();
    // Blocks until every portrait held is decoded, failed or taken.
    static void Wait();

private:
    engine::ReadAhead<PicturesAhead::Decoded> portraits_;
};
