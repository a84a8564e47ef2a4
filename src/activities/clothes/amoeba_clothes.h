#pragma once
// The player's bought clothes ("clothes"/"clothes.dat"): one instance per bought variant, each
// with its own GUID, its own picture file (the GUID + ".png" in the clothes folder) and the amoeba
// that wears it (the empty GUID: worn by nobody). Instances are shared with the amoebas that show
// them, so an amoeba tells the very instance it wears from an equal copy.
//
// What an amoeba wears always comes in wearing order: group order, then sub-order, then the order
// bought; every composite draws in that order, so later clothes cover earlier ones.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "activities/clothes/clothes_info.h"
#include "base/records/clothes_groups.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/storage/record.h"
#include "world/amoeba/body/clothes_accessory.h"

class AmoebaMaker;

class AmoebaClothes {
public:
    static constexpr std::string_view RecordClassName = "AmoebaClothes";
    static constexpr double timeBetweenUploadDownloadAttempts = 30.0;
    // A downloaded picture larger than this is not taken.
    static constexpr int maxDownloadedPictureSide = 1024;
    static constexpr size_t maxDownloadedPictureBytes = 4u << 20;

    // Each bought picture is kept on the backend: uploaded once, its upload id saved with the
    // record, and downloaded by that id where the picture file is missing (the account restored
    // on another device). The attempts run as routines on the clothes manager's object.
    class ClothesInstance : public ::ClothesInstance, public std::enable_shared_from_this<ClothesInstance> {
    public:
        static constexpr std::string_view RecordClassName = "AmoebaClothes+ClothesInstance";

        ClothesInstance() = default;
        // A try-on instance of a catalogue variant: never saved, no GUID, no picture file.
        ClothesInstance(ClothesInfo::ClothesVariant* variant, const engine::Guid& amoebaGUID);

        ClothesInfo::ClothesVariant* temporaryVariant() const { return temporaryVariant_; }
        // Copies the variant's and its item's names, ids and texts, then the group's values.
        void setTemporaryVariant(ClothesInfo::ClothesVariant* variant);

        // The group by id from the clothes manager (kept once found); none, logged, when unknown.
        const ClothesGroups::ClothesGroupInfo* groupInfo();
        void setGroupInfo(std::optional<ClothesGroups::ClothesGroupInfo> group) {
            groupInfo_ = std::move(group);
        }
        // Refreshes the group copies; a group the table lost is learnt back from them.
        void UpdateGroupInfo();

        std::string FullClothesId() const override {
            return ClothesInfo::FullClothesId(clothesId, variantId);
        }
        std::string ClothesImagePath() const;
        bool ClothesImageFileExists() const;
        bool HasCreatedTexture() const { return clothesTexture && !clothesTexture->isDestroyed(); }
        bool hasClothesImageFile() const { return hasClothesImageFile_; }

        void SaveTextureToDisk();
        // The picture in memory, read from its file when needed; none when it is not on disk.
        std::shared_ptr<engine::Texture2D> LoadTexture();
        // The picture as a sprite (a try-on instance: the variant's composite); none while it is
        // missing, and then a download has been asked for.
        std::shared_ptr<engine::Sprite> LoadSprite();
        void ClearTexture();

        // ---- The picture on the backend

        bool CanUploadClothesTexture() const;
        bool CanDownloadClothesTexture() const;
        // Starts an upload attempt when it can and none is open; whether one started.
        bool BeginUploadClothesTexture();
        // Starts a download attempt when none runs, it can, and the last failed attempt is 30 s
        // past; whether one started.
        bool DownloadClothesTexture();
        // An upload-complete message: the id is taken when the message names this picture's file;
        // the attempt ends either way.
        void UploadComplete(const nlohmann::json& message);
        void FinishedUpload();
        bool IsUploading() const { return sync_.uploading; }
        bool IsDownloading() const { return sync_.downloading; }
        // The name the picture is posted under: the GUID and ".png".
        std::string ClothesImageFileName() const;

        // The fix-ups once the record has been read.
        void AfterLoaded();

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("versionCode", versionCode);
            v.Field("clothesId", clothesId);
            v.Field("variantId", variantId);
            v.Field("groupId", groupId);
            v.Field("clothesName", clothesName);
            v.Field("variantName", variantName);
            v.Field("clothesDescription", clothesDescription);
            v.Field("variantDescription", variantDescription);
            v.Field("groupOrder", groupOrder);
            v.Field("groupIsBodyTexture", groupIsBodyTexture);
            v.Field("groupMax", groupMax);
            v.Field("originalClothesJSON", originalClothesJSON);
            v.Field("originalVariantJSON", originalVariantJSON);
            v.Field("clothesUploadId", clothesUploadId);
            v.Field("positioning", positioning);
            v.Field("groupSubOrder", groupSubOrder);
            v.Field("guid", guid);
            v.Field("amoebaGUID", amoebaGUID);
        }

        int32_t versionCode = 1;
        std::string clothesId;
        std::string variantId;
        std::string groupId;
        std::string clothesName;
        std::string variantName;
        std::string clothesDescription;
        std::string variantDescription;
        int32_t groupOrder = 0;
        int32_t groupMax = -1;
        std::string originalClothesJSON;
        std::string originalVariantJSON;
        std::string clothesUploadId;
        std::optional<ClothesInfo::Positioning> positioning;
        int32_t groupSubOrder = 0;
        engine::Guid guid;

