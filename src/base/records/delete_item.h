#pragma once
// The removal of one owned item that the backend has not yet confirmed: kept in "inventorydelete"
// under the removed instance's GUID, and uploaded again at every start until the backend has it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/guid.h"

struct DeleteItem {
    static constexpr std::string_view RecordClassName = "InventoryManager+DeleteItem";

    int32_t versionCode = 1;
    std::string sku;
    engine::Guid guid;
    engine::DateTime requestTime;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("versionCode", versionCode);
        v.Field("sku", sku);
        v.Field("guid", guid);
        v.Field("requestTime", requestTime);
    }
};
