#pragma once
// An amoeba's traits: its name, date of birth and real-world mass, kept in the saved record.
//
// Minimal form: only the record that banners read the name from. The life-model work replaces
// this class in place with its loading, saving and age texts.

#include "records/traits_values.h"

class AmoebaTraits {
public:
    TraitsValues traitsRawValues;
};