        std::shared_ptr<engine::Texture2D> clothesTexture;
        std::shared_ptr<engine::Sprite> clothesSprite;

    private:
        // The attempts in flight; a copy of an instance starts idle.
        struct SyncState {
            SyncState() = default;
            SyncState(const SyncState&) {}
            SyncState& operator=(const SyncState&) { return *this; }
            ~SyncState();
            void StopListening();

            bool uploading = false;
            uint64_t uploadAttempt = 0;  // counts the attempts: a routine works for its own only
            int uploadCompleteListener = 0;
            engine::RoutineHandle uploadClothesTextureCoroutine;
            bool downloading = false;
            engine::RoutineHandle downloadClothesTextureCoroutine;
            engine::DateTime nextDownloadAttempt = engine::DateTime::MinValue();
        };
        static engine::Routine UploadRoutine(std::weak_ptr<ClothesInstance> weak, uint64_t attempt);
        static engine::Routine DownloadRoutine(std::weak_ptr<ClothesInstance> weak);
        // Ends the download attempt; a failed one holds the next back for 30 s.
        void FinishedDownload(bool failed);
        // Takes downloaded picture bytes: false, nothing kept, when they are not a picture of at
        // most 1024 x 1024 pixels and 4 MB.
        bool TakeDownloadedPicture(const std::vector<uint8_t>& bytes);

        SyncState sync_;
        bool hasClothesImageFile_ = false;
        std::optional<ClothesGroups::ClothesGroupInfo> groupInfo_;
        ClothesInfo::ClothesVariant* temporaryVariant_ = nullptr;
    };

    using InstanceList = std::vector<std::shared_ptr<ClothesInstance>>;

    // Adds a bought variant (its composite must exist) for the amoeba, with a copy of the
    // composite as its picture, written to its file.
    std::shared_ptr<ClothesInstance> AddClothesVariant(ClothesInfo::ClothesVariant* clothesVariant,
                                                       const engine::Guid& amoebaGUID, int groupSubOrder,
                                                       bool saveToDisk);
    void SaveToDisk();

    // The instances the amoeba wears of the kinds asked for, in wearing order.
    InstanceList ClothesWornByAmoeba(const engine::Guid& amoebaGUID, bool includeBodySkins,
                                     bool includeAccessoryClothes) const;
    InstanceList ClothesWornByAmoeba(const AmoebaMaker& amoeba, bool includeBodySkins,
                                     bool includeAccessoryClothes) const;
    // The source's instances of that amoeba by group order, then sub-order; ties keep their order.
    static InstanceList SlowStableSortedCopy(const InstanceList& source, const engine::Guid& amoebaGUID);

    // A 256 x 256 sprite on a texture of its own holding the amoeba's body skins, one over the
    // other (fully transparent when it wears none); the caller owns it.
    std::shared_ptr<engine::Sprite> CreateFullBodySkinTexture(const engine::Guid& amoebaGUID) const;
    static std::shared_ptr<engine::Sprite> GenerateFullBodySkinSprite(const InstanceList& clothes,
                                                                      const engine::Guid& amoebaGUID);

    void SetAmoebaOwner(const engine::Guid& amoebaGUID, ClothesInstance& info, bool saveToDisk);
    void ClearAmoebaOwner(ClothesInstance& info, bool saveToDisk);
    void ClearAmoebaOwner(const engine::Guid& amoebaGUID, bool saveToDisk);
    // Removes what the amoeba wears from the record (the picture files stay) and saves.
    void DestroyClothesForAmoeba(const engine::Guid& amoebaGUID);
    void DestroyClothesForAmoeba(const AmoebaMaker& amoeba);
    void ClearAllTextures();
    // Empties the record and deletes the whole clothes folder, then saves the empty record.
    void DeleteAllClothes();

    void UpdateRequiresClothesTextureUpload();
    void UpdateRequiresClothesTextureDownload();
    // The periodic pass (every frame once the manager has loaded): while a flag asks for it, online
    // and logged in, and not before nextUploadDownloadAttempt, every instance starts the upload or
    // download it can; a pass that started any holds the next one back 30 s. Whether an upload
    // started.
    bool UploadDownloadClothesTexturesIfRequired();

    // The fix-ups once the record has been read: the instances first, then the record.
    void AfterLoaded();

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("ownedClothesInstances", ownedClothesInstances);
        v.Field("requiresClothesTextureUpload", requiresClothesTextureUpload, engine::FieldMark::NonPublic);
        v.Field("requiresClothesTextureDownload", requiresClothesTextureDownload,
                engine::FieldMark::NonPublic);
        v.Field("nextUploadDownloadAttempt", nextUploadDownloadAttempt, engine::FieldMark::NonPublic);
    }

    int32_t versionCode = 1;
    InstanceList ownedClothesInstances;
    bool requiresClothesTextureUpload = false;
    bool requiresClothesTextureDownload = false;
    engine::DateTime nextUploadDownloadAttempt = engine::DateTime::MinValue();
};
