#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/runtime.h"

namespace engine {

// Shows a modal alert in the overlay layer: a dim over the whole screen that swallows touches,
// and a centred panel with the title, the wrapped message and a row of buttons (meant for one or
// two; an empty list gets "OK"). onDone receives the 1-based index of the button chosen, or 0
// when the back key dismissed the alert. While it is shown the alert takes every key (but the
// volume keys) and every text event: left/right and tab move the focus between the buttons, enter
// or space presses the focused one (the first at the start). An alert asked for while another is shown waits behind it.
// Traces "alert <title>" as each one appears.
void showAlert(Runtime& rt, std::string title, std::string message, std::vector<std::string> buttons,
               std::function<void(int index)> onDone = nullptr);

// For tests and scripts: whether an alert is on screen, its title and message, and the centre of
// its button `index` (1-based) in content coordinates, where a tap presses it.
bool alertShown(Runtime& rt);
std::optional<std::string> shownAlertTitle(Runtime& rt);
std::optional<std::string> shownAlertMessage(Runtime& rt);
std::optional<Point> alertButtonCentre(Runtime& rt, int index);

}  // namespace engine
