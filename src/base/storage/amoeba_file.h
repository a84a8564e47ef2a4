#pragma once
// The storage layer of the whole game: every local path, record save and load, image save, delete,
// move and listing goes through here, and every saved file is queued for upload. All paths lie
// under the data folder's "p2" folder, in the user root of the current account, which is worked
// out afresh on every call. Records are written atomically as one MS-NRBF stream per file; a
// record file that exists but cannot be read is moved aside, never overwritten unseen.
//
// Record and picture saves are written off the frame by the engine's background writer, in the
// order they were made; a save returns once a copy of its record is handed over (and its upload
// queued), and the record is encoded at the end of the frame, once however often the file was saved
// in it. A load of a file whose save has not landed yet reads the saved bytes; deletes, moves, listings and
// existence checks wait for the saves on their way first. WhenSaved tells a caller that must know
// when a save reached the disk; FlushPendingSaves writes everything out (before an account switch;
// the engine flushes on pause and at quit).

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/records/account_info.h"
#include "base/records/account_valid_info.h"
#include "base/records/amoeba_exploration_info.h"
#include "base/records/amoeba_exposure_data.h"
#include "base/records/amoeba_group_values.h"
#include "base/records/amoeba_skills_info.h"
#include "base/records/amoeba_state_values.h"
#include "base/records/clothes_groups.h"
#include "base/records/coins_info.h"
#include "base/records/combined_amoeba_sphere_state.h"
#include "base/records/delete_item.h"
#include "base/records/enclosure_shape_info.h"
#include "base/records/family_values.h"
#include "base/records/genetics_values.h"
#include "base/records/login_type.h"
#include "base/records/mini_game_local_leaderboard_data.h"
#include "base/records/playground_coins_info.h"
#include "base/records/score_info.h"
#include "base/records/single_owned_item_instance.h"
#include "base/records/snapshots_data.h"
#include "base/records/structure_values.h"
#include "base/records/traits_values.h"
#include "base/records/tutorials_info.h"
#include "base/records/two048_records.h"
#include "base/records/upload_priority.h"
#include "base/records/user_badges.h"
#include "base/records/user_message_types.h"
#include "base/records/whack_a_mole_records.h"
#include "base/storage/backend_serializer.h"
#include "base/storage/inventory_link.h"
#include "base/storage/storage_links.h"
#include "engine/core/background_writer.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/render/texture_2d.h"
#include "engine/storage/nrbf.h"
#include "engine/storage/record_registry.h"

class AmoebaFile {
public:
    AmoebaFile() = delete;

    using AmoebaSphereState = ::AmoebaSphereState;
    using AmoebaAnchorState = ::AmoebaAnchorState;
    using CombinedAmoebaSphereState = ::CombinedAmoebaSphereState;
    using AccountValidInfo = ::AccountValidInfo;
    using MessageTypes = UserMessageTypes;

    enum class ImageFormat { None = 0, PNG = 1, JPEG = 2, EXR = 3, Raw = 4 };

    // Folders.
    static constexpr std::string_view rootDataDirectory = "p2/";
    static constexpr std::string_view amoebasDirectory = "amoebas";
    static constexpr std::string_view amoebaGroupsDirectory = "groups";
    static constexpr std::string_view amoebaEnclosuresDirectory = "enclosures";
    static constexpr std::string_view itemStateDirectory = "itemstates";
    static constexpr std::string_view userInfoDirectory = "userinfo";
    static constexpr std::string_view inventoryDirectory = "inventory";
    static constexpr std::string_view inventoryDeleteDirectory = "inventorydelete";
    static constexpr std::string_view microscopeDirectory = "microscopes";
    static constexpr std::string_view clothesDirectory = "clothes";
    static constexpr std::string_view mediaDataDirectory = "media";
    static constexpr std::string_view leaderboardDirectory = "leaderboards";
    static constexpr std::string_view unreadMessagesDirectory = "unreadmessages";
    static constexpr std::string_view readMessagesDirectory = "readmessages";
    static constexpr std::string_view localMessagesDirectory = "localmessages";
    static constexpr std::string_view amoebaDrawingsDirectory = "drawings";
    static constexpr std::string_view amoebaCertificatesDirectory = "certificates";
    static constexpr std::string_view amoebaSnapshotsDirectory = "amoebasnapshots";
    static constexpr std::string_view screenshotsDirectory = "screenshots";
    static constexpr std::string_view merchandiseRoot = "merchandise";
    static constexpr std::string_view merchandiseAmoebaImageDirectory = "amoebaimages";
    static constexpr std::string_view imageCacheDirectory = "imagecache";
    static constexpr std::string_view DefaultExtension = "dat";

    // Record files.
    static constexpr std::string_view geneticsFile = "genetics.dat";
    static constexpr std::string_view traitsFile = "traits.dat";
    static constexpr std::string_view structureFile = "structure.dat";
    static constexpr std::string_view familyFile = "family.dat";
    static constexpr std::string_view explorationFile = "exploration.dat";
    static constexpr std::string_view sphereStateFile = "spherestate.dat";
    static constexpr std::string_view skillsFile = "skills.dat";
    static constexpr std::string_view statesFile = "states.dat";
    static constexpr std::string_view snapshotsFile = "amoebasnapshots.dat";
    static constexpr std::string_view activeExposureFile = "exposureactive.dat";
    static constexpr std::string_view inactiveExposureFile = "exposureinactive.dat";
    static constexpr std::string_view groupFile = "group.dat";
    static constexpr std::string_view accountValidFile = "accountvalid.dat";
    static constexpr std::string_view itemStateFile = "itemstate.dat";
    static constexpr std::string_view enclosureFile = "enclosure.dat";
    static constexpr std::string_view enclosureShapeFile = "enclosureshape.dat";
    // An amoeba's eleven files in the order their server deletes are queued.
    static constexpr std::array<std::string_view, 11> amoebaFiles = {
        geneticsFile, traitsFile,    structureFile, explorationFile,    sphereStateFile,     skillsFile,
        statesFile,   snapshotsFile, familyFile,    activeExposureFile, inactiveExposureFile};

    // The name of the game's code library that the record files name.
    static constexpr std::string_view recordLibraryName =
        "Zindelo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static constexpr ImageFormat amoebaSnapshotFormat = ImageFormat::PNG;
    static constexpr ImageFormat merchandiseAmoebaImageFormat = ImageFormat::PNG;
    static constexpr ImageFormat clothesImageFormat = ImageFormat::PNG;
    static constexpr int jpegQuality = 120;

    // ---- Roots and paths (text only; nothing here touches the disk)

