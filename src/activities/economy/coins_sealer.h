#pragma once
// Keeps the coin record and the points record honest on the device: each save stores a salted hash
// of the record in their shared companion record (userinfo/generalcs.dat), and each load compares
// it. The salt is a random key of this installation kept in the preferences, not the user id, so
// moving the files to another account folder keeps them valid. A record whose hash does not match
// was changed outside the game; its owner then drops what it cannot trust. A companion that is
// missing altogether is accepted once per installation (files written before the hash existed).

#include <string>
#include <utility>

#include "base/records/coins_info.h"
#include "base/records/score_info.h"

class CoinsSealer {
public:
    static constexpr const char* installKeyPreference = "coinsealkey";
    static constexpr const char* acceptedMissingCoinsPreference = "coinsealcoinsaccepted";
    static constexpr const char* acceptedMissingScorePreference = "coinsealscoreaccepted";

    // Whether the loaded record may be trusted: its stored hash matches, or none is stored for it
    // yet and this installation has not accepted a missing one for that record before.
    static bool CheckCoins(const CoinsInfo& info);
    static bool CheckScore(const ScoreInfo& info);
    // Stores the record's hash in the companion.
    static void SealCoins(const CoinsInfo& info);
    static void SealScore(const ScoreInfo& info);

    static std::string InstallKey();

    // The points record failed its check (the points manager loads first); the coin record's owner
    // takes the mark and drops the balance too.
    static void MarkTampered() { tampered_ = true; }
    static bool TakeTampered() { return std::exchange(tampered_, false); }

private:
    static inline bool tampered_ = false;
    static bool Check(const std::string& stored, const std::string& computed, const char* acceptedKey);
};
