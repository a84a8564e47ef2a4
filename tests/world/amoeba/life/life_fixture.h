/*
 * Gives each life-model test a repeatable world: a temporary data folder, a zero local offset, a
 * fixed random seed and a device clock that moves by hand. LifeTest hands AmoebaFile raw pointers
 * to its own upload recorder and account, so saves made through FakeAmoeba end up in a list the
 * test can read. TearDown has to write pending saves before it unhooks those pointers, because the
 * members die with the fixture.
 */
#pragma once
// A stand-in amoeba for the life model: its own genes and state values behind the life link,
// fixed measures, and a temporary data folder whose saves are recorded as upload requests.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine_test/temp_folder.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_life_link.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class RecordingUploads : public UploadSink {
public:
    void AddEntry(const UploadRequest& request) override { entries.push_back(request); }
    // The requests for one file name, in order.
    std::vector<UploadRequest> For(std::string_view fileName) const {
        // Filters by exact file name and keeps arrival order, so the last element is the newest
        // request for that file.
        std::vector<UploadRequest> out;
        for (const UploadRequest& r : entries)
            if (r.fileName == fileName) out.push_back(r);
        return out;
    }
    std::vector<UploadRequest> entries;
};

class TestAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "12345"; }
    LoginType CurrentLoginType() const override { return LoginType::Facebook; }
};

class FakeAmoeba : public AmoebaLifeLink {
public:
    engine::Guid guid = engine::Guid::NewGuid();
    bool doNotSerialize = false;
    bool doNotUpdateServer = false;
    bool cannotGrow = false;
    AmoebaGenetics genetics;
    AmoebaStateDynamics states;
    float area = 10;
    float length = 3;
    float massAdjust = 0;
    std::string name = "Blob";

    engine::Guid AmoebaGUID() const override { return guid; }
    bool DoNotSerialize() const override { return doNotSerialize; }
    bool DoNotUpdateServer() const override { return doNotUpdateServer; }
    bool CannotGrow() const override { return cannotGrow; }
    AmoebaGenetics* Genetics() override { return &genetics; }
    AmoebaStateDynamics* StateDynamics() override { return &states; }
    float BodyArea() const override { return area; }
    float BodyLength() const override { return length; }
    // Both arguments are ignored: a test sets massAdjust to choose the effect directly.
    float MassAdjustFromFullness(float, float) const override { return massAdjust; }
    std::string AmoebaName() const override { return name; }

    // Genes drawn and states at their set points.
    void MakeNew() {
        // Genes come first, since the state initialiser is handed this amoeba and can reach its
        // genes through Genetics().
        genetics.RandomizeGenetics(*this);
        states.InitializeValuesForAmoeba(*this);
    }
    AmoebaStateGeneticEntry& Entry(const char* key) {
        // Returns a reference, so a test can change the gene in place; amoebaStateValues must
        // already point at values.
        return genetics.geneticsRawValues.amoebaStateValues->geneticEntries[key];
    }
};

class LifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetDataFolder(temp.path());
        // A zero offset makes local time equal UTC, whatever zone the machine is in.
        engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan());
        engine::Random::InitState(2024);
        engine::DateTime::SetDeviceClock(clock);
        AmoebaFile::SetUploadSink(&uploads);
        AmoebaFile::SetAccountLink(&account);
    }
    void TearDown() override {
        // Runs while the sink, the account and the temporary folder are all still there to take
        // the writes.
        AmoebaFile::FlushPendingSaves();
        AmoebaFile::SetUploadSink(nullptr);
        AmoebaFile::SetAccountLink(nullptr);
        engine::DateTime::ResetDeviceClock();
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
    }

    // Declared first and so destroyed last, after the log, recorder, account and clock.
    engine_test::TempFolder temp;
    engine::LogCapture log;
    RecordingUploads uploads;
    TestAccount account;
    // Shared with DateTime, so a test that advances this object moves the time the model reads.
    std::shared_ptr<engine::ManualDeviceClock> clock = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
};