    // The user-root folders the server mirrors, in order; a new list each call.
    static std::vector<std::string> AllDirectories();
    static std::string DataRoot();  // ends in "/"
    // Empty when the user id is not a safe folder name (logged).
    static std::string RootForUser(std::string_view userId, LoginType loginType);
    static std::string CurrentRoot();
    static std::string GetDataFileSubDirectory(std::string_view baseDirectory,
                                               std::string_view guidDirectory = {});
    static std::string GetDataFileFileName(std::string_view fileName);
    static std::string GetDataFilePath(std::string_view baseDirectory, std::string_view guidDirectory,
                                       std::string_view fileName);
    static std::string GetSystemPath(std::string_view fileName, std::string_view folder);
    static std::string ImageCacheDirectory();
    static std::string PathRelativeToCurrentRoot(std::string_view path);
    static std::string GetUserMessagesDirectory(MessageTypes type, bool fullPath);
    static std::string GetUserMessagesPath(std::string_view messageId, MessageTypes type);
    static std::string GetAmoebaSnapshotImagePath(const engine::Guid& amoeba, std::string_view fileName);
    static std::string GetClothesImageFileName(std::string_view clothesGuid);
    static std::string GetClothesImagePath(std::string_view clothesGuid);
    static std::string GetMerchandiseAmoebaImagePath(std::string_view amoebaGuid);
    static std::string InventoryItemDataFile(const engine::Guid& item);
    // "mini" + the mini game's name (its MiniGameId enumerator) in lower case + ".dat".
    static std::string MiniGameFileName(std::string_view miniGameName);
    static bool IsInventoryDeleteFile(std::string_view baseDirectory, std::string_view fileName);

    // Whether a text from outside (a user id, message id, file name) may be one folder or file
    // name: letters, digits, '.', '-' and '_' only, and not "." or "..".
    static bool IsSafePathPiece(std::string_view piece);

    // ---- Record files

    template <class T>
    static bool SaveObjectToDisk(const T& record, std::string_view baseDirectory,
                                 std::string_view guidDirectory, std::string_view fileName,
                                 UploadPriority priority, bool doNotGroup = false,
                                 bool queueForServerUpdate = true, std::string_view overrideUserFolder = {},
                                 LoginType overrideUserLoginType = LoginType::None);
    template <class T>
    static bool SaveObjectToDisk(const T& record, std::string_view baseDirectory,
                                 const engine::Guid& guidDirectory, std::string_view fileName,
                                 UploadPriority priority, bool doNotGroup = false,
                                 bool queueForServerUpdate = true, std::string_view overrideUserFolder = {},
                                 LoginType overrideUserLoginType = LoginType::None) {
        return SaveObjectToDisk(record, baseDirectory, guidDirectory.ToString(), fileName, priority,
                                doNotGroup, queueForServerUpdate, overrideUserFolder, overrideUserLoginType);
    }
    // A downloaded record, saved (priority Never, not grouped, not queued) into `userFolder`
    // (the current root when empty) and written before the call returns: true only when the file
    // is on the disk.
    template <class T>
    static bool SaveDownloadedObject(const T& record, std::string_view baseDirectory,
                                     std::string_view guidDirectory, std::string_view fileName,
                                     std::string_view userFolder, LoginType loginType);
    // Files found at the start of a run that could not be read are kept as they are: their saves
    // are refused until the run ends. A new run (a test's second start) begins with none.
    static void ForgetKeptFiles();
    // The record when the file holds one of class T; nothing when it is missing, of another
    // class or damaged (then logged and moved aside), or when it cannot be read (then logged,
    // left as it is, and its saves refused for the rest of the run).
    template <class T>
    static std::optional<T> LoadObjectFromDisk(std::string_view baseDirectory, std::string_view guidDirectory,
                                               std::string_view fileName);
    template <class T>
    static std::optional<T> LoadObjectFromDisk(std::string_view baseDirectory,
                                               const engine::Guid& guidDirectory, std::string_view fileName) {
        return LoadObjectFromDisk<T>(baseDirectory, guidDirectory.ToString(), fileName);
    }
    // Whatever registered record the file holds.
    static std::optional<std::any> LoadObjectFromDisk(std::string_view baseDirectory,
                                                      std::string_view guidDirectory,
                                                      std::string_view fileName,
                                                      const engine::nrbf::RecordRegistry& registry);

    // Runs `done` (on the main thread) once the file's latest save is on the disk: true when it was
    // written, false when that write failed or the path is unsafe. At once when no save is on its way.
    static void WhenSaved(std::string_view baseDirectory, std::string_view guidDirectory,
                          std::string_view fileName, std::function<void(bool written)> done);
    // Encodes the pictures still waiting and writes every save on its way; returns when all of them
    // are on the disk and their callbacks have run.
    static void FlushPendingSaves();

    template <class T>
    static void SaveSystemObject(const T& record, std::string_view fileName, std::string_view folder);
    template <class T>
    static std::optional<T> LoadSystemObject(std::string_view fileName, std::string_view folder);

    // Text files of the data root, shared by all accounts. Both take the same names: pieces
    // between "/" that are each a safe name (IsSafePathPiece); any other name is refused and logged.
    static bool SaveTextFileToDataRoot(std::string_view file, std::string_view contents);
    static std::optional<std::string> LoadTextFileInDataRoot(std::string_view file);

    // ---- The amoeba's records

    // What the amoeba saves read from one live amoeba: its GUID, its marks and its records (an
    // absent record is not written).
    struct AmoebaRecords {
        engine::Guid guid;
        bool doNotSerialize = false;
        bool doNotUpdateServer = false;
        const GeneticsValues* genetics = nullptr;
        const TraitsValues* traits = nullptr;
        const StructureValues* structure = nullptr;
        const FamilyValues* family = nullptr;
        const AmoebaExplorationInfo* explorationInfo = nullptr;
        const CombinedAmoebaSphereState* body = nullptr;  // built afresh from the live body
        const AmoebaSkillsInfo* skills = nullptr;
        const AmoebaStateValues* states = nullptr;
        const SnapshotsData* snapshots = nullptr;
        const AmoebaExposureData* activeExposure = nullptr;
        const AmoebaExposureData* inactiveExposure = nullptr;
    };

