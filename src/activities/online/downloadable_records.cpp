#include "activities/online/downloadable_records.h"

#include "base/records/account_info.h"
#include "base/records/amoeba_exploration_info.h"
#include "base/records/amoeba_exposure_data.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/amoeba_skills_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/combined_amoeba_sphere_state.h"
#include "base/records/enclosure_shape_info.h"
#include "base/records/family_values.h"
#include "base/records/genetics_values.h"
#include "base/records/privacy_settings.h"
#include "base/records/single_owned_item_instance.h"
#include "base/records/snapshots_data.h"
#include "base/records/structure_values.h"
#include "base/records/traits_values.h"
#include "base/records/tutorials_info.h"

std::map<std::string, std::map<std::string, DownloadableRecords::Saver>>& DownloadableRecords::Table() {
    static std::map<std::string, std::map<std::string, Saver>> table;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // The records this subsystem and the ones below it keep in the mirrored folders.
        const std::string_view amoebas = AmoebaFile::amoebasDirectory;
        Allow<GeneticsValues>(amoebas);
        Allow<TraitsValues>(amoebas);
        Allow<StructureValues>(amoebas);
        Allow<FamilyValues>(amoebas);
        Allow<AmoebaExplorationInfo>(amoebas);
        Allow<CombinedAmoebaSphereState>(amoebas);
        Allow<AmoebaSkillsInfo>(amoebas);
        Allow<AmoebaStateValues>(amoebas);
        Allow<SnapshotsData>(amoebas);
        Allow<AmoebaExposureData>(amoebas);
        Allow<AmoebaGroupValues>(AmoebaFile::amoebaGroupsDirectory);
        Allow<EnclosureShapeInfo>(AmoebaFile::amoebaEnclosuresDirectory);
        Allow<AccountInfo>(AmoebaFile::userInfoDirectory);
        Allow<LaunchInfo>(AmoebaFile::userInfoDirectory);
        Allow<TutorialsInfo>(AmoebaFile::userInfoDirectory);
        Allow<PrivacySettings>(AmoebaFile::userInfoDirectory);
        Allow<SingleOwnedItemInstance>(AmoebaFile::inventoryDirectory);
    }
    return table;
}

bool DownloadableRecords::IsAllowed(std::string_view directory, std::string_view className) {
    auto& table = Table();
    auto folder = table.find(std::string(directory));
    return folder != table.end() && folder->second.count(std::string(className)) > 0;
}

DownloadableRecords::Result DownloadableRecords::Save(const nlohmann::json& data, std::string_view directory,
                                                      std::string_view guid, std::string_view fileName,
                                                      std::string_view userFolder, LoginType loginType) {
    if (!data.is_object()) return Result::NotRebuilt;
    auto type = data.find("type");
    if (type == data.end() || !type->is_string()) return Result::NotAllowed;
    auto& table = Table();
    auto folder = table.find(std::string(directory));
    if (folder == table.end()) return Result::NotAllowed;
    auto saver = folder->second.find(type->get<std::string>());
    if (saver == folder->second.end()) return Result::NotAllowed;
    return saver->second(data, directory, guid, fileName, userFolder, loginType);
}
