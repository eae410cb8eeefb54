#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

// Every object of type T in a display tree (depth first, in drawing order) that `matches` accepts.
template <class T, class Matches>
void collectAll(const engine::Group& group, const Matches& matches, std::vector<std::shared_ptr<T>>& found) {
    for (auto& child : group.children()) {
        if (auto object = std::dynamic_pointer_cast<T>(child); object && matches(*object)) found.push_back(object);
        if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) collectAll(*inner, matches, found);
    }
}

// The pictures of a display tree that show the asset at `path`.
inline std::vector<std::shared_ptr<engine::Image>> imagesWithPath(const engine::Group& group, const std::string& path) {
    std::vector<std::shared_ptr<engine::Image>> found;
    collectAll<engine::Image>(group, [&](const engine::Image& image) { return image.path == path; }, found);
    return found;
}
