/*
 * Computes race orders, points and prizes from plain values. Random scores become a heat order,
 * and two heat orders are interleaved into the A-Main grid. At the season's end the points are
 * sorted into standings, and a car's rank there picks both prize and closing words. Places count
 * from 1, while the lists are indexed from 0.
 */
#include "champ/champ_rules.h"

#include <algorithm>

namespace champ {

int aMainPoints(int place) {
    return place >= 1 && place <= kAMainCars ? kAMainPoints[static_cast<size_t>(place - 1)] : 0;
}

// A missing car gets 1, the same as a winner, so the caller must know that the car is in the
// order.
int placeIn(const std::vector<int>& order, int carId) {
    auto found = std::find(order.begin(), order.end(), carId);
    return found == order.end() ? 1 : static_cast<int>(found - order.begin()) + 1;
}

std::vector<int> heatOrder(std::vector<HeatScore> scores) {
    std::stable_sort(scores.begin(), scores.end(), [](const HeatScore& a, const HeatScore& b) {
        if (a.score != b.score) return a.score > b.score;
        return std::to_string(a.carId) < std::to_string(b.carId);
    });
    std::vector<int> order;
    for (const HeatScore& s : scores) order.push_back(s.carId);
    return order;
}

std::vector<int> simulatedHeat(const std::vector<int>& cars, engine::Random& random) {
    std::vector<HeatScore> scores;
    // The id multiplies the draw, so high ids are favoured: car 12 beats car 1's best score of
    // 5000 with a draw of 417. The largest score, 60000, fits an int.
    for (int id : cars) scores.push_back({id, id * random.between(kLowestDraw, kHighestDraw)});
    return heatOrder(std::move(scores));
}

std::vector<int> aMainGrid(const std::vector<int>& heat1, const std::vector<int>& heat2) {
    std::vector<int> grid;
    // Running to the longer list keeps every car when the heats differ in length. With six each,
    // the first eight entries are the top four of both.
    for (size_t place = 0; place < std::max(heat1.size(), heat2.size()); ++place) {
        if (place < heat1.size()) grid.push_back(heat1[place]);
        if (place < heat2.size()) grid.push_back(heat2[place]);
    }
    return grid;
}

std::vector<Standing> standingsOrder(const std::array<int, kCars>& points) {
    std::vector<Standing> order;
    for (int id = 1; id <= kCars; ++id) order.push_back({id, points[static_cast<size_t>(id - 1)]});
    // The list starts in id order, and a stable sort keeps that order among equal points.
    std::stable_sort(order.begin(), order.end(), [](const Standing& a, const Standing& b) { return a.points > b.points; });
    return order;
}

int rankOf(const std::vector<Standing>& standings, int carId) {
    for (size_t i = 0; i < standings.size(); ++i)
        if (standings[i].carId == carId) return static_cast<int>(i) + 1;
    return 1;
}

int championshipPrize(int place) { return 20000 - 1500 * (std::clamp(place, 1, kCars) - 1); }

std::string championTitle(const std::string& classCode) {
    if (classCode == "s") return "Midget Car Champion";
    if (classCode == "m") return "Modifieds Champion";
    if (classCode == "b") return "Late Model Champion";
    return "Sprint Car Champion";
}

std::string closingMessage(int place, const std::string& classCode) {
    const std::string tryAgain = " Give it another go to see if you can win the championship!";
    if (place == 1) return "Fantastic! You are the " + championTitle(classCode);
    if (place <= 3) return "Congratulations!" + tryAgain;
    if (place <= 8) return "Well Done!" + tryAgain;
    return "Unlucky!" + tryAgain;
}

}  // namespace champ
