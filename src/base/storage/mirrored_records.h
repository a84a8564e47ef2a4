#pragma once
// The record classes the game keeps in each folder it mirrors with the backend: the one list both
// the upload queue (what it sends) and a linked account's download (what it restores) go by. A
// class the game saves into one of these folders is added here, next to its folder; the upload
// queue refuses to send a record that is not on the list, and a download refuses to write one.
//
// ForEachMirroredRecordClass(visit) calls visit.template operator()<T>(folder) for every pair.
// Classes of the tiers above (the parents' settings, the bought clothes) join the list through
// MirroredRecords::Add, before the game first sends or restores anything.

#include <string>
#include <string_view>
#include <vector>

#include "base/records/account_info.h"
#include "base/records/account_valid_info.h"
#include "base/records/alien_settings.h"
#include "base/records/amoeba_exploration_info.h"
#include "base/records/amoeba_exposure_data.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/amoeba_skills_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/babysit_groups_info.h"
#include "base/records/card_match_info.h"
#include "base/records/combined_amoeba_sphere_state.h"
#include "base/records/delete_item.h"
#include "base/records/enclosure_meta_data.h"
#include "base/records/enclosure_shape_info.h"
#include "base/records/family_values.h"
#include "base/records/genetics_values.h"
#include "base/records/microscope_records.h"
#include "base/records/nest_material_state_info.h"
#include "base/records/pending_offline_data.h"
#include "base/records/privacy_settings.h"
#include "base/records/single_owned_item_instance.h"
#include "base/records/snapshots_data.h"
#include "base/records/structure_values.h"
#include "base/records/traits_values.h"
#include "base/records/tutorials_info.h"
#include "base/records/two048_records.h"
#include "base/records/whack_a_mole_records.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/backend_serializer.h"

template <class Visit>
void ForEachMirroredRecordClass(Visit&& visit) {
    const std::string_view amoebas = AmoebaFile::amoebasDirectory;
    visit.template operator()<GeneticsValues>(amoebas);
    visit.template operator()<TraitsValues>(amoebas);
    visit.template operator()<StructureValues>(amoebas);
    visit.template operator()<FamilyValues>(amoebas);
    visit.template operator()<AmoebaExplorationInfo>(amoebas);
    visit.template operator()<CombinedAmoebaSphereState>(amoebas);
    visit.template operator()<AmoebaSkillsInfo>(amoebas);
    visit.template operator()<AmoebaStateValues>(amoebas);
    visit.template operator()<SnapshotsData>(amoebas);
    visit.template operator()<AmoebaExposureData>(amoebas);

    visit.template operator()<AmoebaGroupValues>(AmoebaFile::amoebaGroupsDirectory);

    visit.template operator()<EnclosureMetaData>(AmoebaFile::amoebaEnclosuresDirectory);
    visit.template operator()<EnclosureShapeInfo>(AmoebaFile::amoebaEnclosuresDirectory);

    visit.template operator()<NestMaterialStateInfo>(AmoebaFile::itemStateDirectory);
    visit.template operator()<CardMatchInfo>(AmoebaFile::itemStateDirectory);
    visit.template operator()<Two048ItemState>(AmoebaFile::itemStateDirectory);

    // A colony's record goes up; its microbes stay on the device.
    visit.template operator()<MicroscopeData>(AmoebaFile::microscopeDirectory);

    // The account record (generali.dat) stays on the device: its flags say what this device has
    // sent and asked, and a restored account takes its name from the login.
    const std::string_view userInfo = AmoebaFile::userInfoDirectory;
    visit.template operator()<LaunchInfo>(userInfo);
    visit.template operator()<AccountValidInfo>(userInfo);
    visit.template operator()<TutorialsInfo>(userInfo);
    visit.template operator()<PrivacySettings>(userInfo);
    visit.template operator()<PendingOfflineData>(userInfo);
    visit.template operator()<AlienSettings>(userInfo);
    visit.template operator()<BabysitGroupsInfo>(userInfo);
    visit.template operator()<Two048HighScores>(userInfo);
    visit.template operator()<WhackAMoleData>(userInfo);

    visit.template operator()<SingleOwnedItemInstance>(AmoebaFile::inventoryDirectory);
    visit.template operator()<DeleteItem>(AmoebaFile::inventoryDeleteDirectory);
}

struct MirroredRecords {
    // The folders the upload queue sends: the downloaded folders and the inventory's pending
    // deletions. The backend accepts exactly these.
    static std::vector<std::string> Directories();
    static bool IsMirroredDirectory(std::string_view directory);
    // True when `className` is one of the classes kept in `directory`.
    static bool IsMirrored(std::string_view directory, std::string_view className);
    // Puts a class of a tier above on the list of its folder, and makes its cloud copies known.
    template <engine::Record T>
    static void Add(std::string_view directory) {
        BackendSerializer::Register<T>();
        AddClass(directory, T::RecordClassName);
    }

private:
    static void AddClass(std::string_view directory, std::string_view className);
};
