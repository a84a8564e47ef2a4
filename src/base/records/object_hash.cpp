#include "base/records/object_hash.h"

void ObjectHash::GetSaltValues(std::string_view name, std::span<int64_t> values) {
    if (values.empty()) return;
    const size_t slots = values.size();
    for (size_t i = 0; i < name.size(); ++i) {
        const int64_t code = static_cast<unsigned char>(name[i]);
        values[i % slots] += code * HashConstants::firstWeight;
        values[(i + 1) % slots] += code * HashConstants::secondWeight;
        values[(i + 2) % slots] += code * HashConstants::thirdWeight;
    }
}
