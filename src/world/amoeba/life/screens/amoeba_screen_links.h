#pragma once
// What the amoeba screens ask of the activities above them (the upload queue, the inventory's
// enclosures, the gallery, the store, the parental controls, the mini games, the friends lists
// and the account). The activities and start-up fill the links at program start; an empty link
// reads as "that part is absent": no push, no enclosures, an empty gallery, no store, no
// parental controls, no mini game, offline and logged out.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/enclosure_meta_data.h"
#include "base/records/upload_priority.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"

class ScreenBase;
class AmoebaMaker;

struct AmoebaScreenLinks {
    // One gallery entry as the screens see it: the entry itself (held for the gallery) and its
    // creation date.
    struct MediaEntryInfo {
        std::any entry;
        engine::DateTime dateCreated;
    };

    // Upload queue: push the entries of this priority and above.
    static inline std::function<void(UploadPriority)> pushToServer;
    // Inventory: the owned enclosures whose record and group load, newest first.
    static inline std::function<std::vector<EnclosureMetaData>()> ownedEnclosures;
    // Storage: an enclosure's record by its GUID, as the inventory reads it.
    static inline std::function<std::optional<EnclosureMetaData>(const engine::Guid&)> loadEnclosureMetaData;
    // Media: the gallery entries that show the amoeba (all entries for the empty GUID).
    static inline std::function<std::vector<MediaEntryInfo>(const engine::Guid&)> mediaEntries;
    // Media: the full-size screen of one entry; the gallery filtered to an amoeba.
    static inline std::function<void(ScreenBase& from, const std::any& entry)> openMediaDetail;
    static inline std::function<void(ScreenBase& from, const engine::Guid& amoebaGUID)> openMediaViewer;
    // Media: an entry's picture filling a frame of that width-to-height ratio; `texture` keeps
    // what the picture is drawn from. Null when the picture cannot be read.
    static inline std::function<std::shared_ptr<engine::Sprite>(const std::any& entry, float ratio,
                                                                std::shared_ptr<engine::Texture2D>& texture)>
        mediaThumbnail;
    // Media: the newest portrait of an amoeba, or none.
    static inline std::function<std::shared_ptr<engine::Texture>(const engine::Guid&)> loadAmoebaSnapshot;
    // Media: the newest portrait that the amoeba's record lists but this device does not hold,
    // fetched from the backend; `fetched` hears it in a later frame, or never.
    static inline std::function<void(const engine::Guid&,
                                     std::function<void(std::shared_ptr<engine::Texture>)>)>
        fetchMissingSnapshot;
    // Store: the clothes part with the amoeba in the centre; the merchandise-only view.
    static inline std::function<void(ScreenBase& from, AmoebaMaker* centralAmoeba)> openClothesStore;
    static inline std::function<void(ScreenBase& from)> openMerchandiseStore;
    static inline std::function<bool()> allowShopify;
    // Playground: renames its amoeba of that GUID when the playground screen is in the group.
    static inline std::function<void(ScreenBase& from, const engine::Guid&, const std::string&)>
        renameInPlayground;
    // Analytics.
    static inline std::function<void(const std::string&)> customEvent;

    static void Clear() {
        pushToServer = {};
        ownedEnclosures = {};
        loadEnclosureMetaData = {};
        mediaEntries = {};
        openMediaDetail = {};
        openMediaViewer = {};
        mediaThumbnail = {};
        loadAmoebaSnapshot = {};
        fetchMissingSnapshot = {};
        openClothesStore = {};
        openMerchandiseStore = {};
        allowShopify = {};
        renameInPlayground = {};
        customEvent = {};
    }
};
