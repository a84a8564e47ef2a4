// Loading 2,000 owned items at start-up (the inventory's load with its repairs) against the storage
// layer's plain load of the same files, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "activities/economy/inventory_manager.h"
#include "backend/crypto.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/files.h"
#include "engine/core/guid.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- Loading the owned items

constexpr int kOwnedItems = 2000;

// Registers itself with the storage layer for as long as it lives and clears the link on
// destruction, so storage is not left with a dangling pointer.
class BenchAccount final : public AccountLink {
public:
    BenchAccount() { AmoebaFile::SetAccountLink(this); }
    ~BenchAccount() override { AmoebaFile::SetAccountLink(nullptr); }
    std::string CurrentUserId() const override { return "0"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

const std::string kTable =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n"
    "item_ball\t\tSTOREITEM\tDigital\tToys\tBall\t\tY\t\t\t\t\n"
    "item_soap\t\tSTOREITEM\tDigital\tToys\tSoap\t\tY\t\t\t\t\n"
    "enclosure_basic\t\tSTOREITEM\tDigital\tEnclosures\tBasic\t\tN\t\t\t\t\n";

void BM_LoadOwnedItems(benchmark::State& state) {
    // The random suffix gives each call its own folder, so files left by another run are not
    // counted among the items.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zindelo-economy-bench-" + backend::RandomHex(4));
    std::filesystem::create_directories(folder);
    engine::Files::SetDataFolder(folder.string());
    BenchAccount account;
    // Items in one of ten enclosures, each saved as the game saves an owned item.
    std::vector<engine::Guid> enclosures;
    // The enclosures are saved as owned items too, so they count towards kOwnedItems and the loop
    // below makes only 1,990 more.
    for (int i = 0; i < 10; ++i) {
        enclosures.push_back(engine::Guid::NewGuid());
        AmoebaFile::SaveOwnedInstance(
            SingleOwnedItemInstance(engine::DateTime::Now(), 0, enclosures.back(), "enclosure_basic"),
            UploadPriority::Never, false);
    }
    for (int i = 0; i < kOwnedItems - 10; ++i) {
        // Even i makes a soap and odd i a ball, 995 of each over i = 0 to 1989; the check after
        // the load relies on this split.
        SingleOwnedItemInstance item(engine::DateTime::Now(), 50, engine::Guid(),
                                     i % 2 ? "item_ball" : "item_soap");
        item.containedInEnclosureGUID = enclosures[size_t(i) % enclosures.size()];
        item.configString = "rotation=12.5;scale=1;colour=3";
        AmoebaFile::SaveOwnedInstance(item, UploadPriority::Never, false);
    }
    // Written out before any timing, so neither load competes with saves still waiting.
    AmoebaFile::FlushPendingSaves();

    // The benchmark's own time covers both loads and the table's parsing together; these two sums
    // keep the loads apart.
    double plainSeconds = 0, inventorySeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        size_t loaded = 0;
        for (const std::string& file : AmoebaFile::GetInventoryOwnedItemsFiles())
            if (AmoebaFile::LoadOwnedInstance(file)) ++loaded;
        plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(loaded);

        // A new inventory each pass makes every load start empty, and the clock restarts only
        // after the table is parsed.
        InventoryManager inventory;
        inventory.PopulateAvailable(kTable);
        start = Clock::now();
        inventory.LoadFullInventoryFromDisk();
        inventorySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        // (2000 - 10) / 2 = 995 balls are expected; a load that lost or doubled some would make
        // the timing meaningless.
        if (inventory.GetNumberOfOwnedItemsBySKU("item_ball") != (kOwnedItems - 10) / 2)
            state.SkipWithError("the inventory did not load every item");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds / runs * 1000.0;
    state.counters["inventory_ms"] = inventorySeconds / runs * 1000.0;
    // Both sums cover the same number of passes, so the count cancels out: 0.6 s against 0.4 s
    // gives 1.5.
    state.counters["inventory_vs_plain"] = inventorySeconds / plainSeconds;
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, so a leftover folder does
    // not end the run.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LoadOwnedItems)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