    static void SaveAmoeba(const AmoebaRecords& amoeba, bool fullSave, UploadPriority priority);
    static bool SaveAmoebaGenetics(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaTraits(const AmoebaRecords& amoeba, UploadPriority priority,
                                 bool ignoreDoNotSerialize = false, bool ignoreDoNotUpdateServer = false);
    static bool SaveAmoebaStructure(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaFamily(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaExplorationInfo(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaSphereState(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaSkills(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaStateValues(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaSnapshotsData(const AmoebaRecords& amoeba, UploadPriority priority);
    // Under the record's own amoebaGUID; nothing for the empty GUID; no amoeba marks.
    static bool SaveAmoebaSnapshotsData(const SnapshotsData& data, UploadPriority priority);
    static bool SaveAmoebaActiveExposure(const AmoebaRecords& amoeba, UploadPriority priority);
    static bool SaveAmoebaInactiveExposure(const AmoebaRecords& amoeba, UploadPriority priority);

    static std::optional<GeneticsValues> LoadAmoebaGenetics(const engine::Guid& amoeba);
    static std::optional<TraitsValues> LoadAmoebaTraits(const engine::Guid& amoeba);
    static std::optional<StructureValues> LoadAmoebaStructure(const engine::Guid& amoeba);
    static std::optional<FamilyValues> LoadAmoebaFamily(const engine::Guid& amoeba);
    static std::optional<AmoebaExplorationInfo> LoadAmoebaExplorationInfo(const engine::Guid& amoeba);
    static std::optional<CombinedAmoebaSphereState> LoadAmoebaSphereState(const engine::Guid& amoeba);
    static std::optional<AmoebaSkillsInfo> LoadAmoebaSkills(const engine::Guid& amoeba);
    static std::optional<AmoebaStateValues> LoadAmoebaStateValues(const engine::Guid& amoeba);  // sanitised
    static std::optional<SnapshotsData> LoadAmoebaSnapshotsData(const engine::Guid& amoeba);
    static std::optional<AmoebaExposureData> LoadAmoebaActiveExposure(const engine::Guid& amoeba);
    static std::optional<AmoebaExposureData> LoadAmoebaInactiveExposure(const engine::Guid& amoeba);

    static bool SaveAmoebaGroup(const AmoebaGroupValues& group, UploadPriority priority);
    static std::optional<AmoebaGroupValues> LoadAmoebaGroup(const engine::Guid& group);

    static bool MarkCurrentAccountDirectoryAsValid();

    // ---- The tutorial hints' record: userinfo/tutorials.dat, saved whole with priority Low;
    // nothing when the file is missing or holds no such record.
    static constexpr std::string_view tutorialsFile = "tutorials.dat";
    static bool SaveTutorials(const TutorialsInfo& record);
    static std::optional<TutorialsInfo> LoadTutorials();

    // ---- The account manager's records (amoeba_file_account.cpp)

    static constexpr std::string_view accountInfoFile = "generali.dat";
    static constexpr std::string_view launchInfoFile = "launches.dat";
    // userinfo/generali.dat, never uploaded; nothing when missing, unreadable or of another class.
    static bool SaveAccountInfo(const AccountInfo& record);
    static std::optional<AccountInfo> LoadAccountInfo();
    // userinfo/launches.dat, uploaded with priority High.
    static bool SaveLaunchInfo(const LaunchInfo& record);
    static std::optional<LaunchInfo> LoadLaunchInfo();

    // ---- The typed pairs of the other subsystems' records are built from these: an account-wide
    // record in "userinfo", or a record in a folder named by its owner's GUID.

    template <class T>
    static bool SaveUserInfoRecord(const T& record, std::string_view fileName, UploadPriority priority) {
        return SaveObjectToDisk(record, userInfoDirectory, std::string_view(), fileName, priority);
    }
    template <class T>
    static std::optional<T> LoadUserInfoRecord(std::string_view fileName) {
        return LoadObjectFromDisk<T>(userInfoDirectory, std::string_view(), fileName);
    }
    template <class T>
    static bool SaveOwnedRecord(const T& record, std::string_view baseDirectory, const engine::Guid& owner,
                                std::string_view fileName, UploadPriority priority) {
        return SaveObjectToDisk(record, baseDirectory, owner, fileName, priority);
    }
    template <class T>
    static std::optional<T> LoadOwnedRecord(std::string_view baseDirectory, const engine::Guid& owner,
                                            std::string_view fileName) {
        return LoadObjectFromDisk<T>(baseDirectory, owner, fileName);
    }

    // A mini game's cached settings, userinfo/mini{game}.dat, never uploaded; the record's hash is
    // assigned just before it is written. Nothing when missing, unreadable or of another class.
    template <class T>
    static bool SaveMiniGameSettings(T& settings, std::string_view miniGameName) {
        settings.AssignCalculatedHash();
        return SaveUserInfoRecord(settings, MiniGameFileName(miniGameName), UploadPriority::Never);
    }
    template <class T>
    static std::optional<T> LoadMiniGameSettings(std::string_view miniGameName) {
        return LoadUserInfoRecord<T>(MiniGameFileName(miniGameName));
    }

    // A mini game's best scores on the device: "leaderboards"/<leaderboard game id>.dat, never
    // uploaded. Nothing when missing, unreadable or of another class.
    static bool SaveLocalLeaderboardData(const MiniGame::MiniGameLocalLeaderboardData& data,
                                         std::string_view leaderboardGameID) {
        return SaveObjectToDisk(data, leaderboardDirectory, std::string_view(),
                                std::string(leaderboardGameID) + ".dat", UploadPriority::Never);
    }
    static std::optional<MiniGame::MiniGameLocalLeaderboardData> LoadLocalLeaderboardData(
        std::string_view leaderboardGameID) {
        return LoadObjectFromDisk<MiniGame::MiniGameLocalLeaderboardData>(
            leaderboardDirectory, std::string_view(), std::string(leaderboardGameID) + ".dat");
    }

    // The clothes groups in force: "clothes"/"clothesgroups.dat", never uploaded. Nothing when
    // missing, unreadable or of another class.
    static bool SaveClothesGroups(const ClothesGroups& groups) {
        return SaveObjectToDisk(groups, clothesDirectory, std::string_view(), "clothesgroups.dat",
                                UploadPriority::Never);
    }
    static std::optional<ClothesGroups> LoadClothesGroups() {
        return LoadObjectFromDisk<ClothesGroups>(clothesDirectory, std::string_view(), "clothesgroups.dat");
    }
    // The bought clothes: "clothes"/"clothes.dat", uploaded with priority High; without an
    // account nothing is saved (logged). The record's AfterLoaded() runs once the file is read.
    static constexpr std::string_view amoebaClothesFile = "clothes.dat";
    template <class AmoebaClothes>
    static bool SaveAmoebaClothesToDisk(const AmoebaClothes& clothes) {
        if (!Account()) {
            LogMissingAccount("the bought clothes");
            return false;
        }
        return SaveObjectToDisk(clothes, clothesDirectory, std::string_view(), amoebaClothesFile,
                                UploadPriority::High);
    }
    template <class AmoebaClothes>
    static std::optional<AmoebaClothes> LoadAmoebaClothesFromDisk() {
        auto record =
            LoadObjectFromDisk<AmoebaClothes>(clothesDirectory, std::string_view(), amoebaClothesFile);
        if (record) record->AfterLoaded();
        return record;
    }

    // The gallery's index: "media"/"mediainfo.dat" of the current user root (no GUID folder),
    // queued for upload with the caller's priority. Nothing when missing, unreadable or of another
    // class.
    static constexpr std::string_view mediaInfoFile = "mediainfo.dat";
    template <class MediaInfo>
    static bool SaveMediaInfo(const MediaInfo& media, UploadPriority uploadPriority) {
        return SaveObjectToDisk(media, mediaDataDirectory, std::string_view(), mediaInfoFile, uploadPriority);
    }
    template <class MediaInfo>
    static std::optional<MediaInfo> LoadMediaInfo() {
        return LoadObjectFromDisk<MediaInfo>(mediaDataDirectory, std::string_view(), mediaInfoFile);
    }

    // The mini games' ad pacing: userinfo/generalmini.dat, never uploaded; a loaded record comes
    // with its repairs (OnDeserialized). Nothing when missing, unreadable or of another class.
    static constexpr std::string_view miniGameAdSettingsFile = "generalmini.dat";
    template <class MiniGameAdvertisingSettings>
    static bool SaveMiniGameAdSettings(const MiniGameAdvertisingSettings& settings) {
        return SaveUserInfoRecord(settings, miniGameAdSettingsFile, UploadPriority::Never);
    }
    template <class MiniGameAdvertisingSettings>
    static std::optional<MiniGameAdvertisingSettings> LoadMiniGameAdSettings() {
        auto settings = LoadUserInfoRecord<MiniGameAdvertisingSettings>(miniGameAdSettingsFile);
        if (settings) settings->OnDeserialized();
        return settings;
    }

    // Item states: each item's subsystem registers its state record class here.
    static engine::nrbf::RecordRegistry& ItemStateRecords();
    template <class T>
    static bool SavePlaygroundItemState(const T& state, const engine::Guid& item, UploadPriority priority) {
        return SaveOwnedRecord(state, itemStateDirectory, item, itemStateFile, priority);
    }
    static std::optional<std::any> LoadPlaygroundItemState(const engine::Guid& item);

    // ---- The playground's owned-item records

    // Writes nothing for an instance marked deleted; otherwise "inventory"/<guid>.dat.
    static bool SaveOwnedInstance(const SingleOwnedItemInstance& instance, UploadPriority priority,
                                  bool queueForServerUpdate);
    static std::optional<SingleOwnedItemInstance> LoadOwnedInstance(std::string_view fileName);
    // The saver the owned-item records use (SingleOwnedItemInstance::SetSaver): saved and queued.
    static void ConnectOwnedInstanceSaver();

    // ---- Typed pairs of the enclosure's and the account's records, over the owner's record class
    // (the owner names its fields; see each line for what the record must offer).

    static constexpr std::string_view alienSettingsFile = "generalal.dat";
    static constexpr std::string_view privacySettingsFile = "privacy.dat";
    static constexpr std::string_view imageCacheDataFile = "imagecachedata.dat";

    // The metadata record offers enclosureGUID (a field or a getter) and SetLastActiveDateToCurrent();
    // stamped first when asked, then saved under its own GUID with the caller's priority.
    template <class EnclosureMetaData>
    static bool SaveEnclosureMetaData(EnclosureMetaData& record, bool updateLastActiveDate,
                                      UploadPriority priority) {
        if (updateLastActiveDate) record.SetLastActiveDateToCurrent();
        if constexpr (requires { record.enclosureGUID(); })
            return SaveOwnedRecord(record, amoebaEnclosuresDirectory, record.enclosureGUID(), enclosureFile,
                                   priority);
        else
            return SaveOwnedRecord(record, amoebaEnclosuresDirectory, record.enclosureGUID, enclosureFile,
                                   priority);
    }
    // A record that offers AfterLoaded() has its fix-ups run once the whole file is read.
    template <class EnclosureMetaData>
    static std::optional<EnclosureMetaData> LoadEnclosureMetaData(const engine::Guid& enclosure) {
        auto record = LoadOwnedRecord<EnclosureMetaData>(amoebaEnclosuresDirectory, enclosure, enclosureFile);
        if constexpr (requires { record->AfterLoaded(); })
            if (record) record->AfterLoaded();
        return record;
    }
    // The shape record offers enclosureGUID, PrepareBeforeSerialize() and PrepareAfterDeserialize().
    template <class EnclosureShapeInfo>
    static bool SaveEnclosureShapeInfo(EnclosureShapeInfo& record, UploadPriority priority) {
        record.PrepareBeforeSerialize();
        return SaveOwnedRecord(record, amoebaEnclosuresDirectory, record.enclosureGUID, enclosureShapeFile,
                               priority);
    }
    template <class EnclosureShapeInfo>
    static std::optional<EnclosureShapeInfo> LoadEnclosureShapeInfo(const engine::Guid& enclosure) {
        auto record =
            LoadOwnedRecord<EnclosureShapeInfo>(amoebaEnclosuresDirectory, enclosure, enclosureShapeFile);
        if (record) record->PrepareAfterDeserialize();
        return record;
    }

    template <class AlienSettings>
    static bool SaveAlienSettings(const AlienSettings& record) {
        return SaveUserInfoRecord(record, alienSettingsFile, UploadPriority::Never);
    }
    template <class AlienSettings>
    static std::optional<AlienSettings> LoadAlienSettings() {
        return LoadUserInfoRecord<AlienSettings>(alienSettingsFile);
    }
    // ---- The economy's records, all in "userinfo" and never uploaded: the coin record and its
    // companion hash, the points record and the points still to be handed over, the badges and the
    // playground coin settings. A load gives nothing when the file is missing, unreadable or holds
    // another class.
    static constexpr std::string_view coinsInfoFile = "generalc.dat";
    static constexpr std::string_view coinsSealFile = "generalcs.dat";
    static constexpr std::string_view scoreInfoFile = "generalsci.dat";
    static constexpr std::string_view pendingScoreInfoFile = "generalscp.dat";
    static constexpr std::string_view userBadgesFile = "badges.dat";
    static constexpr std::string_view playgroundCoinsInfoFile = "playc.dat";
    static bool SaveCoinsInfo(const CoinsInfo& info) {
        return SaveUserInfoRecord(info, coinsInfoFile, UploadPriority::Never);
    }
    static std::optional<CoinsInfo> LoadCoinsInfo() { return LoadUserInfoRecord<CoinsInfo>(coinsInfoFile); }
    static bool SaveCoinsSeal(const CoinsSeal& seal) {
        return SaveUserInfoRecord(seal, coinsSealFile, UploadPriority::Never);
    }
    static std::optional<CoinsSeal> LoadCoinsSeal() { return LoadUserInfoRecord<CoinsSeal>(coinsSealFile); }
    static bool SaveScoreInfo(const ScoreInfo& info) {
        return SaveUserInfoRecord(info, scoreInfoFile, UploadPriority::Never);
    }
    static std::optional<ScoreInfo> LoadScoreInfo() { return LoadUserInfoRecord<ScoreInfo>(scoreInfoFile); }
    static bool SavePendingScoreInfo(const PendingScoreInfo& info) {
        return SaveUserInfoRecord(info, pendingScoreInfoFile, UploadPriority::Never);
    }
    static std::optional<PendingScoreInfo> LoadPendingScoreInfo() {
        return LoadUserInfoRecord<PendingScoreInfo>(pendingScoreInfoFile);
    }
    static bool SaveUserBadges(const UserBadges& badges) {
        return SaveUserInfoRecord(badges, userBadgesFile, UploadPriority::Never);
    }
    static std::optional<UserBadges> LoadUserBadges() {
        return LoadUserInfoRecord<UserBadges>(userBadgesFile);
    }
    static bool SavePlaygroundCoinsInfo(const PlaygroundCoinsInfo& info) {
        return SaveUserInfoRecord(info, playgroundCoinsInfoFile, UploadPriority::Never);
    }
    static std::optional<PlaygroundCoinsInfo> LoadPlaygroundCoinsInfo() {
        return LoadUserInfoRecord<PlaygroundCoinsInfo>(playgroundCoinsInfoFile);
    }
    // The 2048 boards' best score of each size, for the account: userinfo/2048.dat, uploaded with
    // priority High; nothing when missing, unreadable or of another class.
    static constexpr std::string_view two048HighScoresFile = "2048.dat";
    static bool Save2048HighScores(const Two048HighScores& highScores) {
        return SaveUserInfoRecord(highScores, two048HighScoresFile, UploadPriority::High);
    }
    static std::optional<Two048HighScores> Load2048HighScores() {
        return LoadUserInfoRecord<Two048HighScores>(two048HighScoresFile);
    }
    // The whack-a-mole record for the account: userinfo/whackamole.dat, uploaded with priority
    // High; nothing when missing, unreadable or of another class.
    static constexpr std::string_view whackAMoleDataFile = "whackamole.dat";
    static bool SaveWhackAMoleData(const WhackAMoleData& data) {
        return SaveUserInfoRecord(data, whackAMoleDataFile, UploadPriority::High);
    }
    static std::optional<WhackAMoleData> LoadWhackAMoleData() {
        return LoadUserInfoRecord<WhackAMoleData>(whackAMoleDataFile);
    }
    // "inventorydelete"/<guid>.dat, queued for upload at High.
    static bool SaveDeleteItem(const DeleteItem& deleteItem) {
        return SaveObjectToDisk(deleteItem, inventoryDeleteDirectory, std::string_view(),
                                deleteItem.guid.ToString() + ".dat", UploadPriority::High);
    }

    template <class PrivacySettings>
    static bool SavePrivacySettings(const PrivacySettings& record) {
        return SaveUserInfoRecord(record, privacySettingsFile, UploadPriority::High);
    }
    template <class PrivacySettings>
    static std::optional<PrivacySettings> LoadPrivacySettings() {
        return LoadUserInfoRecord<PrivacySettings>(privacySettingsFile);
    }

    // ---- The parental controls' records in "userinfo": the settings (uploaded with priority
    // High; the record's after-load step runs during reading), today's counted play and the run
    // of wrong passcode entries (both kept on the device).
    static constexpr std::string_view parentalControlsSettingsFile = "pc.dat";
    static constexpr std::string_view todaysPlayDurationFile = "pcdur.dat";
    static constexpr std::string_view parentalPasscodeAttemptsFile = "pcattempts.dat";
    template <class ParentalControlsSettings>
    static bool SaveParentalControlsSettings(ParentalControlsSettings& settings) {
        settings.PrepareBeforeSerialize();
        return SaveUserInfoRecord(settings, parentalControlsSettingsFile, UploadPriority::High);
    }
    template <class ParentalControlsSettings>
    static std::optional<ParentalControlsSettings> LoadParentalControlsSettings() {
        auto record = LoadUserInfoRecord<ParentalControlsSettings>(parentalControlsSettingsFile);
        if (record) record->PrepareAfterDeserialize();
        return record;
    }
    template <class TodaysPlayDuration>
    static bool SaveTodaysPlayDuration(const TodaysPlayDuration& duration) {
        return SaveUserInfoRecord(duration, todaysPlayDurationFile, UploadPriority::Never);
    }
    template <class TodaysPlayDuration>
    static std::optional<TodaysPlayDuration> LoadTodaysPlayDuration() {
        return LoadUserInfoRecord<TodaysPlayDuration>(todaysPlayDurationFile);
    }
    template <class PasscodeAttempts>
    static bool SaveParentalPasscodeAttempts(const PasscodeAttempts& attempts) {
        return SaveUserInfoRecord(attempts, parentalPasscodeAttemptsFile, UploadPriority::Never);
    }
    template <class PasscodeAttempts>
    static std::optional<PasscodeAttempts> LoadParentalPasscodeAttempts() {
        return LoadUserInfoRecord<PasscodeAttempts>(parentalPasscodeAttemptsFile);
    }

    // The message record offers messageType and messageID. Saved in its type's folder as the id +
    // ".dat" (priority Never); an id that is not a safe file name is refused (logged).
    template <class UserMessage>
    static bool SaveUserMessage(const UserMessage& message) {
        std::string_view folder = UserMessageFolder(message.messageType);
        if (folder.empty() || !CheckUserMessageID(message.messageID)) return false;
        return SaveObjectToDisk(message, folder, std::string_view(), message.messageID + ".dat",
                                UploadPriority::Never);
    }
    // The first of "unreadmessages", "readmessages" and "localmessages" whose file loads, typed
    // by its folder; nothing when none does or the id is unsafe.
    template <class UserMessage>
    static std::optional<UserMessage> LoadUserMessage(std::string_view messageId) {
        if (!CheckUserMessageID(messageId)) return std::nullopt;
        for (MessageTypes type :
             {MessageTypes::UnreadMessage, MessageTypes::ReadMessage, MessageTypes::LocalMessage}) {
            auto message = LoadObjectFromDisk<UserMessage>(UserMessageFolder(type), std::string_view(),
                                                           std::string(messageId) + ".dat");
            if (!message) continue;
            message->messageType = type;
            return message;
        }
        return std::nullopt;
    }

    // The image cache's index, shared by every account and never uploaded.
    template <class Cache>
    static void SaveImageCacheData(const Cache& cache) {
        SaveSystemObject(cache, imageCacheDataFile, imageCacheDirectory);
    }
    template <class Cache>
    static std::optional<Cache> LoadImageCacheData() {
        return LoadSystemObject<Cache>(imageCacheDataFile, imageCacheDirectory);
    }

    // The folder of a message type ("" for a value that names none), and whether a message id may
    // be a file name (logged when not).
    static std::string_view UserMessageFolder(MessageTypes type);
    static bool CheckUserMessageID(std::string_view messageId);

    // ---- Images

    using ImageSavedCallback = std::function<void(const std::string& path)>;
    using ImageEncoder = std::function<std::optional<std::vector<uint8_t>>(const engine::Texture2D&,
                                                                           ImageFormat, int quality)>;
    using ImageDecoder = std::function<bool(std::span<const uint8_t>, engine::Texture2D&)>;
    // The codecs for PNG, JPEG and EXR; the defaults are the render module's. Empty restores them.
    static void SetImageEncoder(ImageEncoder encoder);
    static void SetImageDecoder(ImageDecoder decoder);

    static std::string GetImageFormatExtension(ImageFormat format);
    static std::string GetImageMIMEType(ImageFormat format);
    static std::string ClothesImageMIMEType() { return GetImageMIMEType(clothesImageFormat); }
    static std::string GetExtension(std::string_view pathOrUrl);
    static ImageFormat GetImageFormatFromExtension(std::string_view path);
    static std::optional<std::vector<uint8_t>> GetImageBytes(const engine::Texture2D& texture,
                                                             ImageFormat format);

    static void SaveImage(const std::string& fullPath, const std::shared_ptr<engine::Texture2D>& texture,
                          bool threaded, bool destroyTextureWhenDone, ImageSavedCallback callback);
    static bool SaveImageToDiskImmediate(const std::string& fullPath, const engine::Texture2D& texture);
    // As SaveImage unthreaded, but the main thread only copies the pixels: the picture is encoded
    // and written on the background writer's thread, after the saves asked for before it. The
    // callback runs at once with the path. Until the file is on the disk, LoadImage,
    // ReadImageFileBytes and ImageFileExists see it on its way; the waits for pending saves
    // (SettlePendingSaves, FlushPendingSaves, the engine's quit) wait for it too.
    static void SaveImageInBackground(const std::string& fullPath,
                                      const std::shared_ptr<engine::Texture2D>& texture,
                                      bool destroyTextureWhenDone, ImageSavedCallback callback);
    // A picture file's bytes, those on their way to it first; nothing when there is no file.
    static std::optional<std::vector<uint8_t>> ReadImageFileBytes(const std::string& fullPath);
    // Whether the picture file is on the disk or on its way there.
    static bool ImageFileExists(const std::string& fullPath);
    static bool WriteAllBytes(const std::string& fullPath, const std::vector<uint8_t>& bytes);
    // A new RGBA32 texture of the picture, ready to draw; nothing on any failure. The engine's
    // textures have one colour space, so `linear` is not kept.
    static std::shared_ptr<engine::Texture2D> LoadImage(const std::string& fullPath, bool mipmaps,
                                                        bool linear);

    // These return the picture's path relative to the current root (beginning with "/"). A missing
    // texture is refused with a log: nothing is written, the callback is not called, the path is
    // empty.
    static std::string SaveAmoebaDrawing(const engine::Guid& amoeba,
                                         const std::shared_ptr<engine::Texture2D>& texture,
                                         ImageFormat format, bool threaded, ImageSavedCallback callback);
    static std::string SaveAmoebaCertificate(const engine::Guid& amoeba, std::string_view certificateTag,
                                             const std::shared_ptr<engine::Texture2D>& texture,
                                             ImageFormat format, bool threaded, ImageSavedCallback callback);
    static std::string SaveScreenshot(const std::shared_ptr<engine::Texture2D>& texture, ImageFormat format,
                                      ImageSavedCallback callback);
    // Returns the portrait's full path.
    static std::string SaveAmoebaSnapshotImage(const engine::Guid& amoeba, const engine::Guid& snapshot,
                                               const std::shared_ptr<engine::Texture2D>& texture,
                                               bool threaded, ImageSavedCallback callback);
    static std::shared_ptr<engine::Texture2D> LoadAmoebaSnapshotImage(const engine::Guid& amoeba,
                                                                      std::string_view fileName);
    static void DeleteAmoebaSnapshotImage(const engine::Guid& amoeba, std::string_view fileName);
    static std::shared_ptr<engine::Texture2D> GetMerchandiseAmoebaImage(std::string_view amoebaGuid);
    static std::optional<engine::DateTime> GetMerchandiseAmoebaImageDate(std::string_view amoebaGuid);

    // The background image write: encodes what was asked for on an earlier frame, hands the bytes
    // to the background writer and runs the callbacks of finished writes. Called once per frame on
    // the main thread (BackgroundImageWriteModule does it at the end of each engine frame).
    static void UpdateBackgroundImageWrites();
    // At shutdown: encodes everything still waiting and writes every save on its way.
    static void FinishBackgroundImageWrites();

    // ---- Links to the layers above (see storage_links.h and inventory_link.h)

    static void SetAccountLink(AccountLink* account);
    // Logs that `what` was not saved for want of an account.
    static void LogMissingAccount(std::string_view what);
    static void SetUploadSink(UploadSink* sink);
    // A program without the online layer (an example drawing a scene) says so: its saves stay on
    // this device, and the missing upload queue is told once as a warning instead of an error per
    // file.
    static void SetSavesStayOnDevice(bool stay);
    static const AccountLink* Account();

    // ---- Deletes, moves and listings

    static void SetInventoryLink(InventoryLink* inventory);

    static void DeleteAmoebaFromDisk(const engine::Guid& amoeba, UploadPriority priority);
    static bool DeleteGroupFromDisk(const engine::Guid& group, UploadPriority priority);
    // The enclosure record type names its group (amoebaGroupGUID) and its placed items (items,
    // each with itemGUID and removable).
    template <class EnclosureRecord>
    static bool DeleteEnclosureFromDisk(const engine::Guid& enclosure, UploadPriority priority,
                                        bool deleteAllItems, bool deleteAmoebas);
    static void DeletePlaygroundItemFromDisk(const engine::Guid& item, UploadPriority priority);

    static void DeleteOwnedItemFile(std::string_view fileName);
    static bool DeleteOwnedInstanceFromDisk(std::string_view itemGuid);
    static void DeleteDeleteItemFromDisk(std::string_view guid);
    static void DeleteMicroscopeMicrobe(const engine::Guid& microscope, const engine::Guid& microbe);
    static std::string MicrobeFileName(const engine::Guid& microbe);
    static void DeleteMiniGameSettings(std::string_view miniGameName);
    static void DeleteClothesGroups();
    static void DeleteAllClothesData();
    static void DeleteMessagesDirectory(MessageTypes type);
    static void DeleteUserMessageFiles(std::string_view messageId);
    static void DeleteUserDirectory(std::string_view userId, LoginType loginType);
    static void DeleteCurrentUserDirectory();

    static void MoveUserDirectory(std::string_view fromUserId, LoginType fromLoginType,
                                  std::string_view toUserId, LoginType toLoginType);
    static std::vector<std::string> GetInventoryOwnedItemsFiles();
    // Every record of class T (the inventory's DeleteItem) among the pending item deletions.
    template <class T>
    static std::vector<T> LoadDeleteItems();
    // Every record of class T (the microscope's MicrobeData) of one microscope; a file holding
    // another record class is deleted, a damaged one is moved aside by the load.
    template <class T>
    static std::vector<T> LoadAllMicroscopeMicrobes(const engine::Guid& microscope);
    static std::vector<std::string> LoadMessageIDs(MessageTypes type);
    static bool AmoebaInfoExists(std::string_view amoebaGuid);
    static bool EnclosureInfoExists(const engine::Guid& enclosure);
    static bool NonInfoUserDiskDataExists(std::string_view userId, LoginType loginType);
    static bool HasValidOrExistingAccountDirectory(std::string_view userId, LoginType loginType);
    static std::optional<engine::DateTime> GetAmoebaModificationDate(std::string_view amoebaGuid);

private:
    struct SaveRequest {
        std::string className;
        bool isList = false;
        bool hasVersionCode = true;
        std::string_view baseDirectory;
        std::string_view guidDirectory;
        std::string_view fileName;
        UploadPriority priority = UploadPriority::Never;
        bool doNotGroup = false;
        bool queueForServerUpdate = true;
        std::string_view overrideUserFolder;
        LoginType overrideUserLoginType = LoginType::None;
        std::function<nlohmann::json()> cloudCopy;  // the queued record's cloud copy, from a copy of it
        bool writeNow = false;  // written before the save returns, so that its result is the write's
        // Encodes a copy of the record taken at the save; the writer runs it at the end of the frame,
        // once for the last of the file's saves in that frame. Empty: encoded at the save.
        std::function<std::vector<uint8_t>()> encodeLater;
    };
    using Encoder = std::vector<uint8_t> (*)(const void* record);

    // A save of this record's kind to that file, with the request's defaults for the rest.
    template <class T>
    static SaveRequest RequestFor(const T& record, std::string_view baseDirectory,
                                  std::string_view guidDirectory, std::string_view fileName);
    static bool SaveEncoded(const SaveRequest& request, const void* record, Encoder encode);
    // Waits until every save on its way is on the disk (runs no callback).
    static void SettlePendingSaves();
    // Whether the folder is there once every save on its way has landed; waits for them only when
    // the folder is not there yet and one of them goes under it.
    static bool FolderThereOnceSaved(const std::string& folder);
    static void FlushPendingImages();
    // The record file's path, or empty (logged) when a piece is unsafe.
    static std::string RecordPath(std::string_view baseDirectory, std::string_view guidDirectory,
                                  std::string_view fileName);
    // The text file's path in the data root, or empty (logged) when a piece of the name is unsafe.
    static std::string TextFilePath(std::string_view file);
    // The bytes of an existing record file; nothing (silently) when there is none. A file that
    // is there but cannot be read is logged and kept as it is for the rest of the run.
    static std::optional<std::vector<uint8_t>> ReadRecordFile(const std::string& path, bool system);
    // Logs the failure and moves the damaged file aside.
    static void ReportUnreadable(const std::string& path, const std::string& reason, bool system);
    // Whether a save to `path` is refused because the file could not be read this run; the
    // first refusal is told as a failed save.
    static bool RefusedAsKept(const std::string& path);
    static void QueueServerDelete(std::string_view baseDirectory, std::string_view guidDirectory,
                                  std::string_view fileName, UploadPriority priority);
    static UploadPriority AmoebaPriority(const AmoebaRecords& amoeba, UploadPriority priority);
    static InventoryLink* Inventory();
    static UploadSink* Uploads();
    static bool SavesStayOnDevice();
    // True for the first save kept on the device alone since SetSavesStayOnDevice.
    static bool FirstSaveKeptOnDevice();

    // What a root that is no record is: a generic list, a plain array or a dictionary, as the
    // stream writer tells them apart. Only a list is exempt from the versionCode check.
    template <class T>
    static constexpr bool IsDictionaryRoot() {
        return !engine::Record<T> && requires {
            typename T::mapped_type;
        };
    }
    template <class T>
    static constexpr bool IsArrayRoot() {
        if constexpr (engine::Record<T> || IsDictionaryRoot<T>())
            return false;
        else
            return std::is_base_of_v<std::vector<typename T::value_type>, T> &&
                   !std::is_same_v<std::vector<typename T::value_type>, T>;
    }
    template <class T>
    static constexpr bool IsListRecord() {
        return !engine::Record<T> && !IsDictionaryRoot<T>() && !IsArrayRoot<T>();
    }
    // The root's class as the upload entry names it: the record's class, the generic class of a
    // list or dictionary, or the item type's full name with "[]" for an array.
    template <class T>
    static std::string ClassNameOf() {
        if constexpr (engine::Record<T>) {
            return std::string(T::RecordClassName);
        } else if constexpr (IsDictionaryRoot<T>()) {
            return "System.Collections.Generic.Dictionary`2";
        } else if constexpr (IsArrayRoot<T>()) {
            engine::nrbf::RecordWriter writer(recordLibraryName);
            engine::nrbf::MemberType array =
                engine::nrbf::ArrayTypeOf(engine::nrbf::Codec<typename T::value_type>::Type(writer));
            std::string name = engine::nrbf::QualifiedName(array);
            size_t library = array.binaryType == engine::nrbf::BinaryType::Class
                                 ? array.libraryName.size() + 2
                                 : engine::nrbf::SystemLibrarySuffix.size();
            name.resize(name.size() - library);  // the full name without its library
            return name;
        } else {
            return "System.Collections.Generic.List`1";
        }
    }
    template <class T>
    static std::vector<uint8_t> EncodeRecord(const void* record) {
        return engine::nrbf::Encode(*static_cast<const T*>(record), recordLibraryName);
    }
};

// ---------------------------------------------------------------------------------------------

template <class T>
AmoebaFile::SaveRequest AmoebaFile::RequestFor(const T& record, std::string_view baseDirectory,
                                               std::string_view guidDirectory, std::string_view fileName) {
    SaveRequest request;
    request.className = ClassNameOf<T>();
    request.isList = IsListRecord<T>();
    if constexpr (engine::Record<T>)
        request.hasVersionCode = engine::RecordHasField(record, "versionCode");
    else
        request.hasVersionCode = false;  // a list, array or dictionary has no fields of its own
    request.baseDirectory = baseDirectory;
    request.guidDirectory = guidDirectory;
    request.fileName = fileName;
    return request;
}

template <class T>
bool AmoebaFile::SaveDownloadedObject(const T& record, std::string_view baseDirectory,
                                      std::string_view guidDirectory, std::string_view fileName,
                                      std::string_view userFolder, LoginType loginType) {
    SaveRequest request = RequestFor(record, baseDirectory, guidDirectory, fileName);
    request.priority = UploadPriority::Never;
    request.doNotGroup = true;
    request.queueForServerUpdate = false;
    request.overrideUserFolder = userFolder;
    request.overrideUserLoginType = loginType;
    request.writeNow = true;
    return SaveEncoded(request, &record, &EncodeRecord<T>);
}

template <class T>
bool AmoebaFile::SaveObjectToDisk(const T& record, std::string_view baseDirectory,
                                  std::string_view guidDirectory, std::string_view fileName,
                                  UploadPriority priority, bool doNotGroup, bool queueForServerUpdate,
                                  std::string_view overrideUserFolder, LoginType overrideUserLoginType) {
    SaveRequest request = RequestFor(record, baseDirectory, guidDirectory, fileName);
    request.priority = priority;
    request.doNotGroup = doNotGroup;
    request.queueForServerUpdate = queueForServerUpdate;
    request.overrideUserFolder = overrideUserFolder;
    request.overrideUserLoginType = overrideUserLoginType;
    // One copy of the record, taken now, serves the upload's cloud copy and the encoding at the end
    // of the frame: a file saved again in the same frame is encoded once, from its last save.
    auto copy = std::make_shared<const T>(record);
    if constexpr (engine::Record<T>) {
        BackendSerializer::Register<T>();
        if (queueForServerUpdate && priority != UploadPriority::Never)
            request.cloudCopy = [copy] { return BackendSerializer::ObjectToBackendData(*copy); };
    }
    request.encodeLater = [copy] { return EncodeRecord<T>(copy.get()); };
    return SaveEncoded(request, &record, &EncodeRecord<T>);
}

template <class T>
std::optional<T> AmoebaFile::LoadObjectFromDisk(std::string_view baseDirectory,
                                                std::string_view guidDirectory, std::string_view fileName) {
    if constexpr (engine::Record<T>) BackendSerializer::Register<T>();
    std::string path = RecordPath(baseDirectory, guidDirectory, GetDataFileFileName(fileName));
    if (path.empty()) return std::nullopt;
    auto bytes = ReadRecordFile(path, false);
    if (!bytes) return std::nullopt;
    T record{};
    auto result = engine::nrbf::Decode(*bytes, record);
    if (result.ok()) return record;
    if (result.status != engine::nrbf::DecodeStatus::WrongClass) ReportUnreadable(path, result.error, false);
    return std::nullopt;
}

template <class T>
void AmoebaFile::SaveSystemObject(const T& record, std::string_view fileName, std::string_view folder) {
    std::string path = GetSystemPath(fileName, folder);
    if (path.empty()) return;
    engine::BackgroundWriter::Shared().Write(
        path, engine::nrbf::Encode(record, recordLibraryName), [path](const engine::FileResult& written) {
            if (!written)
                engine::Log::Error("Error saving system object to disk: " + path + ", e: " + written.error);
        });
}

template <class T>
std::optional<T> AmoebaFile::LoadSystemObject(std::string_view fileName, std::string_view folder) {
    std::string path = GetSystemPath(fileName, folder);
    if (path.empty()) return std::nullopt;
    auto bytes = ReadRecordFile(path, true);
    if (!bytes) return std::nullopt;
    T record{};
    auto result = engine::nrbf::Decode(*bytes, record);
    if (result.ok()) return record;
    if (result.status != engine::nrbf::DecodeStatus::WrongClass) ReportUnreadable(path, result.error, true);
    return std::nullopt;
}

template <class EnclosureRecord>
bool AmoebaFile::DeleteEnclosureFromDisk(const engine::Guid& enclosure, UploadPriority priority,
                                         bool deleteAllItems, bool deleteAmoebas) {
    SettlePendingSaves();
    if (InventoryLink* inventory = Inventory()) inventory->RemoveItemByGUID(enclosure);
    std::string folder =
        CurrentRoot() + GetDataFileSubDirectory(amoebaEnclosuresDirectory, enclosure.ToString());
    if (CurrentRoot().empty() || !engine::Files::DirectoryExists(folder)) return true;

    if (auto record =
            LoadObjectFromDisk<EnclosureRecord>(amoebaEnclosuresDirectory, enclosure, enclosureFile)) {
        if (deleteAmoebas) {
            if (auto group = LoadAmoebaGroup(record->amoebaGroupGUID))
                for (const engine::Guid& amoeba : group->amoebaGUIDs) DeleteAmoebaFromDisk(amoeba, priority);
        }
        DeleteGroupFromDisk(record->amoebaGroupGUID, priority);
        InventoryLink* inventory = Inventory();
        for (const auto& item : record->items) {
            if (!inventory || !inventory->HasOwnedInstance(item.itemGUID)) continue;
            if (deleteAllItems || !item.removable)
                DeletePlaygroundItemFromDisk(item.itemGUID, priority);
            else
                inventory->ReturnToInventory(item.itemGUID);
        }
    }
    QueueServerDelete(amoebaEnclosuresDirectory, enclosure.ToString(), enclosureFile, priority);
    QueueServerDelete(amoebaEnclosuresDirectory, enclosure.ToString(), enclosureShapeFile, priority);
    auto deleted = engine::Files::DeleteDirectory(folder, true);
    if (!deleted)
        engine::Log::Error("ERROR: Could not delete enclosure from disk: " + folder + ", " + deleted.error);
    return static_cast<bool>(deleted);
}

template <class T>
std::vector<T> AmoebaFile::LoadDeleteItems() {
    SettlePendingSaves();
    std::vector<T> items;
    std::string root = CurrentRoot();
    if (root.empty()) return items;
    std::string folder = root + "/" + std::string(inventoryDeleteDirectory);
    for (const std::string& file : engine::Files::ListFiles(folder, "*.dat")) {
        if (auto item = LoadObjectFromDisk<T>(inventoryDeleteDirectory, std::string_view(),
                                              engine::Files::FileName(file)))
            items.push_back(std::move(*item));
    }
    return items;
}

template <class T>
std::vector<T> AmoebaFile::LoadAllMicroscopeMicrobes(const engine::Guid& microscope) {
    SettlePendingSaves();
    std::vector<T> microbes;
    std::string root = CurrentRoot();
    if (root.empty()) return microbes;
    std::string folder = root + "/" + std::string(microscopeDirectory) + "/" + microscope.ToString();
    if (!engine::Files::DirectoryExists(folder)) return microbes;
    for (const std::string& file : engine::Files::ListFiles(folder, "microbe-*.dat")) {
        std::string name = engine::Files::FileName(file);
        if (auto microbe = LoadObjectFromDisk<T>(microscopeDirectory, microscope, name)) {
            microbes.push_back(std::move(*microbe));
            continue;
        }
        // A damaged file was moved aside by the load (and said so); one holding another record
        // class is still here, and goes.
        if (!engine::Files::FileExists(file)) {
            engine::Log::Error("Set aside unloadable microbe: " + name);
            continue;
        }
        engine::Log::Error("Deleting unloadable microbe: " + name);
        auto deleted = engine::Files::DeleteFile(file);
        if (!deleted)
            engine::Log::Error("Error deleting unloadable microbe from disk: " + name + ", " + deleted.error);
    }
    return microbes;
}
