#pragma once
// The channel each sound of the game plays on. A channel plays one sound at a time, so a sound
// started on a busy channel cuts the one before; sounds that may overlap keep channels apart.

namespace game {

constexpr int kEngineChannel = 1;        // the player's engine through a race
constexpr int kMusicChannel = 2;         // the menu music; every other channel plays effects
constexpr int kCarBoughtChannel = 3;     // a car bought in the garage
constexpr int kVolumeSampleChannel = 3;  // an effect tried out at a new effects volume
constexpr int kCountUpChannel = 4;       // the beeps of a payout counting up
constexpr int kUpgradeBoughtChannel = 5; // an upgrade bought before a race
constexpr int kPrizeChannel = 5;         // the beeps of the championship prize counting up
constexpr int kCrashChannel = 8;         // a car hitting a wall or another car
constexpr int kGoChannel = 9;            // the start signal
constexpr int kSkidChannel = 10;         // tyres sliding
constexpr int kVideoRewardChannel = 10;  // coins for a watched video, heard between races
constexpr int kSplashChannel = 13;       // the splash screen's blink

}  // namespace game
