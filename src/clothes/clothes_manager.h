#pragma once
// The clothes the player owns and the amoebas wear. The player owns none in this form.
// This is the minimal form that keeps start-up and loading running; the clothes subsystem's
// manager replaces it in place.

#include "clothes/amoeba_clothes.h"
#include "shell/managers/singleton_behaviour.h"

class ClothesManager : public Singleton<ClothesManager> {
public:
    AmoebaClothes amoebaClothes;

    void Awake() override;
    void Start() override;

private:
    engine::Routine Preload();
};
