#include "base/records/playground_coins_info.h"

#include "engine/core/number_format.h"

std::string PlaygroundCoinsInfo::ToString() const {
    return engine::StringFormat("coinValue: {0}, coinPeriod: {1}, coin3Period: {2}", coinValue, coinPeriod,
                                coin3Period);
}
