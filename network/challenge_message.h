#pragma once
#include <string>

namespace network {

// Where players who do not have the game yet can get it; the last line of the challenge names it.
constexpr const char* kDownloadPage = "https://cindertrack.example/download";

// The message a player sends after publishing a race, daring others to beat it.
struct ChallengeMessage {
    std::string subject;
    std::string body;  // three lines joined by "\n"
};

ChallengeMessage challengeMessage(const std::string& userName);

// A mailto: address with no recipient that opens the mail program with the message filled in.
std::string mailtoAddress(const ChallengeMessage& message);

}  // namespace network
