#pragma once
// An amoeba's parents and its most recent child (family.dat).

#include "base/records/family_values.h"
#include "base/records/upload_priority.h"
#include "engine/core/guid.h"

class AmoebaLifeLink;

class AmoebaFamily {
public:
    using FamilyValues = ::FamilyValues;

    FamilyValues familyRawValues;

    // Replaces the parents; saves (High) when asked, through the amoeba (logged when it is missing).
    void SetParents(AmoebaLifeLink* amoeba, const engine::Guid& parent1, const engine::Guid& parent2,
                    bool save);
    // The child list holds only this child afterwards.
    void AddChild(AmoebaLifeLink* amoeba, const engine::Guid& child, bool save);
    bool IsAmoebaChild(const AmoebaLifeLink& amoeba) const;
    bool IsAmoebaParent(const AmoebaLifeLink& amoeba) const;
    bool IsAmoebaChild(const engine::Guid& amoeba) const;
    bool IsAmoebaParent(const engine::Guid& amoeba) const;

    // Saves this family record as the amoeba's family.dat.
    bool SaveAmoebaFamily(const AmoebaLifeLink& amoeba, UploadPriority uploadPriority) const;
};
