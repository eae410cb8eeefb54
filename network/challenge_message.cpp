#include "network/challenge_message.h"

#include "network/clean_name.h"

namespace network {

ChallengeMessage challengeMessage(const std::string& userName) {
    return {"Hey, I Challenge you on Cindertrack 2!",
            "I've uploaded a race on 'Cindertrack Game 2'. \n"
            "Think you can beat me? Simply search for my Username (" +
                userName +
                ") when searching for races in online mode. \n"
                "Don't have the 'Cindertrack' game? download it now for IOS or Android " +
                kDownloadPage};
}

// Mail wants its line breaks as CR LF, and every character outside the unreserved ones escaped.
std::string mailtoAddress(const ChallengeMessage& message) {
    std::string body;
    for (char c : message.body) {
        if (c == '\n') body += '\r';
        body += c;
    }
    return "mailto:?subject=" + formEncode(message.subject) + "&body=" + formEncode(body);
}

}  // namespace network
